/*
 * Animates two tutorial hints, a hand and a bobbing arrow, through endless action loops on a child
 * sprite, which leaves the node itself free for placing and fading. The hand's loop starts once
 * the node gets a parent: setParent stops the old loop, then scheduleAnimation picks a new one by
 * the stored type. The loops are built from relative moves that must sum to zero over a round, or
 * the sprite would drift. Arrows share one sprite frame, which is looked up when none is held yet.
 */
#include "ui/FingerPointer.h"

#include <cmath>

#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "ui/EntityBubble.h"

using engine::Vec2;

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// Carries the hand from its resting offset onto the pointer's origin while it shrinks to 0.95. The
// move is relative, so the hand must already stand at the offset.
engine::FiniteTimeAction* pressStep(const Vec2& offset) {
    return engine::EaseSineInOut::create(
        engine::Spawn::create(engine::MoveBy::create(FingerPointer::kPressSeconds, offset * -1.f),
                              engine::ScaleTo::create(FingerPointer::kPressSeconds, 0.95f)));
}

// Undoes pressStep: the same offset added back and the scale returned to 1.
engine::FiniteTimeAction* releaseStep(const Vec2& offset) {
    return engine::EaseSineInOut::create(
        engine::Spawn::create(engine::MoveBy::create(FingerPointer::kPressSeconds, offset),
                              engine::ScaleTo::create(FingerPointer::kPressSeconds, 1.f)));
}

// Null until an arrow has found its frame; the pointer owns one reference.
engine::SpriteFrame* gArrowFrame = nullptr;

}  // namespace

// --- finger pointer --------------------------------------------------------------------------------

FingerPointer* FingerPointer::create(float rotation, AnimationType type) {
    auto* pointer = new FingerPointer();
    if (pointer->init(rotation, type)) {
        pointer->autorelease();
        return pointer;
    }
    delete pointer;
    return nullptr;
}

// The angle is negated because the rotation is clockwise. Rotation 0 gives (0, -15), and 90 gives
// about (-15, 0).
Vec2 FingerPointer::PressOffset(float rotation) {
    const double angle = -static_cast<double>(rotation) * kDegreesToRadians;
    return Vec2(static_cast<float>(15.0 * std::sin(angle)), static_cast<float>(-15.0 * std::cos(angle)));
}

bool FingerPointer::init(float rotation, AnimationType type) {
    if (!Node::init()) return false;
    mfRotation = rotation;
    meAnimationType = type;
    mpHand = engine::Sprite::createWithSpriteFrameName("tutorial_hand.png");
    if (mpHand) {
        mpHand->setAnchorPoint(0.41f, 0.95f);
        mpHand->setRotation(rotation);
        addChild(mpHand);
    }
    // A missing hand frame does not fail the pointer; the methods that use the hand check for null
    // instead.
    return true;
}

// The old loop must stop before a new one is scheduled, as two loops would both move the hand. It
// also ends the hold callbacks before their bubble is replaced.
void FingerPointer::setParent(engine::Node* parent) {
    Node::setParent(parent);
    if (mpHand) mpHand->stopAllActions();
    if (parent) scheduleAnimation();
}

// Passes the value on by hand, so that fades run on the pointer show on the sprite.
void FingerPointer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (mpHand) mpHand->setOpacity(opacity);
}

void FingerPointer::scheduleAnimation() {
    switch (meAnimationType) {
        case kAnimationTap:
            scheduleTapAnimation();
            break;
        case kAnimationTouchAndHold:
            scheduleTouchAndHoldAnimation();
            break;
        case kAnimationSwipe:
            scheduleSwipeAnimation();
            break;
        default:
            break;
    }
}

void FingerPointer::scheduleTapAnimation() {
    if (!mpHand) return;
    const Vec2 offset = PressOffset(mfRotation);
    mpHand->setPosition(offset);
    mpHand->runAction(engine::RepeatForever::create(engine::Sequence::create(pressStep(offset), releaseStep(offset))));
}

void FingerPointer::scheduleTouchAndHoldAnimation() {
    if (!mpHand) return;
    // Each restart builds a fresh bubble, so the previous one is removed first, or bubbles would
    // pile up.
    if (mpHoldBubble) {
        mpHoldBubble->stopAllActions();
        mpHoldBubble->removeFromParentAndCleanup(true);
        mpHoldBubble = nullptr;
    }
    LocalisationManager* texts = LocalisationManager::GetInstance();
    mpHoldBubble = EntityBubble::create("", texts ? texts->GetValue("hold_t") : std::string(), false);
    if (mpHoldBubble) {
        mpHoldBubble->setPosition(mpHand->getPosition() + Vec2(10.f, -28.f));
        addChild(mpHoldBubble, 2);
    }
    const Vec2 offset = PressOffset(mfRotation);
    mpHand->setPosition(offset);
    // The callbacks keep this raw pointer, so the hand's actions must be stopped before the bubble
    // is removed. Within a round the bubble is only hidden, not removed, because the next round
    // shows it again. A round lasts 0.4 + 0.87 + 0.4 = 1.67 s.
    EntityBubble* bubble = mpHoldBubble;
    mpHand->runAction(engine::RepeatForever::create(
        engine::Sequence::create(pressStep(offset), engine::CallFunc::create([bubble] {
                                     if (bubble) bubble->fadeIn();
                                 }),
                                 engine::DelayTime::create(kHoldSeconds), engine::CallFunc::create([bubble] {
                                     if (bubble) bubble->fadeOutAndCleanup(false);
                                 }),
                                 releaseStep(offset))));
}

void FingerPointer::scheduleSwipeAnimation() {
    if (!mpHand) return;
    // Replaces the rotation given to create, so GetRotation reports -10 from here on.
    mfRotation = kSwipeRotation;
    mpHand->setRotation(kSwipeRotation);
    const Vec2 offset = PressOffset(kSwipeRotation);
    mpHand->setPosition(offset + Vec2(125.f, 0.f));
    // During the last 0.3 s the lift by the offset runs together with the sideways move, and the
    // loop counts on both adding up.
    auto* stroke = engine::Spawn::create(
        engine::EaseQuadraticActionOut::create(engine::MoveBy::create(0.6f, Vec2(-250.f, 0.f))),
        engine::EaseQuadraticActionOut::create(engine::RotateTo::create(0.6f, -40.f)),
        engine::Sequence::create(engine::DelayTime::create(0.3f),
                                 engine::EaseSineOut::create(engine::Spawn::create(
                                     engine::MoveBy::create(0.3f, offset), engine::ScaleTo::create(0.3f, 1.f)))));
    // A round closes on itself: from (125, 0) plus the offset, the press leads to (125, 0), the
    // stroke to (-125, 0) plus the offset, and the jump of 250 back to the start. The jump takes
    // no time and comes after the fade-out, so it is not seen.
    mpHand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        pressStep(offset), stroke, engine::EaseSineInOut::create(engine::FadeOut::create(0.2f)),
        engine::Spawn::create(engine::MoveBy::create(0.f, Vec2(250.f, 0.f)),
                              engine::RotateTo::create(0.f, kSwipeRotation)),
        engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)))));
}

// The result is in the coordinates of the node's parent, so the pointer should share that parent.
// A 40 by 20 node at (100, 100) with anchor (0, 0) gives (120, 110).
void FingerPointer::setPositionToNodeCenter(engine::Node* node) {
    if (!node) return;
    const engine::Size& size = node->getContentSize();
    setPosition(node->getPosition() -
                MathHelper::multiply(node->getAnchorPoint() - Vec2(0.5f, 0.5f), Vec2(size.width, size.height)));
}

// Does nothing before the pointer has a parent, so call it after adding.
void FingerPointer::setPositionToParentCenter() {
    if (!getParent()) return;
    const engine::Size& size = getParent()->getContentSize();
    setPosition(size.width / 2.f, size.height / 2.f);
}

void FingerPointer::SetFlipX(bool flip) {
    if (mpHand) mpHand->setFlippedX(flip);
}

// Starts from the present opacity; for a full fade the caller sets 0 beforehand.
void FingerPointer::fadeIn() { runAction(engine::EaseSineInOut::create(engine::FadeTo::create(0.3f, 255))); }

void FingerPointer::fadeOut() { runAction(engine::EaseSineInOut::create(engine::FadeTo::create(0.2f, 0))); }

void FingerPointer::fadeOutAndRemove() {
    runAction(engine::Sequence::create(engine::EaseSineInOut::create(engine::FadeTo::create(0.2f, 0)),
                                       engine::RemoveSelf::create(true)));
}

// --- tutorial arrow --------------------------------------------------------------------------------

TutorialArrow* TutorialArrow::create() {
    auto* arrow = new TutorialArrow();
    if (arrow->init()) {
        arrow->autorelease();
        return arrow;
    }
    delete arrow;
    return nullptr;
}

// Gives back the reference that init retained.
void TutorialArrow::ReleaseSharedFrame() { engine::safeRelease(gArrowFrame); }

bool TutorialArrow::init() {
    if (!Node::init()) return false;
    if (!gArrowFrame) {
        // Held by a reference of our own, so that a cache purge cannot free it under later arrows.
        gArrowFrame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("tutorial_arrow.png");
        if (gArrowFrame) {
            gArrowFrame->retain();
            engine::Director::registerPurgeCallback(&TutorialArrow::ReleaseSharedFrame);
        }
    }
    mpArrow = gArrowFrame ? engine::Sprite::createWithSpriteFrame(gArrowFrame) : nullptr;
    if (mpArrow) {
        mpArrow->setAnchorPoint(0.5f, 0.f);
        mpArrow->setPosition(0.f, 20.f);
        addChild(mpArrow);
        // The easing spans the whole down-and-up sequence, so the arrow is slow at the top and
        // fastest at the turn on the point.
        mpArrow->runAction(engine::RepeatForever::create(engine::EaseSineInOut::create(engine::Sequence::create(
            engine::MoveBy::create(0.4f, Vec2(0.f, -20.f)), engine::MoveBy::create(0.4f, Vec2(0.f, 20.f))))));
    }
    // Lets the node's fades reach the arrow sprite.
    setCascadeOpacityEnabled(true);
    return true;
}

void TutorialArrow::fadeIn() {
    setOpacity(0);
    runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
}

void TutorialArrow::fadeOut() { runAction(engine::EaseSineInOut::create(engine::FadeOut::create(0.2f))); }
