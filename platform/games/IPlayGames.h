#pragma once
// The games service as a platform offers it: its views, sign-in, the player's ids and friends,
// achievement progress and leaderboard scores. Slots in this order.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IPlayGames {
public:
    virtual ~IPlayGames() = default;
    virtual void showPlayGames() = 0;
    virtual void showAchievements() = 0;
    virtual void logIn(std::function<void(bool)> callback) = 0;
    virtual void silentLogIn(std::function<void(bool)> callback) = 0;
    virtual void logOut() = 0;
    virtual bool isFullyAuthenticated() const = 0;
    virtual void addCallbackForFullAuthentication(std::function<void()> callback) = 0;
    virtual void clearCallbacksForFullAuthentication() = 0;
    virtual bool isPlayerLoggedIn() const = 0;
    virtual std::string getUserID() const = 0;
    virtual std::string getUserName() const = 0;
    virtual std::vector<std::string> getPlayerFriendsIDs() const = 0;
    virtual void reportAchievementProgress(std::string achievementId, float percent) = 0;
    virtual void reportScore(std::string leaderboardId, int64_t score) = 0;
};
