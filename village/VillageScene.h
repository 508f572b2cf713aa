#pragma once
// The village scene, as far as the game frame and the start of play need it: a scene of the base
// kind (so that entering it closes the scene-transition transaction) that names its village and
// owns time events. A finished building bonus of its village becomes a mark on the building; the
// event stays finished until the bonus is collected, so the mark comes back whenever the scene
// registers. The other kinds the village owns (ad rewards, bonus-time changes, village and castle
// taxes) wait, finished, for its announcements. The map, its buildings and its bars come with the
// full scene; until then the scene is a plain ground.

#include <cstdint>
#include <functional>
#include <set>

#include "core/scene/SRScene.h"
#include "core/time/TimeManager.h"

class EntityDefinition;
class GameRuleset;

class VillageScene : public SRScene {
public:
    /// The scene of `village` (null gives none). `fromKingdom` and `ruleset` are kept for the full
    /// scene; `from` is the kind of scene the player comes from.
    static VillageScene* create(VillageDefinition* village, bool fromKingdom, SceneType from,
                                const GameRuleset* ruleset);
    /// The scene of a village known by id only (no definition).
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
    SceneType GetComingFrom() const { return meComingFrom; }

    /// The one way out to another scene: once only (a second call, or an empty factory, does
    /// nothing); stops notifications, popups and input, then replaces the scene with what the
    /// factory returns and saves the village. The map's bonus drops come with the full scene.
    void LeaveVillageAndGoToAnotherScene(const std::function<engine::Node*()>& factory);
    /// The clouds zooming out of the village's point on the kingdom map to a new kingdom scene.
    static engine::Node* PrepareKingdomSceneForTransition();

    /// 0 while the map is played; the build and swap modes come with the map.
    int GetEditMode() const { return miEditMode; }
    /// Saves the village's state (its definition's document until the map adds its own).
    void Save();

    VillageDefinition* GetCurrentVillageDefinition() const override { return mpVillageDefinition; }
    void SetInputEnabled(bool) override {}
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}

protected:
    VillageScene() : SRScene(kSceneTypeVillage) {}

    int32_t miVillageID = -1;
    int miEditMode = 0;
    VillageDefinition* mpVillageDefinition = nullptr;
    SceneType meComingFrom = kSceneTypeNone;
    std::set<int32_t> msBonusMarks;
    std::function<engine::Node*()> mNextSceneFactory;
};
