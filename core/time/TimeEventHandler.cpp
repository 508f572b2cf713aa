#include "core/time/TimeEventHandler.h"

#include "core/events/VRNEventManager.h"

TimeEventHandler* TimeEventHandler::spInstance = nullptr;

TimeEventHandler* TimeEventHandler::GetInstance() {
    if (!spInstance) spInstance = new TimeEventHandler();
    return spInstance;
}

void TimeEventHandler::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

TimeEventHandler::TimeEventHandler() {
    if (TimeManager* manager = TimeManager::getInstance()) {
        manager->addCallback(
            this, [this](TimeManager::TimeEvent event, bool forced) { return onTimeEvent(event, forced); }, true);
    }
}

TimeEventHandler::~TimeEventHandler() {
    // The teardown usually destroys the time manager first; when it still lives, it must not keep
    // calling a handler that is gone.
    if (TimeManager* manager = TimeManager::getInstance()) manager->removeCallback(this);
}

bool TimeEventHandler::onTimeEvent(TimeManager::TimeEvent event, bool) {
    if (getEventType(event.tag) == kTimeEventChallengeTimer) {
        auto challengeId = static_cast<int32_t>(getEventParameter(event.tag) & 0xFFFFu);
        sendEvent(new VRNEventChallengeTimerFinished(challengeId));
    }
    return false;
}
