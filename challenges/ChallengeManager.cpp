#include "challenges/ChallengeManager.h"

ChallengeManager* ChallengeManager::spInstance = nullptr;

ChallengeManager* ChallengeManager::Create() {
    if (!spInstance) spInstance = new ChallengeManager();
    return spInstance;
}

void ChallengeManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}
