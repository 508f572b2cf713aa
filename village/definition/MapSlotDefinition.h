#pragma once
// One building slot of a village map: where a building stands, what may stand there, the groups
// of layout items it moves aside or reveals, and what was built on it, oldest first.

#include <vector>

#include "core/helpers/StableOrder.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class EntityDefinition;
class EntityGraphicalRepresentation;

class MapSlotDefinition : public engine::Ref {
public:
    /// The touch rectangle: centred on the slot point horizontally, rising from it.
    static const engine::Size MAP_SLOT_SIZE;

    MapSlotDefinition(int id, int spotType, int removeGroupId, int unlockGroupId, int unlocksGroupId,
                      engine::Vec2 position, float rotation);
    /// Everything but the building node, which the copy does not have.
    MapSlotDefinition(const MapSlotDefinition& other);
    MapSlotDefinition& operator=(const MapSlotDefinition&) = delete;

    bool CanBuild(EntityDefinition* entity) const;
    bool CanSwap(MapSlotDefinition* other) const;
    /// Exchanges what stands on the two slots: histories, colours and building nodes.
    void Swap(MapSlotDefinition* other);
    engine::Rect GetTouchRect() const;
    bool HasDefaultRoofColor() const;
    bool HasDefaultWallsColor() const;
    bool IsRoofPaintable() const;
    bool IsWallPaintable() const;
    /// Gives the building node the slot's colours.
    void RefreshColors();

    bool HasBuilding() const { return !mvBuildingHistory.empty(); }
    int GetCurrentEntityID() const { return mvBuildingHistory.empty() ? -1 : mvBuildingHistory.back(); }

    engine::Vec2 mPosition;
    float mfRotation = 0.f;
    int miID = 0;
    int miSpotType = 0;
    int miRemoveGroupID = -1;
    int miUnlockGroupID = -1;
    int miUnlocksGroupID = -1;
    bool mbUnlocked = true;
    /// Owned by the map node.
    EntityGraphicalRepresentation* mpBuilding = nullptr;
    std::vector<int> mvBuildingHistory;
    engine::Color3B mRoofColor;
    engine::Color3B mWallsColor;
};

/// Maps keyed by slots iterate in slot id order, the same on every run.
using BySlotID = ByKey<&MapSlotDefinition::miID>;
