#pragma once
// The other platform's games service, kept so the same calls compile here. This platform has none:
// it is unsupported, never logged in, its ids and friends are empty, its sign-ins never call back
// and its views and reports do nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameCenterManager {
public:
    /// Created on first use, destroyed at process exit.
    static GameCenterManager* GetInstance();
    static bool IsSupported() { return false; }

    void showGameCenter() {}
    void showAchievements() {}
    void silentLogIn(const std::function<void(bool)>& /*callback*/) {}
    void logInWithUI(const std::function<void(bool)>& /*callback*/) {}
    bool isFullyAuthenticated() const { return false; }
    bool isPlayerLoggedIn() const { return false; }
    void addCallbackForFullAuthentication(const std::function<void()>& /*callback*/) {}
    void clearCallbacksForFullAuthentication() {}
    std::string getPlayerID() const { return std::string(); }
    std::string getPlayerAlias() const { return std::string(); }
    std::vector<std::string> getPlayerFriendsIDs() const { return {}; }
    void reportAchievementProgress(const std::string& /*achievementId*/, float /*percent*/) {}
    void reportScore(const std::string& /*leaderboardId*/, int64_t /*score*/) {}
    void reportScoreToDefaultLeaderboard(int64_t /*score*/) {}

private:
    GameCenterManager() = default;
    /// This platform's implementation: none.
    [[maybe_unused]] void* mpImplementation = nullptr;
};
