#pragma once
// Coordinates the social network, the games service and the server sign-in. Until the platform bridges exist this
// desktop build has no such service: each network answers through a stand-in state that says it is unsupported and
// signed out, which hosts and tests may set to play a device that has one. Child-protection mode (the settings'
// `meCoppaMode` 2) makes both networks unusable whatever the stand-in says.
//
// Authentication callbacks are kept per owner (an address, compared as one) so that a popup that registered some
// can drop all of them from its destructor.

#include <functional>
#include <map>
#include <vector>

/// What one network's bridge answers.
struct SocialNetworkState {
    bool mbSupported = false;
    bool mbSignedIn = false;
};

class SocialManager {
public:
    static SocialNetworkState sFacebook;
    static SocialNetworkState sPlayGames;

    static SocialManager* Create();
    /// Null before Create.
    static SocialManager* GetInstance();
    /// Drops the callbacks without calling them.
    static void Cleanup();

    static bool IsFacebookSupported();
    static bool IsPlayGamesSupported();
    /// The games service or the social network can be used.
    static bool IsAnySocialSupported() { return IsFacebookSupported() || IsPlayGamesSupported(); }
    /// The other platform's games service: never on this one.
    static bool IsGameCenterSupported() { return false; }
    /// A usable social-network or games-service log-in is complete.
    static bool isAnySocialFrameworkAuthenticated() {
        return (IsFacebookSupported() && isFacebookAuthenticated()) ||
               (IsPlayGamesSupported() && isPlayGamesAuthenticated());
    }
    /// A social-network session is logged in (child-protection mode not looked at).
    static bool isFacebookAuthenticated() { return sFacebook.mbSignedIn; }
    /// The games service is supported and its player signed in.
    static bool isPlayGamesAuthenticated() { return sPlayGames.mbSupported && sPlayGames.mbSignedIn; }

    /// Logs out of the social network.
    void deauthenticateFacebook();
    /// Logs out of the games service, sends 311, and with cloud storage chosen switches the storage back to the
    /// device, which restarts the game behind the clouds.
    void deauthenticatePlayGames();

    /// An empty callback is ignored.
    void addAuthenticationCallback(const void* owner, std::function<void(int)> callback);
    /// Every callback of the owner; nothing for an owner without callbacks.
    void removeAuthenticationCallback(const void* owner);
    bool hasAuthenticationCallbacks(const void* owner) const { return mAuthenticationCallbacks.count(owner) > 0; }

    /// One pass of log-ins; with no social services there is nothing to start, so false.
    bool performSocialServerAuthentication(bool silentSocialNetwork, bool silentSecondary, int secondaryType);

private:
    SocialManager() = default;
    static SocialManager* spInstance;
    std::map<const void*, std::vector<std::function<void(int)>>> mAuthenticationCallbacks;
};
