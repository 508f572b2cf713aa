#pragma once
// The host layer's toast and quit, as the main menu calls them. The desktop host has no toasts: the
// text is logged and kept for whoever asks (tests, the host's log). Quitting goes to the host
// layer's "finishApplication", which the desktop host answers by ending its run.

#include <string>
#include <vector>

class AndroidWrapper {
public:
    static void MessageBoxToast(const std::string& text);
    static void finishApplication();

    /// Every toast text so far, oldest first.
    static const std::vector<std::string>& GetToasts();
    static void ClearToasts();
};
