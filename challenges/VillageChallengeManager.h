#pragma once
// The village's challenge manager (type 0): the story challenges of the bound village, enabled tier
// by tier by its scripted actions (event 35), and the generic ones, drawn from a pool so that a fixed
// number is always active. It advances both lists by the objectives below, finishes and claims
// them, and keeps its state inside the village document (four arrays of the village's object).
//
// Progress: every objective type names the events that advance it; the generic list is walked
// before the story list, and a challenge finished by a step sends event 155 before the next one is
// looked at. A finished challenge takes no further progress.

#include <rapidjson/document.h>

#include <map>
#include <vector>

#include "challenges/ChallengeManagerInterface.h"

class ChallengeManager;
class VillageDefinition;

class VillageChallengeManager : public ChallengeManagerInterface {
public:
    /// How a matching challenge's count changes; true when the challenge is now complete.
    enum Predicate : int { kIncrease = 0, kCompleteIfEqual = 1, kSet = 2 };

    explicit VillageChallengeManager(ChallengeManager* hub = nullptr) : mpHub(hub) {}
    ~VillageChallengeManager() override;

    ChallengeManagerType GetChallengeManagerType() const override { return kChallengeManagerVillage; }
    /// Ignores none and an id it holds already.
    void AddNewChallenge(ChallengeDefinition* challenge) override;
    ChallengeDefinition* GetChallenge(int id) const override;
    /// Mode 1 the story list, mode 0 the generic list; none otherwise or out of range.
    ChallengeDefinition* GetChallenge(int index, ChallengeMode mode, int villageId) const override;
    /// The generic list for mode 0, the story list for every other mode.
    std::vector<ChallengeDefinition*>* GetActiveChallenges(ChallengeMode mode, int villageId) override;
    void ForceSetChallengesSeen() override;
    /// Never consumes an event.
    bool HandleCommonEvent(const VRNEvent* event) override;
    void RegisterCommonEvents() override;
    void OnManagerActivated() override { CheckActiveChallengesIfDone(); }

    // What the hub asks of it; virtual so that a recording manager can stand in for it.
    /// Nothing for the bound village or one past state 2; otherwise the village it leaves keeps
    /// its lists, and it binds the new one with empty lists and the tier table of the challenges
    /// it offers.
    virtual void ChangeVillage(VillageDefinition* village);
    /// Unbinds the village without touching the lists (it is going away).
    void ForgetVillage(const VillageDefinition* village) {
        if (village == mpVillage) mpVillage = nullptr;
    }
    /// Adds the four arrays to the object; 0.
    virtual int Save(rapidjson::Value& object, rapidjson::Document& document);
    /// 3 without a bound village, 0 otherwise; reads the object once per binding.
    virtual int Load(const rapidjson::Value& object);
    /// Bound back to `village`, loaded before, with the lists it kept while the manager served
    /// another village: its pool of generic challenges as well as its lists and their progress.
    void BindAgain(VillageDefinition* village, const rapidjson::Value& lists);
    /// A claim: once per challenge (a claimed one is left alone).
    virtual void CollectChallengeReward(ChallengeDefinition* challenge);
    /// Drops the skip-listed challenges from the lists and the pool.
    virtual void ValidateChallenges();
    /// 0 while switched off.
    virtual int GetActiveChallengesCount(ChallengeMode mode) const;
    /// The finished ones: mode 0 generic, 1 story, 5 both.
    virtual int GetCompletedChallengeCount(ChallengeMode mode) const;
    /// Finished and not claimed (state 3), in list order.
    virtual std::vector<ChallengeDefinition*> GetCompletedGenericChallengesButNotCollected() const;
    /// Story challenges of the bound village not claimed yet.
    virtual int GetRemainingStoryChallengesCount() const { return miRemainingStoryChallenges; }
    virtual int GetGenericChallengesPoolSize() const { return static_cast<int>(mvEnabledPool.size()); }

    // ---- tiers, draws, claims ----
    void EnableChallengeTier(int tierId, bool enable);
    /// None from an empty pool; otherwise a queued important challenge of the village, or one of
    /// the pool's leading run of equal priority. The pool is not changed.
    ChallengeDefinition* DrawNewGenericChallenge();
    /// Draws until the generic list holds the base count plus the profile's extra slots.
    void ValidateGenericChallenges();
    void RerollAllGenericChallenges();
    void ReturnGenericChallengesToEnabledPool(const std::vector<ChallengeDefinition*>& challenges);
    void HandleChallengeBeingUnlocked(ChallengeDefinition* challenge);
    void AutocollectChallenges();
    void DisableUnlockPuzzleChallenge(int puzzleId);
    void CheckActiveChallengesIfDone();
    /// Tests the game's state (not events) for the challenge; may finish it, sends nothing.
    void CheckIfChallengeIsAlreadyDone(ChallengeDefinition* challenge);
    /// False for a type-14 challenge whose worker the bound village can take no more of.
    bool ValidateWorkerChallengesForCurrentVillage(int workerId, const ChallengeDefinition* challenge) const;
    void DisableChallengesExceptActiveOnes() { mvEnabledPool.clear(); }

    // ---- progress ----
    /// True when a challenge of the type matched the value; each one the step finishes sends 155.
    bool ChangeChallengeCurrentObjective(ChallengeType type, int objectiveId, int amount, Predicate predicate);
    bool IncreaseChallengeCurrentObjective(ChallengeType type, int objectiveId, int amount) {
        return ChangeChallengeCurrentObjective(type, objectiveId, amount, kIncrease);
    }
    bool CompleteIfEqualToChallengeObjective(ChallengeType type, int objectiveId, int amount) {
        return ChangeChallengeCurrentObjective(type, objectiveId, amount, kCompleteIfEqual);
    }
    bool SetChallengeCurrentObjective(ChallengeType type, int objectiveId, int amount) {
        return ChangeChallengeCurrentObjective(type, objectiveId, amount, kSet);
    }
    /// The objective table: true when the event advanced (or matched) a challenge.
    bool ProcessChallenge(const VRNEvent* event);
    /// Nothing for one finished and in state 3 or 4; sends no event.
    void SetChallengeFinished(ChallengeDefinition* challenge);

    void EnableChallenges(bool enable) { mbSwitchedOn = enable; }
    bool IsManagerActive() const { return mbSwitchedOn; }
    bool IsChallengeCompleted(const ChallengeDefinition* challenge) const;
    static bool IsOneTimeChallenge(const ChallengeDefinition* challenge);
    /// A type-19 challenge's count becomes the influence balance; true when that reaches it.
    bool ValidateInfluenceChallenge(ChallengeDefinition* challenge) const;

    VillageDefinition* GetVillage() const { return mpVillage; }
    bool IsLoaded() const { return mbLoaded; }
    const std::vector<ChallengeDefinition*>& GetEnabledPool() const { return mvEnabledPool; }
    const std::vector<ChallengeDefinition*>& GetCompletedChallenges() const { return mvCompletedChallenges; }
    const std::map<int, std::vector<ChallengeDefinition*>>& GetTiers() const { return mmTiers; }

    static bool compareDisplayPrioritySort(const ChallengeDefinition* a, const ChallengeDefinition* b);
    static bool comparePrioritySort(const ChallengeDefinition* a, const ChallengeDefinition* b);

protected:
    /// Saves the bound village's document (after progress on 83 and on 155).
    virtual void SaveVillage();

private:
    void ResetChallenges(std::span<const ChallengeType> types);
    void FinishEndOfYearChallenges();
    void ClearCollectMarkWhenNoneFinished();
    void ActivateDrawn(ChallengeDefinition* challenge);
    bool IsInList(const std::vector<ChallengeDefinition*>& list, const ChallengeDefinition* challenge) const;
    void ReadLists(const rapidjson::Value& object);

    [[maybe_unused]] ChallengeManager* mpHub = nullptr;
    int miRemainingStoryChallenges = 0;
    bool mbLoaded = false;
    bool mbSwitchedOn = true;
    VillageDefinition* mpVillage = nullptr;
    std::vector<ChallengeDefinition*> mvGenericChallenges;
    std::vector<ChallengeDefinition*> mvStoryChallenges;
    std::vector<ChallengeDefinition*> mvEnabledPool;
    std::vector<ChallengeDefinition*> mvCompletedChallenges;
    std::map<int, ChallengeDefinition*> mmChallenges;
    std::map<int, std::vector<ChallengeDefinition*>> mmTiers;
};
