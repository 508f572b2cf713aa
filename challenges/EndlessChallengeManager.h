#pragma once
// The endless villages' challenge manager (type 2): per finished village a list of the current
// tier's challenges, saved in "endlessVillages.vrn". Its tiers, objectives and document are not
// built yet: it owns the records it is given, keeps no village's list, saves nothing, finds no
// document, and a claim only marks the challenge claimed.

#include <map>
#include <vector>

#include "challenges/ChallengeManagerInterface.h"

class EndlessChallengeManager : public ChallengeManagerInterface {
public:
    EndlessChallengeManager() = default;
    ~EndlessChallengeManager() override;

    ChallengeManagerType GetChallengeManagerType() const override { return kChallengeManagerEndless; }
    /// An id already present keeps its first record.
    void AddNewChallenge(ChallengeDefinition* challenge) override;
    ChallengeDefinition* GetChallenge(int id) const override;
    /// The index-th challenge of the village's list; none without an entry or out of range.
    ChallengeDefinition* GetChallenge(int index, ChallengeMode mode, int villageId) const override;
    /// The village's list, or none without an entry.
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
    /// The tier of the first challenge of the village's list; -1 without one.
    virtual int GetCurrentTierIDForVillage(int villageId) const;
    virtual int GetActiveChallengesCountForVillage(int villageId) const;
    virtual int GetCompletedChallengesCountForVillage(int villageId) const;
    /// False without an entry; an empty list is finished and claimed.
    virtual bool IsTierFinished(int villageId) const;
    virtual bool IsTierClaimed(int villageId) const;
    virtual void ValidateChallenges(int villageId) { (void)villageId; }

private:
    const std::vector<ChallengeDefinition*>* ListOf(int villageId) const;

    std::map<int, ChallengeDefinition*> mmChallenges;
    std::map<int, std::vector<ChallengeDefinition*>> mmVillageChallenges;
};
