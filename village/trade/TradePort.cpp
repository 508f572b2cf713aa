/*
 * Keeps a village's trade offers filled through one two-step path: a draw adds offers to the
 * current list, then StartNewOffers announces them and gives them their timers. The first fill, an
 * ended timer and a reroll all take that path. A completed offer is not removed directly: its
 * timer is forced to finish, and the time manager's callback does the rest. The exclusion list
 * carries ids from an ending or a reroll into the next draw, which uses it up.
 */
#include "village/trade/TradePort.h"

#include <algorithm>

#include "board/BoardRandom.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionDesc.h"
#include "data/Config.h"
#include "data/TradeOfferDefinition.h"

namespace {

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

TradePort::TradePort(int villageID) : miVillageID(villageID) {
    // Definitions are also built for tools without a bus; Initialize subscribes them then.
    if (VRNEventManager::Manager()) InitListener();
}

// The callback added in Initialize captures this object, so it must be gone before the port is.
TradePort::~TradePort() {
    if (TimeManager* time = TimeManager::getInstance()) time->removeCallback(this);
}

// Offer 5 in village 3 gives the parameter 5 * 65536 + 3 = 327683, which OnTimeEvent splits again.
// The cast to unsigned comes before the shift, so ids from 32768 up do not overflow a signed int.
unsigned long long TradePort::GetOfferTag(int32_t offerId, int32_t villageId) {
    uint32_t parameter = (static_cast<uint32_t>(offerId & 0xFFFF) << 16) | static_cast<uint32_t>(villageId & 0xFFFF);
    return makeTimeEventTag(kTimeEventTradeOffer, parameter);
}

unsigned long long TradePort::OfferTag(const TradeOfferDefinition* offer) const {
    return GetOfferTag(offer->miID, miVillageID);
}

void TradePort::RegisterEvents() {
    registerListener(this, kVRNEventFinishTradeOffer);
    registerListener(this, kVRNEventRerollAllTradeOffers);
}

// The list is rebuilt before the callback is added, because ended offers may be reported at once.
// Their replacement counts the running offers and avoids them, which needs the list complete.
void TradePort::Initialize() {
    if (VRNEventManager::Manager()) RegisterEvents();  // a second subscription is refused quietly
    mvCurrentOffers.clear();
    TimeManager* time = TimeManager::getInstance();
    const Config* config = Config::GetInstance();
    if (time && config) {
        for (const auto& entry : config->GetTradeOfferDefinitions())
            if (time->isEventRunning(OfferTag(entry.second))) mvCurrentOffers.push_back(entry.second);
    }
    if (time) {
        time->addCallback(
            this, [this](TimeManager::TimeEvent event, bool) { return OnTimeEvent(event); }, true);
    }
    // Checked after the callback is in place, since replacements made there may already have
    // filled the list.
    if (static_cast<int>(mvCurrentOffers.size()) < miMaxOffers)
        StartNewOffers(GenerateNewOffers());
    else
        SortCurrentOffers();
    mbInitialized = true;
}

bool TradePort::OnTimeEvent(TimeManager::TimeEvent event) {
    if (getEventType(event.tag) != kTimeEventTradeOffer) return false;
    const uint32_t parameter = getEventParameter(event.tag);
    // Both sides are cut to 16 bits, matching how the tag was packed.
    if (static_cast<int>(parameter & 0xFFFFu) != (miVillageID & 0xFFFF)) return false;
    TimeManager* time = TimeManager::getInstance();
    if (!time) return false;
    // The old event goes before the draw. StartNewOffers skips an offer whose tag counts as
    // scheduled, and the draw may return this same offer when the tiers hold no other.
    time->unschedule(event.tag);
    time->Save(false);
    StartNewOffers(FinishOfferByID(static_cast<int>(parameter >> 16)));
    return true;
}

std::vector<const TradeOfferDefinition*> TradePort::FinishOfferByID(int offerID) {
    auto running = std::find_if(mvCurrentOffers.begin(), mvCurrentOffers.end(),
                                [offerID](const TradeOfferDefinition* offer) { return offer->miID == offerID; });
    // An offer that ran out before the list was rebuilt is not in it. Nothing is excluded then,
    // but the gap is still filled.
    if (running != mvCurrentOffers.end()) {
        mvExcludedOfferIDs.push_back(offerID);
        mvCurrentOffers.erase(running);
    }
    return GenerateNewOffers();
}

std::vector<const TradeOfferDefinition*> TradePort::GenerateNewOffers() {
    std::vector<const TradeOfferDefinition*> result;
    const int needed = miMaxOffers - static_cast<int>(mvCurrentOffers.size());
    // With a maximum of 3 and one offer running, 2 are needed. A full list, or a maximum lowered
    // below its size, returns here and leaves the exclusions for a later draw.
    if (needed < 1) return result;
    // Running offers join the exclusions, so one test below covers both.
    for (const TradeOfferDefinition* offer : mvCurrentOffers) mvExcludedOfferIDs.push_back(offer->miID);
    const Config* config = Config::GetInstance();
    std::vector<TradeOfferDefinition*> candidates;
    if (config) candidates = config->GetTradeOfferDefinitionsForTiers(mvTiers);
    std::vector<const TradeOfferDefinition*> pool;
    for (const TradeOfferDefinition* offer : candidates)
        if (!Contains(mvExcludedOfferIDs, offer->miID)) pool.push_back(offer);
    mvExcludedOfferIDs.clear();
    // If the exclusions leave nothing, they are dropped, but running offers stay barred. With
    // offers 1, 2 and 3 in the tiers, 1 and 2 running and 3 just ended, 3 comes back.
    if (pool.empty()) {
        for (const TradeOfferDefinition* offer : candidates)
            if (std::find(mvCurrentOffers.begin(), mvCurrentOffers.end(), offer) == mvCurrentOffers.end())
                pool.push_back(offer);
    }
    if (pool.empty()) return result;

    const size_t picks = std::min(static_cast<size_t>(needed), pool.size());
    for (size_t n = 0; n < picks; ++n) {
        // One pass of weighted reservoir choice: each positive weight wins with weight / total.
        float sum = 0.f;
        // With weights 1 and 3, the first offer is taken provisionally at 1/1 and the second
        // replaces it with chance 3/4, which leaves the first 1/4. If no weight is positive this
        // stays -1 and the pass adds nothing.
        int chosen = -1;
        for (size_t i = 0; i < pool.size(); ++i) {
            const float weight = static_cast<float>(pool[i]->miWeight);
            sum += weight;
            if (weight > 0.f && sum > 0.f && BoardRandom::Uniform() <= weight / sum) chosen = static_cast<int>(i);
        }
        if (chosen < 0) continue;
        // The offer is listed before it has a timer, so the caller must hand the result to
        // StartNewOffers.
        mvCurrentOffers.push_back(pool[chosen]);
        result.push_back(pool[chosen]);
        // Removing the pick keeps one draw from choosing it twice.
        pool.erase(pool.begin() + chosen);
    }
    return result;
}

void TradePort::StartNewOffers(const std::vector<const TradeOfferDefinition*>& offers) {
    TimeManager* time = TimeManager::getInstance();
    for (const TradeOfferDefinition* offer : offers) {
        const unsigned long long tag = OfferTag(offer);
        if (time && time->wasEventScheduled(tag)) continue;
        sendEvent(new VRNEvent("New trade offer", kVRNEventNewTradeOffer, new TradeOfferData(miVillageID, offer)));
        if (time) time->scheduleDeltaTimeEvent(offer->miTimer, tag, false);
    }
    if (time) time->Save(false);
    if (offers.empty()) return;
    // Sorting waits until the timers are set, since it compares the time left. One refresh event
    // then covers the whole batch.
    SortCurrentOffers();
    sendEvent(
        new VRNEvent("Refresh trade offer list", kVRNEventRefreshTradeOfferList, new VRNEventData<int>(miVillageID)));
}

// Old exclusions are cleared first, so the draw avoids just the offers being replaced. The current
// list is emptied before the draw, so the full maximum counts as needed.
void TradePort::RerollCurrentOffers() {
    mvExcludedOfferIDs.clear();
    TimeManager* time = TimeManager::getInstance();
    for (const TradeOfferDefinition* offer : mvCurrentOffers) {
        mvExcludedOfferIDs.push_back(offer->miID);
        if (time) time->unschedule(OfferTag(offer));
    }
    if (time) time->Save(false);
    mvCurrentOffers.clear();
    StartNewOffers(GenerateNewOffers());
}

bool TradePort::SortOffersByTimeLeft(const TradeOfferDefinition* a, const TradeOfferDefinition* b) const {
    if (!a || !b) return false;
    TimeManager* time = TimeManager::getInstance();
    if (!time) return false;
    // Strictly greater, as a sort requires: equal times compare false both ways, and the stable
    // sort keeps their order. Without a time manager all offers compare equal and the list stays
    // as it is.
    return time->getSecondsLeft(OfferTag(a)) > time->getSecondsLeft(OfferTag(b));
}

void TradePort::SortCurrentOffers() {
    std::stable_sort(
        mvCurrentOffers.begin(), mvCurrentOffers.end(),
        [this](const TradeOfferDefinition* a, const TradeOfferDefinition* b) { return SortOffersByTimeLeft(a, b); });
}

bool TradePort::RunAction(VRNEventType action, float a, float b) {
    switch (static_cast<int>(action)) {
        case 75:
            // Added as long long, so a sum beyond the int range is clamped instead of overflowing.
            // A negative parameter lowers the maximum.
            miMaxOffers = static_cast<int>(std::clamp<long long>(
                static_cast<long long>(miMaxOffers) + ActionWholeParameter(a), INT32_MIN, INT32_MAX));
            return true;
        case 74: {
            const int tier = ActionWholeParameter(a);
            auto found = std::find(mvTiers.begin(), mvTiers.end(), tier);
            // Zero switches the tier off, any other value switches it on. A tier already listed is
            // not added again.
            if (b == 0.f) {
                if (found != mvTiers.end()) mvTiers.erase(found);
            } else if (found == mvTiers.end()) {
                mvTiers.push_back(tier);
            }
            std::sort(mvTiers.begin(), mvTiers.end(), SortTiers);
            return true;
        }
        default:
            return false;
    }
}

bool TradePort::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventRerollAllTradeOffers:
            if (auto* data = event->GetDataAs<VRNEventData<int>>(); data && data->value == miVillageID)
                RerollCurrentOffers();
            break;
        case kVRNEventFinishTradeOffer:
            if (auto* data = event->GetDataAs<TradeOfferData>();
                data && data->miVillageID == miVillageID && data->mpOffer) {
                // Ending the timer early sends a completed offer through OnTimeEvent, like one
                // whose time is up, so removal and replacement stay in one place.
                if (TimeManager* time = TimeManager::getInstance()) time->forceFinishTimeEvent(OfferTag(data->mpOffer));
            }
            break;
        default:
            break;
    }
    return false;
}
