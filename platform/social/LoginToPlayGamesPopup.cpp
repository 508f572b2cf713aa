/*
 * Starts an interactive Play Games pass and, once it ends, decides which save the player goes on
 * with. A failed sign-in closes the popup and reports false. A successful one closes it at once,
 * or waits for the cloud save first when a fresh start finds one there.
 */
#include "platform/social/LoginToPlayGamesPopup.h"

#include "core/scene/SRScene.h"
#include "engine/base/Log.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace {
constexpr const char* kTag = "LoginToPlayGamesPopup";
}  // namespace

const LoginPopupLook LoginToPlayGamesPopup::kLook = {"gpgs_login_h",    "gpgs_login_t",  "gpgs_signin",
                                                     "gpgs_login_wait", kButtonBGColor4, true};

LoginToPlayGamesPopup* LoginToPlayGamesPopup::create(SRScene* scene, const std::function<void(bool)>& result,
                                                     const std::function<void()>& cancel) {
    return Made(new LoginToPlayGamesPopup(scene), result, cancel);
}

void LoginToPlayGamesPopup::startPass() {
    SocialManager::Create()->performSecondarySocialServerAuthentication(false, kSecondarySocialPlayGames);
}

void LoginToPlayGamesPopup::onAuthenticated() {
    if (!SRScene::IsPopupOnCurrentSceneStack(this)) return;
    const Profile* profile = Profile::GetInstance();
    // Without a profile this is false, so the player is treated as having progress and the cloud
    // save is not synced over it.
    const bool freshStart = profile && profile->IsFreshStart;
    const bool signedIn = SocialManager::isPlayGamesAuthenticated();
    ENGINE_LOG(kTag, "IsFreshStart %d", freshStart ? 1 : 0);
    ENGINE_LOG(kTag, "IsGPSAuthenticated %d", signedIn ? 1 : 0);
    const std::function<void(bool)> result = mResultCallback;
    if (!signedIn) {
        close();
        if (result) result(false);
        return;
    }
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store->isAnySaveAlreadyInCloud()) {
        close();
        store->toggleSaveSource(true);
        if (result) result(true);
        return;
    }
    if (freshStart) {
        // The cloud's progress replaces the fresh one once it is here; the popup waits for it.
        store->syncCloudSave([this, store, result] {
            // Checked again because the popup can leave the stack while the sync runs; then
            // neither the save source nor the result callback is touched.
            if (!SRScene::IsPopupOnCurrentSceneStack(this)) return;
            close();
            store->toggleSaveSource(true);
            if (result) result(true);
        });
        return;
    }
    // Progress on the device stays there: the storage, when never chosen, becomes the device's.
    if (Settings* settings = Settings::GetInstance(); settings && settings->meSelectedSaveStorage == 0) {
        settings->meSelectedSaveStorage = 1;
        settings->Save();
    }
    close();
    if (result) result(true);
}
