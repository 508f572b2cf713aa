#pragma once
// The photo network's facade over its Android implementation, which on this platform ends in the
// share sheet.

#include <functional>
#include <memory>
#include <string>

#include "platform/social/IInstagram.h"

class InstagramManager : public IInstagram {
public:
    /// Created on first use, with its Android implementation.
    static InstagramManager* GetInstance();
    static void Cleanup();
    static bool IsSupported() { return true; }

    bool canSharePicture() override;
    void sharePicture(const std::string& path, std::function<void(bool)> callback) override;

private:
    InstagramManager();
    static InstagramManager* spInstance;
    std::unique_ptr<IInstagram> mpImplementation;
};
