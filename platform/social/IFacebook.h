#pragma once
// The social network as a platform offers it: sign-in, the player's ids and friends, invitations
// and sharing. Slots in this order; an implementation answers as an unreachable host where it must.

#include <functional>
#include <string>
#include <vector>

class IFacebook {
public:
    virtual ~IFacebook() = default;
    virtual void silentLogIn(std::function<void(bool)> callback) = 0;
    virtual void logInWithUI(std::function<void(bool)> callback) = 0;
    /// Nothing unless a platform needs a second step.
    virtual void logInContinue(bool /*proceed*/) {}
    virtual void logOut() = 0;
    virtual void sharePicture(std::string path, std::function<void(bool)> callback) = 0;
    virtual void inviteFriends(std::function<void(bool)> callback) = 0;
    virtual bool isFullyAuthenticated() const = 0;
    virtual void addCallbackForFullAuthentication(std::function<void()> callback) = 0;
    virtual void clearCallbacksForFullAuthentication() = 0;
    virtual bool isUserLoggedIn() const = 0;
    virtual std::string getUserID() const = 0;
    virtual std::string getUserName() const = 0;
    virtual std::vector<std::string> getUserFriendsIDs() const = 0;
};
