#pragma once
// The short-message network on Android: the share sheet, with the picture's localised text.

#include "platform/social/ITwitter.h"

class TwitterImplementationAndroid final : public ITwitter {
public:
    void sharePicture(const std::string& path, std::function<void(bool)> callback) override;
};
