#pragma once
// The tracking facade. Only the diagnostic log is here so far; the analytics start-up
// (initialize) joins it with the platform's tracking bridge.

#include <cstddef>

class ITracking;

class TrackingManager {
public:
    /// Longest line handed on, terminating NUL included; longer output is cut.
    static constexpr size_t kMaxLineBytes = 1024;

    /// Created at first use and never destroyed, so fatal paths can log at any moment.
    static TrackingManager* GetInstance();

    /// Starts the analytics and attribution services; none reach this build yet.
    void initialize() { mbInitialized = true; }
    bool IsInitialized() const { return mbInitialized; }

    /// printf-style; formats into kMaxLineBytes and hands the text to the platform.
    void log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    TrackingManager();
    ITracking* mpImplementation;
    bool mbInitialized = false;
};
