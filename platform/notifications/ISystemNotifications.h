/*
 * Declares the calls a platform offers for registering, scheduling and cancelling notifications,
 * and for asking how the application was launched. Scheduling takes a 64-bit tag, the same type
 * that cancelling and the scheduled query accept.
 */
#pragma once
// What the notification manager asks of its platform implementation; the manager's operations of
// the same names say what each means. The slot order is fixed.

#include <cstdint>
#include <functional>
#include <string>

// All operations are pure virtual, so a platform class must define every one before it can be
// instantiated.
class ISystemNotifications {
public:
    /// (first flag, second flag, tag); no platform of ours calls it.
    using NotificationCallback = std::function<void(bool, bool, uint64_t)>;

    // Virtual, so that an implementation can be deleted through a pointer to this interface.
    virtual ~ISystemNotifications() = default;
    virtual void registerForLocalNotifications(const std::function<void(bool)>& callback) = 0;
    virtual void registerForRemoteNotifications(const std::function<void(bool)>& callback) = 0;
    // Five neighbouring parameters are strings, so swapped arguments still compile; check the
    // order at each call.
    virtual void scheduleLocalNotification(int32_t fireTime, const std::string& title, const std::string& body,
                                           const std::string& action, const std::string& fourth,
                                           const std::string& sound, int32_t value, uint64_t tag) = 0;
    // Its parameter types equal those of scheduleLocalNotification, so the compiler cannot tell a
    // delay from a fire time.
    virtual void scheduleDeltaLocalNotification(int32_t delay, const std::string& title, const std::string& body,
                                                const std::string& action, const std::string& fourth,
                                                const std::string& sound, int32_t value, uint64_t tag) = 0;
    virtual bool cancelNotificationsByTag(uint64_t tag) = 0;
    virtual void cancelAllLocalNotifications() = 0;
    virtual bool isNotificationScheduled(uint64_t tag) = 0;
    // The owner is an untyped pointer and the only argument removal takes, so the caller has to
    // keep the same value.
    virtual void addNotificationsCallback(void* owner, const NotificationCallback& callback) = 0;
    virtual void removeNotificationsCallback(void* owner) = 0;
    // The queries from here on are not const, so they cannot be called through a const reference.
    virtual bool wasLaunchedByNotification() = 0;
    virtual bool wasLaunchedByLocalNotification() = 0;
    virtual bool wasLaunchedByRemoteNotification() = 0;
    virtual uint64_t getLaunchLocalNotificationTag() = 0;
    virtual uint64_t getLaunchRemoteNotificationTag() = 0;
    virtual bool isRegisteredForRemoteNotifications() = 0;
    virtual bool isRegisteredForLocalNotifications() = 0;
    virtual std::string getRemoteNotificationsToken() = 0;
    virtual std::string getDefaultSoundName() = 0;
};
