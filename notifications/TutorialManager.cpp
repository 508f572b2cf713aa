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

bool TutorialManager::wasTutorialAlreadyPlayed(int) const { return false; }

void TutorialManager::tryToPlayTutorial(SRScene*, int type) { mvRequests.push_back(type); }
