/*
 * Keeps one lazily made facade and forwards each share, callback included, to the implementation
 * it owns. `Cleanup` invalidates pointers handed out earlier; the next `GetInstance` makes a new
 * facade.
 */
#include "platform/social/TwitterManager.h"

#include <utility>

#include "platform/social/TwitterImplementationAndroid.h"

TwitterManager* TwitterManager::spInstance = nullptr;

TwitterManager::TwitterManager() : mpImplementation(new TwitterImplementationAndroid()) {}

TwitterManager* TwitterManager::GetInstance() {
    if (!spInstance) spInstance = new TwitterManager();
    return spInstance;
}

void TwitterManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

void TwitterManager::sharePicture(const std::string& path, std::function<void(bool)> callback) {
    mpImplementation->sharePicture(path, std::move(callback));
}
