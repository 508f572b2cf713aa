#include "quests/GiftMessengerManager.h"

#include "platform/SystemNotificationsManager.h"

GiftMessengerManager* GiftMessengerManager::spInstance = nullptr;

GiftMessengerManager* GiftMessengerManager::Create() {
    if (!spInstance) spInstance = new GiftMessengerManager();
    return spInstance;
}

void GiftMessengerManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

GiftMessengerManager::GiftMessengerManager() {
    TimeManager* time = TimeManager::getInstance();
    if (!time) return;
    // Messengers still out are those whose event runs; finished ones come home in the replay below.
    for (const auto& entry : time->getRunningEvents()) {
        if (getEventType(entry.first) == kTimeEventGiftMessenger)
            msMessengersOut.insert(static_cast<int32_t>(getEventParameter(entry.first)));
    }
    time->addCallback(
        this, [this](TimeManager::TimeEvent event, bool forced) { return onTimeEvent(event, forced); }, true);
}

GiftMessengerManager::~GiftMessengerManager() {
    if (TimeManager* time = TimeManager::getInstance()) time->removeCallback(this);
}

unsigned long long GiftMessengerManager::GetMessengerTag(int32_t index) {
    return makeTimeEventTag(kTimeEventGiftMessenger, static_cast<uint32_t>(index));
}

bool GiftMessengerManager::onTimeEvent(TimeManager::TimeEvent event, bool) {
    if (getEventType(event.tag) != kTimeEventGiftMessenger) return false;
    msMessengersOut.erase(static_cast<int32_t>(getEventParameter(event.tag)));
    if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
        notifications->cancelNotificationsByTag(event.tag);
    if (TimeManager* time = TimeManager::getInstance()) {
        time->unschedule(event.tag);
        time->Save(false);
    }
    return true;
}
