#pragma once
// One village: the rules half read from its row of "Config/village.csv" (identity, taxes, layout,
// start entities and actions, music, the field, mine and sea board data and its own game ruleset
// and trade port) and the state half of the player's progress in it (state, quantities, unlocks,
// scripted overrides, bonus drops waiting on the map, the building history, board visits, the
// rolled tools booster and the endless preset). Config owns one per village id for the whole run;
// every scene, board, shop list and challenge that concerns a village asks it. Main thread only.
//
// Resources 31 (free workers) and 32 (influence) live in the profile: the village map keeps them
// at 0 only so that they count as resources of the village. Resource 99 always counts as
// available. Building quantities stay within 0 and the village's availability of the building;
// resource amounts are never clamped, callers check before they take.

#include <rapidjson/document.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/gameactions/ActionDesc.h"
#include "core/gameactions/IScriptedActionTarget.h"
#include "core/persistence/ISerializable.h"
#include "data/BoardMode.h"
#include "data/CurrencyType.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleID.h"

class ActionData;
class BonusDropData;
class EndlessDataCollection;
class EndlessPresetHeader;
class EntityOverride;
class GameRuleset;
class ResourceDefinition;
class ToolsBoosterDefinition;
class TradePort;
class VillageChallengeManager;
struct FarmData;
struct MineData;
struct SeaData;

/// 0 not started, 1 active, 2 done, 3 finished, 4 endless mode.
using VillageState = int;

class VillageDefinition : public ISerializable, public IScriptedActionTarget {
public:
    /// Resource ids whose amounts live in the profile.
    static constexpr int kResourceFreeWorkers = 31;
    static constexpr int kResourceInfluence = 32;
    /// A resource that is always available.
    static constexpr int kResourceAlwaysAvailable = 99;
    /// The portal's worker, never listed in the shop.
    static constexpr int kPortalWorker = 2012;

    /// A bonus a building owes that was held back while drops were delayed.
    struct BonusDropInfo {
        EntityDefinition* mpEntity = nullptr;
        float mfX = 0.f;
        float mfY = 0.f;
        bool mbFromTimeManager = false;
    };

    VillageDefinition(int id, int landId, std::string atlasName, std::string descriptionFile,
                      CurrencyType taxesCurrency, int taxesValue, int taxTime, int rowValue,
                      std::vector<int> unlockedAtStart, std::vector<int> initialBuildings, int finishLevelIncrease,
                      const std::vector<ActionDesc>& initialActions, const std::vector<ActionDesc>& endActions,
                      const std::vector<MusicName>& music, int startLevel);
    virtual ~VillageDefinition();
    VillageDefinition(const VillageDefinition&) = delete;
    VillageDefinition& operator=(const VillageDefinition&) = delete;

    /// Takes the three records, hands them to the ruleset and loads its presets from their ids.
    void InitializeBoardDefinitions(FarmData* farm, MineData* mine, SeaData* sea);
    /// Empties the resources, then puts 0 for the resource and the collectible of every tile of the
    /// three presets, and for free workers and influence.
    void PrepareResourceMap();

    // Resources and collectible tiles.
    /// Influence and free workers: the profile's; others: the village's amount, 0 without one.
    int GetResourceQuantity(int id) const;
    /// Only ids Config knows; the difference goes to the profile's count when asked.
    void SetResourceQuantity(int id, int amount, bool sendEvent, bool countInProfile);
    /// Not clamped; callers check what they take. Any id is accepted.
    void ChangeResourceQuantity(int id, int delta, bool sendEvent);
    const std::map<int, int>& GetResourcesQuantities() const { return mmResourcesQuantities; }
    void SetResourcesQuantities(const std::map<int, int>& quantities) { mmResourcesQuantities = quantities; }
    /// 99 always; others only while the village has an entry for them.
    ResourceDefinition* GetAvailableResourceDefinition(int id) const;
    bool CheckIfHaveEnoughResourcesFor(const std::map<int, int>* prices) const;
    /// Every resource but free workers and influence.
    int GetTotalResourcesCounter() const;
    int GetCollectibleQuantity(PUZZLE_ID id) const;
    void SetCollectibleQuantity(PUZZLE_ID id, int count);
    /// Only an existing entry changes.
    void ChangeCollectibleQuantity(PUZZLE_ID id, int delta);
    const std::map<PUZZLE_ID, int>& GetCollectiblesQuantities() const { return mmCollectiblesQuantities; }
    void SetCollectiblesQuantities(const std::map<PUZZLE_ID, int>& quantities) {
        mmCollectiblesQuantities = quantities;
    }
    /// Unlocked, researchable, not researched tiles whose research price the village can pay.
    int GetNumberOfPuzzlesThatCanBeResearched(std::set<PUZZLE_ID>* ids) const;

    // State, tiles, music, visits and bonus drops.
    /// Never back from finished or endless (but village 4 may go from endless to finished); the
    /// same state again does nothing.
    void SetVillageState(VillageState state);
    VillageState GetVillageState() const { return meVillageState; }
    bool IsNextSpawnUnlockedForMode(BoardMode mode) const;
    void SetActivePuzzlesFromPreset();
    /// Keeps the active tile of every tile group (groups without one are skipped).
    void StoreActivePuzzlesInVillage();
    void ForceReloadActivePuzzles();
    void AddPuzzleUnlockedAtStart(PUZZLE_ID id) { mPuzzlesUnlockedAtStart.insert(id); }
    void RemovePuzzleUnlockedAtStart(PUZZLE_ID id) { mPuzzlesUnlockedAtStart.erase(id); }
    /// Empties the whole set; the argument is not read.
    void ClearPuzzlesUnlockedAtStart(PUZZLE_ID) { mPuzzlesUnlockedAtStart.clear(); }
    std::set<PUZZLE_ID> GetPuzzlesUnlockedAtStart() const { return mPuzzlesUnlockedAtStart; }
    /// Runs the actions of every tile the profile has unlocked; event 202 after each tile.
    void RunUnlockedPuzzlesActions();
    void RunInitialActions();
    void AddInitialAction(const ActionDesc& action) { mvInitialActions.push_back(action); }
    void AddEndAction(const ActionDesc& action) { mvEndActions.push_back(action); }
    void AddMusicName(MusicName music) { mvMusicNames.push_back(music); }
    /// 0 outside the playlist.
    MusicName GetMusicName(int index) const;
    /// Farm (1), mine (2) or sea (3); other modes nothing.
    void IncreaseBoardVists(BoardMode mode, int count);
    /// Lists the record once; the drop owns it while it lives.
    void AddBonusDropData(BonusDropData* data);
    /// Unlists the first occurrence; nothing is freed.
    void RemoveBonusDropData(BonusDropData* data);
    void ClearBonusDropsData() { mvSavedBonusDropsData.clear(); }
    const std::vector<BonusDropData*>& GetSavedBonusDropsData() const { return mvSavedBonusDropsData; }
    void LoadVillageDataIntoAchievementsManager();
    void ProcessNotCollectedRewardsFromChallenges();
    void PostloadProcess();

    // Entities, unlocks, the shop lists and what can be built.
    /// Tools: the profile's stock; workers: the profile's employed ones; buildings: built here.
    int GetEntityQuantity(int id) const;
    const std::map<int, int>& GetEntitiesQuantities() const { return mmEntitiesQuantities; }
    void SetEntitiesQuantities(const std::map<int, int>& quantities) { mmEntitiesQuantities = quantities; }
    /// Buildings only, kept within 0 and the availability.
    void ChangeBuildingQuantity(int id, int delta);
    void SetBuildingQuantity(int id, int amount);
    int GetEntityAvailabilityCount(int id) const;
    void SetEntityAvailabilityCount(int entityId, int count);
    bool IsEntityUnlocked(int id) const;
    bool IsEntityUnlocked(const EntityDefinition* entity) const;
    const std::vector<int>& GetUnlockedEntities() const { return mvUnlockedEntities; }
    /// False for null or an entity this village does not offer; the caller checks for duplicates.
    bool UnlockEntity(EntityDefinition* entity);
    /// Unlocks every start entity Config knows, once each.
    void RunAtStartUnlock();
    /// What a built entity unlocks (not influence entities); one event 106 when any was marked new.
    void UnlockAfterBuildEntities(EntityDefinition* built, bool markNew);
    /// While influence is unlocked: every building whose threshold the profile's highest influence
    /// reaches, and the lowest tier it does not reach yet; one event 106 when any was marked new.
    void UnlockBuildingsBasedOnMaxInfluence(bool markNew);
    bool IsVisibleInShop(const EntityDefinition* entity) const;
    /// Rebuilds the shop's buildings and workers, by priority, equal priorities in id order.
    void PreprocessEntities();
    const std::vector<EntityDefinition*>& GetShopBuildings() const { return mvShopBuildings; }
    const std::vector<EntityDefinition*>& GetShopWorkers() const { return mvShopWorkers; }
    void PreprocessToolsEntities();
    const std::vector<EntityDefinition*>& GetVisibleTools() const;
    bool HasNewEntities(EntityType type) const;
    /// How many of the type's shop list can be built or hired now; their ids into `ids`.
    int GetNumberOfEntitiesThanCanBeBuild(EntityType type, std::set<int>* ids);
    int GetNumberOfANYEntitiesThatCanBeBuilt();
    bool GetAllBuildingsBought();
    EntityOverride* GetOverridingEntity(int id) const;
    int GetLevelRequiredForEntity(const EntityDefinition* entity) const;
    /// With the profile's level increase of the active village, never below 0.
    int GetLevelRequiredForEntityWithOffset(const EntityDefinition* entity) const;
    bool CheckIfHaveRequiredBuildingsForEntity(EntityDefinition* entity) const;
    bool CheckIfHaveEnoughResourcesForEntity(const EntityDefinition* entity) const;
    /// The price times the worker multiplier; -1 for null or a resource not in the price.
    int GetRequiredResourceCountForEntity(int resourceId, const EntityDefinition* entity) const;
    void ChargeForEntityPurchaseResource(const EntityDefinition* entity);
    void AddNewBuildingToHistory(int id) { mvBuildingsHistory.push_back(id); }

    // Scripted actions, endless presets and the tools booster.
    /// The ruleset first, then the trade port, then the village's own table; true when taken.
    bool OnRunAction(int type, float param1, float param2) override;
    /// The village's own action table, after the ruleset and the port passed.
    bool RunVillageAction(int type, float param1, float param2);
    /// Re-runs the actions of every building in the history, in order.
    bool RunActionsOnNewPreset();
    /// tierId -1: the first-time preset once, then a random unused one; else that tier's preset.
    void ChooseRandomPresetDefinition(int tierId);
    /// Points the village and its ruleset at a preset someone else owns; null does nothing.
    void SetEndlessPresetDefinitions(EndlessDataCollection* collection);
    EndlessDataCollection* GetChosenEndlessData() const { return nullptr; }
    void RollNextToolsBooster();
    /// Only a booster this village offers.
    void OverrideNextToolsBooster(int boosterId);
    ToolsBoosterDefinition* GetRolledToolsBooster() const;

    // The state half's document, "VillageDefs/villageDefSave<id>.vrn" in the save archive. Save
    // writes it (not deferred) and marks the state loaded. Load answers 0 when it applied one, 1
    // when there is none (the start actions run, the state stays unloaded so that a later caller
    // loads again) and 3 when it does not read (it is set aside so that the next save cannot write
    // over the progress in it). Loading replays the start, building and tile actions in a fixed
    // order so that the rules they change stand before the saved quantities are applied; the
    // start actions change the definition only once, however often it is loaded.
    int Save() override;
    int Load() override;
    bool IsLoaded() const { return mbLoaded; }
    /// The village challenge manager leaving this village: its lists become the ones this
    /// village's document writes back until the manager is bound here again.
    void KeepChallengeLists(VillageChallengeManager& manager);
    /// Binds the village challenge manager back to this loaded village (a village under way whose
    /// manager has served another one since), with the lists this village kept.
    void BindChallengesAgain();
    static std::string GetDocumentName(int villageId);

    int GetVillageID() const { return miVillageID; }
    const std::string& GetIDString() const { return msIDString; }
    GameRuleset* GetGameRuleset() const { return mpGameRuleset; }
    FarmData* GetFarmData() const { return mpFarmData; }
    MineData* GetMineData() const { return mpMineData; }
    SeaData* GetSeaData() const { return mpSeaData; }
    TradePort* GetTradePort() const { return mpTradePort; }

    int miVillageID;
    int miLandID;
    int miFinishLevelIncrease;
    CurrencyType meTaxesCurrency;
    int miTaxesValue;
    int miTaxTime;
    int miFinishInfluence;
    int miRolledToolsBoosterID = -1;
    bool mbLoaded = false;
    bool mbPresetActionsRun = false;
    bool mbPaintingEnabled = false;
    bool mbSwappingEnabled = false;
    bool mbPortalIconHidden = false;
    bool mbResourceBuyingEnabled = false;
    bool mbResourceSellingEnabled = true;
    int miStartLevel;
    std::string msAtlasName;
    std::string msDescriptionFile;
    std::string msIDString;
    VillageState meVillageState = 0;
    bool mbFirstTimeEndless = true;
    std::vector<int> mvUsedEndlessPresetIDs;
    EndlessDataCollection* mpEndlessPreset = nullptr;
    EndlessPresetHeader* mpChosenPresetInfo = nullptr;
    std::map<BoardMode, bool> mmNextSpawnUnlocked;
    std::map<PUZZLE_ID, int> mmCollectiblesQuantities;
    std::map<int, int> mmResourcesQuantities;
    std::map<int, int> mmEntitiesQuantities;
    std::vector<int> mvUnlockedEntities;
    std::vector<EntityDefinition*> mvShopBuildings;
    std::vector<EntityDefinition*> mvShopWorkers;
    std::vector<int> mvUnlockedAtStart;
    std::vector<int> mvInitialBuildings;
    std::map<int, EntityOverride*> mmEntityOverrides;
    std::vector<BonusDropData*> mvSavedBonusDropsData;
    std::vector<BonusDropInfo> mvQueuedBonusDrops;
    std::vector<ActionDesc> mvInitialActions;
    std::vector<ActionDesc> mvEndActions;
    std::set<PUZZLE_ID> mPuzzlesUnlockedAtStart;
    std::vector<int> mvBuildingsHistory;
    int miCurrentMusicIndex = 0;
    std::vector<MusicName> mvMusicNames;
    bool mbVillageRenamed = false;
    bool mbIAPBought = false;
    int miFarmVisits = 0;
    int miMineVisits = 0;
    int miSeaVisits = 0;
    GameRuleset* mpGameRuleset;
    std::vector<int> mvActivePuzzles;
    std::vector<ActionData*> mvBuiltEntityActions;
    bool mbEndCaravanOnRoad = false;
    FarmData* mpFarmData = nullptr;
    MineData* mpMineData = nullptr;
    SeaData* mpSeaData = nullptr;
    TradePort* mpTradePort;

private:
    /// Resets the boosters' weights and runs the start actions, the first time only.
    void ApplyStartActionsOnce();
    void ReadDocument(const rapidjson::Value& object);
    /// The state the document gives, never below the profile's record; logged when out of range.
    VillageState LoadedState(const rapidjson::Value* saved, const std::string& name) const;
    /// A missing or unreadable document of a village the profile has started: its state from the
    /// profile, the start actions, and a new document.
    int RebuildFromProfile(int profileState, const std::string& name, const char* why);
    bool mbStartActionsApplied = false;
    /// This village's four challenge arrays as last loaded or handed over (an object); written
    /// whole while the village challenge manager is bound to another village or to none.
    rapidjson::Document mChallengeLists;

    /// The override of the entity, made from its own values when there is none yet.
    EntityOverride* FindOrCreateOverride(const EntityDefinition* entity);
    /// Workers pay a resource once more for each one employed; free workers never multiply.
    int PriceMultiplier(const EntityDefinition* entity, int resourceId) const;
    void ApplyChosenPreset(const EndlessDataCollection* chosen);
};
