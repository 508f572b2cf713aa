#pragma once
// The photo network on Android: the share sheet, with the picture's localised text.

#include "platform/social/IInstagram.h"

class InstagramImplementationAndroid final : public IInstagram {
public:
    bool canSharePicture() override { return true; }
    void sharePicture(const std::string& path, std::function<void(bool)> callback) override;
};
