#pragma once
// Picture sharing to the photo network as a platform offers it.

#include <functional>
#include <string>

class IInstagram {
public:
    virtual ~IInstagram() = default;
    virtual bool canSharePicture() = 0;
    virtual void sharePicture(const std::string& path, std::function<void(bool)> callback) = 0;
};
