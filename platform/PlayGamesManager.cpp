#include "platform/PlayGamesManager.h"

#include "engine/base/Log.h"

namespace {
int gShowCount = 0;
std::vector<std::pair<std::string, float>> gReports;
}  // namespace

void PlayGamesManager::showPlayGames() {
    engine::log("PlayGamesManager", engine::LogLevel::Info, "PlayGamesManager::showPlayGames");
    ++gShowCount;
}

int PlayGamesManager::GetShowCount() { return gShowCount; }

void PlayGamesManager::ResetShowCount() { gShowCount = 0; }

void PlayGamesManager::reportAchievementProgress(const std::string& achievementId, float percent) {
    gReports.emplace_back(achievementId, percent);
}

const std::vector<std::pair<std::string, float>>& PlayGamesManager::GetReportedProgress() { return gReports; }

void PlayGamesManager::ResetReportedProgress() { gReports.clear(); }
