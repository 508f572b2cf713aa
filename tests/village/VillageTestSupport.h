/*
 * Turns bus traffic into plain values: a log registers one listener for the event types it is
 * given, and that listener flattens what arrives into a record of the type and up to three
 * integers. Records are kept in order of arrival until cleared, and tests pick them out by type.
 * The bus must exist before a log is built.
 */
#pragma once
// What the village suites hear on the bus: each event's number with the values of the payloads
// the village sends, read into plain fields so that a test can compare whole lists.

#include <vector>

#include "board/BoardEvents.h"
#include "core/events/ActionIntBoolData.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/TradeOfferDefinition.h"
#include "engine/base/Types.h"
#include "village/scene/ResourceCountChangedData.h"
#include "village/trade/TradePort.h"

namespace villagetest {

// Unused fields stay 0, so a test can write just the type for an event without a payload.
struct Heard {
    int type;
    int first = 0;
    int second = 0;
    int third = 0;
    bool operator==(const Heard& o) const {
        return type == o.type && first == o.first && second == o.second && third == o.third;
    }
};

class BusLog {
public:
    // The callback holds this object's address, so a log has to stay where it was built.
    explicit BusLog(std::vector<VRNEventType> types)
        : mListener([this](VRNEventListenerFunctional*, const VRNEvent* event) {
              mvHeard.push_back(Read(event));
              return false;
          }) {
        for (VRNEventType type : types) VRNEventManager::Manager()->RegisterListener(&mListener, type);
    }
    std::vector<Heard> of(int type) const {
        std::vector<Heard> out;
        for (const Heard& h : mvHeard)
            if (h.type == type) out.push_back(h);
        return out;
    }
    size_t count(int type) const { return of(type).size(); }
    void clear() { mvHeard.clear(); }

    // Declared ahead of the listener, so the list is built before it and destroyed after it.
    std::vector<Heard> mvHeard;

private:
    // A payload of a type not tried here leaves the three values at 0. Flags become 1 or 0, and
    // positions lose their fraction, so 12.9 is logged as 12.
    static Heard Read(const VRNEvent* event) {
        Heard h{event->GetType()};
        if (auto* d = event->GetDataAs<ResourceCountChangedData>())
            h = {h.type, d->miResourceID, d->miNewAmount, d->miOldAmount};
        if (auto* d = event->GetDataAs<ActionIntBoolData>()) h = {h.type, d->miValue, d->mbFlag ? 1 : 0};
        if (auto* d = event->GetDataAs<ActionIntIntData>()) h = {h.type, d->miFirst, d->miSecond};
        if (auto* d = event->GetDataAs<VRNEventData<int>>()) h = {h.type, d->value};
        if (auto* d = event->GetDataAs<UpdateTopBarData>()) h = {h.type, d->miParts, d->mbAnimated ? 1 : 0};
        if (auto* d = event->GetDataAs<VRNEventData<engine::Vec2>>())
            h = {h.type, static_cast<int>(d->value.x), static_cast<int>(d->value.y)};
        if (auto* d = event->GetDataAs<TradeOfferData>())
            h = {h.type, d->miVillageID, d->mpOffer ? d->mpOffer->miID : -1};
        return h;
    }
    VRNEventListenerFunctional mListener;
};

}  // namespace villagetest
