/*
 * Offers the games service's sign-in and, once it succeeds, settles the save before reporting.
 * onAuthenticated picks one of four ends: not signed in, no save in the cloud, a fresh start with
 * a cloud save, or device progress beside a cloud save. The fresh start finishes in a callback
 * when the sync ends; the others finish at once. Each end closes the popup before it calls the
 * result.
 */
#include "platform/LoginToPlayGamesPopup.h"

#include "core/scene/SRScene.h"
#include "engine/base/Log.h"
#include "platform/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace {
constexpr const char* kTag = "LoginToPlayGamesPopup";
}  // namespace

const LoginPopupLook LoginToPlayGamesPopup::kLook = {"gpgs_login_h", "gpgs_login_t", "gpgs_signin", kButtonBGColor4,
                                                     true};

LoginToPlayGamesPopup* LoginToPlayGamesPopup::create(SRScene* scene, const std::function<void(bool)>& result,
                                                     const std::function<void()>& cancel) {
    auto* popup = new LoginToPlayGamesPopup(scene);
    if (!popup->init(result, cancel)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

LoginToPlayGamesPopup::~LoginToPlayGamesPopup() {
    if (SocialManager* social = SocialManager::GetInstance()) social->removeAuthenticationCallback(this);
    // The pending wait captures this popup and the address of its listener member, so it may not
    // outlive either.
    loginpopup::DropWait(mpOpenedListener);
}

bool LoginToPlayGamesPopup::init(const std::function<void(bool)>& result, const std::function<void()>& cancel) {
    if (!SRPopup::init()) return false;
    mResultCallback = result;
    mCancelCallback = cancel;
    return loginpopup::Build(
        *this, kLook, [this] { onLoginClicked(); }, [this] { onCancelClicked(); }, mNodes);
}

void LoginToPlayGamesPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    loginpopup::SetInputEnabled(mNodes, enabled);
}

void LoginToPlayGamesPopup::onLoginClicked() {
    loginpopup::WaitForNextPopup(
        *this, "gpgs_login_wait",
        [this] {
            SocialManager* social = SocialManager::Create();
            // Added before the pass begins, so that even an immediate answer reaches
            // onAuthenticated.
            social->addAuthenticationCallback(this, [this](SocialStatus) { onAuthenticated(); });
            social->performSecondarySocialServerAuthentication(false, kSecondarySocialPlayGames);
        },
        mpOpenedListener);
}

void LoginToPlayGamesPopup::close() {
    // mpScene is read before SelfDestroy, after which the popup may be freed; code that follows a
    // close() must use locals only.
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypeLoading);
    SelfDestroy();
}

void LoginToPlayGamesPopup::onAuthenticated() {
    if (!SRScene::IsPopupOnCurrentSceneStack(this)) return;
    const Profile* profile = Profile::GetInstance();
    // Without a profile this is false, so the player is treated as having progress to keep.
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
    // Checked before freshStart: with no save in the cloud there is nothing to sync, and new and
    // existing players take the same path.
    if (!store->isAnySaveAlreadyInCloud()) {
        close();
        // store and result are locals, so they remain usable after the popup has closed.
        store->toggleSaveSource(true);
        if (result) result(true);
        return;
    }
    if (freshStart) {
        // The cloud's progress replaces the fresh one once it is here; the popup waits for it.
        store->syncCloudSave([this, store, result] {
            // The popup can leave the stack while the sync runs; then the save source is not
            // switched and no result is reported.
            if (!SRScene::IsPopupOnCurrentSceneStack(this)) return;
            close();
            store->toggleSaveSource(true);
            if (result) result(true);
        });
        return;
    }
    // Progress on the device stays there: the storage, when never chosen, becomes the device's.
    if (Settings* settings = Settings::GetInstance(); settings && settings->meSelectedSaveStorage == 0) {
        // Only 0 is turned into 1; any other value is an earlier choice, which stays and needs no
        // saving.
        settings->meSelectedSaveStorage = 1;
        settings->Save();
    }
    close();
    if (result) result(true);
}

void LoginToPlayGamesPopup::onCancelClicked() {
    // The callback is copied out because closing may destroy the member that holds it.
    const std::function<void()> cancel = mCancelCallback;
    SelfDestroy();
    if (cancel) cancel();
}
