/*
 * Passes notification requests on to the platform's implementation when one is set. Without one,
 * registrations are refused through the callback and the scheduling and cancelling calls do
 * nothing, so callers need not test for an implementation.
 */
#include "platform/SystemNotificationsManager.h"

SystemNotificationsManager* SystemNotificationsManager::spInstance = nullptr;

SystemNotificationsManager* SystemNotificationsManager::Create() {
    if (!spInstance) spInstance = new SystemNotificationsManager();
    return spInstance;
}

SystemNotificationsManager* SystemNotificationsManager::GetInstance() { return spInstance; }

// Also destroys the owned implementation and the stored token; after a new Create,
// SetImplementation has to be called again.
void SystemNotificationsManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

// Without an implementation the callback runs before this returns; with one, the implementation
// receives the callback and the answer is its business.
void SystemNotificationsManager::registerForLocalNotifications(const std::function<void(bool)>& callback) {
    if (mpImplementation)
        mpImplementation->registerForLocalNotifications(callback);
    else if (callback)
        callback(false);
}

void SystemNotificationsManager::registerForRemoteNotifications(const std::function<void(bool)>& callback) {
    if (mpImplementation)
        mpImplementation->registerForRemoteNotifications(callback);
    else if (callback)
        callback(false);
}

void SystemNotificationsManager::tryToSchedulePlayReminderNotifications() {
    if (mpImplementation) mpImplementation->tryToSchedulePlayReminderNotifications();
}

void SystemNotificationsManager::cancelNotificationsByTag(int tag) {
    if (mpImplementation) mpImplementation->cancelNotificationsByTag(tag);
}

void SystemNotificationsManager::cancelAllLocalNotifications() {
    if (mpImplementation) mpImplementation->cancelAllLocalNotifications();
}
