/*
 * Supplies the Facebook texts, button and pass for the shared sign-in popup, then closes it and
 * reports the login state.
 */
#include "platform/social/LoginToFacebookPopup.h"

#include "core/scene/SRScene.h"
#include "platform/social/SocialManager.h"

const LoginPopupLook LoginToFacebookPopup::kLook = {"fb_login_h",    "fb_login_t",    "mm_fb_login",
                                                    "fb_login_wait", kButtonBGColor6, false};

LoginToFacebookPopup* LoginToFacebookPopup::create(SRScene* scene, const std::function<void(bool)>& result,
                                                   const std::function<void()>& cancel) {
    return Made(new LoginToFacebookPopup(scene), result, cancel);
}

void LoginToFacebookPopup::startPass() { SocialManager::Create()->performFacebookServerAuthentication(false); }

void LoginToFacebookPopup::onAuthenticated() {
    if (!SRScene::IsPopupOnCurrentSceneStack(this)) return;
    // Copied because `close` may destroy the popup. The flag reported is the plain login state,
    // which does not require full authentication.
    const std::function<void(bool)> result = mResultCallback;
    close();
    if (result) result(SocialManager::isFacebookAuthenticated());
}
