#pragma once
// Local and push notifications. The manager holds the platform's implementation behind
// `ISystemNotifications`; without one (this desktop build, until the platform bridges exist) every
// request is answered no and nothing is scheduled.

#include <functional>
#include <memory>
#include <string>

#include "platform/ISystemNotifications.h"

class SystemNotificationsManager {
public:
    static SystemNotificationsManager* Create();
    /// Null before Create.
    static SystemNotificationsManager* GetInstance();
    static void Cleanup();

    /// Push notifications exist on this platform.
    static bool IsSupported() { return true; }
    /// The push registration's token; empty when not registered. Sent to the game server, never logged.
    const std::string& getRemoteNotificationsToken() const { return msRemoteNotificationsToken; }
    /// Set by the platform when the push registration succeeds.
    std::string msRemoteNotificationsToken;

    /// Takes ownership; null removes the implementation.
    void SetImplementation(ISystemNotifications* implementation) { mpImplementation.reset(implementation); }

    /// The platform's answer to the permission request; without a platform the answer is no.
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
    std::unique_ptr<ISystemNotifications> mpImplementation;
};
