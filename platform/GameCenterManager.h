#pragma once
// The other platform's games service. This build has none: reports go nowhere.

#include <string>

class GameCenterManager {
public:
    static void reportAchievementProgress(const std::string& achievementId, float percent);
};
