#pragma once
// What a challenge manager sends, as the bus delivers it: each event of the listed types with its
// challenge id (-1 without one).

#include <utility>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"

namespace testsupport {

using Sent = std::vector<std::pair<VRNEventType, int>>;

class SentEvents : public VRNEventListener {
public:
    explicit SentEvents(std::vector<VRNEventType> types) : mvTypes(std::move(types)) { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        const auto* id = event->GetDataAs<VRNEventData<int>>();
        mvSent.emplace_back(event->GetType(), id ? id->value : -1);
        return false;
    }
    void RegisterEvents() override {
        for (VRNEventType type : mvTypes) registerListener(this, type);
    }
    Sent Take() { return std::exchange(mvSent, {}); }
    Sent mvSent;

private:
    std::vector<VRNEventType> mvTypes;
};

}  // namespace testsupport
