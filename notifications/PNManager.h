#pragma once
// The one place that decides which in-game notification is shown, when and where. Game events
// become queue entries (a type and an owned payload); the manager shows one entry at a time on the
// current scene, highest priority first and, among equal priorities, in arrival order. An entry is
// shown only when the scene's gate is open, no blocking popup is open or waiting, the scene accepts
// its type and no other notification is on the scene. Completed achievements have a queue of
// their own, shown one at a time beside the main one.
//
// The entry queue, the achievement queue and the sequence counter are process-wide: the counter
// and the achievement queue outlive a re-created manager; the entry queue is emptied with it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/scene/SceneNotifications.h"

class AchievementDefinition;
class Notification;
class PopupData;
class SRScene;

enum NotificationType : int32_t {
    kNotificationTypeFirst = 1000,
    kNotificationTypeWorkerBought = 1000,
    kNotificationTypeAchievement = 1001,
    kNotificationTypeResearchComplete = 1002,
    kNotificationTypeChallengeCompleted = 1003,
    kNotificationTypeNewChallenge = 1004,
    kNotificationTypeTaxesReady = 1005,
    kNotificationTypeCastleTaxesReady = 1006,
    kNotificationTypeDialog = 1007,
    kNotificationTypeBonusTaxesTimeEnded = 1008,
    kNotificationTypeSocial = 1009,
    kNotificationTypeRoyalQuestFinished = 1010,
    kNotificationTypeAdRewardDialog = 1011,
    kNotificationTypeLast = 1011,
};

/// The type's name; "UNKNOWN" for 1011 and every value outside the table.
std::string GetNotificationName(int type);

class PNManager : public VRNEventListener, public ISceneNotifications {
public:
    using Entry = std::pair<int, PopupData*>;

    /// Once; later calls return the existing manager.
    static PNManager* Create();
    /// Null before Create and after Cleanup.
    static PNManager* GetInstance() { return spInstance; }
    /// Destroys the manager: the queued payloads are released, the autoshow dropped.
    static void Cleanup();

    /// The node tag of every notification shown from the main queue.
    static int GetNotificationTag() { return -1948750512; }
    /// The node tag of every achievement notification.
    static int GetAchievementTag() { return 1503582009; }

    /// The fixed priorities of 1000 to 1004 and 1007, else the registered one, else -1.
    int GetPriorityForID(int type) const;
    int GetPriorityForNotification(NotificationType type) const { return GetPriorityForID(type); }
    /// A type registered before keeps its first priority.
    void InsertPriorityByID(int type, int priority) { mmPriorities.emplace(type, priority); }
    /// True when a is shown before b: a greater priority, or an equal one and an earlier arrival.
    bool ComparePriority(const Entry& a, const Entry& b) const;

    /// Queues the entry, taking its payload (none is refused), and tries to show the next one.
    void AddNotification(Entry entry);
    /// Appends the definition's id unless it waits already, then tries to show the next achievement.
    void AddAchievement(AchievementDefinition* achievement);
    /// Queues every done achievement whose notice the achievement manager has not seen shown.
    void FillWithAchievements();
    void TryToDisplayNotification() override;
    void TryToDisplayAchievement();
    /// What follows a hidden notification; none stands for a destroyed popup.
    void OnNotificationClosed(Notification* notification);

    /// Shows the current village's completed challenges one after another, then runs the callback
    /// (at once with none). Asked while the gate is closed, it waits for the gate to open.
    void AutoshowCompletedChallenges(const std::function<void()>& callback);
    void OnAutoshowEnd() { mbAutoshow = false; }
    bool IsAutoshowOn() const { return mbAutoshow; }

    /// Closes the notification on screen; false when none is shown.
    bool CloseCurrentNotification() override;
    /// Entries wait, whether or not the current scene takes them.
    bool HasNotificationsInQueue() const override;
    /// No entry the current scene would take waits, and it shows no queued notification.
    bool IsNotificationQueueFinished() const override;
    void TestNotifications() {}

    /// As event 187 for the scene.
    void ChangeScene(SRScene* scene);
    /// False while the running scene's almanac shows its challenges.
    static bool CanAddChallengeNotificationToQueue();

    /// Removes the count-th entry of the type in display order (from 1); 0 or less removes every one.
    void RemoveNotificationFromQueue(NotificationType type, int count);
    /// The number, among the queued 1005 entries in display order, of the village's first; -1 when none.
    int GetTaxesNotificationOccurence(int villageId) const;
    /// The queued types in display order.
    std::vector<NotificationType> GetQueuedTypes() const;

    Notification* GetCurrentNotification() const { return mpCurrentNotification; }
    bool HasNotificationOnScreen() const override { return mpCurrentNotification != nullptr; }
    void ForgetScene(const SRScene* scene) override {
        if (mpCurrentScene == scene) mpCurrentScene = nullptr;
    }
    /// The notification last shown from the main queue, or null.
    Notification* mpCurrentNotification = nullptr;
    /// The scene notifications go to; null between scene changes.
    SRScene* mpCurrentScene = nullptr;

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    /// The sequence number the next entry gets.
    static int32_t GetSequenceCounter();
    /// The ids of the achievements waiting for their notification, oldest first; each is looked
    /// up in the achievement manager when its turn comes.
    static const std::vector<int>& GetAchievementQueue();

private:
    PNManager();
    ~PNManager() override;

    /// The queued entries in display order; the queue itself is left as it is.
    std::vector<Entry> SortedEntries() const;
    bool ShowEntry(const Entry& entry);
    void QueueChallenge(int type, int challengeId, int mode);
    void HandleFinishedAutoshowNotice();
    void StartAutoshow();

    std::function<void()> mAutoshowCallback;
    int32_t miExpectedCount = 0;
    int32_t miClosedCount = 0;
    bool mbAutoshow = false;
    /// An autoshow asked for while the gate was closed.
    bool mbAutoshowPending = false;
    std::map<int, int> mmPriorities;

    static PNManager* spInstance;
};

/// Runs the function at once when the notification queue is finished (or there is no queue),
/// otherwise once a hidden notification leaves it finished. The wait holds `scene` and ends unrun
/// when another scene is entered, so a scene left meanwhile is freed with its transition.
void RunWhenNotificationsFinish(SRScene* scene, const std::function<void()>& function);
