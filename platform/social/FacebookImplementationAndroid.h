#pragma once
// The social-network bridge: the host layer's FacebookAppLifecycleListener through JNI. The host
// answers through three natives from its own threads; each is handed to the main thread, where it
// reaches the process-wide state below. Every instance shares that state.
//
// A sign-in or invitation waits in its slot, replacing (and destroying uncalled) the one before;
// the slot keeps its callback, so every later answer of the host calls it again until the next
// request. The player's id, name and friends change only with the next full authentication, which
// runs the waiting full-authentication callbacks first: they still see the previous player.

#include <functional>
#include <string>
#include <vector>

#include "platform/social/IFacebook.h"

class FacebookImplementationAndroid final : public IFacebook {
public:
    static constexpr const char* kListenerClass = "FacebookAppLifecycleListener";

    /// The host's natives bound to the listener class, as the device's load hook does; false when
    /// the class cannot be reached.
    static bool BindNatives();

    void silentLogIn(std::function<void(bool)> callback) override;
    void logInWithUI(std::function<void(bool)> callback) override;
    void logOut() override;
    /// Through the share sheet, with the path's localised text.
    void sharePicture(std::string path, std::function<void(bool)> callback) override;
    void inviteFriends(std::function<void(bool)> callback) override;
    bool isFullyAuthenticated() const override;
    /// Kept until the next full authentication, even when the host already reports one.
    void addCallbackForFullAuthentication(std::function<void()> callback) override;
    void clearCallbacksForFullAuthentication() override;
    bool isUserLoggedIn() const override;
    std::string getUserID() const override;
    std::string getUserName() const override;
    std::vector<std::string> getUserFriendsIDs() const override;

    /// On the main thread, the natives' work: the log-in slot's callback with the flag.
    static void OnSessionStatus(bool loggedIn);
    /// The invitation slot's callback with the flag.
    static void OnInviteFriend(bool sent);
    /// The waiting full-authentication callbacks, then the player's new name, id and friends.
    static void OnFullyAuthenticated(const std::string& userName, const std::string& userId,
                                     const std::vector<std::string>& friendIds);
    /// The shared state back to a fresh process's: empty slots, list and player.
    static void ResetSharedState();

private:
    void logIn(bool silent, std::function<void(bool)> callback);
};
