#pragma once
// A completed achievement's notice (1001), shown from the achievement queue. Until its banner
// exists it passes on its first frame.

#include "notifications/Notification.h"

class AchievementDefinition;

class AchievementDoneNotification : public PassingNotification {
public:
    /// None without a definition.
    static AchievementDoneNotification* create(AchievementDefinition* achievement);
    AchievementDefinition* GetAchievement() const { return mpAchievement; }

private:
    explicit AchievementDoneNotification(AchievementDefinition* achievement)
        : PassingNotification(kNotificationTypeAchievement, "AchievementDoneNotification"),
          mpAchievement(achievement) {}
    AchievementDefinition* mpAchievement;
};
