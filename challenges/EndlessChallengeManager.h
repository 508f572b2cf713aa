#pragma once
// The endless villages' challenge manager (type 2): per finished village the list of its current
// endless tier, saved in "endlessVillages.vrn". Event 195 fills a village's list with the tier's
// challenges not yet enabled, unfinished and not skip-listed, once the former list is all
// finished; the current village's list progresses; a claim takes a challenge off the list, and the
// last one announces the tier done. Counts are not clamped to the objective.

#include <map>
#include <vector>

#include "challenges/ChallengeManagerInterface.h"
#include "core/persistence/ISerializable.h"

class ChallengeManager;
struct PuzzlesCollectedData;

class EndlessChallengeManager : public ChallengeManagerInterface, public ISerializable {
public:
    static constexpr const char* kDocumentName = "endlessVillages.vrn";

    explicit EndlessChallengeManager(ChallengeManager* hub = nullptr) { (void)hub; }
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
    /// Never consumes an event.
    bool HandleCommonEvent(const VRNEvent* event) override;
    void RegisterCommonEvents() override;

    // What the hub asks of it; virtual so that a recording manager can stand in for it.
    /// 0: written (a store that refuses the text is logged).
    int Save() override;
    /// 0 loaded (or loaded before), 1 no document, 3 a document that does not parse.
    int Load() override;
    virtual void SetChallengeClaimed(ChallengeDefinition* challenge);
    /// The tier of the first challenge of the village's list; -1 without one.
    virtual int GetCurrentTierIDForVillage(int villageId) const;
    virtual int GetActiveChallengesCountForVillage(int villageId) const;
    virtual int GetCompletedChallengesCountForVillage(int villageId) const;
    /// False without an entry; an empty list is finished and claimed.
    virtual bool IsTierFinished(int villageId) const;
    virtual bool IsTierClaimed(int villageId) const;
    /// Drops the skip-listed challenges from the village's list, then the tier-finish check.
    virtual void ValidateChallenges(int villageId);

    void ChangeChallengeTier(int villageId, int tierId);
    /// True when any challenge changed.
    bool ProcessChallenge(const VRNEvent* event);
    bool IncreaseChallengeCurrentObjective(ChallengeType type, float objective, float amount);
    bool IncreaseChallengeCurrentObjective(ChallengeType type, const PuzzlesCollectedData& tiles);
    void CheckTierFinishConditions(int villageId);
    bool IsLoaded() const { return mbLoaded; }

    static bool compareDisplayPrioritySortEndless(const ChallengeDefinition* a, const ChallengeDefinition* b);

private:
    const std::vector<ChallengeDefinition*>* ListOf(int villageId) const;
    /// The profile's current village's list, or none.
    std::vector<ChallengeDefinition*>* CurrentList();
    void Finish(ChallengeDefinition* challenge, bool notify);
    void ResetChallenges(std::span<const ChallengeType> types);
    void FinishEndOfYearChallenges();

    std::map<int, ChallengeDefinition*> mmChallenges;
    std::map<int, std::vector<ChallengeDefinition*>> mmVillageChallenges;
    bool mbLoaded = false;
};
