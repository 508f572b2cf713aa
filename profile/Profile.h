#pragma once
// The player profile: the whole progress of one player in one process-wide object, persisted as
// "profile.vrn" in the save archive. Members that the document stores carry their document key as
// their name; the others (marked runtime) live only while the game runs.
//
// Rules a caller must know:
// - Tile kinds, currencies, board modes and village states are passed as plain ints (their
//   `PUZZLE_ID`, `CurrencyType` 1 coins 2 runes 3 influence, `BoardMode`, `VillageState` values).
// - Lookups of absent entries answer 0, -1, false or an empty text; setters create missing entries.
// - Operations that change balances, tiles, collections, almanac marks or research send their bus
//   events synchronously from inside the operation.
// - A change meant to last is saved through SaveProfile (or inside a larger transaction of the caller).

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/persistence/ISerializable.h"
#include "engine/base/Types.h"
#include "profile/ProfileTypes.h"

class BaseEntity;
class ChallengeDefinition;
class CollectionDefinition;
class DailyRewardsManager;
class EntityDefinition;
class InAppDefinition;
class InAppPromoDefinition;
class LandDefinition;
class PuzzleDefinition;
class ResearchUnlockListener;
class VillageDefinition;
class VRNEvent;
struct RewardData;

class Profile : public ISerializable {
public:
    /// Result of Save and Load.
    enum SaveLoadOperationStatus : int32_t {
        kSaveLoadSuccess = 0,
        kSaveLoadFileNotFound = 1,
        kSaveLoadFailure = 3,
    };

    static constexpr const char* kDocumentName = "profile.vrn";
    /// The rate-game popup counts its showings in periods of two days.
    static constexpr int32_t kRateGamePeriod = 172800;
    /// Far beyond any level the game reaches; a loaded level, and a village's level offset, stay
    /// within it, so that level arithmetic never overflows.
    static constexpr int32_t kMaxLevel = 10000;
    /// Far beyond the workers of one kind a player can employ; loaded and added counts stay within it.
    static constexpr int32_t kMaxWorkersOfAKind = 10000;
    /// Where the kingdom map stands before the player first moves it.
    static constexpr engine::Vec2 kDefaultVillagePosition{158.f, 497.f};

    // ---- life cycle ----------------------------------------------------------------------------
    /// Null before Create and after Cleanup.
    static Profile* GetInstance() { return spInstance; }
    /// Nothing when the instance exists; otherwise constructs it and runs init (which loads).
    static void Create();
    static void Cleanup();
    /// The instance exists and loaded its document or started fresh.
    static bool GetLoaded();

    virtual ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    /// Loads the document and settles the result: loaded, fresh start, or left unloaded.
    void init();
    /// Writes the profile and then the achievements inside one save transaction: 0 when the store took
    /// the profile and wrote it (or put the write off, inside a larger transaction or before container
    /// writes are enabled), 3 when the document or the container write failed.
    int SaveProfile();
    /// Hands "profile.vrn" to the store: 0 when it was stored, 3 when the writer or the store failed
    /// (the last good document then stays stored).
    int Save() override;
    /// Reads "profile.vrn": 0 loaded, 1 no document, 3 unreadable (the document is set aside).
    int Load() override;
    void InitializeAlmanacMaps();

    // ---- after loading -------------------------------------------------------------------------
    void PostloadProcess();
    void LoadDataIntoAchievementManager();
    void ProcessUnlockedObjectsAfterLoad();
    void ProcessRewardsFromCollections();
    void CheckGameVersionDifference();
    void InitializePostReleaseVariables();
    void ApplyFixForVersion1_3_0();
    void ApplyFixForVersion1_4_0();

    // ---- currencies ----------------------------------------------------------------------------
    void IncreaseCurrencyBy(int currencyType, int amount, const std::string& source);
    void IncreaseGoldBy(int amount, const std::string& source);
    void IncreaseRunesBy(int amount, const std::string& source);
    void SetGold(int gold);
    void SetRunes(int runes);
    void ChangeInfluencePoints(int delta, bool deferred, const std::string& source);
    /// Applies the influence held back; true when there was some.
    bool AddDelayedInfluencePoints();
    /// Balance including what a board-entry popup has staged; 0 for a type that is no currency.
    int GetCurrencyValue(int currencyType) const;
    int GetCurrencyValueForEntity(BaseEntity* entity) const;
    /// Takes the amount when the balance covers it; false, with nothing taken, otherwise.
    bool ChargeCurrency(int currencyType, int amount, const std::string& source);
    bool ChargeCurrencyForEntityPurchase(EntityDefinition* entity, int amount, const std::string& source);

    // ---- experience and levels -----------------------------------------------------------------
    void IncreaseExp(uint32_t amount);
    /// Moves pending experience into the bar; at most one level-up per call. Here, so that the
    /// village bar's call of every frame while experience is pending stays a few instructions.
    ExpUpdateResult UpdateExp(float seconds) {
        if (CurrentVillageDefinition && !CurrentVillageGrantsExperience()) return kExpUpdateNoExperienceHere;
        if (ExpPool == 0) return kExpUpdateNothingPending;
        // Ten times the pool per second, at least one point a frame; the product is taken in
        // floating point so that a large pool cannot wrap around.
        const double wanted = static_cast<double>(static_cast<float>(static_cast<uint64_t>(ExpPool) * 10) * seconds);
        uint32_t step = wanted >= static_cast<double>(ExpPool) ? ExpPool
                        : wanted > 0.0                         ? static_cast<uint32_t>(wanted)
                                                               : 0u;
        if (step == 0) step = 1;
        ExpPool -= step;
        const uint64_t current = static_cast<uint64_t>(ExpCurrent) + step;
        ExpCurrent = current > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(current);
        if (NextLevelExpLimit - 1 >= ExpCurrent) return kExpUpdateMoved;
        return ReachNextLevel();
    }
    /// The level limits from the levels table.
    void CalculateXP();
    /// Raises experience that fell below the current level's start (as a finished village leaves it)
    /// back to that start, counting the difference as earned, as a load does.
    void RaiseExperienceToLevelStart();
    /// Experience inside the current level's bar, as a load and a re-based level leave it: raised to
    /// the level's start, and what reaches the next level back in the pool for the conversion.
    void FitExperienceToLevel();
    int GetLocalLevel() const;
    int GetActiveVillageStartingLevel() const;
    void IncreaseExpBonus(double delta);
    double GetExpBonus() const;
    double GetXPBonusFromFriends() const;
    /// The games services' leaderboards of the experience total and of the distance traced.
    static constexpr const char* kExperienceLeaderboardID = "sr2_leaderboard_experience";
    static constexpr const char* kDistanceLeaderboardID = "sr2_leaderboard_distance";
    /// ExpTotal and TotalDistanceTraced to the leaderboards of each supported games service.
    void SendExpToGamecenter();
    void SendDistanceToGamecenter();

    // ---- villages, names, lands ----------------------------------------------------------------
    int GetVillageState(int villageId) const;
    void SetVillageState(int villageId, int state);
    int GetStartedVillagesCount() const;
    int GetNumOfStartedVillages() const;
    bool CanShowHeroldsOnClosedVillages() const;
    std::vector<int> GetPlayableVillagesIDs() const;
    void AddVillageToHistory(int villageId);
    int GetLastVillageFromHistory() const;
    int GetLastVillageFromHistoryWithState(int state) const;
    std::string GetVillageName(int villageId) const;
    /// An empty name removes the village's entry.
    void SetVillageName(int villageId, const std::string& name);
    std::set<int32_t> GetUsedVillageNamesIDs() const { return UsedVillagesNamesIds; }
    void AddUsedVillageNameID(int id);
    void ClearVillageNamesIDs();
    /// The stored name, or the placeholder kingdom name when none is stored.
    std::string GetKingdomName() const;
    static std::string GetKingdomPlaceholderName();
    void SetCurrentVillage(int villageId);
    void SetCurrentLandPtr(LandDefinition* land);
    void SetActiveCaravan(int caravanId);
    void IncreaseBuildingsBuiltByPlayerCounters(int villageId, int buildingId);
    int GetBuildingsBuiltByPlayerCounterForVillage(int villageId) const;
    bool IsBuyWithGoldUnlocked() const;
    bool IsSellingResourcesUnlocked() const;
    bool IsReceivingGiftsUnlocked() const { return CanShowLeaderboardsIcon; }

    // ---- workers and tools ---------------------------------------------------------------------
    bool IsWorkerUnlocked(int kind) const;
    int GetNumberOfWorkersEmployed(int kind) const;
    int GetTotalNumberOfWorkersEmployed() const;
    /// Count 0 only registers the kind as employed.
    void AddWorkers(int kind, int count);
    int GetCurrentPriceForWorkerFromPortal() const;
    bool RunActionByIDWithParameters(int action, float first, float second);
    /// True when the tool was new.
    bool UnlockTool(int toolId);
    bool IsToolUnlocked(int toolId) const;
    int GetToolQuantity(int toolId) const;
    int GetToolsCount() const;
    /// Never below 0.
    void ChangeToolQuantity(int toolId, int delta);
    void SetToolQuantity(int toolId, int count);
    void SetToolsQuantities(const std::map<int32_t, int32_t>& tools);
    void ClaimToolReward(int toolId, int amount, bool force);
    int GetEntityGlobalMaxQuantity(int entityId) const;
    /// Keeps the larger of the stored and the given count.
    void SetEntityGlobalMaxQuantity(int entityId, int count);

    // ---- tiles, resources, research ------------------------------------------------------------
    /// True when the tile was new.
    bool AddUnlockedPuzzle(int puzzleId, bool withResource);
    bool IsPuzzleUnlocked(int puzzleId) const;
    int GetUnlockedPuzzlesCount(bool onlyInAlmanac) const;
    int GetUnlockedAnimalPuzzlesCount() const;
    int GetUnlockedPlantPuzzlesCount() const;
    /// Asks the running scene for the tile-discovery popup.
    void UnlockPuzzle(int puzzleId);
    void SetPuzzleChanged(int puzzleId);
    bool WasPuzzleChanged(int puzzleId) const;
    bool AddUnlockedResource(int resourceId, bool withTile);
    bool IsResourceUnlocked(int resourceId) const;
    void AddResourceVisibleInPrice(int resourceId);
    bool IsResourceVisibleInPrice(int resourceId) const;
    bool AddCompletedUnlockPuzzleChallenge(int puzzleId);
    bool IsUnlockPuzzleChallengeCompleted(int puzzleId) const;
    void SetPuzzleResearchStatus(int puzzleId, ResearchStatus status);
    void SetPuzzleResearchStatus(const PuzzleDefinition* puzzle, ResearchStatus status);
    void SetPuzzleResearchProgress(int puzzleId, int progress);
    void SetPuzzleResearchProgress(const PuzzleDefinition* puzzle, int progress);
    /// 0 when none is stored.
    ResearchStatus GetPuzzleResearchStatus(int puzzleId) const;
    ResearchStatus GetPuzzleResearchStatus(const PuzzleDefinition* puzzle) const;
    /// -1 when none is stored.
    int GetPuzzleResearchProgress(int puzzleId) const;
    int GetPuzzleResearchProgress(const PuzzleDefinition* puzzle) const;
    void IncreasePuzzleResearchProgress(PuzzleDefinition* puzzle, int amount);
    void AddLongChainToUnlockPuzzle(int puzzleId, int count);
    bool ShouldPuzzleUnlockSomethingFromLongChainsHistory(int puzzleId) const;
    bool ClearLongChainToUnlockPuzzle(int puzzleId);
    int GetLongChainCountForPuzzle(int puzzleId) const;

    // ---- collections and almanac marks ---------------------------------------------------------
    void UnlockCollection(int collectionId);
    void LockCollection(int collectionId);
    bool IsCollectionUnlocked(int collectionId) const;
    void SetCollectionItemFound(int collectionId, int item, bool found);
    bool IsCollectionItemFound(int collectionId, int item) const;
    bool IsCollectionComplete(int collectionId) const;
    int GetNumberOfFoundCollectionItems(int collectionId) const;
    bool IsAnyCollectionIncomplete(int chestLevel, int boardMode) const;
    CollectionDefinition* GetRandomIncompleteUnlockedCollection(int chestLevel, int boardMode) const;
    int GetRandomCollectionItemToCollect(int collectionId) const;
    bool IsCollectionRewardTaken(int collectionId) const;
    void SetCollectionRewardTaken(int collectionId, bool taken);
    /// Village -1 means the current village (mode 2 keeps one set per village).
    void AddNewlyUnlockedObjectToMap(AlmanacMode mode, int id, bool count, int villageId);
    void RemoveNewlyUnlockedObjectFromMap(AlmanacMode mode, int id, bool count, int villageId);
    bool IsObjectNewlyUnlocked(AlmanacMode mode, int id, int villageId) const;
    void RemoveNewlyUnlockedActiveStoryAndGenericChallengesFromMap(int villageId);
    void SetAlmanacTabAs(AlmanacMode mode, AlmanacModeMapEnum flag, bool value, bool notify);
    void SetAlmanacTabAs(AlmanacMode mode, const std::vector<AlmanacModeMapEnum>& flags, bool value, bool notify);
    void SetAlmanacTabAsUnlockedAndNew(AlmanacMode mode, bool unlocked, bool isNew);
    bool IsAlmanacTabSetAs(AlmanacMode mode, AlmanacModeMapEnum flag) const;
    bool IsAnyAlmanacTabMarkedAs(AlmanacModeMapEnum flag) const;
    void UnlockAndValidateAlmanacTabs();
    std::vector<AlmanacMode> GetCurrentlyVisibleAlmanacTabs() const;
    void IncreaseRetainCountForAlmanacMode(AlmanacMode mode, uint32_t count, int villageId);
    void DecreaseRetainCountForAlmanacMode(AlmanacMode mode, uint32_t count, int villageId);
    void SetRetainCountForAlmanacMode(AlmanacMode mode, uint32_t count, int villageId);
    int GetRetainCountForAlmanacMode(AlmanacMode mode, int villageId) const;
    int GetRetainCountForAlmanacMode(const std::vector<AlmanacMode>& modes, int villageId) const;
    int GetRetainCount(int villageId) const;

    // ---- challenge queue, rewards, small records -----------------------------------------------
    void AddImportantChallengeToQueue(int challengeId);
    void RemoveImportantChallengeFromQueue(int challengeId);
    ChallengeDefinition* PopNextDoableImportantChallengeForVillage(VillageDefinition* village);
    void AddOneTimeChallengeToBeSkipped(int challengeId);
    bool ShouldChallengeBeSkipped(int challengeId) const;
    /// Pays one reward by its kind; the record is neither changed nor freed.
    void ClaimReward(RewardData* reward, const std::string& source);
    bool TrySetHighscoreForBoard(int boardMode, int score);
    void SetShowRateGamePopupForCurrentSession(bool show);
    void MarkUpdatePopupAsSeen(int id);
    bool WasUpdatePopupSeen(int id) const;
    void AddSeenFriends(const std::vector<std::string>& friendIds);

    // ---- daily rewards (through the profile's manager) -----------------------------------------
    void DailyRewardCheck();
    bool CanReceiveDailyRewards() const;
    int GetDailyRewardCurrentVisibleDay() const;
    bool IsAlternativeDailyRewardTaken(int id) const;
    int GetFirstAlternativeRewardNotTaken() const;

    // ---- in-app offers and purchases -----------------------------------------------------------
    std::vector<InAppDefinition*> GetInAppsForVillageAndLevel();
    std::vector<InAppDefinition*> GetCurrentInApps();
    std::vector<InAppDefinition*> GetSpecialOffers();
    std::vector<InAppDefinition*> ShowSpecialOffers();
    std::vector<InAppDefinition*> GetPrivateOffers();
    std::vector<InAppDefinition*> ShowPrivateOffers();
    bool HasSpecialOfferNotifications();
    bool HasSpecialOfferNotification(int id);
    void MarkSpecialOfferAsSeen(int id);
    bool WasSpecialOfferSeen(int id) const;
    void RemoveSeenSpecialOffer(int id);
    void ReloadDailyIAPBundles(bool resetUsed);
    void InitializeDailyIAPBundle(bool advance);
    void AddUsedBundleIndex(int id, bool reinitialize);
    void ResetBundles();
    void SetCurrentBundleIndeces(const std::vector<int32_t>& indices);
    /// The daily-bundle order: true when both exist and a's sale is greater than b's.
    static bool CompareBundlesInApps(const InAppDefinition* a, const InAppDefinition* b);
    /// True when both lists exist, are not empty and are equal element by element.
    static bool CompareIntVectors(const std::vector<int32_t>* a, const std::vector<int32_t>* b);
    /// The level-up's offer steps: overrides cleared, the new level's promotion compared with the last.
    void ApplyLevelUpPromotion();
    /// A purchase report without the store's transaction id: paid for this call only (logged).
    void HandleInAppTransaction(bool succeeded, bool restored, bool reapplied, InAppDefinition* definition,
                                const std::string& text);
    /// With the store's transaction id: a consumable is paid once per id, across restarts (the ids paid
    /// are saved with the profile); `text` is the platform's free text, which nothing relies on.
    void HandleInAppTransaction(bool succeeded, bool restored, bool reapplied, InAppDefinition* definition,
                                const std::string& text, const std::string& transactionId);
    /// The analytics of a sale: types 24, 27 and 23, 44 or 45 by the offer's kind, then a type-41 "Inapp"
    /// event for each currency the offer credited (`credited` by currency type, 1 to 3).
    /// `previousSpender`: the player had paid for an offer before this one.
    void SendInAppPurchaseFuseboxxEvent(const InAppDefinition* definition, const std::array<int, 4>& credited,
                                        bool previousSpender);
    /// The caller sends and owns the returned events.
    std::vector<VRNEvent*> ProcessNonConsumableIAP(InAppDefinition* definition);
    void RegisterNonConsumableIAPPurchase(int id);
    bool IsNonConsumableIAPPurchased(int id) const;
    void CheckPurchasedNonConsumableIAPs();
    void UnlockInAppDefinitions();
    /// A store price text as a number: "4.99", "$4.99" and "4,99 €" give 4.99; 0 without digits.
    static double ParseInAppPrice(const std::string& text);
    /// Whether a consumable purchase with this transaction id was already paid out.
    bool WasInAppTransactionGranted(const std::string& transactionId) const;
    /// Records a paid-out consumable transaction; the oldest ids go beyond the bound.
    void RecordInAppTransaction(const std::string& transactionId);
    static constexpr size_t kMaxGrantedInAppTransactions = 200;
    /// The flags of `InAppOneTimeOffers`.
    enum OneTimeOffer : size_t {
        kOneTimeOfferLike = 0,
        kOneTimeOfferFollow = 1,
        kOneTimeOfferRate = 2,
        kOneTimeOfferCrossPromotion = 3,
    };

    // ==== members ===============================================================================
    // Life cycle and player.
    bool IsLoaded = false;  // runtime
    bool IsFreshStart = true;
    bool PlayerSex = false;  // true male

    // Currencies.
    int32_t Gold = 0;
    int32_t Runes = 0;
    uint32_t Influence = 0;
    uint32_t MaxInfluence = 0;
    uint32_t DelayedInfluence = 0;
    bool GoldUnlocked = false;
    bool RunesUnlocked = false;
    bool InfluenceUnlocked = false;
    bool InAppsUnlocked = false;
    bool SharingUnlocked = false;
    int32_t PendingGoldChange = 0;   // runtime
    int32_t PendingRunesChange = 0;  // runtime

    // Experience and levels.
    int32_t Level = 1;
    int32_t KingdomLevel = 1;
    uint32_t ExpCurrent = 0;
    uint32_t ExpPool = 0;
    uint64_t ExpTotal = 0;
    int32_t ActiveVillageLevelIncrease = 0;
    uint32_t NextLevelExpLimit = 0;   // runtime
    uint32_t LevelStartExpLimit = 0;  // runtime
    double ExpBonus = 0.0;            // runtime

    // Villages, lands and the kingdom map.
    std::map<int32_t, int32_t> Villages;   // village id -> VillageState
    std::vector<int32_t> VillagesHistory;  // most recent last
    std::map<int32_t, std::string> VillagesNames;
    std::set<int32_t> UsedVillagesNamesIds;
    std::string KingdomName;
    int32_t CurrentVillage = -1;
    VillageDefinition* CurrentVillageDefinition = nullptr;  // runtime
    int32_t CurrentLand = -1;
    LandDefinition* CurrentLandDefinition = nullptr;  // runtime
    int32_t CurrentBoard = -1;                        // BoardMode
    engine::Vec2 CurrentVillagePosition = kDefaultVillagePosition;
    int32_t LastActiveVillageID = -1;
    bool IsLastActiveVillageLocked = false;
    bool PlayerOnKingdom = false;
    bool PlayerOnCaravan = false;  // the board in play is the caravan's: a start returns to it
    int32_t ActiveCaravan = -1;
    /// Entries into the caravan board since the caravan last finished a leg; not saved.
    int32_t miCaravanBoardEntries = 0;
    int32_t CaravanBoardEntryCount = 0;  // runtime
    int32_t ObstacleIndex = -1;
    std::map<int32_t, int32_t> BuildingsBuiltByPlayerCountersPerVillage;
    std::map<int32_t, int32_t> BuildingsBuiltByPlayerCountersPerID;
    int32_t ConstructionsInAllVillagesCount = 0;
    int32_t ConstructionsInAllLandsCount = 0;
    int32_t ResourcesCountInCurrentVillage = 0;
    int32_t IsPortalBuiltInAnyVillage = -1;
    int32_t IsSettlementBuiltInSecondVillage = -1;
    std::map<int32_t, int32_t> EntityGlobalMaxQuantities;  // runtime
    int32_t WipeoutPlayCount = 0;
    bool VillageExclamationFlag = false;    // runtime
    bool SorceressDialogShown = false;      // runtime: set when the sorceress building was tapped
    bool StaysInFinishedVillage = false;    // runtime: endless play in a finished village
    bool CaravanJourneyInProgress = false;  // runtime

    // Workers and tools.
    std::map<int32_t, int32_t> Workers;
    std::map<int32_t, int32_t> LoadedWorkers;  // runtime
    int32_t WorkersFromPortalCount = 0;
    int32_t FreeWorkers = 0;
    std::map<int32_t, int32_t> ToolMap;
    std::set<int32_t> Tools;

    // Tiles, resources and research.
    std::set<int32_t> UnlockedPuzzles;
    std::set<int32_t> ChangedPuzzles;
    std::vector<int32_t> PreviousActiveFarmPuzzles;
    std::set<int32_t> UnlockedResources;
    std::set<int32_t> VisibleResources;
    std::set<int32_t> CompletedUnlockPuzzleChallenges;
    std::map<int32_t, ResearchStatus> ResearchedPuzzles;
    std::map<int32_t, int32_t> PuzzleResearchProgress;
    std::map<int32_t, int32_t> LongChainsCounters;
    bool ShouldSpawnTutorialMorpher = true;
    bool DefeatedPirateBoss = false;
    bool MandatoryRuneCollected = false;
    ResearchUnlockListener* ResearchListener = nullptr;  // runtime, owned

    // Collections and almanac marks.
    std::set<int32_t> UnlockedCollections;
    std::map<int32_t, std::array<bool, 5>> FoundCollectionItems;
    std::map<int32_t, bool> CollectionRewardStatus;
    std::map<int32_t, std::array<bool, kAlmanacFlagCount>> UnlockedAlmanacTabs;
    std::map<int32_t, std::set<int32_t>> NewlyUnlockedObjects;
    std::map<int32_t, std::set<int32_t>> NewlyUnlockedChallenges;  // village id -> challenge ids
    std::map<int32_t, uint32_t> RetainCounts;                      // runtime
    std::map<int32_t, uint32_t> VillageRetainCounts;               // runtime
    AlmanacMode LastAlmanacMode = kAlmanacModeChallenges;          // runtime

    // Challenges, records and messages.
    std::vector<int32_t> QueuedImportantChallengesIDs;
    std::vector<int32_t> OneTimeChallengesToBeSkippedIDs;
    std::map<int32_t, int32_t> BoardHighscore;
    uint32_t TotalDistanceTraced = 0;
    int32_t WatchedRewardAds = 0;
    bool SeenEndOfPlaytest = false;
    int32_t RateGameDelay = 0;
    int32_t RateGameReminderCount = 0;
    bool ShowRateGamePopup = false;
    bool ShowRateGamePopupThisSession = false;  // runtime
    std::string PreviousGameVersionString;
    std::vector<int32_t> SeenUpdatePopups;
    bool UpdatePopupPending = false;  // runtime
    std::vector<std::string> FriendList;
    std::vector<std::string> SeenFriendsList;
    bool CanShowLeaderboardsIcon = false;

    // Purchases and offers.
    double InappsValueSum = 0.0;
    std::vector<int32_t> PurchasedNonConsumableIAPs;
    std::vector<std::string> GrantedInAppTransactions;  // oldest first, bounded
    std::array<bool, 4> InAppOneTimeOffers{};           // like, follow, rate, cross-promotion; set once paid or opened
    std::vector<int32_t> AlreadySeenSpecialOffers;
    int32_t DailyIAPIndex = -1;
    int32_t DailyIAPDay = -1;
    int32_t CurrentInApp = -1;
    std::vector<int32_t> CurrentBundleIndeces;
    std::vector<int32_t> UsedBundleIndeces;
    InAppPromoDefinition* PreviousLevelPromo = nullptr;  // runtime
    bool SpecialOfferPending = true;                     // runtime
    bool RestoreInProgress = false;                      // runtime
    InAppDefinition* CurrentDailyBundle = nullptr;       // runtime
    int32_t BonusDropsMultiplier = 1;                    // runtime: also the bonus-time divisor
    int32_t EntityAvailabilityMultiplier = 1;            // runtime
    int32_t ExtraGenericChallengeSlots = 0;              // runtime
    std::string InAppShopSource;                         // runtime

    // Daily rewards: owned; its four saved values live in this document.
    DailyRewardsManager* DailyRewards = nullptr;

    // Coat of arms; black means no colour chosen yet.
    std::string CoatIconName = "coat_srlogo.png";
    engine::Color3B CoatLeftColor{0, 0, 0};
    engine::Color3B CoatRightColor{0, 0, 0};

    // Post-release state.
    bool HasAppliedFixVersion1_3_0 = false;
    bool HasAppliedFixVersion1_4_0 = false;
    bool StartedOnVersion1_4 = false;  // runtime
    bool StartedOnVersion1_5 = false;  // runtime

protected:
    Profile();

private:
    /// The influence balance moves by the delta (no analytics: the caller reported the change).
    void ApplyInfluenceChange(int delta);
    /// A current village whose ruleset earns experience.
    bool CurrentVillageGrantsExperience() const;
    /// The bar reached the next level: the overflow back into the pool, the level, its reward.
    ExpUpdateResult ReachNextLevel();
    /// The starting level of a village's definition; 0 when there is none.
    int GetVillageStartingLevel(int villageId) const;
    /// How many more of a tool the current village's ruleset allows; 0 without a village.
    int GetRemainingToolAvailability(int toolId) const;
    /// The current village's collected tiles of the kind become resources at the kind's rate.
    void ConvertCollectedTiles(const PuzzleDefinition& puzzle);

    static Profile* spInstance;
};
