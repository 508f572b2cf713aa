#pragma once
// The tutorial hand that taps a point, presses and holds it (with a hint bubble), or swipes across
// it. It is inert until it has a parent: each new parent restarts its animation from the first step,
// and losing the parent stops the hand. The hand's fingertip is the sprite's anchor; at rest it sits
// at the press offset o(r) = (15 sin(-r), -15 cos(-r)) from the pointer's origin. It is drawn as an
// overlay: the hand covers what it points at on purpose, and a text check takes it so.

#include <cstdint>

#include "engine/scene/OverlayNode.h"

class EntityBubble;

namespace engine {
class Sprite;
}

class FingerPointer : public engine::OverlayNode {
public:
    enum AnimationType : int32_t {
        kAnimationTap = 0,
        kAnimationTouchAndHold = 1,
        kAnimationSwipe = 2,
    };

    static constexpr float kPressSeconds = 0.4f;
    static constexpr float kHoldSeconds = 0.87f;
    static constexpr float kSwipeRotation = -10.f;

    /// Rotation in clockwise degrees; a type outside 0 to 2 shows a still hand.
    static FingerPointer* create(float rotation, AnimationType type);

    /// The press offset for a rotation.
    static engine::Vec2 PressOffset(float rotation);

    void setPositionToNodeCenter(engine::Node* node);
    void setPositionToParentCenter();
    void SetFlipX(bool flip);
    void fadeIn();
    void fadeOut();
    void fadeOutAndRemove();

    void scheduleAnimation();
    void scheduleTapAnimation();
    void scheduleTouchAndHoldAnimation();
    void scheduleSwipeAnimation();

    void setParent(engine::Node* parent) override;
    /// The pointer and its hand; the hold bubble keeps its own.
    void setOpacity(uint8_t opacity) override;

    engine::Sprite* GetHand() const { return mpHand; }
    EntityBubble* GetHoldBubble() const { return mpHoldBubble; }
    float GetRotation() const { return mfRotation; }

protected:
    FingerPointer() = default;
    virtual bool init(float rotation, AnimationType type);

private:
    engine::Sprite* mpHand = nullptr;
    EntityBubble* mpHoldBubble = nullptr;
    float mfRotation = 0.f;
    AnimationType meAnimationType = kAnimationTap;
};

/// An arrow that bobs above a point: its tip, at its bottom, touches the origin once every 0.8 s.
class TutorialArrow : public engine::Node {
public:
    static TutorialArrow* create();
    bool init() override;

    void fadeIn();
    void fadeOut();

    engine::Sprite* GetArrow() const { return mpArrow; }

protected:
    TutorialArrow() = default;

private:
    /// The frame every arrow of this run uses, held until the director ends.
    static void ReleaseSharedFrame();

    engine::Sprite* mpArrow = nullptr;
};
