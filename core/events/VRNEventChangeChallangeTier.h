#pragma once
// Event 35: enables or disables a tier of the village's challenges. The payload's x is the tier,
// its y non-zero to enable it.

#include "core/events/VRNEvent.h"
#include "engine/base/Types.h"

class VRNEventChangeChallangeTier : public VRNEvent {
public:
    VRNEventChangeChallangeTier(float tier, float enabled)
        : VRNEvent("VRNEventChangeChallangeTier", kVRNEventChangeChallangeTier,
                   new VRNEventData<engine::Vec2>(engine::Vec2(tier, enabled))) {}
};
