#pragma once
// The caravan's challenge manager (type 1): every caravan challenge, the tier of the caravan that
// waits at an obstacle, and that caravan. Event 206 activates the caravan's tier (counts back to
// 0, finished flags kept), 215 drops the caravan but keeps the tier's list until the next 206.
// Only the active tier progresses. "CaravanChallenges.vrn" holds every challenge's count (the
// save ranking sums them), the active caravan, and a claimed challenge's state, so a restart does
// not offer a paid claim again.

#include <vector>

#include "challenges/ChallengeManagerInterface.h"
#include "core/persistence/ISerializable.h"

class CaravanDefinition;
class ChallengeManager;

class CaravanChallengeManager : public ChallengeManagerInterface, public ISerializable {
public:
    static constexpr const char* kDocumentName = "CaravanChallenges.vrn";

    explicit CaravanChallengeManager(ChallengeManager* hub = nullptr) { (void)hub; }
    ~CaravanChallengeManager() override;

    ChallengeManagerType GetChallengeManagerType() const override { return kChallengeManagerCaravan; }
    /// A record already in the list is not added again.
    void AddNewChallenge(ChallengeDefinition* challenge) override;
    /// The last of the records with that id, or none.
    ChallengeDefinition* GetChallenge(int id) const override;
    /// The index-th active challenge; mode and village unused.
    ChallengeDefinition* GetChallenge(int index, ChallengeMode mode, int villageId) const override;
    /// Never none; the arguments are unused.
    std::vector<ChallengeDefinition*>* GetActiveChallenges(ChallengeMode mode, int villageId) override;
    void ForceSetChallengesSeen() override {}
    /// Never consumes an event.
    bool HandleCommonEvent(const VRNEvent* event) override;
    void RegisterCommonEvents() override;

    // What the hub asks of it; virtual so that a recording manager can stand in for it.
    /// 0: written (a store that refuses the text is logged).
    int Save() override;
    /// 0 loaded (or loaded before), 1 no document, 3 a document that does not parse.
    int Load() override;
    /// State 4 and event 275, once per challenge; the document keeps the claim.
    virtual void SetChallengeClaimed(ChallengeDefinition* challenge);
    virtual int GetActiveChallengesCount() const { return static_cast<int>(mvActiveChallenges.size()); }
    virtual int GetCompletedChallengesCount() const;
    /// False for an empty active list.
    virtual bool AreAllChallengesCompleted() const;
    /// The caravan waiting at an obstacle, or none.
    virtual CaravanDefinition* GetActiveCaravan() const { return mpActiveCaravan; }

    /// Fills the active list with the tier's challenges in registration order; `notify` sends 192
    /// for each.
    void ActivateTier(int tierId, bool notify);
    void ProcessChallenge(const VRNEvent* event);
    /// Count to the objective, state 3, event 155.
    void SetChallengeFinished(ChallengeDefinition* challenge);
    void ResetActiveChallengesProgress();
    void ClearActiveChallenges() { mvActiveChallenges.clear(); }
    bool IsLoaded() const { return mbLoaded; }

private:
    /// Adds `amount` to each unfinished active challenge of the type matching the value.
    void Increase(ChallengeType type, int objectiveId, int amount);
    /// The first unfinished active challenge of the type, without objective, whose objective
    /// count equals the value finishes.
    void FinishFirstEqual(ChallengeType type, int value);
    void ResetChallenges(std::span<const ChallengeType> types);
    void FinishEndOfYearChallenges();

    CaravanDefinition* mpActiveCaravan = nullptr;
    std::vector<ChallengeDefinition*> mvChallenges;
    std::vector<ChallengeDefinition*> mvActiveChallenges;
    bool mbLoaded = false;
};
