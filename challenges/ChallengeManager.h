#pragma once
// The single entry point to every challenge. The hub keeps every record of "Config/challenges.csv"
// in one table by id (ascending id order) and hands each record to the manager of its mode, which
// owns it: 0 generic and 1 story the village manager, 2 the endless, 3 the caravan, 4 the
// royal-quest manager. Records of any other mode stay in the table only, and the hub deletes them.
// Requests are routed to the manager of the mode they name, and the royal-quest operations are
// forwarded so that the rest of the game reaches that manager through the hub.
//
// The four managers exist from Create to Cleanup, made in the order village, endless, caravan,
// royal quests, which is the order in which the bus calls them for each event.

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "challenges/ChallengeManagerInterface.h"

class CaravanChallengeManager;
class CaravanDefinition;
class EndlessChallengeManager;
class RoyalQuestDefinition;
class RoyalQuestProgressData;
class RoyalQuestsManager;
class ServerQuestData;
class VillageChallengeManager;
class VillageDefinition;

class ChallengeManager : public VRNEventListener {
public:
    /// The managers the hub runs; Create makes the game's own, tests may hand in others.
    struct Managers {
        std::unique_ptr<VillageChallengeManager> village;
        std::unique_ptr<EndlessChallengeManager> endless;
        std::unique_ptr<CaravanChallengeManager> caravan;
        std::unique_ptr<RoyalQuestsManager> royalQuests;
    };

    /// Makes the hub when there is none (subscribed to 228, with its four managers); returns it.
    static ChallengeManager* Create();
    /// The same with the given managers; a missing one is made as Create makes it. When a hub
    /// exists already it is returned and the managers are dropped.
    static ChallengeManager* Create(Managers managers);
    /// Null before Create and after Cleanup.
    static ChallengeManager* GetInstance() { return spInstance; }
    /// Deletes the hub, its managers and their records.
    static void Cleanup();

    ~ChallengeManager() override;

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    VillageChallengeManager* GetVillageChallengeManager() const { return mManagers.village.get(); }
    EndlessChallengeManager* GetEndlessChallengeManager() const { return mManagers.endless.get(); }
    CaravanChallengeManager* GetCaravanChallengeManager() const { return mManagers.caravan.get(); }
    RoyalQuestsManager* GetRoyalQuestsManager() const { return mManagers.royalQuests.get(); }

    // ---- registry and routing ----
    /// False for none and for an id the table holds already (the caller then deletes the record).
    bool AddNewChallenge(ChallengeDefinition* challenge);
    /// 0 and 1 village, 2 endless, 3 caravan, 4 royal quests; otherwise none.
    ChallengeManagerInterface* GetManagerByChallengeMode(ChallengeMode mode) const;
    ChallengeDefinition* GetChallenge(int id) const;
    /// The endless manager's index-th active challenge of the village.
    ChallengeDefinition* GetChallenge(int villageId, int index) const;
    ChallengeDefinition* GetChallenge(int index, ChallengeMode mode, int villageId) const;
    const std::map<int, ChallengeDefinition*>& GetChallenges() const { return mmChallenges; }
    /// None for a mode above 4 or without a list.
    std::vector<ChallengeDefinition*>* GetActiveChallenges(ChallengeMode mode, int villageId) const;
    int GetActiveChallengesCount(ChallengeMode mode, int villageId) const;
    int GetCompletedChallengesCount(ChallengeMode mode, int villageId) const;
    /// Mode 1: the bound village's story challenges not claimed yet; otherwise 0.
    int GetRemainingChallengesCount(ChallengeMode mode, int villageId) const;
    int GetGenericChallengesPoolSize() const;
    /// Mode 2: the endless tier of the village; otherwise -1.
    int GetCurrentTierIDForVillage(ChallengeMode mode, int villageId) const;
    bool IsTierFinished(ChallengeMode mode, int villageId) const;
    bool IsTierClaimed(ChallengeMode mode, int villageId) const;
    void ChangeVillage(VillageDefinition* village);
    void BindVillageAgain(VillageDefinition* village, const rapidjson::Value& lists);
    std::vector<ChallengeDefinition*> GetCompletedGenericChallengesButNotCollected() const;
    bool GetAllCaravanChallengesComplete() const;
    CaravanDefinition* GetCaravanDefinitionFromCaravanChallengesManager() const;
    /// 0: the village manager's; 2: the endless manager's for the village; otherwise nothing.
    void ValidateChallenges(int managerType, int villageId);
    /// The claim: mode 3 the caravan's, mode 2 the endless', every other mode the village's.
    void CollectChallenge(ChallengeDefinition* challenge);
    /// -1 for an id not in the table; a royal-quest record's progress as its manager counts it.
    int GetChallengeProgress(int id) const;
    void ForceSetChallengesSeen();

    /// Puts every challenge rewarding the tile on the profile's one-time skip list (the tile came
    /// another way), then revalidates the village challenges and the current village's endless ones.
    void MarkChallengesWithUnlockPuzzleRewardAsToBeSkipped(int puzzleId);
    /// After a load: every challenge rewarding a tile the player has unlocked goes on the skip list,
    /// tile by tile in ascending order; no revalidation follows.
    void ValidateUnlockPuzzleChallenges();

    // ---- the managers' documents: 0 success, 1 no document, 3 failure ----
    int SaveCaravanChallenges();
    int LoadCaravanChallenges();
    int SaveEndlessChallenges();
    int LoadEndlessChallenges();
    /// The village challenge lists inside the object of a village document: only the bound
    /// village's are the manager's to write.
    int SaveVillageChallenges(rapidjson::Value& object, rapidjson::Document& document);
    bool AreVillageChallengesBoundTo(const VillageDefinition* village) const;
    /// A village going away leaves the manager unbound (its lists are its own to keep).
    void ForgetVillage(const VillageDefinition* village);
    int LoadVillageChallenges(const rapidjson::Value& object);

    // ---- the royal quests, forwarded to their manager ----
    void SaveRoyalQuests();
    int LoadRoyalQuests();
    std::vector<RoyalQuestDefinition*> GetEnabledRoyalQuests() const;
    void StartRoyalQuest(std::string questId, ServerQuestData* quest);
    void JoinFriendsRoyalQuest(std::string questId, ServerQuestData* quest);
    void CollectRewardFromQuest(std::string questId, const ServerQuestData& quest);
    void AbandonQuest(std::string questId, const ServerQuestData& quest);
    RoyalQuestDefinition* GetCurrentlyPlayedRoyalQuest() const;
    RoyalQuestProgressData* GetCurrentPlayedRoyalQuestProgressData() const;
    int GetCurrentlyPlayerRoyalQuestRelativeProgress() const;
    RoyalQuestProgressData* GetRoyalQuestProgressDataByOwnerID(std::string ownerId) const;
    void RemoveRoyalQuestProgressDataByOwnerID(std::string ownerId);
    std::vector<ServerQuestData>* GetFriendsQuestsData() const;
    ServerQuestData* GetQuestDataStartedByCurrentUser() const;
    std::string GetUserIDForRoyalQuests() const;
    void AddSeenQuestNotification(std::string questId);
    void MarkQuestNotificationAsToBeDeleted(std::string questId);
    void RemoveAllMarkedQuestNotifications();
    std::vector<RoyalQuestDefinition*> GetRolledQuestsToBeStarted() const;
    void RerollQuestsToBeStarted(int count);
    void IncreaseQuestsJoinedDailyCount();
    bool CanJoinQuestToday() const;
    int GetPriceForMoreQuestsPerDay() const;
    int GetMaximumQuestsPerDayCount() const;
    int GetQuestsJoinedDailyCount() const;
    /// The daily maximum minus the quests joined today; never below 0.
    int GetQuestsLeftToJoinThisDayCount() const;
    bool BuyMoreQuestsPerDay();
    bool CanBuyMoreQuestsPerDay() const;
    uint64_t GetNextRefreshTime() const;
    bool GetIsQuestStartedByCurrentUserValid() const;
    void ProcessQuestsAvailableForUser();
    std::vector<ServerQuestData>* GetQuestsAvailableForUser() const;
    ServerQuestData* GetRandomQuestAlmostFinished() const;
    ServerQuestData* GetRandomQuestOneSpotLeft() const;
    ServerQuestData* GetRandomQuestNotSeenOnTheList() const;
    void AddQuestSeenOnTheList(std::string questId);
    bool WasQuestSeenOnTheList(std::string questId) const;
    void GetDifferenceInQuests(const std::vector<ServerQuestData>& first, const std::vector<ServerQuestData>& second,
                               std::vector<ServerQuestData>& result) const;

private:
    ChallengeManager() = default;
    void Init(Managers managers);

    static ChallengeManager* spInstance;
    Managers mManagers;
    std::map<int, ChallengeDefinition*> mmChallenges;
    /// The records of modes no manager runs, which the hub deletes itself.
    std::vector<ChallengeDefinition*> mvUnowned;
};
