#pragma once
// One village: the rules half read from its row of "Config/village.csv" (identity, taxes, layout,
// start entities and actions, music, the field, mine and sea board data and its own game ruleset
// and trade port) and the state half of the player's progress in it. Config owns one per village
// id. This build holds the rules half, the resource and collectible quantities and the unlocks the
// static data drives; the village's saved document and game logic are still to come.

#include <map>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/gameactions/ActionDesc.h"
#include "core/persistence/ISerializable.h"
#include "data/CurrencyType.h"
#include "data/PuzzleID.h"

class GameRuleset;
class TradePort;
class EntityDefinition;
struct FarmData;
struct MineData;
struct SeaData;

/// 0 not started, 1 active, 2 done, 3 finished, 4 endless mode.
using VillageState = int;

class VillageDefinition : public ISerializable {
public:
    /// Resource ids whose amounts live in the profile.
    static constexpr int kResourceFreeWorkers = 31;
    static constexpr int kResourceInfluence = 32;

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
    /// Unlocks every start entity Config knows, once each.
    void RunAtStartUnlock();
    /// Empties the resources, then puts 0 for the resource and the collectible of every tile of the
    /// three presets, and for free workers and influence.
    void PrepareResourceMap();
    void SetEntityAvailabilityCount(int entityId, int count);

    /// Influence and free workers: the profile's; others: the village's amount, 0 without one.
    int GetResourceQuantity(int id) const;
    /// Only ids Config knows; the difference goes to the profile's count when asked.
    void SetResourceQuantity(int id, int amount, bool sendEvent, bool countInProfile);
    /// Not clamped; callers check what they take.
    void ChangeResourceQuantity(int id, int delta, bool sendEvent);
    const std::map<int, int>& GetResourcesQuantities() const { return mmResourcesQuantities; }
    int GetCollectibleQuantity(PUZZLE_ID id) const;
    void SetCollectibleQuantity(PUZZLE_ID id, int count);
    const std::map<PUZZLE_ID, int>& GetCollectiblesQuantities() const { return mmCollectiblesQuantities; }
    /// Tools: the profile's stock; workers: the profile's employed ones; buildings: built here.
    int GetEntityQuantity(int id) const;
    /// While influence is unlocked: unlocks every building whose threshold the profile's highest
    /// influence reaches, marking it new when asked; one kVRNEventNewEntityUnlocked when any was.
    void UnlockBuildingsBasedOnMaxInfluence(bool markNew);
    const std::vector<int>& GetUnlockedEntities() const { return mvUnlockedEntities; }
    bool IsEntityUnlocked(int id) const;

    /// One village-scripted action (the ruleset first, then the trade port, then the village's own
    /// cases); the village's own action handling is still to come, so it runs none yet.
    virtual void OnRunAction(int type, float param1, float param2) {
        (void)type;
        (void)param1;
        (void)param2;
    }

    // The village document is the village subsystem's; until it joins, Save writes nothing and Load
    // finds no document. Both mark the state as loaded.
    int Save() override;
    int Load() override;
    bool IsLoaded() const { return mbLoaded; }

    int GetVillageID() const { return miVillageID; }
    const std::string& GetIDString() const { return msIDString; }
    GameRuleset* GetGameRuleset() const { return mpGameRuleset; }
    /// Rebuilds the village's shop lists before a village or village-board scene is built. The
    /// lists come with the shop; nothing to rebuild yet.
    void PreprocessEntities() {}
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
    bool mbLoaded = false;
    int miStartLevel;
    std::string msAtlasName;
    std::string msDescriptionFile;
    std::string msIDString;
    VillageState meVillageState = 0;
    std::map<PUZZLE_ID, int> mmCollectiblesQuantities;
    std::map<int, int> mmResourcesQuantities;
    std::map<int, int> mmEntitiesQuantities;
    std::vector<int> mvUnlockedEntities;
    std::vector<int> mvUnlockedAtStart;
    std::vector<int> mvInitialBuildings;
    std::vector<ActionDesc> mvInitialActions;
    std::vector<ActionDesc> mvEndActions;
    std::vector<MusicName> mvMusicNames;

private:
    GameRuleset* mpGameRuleset;
    FarmData* mpFarmData = nullptr;
    MineData* mpMineData = nullptr;
    SeaData* mpSeaData = nullptr;
    TradePort* mpTradePort;
};
