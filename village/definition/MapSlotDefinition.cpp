/*
 * Answers what may be built on a slot and whether two slots may trade places, and keeps the paint
 * colours next to the building history. The history decides whether a slot is occupied; the
 * building node may be absent, and the colour queries allow for that. Swapping exchanges records
 * only and does not move the nodes on the map.
 */
#include "village/definition/MapSlotDefinition.h"

#include <utility>

#include "data/BaseEntity.h"
#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

const engine::Size MapSlotDefinition::MAP_SLOT_SIZE(100.f, 60.f);

// An unlock group of -1 means the slot is open from the start; with another id it begins locked.
MapSlotDefinition::MapSlotDefinition(int id, int spotType, int removeGroupId, int unlockGroupId, int unlocksGroupId,
                                     engine::Vec2 position, float rotation)
    : mPosition(position),
      mfRotation(rotation),
      miID(id),
      miSpotType(spotType),
      miRemoveGroupID(removeGroupId),
      miUnlockGroupID(unlockGroupId),
      miUnlocksGroupID(unlocksGroupId),
      mbUnlocked(unlockGroupId == -1) {
    const Config* config = Config::GetInstance();
    const ColorDefinition* roof = config ? config->GetDefaultRoofColor() : nullptr;
    const ColorDefinition* walls = config ? config->GetDefaultWallsColor() : nullptr;
    if (roof) mRoofColor = roof->GetColor();
    if (walls) mWallsColor = walls->GetColor();
}

MapSlotDefinition::MapSlotDefinition(const MapSlotDefinition& other)
    : engine::Ref(),
      mPosition(other.mPosition),
      mfRotation(other.mfRotation),
      miID(other.miID),
      miSpotType(other.miSpotType),
      miRemoveGroupID(other.miRemoveGroupID),
      miUnlockGroupID(other.miUnlockGroupID),
      miUnlocksGroupID(other.miUnlocksGroupID),
      mbUnlocked(other.mbUnlocked),
      mvBuildingHistory(other.mvBuildingHistory),
      mRoofColor(other.mRoofColor),
      mWallsColor(other.mWallsColor) {}

bool MapSlotDefinition::CanBuild(EntityDefinition* entity) const {
    // The entity's slot group must equal the spot type; then the entity judges the current
    // occupant, passed as -1 for an empty slot.
    if (!entity || !mbUnlocked || entity->miSlotGroup != miSpotType) return false;
    return entity->CanBuildOnID(GetCurrentEntityID());
}

bool MapSlotDefinition::CanSwap(MapSlotDefinition* other) const { return other && other->miSpotType == miSpotType; }

void MapSlotDefinition::Swap(MapSlotDefinition* other) {
    if (!other) return;
    // Position, ids, groups and the unlock flag stay with their slot. Spot types are not compared
    // here; that is the job of CanSwap.
    std::swap(mvBuildingHistory, other->mvBuildingHistory);
    std::swap(mRoofColor, other->mRoofColor);
    std::swap(mWallsColor, other->mWallsColor);
    std::swap(mpBuilding, other->mpBuilding);
}

engine::Rect MapSlotDefinition::GetTouchRect() const {
    // A slot at (200, 300) gets a rectangle with its origin at (150, 300), 100 wide and 60 high.
    return engine::Rect(mPosition.x - MAP_SLOT_SIZE.width / 2.f, mPosition.y, MAP_SLOT_SIZE.width,
                        MAP_SLOT_SIZE.height);
}

bool MapSlotDefinition::HasDefaultRoofColor() const {
    // An empty slot counts as having the default colour. An occupied one without a node or entity
    // does not, as there is no default to compare with.
    if (!HasBuilding()) return true;
    if (!mpBuilding || !mpBuilding->GetEntity()) return false;
    return mRoofColor == mpBuilding->GetEntity()->GetDefaultRoofColor();
}

bool MapSlotDefinition::HasDefaultWallsColor() const {
    if (!HasBuilding()) return true;
    if (!mpBuilding || !mpBuilding->GetEntity()) return false;
    return mWallsColor == mpBuilding->GetEntity()->GetDefaultWallsColor();
}

bool MapSlotDefinition::IsRoofPaintable() const { return mpBuilding && mpBuilding->isRoofPaintable(); }

bool MapSlotDefinition::IsWallPaintable() const { return mpBuilding && mpBuilding->areWallsPaintable(); }

void MapSlotDefinition::RefreshColors() {
    if (!mpBuilding) return;
    mpBuilding->setRoofColor(mRoofColor);
    mpBuilding->setWallsColor(mWallsColor);
}
