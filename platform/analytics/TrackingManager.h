#pragma once
// The tracking facade: the analytics and attribution start-up and the game's diagnostic lines. While
// the engine holds a Java VM they go to the Android bridge; without one, to the desktop's (no
// analytics, lines to the engine log). Decided at each call.

#include <cstddef>

class ITracking;

class TrackingManager {
public:
    /// Longest line handed on, terminating NUL included; longer output is cut.
    static constexpr size_t kMaxLineBytes = 1024;

    /// Created at first use and never destroyed, so fatal paths can log at any moment.
    static TrackingManager* GetInstance();

    /// Starts the analytics and attribution services.
    void initialize();
    bool IsInitialized() const { return mbInitialized; }

    /// printf-style; formats into kMaxLineBytes and hands the text to the platform.
    void log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    TrackingManager();
    ITracking& Implementation() const;
    ITracking* mpAndroid;
    ITracking* mpDesktop;
    bool mbInitialized = false;
};
