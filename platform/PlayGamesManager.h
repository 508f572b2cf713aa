#pragma once
// The games service's views. The desktop build has no games service: opening its leaderboards is
// logged and counted, nothing is shown, and achievement progress is recorded. The player is signed
// in when SocialManager's stand-in state says so; his id, name and friends are what a host or a
// test put in the members.

#include <string>
#include <utility>
#include <vector>

class PlayGamesManager {
public:
    /// Created on first use and never destroyed.
    static PlayGamesManager* GetInstance();

    bool isFullyAuthenticated() const;
    /// Empty when none.
    const std::string& getUserID() const { return msUserID; }
    const std::string& getUserName() const { return msUserName; }
    /// The friends' games-service ids.
    const std::vector<std::string>& getPlayerFriendsIDs() const { return mvFriendsIDs; }

    std::string msUserID;
    std::string msUserName;
    std::vector<std::string> mvFriendsIDs;

    /// Opens the games service's leaderboard view.
    static void showPlayGames();
    /// Opens the games service's achievements view.
    static void showAchievements();
    static int GetShowCount();
    static void ResetShowCount();
    /// Hands an achievement's progress (a fraction from 0 to 1) to the games service.
    static void reportAchievementProgress(const std::string& achievementId, float percent);
    /// The reports since the last reset, oldest first.
    static const std::vector<std::pair<std::string, float>>& GetReportedProgress();
    static void ResetReportedProgress();

private:
    PlayGamesManager() = default;
};
