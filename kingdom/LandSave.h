#pragma once
// The saved state of one land of the kingdom: every spot's state, the castle entities built and the
// order they were built in on each decoration spot, the caravan's journey, the bonus drops lying on
// the map and the castle's two colours. For the current run only it also keeps the castle entities
// that scripted actions unlocked, the castle-shop list and the flag that opens the castle shop, and
// it answers the castle-shop rules.
//
// Rules a caller must know:
// - The document "Land/<land name>.vrn" holds its eight members directly in the root object.
// - A spot without an entry has state -1; setting -1 removes the entry.
// - The castle-shop list changes only in Refresh.
// - Bonus-drop records: a record that Load created belongs to the save until the map layer hands it
//   to a drop node (releaseBonusDrop); from then on the node frees it, and the set only refers to it.
//   Records the save still owns are freed when Clear, a new load or the destructor forgets them.

#include <rapidjson/document.h>

#include <map>
#include <set>
#include <vector>

#include "core/helpers/StableOrder.h"
#include "core/persistence/ISerializable.h"
#include "engine/base/Types.h"

class BonusDropData;
class CastleEntityDefinition;
class LandDefinition;
class VillageDefinition;

enum LandSpotState : int {
    kLandSpotStateNone = -1,
    kLandSpotStateLocked = 1,
    kLandSpotStateOpen = 2,
    kLandSpotStateOpenBehindBarrier = 3,
    kLandSpotStateTravelling = 4,
    kLandSpotStateArrived = 5,
    kLandSpotStateActive = 6,
    kLandSpotStateFinishedLastStart = 7,
    kLandSpotStateFinished = 8,
};

class LandSave final : public ISerializable {
public:
    static constexpr engine::Color3B kFallbackRoofColor{169, 40, 8};
    static constexpr engine::Color3B kFallbackWallsColor{255, 213, 179};

    explicit LandSave(LandDefinition* land);
    ~LandSave();
    LandSave(const LandSave&) = delete;
    LandSave& operator=(const LandSave&) = delete;

    /// Always 0.
    int Save() override;
    /// 0 loaded, 1 no document, 3 unreadable (set aside; nothing changed).
    int Load() override;
    /// The eight members, added to `value` (an object).
    void Serialize(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator) const;
    /// The eight members read from `value`; wrongly shaped elements are skipped one by one.
    void Deserialize(const rapidjson::Value& value);
    /// The document's name in the save store.
    std::string GetDocumentName() const;

    /// Empties every set, map and list and forgets the load; the colours stay.
    void Clear();
    /// The castle-shop list: the land's castle entities that are unlocked and not built, stable by
    /// shop priority.
    void Refresh();

    // Spot states and decoration spots.
    int getSpotState(int spot) const;
    void setSpotState(int spot, int state);
    const std::map<int, int>& getSpotStates() const { return mmSpotsStates; }
    /// Null when the decoration spot has no history.
    const std::vector<int>* getSpotDecorsHistory(int decorSpot) const;
    bool hasAnyEntity(int decorSpot) const;
    /// -1 when none.
    int getLastEntityAtSpot(int decorSpot) const;
    /// Appends the entity to the spot's history and counts it as built once more.
    void addDecorToSpotHistory(int decorSpot, int entity);

    // Castle entities.
    int getEntityCount(int entity) const;
    bool isEntityBuilt(int entity) const;
    bool isEntityBuiltLastOnAnySpot(int entity) const;
    bool isEntityUnlocked(int entity) const;
    bool isEntityVisible(const CastleEntityDefinition* entity) const;
    bool areAllRequiredEntitiesBuilt(const CastleEntityDefinition* entity) const;
    /// All required entities built and the player's level reached.
    bool canBuildEntity(const CastleEntityDefinition* entity) const;
    /// A first entity goes on an empty spot; an upgrade only over an entity of its build-on list.
    bool canBuildEntityOnSpot(const CastleEntityDefinition* entity, int decorSpot) const;
    bool hasEnoughInfluence(const CastleEntityDefinition* entity) const;
    bool hasEnoughGold(const CastleEntityDefinition* entity) const;
    /// Some entity of the castle-shop list can be built now (and paid in coins or influence).
    bool canAnyEntityBeBuilt(bool mustBeAffordable) const;
    /// Built decorations (not castle parts) of the land, by their built counts.
    int getBuiltDecorationsCount() const;
    const std::map<int, int>& getDecorsCounts() const { return mmDecorsCounts; }
    const std::vector<CastleEntityDefinition*>& getCastleShopList() const { return mvCastleShopList; }

    // Scripted actions and villages.
    /// 68 unlocks entity p1, 67 opens (p1 not 0) or closes the castle shop; false for other types.
    bool runAction(int type, float p1, float p2);
    void addUnlockedEntity(int entity);
    /// Types 67 and 68 of the village's start (end) actions, once per village and run.
    void runVillageStartActions(VillageDefinition* village);
    void runVillageEndActions(VillageDefinition* village);

    // Bonus drops lying on the map.
    const std::set<BonusDropData*, ByCreation>& getBonusDrops() const { return msBonusDrops; }
    /// A record a drop node owns joins the set.
    void addBonusDrop(BonusDropData* drop);
    /// The record leaves the set (freed when the save still owned it).
    void removeBonusDrop(BonusDropData* drop);
    /// Empties the set, freeing the records the save still owns.
    void clearBonusDrops();
    /// The record is handed to a drop node, which frees it from now on; it stays in the set.
    void releaseBonusDrop(BonusDropData* drop);

    bool IsLoaded() const { return mbLoaded; }
    LandDefinition* GetLand() const { return mpLand; }
    bool IsCastleShopEnabled() const { return mbCastleShopEnabled; }
    void SetCastleShopEnabled(bool enabled) { mbCastleShopEnabled = enabled; }
    int GetCurrentObstacleIndex() const { return miCurrentObstacleIndex; }
    void SetCurrentObstacleIndex(int index) { miCurrentObstacleIndex = index; }
    int GetTravellingToSpot() const { return miTravellingToSpot; }
    void SetTravellingToSpot(int spot) { miTravellingToSpot = spot; }
    const engine::Color3B& GetCastleRoofColor() const { return mCastleRoofColor; }
    void SetCastleRoofColor(const engine::Color3B& color) { mCastleRoofColor = color; }
    const engine::Color3B& GetCastleWallsColor() const { return mCastleWallsColor; }
    void SetCastleWallsColor(const engine::Color3B& color) { mCastleWallsColor = color; }

private:
    void RunVillageActions(VillageDefinition* village, bool end);

    bool mbLoaded = false;
    LandDefinition* mpLand;
    std::set<VillageDefinition*> msVillagesWithStartActionsRun;
    std::set<VillageDefinition*> msVillagesWithEndActionsRun;
    std::vector<CastleEntityDefinition*> mvCastleShopList;
    std::set<int> msUnlockedEntities;
    bool mbCastleShopEnabled = false;
    std::map<int, int> mmDecorsCounts;
    std::map<int, std::vector<int>> mmSpotsDecorsHistory;
    std::map<int, int> mmSpotsStates;
    std::set<BonusDropData*, ByCreation> msBonusDrops;
    int miCurrentObstacleIndex = -1;
    int miTravellingToSpot = -1;
    engine::Color3B mCastleRoofColor;
    engine::Color3B mCastleWallsColor;
    /// The records of msBonusDrops that no drop node owns yet.
    std::set<BonusDropData*, ByCreation> msOwnedBonusDrops;
};
