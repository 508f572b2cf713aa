#pragma once
// Picture sharing to the short-message network as a platform offers it.

#include <functional>
#include <string>

class ITwitter {
public:
    virtual ~ITwitter() = default;
    virtual void sharePicture(const std::string& path, std::function<void(bool)> callback) = 0;
};
