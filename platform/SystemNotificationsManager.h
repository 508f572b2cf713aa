#pragma once
// Local and push notifications. Until the platform bridges exist this desktop build has no such service: it reports
// itself unsupported.

#include <functional>

class SystemNotificationsManager {
public:
    static SystemNotificationsManager* Create();
    /// Null before Create.
    static SystemNotificationsManager* GetInstance();
    static void Cleanup();

    /// The platform's answer to the permission request; none here, so the answer is no.
    void registerForLocalNotifications(const std::function<void(bool)>& callback);
    void registerForRemoteNotifications(const std::function<void(bool)>& callback);
    void tryToSchedulePlayReminderNotifications();
    /// The bonus-drop notifications of a village or the castle at an absolute time, tagged with
    /// the time event's kind and parameter; nothing while the service is unsupported.
    void tryToScheduleVillageBonusDropNotification(long time, int kind, int parameter, bool askUser) {
        (void)time, (void)kind, (void)parameter, (void)askUser;
    }
    void tryToScheduleCastleBonusDropNotification(long time, int kind, int parameter, bool askUser) {
        (void)time, (void)kind, (void)parameter, (void)askUser;
    }
    void cancelNotificationsByTag(int tag);
    /// Every scheduled local notification of the game.
    void cancelAllLocalNotifications();

private:
    SystemNotificationsManager() = default;
    static SystemNotificationsManager* spInstance;
};
