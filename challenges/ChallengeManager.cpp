#include "challenges/ChallengeManager.h"

#include "data/ChallengeDefinition.h"
#include "profile/Profile.h"

ChallengeManager* ChallengeManager::spInstance = nullptr;
ChallengeManager::RoyalQuestsStandIn ChallengeManager::sRoyalQuests;

ChallengeManager* ChallengeManager::Create() {
    if (!spInstance) spInstance = new ChallengeManager();
    return spInstance;
}

void ChallengeManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

ChallengeManager::~ChallengeManager() {
    for (auto& entry : mmChallenges) delete entry.second;
}

bool ChallengeManager::AddNewChallenge(ChallengeDefinition* challenge) {
    if (!challenge) return false;
    return mmChallenges.emplace(challenge->miID, challenge).second;
}

ChallengeDefinition* ChallengeManager::GetChallenge(int, int, int) const { return nullptr; }

ChallengeDefinition* ChallengeManager::GetChallenge(int id) const {
    auto found = mmChallenges.find(id);
    return found == mmChallenges.end() ? nullptr : found->second;
}

std::vector<ChallengeDefinition*> ChallengeManager::GetActiveChallenges(int mode, int village) const {
    (void)village;
    std::vector<ChallengeDefinition*> active;
    if (mode != 3) return active;
    for (const auto& [id, challenge] : mmChallenges)
        if (challenge->meChallengeMode == mode && challenge->miState == 1) active.push_back(challenge);
    return active;
}

namespace {

// Reward kind 3 pays the tile whose id is its value.
bool RewardsTile(const ChallengeDefinition& challenge, int puzzleId) {
    for (const auto& reward : challenge.mvRewards)
        if (reward.first == 3 && reward.second == puzzleId) return true;
    return false;
}

}  // namespace

void ChallengeManager::MarkChallengesWithUnlockPuzzleRewardAsToBeSkipped(int puzzleId) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    for (const auto& entry : mmChallenges)
        if (RewardsTile(*entry.second, puzzleId)) profile->AddOneTimeChallengeToBeSkipped(entry.first);
}

void ChallengeManager::ValidateUnlockPuzzleChallenges() {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    for (const auto& entry : mmChallenges) {
        for (const auto& reward : entry.second->mvRewards) {
            if (reward.first == 3 && profile->IsPuzzleUnlocked(reward.second)) {
                profile->AddOneTimeChallengeToBeSkipped(entry.first);
                break;
            }
        }
    }
}
