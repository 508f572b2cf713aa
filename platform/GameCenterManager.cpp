#include "platform/GameCenterManager.h"

GameCenterManager* GameCenterManager::GetInstance() {
    static GameCenterManager* instance = new GameCenterManager();
    return instance;
}

void GameCenterManager::reportAchievementProgress(const std::string& /*achievementId*/, float /*percent*/) {}
