#pragma once
// The sign-in offer of the social network (popup type 34): a heading, an explanation and one sign-in button.
// The button turns both menus off, opens the waiting popup and, at the first popup opened after it, starts
// an interactive sign-in pass of the social manager; when the pass ends, the popup closes and reports
// whether the social network is logged in. The close button, before that, reports a cancel instead.

#include <functional>

#include "core/popups/PopupData.h"
#include "platform/LoginPopupLayout.h"
#include "ui/popups/SRPopup.h"

class VRNEventListenerFunctional;

class LoginToFacebookPopupData : public PopupData {
public:
    LoginToFacebookPopupData(std::function<void(bool)> result, std::function<void()> cancel)
        : mResultCallback(std::move(result)), mCancelCallback(std::move(cancel)) {}
    std::function<void(bool)> mResultCallback;
    std::function<void()> mCancelCallback;
};

class LoginToFacebookPopup : public SRPopup {
public:
    /// Null (the popup deleted) when the layout cannot be built.
    static LoginToFacebookPopup* create(SRScene* scene, const std::function<void(bool)>& result,
                                        const std::function<void()>& cancel);
    /// Drops its authentication callbacks and a wait for the next popup that has not come.
    ~LoginToFacebookPopup() override;

    void SetInputEnabled(bool enabled) override;
    void onLoginClicked();
    void onCancelClicked();

    const LoginPopupNodes& GetNodes() const { return mNodes; }
    static const LoginPopupLook kLook;

private:
    explicit LoginToFacebookPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLoginToFacebook) {}
    bool init(const std::function<void(bool)>& result, const std::function<void()>& cancel);
    void onAuthenticated();

    std::function<void(bool)> mResultCallback;
    std::function<void()> mCancelCallback;
    LoginPopupNodes mNodes;
    VRNEventListenerFunctional* mpOpenedListener = nullptr;
};
