#pragma once
// A village's trade port: the offers now running, each for its own timer, refilled at random by
// weight from the offers of the unlocked tiers whenever one ends (its time is up, the player
// completed it, or the player paid to reroll them all). It draws nothing; the trade-offers popup
// and the village show and act on its offers.
//
// The port saves nothing itself: a running offer is exactly a kind-6 time event of the time
// manager (parameter: village id in the low 16 bits, offer id in the high 16), and Initialize
// rebuilds the list from them. Village ids and offer ids must each fit in 16 bits. Until
// Initialize (the village scene calls it once the port's building stands) the port is idle.
// Scripted actions 74 (a tier on or off) and 75 (more offers) configure it; they draw nothing
// by themselves.

#include <cstdint>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventType.h"
#include "core/time/TimeManager.h"

class TradeOfferDefinition;

/// Payload of events 298, 299 and 301: a village and one of its offers.
class TradeOfferData : public IVRNEventData {
public:
    TradeOfferData(int villageId, const TradeOfferDefinition* offer) : miVillageID(villageId), mpOffer(offer) {}

    int miVillageID;
    const TradeOfferDefinition* mpOffer;
};

class TradePort : public VRNEventListener {
public:
    explicit TradePort(int villageID);
    ~TradePort() override;
    TradePort(const TradePort&) = delete;
    TradePort& operator=(const TradePort&) = delete;

    /// The tag of an offer's time event.
    static unsigned long long GetOfferTag(int32_t offerId, int32_t villageId);

    /// Takes the running offers from the time manager, registers for their ends (offers that ran
    /// out while the village was away are replaced at once) and tops the list up.
    void Initialize();
    /// An ended offer of this village: taken out and replaced; true. Anything else: false.
    bool OnTimeEvent(TimeManager::TimeEvent event);
    /// Announces and schedules each offer that has no time event yet, then saves the time manager.
    void StartNewOffers(const std::vector<const TradeOfferDefinition*>& offers);
    /// Draws as many offers as are missing, avoiding the excluded and the running ones; returns them.
    std::vector<const TradeOfferDefinition*> GenerateNewOffers();
    /// Takes the offer out (the next draw avoids it) and draws its replacement.
    std::vector<const TradeOfferDefinition*> FinishOfferByID(int offerID);
    /// Ends every running offer and draws new ones, avoiding them when the tiers hold others.
    void RerollCurrentOffers();

    /// More time left first; false when either is null.
    bool SortOffersByTimeLeft(const TradeOfferDefinition* a, const TradeOfferDefinition* b) const;
    static bool SortTiers(int a, int b) { return a < b; }

    /// 74 a tier on or off, 75 more offers; false for any other action.
    bool RunAction(VRNEventType action, float a, float b);

    /// 299 completes one offer, 305 rerolls them all, for this village only; never consumes.
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    bool IsInitialized() const { return mbInitialized; }
    int GetVillageID() const { return miVillageID; }

    int miVillageID;
    int miMaxOffers = 0;
    bool mbInitialized = false;
    std::vector<int> mvTiers;
    std::vector<int> mvExcludedOfferIDs;
    std::vector<const TradeOfferDefinition*> mvCurrentOffers;

private:
    unsigned long long OfferTag(const TradeOfferDefinition* offer) const;
    void SortCurrentOffers();
};
