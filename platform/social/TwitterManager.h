#pragma once
// The short-message network's facade over its Android implementation, which on this platform ends
// in the share sheet.

#include <functional>
#include <memory>
#include <string>

#include "platform/social/ITwitter.h"

class TwitterManager : public ITwitter {
public:
    /// Created on first use, with its Android implementation.
    static TwitterManager* GetInstance();
    static void Cleanup();
    static bool IsSupported() { return true; }

    void sharePicture(const std::string& path, std::function<void(bool)> callback) override;

private:
    TwitterManager();
    static TwitterManager* spInstance;
    std::unique_ptr<ITwitter> mpImplementation;
};
