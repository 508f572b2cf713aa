#pragma once
// The sign-in offer of the games service (popup type 35): a heading, an explanation and one sign-in button,
// which starts an interactive games-service pass behind the waiting popup as the social network's popup
// does. A sign-in also settles where the save lives: a fresh start with a save in the cloud syncs it and
// restarts on the cloud; existing progress stays on the device; without a cloud save the game restarts
// with the storage switched.

#include <functional>

#include "core/popups/PopupData.h"
#include "platform/LoginPopupLayout.h"
#include "ui/popups/SRPopup.h"

class VRNEventListenerFunctional;

class LoginToPlayGamesPopupData : public PopupData {
public:
    LoginToPlayGamesPopupData(std::function<void(bool)> result, std::function<void()> cancel)
        : mResultCallback(std::move(result)), mCancelCallback(std::move(cancel)) {}
    std::function<void(bool)> mResultCallback;
    std::function<void()> mCancelCallback;
};

class LoginToPlayGamesPopup : public SRPopup {
public:
    /// Null (the popup deleted) when the layout cannot be built.
    static LoginToPlayGamesPopup* create(SRScene* scene, const std::function<void(bool)>& result,
                                         const std::function<void()>& cancel);
    /// Drops its authentication callbacks and a wait for the next popup that has not come.
    ~LoginToPlayGamesPopup() override;

    void SetInputEnabled(bool enabled) override;
    void onLoginClicked();
    void onCancelClicked();

    const LoginPopupNodes& GetNodes() const { return mNodes; }
    static const LoginPopupLook kLook;

private:
    explicit LoginToPlayGamesPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLoginToPlayGames) {}
    bool init(const std::function<void(bool)>& result, const std::function<void()>& cancel);
    void onAuthenticated();
    /// Destroys the waiting popup and this one.
    void close();

    std::function<void(bool)> mResultCallback;
    std::function<void()> mCancelCallback;
    LoginPopupNodes mNodes;
    VRNEventListenerFunctional* mpOpenedListener = nullptr;
};
