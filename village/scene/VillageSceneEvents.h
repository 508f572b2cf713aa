#pragma once
// Payloads of bus events the village scene reads that no other screen defines yet.

#include <string>
#include <utility>

#include "core/events/VRNEvent.h"
#include "engine/base/Types.h"
#include "platform/ads/VRNEventAdsAvailable.h"

/// Event 132: the colours the paint popup chose for the touched building.
class BuildingPaintedData : public IVRNEventData {
public:
    BuildingPaintedData(const engine::Color3B& roof, const engine::Color3B& walls) : mRoof(roof), mWalls(walls) {}
    engine::Color3B mRoof;
    engine::Color3B mWalls;
};
