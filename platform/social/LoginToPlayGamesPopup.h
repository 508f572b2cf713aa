#pragma once
// The sign-in offer of the games service (popup type 35): a heading, an explanation and one sign-in button,
// which starts an interactive games-service pass behind the waiting popup as the social network's popup
// does. A sign-in also settles where the save lives: a fresh start with a save in the cloud syncs it and
// restarts on the cloud; existing progress stays on the device; without a cloud save the game restarts
// with the storage switched.

#include <functional>

#include "core/popups/PopupData.h"
#include "platform/social/LoginPopupBase.h"

class LoginToPlayGamesPopupData : public PopupData {
public:
    LoginToPlayGamesPopupData(std::function<void(bool)> result, std::function<void()> cancel)
        : mResultCallback(std::move(result)), mCancelCallback(std::move(cancel)) {}
    std::function<void(bool)> mResultCallback;
    std::function<void()> mCancelCallback;
};

class LoginToPlayGamesPopup : public LoginPopupBase {
public:
    /// Null (the popup deleted) when the layout cannot be built.
    static LoginToPlayGamesPopup* create(SRScene* scene, const std::function<void(bool)>& result,
                                         const std::function<void()>& cancel);
    static const LoginPopupLook kLook;

private:
    friend class LoginPopupBase;
    explicit LoginToPlayGamesPopup(SRScene* scene) : LoginPopupBase(scene, kSRPopupTypeLoginToPlayGames, kLook) {}
    void startPass() override;
    void onAuthenticated() override;
};
