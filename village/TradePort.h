#pragma once
// The trade port of a village, as far as the game frame needs it: the owner of the trade-offer time
// events (kind 6) of its village. The offers themselves are the village's.

#include <cstdint>

#include "core/time/TimeManager.h"

class TradePort {
public:
    /// Registers with the time manager, which replays offers that ran out while the village was away.
    explicit TradePort(int32_t villageId);
    ~TradePort();
    TradePort(const TradePort&) = delete;
    TradePort& operator=(const TradePort&) = delete;

    /// The tag of an offer's time event: offer id in the high 16 bits of the parameter, village id in the low.
    static unsigned long long GetOfferTag(int32_t offerId, int32_t villageId);

    /// An ended offer of this village: taken out of the time manager (saved without forcing the
    /// container write); true. Anything else: false.
    bool OnTimeEvent(TimeManager::TimeEvent event);

    int32_t GetVillageID() const { return miVillageID; }

private:
    int32_t miVillageID;
};
