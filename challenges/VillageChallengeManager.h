#pragma once
// The village's challenge manager (type 0): the generic and story challenges of the bound village,
// saved inside the village document. Its pool, tiers, objectives and claims are not built yet: it
// owns the generic and story records it is given, keeps both lists empty, saves nothing, finds no
// saved lists, and a claim only marks the challenge claimed.

#include <rapidjson/document.h>

#include <map>
#include <vector>

#include "challenges/ChallengeManagerInterface.h"

class VillageDefinition;

class VillageChallengeManager : public ChallengeManagerInterface {
public:
    VillageChallengeManager() = default;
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
    bool HandleCommonEvent(const VRNEvent* event) override;
    void RegisterCommonEvents() override {}

    // What the hub asks of it; virtual so that a recording manager can stand in for it.
    virtual void ChangeVillage(VillageDefinition* village) { mpVillage = village; }
    /// 0: written.
    virtual int Save(rapidjson::Value& object, rapidjson::Document& document);
    /// 1: nothing saved to read.
    virtual int Load(const rapidjson::Value& object);
    virtual void CollectChallengeReward(ChallengeDefinition* challenge);
    virtual void ValidateChallenges() {}
    virtual int GetActiveChallengesCount(ChallengeMode mode) const;
    /// The finished ones: mode 0 generic, 1 story, 5 both.
    virtual int GetCompletedChallengeCount(ChallengeMode mode) const;
    /// Finished and not claimed (state 3), in list order.
    virtual std::vector<ChallengeDefinition*> GetCompletedGenericChallengesButNotCollected() const;
    /// Story challenges of the bound village not claimed yet.
    virtual int GetRemainingStoryChallengesCount() const;
    virtual int GetGenericChallengesPoolSize() const { return static_cast<int>(mvEnabledPool.size()); }

private:
    VillageDefinition* mpVillage = nullptr;
    std::map<int, ChallengeDefinition*> mmChallenges;
    std::vector<ChallengeDefinition*> mvGenericChallenges;
    std::vector<ChallengeDefinition*> mvStoryChallenges;
    std::vector<ChallengeDefinition*> mvEnabledPool;
};
