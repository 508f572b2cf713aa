#pragma once
// The royal quests the player takes part in (challenge manager type 3, the owner of the mode-4
// records): the quests offered to start, the server's quests turned into the list the player can
// see and join, each quest's life on this device from start or join to its reward, the daily
// limit on joining friends' quests and the cache document "royalQuests.vrn". The quest being
// entered is kept in the cached data, which the village's board entry fills.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "challenges/ChallengeManagerInterface.h"
#include "online/ServerQuestData.h"

class Puzzle;
class RoyalQuestDefinition;
class RoyalQuestProgressData;

class RoyalQuestsManager : public ChallengeManagerInterface {
public:
    /// The quest being started or joined while the server answers, and the quest whose board is
    /// being entered.
    struct RoyalQuestsCachedData {
        ~RoyalQuestsCachedData();
        /// Deletes the quest held and takes the given one (null clears it).
        void SetServerQuestData(ServerQuestData* quest);

        ServerQuestData* mpServerQuestData = nullptr;
        int miQuestDefinitionID = -1;
        std::string msQuestID;
    };

    static constexpr int MAX_QUESTS_TO_BE_STARTED = 3;
    static constexpr float FAILED_ROYAL_QUEST_REWARD_MULTIPLIER = 0.1f;
    static constexpr float ALMOST_FINISHED_QUEST_COMPLETION_PERCENTAGE = 0.8f;
    static constexpr int SECONDS_IN_SINGLE_DAY = 86400;
    /// The daily reset lies this far from the end of the server's day: 22:00 server time.
    static constexpr int RESET_TIME_IN_SECONDS = -7200;
    /// The time action that refreshes the server time when the daily reset falls due.
    static constexpr int kDailyResetActionTag = 1234;
    static constexpr const char* kDocumentName = "royalQuests.vrn";

    RoyalQuestsManager() = default;
    ~RoyalQuestsManager() override;
    RoyalQuestsManager(const RoyalQuestsManager&) = delete;
    RoyalQuestsManager& operator=(const RoyalQuestsManager&) = delete;

    /// The hub's manager; null without a hub.
    static RoyalQuestsManager* GetInstance();
    /// Made on first use; kept until ClearCachedData or the manager's deletion.
    static RoyalQuestsCachedData& GetCachedData();
    static void ClearCachedData();

    ChallengeManagerType GetChallengeManagerType() const override { return kChallengeManagerRoyalQuest; }
    void AddNewChallenge(ChallengeDefinition* challenge) override;
    ChallengeDefinition* GetChallenge(int id) const override;
    ChallengeDefinition* GetChallenge(int index, ChallengeMode mode, int villageId) const override;
    std::vector<ChallengeDefinition*>* GetActiveChallenges(ChallengeMode mode, int villageId) override;
    void ForceSetChallengesSeen() override {}
    /// Events 35, 69, 83, 230, 241, 242 and 278; never claims one.
    bool HandleCommonEvent(const VRNEvent* event) override;
    void RegisterCommonEvents() override;

    /// Writes "royalQuests.vrn" to the cache at once; 0 when the store took it, 1 when not.
    int Save();
    /// Once per process: 0 read (or read before), 1 no document, 3 a document that does not
    /// parse (set aside so the next Save cannot overwrite it; a later Load tries again).
    int Load();
    bool IsLoaded() const { return mbLoaded; }
    /// The summed progress of the first quest whose goal has that id: the records still played,
    /// then the server client's own quest, then its friends' quests; -1 when none has it.
    int GetActiveChallengeProgress(int challengeId) const;

    // ---- availability ----
    /// The definition of that challenge tier becomes one to offer, unless it is disabled.
    void EnableChallengeTier(int tier);
    void EnableChallengesByLevel(int level, bool enable);
    /// In ascending definition id.
    std::vector<RoyalQuestDefinition*> GetEnabledRoyalQuests() const;

    // ---- life cycle: the player's id and the quest as the server answered it (copied first, so
    // it may be the copy of the record it replaces) ----
    void StartRoyalQuest(std::string userId, ServerQuestData* quest);
    void JoinFriendsRoyalQuest(std::string userId, ServerQuestData* quest);
    /// Replaces the record by a collected one and sends 251 {definition id, success}.
    void CollectRewardFromQuest(std::string userId, const ServerQuestData& quest);
    void AbandonQuest(std::string userId, const ServerQuestData& quest);
    /// Every record still played is done: its progress goes into the server client's saved queue.
    void UserFinishedPlayingOnBoard();
    /// Adds one for each tile the goal of a played record of that type counts.
    void IncreaseRoyalQuestProgress(ChallengeType type, const std::vector<Puzzle*>& puzzles);
    /// Rebuilds the active challenges: the goals of the played records of running quests.
    void FillActiveChallengesVector();

    // ---- queries ----
    RoyalQuestDefinition* GetCurrentlyPlayedRoyalQuest() const;
    RoyalQuestProgressData* GetCurrentPlayedRoyalQuestProgressData() const;
    int GetCurrentlyPlayerRoyalQuestRelativeProgress() const;
    /// The first record, in creation order, whose quest's owner has that id.
    RoyalQuestProgressData* GetRoyalQuestProgressDataByOwnerID(std::string ownerId) const;
    /// Deletes the last record whose quest's owner has that id.
    void RemoveRoyalQuestProgressDataByOwnerID(std::string ownerId);
    std::vector<ServerQuestData>* GetFriendsQuestsData() { return &mvFriendsQuestsData; }
    ServerQuestData* GetQuestDataStartedByCurrentUser() const { return mpQuestDataStartedByCurrentUser; }
    /// The server client's user id, or while it has none the last player who started or joined a
    /// quest on this device (the server has to check who really asks).
    std::string GetUserIDForRoyalQuests() const;

    // ---- offers and marks ----
    /// Keeps the used ids ascending and unique.
    void AddUsedQuestDefinitionID(int id);
    bool WasQuestDefinitionUsed(int id) const;
    const std::vector<int>& GetUsedQuestDefinitionIDs() const { return mvUsedQuestsIDs; }
    void AddSeenQuestNotification(std::string questId);
    bool WasQuestNotificationSeen(std::string questId) const;
    void MarkQuestNotificationAsToBeDeleted(std::string questId);
    void RemoveAllMarkedQuestNotifications();
    /// The definitions of the rolled ids in offer order; unknown ids are passed over.
    std::vector<RoyalQuestDefinition*> GetRolledQuestsToBeStarted() const;
    /// Offers up to `count` enabled definitions, one per level before a second of any level, the
    /// ones never started first.
    void RerollQuestsToBeStarted(int count);

    // ---- daily joins ----
    void IncreaseQuestsJoinedDailyCount() { ++miQuestsJoinedDailyCount; }
    bool CanJoinQuestToday() const { return miQuestsJoinedDailyCount < GetMaximumQuestsPerDayCount(); }
    /// The data values "social_quests_buy" and "social_quests_max"; 0 without data.
    int GetPriceForMoreQuestsPerDay() const;
    int GetMaximumQuestsPerDayCount() const;
    int GetQuestsJoinedDailyCount() const { return miQuestsJoinedDailyCount; }
    /// The daily maximum minus the quests joined today; never below 0.
    int GetQuestsLeftToJoinThisDayCount() const;
    /// Once per daily reset: the joined count back to 0 and event 277; false when already bought.
    /// The caller charges the price.
    bool BuyMoreQuestsPerDay();
    bool CanBuyMoreQuestsPerDay() const { return !mbBoughtMoreQuestsPerDay; }
    /// Count 0, extra joins not bought, with `recompute` the next reset time; then event 277.
    void ResetQuestsJoinedDailyCount(bool recompute);
    /// The next 22:00 server time after the server's time now.
    void CalculateNextResetTime();
    /// Resets the daily count once the reset time has passed, and schedules the server-time
    /// refresh that makes the next reset happen.
    void ResetQuestsJoinedDailyIfPossible();
    uint64_t GetNextRefreshTime() const { return muNextRefreshTime; }
    bool GetIsQuestStartedByCurrentUserValid() const { return mbIsQuestStartedByCurrentUserValid; }
    const std::vector<RoyalQuestProgressData*>& GetRoyalQuestsProgress() const { return mvRoyalQuestsProgress; }

    // ---- the server's quests ----
    /// Event 242 with success: the server client's own quest, copied and brought up to date.
    void RefreshQuestDataStartedByCurrentUser();
    /// Event 241 with success: the server client's friends' quests, copied and brought up to date.
    void RefreshFriendsQuestsData();
    /// Finishes a running quest whose goal is reached and tells the server at once; true when the
    /// quest is finished.
    bool ProcessServerQuestData(ServerQuestData& quest);
    /// Rebuilds the list of quests the player can see and join, the player's own slot first.
    void ProcessQuestsAvailableForUser();
    std::vector<ServerQuestData>* GetQuestsAvailableForUser() { return &mvQuestsAvailableForUser; }
    /// Appends the quest, or merges it into the entry of its owner; nothing for a quest listed.
    void TryToAddDataToAvailableQuests(const ServerQuestData& quest);
    /// Queues the finish, abandon and collect-reward the server's copy does not show yet.
    void ResendServerRequestIfNeeded(const ServerQuestData& server, const ServerQuestData& local);
    /// The list's order: true when `a` goes first.
    bool compareRoyalQuestData(const ServerQuestData& a, const ServerQuestData& b) const;
    // The picks point into the list and last only until the next ProcessQuestsAvailableForUser:
    // a caller copies what it keeps.
    ServerQuestData* GetRandomQuestAlmostFinished();
    ServerQuestData* GetRandomQuestOneSpotLeft();
    ServerQuestData* GetRandomQuestNotSeenOnTheList();
    /// One of the listed quests that runs, has a spot for the player and passes `predicate`,
    /// drawn with lrand48; null when none.
    ServerQuestData* GetEligibleQuestFromAvailableList(const std::function<bool(const ServerQuestData&)>& predicate);
    void AddQuestSeenOnTheList(std::string questId);
    bool WasQuestSeenOnTheList(std::string questId) const;
    void GetDifferenceInQuests(const std::vector<ServerQuestData>& first, const std::vector<ServerQuestData>& second,
                               std::vector<ServerQuestData>& result) const;

private:
    /// The definitions in id order, so that an offer never depends on where they lie in memory.
    struct ByDefinitionID {
        bool operator()(const RoyalQuestDefinition* a, const RoyalQuestDefinition* b) const;
    };
    /// Event 83 on a board of this manager.
    void ProcessChallenge(const VRNEvent* event);
    /// Sends 271 when the player takes part in the finished quest, has not collected it and its end
    /// was not announced.
    void AnnounceFinishedQuest(const ServerQuestData& quest) const;
    /// Deletes the record of the quest's owner and appends a new one for the user; returns it.
    RoyalQuestProgressData* ReplaceProgressRecord(const std::string& userId, const ServerQuestData& quest,
                                                  bool finished);
    /// The next reset after `now`, in server seconds.
    static uint64_t NextResetAfter(uint64_t now);
    // Inside event 278 the time it delivered is read without asking for another refresh.
    void ResetQuestsJoinedDailyCountAt(bool recompute, uint64_t now);

    static RoyalQuestsCachedData* mpInstance;

    std::vector<ChallengeDefinition*> mvChallenges;
    /// Mode-4 records no tier takes first: the manager still deletes them.
    std::vector<ChallengeDefinition*> mvUnusedChallenges;
    std::vector<ChallengeDefinition*> mvActiveChallenges;
    std::vector<RoyalQuestProgressData*> mvRoyalQuestsProgress;
    std::set<RoyalQuestDefinition*, ByDefinitionID> msEnabledRoyalQuests;
    bool mbLoaded = false;
    ServerQuestData* mpQuestDataStartedByCurrentUser = nullptr;
    std::vector<ServerQuestData> mvFriendsQuestsData;
    std::vector<int> mvRolledQuestsToBeStarted;
    std::vector<int> mvUsedQuestsIDs;
    std::set<std::string> msSeenQuestsNotifications;
    std::set<std::string> msNotificationsToBeDeleted;
    std::string msLastPlayingUserID;
    int miQuestsJoinedDailyCount = 0;
    bool mbBoughtMoreQuestsPerDay = false;
    uint64_t muNextRefreshTime = 0;
    bool mbIsQuestStartedByCurrentUserValid = false;
    std::vector<ServerQuestData> mvQuestsAvailableForUser;
    std::set<std::string> msQuestsSeenOnTheList;
};
