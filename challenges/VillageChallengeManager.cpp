#include "challenges/VillageChallengeManager.h"

#include <algorithm>

#include "profile/Profile.h"

namespace {

constexpr int kStateClaimed = 4;
constexpr int kStateFinished = 3;

int CountFinished(const std::vector<ChallengeDefinition*>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [](const ChallengeDefinition* challenge) { return challenge->mbFinished; }));
}

ChallengeDefinition* At(const std::vector<ChallengeDefinition*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

VillageChallengeManager::~VillageChallengeManager() {
    for (auto& entry : mmChallenges) delete entry.second;
}

void VillageChallengeManager::AddNewChallenge(ChallengeDefinition* challenge) {
    if (challenge) mmChallenges.emplace(challenge->miID, challenge);
}

ChallengeDefinition* VillageChallengeManager::GetChallenge(int id) const {
    auto found = mmChallenges.find(id);
    return found == mmChallenges.end() ? nullptr : found->second;
}

ChallengeDefinition* VillageChallengeManager::GetChallenge(int index, ChallengeMode mode, int) const {
    if (mode == 1) return At(mvStoryChallenges, index);
    if (mode == 0) return At(mvGenericChallenges, index);
    return nullptr;
}

std::vector<ChallengeDefinition*>* VillageChallengeManager::GetActiveChallenges(ChallengeMode mode, int) {
    return mode == 0 ? &mvGenericChallenges : &mvStoryChallenges;
}

void VillageChallengeManager::ForceSetChallengesSeen() {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    for (const ChallengeDefinition* challenge : mvGenericChallenges)
        profile->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeChallenges, challenge->miID, true, -1);
}

bool VillageChallengeManager::HandleCommonEvent(const VRNEvent*) { return false; }

int VillageChallengeManager::Save(rapidjson::Value&, rapidjson::Document&) { return 0; }

int VillageChallengeManager::Load(const rapidjson::Value&) { return 1; }

void VillageChallengeManager::CollectChallengeReward(ChallengeDefinition* challenge) {
    if (challenge) challenge->miState = kStateClaimed;
}

int VillageChallengeManager::GetActiveChallengesCount(ChallengeMode mode) const {
    if (mode == 1) return static_cast<int>(mvStoryChallenges.size());
    if (mode == 0) return static_cast<int>(mvGenericChallenges.size());
    return 0;
}

int VillageChallengeManager::GetCompletedChallengeCount(ChallengeMode mode) const {
    if (mode == 0) return CountFinished(mvGenericChallenges);
    if (mode == 1) return CountFinished(mvStoryChallenges);
    if (mode == ChallengeDefinition::kModeNone)
        return CountFinished(mvGenericChallenges) + CountFinished(mvStoryChallenges);
    return 0;
}

std::vector<ChallengeDefinition*> VillageChallengeManager::GetCompletedGenericChallengesButNotCollected() const {
    std::vector<ChallengeDefinition*> waiting;
    for (ChallengeDefinition* challenge : mvGenericChallenges)
        if (challenge->mbFinished && challenge->miState == kStateFinished) waiting.push_back(challenge);
    return waiting;
}

int VillageChallengeManager::GetRemainingStoryChallengesCount() const {
    return static_cast<int>(std::count_if(mvStoryChallenges.begin(), mvStoryChallenges.end(),
                                          [](const ChallengeDefinition* c) { return c->miState != kStateClaimed; }));
}
