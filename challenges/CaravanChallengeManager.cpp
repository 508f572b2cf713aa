#include "challenges/CaravanChallengeManager.h"

#include <algorithm>

namespace {
constexpr int kStateActive = 1;
constexpr int kStateClaimed = 4;
}  // namespace

CaravanChallengeManager::~CaravanChallengeManager() {
    for (ChallengeDefinition* challenge : mvChallenges) delete challenge;
}

void CaravanChallengeManager::AddNewChallenge(ChallengeDefinition* challenge) {
    if (challenge && std::find(mvChallenges.begin(), mvChallenges.end(), challenge) == mvChallenges.end())
        mvChallenges.push_back(challenge);
}

ChallengeDefinition* CaravanChallengeManager::GetChallenge(int id) const {
    auto found = std::find_if(mvChallenges.rbegin(), mvChallenges.rend(),
                              [id](const ChallengeDefinition* challenge) { return challenge->miID == id; });
    return found == mvChallenges.rend() ? nullptr : *found;
}

std::vector<ChallengeDefinition*> CaravanChallengeManager::Active() const {
    std::vector<ChallengeDefinition*> active;
    for (ChallengeDefinition* challenge : mvChallenges)
        if (challenge->miState == kStateActive) active.push_back(challenge);
    std::stable_sort(active.begin(), active.end(),
                     [](const ChallengeDefinition* a, const ChallengeDefinition* b) { return a->miID < b->miID; });
    return active;
}

ChallengeDefinition* CaravanChallengeManager::GetChallenge(int index, ChallengeMode, int) const {
    const auto active = Active();
    return index >= 0 && index < static_cast<int>(active.size()) ? active[static_cast<size_t>(index)] : nullptr;
}

std::vector<ChallengeDefinition*>* CaravanChallengeManager::GetActiveChallenges(ChallengeMode, int) {
    mvActiveChallenges = Active();
    return &mvActiveChallenges;
}

bool CaravanChallengeManager::HandleCommonEvent(const VRNEvent*) { return false; }

void CaravanChallengeManager::SetChallengeClaimed(ChallengeDefinition* challenge) {
    if (challenge) challenge->miState = kStateClaimed;
}

int CaravanChallengeManager::GetActiveChallengesCount() const { return static_cast<int>(Active().size()); }

int CaravanChallengeManager::GetCompletedChallengesCount() const {
    const auto active = Active();
    return static_cast<int>(
        std::count_if(active.begin(), active.end(), [](const ChallengeDefinition* c) { return c->mbFinished; }));
}

bool CaravanChallengeManager::AreAllChallengesCompleted() const {
    const auto active = Active();
    return !active.empty() &&
           std::all_of(active.begin(), active.end(), [](const ChallengeDefinition* c) { return c->mbFinished; });
}
