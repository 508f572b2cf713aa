#pragma once
// The sign-in offer of the social network (popup type 34) and its payload. Declared for the base scene's popup
// factory; building it comes with the social services, and until then `create` builds nothing.

#include <functional>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class LoginToFacebookPopupData : public PopupData {
public:
    LoginToFacebookPopupData(std::function<void(bool)> result, std::function<void()> cancel)
        : mResultCallback(std::move(result)), mCancelCallback(std::move(cancel)) {}
    std::function<void(bool)> mResultCallback;
    std::function<void()> mCancelCallback;
};

class LoginToFacebookPopup : public SRPopup {
public:
    static LoginToFacebookPopup* create(SRScene*, const std::function<void(bool)>&, const std::function<void()>&) {
        return nullptr;
    }
    void SetInputEnabled(bool) override {}

private:
    explicit LoginToFacebookPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLoginToFacebook) {}
};
