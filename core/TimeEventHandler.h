#pragma once
// The owner of the challenge timers: each challenge timer that finishes becomes a bus event
// (event 139) carrying the challenge id.

#include <cstdint>
#include <functional>

#include "core/TimeManager.h"

class TimeEventHandler {
public:
    /// How a finished challenge timer is announced; until the event bus is wired in, the game
    /// frame (or a test) supplies it. Receives the challenge id.
    using ChallengeTimerSink = std::function<void(int32_t challengeId)>;

    /// Creates the handler on first use; it registers with the time manager, when there is one.
    static TimeEventHandler* GetInstance();
    static void Cleanup();
    static void SetChallengeTimerSink(ChallengeTimerSink sink);

    /// Announces a challenge timer; false for every event, so that later owners still see it.
    bool onTimeEvent(TimeManager::TimeEvent event, bool forced);

private:
    TimeEventHandler();
    ~TimeEventHandler();
    TimeEventHandler(const TimeEventHandler&) = delete;
    TimeEventHandler& operator=(const TimeEventHandler&) = delete;

    static TimeEventHandler* spInstance;
};
