#pragma once
// What a bought worker's notification is told (event 193), and a stand-in for the notification
// itself: until its card exists, the card's callback gets the worker's picture at once, at the
// middle of the screen.

#include <array>
#include <functional>

#include "core/events/VRNEvent.h"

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

/// The stand-in: the worker's picture ("<graphic>.png") at the visible centre, handed to the callback.
void ShowWorkerBoughtNotification(const WorkerBoughtData& data);
