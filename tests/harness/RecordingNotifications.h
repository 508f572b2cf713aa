/*
 * Requests to register, schedule or cancel each append one line of text to a single list, in call
 * order, so a test can check both what was asked and in which sequence. The plain queries and the
 * adding or removing of callbacks leave no trace there. Nothing is really scheduled, so answers do
 * not depend on earlier calls.
 */
#pragma once
// A notification platform for tests that a device cannot be made to play: it answers the local
// registration as told and records what reaches it, in the host layer's words.

#include <string>
#include <vector>

#include "platform/notifications/ISystemNotifications.h"

namespace testsupport {

class RecordingNotifications : public ISystemNotifications {
public:
    void registerForLocalNotifications(const std::function<void(bool)>& callback) override {
        calls.push_back("registerForLocalNotifications");
        // Runs before this method returns, so whatever the callback requests in turn is listed
        // after this entry. An empty std::function is skipped, as invoking one would throw.
        if (callback) callback(localGranted);
    }
    void registerForRemoteNotifications(const std::function<void(bool)>& callback) override {
        calls.push_back("registerForRemoteNotifications");
        // Remote registration is refused whatever localGranted says, in line with the empty token
        // below.
        if (callback) callback(false);
    }
    void scheduleLocalNotification(int32_t fireTime, const std::string&, const std::string& body, const std::string&,
                                   const std::string&, const std::string&, int32_t, uint64_t tag) override {
        // Title and the other arguments are dropped: fireTime 100, tag 7 and body "Hi" give
        // "schedule 100 7 Hi".
        calls.push_back("schedule " + std::to_string(fireTime) + " " + std::to_string(tag) + " " + body);
    }
    void scheduleDeltaLocalNotification(int32_t delay, const std::string&, const std::string& body, const std::string&,
                                        const std::string&, const std::string&, int32_t, uint64_t tag) override {
        calls.push_back("scheduleDelta " + std::to_string(delay) + " " + std::to_string(tag) + " " + body);
    }
    bool cancelNotificationsByTag(uint64_t tag) override {
        calls.push_back("cancel " + std::to_string(tag));
        return false;
    }
    void cancelAllLocalNotifications() override { calls.push_back("cancelAll"); }
    bool isNotificationScheduled(uint64_t) override { return false; }
    void addNotificationsCallback(void*, const NotificationCallback&) override {}
    void removeNotificationsCallback(void*) override {}
    bool wasLaunchedByNotification() override { return false; }
    bool wasLaunchedByLocalNotification() override { return false; }
    bool wasLaunchedByRemoteNotification() override { return false; }
    uint64_t getLaunchLocalNotificationTag() override { return 0; }
    uint64_t getLaunchRemoteNotificationTag() override { return 0; }
    bool isRegisteredForRemoteNotifications() override { return false; }
    bool isRegisteredForLocalNotifications() override { return localGranted; }
    std::string getRemoteNotificationsToken() override { return std::string(); }
    std::string getDefaultSoundName() override { return std::string(); }

    /// How many calls begin with `prefix`.
    int count(const std::string& prefix) const {
        int n = 0;
        // rfind from position 0 can match only at the start. Prefixes overlap: "schedule" also
        // counts the "scheduleDelta" entries, while "schedule " with its space does not.
        for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // Read at each call, so a test sets it before the registration it should affect.
    bool localGranted = true;
    std::vector<std::string> calls;
};

}  // namespace testsupport
