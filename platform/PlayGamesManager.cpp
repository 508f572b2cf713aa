/*
 * Stands in for the games service with file-wide records: a count of leaderboard openings and a
 * list of progress reports. Both grow until their reset functions are called, whichever code
 * caused the entries.
 */
#include "platform/PlayGamesManager.h"

#include "engine/base/Log.h"
#include "platform/SocialManager.h"

namespace {
int gShowCount = 0;
std::vector<std::pair<std::string, float>> gReports;
}  // namespace

PlayGamesManager* PlayGamesManager::GetInstance() {
    static PlayGamesManager* instance = new PlayGamesManager();
    return instance;
}

// The log-in state is asked of SocialManager each time, so nothing here can go stale.
bool PlayGamesManager::isFullyAuthenticated() const { return SocialManager::isPlayGamesAuthenticated(); }

void PlayGamesManager::showPlayGames() {
    engine::log("PlayGamesManager", engine::LogLevel::Info, "PlayGamesManager::showPlayGames");
    ++gShowCount;
}

void PlayGamesManager::showAchievements() {
    // Only logged: the show count covers showPlayGames alone.
    engine::log("PlayGamesManager", engine::LogLevel::Info, "PlayGamesManager::showAchievements");
}

int PlayGamesManager::GetShowCount() { return gShowCount; }

void PlayGamesManager::ResetShowCount() { gShowCount = 0; }

void PlayGamesManager::reportAchievementProgress(const std::string& achievementId, float percent) {
    // Stored as given, with no range check, and repeated reports of one achievement stay separate
    // entries.
    gReports.emplace_back(achievementId, percent);
}

const std::vector<std::pair<std::string, float>>& PlayGamesManager::GetReportedProgress() { return gReports; }

void PlayGamesManager::ResetReportedProgress() { gReports.clear(); }
