#pragma once
// The castle's bus events: the build mode ended with an entity built (136, with the entity), and a
// new roof and walls colour chosen in the paint popup (132, the colours carried by the event).

#include "core/events/VRNEvent.h"
#include "engine/base/Types.h"

class BaseEntity;

class VRNEventBuildModeEnded : public VRNEvent {
public:
    explicit VRNEventBuildModeEnded(BaseEntity* entity)
        : VRNEvent("VRNEventType::kVRNEventBuildModeEnded", kVRNEventBuildModeEnded,
                   new VRNEventData<BaseEntity*>(entity)) {}
};

class VRNEventBuildingPainted : public VRNEvent {
public:
    VRNEventBuildingPainted(const engine::Color3B& roof, const engine::Color3B& walls)
        : VRNEvent("VRNEventType::kVRNEventBuildingPainted", kVRNEventBuildingPainted), mRoof(roof), mWalls(walls) {}
    engine::Color3B mRoof;
    engine::Color3B mWalls;
};
