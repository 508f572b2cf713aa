/*
 * Forwards notification calls to the platform's implementation and decides whether the game's own
 * notifications may be scheduled. The plain operations pass straight through and have a quiet
 * answer when no implementation is set. The tryToSchedule operations for single events share one
 * path: check registration, read the player's stored answer, then schedule, ask or do nothing. A
 * popup's answer is saved in Settings and sent through that same path again, so the stored value
 * decides in both cases. Play reminders have a path of their own, which does not ask.
 */
#include "platform/notifications/SystemNotificationsManager.h"

#include "core/localisation/LocalisationManager.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/notifications/SystemNotificationsAndroid.h"
#include "profile/Settings.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {
constexpr const char* kTag = "SystemNotificationsManager";

// Without a localisation manager the key itself is returned, so the player would see the raw key
// instead of an empty text.
std::string text(const char* key) {
    const LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : std::string(key);
}
}  // namespace

SystemNotificationsManager* SystemNotificationsManager::spInstance = nullptr;

// The implementation is set just when the manager is made. A later call therefore leaves one put
// in by SetImplementation in place.
SystemNotificationsManager* SystemNotificationsManager::Create() {
    if (!spInstance) {
        spInstance = new SystemNotificationsManager();
        spInstance->mpImplementation = std::make_unique<SystemNotificationsAndroid>();
    }
    return spInstance;
}

SystemNotificationsManager* SystemNotificationsManager::GetInstance() { return spInstance; }

// Deleting the manager also destroys its implementation. GetInstance then gives null until Create
// makes a new manager, and calling this twice does no harm because deleting null does nothing.
void SystemNotificationsManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

// Asks the Java environment directly, so it works before Create and does not depend on which
// implementation is set.
bool SystemNotificationsManager::IsSupported() { return engine::JniEnvironment::HasJavaVM(); }

void SystemNotificationsManager::registerForLocalNotifications(const std::function<void(bool)>& callback) {
    if (mpImplementation)
        mpImplementation->registerForLocalNotifications(callback);
    else if (callback)
        callback(false);
}

// Unlike the local registration, a missing implementation leaves the callback uncalled, so a
// caller must not wait for an answer.
void SystemNotificationsManager::registerForRemoteNotifications(const std::function<void(bool)>& callback) {
    if (mpImplementation) mpImplementation->registerForRemoteNotifications(callback);
}

bool SystemNotificationsManager::isRegisteredForLocalNotifications() const {
    return mpImplementation && mpImplementation->isRegisteredForLocalNotifications();
}

bool SystemNotificationsManager::isRegisteredForRemoteNotifications() const {
    return mpImplementation && mpImplementation->isRegisteredForRemoteNotifications();
}

void SystemNotificationsManager::scheduleLocalNotification(int32_t fireTime, const std::string& title,
                                                           const std::string& body, const std::string& action,
                                                           const std::string& fourth, const std::string& sound,
                                                           int32_t value, uint64_t tag) {
    if (mpImplementation)
        mpImplementation->scheduleLocalNotification(fireTime, title, body, action, fourth, sound, value, tag);
}

void SystemNotificationsManager::scheduleDeltaLocalNotification(int32_t delay, const std::string& title,
                                                                const std::string& body, const std::string& action,
                                                                const std::string& fourth, const std::string& sound,
                                                                int32_t value, uint64_t tag) {
    if (mpImplementation)
        mpImplementation->scheduleDeltaLocalNotification(delay, title, body, action, fourth, sound, value, tag);
}

bool SystemNotificationsManager::cancelNotificationsByTag(uint64_t tag) {
    return mpImplementation && mpImplementation->cancelNotificationsByTag(tag);
}

void SystemNotificationsManager::cancelAllLocalNotifications() {
    if (mpImplementation) mpImplementation->cancelAllLocalNotifications();
}

bool SystemNotificationsManager::isNotificationScheduled(uint64_t tag) const {
    return mpImplementation && mpImplementation->isNotificationScheduled(tag);
}

void SystemNotificationsManager::addNotificationsCallback(void* owner,
                                                          const ISystemNotifications::NotificationCallback& callback) {
    if (mpImplementation) mpImplementation->addNotificationsCallback(owner, callback);
}

void SystemNotificationsManager::removeNotificationsCallback(void* owner) {
    if (mpImplementation) mpImplementation->removeNotificationsCallback(owner);
}

bool SystemNotificationsManager::wasLaunchedByNotification() const {
    return mpImplementation && mpImplementation->wasLaunchedByNotification();
}

bool SystemNotificationsManager::wasLaunchedByLocalNotification() const {
    return mpImplementation && mpImplementation->wasLaunchedByLocalNotification();
}

bool SystemNotificationsManager::wasLaunchedByRemoteNotification() const {
    return mpImplementation && mpImplementation->wasLaunchedByRemoteNotification();
}

// 0 also stands for having no implementation, so it cannot be told apart from a launch without a
// tag.
uint64_t SystemNotificationsManager::getLaunchLocalNotificationTag() const {
    return mpImplementation ? mpImplementation->getLaunchLocalNotificationTag() : 0;
}

uint64_t SystemNotificationsManager::getLaunchRemoteNotificationTag() const {
    return mpImplementation ? mpImplementation->getLaunchRemoteNotificationTag() : 0;
}

std::string SystemNotificationsManager::getRemoteNotificationsToken() const {
    return mpImplementation ? mpImplementation->getRemoteNotificationsToken() : std::string();
}

std::string SystemNotificationsManager::getDefaultSoundName() const {
    return mpImplementation ? mpImplementation->getDefaultSoundName() : std::string();
}

void SystemNotificationsManager::tryToScheduleVillageBonusDropNotification(int32_t fireTime, uint64_t tag, bool ask) {
    // The pointer to member names the Settings field that holds this kind's answer. The check and
    // the popup's save both go through it, so they cannot use different fields.
    static constexpr Kind kKind{&Settings::meNotificationVillageBonusDrop, "mm_notif1_popup", "mm_notif1_message"};
    tryToSchedule(kKind, fireTime, tag, ask);
}

void SystemNotificationsManager::tryToScheduleCastleBonusDropNotification(int32_t fireTime, uint64_t tag, bool ask) {
    static constexpr Kind kKind{&Settings::meNotificationCastleBonusDrop, "mm_notif2_popup", "mm_notif2_message"};
    tryToSchedule(kKind, fireTime, tag, ask);
}

void SystemNotificationsManager::tryToScheduleGiftMessengerRegeneratedNotification(int32_t fireTime, uint64_t tag,
                                                                                   bool ask) {
    static constexpr Kind kKind{&Settings::meNotificationGiftMessengerRegenerated, "mm_notif3_popup",
                                "mm_notif3_message"};
    tryToSchedule(kKind, fireTime, tag, ask);
}

void SystemNotificationsManager::tryToScheduleDailyRewardNotification(int32_t fireTime, uint64_t tag, bool ask) {
    static constexpr Kind kKind{&Settings::meNotificationDailyReward, "mm_notif5_popup", "mm_notif5_message"};
    tryToSchedule(kKind, fireTime, tag, ask);
}

// Registration is checked first, so a player who could not be notified is not asked either. With
// `ask` true, an answer of 0 opens the popup, 1 schedules and 2 does nothing; with `ask` false, 0
// does nothing as well.
void SystemNotificationsManager::tryToSchedule(const Kind& kind, int32_t fireTime, uint64_t tag, bool ask) {
    if (!isRegisteredForLocalNotifications()) return;
    const Settings* settings = Settings::GetInstance();
    if (!settings) return;
    const int32_t answer = settings->*kind.answer;
    if (ask && answer == 0) {
        askPlayer(kind, fireTime, tag);
        return;
    }
    if (answer != 1) return;
    // The title stays empty and the message is looked up now, so the notification keeps the
    // language in use when it was scheduled.
    scheduleLocalNotification(fireTime, std::string(), text(kind.messageKey), std::string(), std::string(),
                              getDefaultSoundName(), 0, tag);
}

// Returns without waiting for the player; the lambda finishes the work when a button is pressed.
// It holds its own copy of `kind`, whose key pointers refer to string literals and so stay valid
// after this call.
void SystemNotificationsManager::askPlayer(const Kind& kind, int32_t fireTime, uint64_t tag) {
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!scene) {
        engine::log(kTag, engine::LogLevel::Warning, "no scene to ask for consent (%s)", kind.popupKey);
        return;
    }
    // Each popup keeps its own request: two asks before an answer schedule two notifications.
    auto answered = [kind, fireTime, tag, scene](int32_t answer) {
        // The answer must be stored before tryToSchedule runs, because that reads it back from
        // Settings. Without Settings nothing is stored, and tryToSchedule returns without
        // scheduling.
        if (Settings* settings = Settings::GetInstance()) {
            settings->*kind.answer = answer;
            settings->Save();
        }
        // Looked up again instead of capturing `this`, since Cleanup may have run while the popup
        // was open.
        SystemNotificationsManager* manager = GetInstance();
        // `ask` is false here, so this second pass cannot open another popup.
        if (answer == 1 && manager) manager->tryToSchedule(kind, fireTime, tag, false);
        scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
    };
    // The first button's action stores 1 and schedules; the second stores 2, which later passes
    // treat as a refusal. Both close the popup through the shared lambda.
    scene->TryToAddPopup(kSRPopupTypeConfirmation,
                         new ConfirmationPopupData(
                             std::string(), text(kind.popupKey), [answered] { answered(1); },
                             [answered] { answered(2); }, std::string(), true, std::string()),
                         true);
}

// An answer of 0 is not enough here: the reminders need a stored 1, and no popup is requested.
void SystemNotificationsManager::tryToSchedulePlayReminderNotifications() {
    const Settings* settings = Settings::GetInstance();
    if (!settings || settings->meNotificationPlayReminder != 1 || !isRegisteredForLocalNotifications()) return;
    // Cancelling first restarts the countdown instead of adding to it. If this runs on day 0 and
    // again on day 2, the 3-day reminder moves from day 3 to day 5.
    for (uint64_t tag : kPlayReminderTags) cancelNotificationsByTag(tag);
    const std::string body = text("mm_notif4_message");
    // Delay and tag are paired by index: 259200 seconds, which is 3 days of 86400, goes with tag
    // 333. Both arrays and this bound must keep the same length.
    for (int i = 0; i < 3; ++i)
        scheduleDeltaLocalNotification(kPlayReminderDelays[i], std::string(), body, std::string(), std::string(),
                                       getDefaultSoundName(), 0, kPlayReminderTags[i]);
}
