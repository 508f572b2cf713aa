/*
 * Handles the expiry of one village's trade offers through a time manager callback. The destructor
 * removes that callback, which captures this object.
 */
#include "village/TradePort.h"

TradePort::TradePort(int32_t villageId) : miVillageID(villageId) {
    if (TimeManager* time = TimeManager::getInstance())
        time->addCallback(
            this, [this](TimeManager::TimeEvent event, bool) { return OnTimeEvent(event); }, true);
}

TradePort::~TradePort() {
    if (TimeManager* time = TimeManager::getInstance()) time->removeCallback(this);
}

unsigned long long TradePort::GetOfferTag(int32_t offerId, int32_t villageId) {
    // Offer 3 of village 7 gives 0x00030007; only the low 16 bits of each id survive.
    uint32_t parameter = (static_cast<uint32_t>(offerId & 0xFFFF) << 16) | static_cast<uint32_t>(villageId & 0xFFFF);
    return makeTimeEventTag(kTimeEventTradeOffer, parameter);
}

bool TradePort::OnTimeEvent(TimeManager::TimeEvent event) {
    if (getEventType(event.tag) != kTimeEventTradeOffer) return false;
    // Both sides are masked, so an id such as -1, packed as 0xFFFF, still matches.
    if (static_cast<int32_t>(getEventParameter(event.tag) & 0xFFFFu) != (miVillageID & 0xFFFF)) return false;
    TimeManager* time = TimeManager::getInstance();
    if (!time) return false;
    time->unschedule(event.tag);
    time->Save(false);
    return true;
}
