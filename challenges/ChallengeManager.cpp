#include "challenges/ChallengeManager.h"

#include "data/ChallengeDefinition.h"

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
