#pragma once
// The social network's facade over the Android bridge. Without a Java VM `IsSupported` is false and
// the bridge answers as an unreachable host: sign-ins false at once, queries false, the stored
// player as last delivered.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/social/IFacebook.h"

class FacebookManager {
public:
    /// Created on first use, destroyed at process exit.
    static FacebookManager* GetInstance();
    static bool IsSupported();

    void silentLogIn(std::function<void(bool)> callback) { mpImplementation->silentLogIn(std::move(callback)); }
    void logInWithUI(std::function<void(bool)> callback) { mpImplementation->logInWithUI(std::move(callback)); }
    void logInContinue(bool proceed) { mpImplementation->logInContinue(proceed); }
    void logOut() { mpImplementation->logOut(); }
    /// Logged in with the permissions the game asked for.
    bool isFullyAuthenticated() const { return mpImplementation->isFullyAuthenticated(); }
    void addCallbackForFullAuthentication(std::function<void()> callback) {
        mpImplementation->addCallbackForFullAuthentication(std::move(callback));
    }
    void clearCallbacksForFullAuthentication() { mpImplementation->clearCallbacksForFullAuthentication(); }
    /// Empty when none.
    std::string getUserID() const { return mpImplementation->getUserID(); }
    std::string getUserName() const { return mpImplementation->getUserName(); }
    bool isUserLoggedIn() const { return mpImplementation->isUserLoggedIn(); }
    /// The friends' ids as the platform delivered them at full authentication.
    std::vector<std::string> getUserFriendsIDs() const { return mpImplementation->getUserFriendsIDs(); }
    void sharePicture(const std::string& path, std::function<void(bool)> callback) {
        mpImplementation->sharePicture(path, std::move(callback));
    }
    void inviteFriends(std::function<void(bool)> callback) { mpImplementation->inviteFriends(std::move(callback)); }

private:
    FacebookManager();
    std::unique_ptr<IFacebook> mpImplementation;
};
