#pragma once
// The caravan's challenge manager (type 1): the challenges of the caravan tiers, saved in
// "CaravanChallenges.vrn". Its tiers, objectives and document are not built yet: it owns the
// records it is given and answers the active list as the records set active (state 1), in id
// order, so the caravan popup can show one; it saves nothing, finds no document, and a claim only
// marks the challenge claimed.

#include <vector>

#include "challenges/ChallengeManagerInterface.h"

class CaravanDefinition;

class CaravanChallengeManager : public ChallengeManagerInterface {
public:
    CaravanChallengeManager() = default;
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
    bool HandleCommonEvent(const VRNEvent* event) override;
    void RegisterCommonEvents() override {}

    // What the hub asks of it; virtual so that a recording manager can stand in for it.
    /// 0: written.
    virtual int Save() { return 0; }
    /// 1: no document.
    virtual int Load() { return 1; }
    virtual void SetChallengeClaimed(ChallengeDefinition* challenge);
    virtual int GetActiveChallengesCount() const;
    virtual int GetCompletedChallengesCount() const;
    /// False for an empty active list.
    virtual bool AreAllChallengesCompleted() const;
    /// The caravan waiting at an obstacle; none until the caravan tiers are built.
    virtual CaravanDefinition* GetActiveCaravan() const { return nullptr; }

private:
    std::vector<ChallengeDefinition*> Active() const;

    std::vector<ChallengeDefinition*> mvChallenges;
    /// What GetActiveChallenges last answered, rebuilt only by it.
    std::vector<ChallengeDefinition*> mvActiveChallenges;
};
