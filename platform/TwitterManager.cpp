/*
 * Keeps one instance: Create makes it once, and after Cleanup GetInstance gives null until the
 * next Create.
 */
#include "platform/TwitterManager.h"

TwitterManager* TwitterManager::spInstance = nullptr;

TwitterManager* TwitterManager::Create() {
    if (!spInstance) spInstance = new TwitterManager();
    return spInstance;
}

TwitterManager* TwitterManager::GetInstance() { return spInstance; }

void TwitterManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}
