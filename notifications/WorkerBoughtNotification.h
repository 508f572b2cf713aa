#pragma once
// What a bought worker's notification is told (event 193), and the notification (1000): the new
// worker's head rises from the bottom edge with a bubble that says what the worker does, then
// jumps out of the notice; the callback receives the head sprite at that moment, still in place,
// and the village turns it into the walker. The notice takes no touch and leaves by its own timer.

#include <array>
#include <functional>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "engine/base/Types.h"
#include "notifications/Notification.h"

namespace engine {
class Sprite;
}

class SpeechBubble;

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

class WorkerBoughtNotification : public Notification {
public:
    enum State : int { kStateShown = 0, kStateClosing = 1, kStateWaiting = 2 };
    /// The delayed jump after the entrance.
    static constexpr int kJumpActionTag = 123;
    static constexpr float kRowHeight = 65.f;
    static constexpr const char* kSignFrame = "resource_tooltip_05.png";

    static WorkerBoughtNotification* CreateForWorkerForHire(int workerId);
    static WorkerBoughtNotification* createForPuzzlesChanged(int workerId, int groupId, int oldCount, int change);
    static WorkerBoughtNotification* createForResourcesChanged(int workerId, int resourceId, int oldCount, int change);

    void SetSpriteCallback(WorkerBoughtData::SpriteCallback callback) { mCallback = std::move(callback); }

    void Show(SRScene* scene) override;
    /// Only the busy mark: the notice leaves by its timer.
    void Hide() override;
    /// Declines: taps reach the scene below.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnShowFinish() override;
    void OnHideFinish() override;
    /// Drops the callback: it holds the village scene, which holds this notice.
    void cleanup() override;
    void HideAndJumpWorker();
    /// Shrinks the bubble; 0.2 s later `atJump` runs and the head sprite leaves its container.
    void hideBubble(std::function<void()> atJump);

    /// The conversion row: tile icon, sign, target icon, and the two count badges on its bottom edge.
    engine::Node* createSpeechBubbleContents(const std::string& tileIcon, const std::string& targetIcon, int oldCount,
                                             int change, SoundName sound);
    /// The hire text.
    engine::Node* createSpeechBubbleContents();
    void createSpeechBubble(engine::Node* content, Position head, Position bubble);

    /// The frame "puzzle_group_<group>_2.png", else the tile's default graphic (empty without a tile).
    static std::string TileIconForGroup(int group);
    /// The sound of the lowest tile id of the group; 0 without the group or its members.
    static SoundName SoundForGroup(int group);

    int GetWorkerID() const { return miWorkerID; }
    int GetResourceID() const { return miResourceID; }
    int GetGroupID() const { return miGroupID; }
    int GetOldCount() const { return miOldCount; }
    int GetChange() const { return miChange; }
    int GetState() const { return miState; }
    Position GetHeadPosition() const { return meHeadPosition; }
    Position GetBubblePosition() const { return meBubblePosition; }
    engine::Node* GetHead() const { return mpHead; }
    SpeechBubble* GetBubble() const { return mpBubble; }
    engine::Node* GetContent() const { return mpContent; }
    engine::Vec2 GetSlideVector() const { return mSlideVector; }
    engine::Vec2 GetBubbleScale() const { return mBubbleScale; }

private:
    WorkerBoughtNotification() : Notification(kNotificationTypeWorkerBought, "Worker bought notification") {}
    static WorkerBoughtNotification* Finish(WorkerBoughtNotification* notification, bool ok);
    bool initForResourcesChanged(int workerId, int resourceId, int oldCount, int change);
    bool initForPuzzlesChanged(int workerId, int groupId, int oldCount, int change);
    bool initWithWorkerForHire(int workerId);
    /// The worker's talking head; false without the worker or its picture.
    bool CreateHead();
    /// The bubble and placement shared by every form.
    bool Build(engine::Node* content);

    int miWorkerID = -1;
    int miResourceID = -1;
    int miGroupID = -1;
    int miOldCount = -1;
    int miChange = -1;
    int miState = kStateWaiting;
    Position meHeadPosition = kPositionBottom;
    Position meBubblePosition = kPositionLeft;
    engine::Node* mpHead = nullptr;
    SpeechBubble* mpBubble = nullptr;
    engine::Node* mpContent = nullptr;
    engine::Vec2 mSlideVector;
    engine::Vec2 mBubbleScale{1.f, 1.f};
    WorkerBoughtData::SpriteCallback mCallback;
};
