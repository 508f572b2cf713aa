#pragma once
// The owner of the challenge timers: each challenge timer that finishes becomes a bus event
// (event 139) carrying the challenge id.

#include <cstdint>

#include "core/events/VRNEvent.h"
#include "core/time/TimeManager.h"

/// Event 139: a challenge timer finished; the payload is a VRNEventData<int32_t> with the challenge id.
class VRNEventChallengeTimerFinished : public VRNEvent {
public:
    static constexpr const char* kName = "VRNEventType::kVRNEventChallengeTimerFinished";
    explicit VRNEventChallengeTimerFinished(int32_t challengeId)
        : VRNEvent(kName, kVRNEventChallengeTimerFinished, new VRNEventData<int32_t>(challengeId)) {}
};

class TimeEventHandler {
public:
    /// Creates the handler on first use; it registers with the time manager, when there is one.
    static TimeEventHandler* GetInstance();
    static void Cleanup();

    /// Announces a challenge timer on the bus; false for every event, so that later owners still see it.
    bool onTimeEvent(TimeManager::TimeEvent event, bool forced);

private:
    TimeEventHandler();
    ~TimeEventHandler();
    TimeEventHandler(const TimeEventHandler&) = delete;
    TimeEventHandler& operator=(const TimeEventHandler&) = delete;

    static TimeEventHandler* spInstance;
};
