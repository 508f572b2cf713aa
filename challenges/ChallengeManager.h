#pragma once
// The hub of all challenges, as far as the static data and the loading steps need it: it accepts the
// records of "Config/challenges.csv" and owns them by id, and it answers the loads of the endless,
// caravan and royal-quest challenge states. The village, caravan, endless and royal-quest managers
// that run them join it with the challenges subsystem; until then every load finds nothing to read.

#include <rapidjson/document.h>

#include <map>
#include <vector>

class ChallengeDefinition;
class RoyalQuestDefinition;
class ServerQuestData;
class VillageDefinition;

class ChallengeManager {
public:
    /// Makes the instance when there is none; returns it.
    static ChallengeManager* Create();
    /// Null before Create and after Cleanup.
    static ChallengeManager* GetInstance() { return spInstance; }
    static void Cleanup();

    ~ChallengeManager();
    ChallengeManager(const ChallengeManager&) = delete;
    ChallengeManager& operator=(const ChallengeManager&) = delete;

    /// False for null and for an id the hub holds already (the hub then keeps no reference);
    /// otherwise the hub owns the record from now on.
    bool AddNewChallenge(ChallengeDefinition* challenge);
    ChallengeDefinition* GetChallenge(int id) const;
    /// The challenge at `index` of the village's list of `mode` (0 generic, 1 story, 2 endless).
    /// Stand-in until the per-village lists exist: none.
    ChallengeDefinition* GetChallenge(int index, int mode, int village) const;
    const std::map<int, ChallengeDefinition*>& GetChallenges() const { return mmChallenges; }
    /// Puts every challenge whose tile reward the player has already unlocked on the profile's
    /// one-time skip list (after a load: the tile may have come another way).
    void ValidateUnlockPuzzleChallenges();

    /// Every challenge that rewards the tile goes on the profile's one-time skip list: the tile was
    /// unlocked by other means. (Revalidating the running village and endless challenges joins the
    /// managers.)
    void MarkChallengesWithUnlockPuzzleRewardAsToBeSkipped(int puzzleId);

    // The per-mode managers join with the challenges subsystem: until then no challenge is active
    // or completed anywhere, and following a village changes nothing. The caravan's challenges
    // (mode 3, in no village) are the ones whose state is active (1), in id order, so the caravan
    // popup can show one that was set active.
    std::vector<ChallengeDefinition*> GetActiveChallenges(int mode, int village) const;
    int GetCompletedChallengesCount(int mode, int village) const {
        (void)mode;
        (void)village;
        return 0;
    }
    void ChangeVillage(VillageDefinition* village) { (void)village; }
    /// Drops what no longer holds in a manager's challenges (0 village, 2 endless): none is active.
    void ValidateChallenges(int managerType, int village) {
        (void)managerType;
        (void)village;
    }
    int GetActiveChallengesCount(int mode, int village) const {
        (void)mode;
        (void)village;
        return 0;
    }
    /// The endless challenge tier a village is on; -1, none, until the endless manager joins.
    int GetCurrentTierIDForVillage(int village) const {
        (void)village;
        return -1;
    }
    /// Writes the royal-quest document; nothing to write without the manager.
    void SaveRoyalQuests() {}

    /// The village challenge lists inside the object of a village definition document: nothing
    /// to read or write until the village manager joins.
    void LoadVillageChallenges(const rapidjson::Value& object) { (void)object; }
    void SaveVillageChallenges(rapidjson::Value& object, rapidjson::Document& document) {
        (void)object;
        (void)document;
    }

    /// Every active caravan challenge finished; false without a caravan challenge manager.
    bool GetAllCaravanChallengesComplete() const { return false; }

    /// Each answers 1 (no document), as nothing is stored yet; the loading step does not read it.
    int LoadEndlessChallenges() { return 1; }
    int LoadCaravanChallenges() { return 1; }
    int LoadRoyalQuests() { return 1; }
    /// The royal quest whose board is being played. No royal quest is ever in play until the
    /// royal-quests manager joins the hub: none.
    RoyalQuestDefinition* GetCurrentlyPlayedRoyalQuest() const { return nullptr; }
    /// The progress of the royal quest being played, as its manager counts it; 0 without one.
    int GetCurrentlyPlayerRoyalQuestRelativeProgress() const { return 0; }
    /// A royal-quest challenge's progress; 0 until the royal-quests manager joins.
    int GetChallengeProgress(int id) const {
        (void)id;
        return 0;
    }

    // ---- the royal quests the player may join ----
    /// What the royal-quest side answers until its manager joins the hub: nothing left to join
    /// today and no quest to pick. Hosts and tests may set it to play a day with quests.
    struct RoyalQuestsStandIn {
        int miQuestsLeftToJoinThisDay = 0;
        ServerQuestData* mpAlmostFinished = nullptr;
        ServerQuestData* mpOneSpotLeft = nullptr;
        ServerQuestData* mpNotSeenOnTheList = nullptr;
    };
    static RoyalQuestsStandIn sRoyalQuests;
    /// The daily maximum minus the quests joined today; never below 0.
    int GetQuestsLeftToJoinThisDayCount() const {
        return sRoyalQuests.miQuestsLeftToJoinThisDay > 0 ? sRoyalQuests.miQuestsLeftToJoinThisDay : 0;
    }
    /// Rebuilds the list of quests the player can join; the picks below point into it.
    void ProcessQuestsAvailableForUser() {}
    ServerQuestData* GetRandomQuestAlmostFinished() { return sRoyalQuests.mpAlmostFinished; }
    ServerQuestData* GetRandomQuestOneSpotLeft() { return sRoyalQuests.mpOneSpotLeft; }
    ServerQuestData* GetRandomQuestNotSeenOnTheList() { return sRoyalQuests.mpNotSeenOnTheList; }

private:
    ChallengeManager() = default;
    static ChallengeManager* spInstance;
    std::map<int, ChallengeDefinition*> mmChallenges;
};
