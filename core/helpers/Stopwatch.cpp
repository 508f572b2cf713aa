/*
 * Elapsed time is kept as a sum of finished runs plus, while running, the span since the last
 * start instant. Every reading goes through one replaceable, process-wide clock.
 */
#include "core/helpers/Stopwatch.h"

#include <chrono>
#include <utility>

namespace {
Stopwatch::Clock& clockHook() {
    static Stopwatch::Clock clock;
    return clock;
}
}  // namespace

void Stopwatch::SetClock(Clock clock) { clockHook() = std::move(clock); }

int64_t Stopwatch::Now() {
    if (const Clock& clock = clockHook()) return clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Stopwatch::start() {
    if (mbRunning) return;
    miStartInstant = Now();
    mbRunning = true;
}

void Stopwatch::stop() {
    if (!mbRunning) return;
    mfAccumulatedSeconds += SecondsBetween(miStartInstant, Now());
    mbRunning = false;
}

float Stopwatch::getSecondsPassed() const {
    return mbRunning ? mfAccumulatedSeconds + SecondsBetween(miStartInstant, Now()) : mfAccumulatedSeconds;
}

void Stopwatch::reset() {
    miStartInstant = Now();
    mfAccumulatedSeconds = 0.f;
}

// Sets the flag itself, because start() does nothing on a running watch and reset() has already
// taken the new start instant.
void Stopwatch::resetAndStart() {
    reset();
    mbRunning = true;
}

void Stopwatch::setSecondsPassed(float seconds) {
    mfAccumulatedSeconds = seconds;
    miStartInstant = Now();
}
