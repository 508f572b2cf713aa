#pragma once
// A bus listener that only records: the kinds it heard, in order, and each int payload alongside.
// It never claims an event, so the code under test sees the same delivery as without it.

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"

class EventLog : public VRNEventListener {
public:
    EventLog(std::initializer_list<VRNEventType> types) : mvTypes(types) { RegisterEvents(); }

    bool HandleEvent(const VRNEvent* event) override {
        mvKinds.push_back(event->GetType());
        if (const auto* number = event->GetDataAs<VRNEventData<int>>()) mvInts.push_back(number->value);
        return false;
    }
    void RegisterEvents() override {
        for (VRNEventType type : mvTypes) registerListener(this, type);
    }

    int count(VRNEventType type) const { return static_cast<int>(std::count(mvKinds.begin(), mvKinds.end(), type)); }
    bool heard(VRNEventType type) const { return count(type) > 0; }
    /// Every kind heard, in delivery order.
    const std::vector<VRNEventType>& kinds() const { return mvKinds; }
    /// The int payloads, in delivery order; events without one add nothing.
    const std::vector<int>& ints() const { return mvInts; }
    /// The number of events heard, of any kind.
    int total() const { return static_cast<int>(mvKinds.size()); }
    void clear() {
        mvKinds.clear();
        mvInts.clear();
    }

private:
    std::vector<VRNEventType> mvTypes;
    std::vector<VRNEventType> mvKinds;
    std::vector<int> mvInts;
};
