#include "platform/SocialManager.h"

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"
#include "profile/Settings.h"

SocialManager* SocialManager::spInstance = nullptr;
SocialNetworkState SocialManager::sFacebook;
SocialNetworkState SocialManager::sPlayGames;

namespace {

// Read afresh at each call; before the settings exist nobody counts as protected.
bool ChildProtected() {
    const Settings* settings = Settings::GetInstance();
    return settings && settings->meCoppaMode == 2;
}

}  // namespace

SocialManager* SocialManager::Create() {
    if (!spInstance) spInstance = new SocialManager();
    return spInstance;
}

SocialManager* SocialManager::GetInstance() { return spInstance; }

void SocialManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool SocialManager::IsFacebookSupported() { return sFacebook.mbSupported && !ChildProtected(); }

bool SocialManager::IsPlayGamesSupported() { return sPlayGames.mbSupported && !ChildProtected(); }

void SocialManager::deauthenticateFacebook() { sFacebook.mbSignedIn = false; }

void SocialManager::deauthenticatePlayGames() {
    sPlayGames.mbSignedIn = false;
    ENGINE_LOG("SocialManager", "Deauthenticated play games");
    // Sent after the flag is cleared, so a listener that asks finds the player signed out, and
    // before the storage switch below.
    sendEvent(new VRNEvent("", kVRNEventPlayGamesDeauthenticated));
    const Settings* settings = Settings::GetInstance();
    if (settings && settings->meSelectedSaveStorage == 2) {
        if (CloudSaveManager* store = CloudSaveManager::GetInstance()) store->toggleSaveSource(true);
    }
}

void SocialManager::addAuthenticationCallback(const void* owner, std::function<void(int)> callback) {
    if (!callback) return;
    // Callbacks of one owner add up in order; registering again replaces nothing.
    mAuthenticationCallbacks[owner].push_back(std::move(callback));
}

void SocialManager::removeAuthenticationCallback(const void* owner) { mAuthenticationCallbacks.erase(owner); }

bool SocialManager::performSocialServerAuthentication(bool, bool, int) { return false; }
