#include "notifications/TutorialManager.h"

TutorialManager* TutorialManager::spInstance = nullptr;

TutorialManager* TutorialManager::Create() {
    if (!spInstance) spInstance = new TutorialManager();
    return spInstance;
}

void TutorialManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool TutorialManager::wasTutorialAlreadyPlayed(int type) const { return getTutorialTypePlayedCount(type) > 0; }

int TutorialManager::getTutorialTypePlayedCount(int type) const {
    const auto found = mmTutorialPlaysCounts.find(type);
    return found == mmTutorialPlaysCounts.end() ? 0 : found->second;
}

void TutorialManager::tryToPlayTutorial(SRScene*, int type) {
    if (!wasTutorialAlreadyPlayed(type)) mvRequests.push_back(type);
}
