#include "notifications/PNManager.h"

#include "core/events/VRNEventManager.h"
#include "engine/scene/Node.h"

PNManager* PNManager::spInstance = nullptr;

PNManager* PNManager::Create() {
    if (!spInstance) spInstance = new PNManager();
    return spInstance;
}

void PNManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool PNManager::CloseCurrentNotification() {
    if (!mpCurrentNotification) return false;
    engine::Node* notification = mpCurrentNotification;
    mpCurrentNotification = nullptr;
    notification->removeFromParent();
    return true;
}

void PNManager::RemoveNotificationFromQueue(NotificationType type, int count) {
    int seen = 0;
    for (auto it = mvNotificationQueue.begin(); it != mvNotificationQueue.end();) {
        if (*it != type) {
            ++it;
            continue;
        }
        ++seen;
        if (count <= 0 || seen == count) {
            it = mvNotificationQueue.erase(it);
            if (count > 0) return;
        } else {
            ++it;
        }
    }
}

void RunWhenNotificationsFinish(const std::function<void()>& function) {
    if (!function) return;
    const PNManager* queue = PNManager::GetInstance();
    if (!queue || queue->IsNotificationQueueFinished()) {
        function();
        return;
    }
    runOnEvent(kVRNEventNotificationHidden, [function](const VRNEvent*) {
        const PNManager* manager = PNManager::GetInstance();
        if (manager && !manager->IsNotificationQueueFinished()) return false;
        function();
        return true;
    });
}
