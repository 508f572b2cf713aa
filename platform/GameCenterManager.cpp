#include "platform/GameCenterManager.h"

void GameCenterManager::reportAchievementProgress(const std::string& /*achievementId*/, float /*percent*/) {}
