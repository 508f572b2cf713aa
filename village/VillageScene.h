#pragma once
// The village scene, as far as the game frame needs it: an owner of time events. A finished building
// bonus of its village becomes a mark on the building; the event stays finished until the bonus is
// collected, so the mark comes back whenever the scene registers. The other kinds the village owns
// (ad rewards, bonus-time changes, village and castle taxes) wait, finished, for its announcements.

#include <cstdint>
#include <set>

#include "core/time/TimeManager.h"
#include "engine/scene/Scene.h"

class EntityDefinition;

class VillageScene : public engine::Scene {
public:
    static VillageScene* create(int32_t villageId);
    bool initWithVillage(int32_t villageId);
    ~VillageScene() override;

    /// The tag of a building's bonus: entity id in the high 16 bits of the parameter, village id in the low.
    static unsigned long long GetBuildingBonusTag(int32_t entityId, int32_t villageId);

    /// True for a building bonus of this village, which it marks.
    bool onTimeEvent(TimeManager::TimeEvent event, bool forced);

    int32_t GetVillageID() const { return miVillageID; }
    /// An entity whose building would open a slot for the given one, or null. The map's slots are
    /// not built yet, so no slot stands in the way.
    EntityDefinition* GetSomeEntityNeededToUnlockSpotForEntity(const EntityDefinition* entity) const {
        (void)entity;
        return nullptr;
    }
    /// Entity ids of the buildings whose bonus is waiting.
    const std::set<int32_t>& GetBonusMarks() const { return msBonusMarks; }

protected:
    VillageScene() = default;

    int32_t miVillageID = -1;
    std::set<int32_t> msBonusMarks;
};
