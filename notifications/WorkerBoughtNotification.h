#pragma once
// What a bought worker's notification is told (event 193), and the notification (1000). Until its
// card exists the notice passes on its first frame, handing the worker's picture ("<graphic>.png",
// at the visible centre) to the callback.

#include <array>
#include <functional>

#include "core/events/VRNEvent.h"
#include "notifications/Notification.h"

namespace engine {
class Sprite;
}

/// What the worker improves: a resource's count, a tile's next-tile count, or nothing (a free worker).
enum WorkerBoughtType : int { kWorkerBoughtResource = 0, kWorkerBoughtTile = 1, kWorkerBoughtFreeWorker = 2 };

class WorkerBoughtData : public IVRNEventData {
public:
    using SpriteCallback = std::function<void(engine::Sprite*)>;
    WorkerBoughtData(WorkerBoughtType type, std::array<int, 4> values, SpriteCallback callback)
        : meType(type), maValues(values), mCallback(std::move(callback)) {}

    WorkerBoughtType meType;
    /// Worker id, then per type: resource id, its count, the change; or tile group, the next-tile
    /// count, the change; or three zeros.
    std::array<int, 4> maValues;
    SpriteCallback mCallback;
};

class WorkerBoughtNotification : public PassingNotification {
public:
    static WorkerBoughtNotification* CreateForWorkerForHire(int workerId);
    static WorkerBoughtNotification* createForPuzzlesChanged(int workerId, int group, int count, int change);
    static WorkerBoughtNotification* createForResourcesChanged(int workerId, int resource, int count, int change);

    void SetSpriteCallback(WorkerBoughtData::SpriteCallback callback) { mCallback = std::move(callback); }
    WorkerBoughtType GetKind() const { return meKind; }
    int GetWorkerID() const { return miWorkerID; }

protected:
    void OnPassing() override;

private:
    WorkerBoughtNotification(WorkerBoughtType kind, int workerId)
        : PassingNotification(kNotificationTypeWorkerBought, "WorkerBoughtNotification"),
          meKind(kind),
          miWorkerID(workerId) {}
    static WorkerBoughtNotification* Build(WorkerBoughtType kind, int workerId);

    WorkerBoughtType meKind;
    int miWorkerID;
    WorkerBoughtData::SpriteCallback mCallback;
};
