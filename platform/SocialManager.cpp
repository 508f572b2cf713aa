#include "platform/SocialManager.h"

SocialManager* SocialManager::spInstance = nullptr;

SocialManager* SocialManager::Create() {
    if (!spInstance) spInstance = new SocialManager();
    return spInstance;
}

SocialManager* SocialManager::GetInstance() { return spInstance; }

void SocialManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool SocialManager::performSocialServerAuthentication(bool, bool, int) { return false; }
