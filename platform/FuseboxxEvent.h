#pragma once
// One analytics report: the SDK's group name, the one parameter's name and value (numbers already
// written as text), the catalogue type and the payload from which the named variables come. The
// wrapper takes each event, hands it to the bridge and deletes it. This build holds the classes the
// village sends; the rest of the catalogue joins with the analytics bridge.

#include <string>

/// The catalogue numbers, 0 to 62.
enum FuseboxxEventType : int {
    kFuseboxxEventAchievementGained = 0,
    kFuseboxxEventBadgeCompleted = 1,
    kFuseboxxEventCurrencyGained = 41,
    kFuseboxxEventBuildingPainted = 2,
    kFuseboxxEventBuildingMoved = 3,
    kFuseboxxEventBuildingBuiltVillage = 4,
    kFuseboxxEventFarmSaved = 6,
    kFuseboxxEventMineExtra = 8,
    kFuseboxxEventMineEntryMoves = 9,
    kFuseboxxEventMineEntryTier = 10,
    kFuseboxxEventLevelUp = 11,
    kFuseboxxEventPuzzleChanged = 12,
    kFuseboxxEventVillageFinished = 21,
    kFuseboxxEventPuzzleChangedFirst = 31,
    kFuseboxxEventToolUsed = 35,
    kFuseboxxEventFarmMovesDoubled = 36,
    kFuseboxxEventCaravanDone = 32,
    kFuseboxxEventCoatChanged = 28,
    kFuseboxxEventBuildingBuiltName = 30,
    kFuseboxxEventMineRune = 37,
    kFuseboxxEventCastleBuilt = 40,
    kFuseboxxEventSeaSaved = 46,
    kFuseboxxEventICloudButtonClicked = 59,
};

class IFuseboxxVariableData {
public:
    virtual ~IFuseboxxVariableData() = default;
};

class FuseboxxEvent {
public:
    /// Takes the payload (null allowed).
    FuseboxxEvent(std::string group, std::string parameterName, std::string parameterValue, FuseboxxEventType type,
                  IFuseboxxVariableData* data);
    /// A numeric parameter: an integral value is written with "%i", any other with "%f".
    FuseboxxEvent(std::string group, std::string parameterName, float parameterValue, FuseboxxEventType type,
                  IFuseboxxVariableData* data);
    ~FuseboxxEvent();
    FuseboxxEvent(const FuseboxxEvent&) = delete;
    FuseboxxEvent& operator=(const FuseboxxEvent&) = delete;

    FuseboxxEventType GetType() const { return meType; }
    std::string GetName() const { return msGroupName; }
    const std::string& GetParameterName() const { return msParameterName; }
    const std::string& GetParameterValue() const { return msParameterValue; }
    IFuseboxxVariableData* GetVariableData() const { return mpVariableData; }

private:
    std::string msGroupName;
    std::string msParameterName;
    std::string msParameterValue;
    FuseboxxEventType meType;
    IFuseboxxVariableData* mpVariableData;
};

class FuseboxxVillageFinishedData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
    int miLocalLevel = 0;
    int miFreeWorkers = 0;
    int miHiredWorkers = 0;
    int miRunesBalance = 0;
    int miCoinsBalance = 0;
    bool mbAllChallenges = false;
    bool mbAllBuildings = false;
    bool mbRenamed = false;
    bool mbAnyIAPBought = false;
    int miFarmVisits = 0;
    int miMineVisits = 0;
    int miSeaVisits = 0;
    int miToolsCount = 0;
};

/// Group "Village finished", keyed by "Village ID".
class FuseboxxEventVillageFinished : public FuseboxxEvent {
public:
    FuseboxxEventVillageFinished(int village, int level, int localLevel, int freeWorkers, int hiredWorkers,
                                 int toolsCount, int runesBalance, int coinsBalance, bool allChallenges,
                                 bool allBuildings, bool renamed, bool anyIAPBought, int farmVisits, int mineVisits,
                                 int seaVisits);
};

/// The amounts gained by source, sixteen of them; the board fills the "Puzzles" source (index 12).
class FuseboxxCurrencyGainedData : public IFuseboxxVariableData {
public:
    static constexpr int kSourceCount = 16;
    static constexpr int kPuzzlesSource = 12;
    static constexpr int kEndVillageSource = 11;
    int maiAmounts[kSourceCount] = {};
};

/// Group "Currency gained", keyed by "Currency" ("Gold" or "Runes").
class FuseboxxEventCurrencyGained : public FuseboxxEvent {
public:
    FuseboxxEventCurrencyGained(const std::string& currency,
                                const int (&amounts)[FuseboxxCurrencyGainedData::kSourceCount]);
};

class FuseboxxAchievementGainedData : public IFuseboxxVariableData {
public:
    int miStartedVillages = 0;
    int miPlayerLevel = 0;
};

/// Group "Achievement gained", keyed by "Achievement name".
class FuseboxxEventAchievementGained : public FuseboxxEvent {
public:
    FuseboxxEventAchievementGained(const std::string& name, int startedVillages, int playerLevel);
};

class FuseboxxBadgeCompletedData : public IFuseboxxVariableData {
public:
    int miStartedVillages = 0;
    int miLevel = 0;
};

/// Group "Badge completed", keyed by "Badge name and tier".
class FuseboxxEventBadgeCompleted : public FuseboxxEvent {
public:
    FuseboxxEventBadgeCompleted(const std::string& nameAndTier, int startedVillages, int level);
};

class FuseboxxMineExtraData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
    int miLocalLevel = 0;
    int miMaxResourceLevel = 0;
    bool mbCoinOnMap = false;
    bool mbRuneOnMap = false;
    bool mbMapOnMap = false;
    int miCostRunes = 0;
    int miMoves = 0;
    int miRuneBalance = 0;
    bool mbClosedVillage = false;
};

/// Group "Mine extra moves", keyed by "Village ID".
class FuseboxxEventMineExtra : public FuseboxxEvent {
public:
    FuseboxxEventMineExtra(int village, int level, int localLevel, int maxResourceLevel, bool coinOnMap, bool runeOnMap,
                           bool mapOnMap, int costRunes, int moves, int runeBalance, bool closedVillage);
};

/// A field or sea board kept for the next visit.
class FuseboxxBoardSavedData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
    int miLocalLevel = 0;
    int miMaxResourceLevel = 0;
    bool mbCoinsOnMap = false;
    bool mbRunesOnMap = false;
    bool mbMapOnMap = false;
    int miCostInRunes = 0;
    int miRunesBalance = 0;
    bool mbClosedVillage = false;
};

/// Group "Farm saved", keyed by "Village ID".
class FuseboxxEventFarmSaved : public FuseboxxEvent {
public:
    FuseboxxEventFarmSaved(int villageId, int level, int localLevel, int maxResourceLevel, bool coinsOnMap,
                           bool runesOnMap, bool mapOnMap, int costInRunes, int runesBalance, bool closedVillage);
};

/// Group "Sea saved", keyed by "Village ID".
class FuseboxxEventSeaSaved : public FuseboxxEvent {
public:
    FuseboxxEventSeaSaved(int villageId, int level, int localLevel, int maxResourceLevel, bool coinsOnMap,
                          bool runesOnMap, bool mapOnMap, int costInRunes, int runesBalance, bool closedVillage);
};

/// The balances and started villages at a level-up.
class FuseboxxLevelUpData : public IFuseboxxVariableData {
public:
    int miRunesBalance = 0;
    int miCoinsBalance = 0;
    int miStartedVillages = 0;
};

/// Group "Level up", keyed by "Level": the level just reached.
class FuseboxxEventLevelUp : public FuseboxxEvent {
public:
    FuseboxxEventLevelUp(int level, int runesBalance, int coinsBalance, int startedVillages);
};

/// Whether the player chained the mine rune (1) or its time ran out (0).
class FuseboxxMineRuneData : public IFuseboxxVariableData {
public:
    explicit FuseboxxMineRuneData(bool collected) : mbCollected(collected) {}
    bool mbCollected;
};

/// Group "Mine rune", keyed by "Puzzle name": the name of the morpher's tile kind.
class FuseboxxEventMineRunePuzzle : public FuseboxxEvent {
public:
    FuseboxxEventMineRunePuzzle(const std::string& puzzleName, bool collected);
};

/// Group "Mine rune", keyed by "Village ID".
class FuseboxxEventMineRuneVillage : public FuseboxxEvent {
public:
    FuseboxxEventMineRuneVillage(int village, bool collected);
};

/// Group "iCloud button clicked": the save storage switched, "Mode" being "on" towards the cloud and "off" away from
/// it.
class FuseboxxEventICloudButtonClicked : public FuseboxxEvent {
public:
    explicit FuseboxxEventICloudButtonClicked(std::string mode);
};

// ---- the board entry popups -----------------------------------------------------------------------

class FuseboxxPuzzleChangedData : public IFuseboxxVariableData {
public:
    FuseboxxPuzzleChangedData(bool researched, bool inAlmanac) : mbResearched(researched), mbInAlmanac(inAlmanac) {}
    bool mbResearched;
    /// Reported only by the "Puzzle name" form.
    bool mbInAlmanac;
};

/// Group "Puzzle changed", keyed by "Group name" ("puzzle_group_%i").
class FuseboxxEventPuzzleChangedGroup : public FuseboxxEvent {
public:
    FuseboxxEventPuzzleChangedGroup(const std::string& group, bool researched, bool inAlmanac);
};

/// Group "Puzzle changed", keyed by "Puzzle name".
class FuseboxxEventPuzzleChangedPuzzlename : public FuseboxxEvent {
public:
    FuseboxxEventPuzzleChangedPuzzlename(const std::string& name, bool researched, bool inAlmanac);
};

/// Group "Puzzle changed", keyed by "Village ID".
class FuseboxxEventPuzzleChangedVillage : public FuseboxxEvent {
public:
    FuseboxxEventPuzzleChangedVillage(int village, bool researched, bool inAlmanac);
};

class FuseboxxPuzzleChangedFirstData : public IFuseboxxVariableData {
public:
    FuseboxxPuzzleChangedFirstData(int level, bool researched) : miPlayerLevel(level), mbResearched(researched) {}
    int miPlayerLevel;
    bool mbResearched;
};

/// Group "Puzzle changed first time", keyed by "Puzzle name".
class FuseboxxEventPuzzleChangedFirst : public FuseboxxEvent {
public:
    FuseboxxEventPuzzleChangedFirst(const std::string& name, bool researched, int playerLevel);
};

class FuseboxxFarmMovesDoubledData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
    bool mbFreeTool = false;
    int miCostRunes = 0;
    int miRunesBalance = 0;
    bool mbClosedVillage = false;
};

/// Group "Farm Double Moves", keyed by "Village ID".
class FuseboxxEventFarmMovesDoubled : public FuseboxxEvent {
public:
    FuseboxxEventFarmMovesDoubled(int village, int level, bool freeTool, int costRunes, int runesBalance,
                                  bool closedVillage);
};

class FuseboxxMineEntryMovesData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
    int miLocalLevel = 0;
    int miCostCoins = 0;
    int miCoinsBalance = 0;
    bool mbClosedVillage = false;
};

/// Group "Mine entry moves", keyed by "Village ID".
class FuseboxxEventMineEntryMoves : public FuseboxxEvent {
public:
    FuseboxxEventMineEntryMoves(int village, int level, int localLevel, int costCoins, int coinsBalance,
                                bool closedVillage);
};

class FuseboxxMineEntryTierData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
    int miLocalLevel = 0;
    int miRunesSpent = 0;
    int miRunesBalance = 0;
    int miTier = 0;
    bool mbClosedVillage = false;
};

/// Group "Mine entry tier", keyed by "Village ID".
class FuseboxxEventMineEntryTier : public FuseboxxEvent {
public:
    FuseboxxEventMineEntryTier(int village, int level, int localLevel, int runesSpent, int runesBalance, int tier,
                               bool closedVillage);
};

/// Group "Caravan challenge done", keyed by "Stop ID"; the player's level, whether runes paid for the
/// skip and how many.
class FuseboxxCaravanDoneData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
    bool mbPaidWithRunes = false;
    int miCostRunes = 0;
};

class FuseboxxEventCaravanDone : public FuseboxxEvent {
public:
    FuseboxxEventCaravanDone(int stopId, int level, bool paidWithRunes, int costRunes);
};

/// Group "Castle built", keyed by "Entity name", with the player's level.
class FuseboxxCastleBuiltData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
};

class FuseboxxEventCastleBuilt : public FuseboxxEvent {
public:
    FuseboxxEventCastleBuilt(const std::string& entityName, int level);
};

/// The player's level, started villages and whether a colour changed too, when a new coat icon is stored.
class FuseboxxCoatChangedData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
    int miStartedVillages = 0;
    bool mbColoursChanged = false;
};

/// Group "Coat of Arms changed", keyed by "Main gfx name": the icon's frame name.
class FuseboxxEventCoatChanged : public FuseboxxEvent {
public:
    FuseboxxEventCoatChanged(const std::string& icon, int level, int startedVillages, bool coloursChanged);
};

/// How a placed building was paid; the last flag (a closed village) is kept but not reported.
class FuseboxxBuildingBuiltNameData : public IFuseboxxVariableData {
public:
    std::string msName;
    bool mbForResource = false;
    bool mbForCoins = false;
    bool mbForRunes = false;
    bool mbClosedVillage = false;
};

/// Group "Building built", keyed by "Building name".
class FuseboxxEventBuildingBuiltName : public FuseboxxEvent {
public:
    FuseboxxEventBuildingBuiltName(const std::string& name, bool forResource, bool forCoins, bool forRunes,
                                   bool closedVillage);
};

class FuseboxxBuildingBuiltVillageData : public IFuseboxxVariableData {
public:
    int miVillage = 0;
    int miCostCoins = 0;
    int miCostRunes = 0;
    bool mbForResource = false;
    bool mbForCoins = false;
    bool mbForRunes = false;
    bool mbClosedVillage = false;
};

/// Group "Building painted", keyed by "Village ID". The payload's variables come with the
/// analytics variable map; until then the event carries the group and key only.
class FuseboxxEventBuildingPainted : public FuseboxxEvent {
public:
    FuseboxxEventBuildingPainted(int village, int level, int cost, int coins, int runes);
};

/// Group "Building moved", keyed by "Village ID"; `swapped` when the target held a building.
class FuseboxxEventBuildingMoved : public FuseboxxEvent {
public:
    FuseboxxEventBuildingMoved(int village, int level, int cost, int coins, int runes, bool swapped);
};

/// Group "Building built", keyed by "Village ID".
class FuseboxxEventBuildingBuiltVillage : public FuseboxxEvent {
public:
    FuseboxxEventBuildingBuiltVillage(int village, int costCoins, int costRunes, bool forResource, bool forCoins,
                                      bool forRunes, bool closedVillage);
};

/// Whether the tool used on a board was bought there, on a royal quest's board, or both.
class FuseboxxToolUsedData : public IFuseboxxVariableData {
public:
    bool mbBought = false;
    bool mbRoyalQuest = false;
    bool mbBoughtRoyalQuest = false;
};

/// Group "Tool used", keyed by "Tool name".
class FuseboxxEventToolUsed : public FuseboxxEvent {
public:
    FuseboxxEventToolUsed(const std::string& toolName, bool bought, bool royalQuest, bool boughtRoyalQuest);
};
