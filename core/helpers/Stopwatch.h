#pragma once
// A monotonic elapsed-time counter, a plain value owned by its user (the scroll layer times its
// touch moves with it).

#include <cstdint>
#include <functional>

class Stopwatch {
public:
    /// Nanoseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;
    /// Replaces the steady clock (tests move time with it); an empty function restores it.
    static void SetClock(Clock clock);
    static int64_t Now();

    /// When not running: starts counting from now.
    void start();
    /// When running: adds the time since the start and stops.
    void stop();
    /// The seconds counted, plus, while running, those since the start.
    float getSecondsPassed() const;
    /// Counts from 0 again from now; running or not as before.
    void reset();
    void resetAndStart();
    /// The seconds counted become `seconds`, the start now.
    void setSecondsPassed(float seconds);
    bool isRunning() const { return mbRunning; }

private:
    static float SecondsBetween(int64_t from, int64_t to) { return static_cast<float>(to - from) / 1e9f; }

    bool mbRunning = false;
    int64_t miStartInstant = 0;
    float mfAccumulatedSeconds = 0.f;
};
