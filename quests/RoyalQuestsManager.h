#pragma once
// The royal quests the player takes part in (challenge manager type 3, the owner of the mode-4
// records). Its offers, server data, progress records and document are not built yet: it owns the
// goal challenges it is given, has no quest in play, and each operation gives what the game reads
// when no royal quest is known. The quest being entered is kept in the cached data, which the
// village's board entry fills.

#include <cstdint>
#include <string>
#include <vector>

#include "challenges/ChallengeManagerInterface.h"

class RoyalQuestDefinition;
class RoyalQuestProgressData;
class ServerQuestData;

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

    RoyalQuestsManager() = default;
    ~RoyalQuestsManager() override;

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
    bool HandleCommonEvent(const VRNEvent* event) override;
    void RegisterCommonEvents() override {}

    /// 0: written.
    int Save() { return 0; }
    /// 1: no document.
    int Load() { return 1; }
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
    std::vector<ServerQuestData>* GetFriendsQuestsData() { return nullptr; }
    ServerQuestData* GetQuestDataStartedByCurrentUser() const { return nullptr; }
    std::string GetUserIDForRoyalQuests() const { return {}; }
    void AddSeenQuestNotification(std::string questId);
    void MarkQuestNotificationAsToBeDeleted(std::string questId);
    void RemoveAllMarkedQuestNotifications() {}
    std::vector<RoyalQuestDefinition*> GetRolledQuestsToBeStarted() const { return {}; }
    void RerollQuestsToBeStarted(int count);
    void IncreaseQuestsJoinedDailyCount() {}
    bool CanJoinQuestToday() const { return false; }
    int GetPriceForMoreQuestsPerDay() const { return 0; }
    int GetMaximumQuestsPerDayCount() const { return 0; }
    int GetQuestsJoinedDailyCount() const { return 0; }
    /// The daily maximum minus the quests joined today; never below 0.
    int GetQuestsLeftToJoinThisDayCount() const;
    bool BuyMoreQuestsPerDay() { return false; }
    bool CanBuyMoreQuestsPerDay() const { return false; }
    uint64_t GetNextRefreshTime() const { return 0; }
    bool GetIsQuestStartedByCurrentUserValid() const { return false; }
    /// Rebuilds the list of quests the player can join; the picks below point into it.
    void ProcessQuestsAvailableForUser() {}
    std::vector<ServerQuestData>* GetQuestsAvailableForUser() { return nullptr; }
    ServerQuestData* GetRandomQuestAlmostFinished() const { return sStandIn.mpAlmostFinished; }
    ServerQuestData* GetRandomQuestOneSpotLeft() const { return sStandIn.mpOneSpotLeft; }
    ServerQuestData* GetRandomQuestNotSeenOnTheList() const { return sStandIn.mpNotSeenOnTheList; }
    void AddQuestSeenOnTheList(std::string questId);
    bool WasQuestSeenOnTheList(std::string questId) const;
    void GetDifferenceInQuests(const std::vector<ServerQuestData>& first, const std::vector<ServerQuestData>& second,
                               std::vector<ServerQuestData>& result) const;

private:
    static RoyalQuestsCachedData* mpInstance;

    std::vector<ChallengeDefinition*> mvChallenges;
    std::vector<ChallengeDefinition*> mvActiveChallenges;
};
