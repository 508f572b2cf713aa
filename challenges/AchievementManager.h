#pragma once
// The owner of every achievement and badge: it keeps the records by id, re-scores them from the
// player's state and saves their progress as "achievements.vrn". The scoring from game events,
// the notices and the games-service reports join it with the challenges subsystem.

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

class AchievementDefinition;

class AchievementManager {
public:
    /// Once; later calls return the existing manager.
    static AchievementManager* Create();
    /// Null before Create and after Cleanup.
    static AchievementManager* GetInstance() { return spInstance; }
    static void Cleanup();

    static constexpr const char* kDocumentName = "achievements.vrn";
    /// A parameter that addresses every achievement of a type.
    static constexpr int kAnyParameter = INT32_MIN;

    ~AchievementManager();
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    /// Takes the record; a null one is ignored, and one whose id is stored already is freed.
    void AddAchievement(AchievementDefinition* achievement);
    AchievementDefinition* GetAchievementDefinitionByID(int id) const;
    /// In ascending id.
    const std::map<int, AchievementDefinition*>& GetAchievements() const { return mmAchievements; }

    /// Sets the score of every achievement of the type (only those whose parameter matches, unless
    /// the parameter is kAnyParameter) to the value.
    void RecalculateAchievementsOfType(int type, int value, int parameter);
    void RefreshAchievementsProgress();
    /// Starts a period again: every record of the type that is not done (or a badge that keeps
    /// counting after it is done) and whose parameter matches gets score 0, and best score 0 too
    /// when asked. No event, no done flag changes.
    void ResetUnfinishedAchievementsOfType(int type, int parameter, bool resetBest);
    /// Reports every achievement (not badge) to the games service.
    void ReportAllAchievementsToServices();
    bool HasUncollectedReward() const;
    /// Every badge tier, group after group in ascending group id, each group in tier order.
    std::vector<AchievementDefinition*> GetOnlyBadges() const;
    /// The achievements (not badges) of a trophy level in their order; null for a level without any.
    const std::vector<AchievementDefinition*>* GetAchievementsForLevel(int level) const;
    /// A copy of a badge group's tiers in tier order; empty for a group that does not exist.
    std::vector<AchievementDefinition*> GetBadgesFromGroup(int group) const;
    /// 0 for a group that does not exist.
    int GetBadgeGroupSize(int group) const;

    /// Writes the progress of every record, in ascending id; 0.
    int SaveAchievements();
    /// 0 loaded, 1 no document (a fresh one is written), 3 unreadable.
    int LoadAchievements();

private:
    AchievementManager() = default;
    static AchievementManager* spInstance;
    std::map<int, AchievementDefinition*> mmAchievements;
    /// Kept sorted as records arrive: by order, then id (achievements); by level, then id (badges).
    std::map<int, std::vector<AchievementDefinition*>> mmAchievementsByLevel;
    std::map<int, std::vector<AchievementDefinition*>> mmBadgeGroups;
};
