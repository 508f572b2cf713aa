#include "challenges/EndlessChallengeManager.h"

#include <algorithm>

namespace {
constexpr int kStateFinished = 3;
constexpr int kStateClaimed = 4;

bool AllInState(const std::vector<ChallengeDefinition*>& list, int state) {
    return std::all_of(list.begin(), list.end(), [state](const ChallengeDefinition* c) { return c->miState == state; });
}
}  // namespace

EndlessChallengeManager::~EndlessChallengeManager() {
    for (auto& entry : mmChallenges) delete entry.second;
}

void EndlessChallengeManager::AddNewChallenge(ChallengeDefinition* challenge) {
    if (challenge) mmChallenges.emplace(challenge->miID, challenge);
}

ChallengeDefinition* EndlessChallengeManager::GetChallenge(int id) const {
    auto found = mmChallenges.find(id);
    return found == mmChallenges.end() ? nullptr : found->second;
}

const std::vector<ChallengeDefinition*>* EndlessChallengeManager::ListOf(int villageId) const {
    auto found = mmVillageChallenges.find(villageId);
    return found == mmVillageChallenges.end() ? nullptr : &found->second;
}

ChallengeDefinition* EndlessChallengeManager::GetChallenge(int index, ChallengeMode, int villageId) const {
    const auto* list = ListOf(villageId);
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<size_t>(index)];
}

std::vector<ChallengeDefinition*>* EndlessChallengeManager::GetActiveChallenges(ChallengeMode, int villageId) {
    auto found = mmVillageChallenges.find(villageId);
    return found == mmVillageChallenges.end() ? nullptr : &found->second;
}

bool EndlessChallengeManager::HandleCommonEvent(const VRNEvent*) { return false; }

void EndlessChallengeManager::SetChallengeClaimed(ChallengeDefinition* challenge) {
    if (challenge) challenge->miState = kStateClaimed;
}

int EndlessChallengeManager::GetCurrentTierIDForVillage(int villageId) const {
    const auto* list = ListOf(villageId);
    return list && !list->empty() ? list->front()->miTier : -1;
}

int EndlessChallengeManager::GetActiveChallengesCountForVillage(int villageId) const {
    const auto* list = ListOf(villageId);
    return list ? static_cast<int>(list->size()) : 0;
}

int EndlessChallengeManager::GetCompletedChallengesCountForVillage(int villageId) const {
    const auto* list = ListOf(villageId);
    if (!list) return 0;
    return static_cast<int>(
        std::count_if(list->begin(), list->end(), [](const ChallengeDefinition* c) { return c->mbFinished; }));
}

bool EndlessChallengeManager::IsTierFinished(int villageId) const {
    const auto* list = ListOf(villageId);
    return list && AllInState(*list, kStateFinished);
}

bool EndlessChallengeManager::IsTierClaimed(int villageId) const {
    const auto* list = ListOf(villageId);
    return list && AllInState(*list, kStateClaimed);
}
