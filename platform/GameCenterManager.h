#pragma once
// The other platform's games service. This build has none: it is never logged in, its ids and
// friends are empty, and reports go nowhere.

#include <string>
#include <vector>

class GameCenterManager {
public:
    /// Created on first use and never destroyed.
    static GameCenterManager* GetInstance();

    static void reportAchievementProgress(const std::string& achievementId, float percent);

    bool isFullyAuthenticated() const { return false; }
    const std::string& getPlayerID() const { return msEmpty; }
    const std::string& getPlayerAlias() const { return msEmpty; }
    const std::vector<std::string>& getPlayerFriendsIDs() const { return mvNoFriends; }

private:
    GameCenterManager() = default;
    const std::string msEmpty{};
    const std::vector<std::string> mvNoFriends{};
};
