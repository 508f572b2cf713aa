/*
 * Hands out one lazily created session object and takes its login state from SocialManager.
 */
#include "platform/FacebookManager.h"

#include "platform/SocialManager.h"

FacebookManager* FacebookManager::GetInstance() {
    static FacebookManager* instance = new FacebookManager();
    return instance;
}

bool FacebookManager::isFullyAuthenticated() const { return SocialManager::isFacebookAuthenticated(); }
