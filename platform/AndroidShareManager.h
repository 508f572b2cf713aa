#pragma once
// The Android share sheet for pictures. Not built yet: every share answers false at once.

#include <functional>
#include <string>

class AndroidShareManager {
public:
    /// Shares the picture at `path` with `text`; the callback hears whether it was shared.
    static void sharePicture(const std::string& path, const std::string& text, std::function<void(bool)> callback);
};
