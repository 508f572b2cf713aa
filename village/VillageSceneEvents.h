#pragma once
// Payloads of bus events the village scene reads that no other screen defines yet.

#include <string>
#include <utility>

#include "core/events/VRNEvent.h"
#include "engine/base/Types.h"

/// Event 267: whether an ad zone has an ad to show.
class AdsAvailableData : public IVRNEventData {
public:
    AdsAvailableData(bool available, std::string zoneId) : mbAvailable(available), msZoneID(std::move(zoneId)) {}
    bool mbAvailable;
    std::string msZoneID;
};

/// Event 132: the colours the paint popup chose for the touched building.
class BuildingPaintedData : public IVRNEventData {
public:
    BuildingPaintedData(const engine::Color3B& roof, const engine::Color3B& walls) : mRoof(roof), mWalls(walls) {}
    engine::Color3B mRoof;
    engine::Color3B mWalls;
};
