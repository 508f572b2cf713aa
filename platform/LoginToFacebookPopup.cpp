/*
 * Offers the social network's sign-in and passes its outcome to one of two callbacks. A press goes
 * through loginpopup::WaitForNextPopup to the social manager, whose answer comes back in
 * onAuthenticated; the close button leads straight to onCancelClicked. Both ends copy the stored
 * callback, close the popup and only then call the copy.
 */
#include "platform/LoginToFacebookPopup.h"

#include "core/scene/SRScene.h"
#include "platform/SocialManager.h"

const LoginPopupLook LoginToFacebookPopup::kLook = {"fb_login_h", "fb_login_t", "mm_fb_login", kButtonBGColor6, false};

LoginToFacebookPopup* LoginToFacebookPopup::create(SRScene* scene, const std::function<void(bool)>& result,
                                                   const std::function<void()>& cancel) {
    auto* popup = new LoginToFacebookPopup(scene);
    if (!popup->init(result, cancel)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

LoginToFacebookPopup::~LoginToFacebookPopup() {
    // The registered callback captures this popup, so it must be gone before the popup is.
    if (SocialManager* social = SocialManager::GetInstance()) social->removeAuthenticationCallback(this);
    loginpopup::DropWait(mpOpenedListener);
}

bool LoginToFacebookPopup::init(const std::function<void(bool)>& result, const std::function<void()>& cancel) {
    if (!SRPopup::init()) return false;
    mResultCallback = result;
    mCancelCallback = cancel;
    return loginpopup::Build(
        *this, kLook, [this] { onLoginClicked(); }, [this] { onCancelClicked(); }, mNodes);
}

void LoginToFacebookPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    loginpopup::SetInputEnabled(mNodes, enabled);
}

void LoginToFacebookPopup::onLoginClicked() {
    loginpopup::WaitForNextPopup(
        *this, "fb_login_wait",
        [this] {
            SocialManager* social = SocialManager::Create();
            // Registered before the pass starts, so that an answer given at once is not missed.
            social->addAuthenticationCallback(this, [this](SocialStatus) { onAuthenticated(); });
            social->performFacebookServerAuthentication(false);
        },
        mpOpenedListener);
}

void LoginToFacebookPopup::onAuthenticated() {
    // The registration lasts until the destructor, so an answer can still arrive after the popup
    // has left the stack.
    if (!SRScene::IsPopupOnCurrentSceneStack(this)) return;
    // SelfDestroy may free the popup and this member with it, hence the copy.
    const std::function<void(bool)> result = mResultCallback;
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypeLoading);
    SelfDestroy();
    if (result) result(SocialManager::isFacebookAuthenticated());
}

void LoginToFacebookPopup::onCancelClicked() {
    const std::function<void()> cancel = mCancelCallback;
    SelfDestroy();
    if (cancel) cancel();
}
