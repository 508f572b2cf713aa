#pragma once
// One analytics report: the SDK's group name, the one parameter's name and value (numbers already
// written as text), the catalogue type and the payload from which the named variables come. The
// wrapper takes each event, hands it to the bridge and deletes it. FuseboxxHelper turns the payload
// into the named variables; a payload's members are mostly in the order the variable map reads them
// (the caravan's payload keeps its cost before its flag).

#include <string>

/// The catalogue numbers, 0 to 62.
enum FuseboxxEventType : int {
    kFuseboxxEventAchievementGained = 0,
    kFuseboxxEventBadgeCompleted = 1,
    kFuseboxxEventBuildingPainted = 2,
    kFuseboxxEventBuildingMoved = 3,
    kFuseboxxEventBuildingBuiltVillage = 4,
    kFuseboxxEventCollectionCompleted = 5,
    kFuseboxxEventFarmSaved = 6,
    kFuseboxxEventKingdomNameChanged = 7,
    kFuseboxxEventMineExtra = 8,
    kFuseboxxEventMineEntryMoves = 9,
    kFuseboxxEventMineEntryTier = 10,
    kFuseboxxEventLevelUp = 11,
    kFuseboxxEventPuzzleChanged = 12,
    kFuseboxxEventPuzzleResearchStarted = 13,
    kFuseboxxEventPuzzleResearched = 14,
    kFuseboxxEventPuzzleDiscovered = 15,
    kFuseboxxEventPuzzleDiscoveredVillage = 16,
    kFuseboxxEventResourceBought = 17,
    kFuseboxxEventResourceSold = 18,
    kFuseboxxEventToolBought = 19,
    kFuseboxxEventToolBoughtVillage = 20,
    kFuseboxxEventVillageFinished = 21,
    kFuseboxxEventBonusVillageStarted = 22,
    kFuseboxxEventIAPBoughtFirstTime = 23,
    kFuseboxxEventCoinsBought = 24,
    kFuseboxxEventChallengeCompleted = 25,
    kFuseboxxEventIAPShopOpen = 26,
    kFuseboxxEventIAPBought = 27,
    kFuseboxxEventCoatChanged = 28,
    kFuseboxxEventChallengeRedraw = 29,
    kFuseboxxEventBuildingBuiltName = 30,
    kFuseboxxEventPuzzleChangedFirst = 31,
    kFuseboxxEventCaravanDone = 32,
    kFuseboxxEventSexChoice = 33,
    kFuseboxxEventWorkerSummoned = 34,
    kFuseboxxEventToolUsed = 35,
    kFuseboxxEventFarmMovesDoubled = 36,
    kFuseboxxEventMineRune = 37,
    kFuseboxxEventRoyalQuestFinished = 38,
    kFuseboxxEventRoyalQuestPlayed = 39,
    kFuseboxxEventCastleBuilt = 40,
    kFuseboxxEventCurrencyGained = 41,
    kFuseboxxEventMissionsClosedVillages = 42,
    kFuseboxxEventGift = 43,
    kFuseboxxEventSocialInteractions = 44,
    kFuseboxxEventRateGame = 45,
    kFuseboxxEventSeaSaved = 46,
    kFuseboxxEventToolsBooster = 47,
    kFuseboxxEventTutorialStepUnused = 48,
    kFuseboxxEventTutorialCompleted = 49,
    kFuseboxxEventGoldSpent = 50,
    kFuseboxxEventRunesSpent = 51,
    kFuseboxxEventInfluenceSpent = 52,
    kFuseboxxEventGoldGained = 53,
    kFuseboxxEventRunesGained = 54,
    kFuseboxxEventInfluenceGained = 55,
    kFuseboxxEventVillageShared = 56,
    kFuseboxxEventKingdomShared = 57,
    kFuseboxxEventBuyMoreButtonClicked = 58,
    kFuseboxxEventICloudButtonClicked = 59,
    kFuseboxxEventAdViewed = 60,
    kFuseboxxEventRoyalQuestNotification = 61,
    kFuseboxxEventTradeOfferRedraw = 62,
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

// ---- achievements, buildings and collections ---------------------------------------------------------

class FuseboxxAchievementGainedData : public IFuseboxxVariableData {
public:
    FuseboxxAchievementGainedData(int startedVillages, int playerLevel)
        : miStartedVillages(startedVillages), miPlayerLevel(playerLevel) {}
    int miStartedVillages;
    int miPlayerLevel;
};

/// Group "Achievement gained", keyed by "Achievement name".
class FuseboxxEventAchievementGained : public FuseboxxEvent {
public:
    FuseboxxEventAchievementGained(const std::string& name, int startedVillages, int playerLevel);
};

class FuseboxxBadgeCompletedData : public IFuseboxxVariableData {
public:
    FuseboxxBadgeCompletedData(int startedVillages, int level) : miStartedVillages(startedVillages), miLevel(level) {}
    int miStartedVillages;
    int miLevel;
};

/// Group "Badge completed", keyed by "Badge name and tier" ("%s %i").
class FuseboxxEventBadgeCompleted : public FuseboxxEvent {
public:
    FuseboxxEventBadgeCompleted(const std::string& nameAndTier, int startedVillages, int level);
};

/// The level, the price and the balances when a building is painted or moved.
class FuseboxxBuildingData : public IFuseboxxVariableData {
public:
    FuseboxxBuildingData(int level, int cost, int coinsBalance, int runesBalance)
        : miLevel(level), miCost(cost), miCoinsBalance(coinsBalance), miRunesBalance(runesBalance) {}
    int miLevel;
    int miCost;
    int miCoinsBalance;
    int miRunesBalance;
};

/// Whether the target slot held a building.
class FuseboxxBuildingMovedData : public FuseboxxBuildingData {
public:
    FuseboxxBuildingMovedData(int level, int cost, int coinsBalance, int runesBalance, bool swapped)
        : FuseboxxBuildingData(level, cost, coinsBalance, runesBalance), mbSwapped(swapped) {}
    bool mbSwapped;
};

/// Group "Building painted", keyed by "Village ID".
class FuseboxxEventBuildingPainted : public FuseboxxEvent {
public:
    FuseboxxEventBuildingPainted(int village, int level, int cost, int coins, int runes);
};

/// Group "Building moved", keyed by "Village ID"; `swapped` when the target held a building.
class FuseboxxEventBuildingMoved : public FuseboxxEvent {
public:
    FuseboxxEventBuildingMoved(int village, int level, int cost, int coins, int runes, bool swapped);
};

class FuseboxxCollectionCompletedData : public IFuseboxxVariableData {
public:
    FuseboxxCollectionCompletedData(int startedVillages, int level, bool finishedVillage, bool caravan)
        : miStartedVillages(startedVillages), miLevel(level), mbFinishedVillage(finishedVillage), mbCaravan(caravan) {}
    int miStartedVillages;
    int miLevel;
    bool mbFinishedVillage;
    bool mbCaravan;
};

/// Group "Collection completed", keyed by "Board" (BoardScene::GetBoardName).
class FuseboxxEventCollectionCompletedBoard : public FuseboxxEvent {
public:
    FuseboxxEventCollectionCompletedBoard(const std::string& board, int startedVillages, bool finishedVillage,
                                          bool caravan, int level);
};

/// Group "Collection completed", keyed by "Collection name".
class FuseboxxEventCollectionCompletedName : public FuseboxxEvent {
public:
    FuseboxxEventCollectionCompletedName(const std::string& name, int startedVillages, bool finishedVillage,
                                         bool caravan, int level);
};

class FuseboxxKingdomNameChangedData : public IFuseboxxVariableData {
public:
    explicit FuseboxxKingdomNameChangedData(int level) : miLevel(level) {}
    int miLevel;
};

/// Group "Kingdom name changed", keyed by "Number of started villages".
class FuseboxxEventKingdomNameChanged : public FuseboxxEvent {
public:
    FuseboxxEventKingdomNameChanged(int startedVillages, int level);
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

/// The amounts gained by source, sixteen of them; a sender fills its own source and leaves the others 0.
class FuseboxxCurrencyGainedData : public IFuseboxxVariableData {
public:
    static constexpr int kSourceCount = 16;
    static constexpr int kAchievementSource = 0;
    static constexpr int kBadgeSource = 1;
    static constexpr int kLevelUpSource = 2;
    static constexpr int kBuildingsSource = 3;
    static constexpr int kVillagesSource = 4;
    static constexpr int kCastleSource = 5;
    static constexpr int kRoyalQuestsSource = 6;
    static constexpr int kChallengesSource = 7;
    static constexpr int kPuzzlesSource = 8;
    static constexpr int kResourceSoldSource = 9;
    static constexpr int kInappSource = 10;
    static constexpr int kEndVillageSource = 11;
    static constexpr int kTreasureChestsSource = 12;
    static constexpr int kCollectionCompletedSource = 13;
    static constexpr int kAdRewardSource = 14;
    static constexpr int kDailyRewardSource = 15;
    /// The variable of each source, in the order above.
    static const char* const kSourceNames[kSourceCount];
    int maiAmounts[kSourceCount] = {};
};

/// Group "Currency gained", keyed by "Currency type" ("Gold", "Runes" or "Influence").
class FuseboxxEventCurrencyGained : public FuseboxxEvent {
public:
    FuseboxxEventCurrencyGained(const std::string& currency,
                                const int (&amounts)[FuseboxxCurrencyGainedData::kSourceCount]);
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

/// A field or sea board kept for the next visit (types 6 and 46).
class FuseboxxFarmSavedData : public IFuseboxxVariableData {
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

/// Group "Level up", keyed by "New level": the level just reached.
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

// ---- research and discovery of tiles -------------------------------------------------------------------

/// Also the payload of a started research, whose speed-up cost is 0.
class FuseboxxPuzzleResearchedData : public IFuseboxxVariableData {
public:
    FuseboxxPuzzleResearchedData(int level, int speedUpCost) : miLevel(level), miSpeedUpCost(speedUpCost) {}
    int miLevel;
    int miSpeedUpCost;
};

/// Group "Puzzle research started", keyed by "Puzzle name".
class FuseboxxEventPuzzleResearchStarted : public FuseboxxEvent {
public:
    FuseboxxEventPuzzleResearchStarted(const std::string& name, int playerLevel);
};

/// Group "Puzzle researched", keyed by "Puzzle name"; the cost is 0 when the research ended by itself.
class FuseboxxEventPuzzleResearchedName : public FuseboxxEvent {
public:
    FuseboxxEventPuzzleResearchedName(const std::string& name, int level, int speedUpCost);
};

class FuseboxxPuzzleDiscoveredData : public IFuseboxxVariableData {
public:
    FuseboxxPuzzleDiscoveredData(int level, int discoveryCost, bool rare)
        : miLevel(level), miDiscoveryCost(discoveryCost), mbRare(rare) {}
    int miLevel;
    int miDiscoveryCost;
    bool mbRare;
};

class FuseboxxPuzzleDiscoveredVillageData : public FuseboxxPuzzleDiscoveredData {
public:
    FuseboxxPuzzleDiscoveredVillageData(int level, bool rare, bool closedVillage)
        : FuseboxxPuzzleDiscoveredData(level, 0, rare), mbClosedVillage(closedVillage) {}
    bool mbClosedVillage;
};

/// Group "Puzzle discovered", keyed by "Puzzle Name" (capital N, as the SDK's reports have it).
class FuseboxxEventPuzzleDiscoveredName : public FuseboxxEvent {
public:
    FuseboxxEventPuzzleDiscoveredName(const std::string& name, int level, bool rare, int discoveryCost);
};

/// Group "Puzzle discovered", keyed by "Source": where the discovery popup was asked for.
class FuseboxxEventPuzzleDiscoveredSource : public FuseboxxEvent {
public:
    FuseboxxEventPuzzleDiscoveredSource(const std::string& source, int level, bool rare);
};

/// Group "Puzzle discovered", keyed by "Village ID".
class FuseboxxEventPuzzleDiscoveredVillage : public FuseboxxEvent {
public:
    FuseboxxEventPuzzleDiscoveredVillage(int village, int level, bool rare, bool closedVillage);
};

// ---- the market and the tool shop ---------------------------------------------------------------------

class FuseboxxResourceBoughtData : public IFuseboxxVariableData {
public:
    explicit FuseboxxResourceBoughtData(int cost) : miCost(cost) {}
    int miCost;
};

/// Group "Resource bought", keyed by "Resource name".
class FuseboxxEventResourceBoughtName : public FuseboxxEvent {
public:
    FuseboxxEventResourceBoughtName(const std::string& name, int cost);
};

/// Group "Resource bought", keyed by "Village ID".
class FuseboxxEventResourceBoughtVillage : public FuseboxxEvent {
public:
    FuseboxxEventResourceBoughtVillage(int village, int cost);
};

/// The price received.
class FuseboxxResourceSoldData : public IFuseboxxVariableData {
public:
    explicit FuseboxxResourceSoldData(int cost) : miCost(cost) {}
    int miCost;
};

/// Group "Resource sold", keyed by "Resource name".
class FuseboxxEventResourceSoldName : public FuseboxxEvent {
public:
    FuseboxxEventResourceSoldName(const std::string& name, int cost);
};

/// Group "Resource sold", keyed by "Village ID".
class FuseboxxEventResourceSoldVillage : public FuseboxxEvent {
public:
    FuseboxxEventResourceSoldVillage(int village, int cost);
};

class FuseboxxToolBoughtData : public IFuseboxxVariableData {
public:
    FuseboxxToolBoughtData(int costCoins, int costRunes, bool used)
        : miCostCoins(costCoins), miCostRunes(costRunes), mbUsed(used) {}
    int miCostCoins;
    int miCostRunes;
    bool mbUsed;
};

class FuseboxxToolBoughtVillageData : public FuseboxxToolBoughtData {
public:
    FuseboxxToolBoughtVillageData(int costCoins, int costRunes, bool used, bool closedVillage)
        : FuseboxxToolBoughtData(costCoins, costRunes, used), mbClosedVillage(closedVillage) {}
    bool mbClosedVillage;
};

/// Group "Tool bought", keyed by "Tool Name" (capital N).
class FuseboxxEventToolBoughtName : public FuseboxxEvent {
public:
    FuseboxxEventToolBoughtName(const std::string& name, int costCoins, int costRunes, bool used);
};

/// Group "Tool bought", keyed by "Scene" (SRScene::GetSceneName).
class FuseboxxEventToolBoughtScene : public FuseboxxEvent {
public:
    FuseboxxEventToolBoughtScene(const std::string& scene, int costCoins, int costRunes, bool used);
};

/// Group "Tool bought", keyed by "Village ID".
class FuseboxxEventToolBoughtVillage : public FuseboxxEvent {
public:
    FuseboxxEventToolBoughtVillage(int village, int costCoins, int costRunes, bool used, bool closedVillage);
};

// ---- villages, purchases and challenges ----------------------------------------------------------------

class FuseboxxBonusVillageData : public IFuseboxxVariableData {
public:
    FuseboxxBonusVillageData(int level, int puzzlesUnlocked) : miLevel(level), miPuzzlesUnlocked(puzzlesUnlocked) {}
    int miLevel;
    int miPuzzlesUnlocked;
};

/// Group "Bonus village started", keyed by "Village ID".
class FuseboxxEventBonusVillageStarted : public FuseboxxEvent {
public:
    FuseboxxEventBonusVillageStarted(int village, int level, int puzzlesUnlocked);
};

class FuseboxxIAPBoughtFirstTimeData : public IFuseboxxVariableData {
public:
    FuseboxxIAPBoughtFirstTimeData(int startedVillages, int runesBalance, int level, bool specialOffer)
        : miStartedVillages(startedVillages),
          miRunesBalance(runesBalance),
          miLevel(level),
          mbSpecialOffer(specialOffer) {}
    int miStartedVillages;
    int miRunesBalance;
    int miLevel;
    bool mbSpecialOffer;
};

/// Group "IAP bought first time", keyed by "IAP ID".
class FuseboxxEventIAPBoughtFirstTime : public FuseboxxEvent {
public:
    FuseboxxEventIAPBoughtFirstTime(int iap, int startedVillages, int runesBalance, int level, bool specialOffer);
};

class FuseboxxCoinsBoughtData : public IFuseboxxVariableData {
public:
    FuseboxxCoinsBoughtData(int startedVillages, int runesBalance, int coinsBalance, int level, bool previousSpender)
        : miStartedVillages(startedVillages),
          miRunesBalance(runesBalance),
          miCoinsBalance(coinsBalance),
          miLevel(level),
          mbPreviousSpender(previousSpender) {}
    int miStartedVillages;
    int miRunesBalance;
    int miCoinsBalance;
    int miLevel;
    bool mbPreviousSpender;
};

/// Group "Coins bought", keyed by "Scene".
class FuseboxxEventCoinsBoughtScene : public FuseboxxEvent {
public:
    FuseboxxEventCoinsBoughtScene(const std::string& scene, int startedVillages, int runesBalance, int coinsBalance,
                                  int level, bool previousSpender);
};

/// Group "Coins bought", keyed by "Coins product" ("%s %i": the offer's text and id).
class FuseboxxEventCoinsBoughtProduct : public FuseboxxEvent {
public:
    FuseboxxEventCoinsBoughtProduct(const std::string& product, int startedVillages, int runesBalance, int coinsBalance,
                                    int level, bool previousSpender);
};

/// Group "Coins bought", keyed by "Source": where the store was opened from.
class FuseboxxEventCoinsBoughtSource : public FuseboxxEvent {
public:
    FuseboxxEventCoinsBoughtSource(const std::string& source, int startedVillages, int runesBalance, int coinsBalance,
                                   int level, bool previousSpender);
};

class FuseboxxChallengeCompletedData : public IFuseboxxVariableData {
public:
    FuseboxxChallengeCompletedData(bool mission, bool challenge, bool rewardFromPopup, bool closedVillage)
        : mbMission(mission),
          mbChallenge(challenge),
          mbRewardFromPopup(rewardFromPopup),
          mbClosedVillage(closedVillage) {}
    bool mbMission;
    bool mbChallenge;
    bool mbRewardFromPopup;
    bool mbClosedVillage;
};

/// Group "Challenge completed", keyed by "Village ID".
class FuseboxxEventChallengeCompleted : public FuseboxxEvent {
public:
    FuseboxxEventChallengeCompleted(int village, bool mission, bool challenge, bool rewardFromPopup,
                                    bool closedVillage);
};

class FuseboxxIAPShopData : public IFuseboxxVariableData {
public:
    FuseboxxIAPShopData(bool anyIAPBought, bool anyCoinsBought, bool tabsChanged)
        : mbAnyIAPBought(anyIAPBought), mbAnyCoinsBought(anyCoinsBought), mbTabsChanged(tabsChanged) {}
    bool mbAnyIAPBought;
    bool mbAnyCoinsBought;
    bool mbTabsChanged;
};

/// Group "IAP shop open", keyed by "Scene".
class FuseboxxEventIAPShopScene : public FuseboxxEvent {
public:
    FuseboxxEventIAPShopScene(const std::string& scene, bool anyIAPBought, bool anyCoinsBought, bool tabsChanged);
};

/// Group "IAP shop open", keyed by "Current village" (SRScene::GetActiveVillageDesc).
class FuseboxxEventIAPShopVillage : public FuseboxxEvent {
public:
    FuseboxxEventIAPShopVillage(const std::string& village, bool anyIAPBought, bool anyCoinsBought, bool tabsChanged);
};

/// Group "IAP shop open", keyed by "Source".
class FuseboxxEventIAPShopSource : public FuseboxxEvent {
public:
    FuseboxxEventIAPShopSource(const std::string& source, bool anyIAPBought, bool anyCoinsBought, bool tabsChanged);
};

class FuseboxxIAPBoughtData : public IFuseboxxVariableData {
public:
    FuseboxxIAPBoughtData(int startedVillages, int runesBalance, int level, bool previousSpender, bool specialOffer)
        : miStartedVillages(startedVillages),
          miRunesBalance(runesBalance),
          miLevel(level),
          mbPreviousSpender(previousSpender),
          mbSpecialOffer(specialOffer) {}
    int miStartedVillages;
    int miRunesBalance;
    int miLevel;
    bool mbPreviousSpender;
    /// Reported only by the "IAP ID" form.
    bool mbSpecialOffer;
};

/// Group "IAP Bought" (capital B), keyed by "IAP ID".
class FuseboxxEventIAPBoughtProduct : public FuseboxxEvent {
public:
    FuseboxxEventIAPBoughtProduct(int iap, int startedVillages, int runesBalance, int level, bool previousSpender,
                                  bool specialOffer);
};

/// Group "IAP Bought" (capital B), keyed by "Scene".
class FuseboxxEventIAPBoughtScene : public FuseboxxEvent {
public:
    FuseboxxEventIAPBoughtScene(const std::string& scene, int startedVillages, int runesBalance, int level,
                                bool previousSpender, bool specialOffer);
};

/// Group "IAP bought" (small b), keyed by "Source".
class FuseboxxEventIAPBoughtSource : public FuseboxxEvent {
public:
    FuseboxxEventIAPBoughtSource(const std::string& source, int startedVillages, int runesBalance, int level,
                                 bool previousSpender);
};

class FuseboxxChallengesRedrawData : public IFuseboxxVariableData {
public:
    FuseboxxChallengesRedrawData(int costRunes, int challenges, int runeBalance, int level)
        : miCostRunes(costRunes), miChallenges(challenges), miRuneBalance(runeBalance), miLevel(level) {}
    int miCostRunes;
    int miChallenges;
    int miRuneBalance;
    int miLevel;
};

/// Group "Challenge redraw", keyed by "Village ID".
class FuseboxxEventChallengeRedraw : public FuseboxxEvent {
public:
    FuseboxxEventChallengeRedraw(int village, int costRunes, int challenges, int runeBalance, int level);
};

// ---- sex choice, workers, royal quests, currencies, shares and ads (types 33 to 62) ------------------

/// 1 for "Male", 0 for "Female".
class FuseboxxSexChoiceData : public IFuseboxxVariableData {
public:
    explicit FuseboxxSexChoiceData(bool chosenSex) : mbChosenSex(chosenSex) {}
    bool mbChosenSex;
};

/// Group "Sex choice", keyed by "Sex" ("Male" or "Female").
class FuseboxxEventChooseSex : public FuseboxxEvent {
public:
    FuseboxxEventChooseSex(const std::string& sex, bool chosenSex);
};

class FuseboxxWorkerSummonedData : public IFuseboxxVariableData {
public:
    explicit FuseboxxWorkerSummonedData(int costRunes) : miCostRunes(costRunes) {}
    int miCostRunes;
};

/// Group "Worker summoned", keyed by "Village ID".
class FuseboxxEventWorkerSummoned : public FuseboxxEvent {
public:
    FuseboxxEventWorkerSummoned(int village, int costRunes);
};

/// How a royal quest ended; "Awesome players" counts the participants whose share is above 20 percent.
class FuseboxxRoyalQuestFinishedData : public IFuseboxxVariableData {
public:
    FuseboxxRoyalQuestFinishedData(bool cancelled, bool failed, bool completed, bool completedLessThanMax,
                                   int awesomePlayers)
        : mbCancelled(cancelled),
          mbFailed(failed),
          mbCompleted(completed),
          mbCompletedLessThanMax(completedLessThanMax),
          miAwesomePlayers(awesomePlayers) {}
    bool mbCancelled;
    bool mbFailed;
    bool mbCompleted;
    bool mbCompletedLessThanMax;
    int miAwesomePlayers;
};

/// Group "Royal quest finished", keyed by "Quest ID".
class FuseboxxEventRoyalQuestFinished : public FuseboxxEvent {
public:
    FuseboxxEventRoyalQuestFinished(int questId, bool cancelled, bool failed, bool completed, bool completedLessThanMax,
                                    int awesomePlayers);
};

class FuseboxxRoyalQuestPlayedData : public IFuseboxxVariableData {
public:
    FuseboxxRoyalQuestPlayedData(int coinsSpent, int runesSpent) : miCoinsSpent(coinsSpent), miRunesSpent(runesSpent) {}
    int miCoinsSpent;
    int miRunesSpent;
};

/// Group "Royal quest played", keyed by "Quest ID".
class FuseboxxEventRoyalQuestPlayed : public FuseboxxEvent {
public:
    FuseboxxEventRoyalQuestPlayed(int questId, int coinsSpent, int runesSpent);
};

class FuseboxxMissionsClosedVillagesData : public IFuseboxxVariableData {
public:
    explicit FuseboxxMissionsClosedVillagesData(bool unlockedWithRunes) : mbUnlockedWithRunes(unlockedWithRunes) {}
    bool mbUnlockedWithRunes;
};

/// Group "Missions closed villages", keyed by "Quest set": the endless challenge set's name.
class FuseboxxEventMissionsClosedVillagesQuest : public FuseboxxEvent {
public:
    FuseboxxEventMissionsClosedVillagesQuest(const std::string& questSet, bool unlockedWithRunes);
};

/// Group "Missions closed villages", keyed by "Village ID".
class FuseboxxEventMissionsClosedVillagesVillage : public FuseboxxEvent {
public:
    FuseboxxEventMissionsClosedVillagesVillage(int village, bool unlockedWithRunes);
};

class FuseboxxGiftData : public IFuseboxxVariableData {
public:
    explicit FuseboxxGiftData(bool magicalTool) : mbMagicalTool(magicalTool) {}
    bool mbMagicalTool;
};

/// Group "Gift", keyed by "Type" ("received" or "sent").
class FuseboxxEventGift : public FuseboxxEvent {
public:
    FuseboxxEventGift(const std::string& type, bool magicalTool);
};

/// Group "Social interactions", keyed by "Type": a text of the completed offer; the payload is the castle's.
class FuseboxxEventSocialInteractions : public FuseboxxEvent {
public:
    FuseboxxEventSocialInteractions(const std::string& type, int level);
};

/// Group "Rate game", keyed by "Source" ("popup" or "store"); the payload is the castle's.
class FuseboxxEventRateGame : public FuseboxxEvent {
public:
    FuseboxxEventRateGame(const std::string& source, int level);
};

/// The influence cost of a booster, or whether one of its tools goes over the village's maximum (0 or 1).
class FuseboxxToolBoosterData : public IFuseboxxVariableData {
public:
    explicit FuseboxxToolBoosterData(int value) : miValue(value) {}
    int miValue;
};

/// Group "Tools boosters", keyed by "Booster ID".
class FuseboxxEventToolBoosterID : public FuseboxxEvent {
public:
    FuseboxxEventToolBoosterID(int boosterId, int influenceCost);
};

/// Group "Tools from booster", keyed by "Tool name".
class FuseboxxEventToolBoosterTool : public FuseboxxEvent {
public:
    FuseboxxEventToolBoosterTool(const std::string& toolName, int overMax);
};

/// The amount of a currency change, positive; shared by the spent and gained events (types 50 to 55).
class FuseboxxCurrencySpentData : public IFuseboxxVariableData {
public:
    explicit FuseboxxCurrencySpentData(int amount) : miAmount(amount) {}
    int miAmount;
};

/// Group "Gold spent", keyed by "Village ID".
class FuseboxxEventGoldSpentVillage : public FuseboxxEvent {
public:
    FuseboxxEventGoldSpentVillage(int village, int amount);
};

/// Group "Gold spent", keyed by "Target area".
class FuseboxxEventGoldSpentTargetArea : public FuseboxxEvent {
public:
    FuseboxxEventGoldSpentTargetArea(const std::string& targetArea, int amount);
};

/// Group "Runes spent", keyed by "Village ID".
class FuseboxxEventRunesSpentVillage : public FuseboxxEvent {
public:
    FuseboxxEventRunesSpentVillage(int village, int amount);
};

/// Group "Runes spent", keyed by "Target area".
class FuseboxxEventRunesSpentTargetArea : public FuseboxxEvent {
public:
    FuseboxxEventRunesSpentTargetArea(const std::string& targetArea, int amount);
};

/// Group "Influence spent", keyed by "Village ID".
class FuseboxxEventInfluenceSpentVillage : public FuseboxxEvent {
public:
    FuseboxxEventInfluenceSpentVillage(int village, int amount);
};

/// Group "Influence spent", keyed by "Target area".
class FuseboxxEventInfluenceSpentTargetArea : public FuseboxxEvent {
public:
    FuseboxxEventInfluenceSpentTargetArea(const std::string& targetArea, int amount);
};

/// Group "Gold gained", keyed by "Village ID".
class FuseboxxEventGoldGainedVillage : public FuseboxxEvent {
public:
    FuseboxxEventGoldGainedVillage(int village, int amount);
};

/// Group "Gold gained", keyed by "Target area".
class FuseboxxEventGoldGainedTargetArea : public FuseboxxEvent {
public:
    FuseboxxEventGoldGainedTargetArea(const std::string& targetArea, int amount);
};

/// Group "Runes gained", keyed by "Village ID".
class FuseboxxEventRunesGainedVillage : public FuseboxxEvent {
public:
    FuseboxxEventRunesGainedVillage(int village, int amount);
};

/// Group "Runes gained", keyed by "Target area".
class FuseboxxEventRunesGainedTargetArea : public FuseboxxEvent {
public:
    FuseboxxEventRunesGainedTargetArea(const std::string& targetArea, int amount);
};

/// Group "Influence gained", keyed by "Village ID".
class FuseboxxEventInfluenceGainedVillage : public FuseboxxEvent {
public:
    FuseboxxEventInfluenceGainedVillage(int village, int amount);
};

/// Group "Influence gained", keyed by "Target area".
class FuseboxxEventInfluenceGainedTargetArea : public FuseboxxEvent {
public:
    FuseboxxEventInfluenceGainedTargetArea(const std::string& targetArea, int amount);
};

/// Group "Village shared", keyed by "Village ID" (-1 without a village).
class FuseboxxEventVillageShared : public FuseboxxEvent {
public:
    explicit FuseboxxEventVillageShared(int village);
};

/// Group "Kingdom shared", keyed by "Kingdom ID" (-1 when none is known).
class FuseboxxEventKingdomShared : public FuseboxxEvent {
public:
    explicit FuseboxxEventKingdomShared(int kingdom);
};

/// Keyed by "Target": where a picture was shared. The group is "Kingdom shared" for type 57, "Village
/// shared" for 56 and empty for any other type, which the bridge drops.
class FuseboxxEventShareTarget : public FuseboxxEvent {
public:
    FuseboxxEventShareTarget(FuseboxxEventType type, const std::string& target);
};

/// Group "Buy more button clicked", keyed by "Target area".
class FuseboxxEventNonConsumableOfferClicked : public FuseboxxEvent {
public:
    explicit FuseboxxEventNonConsumableOfferClicked(const std::string& targetArea);
};

/// Whether the village of a watched video is closed (state 3 or 4).
class FuseboxxAdViewedData : public IFuseboxxVariableData {
public:
    explicit FuseboxxAdViewedData(bool villageClosed) : mbVillageClosed(villageClosed) {}
    bool mbVillageClosed;
};

/// Group "Ad viewed", keyed by "Level": the player's level; it reports no variable.
class FuseboxxEventAdViewedLevel : public FuseboxxEvent {
public:
    FuseboxxEventAdViewedLevel(int level, bool villageClosed);
};

/// Group "Ad viewed", keyed by "Village ID".
class FuseboxxEventAdViewedVillage : public FuseboxxEvent {
public:
    FuseboxxEventAdViewedVillage(int village, bool villageClosed);
};

/// The flag is kept but not reported.
class FuseboxxRoyalQuestNotificationData : public IFuseboxxVariableData {
public:
    explicit FuseboxxRoyalQuestNotificationData(bool flag) : mbFlag(flag) {}
    bool mbFlag;
};

/// Group "Royal Quest Notification", keyed by "Type" ("new_quest", "last_slot", "last_chance" or "undefined").
class FuseboxxEventRoyalQuestNotification : public FuseboxxEvent {
public:
    FuseboxxEventRoyalQuestNotification(const std::string& type, bool flag);
};

/// The price of a redraw under its currency; the other two are 0.
class FuseboxxCurrencyData : public IFuseboxxVariableData {
public:
    FuseboxxCurrencyData(int runes, int coins, int influence)
        : miRunes(runes), miCoins(coins), miInfluence(influence) {}
    int miRunes;
    int miCoins;
    int miInfluence;
};

/// Group "Trade offer redraw", keyed by "Local level".
class FuseboxxEventTradeOfferRedrawLocalLevel : public FuseboxxEvent {
public:
    FuseboxxEventTradeOfferRedrawLocalLevel(int localLevel, int runes, int coins, int influence);
};

/// Group "Trade offer redraw", keyed by "Tier".
class FuseboxxEventTradeOfferRedrawTier : public FuseboxxEvent {
public:
    FuseboxxEventTradeOfferRedrawTier(int tier, int runes, int coins, int influence);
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

/// Group "Caravan challenge done", keyed by "Stop ID"; the player's level, how many runes paid for the
/// skip and whether any did.
class FuseboxxCaravanChallengeDoneData : public IFuseboxxVariableData {
public:
    int miLevel = 0;
    int miCostRunes = 0;
    bool mbPaidWithRunes = false;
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

// ---- tutorials ----------------------------------------------------------------------------------------

class FuseboxxTutorialData : public IFuseboxxVariableData {
public:
    FuseboxxTutorialData(int secondsPlayed, int level, int localLevel, int startedVillages)
        : miSecondsPlayed(secondsPlayed),
          miLevel(level),
          miLocalLevel(localLevel),
          miStartedVillages(startedVillages) {}
    int miSecondsPlayed;
    int miLevel;
    int miLocalLevel;
    int miStartedVillages;
};

/// Group "Tutorial completed", keyed by "Tutorial name".
class FuseboxxEventTutorialCompleted : public FuseboxxEvent {
public:
    FuseboxxEventTutorialCompleted(const std::string& tutorialName, int secondsPlayed, int level, int localLevel,
                                   int startedVillages);
};
