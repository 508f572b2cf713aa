#pragma once
// The activity's device services: the device performance class, a short toast, closing the
// application. While the engine holds a Java VM they are static methods of the host layer's
// AppActivity. Without one the desktop stands in: the toast text is logged and kept for whoever asks
// (tests, the host's log), quitting goes to the engine's host layer ("finishApplication", which the
// desktop host answers by ending its run), and every device counts as normal (3).

#include <cstdint>
#include <string>
#include <vector>

class AndroidWrapper {
public:
    static constexpr const char* kActivityClass = "AppActivity";

    /// The host's answer 1, 2 or 3 as the level 2, 3 or 4; anything else, or no answer, 3.
    static int32_t checkDevicePerformance();
    static void MessageBoxToast(const std::string& text);
    static void finishApplication();

    /// Every toast text the desktop kept so far, oldest first.
    static const std::vector<std::string>& GetToasts();
    static void ClearToasts();
};
