#pragma once
// The sign-in offer of the social network (popup type 34): a heading, an explanation and one sign-in button.
// The button turns both menus off, opens the waiting popup and, at the first popup opened after it, starts
// an interactive sign-in pass of the social manager; when the pass ends, the popup closes and reports
// whether the social network is logged in. The close button, before that, reports a cancel instead.

#include <functional>

#include "core/popups/PopupData.h"
#include "platform/social/LoginPopupBase.h"

class LoginToFacebookPopupData : public PopupData {
public:
    LoginToFacebookPopupData(std::function<void(bool)> result, std::function<void()> cancel)
        : mResultCallback(std::move(result)), mCancelCallback(std::move(cancel)) {}
    std::function<void(bool)> mResultCallback;
    std::function<void()> mCancelCallback;
};

class LoginToFacebookPopup : public LoginPopupBase {
public:
    /// Null (the popup deleted) when the layout cannot be built.
    static LoginToFacebookPopup* create(SRScene* scene, const std::function<void(bool)>& result,
                                        const std::function<void()>& cancel);
    static const LoginPopupLook kLook;

private:
    friend class LoginPopupBase;
    explicit LoginToFacebookPopup(SRScene* scene) : LoginPopupBase(scene, kSRPopupTypeLoginToFacebook, kLook) {}
    void startPass() override;
    void onAuthenticated() override;
};
