/*
 * Keeps one manager that only Create makes; Cleanup resets the pointer, so a later Create builds
 * anew.
 */
#include "platform/InstagramManager.h"

InstagramManager* InstagramManager::spInstance = nullptr;

InstagramManager* InstagramManager::Create() {
    if (!spInstance) spInstance = new InstagramManager();
    return spInstance;
}

InstagramManager* InstagramManager::GetInstance() { return spInstance; }

void InstagramManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}
