#pragma once
// Event 293: a tooltip panel was shown; the payload is its source type.

#include "core/events/VRNEvent.h"
#include "notifications/TooltipsManager.h"

class VRNEventTooltipShowed : public VRNEvent {
public:
    explicit VRNEventTooltipShowed(TooltipSourceType type)
        : VRNEvent("tooltip showed", kVRNEventTooltipShowed, new VRNEventData<int>(type)) {}
    /// The payload's source type.
    static TooltipSourceType SourceTypeOf(const VRNEvent* event) {
        const auto* data = event ? event->GetDataAs<VRNEventData<int>>() : nullptr;
        return static_cast<TooltipSourceType>(data ? data->value : 0);
    }
};
