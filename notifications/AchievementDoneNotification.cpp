#include "notifications/AchievementDoneNotification.h"

AchievementDoneNotification* AchievementDoneNotification::create(AchievementDefinition* achievement) {
    if (!achievement) return nullptr;
    auto* notification = new AchievementDoneNotification(achievement);
    if (!notification->init()) {
        delete notification;
        return nullptr;
    }
    notification->autorelease();
    return notification;
}
