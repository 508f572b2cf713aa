#pragma once
// A layer that lets one finger drag a large content node (the village map), keeps the content (or
// a bound rectangle of it) covering the visible area, lets it glide on after a quick release,
// centres it on a point on request or after a double tap, and announces every drag's start on the
// bus (286). It takes no touches itself: its owner forwards each touch's begin, moves and end.
//
// Positions are in the layer's space, which is the visible area; sizes are the content's unscaled
// size. Drag state: 0 idle, 1 dragging, 2 animating. A finger that moves 20 points or less on both
// axes is a tap. The per-frame update runs only while a glide or a scroll to a point animates.
// Times come from Stopwatch's clock, so tests move them with the stepped frames.

#include <cstdint>
#include <functional>
#include <optional>

#include "core/events/VRNEvent.h"
#include "core/helpers/Stopwatch.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class FiniteTimeAction;
class Touch;
}  // namespace engine

/// 286: a drag of the scroll layer began.
class VRNEventVillageScrollStarted : public VRNEvent {
public:
    VRNEventVillageScrollStarted() : VRNEvent("VillageScrollStarted", kVRNEventVillageScrollStarted) {}
};

class ScrollLayer : public engine::Layer {
public:
    enum DragState : int32_t { kDragIdle = 0, kDragDragging = 1, kDragAnimating = 2 };

    static constexpr float kDragThreshold = 20.f;
    static constexpr float kDoubleTapSeconds = 0.4f;
    static constexpr float kDoubleTapDistance = 10.f;
    static constexpr float kRestBeforeLiftSeconds = 0.05f;
    static constexpr float kGlideSeconds = 0.6f;

    static ScrollLayer* create(engine::Node* content);

    /// A rectangle of the content (origin in its own space) stands for it from now on; the position
    /// is corrected at once.
    void setContentBound(const engine::Vec2& origin, const engine::Size& size);
    /// Animates the content so that `point` (in its own space) comes to the visible area's middle.
    void scrollToCenterOnPoint(const engine::Vec2& point, float duration);
    /// Moves the content back so that it covers the visible area.
    void correctContentPosition();

    engine::Vec2 getContentBoundPosition() const;
    engine::Vec2 getContentBoundPositionOffset() const;
    engine::Size getContentBoundSize() const;
    engine::Vec2 getContentBoundPositionAnchor() const;
    engine::Vec2 getContentBoundOrigin() const;

    /// Always claims the touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    int32_t getDragState() const { return miDragState; }
    engine::Node* getContent() const { return mpContent; }
    const engine::Vec2& getVelocity() const { return mvVelocity; }

    void update(float dt) override;

    bool mbHorizontalLock = false;
    bool mbVerticalLock = false;
    std::function<void()> mScrollingCallback;
    std::function<void()> mScrollEndedCallback;

protected:
    ScrollLayer() = default;
    bool initWithContent(engine::Node* content);

private:
    /// Runs `move` on the content, then the end step, with the per-frame correction meanwhile.
    void Animate(engine::FiniteTimeAction* move);
    void EndAnimation();
    void SetContentBoundPosition(const engine::Vec2& position);

    bool mbHasContentBound = false;
    engine::Vec2 mvBoundOrigin;
    engine::Size mvBoundSize;
    engine::Node* mpContent = nullptr;
    int32_t miDragState = kDragIdle;
    engine::Vec2 mvDragStartPosition;
    std::optional<int64_t> miPreviousTouchTime;
    int64_t miTouchTime = 0;
    engine::Vec2 mvPreviousTouchLocation;
    engine::Vec2 mvVelocity;
    Stopwatch mDragStopwatch;
    float mfLastStepTime = 0.f;
};
