#pragma once
// The games-service bridge: the host layer's PlayGamesLifecycleListener through JNI. One instance
// per process, made on first use, by the game or by a native of the host that arrives first. The
// host answers through four natives from its own threads; each is handed to the main thread.
//
// Every sign-in asked before the host answers waits; one answer reaches all of them, in order.
// Destroying the instance drops whatever still waits, uncalled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/games/IPlayGames.h"

class PlayGamesImplementationAndroid final : public IPlayGames {
public:
    static constexpr const char* kListenerClass = "PlayGamesLifecycleListener";

    static PlayGamesImplementationAndroid* getInstance();
    /// Null until first use.
    static PlayGamesImplementationAndroid* peekInstance() { return spInstance; }
    ~PlayGamesImplementationAndroid() override;
    /// The host's natives bound to the listener class, as the device's load hook does; false when
    /// the class cannot be reached.
    static bool BindNatives();

    void showPlayGames() override;
    /// Signs in first when the player is not signed in, and shows the view only once he is.
    void showAchievements() override;
    void logIn(std::function<void(bool)> callback) override;
    void silentLogIn(std::function<void(bool)> callback) override;
    void logOut() override;
    bool isFullyAuthenticated() const override;
    /// At once when the host already reports full authentication; kept otherwise.
    void addCallbackForFullAuthentication(std::function<void()> callback) override;
    void clearCallbacksForFullAuthentication() override;
    bool isPlayerLoggedIn() const override;
    std::string getUserID() const override { return msUserID; }
    std::string getUserName() const override { return msUserName; }
    std::vector<std::string> getPlayerFriendsIDs() const override { return mvFriendsIDs; }
    void reportAchievementProgress(std::string achievementId, float percent) override;
    void reportScore(std::string leaderboardId, int64_t score) override;

    /// On the main thread, the natives' work.
    void onLoginCallback(bool signedIn);
    void onFullAuthenticationCallback();
    void setUserData(const std::string& userName, const std::string& userId, const std::vector<std::string>& friendIds);

private:
    PlayGamesImplementationAndroid() = default;
    /// The package-qualified path, taken at each call: a host may point the bridges elsewhere.
    std::string listenerPath() const;
    void signIn(const char* method, std::function<void(bool)> callback);
    /// "getInstance()L<class path>;"
    std::string getter() const;

    static PlayGamesImplementationAndroid* spInstance;

    std::vector<std::string> mvFriendsIDs;
    std::string msUserName;
    std::string msUserID;
    std::string msClassPath = kListenerClass;
    std::vector<std::function<void(bool)>> mvLoginCallbacks;
    std::vector<std::function<void()>> mvFullAuthenticationCallbacks;
};
