#pragma once
// The games service's views. The desktop build has no games service: opening its leaderboards is
// logged and counted, nothing is shown, and achievement progress is recorded.

#include <string>
#include <utility>
#include <vector>

class PlayGamesManager {
public:
    /// Opens the games service's leaderboard view.
    static void showPlayGames();
    static int GetShowCount();
    static void ResetShowCount();
    /// Hands an achievement's progress (a fraction from 0 to 1) to the games service.
    static void reportAchievementProgress(const std::string& achievementId, float percent);
    /// The reports since the last reset, oldest first.
    static const std::vector<std::pair<std::string, float>>& GetReportedProgress();
    static void ResetReportedProgress();
};
