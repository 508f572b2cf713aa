#pragma once
// The royal quests the player takes part in (challenge manager type 3, the owner of the mode-4
// records): the local progress records, the daily limit on joining friends' quests and the cache
// document "royalQuests.vrn". Its offers, quest list and life cycle are not built yet: each of
// those operations gives what the game reads when no royal quest is known. The quest being
// entered is kept in the cached data, which the village's board entry fills.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "challenges/ChallengeManagerInterface.h"
#include "online/ServerQuestData.h"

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

    /// What the quest side answers until its offers and server data are built: nothing left to
    /// join today and no quest to pick. Hosts and tests may set it to play a day with quests.
    struct RoyalQuestsStandIn {
        int miQuestsLeftToJoinThisDay = 0;
        ServerQuestData* mpAlmostFinished = nullptr;
        ServerQuestData* mpOneSpotLeft = nullptr;
        ServerQuestData* mpNotSeenOnTheList = nullptr;
    };
    static RoyalQuestsStandIn sStandIn;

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
    /// Event 278 with success runs the daily reset.
    bool HandleCommonEvent(const VRNEvent* event) override;
    void RegisterCommonEvents() override;

    /// Writes "royalQuests.vrn" to the cache at once; 0 when the store took it, 1 when not.
    int Save();
    /// Once per process: 0 read (or read before), 1 no document, 3 a document that does not
    /// parse (set aside so the next Save cannot overwrite it; a later Load tries again).
    int Load();
    bool IsLoaded() const { return mbLoaded; }
    /// The running quest's progress toward its goal challenge; -1 without one.
    int GetActiveChallengeProgress(int challengeId) const;

    std::vector<RoyalQuestDefinition*> GetEnabledRoyalQuests() const { return {}; }
    void StartRoyalQuest(std::string questId, ServerQuestData* quest);
    void JoinFriendsRoyalQuest(std::string questId, ServerQuestData* quest);
    void CollectRewardFromQuest(std::string questId, const ServerQuestData& quest);
    void AbandonQuest(std::string questId, const ServerQuestData& quest);
    RoyalQuestDefinition* GetCurrentlyPlayedRoyalQuest() const { return nullptr; }
    RoyalQuestProgressData* GetCurrentPlayedRoyalQuestProgressData() const { return nullptr; }
    int GetCurrentlyPlayerRoyalQuestRelativeProgress() const { return 0; }
    RoyalQuestProgressData* GetRoyalQuestProgressDataByOwnerID(std::string ownerId) const;
    void RemoveRoyalQuestProgressDataByOwnerID(std::string ownerId);
    std::vector<ServerQuestData>* GetFriendsQuestsData() { return &mvFriendsQuestsData; }
    ServerQuestData* GetQuestDataStartedByCurrentUser() const { return mpQuestDataStartedByCurrentUser; }
    /// The server client's user id, or while it has none the last player who started or joined a
    /// quest on this device (the server has to check who really asks).
    std::string GetUserIDForRoyalQuests() const;
    void AddSeenQuestNotification(std::string questId);
    void MarkQuestNotificationAsToBeDeleted(std::string questId);
    void RemoveAllMarkedQuestNotifications() {}
    std::vector<RoyalQuestDefinition*> GetRolledQuestsToBeStarted() const { return {}; }
    void RerollQuestsToBeStarted(int count);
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
    /// Rebuilds the list of quests the player can join; the picks below point into it.
    void ProcessQuestsAvailableForUser() {}
    std::vector<ServerQuestData>* GetQuestsAvailableForUser() { return &mvQuestsAvailableForUser; }
    ServerQuestData* GetRandomQuestAlmostFinished() const { return sStandIn.mpAlmostFinished; }
    ServerQuestData* GetRandomQuestOneSpotLeft() const { return sStandIn.mpOneSpotLeft; }
    ServerQuestData* GetRandomQuestNotSeenOnTheList() const { return sStandIn.mpNotSeenOnTheList; }
    void AddQuestSeenOnTheList(std::string questId);
    bool WasQuestSeenOnTheList(std::string questId) const;
    void GetDifferenceInQuests(const std::vector<ServerQuestData>& first, const std::vector<ServerQuestData>& second,
                               std::vector<ServerQuestData>& result) const;

private:
    /// Keeps the used ids ascending and unique.
    void AddUsedQuestID(int id);
    /// The next reset after `now`, in server seconds.
    static uint64_t NextResetAfter(uint64_t now);
    // Inside event 278 the time it delivered is read without asking for another refresh.
    void ResetQuestsJoinedDailyCountAt(bool recompute, uint64_t now);

    static RoyalQuestsCachedData* mpInstance;

    std::vector<ChallengeDefinition*> mvChallenges;
    std::vector<ChallengeDefinition*> mvActiveChallenges;
    std::vector<RoyalQuestProgressData*> mvRoyalQuestsProgress;
    std::set<RoyalQuestDefinition*> msEnabledRoyalQuests;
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
