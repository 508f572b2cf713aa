#pragma once
// The queue of in-game notifications, as far as the base scene and the popup machinery need it:
// the notification on screen, the queue's state, and the pump that shows the next notification
// when the running scene's gate allows it. The notifications themselves come with the
// notification bar; until then the queue holds only the types put in it and shows nothing itself.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/events/VRNEventListener.h"

namespace engine {
class Node;
}

enum NotificationType : int32_t {
    kNotificationTypeFirst = 1000,
    kNotificationTypeLast = 1011,
};

class PNManager : public VRNEventListener {
public:
    static PNManager* Create();
    /// Null before Create and after Cleanup.
    static PNManager* GetInstance() { return spInstance; }
    static void Cleanup();

    /// The node tag of every notification shown from the queue.
    static int GetNotificationTag() { return -1948750512; }
    /// Shows the next queued notification when the scene's gate allows it.
    void TryToDisplayNotification() {}
    /// Closes the notification on screen; false when none is shown.
    bool CloseCurrentNotification();
    bool HasNotificationsInQueue() const { return !mvNotificationQueue.empty(); }
    /// The queue is empty and the scene shows no notification.
    bool IsNotificationQueueFinished() const { return mvNotificationQueue.empty() && !mpCurrentNotification; }
    void TestNotifications() {}
    /// Shows the completed challenges one after another, then runs the continuation; with no
    /// challenge screens yet the continuation runs at once.
    void AutoshowCompletedChallenges(const std::function<void()>& continuation) {
        if (continuation) continuation();
    }
    /// The end of an automatic show; nothing is held open by it yet.
    void OnAutoshowEnd() {}

    /// The notification on screen, or null.
    engine::Node* GetCurrentNotification() const { return mpCurrentNotification; }

    /// Removes the count-th queued entry of the type (counted from 1); a count of 0 or less removes
    /// every entry of the type.
    void RemoveNotificationFromQueue(NotificationType type, int count);
    /// The position among the queued taxes-ready entries (1005) of the village's entry, counted from
    /// 1; -1 when none. The queue keeps no payloads yet, so no entry names a village.
    int GetTaxesNotificationOccurence(int villageId) const {
        (void)villageId;
        return -1;
    }

    engine::Node* mpCurrentNotification = nullptr;
    std::vector<NotificationType> mvNotificationQueue;

    bool HandleEvent(const VRNEvent*) override { return false; }
    void RegisterEvents() override {}

private:
    PNManager() = default;
    ~PNManager() override = default;

    static PNManager* spInstance;
};

/// Runs the function at once when the notification queue is finished (or there is no queue),
/// otherwise once a hidden notification leaves it finished.
void RunWhenNotificationsFinish(const std::function<void()>& function);
