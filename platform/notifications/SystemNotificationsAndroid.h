#pragma once
// The notifications bridge: the host layer's NotificationLifecycleListener through JNI. It keeps no
// state; registration, the scheduled notifications and the push token live in the host layer. Every
// call is synchronous on the calling thread (the main thread), so no answer crosses threads here.
//
// Without a Java VM (or without the listener object or a method) the bridge answers as an
// unreachable host: schedules and cancels do nothing, queries answer false, 0 or empty, the local
// registration is refused at once and the remote one never calls back.

#include <jni.h>

#include "platform/notifications/ISystemNotifications.h"

class SystemNotificationsAndroid final : public ISystemNotifications {
public:
    static constexpr const char* kListenerClass = "NotificationLifecycleListener";
    /// The listener class's static that returns the listener object.
    static constexpr const char* kGetInstance = "getInstance";

    void registerForLocalNotifications(const std::function<void(bool)>& callback) override;
    void registerForRemoteNotifications(const std::function<void(bool)>& callback) override;
    void scheduleLocalNotification(int32_t fireTime, const std::string& title, const std::string& body,
                                   const std::string& action, const std::string& fourth, const std::string& sound,
                                   int32_t value, uint64_t tag) override;
    void scheduleDeltaLocalNotification(int32_t delay, const std::string& title, const std::string& body,
                                        const std::string& action, const std::string& fourth, const std::string& sound,
                                        int32_t value, uint64_t tag) override;
    bool cancelNotificationsByTag(uint64_t tag) override;
    void cancelAllLocalNotifications() override;
    bool isNotificationScheduled(uint64_t tag) override;
    void addNotificationsCallback(void* owner, const NotificationCallback& callback) override;
    void removeNotificationsCallback(void* owner) override;
    bool wasLaunchedByNotification() override { return false; }
    bool wasLaunchedByLocalNotification() override { return false; }
    bool wasLaunchedByRemoteNotification() override { return false; }
    uint64_t getLaunchLocalNotificationTag() override { return 0; }
    uint64_t getLaunchRemoteNotificationTag() override { return 0; }
    bool isRegisteredForRemoteNotifications() override;
    /// Always granted on a device; false without a VM.
    bool isRegisteredForLocalNotifications() override;
    std::string getRemoteNotificationsToken() override;
    std::string getDefaultSoundName() override { return std::string(); }

private:
    /// The listener object as a local reference, or null (logged).
    static jobject getInstanceObject(JNIEnv* env, jclass listenerClass);
    /// The listener's instance method, or null (logged).
    static jmethodID getMethodInfo(JNIEnv* env, jclass listenerClass, const char* name, const char* signature);
    /// Runs `body(env, listener, method)` in a local frame, which frees the call's local references;
    /// `fallback` when the host is unreachable or the call leaves an exception (logged and cleared).
    template <typename Result, typename Body>
    static Result callListener(const char* name, const char* signature, Result fallback, Body body);
    void schedule(int32_t fireTime, bool delta, const std::string& title, const std::string& body,
                  const std::string& sound, int32_t value, uint64_t tag);
};
