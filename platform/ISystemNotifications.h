#pragma once
// What the notification manager asks of its platform implementation.

#include <functional>

class ISystemNotifications {
public:
    virtual ~ISystemNotifications() = default;
    /// The callback receives whether the player allows local notifications.
    virtual void registerForLocalNotifications(const std::function<void(bool)>& callback) = 0;
    /// The callback receives whether the push registration succeeded.
    virtual void registerForRemoteNotifications(const std::function<void(bool)>& callback) = 0;
    virtual void tryToSchedulePlayReminderNotifications() = 0;
    virtual void cancelNotificationsByTag(int tag) = 0;
    virtual void cancelAllLocalNotifications() = 0;
};
