/*
 * Keeps one lazily created facade and forwards its calls to the Android implementation it owns.
 */
#include "platform/social/InstagramManager.h"

#include <utility>

#include "platform/social/InstagramImplementationAndroid.h"

InstagramManager* InstagramManager::spInstance = nullptr;

InstagramManager::InstagramManager() : mpImplementation(new InstagramImplementationAndroid()) {}

InstagramManager* InstagramManager::GetInstance() {
    if (!spInstance) spInstance = new InstagramManager();
    return spInstance;
}

// Clearing the pointer lets a later `GetInstance` build a new facade; with none built, the delete
// does nothing.
void InstagramManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool InstagramManager::canSharePicture() { return mpImplementation->canSharePicture(); }

void InstagramManager::sharePicture(const std::string& path, std::function<void(bool)> callback) {
    mpImplementation->sharePicture(path, std::move(callback));
}
