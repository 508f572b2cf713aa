#pragma once
// The games service's facade over the process's Android bridge. Without a Java VM `IsSupported` is
// false and the bridge answers as an unreachable host: sign-ins false at once, queries false, the
// views and reports go nowhere, the stored player as last delivered. Opening the leaderboards is
// logged and counted, and achievement reports are recorded, with or without a VM.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class PlayGamesManager {
public:
    /// Created on first use; at process exit it deletes the bridge's instance.
    static PlayGamesManager* GetInstance();
    static bool IsSupported();

    /// Opens the games service's leaderboard view.
    void showPlayGames();
    void showAchievements();
    void logIn(std::function<void(bool)> callback);
    void silentLogIn(std::function<void(bool)> callback);
    void logOut();
    bool isFullyAuthenticated() const;
    void addCallbackForFullAuthentication(std::function<void()> callback);
    void clearCallbacksForFullAuthentication();
    bool isPlayerLoggedIn() const;
    /// Empty when none.
    std::string getUserID() const;
    std::string getUserName() const;
    /// The friends' games-service ids.
    std::vector<std::string> getPlayerFriendsIDs() const;
    /// An achievement's progress (a fraction from 0 to 1).
    void reportAchievementProgress(const std::string& achievementId, float percent);
    void reportScore(const std::string& leaderboardId, int64_t score);

    static int GetShowCount();
    static void ResetShowCount();
    /// The achievement reports since the last reset, oldest first.
    static const std::vector<std::pair<std::string, float>>& GetReportedProgress();
    static void ResetReportedProgress();

private:
    PlayGamesManager() = default;
    ~PlayGamesManager();
};
