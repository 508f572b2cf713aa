#include "challenges/ChallengeManager.h"

#include "data/ChallengeDefinition.h"
#include "profile/Profile.h"

ChallengeManager* ChallengeManager::spInstance = nullptr;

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

ChallengeDefinition* ChallengeManager::GetChallenge(int id) const {
    auto found = mmChallenges.find(id);
    return found == mmChallenges.end() ? nullptr : found->second;
}

void ChallengeManager::ValidateUnlockPuzzleChallenges() {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    constexpr int kRewardTile = 3;
    for (const auto& [id, challenge] : mmChallenges) {
        if (!challenge) continue;
        for (const auto& [kind, value] : challenge->mvRewards) {
            if (kind == kRewardTile && profile->IsPuzzleUnlocked(value)) {
                profile->AddOneTimeChallengeToBeSkipped(id);
                break;
            }
        }
    }
}
