#pragma once
// Local and push notifications: the facade the game calls, holding the platform's implementation
// behind `ISystemNotifications` (a `SystemNotificationsAndroid` from Create). Above the plain
// schedule and cancel operations there is one operation per kind of game notification; each obeys
// the player's answer for that kind in `Settings` (0 not asked yet, 1 allowed, 2 refused; any other
// value counts as refused) and, asked with `ask` while the answer is 0, requests the consent popup
// (type 20, queued when it cannot open at once) instead of scheduling.
//
// Tags are 64-bit: a time event's kind in the low word and its parameter in the high word, whole
// from the caller to the host. The manager keeps no state of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/notifications/ISystemNotifications.h"

class Settings;

class SystemNotificationsManager {
public:
    static constexpr uint64_t kDailyRewardTag = 12;
    /// The play reminders after 3, 7 and 30 days.
    static constexpr uint64_t kPlayReminderTags[3] = {333, 334, 335};
    static constexpr int32_t kPlayReminderDelays[3] = {259200, 604800, 2592000};

    /// Once: the manager with a new SystemNotificationsAndroid; later calls return the same one.
    static SystemNotificationsManager* Create();
    /// Null before Create.
    static SystemNotificationsManager* GetInstance();
    static void Cleanup();

    /// A device's notifications are reachable: the engine holds a Java VM.
    static bool IsSupported();

    /// Takes ownership (a test's platform); null leaves the manager without one, answering no.
    void SetImplementation(ISystemNotifications* implementation) { mpImplementation.reset(implementation); }

    void registerForLocalNotifications(const std::function<void(bool)>& callback);
    void registerForRemoteNotifications(const std::function<void(bool)>& callback);
    bool isRegisteredForLocalNotifications() const;
    bool isRegisteredForRemoteNotifications() const;
    /// At an absolute time (seconds since 1970, the time manager's clock).
    void scheduleLocalNotification(int32_t fireTime, const std::string& title, const std::string& body,
                                   const std::string& action, const std::string& fourth, const std::string& sound,
                                   int32_t value, uint64_t tag);
    /// After `delay` seconds from now.
    void scheduleDeltaLocalNotification(int32_t delay, const std::string& title, const std::string& body,
                                        const std::string& action, const std::string& fourth, const std::string& sound,
                                        int32_t value, uint64_t tag);
    /// The platform's answer; callers ignore it.
    bool cancelNotificationsByTag(uint64_t tag);
    void cancelAllLocalNotifications();
    bool isNotificationScheduled(uint64_t tag) const;
    void addNotificationsCallback(void* owner, const ISystemNotifications::NotificationCallback& callback);
    void removeNotificationsCallback(void* owner);
    bool wasLaunchedByNotification() const;
    bool wasLaunchedByLocalNotification() const;
    bool wasLaunchedByRemoteNotification() const;
    uint64_t getLaunchLocalNotificationTag() const;
    uint64_t getLaunchRemoteNotificationTag() const;
    /// The push token; empty when not registered. Sent to the game server, never logged.
    std::string getRemoteNotificationsToken() const;
    std::string getDefaultSoundName() const;

    /// The game's notifications of each kind, at an absolute fire time.
    void tryToScheduleVillageBonusDropNotification(int32_t fireTime, uint64_t tag, bool ask);
    void tryToScheduleCastleBonusDropNotification(int32_t fireTime, uint64_t tag, bool ask);
    void tryToScheduleGiftMessengerRegeneratedNotification(int32_t fireTime, uint64_t tag, bool ask);
    void tryToScheduleDailyRewardNotification(int32_t fireTime, uint64_t tag, bool ask);
    /// While allowed: the three reminders cancelled and scheduled again, counting from now.
    void tryToSchedulePlayReminderNotifications();

private:
    /// The player's answer for one kind and the texts of its popup and notification.
    struct Kind {
        int32_t Settings::*answer;
        const char* popupKey;
        const char* messageKey;
    };

    SystemNotificationsManager() = default;
    void tryToSchedule(const Kind& kind, int32_t fireTime, uint64_t tag, bool ask);
    /// Requests the consent popup on the running scene; the answer is kept with the fire time and tag.
    void askPlayer(const Kind& kind, int32_t fireTime, uint64_t tag);

    static SystemNotificationsManager* spInstance;
    std::unique_ptr<ISystemNotifications> mpImplementation;
};
