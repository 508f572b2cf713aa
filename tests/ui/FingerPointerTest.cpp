// The tutorial hand and arrow on the stepped clock: the press offset, the tap and hold cycles, the
// swipe's 1.5 s cycle, restarts on a new parent, opacity, and pictures of the swipe's phases.

#include <gtest/gtest.h>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextCheck.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "ui/EntityBubble.h"
#include "ui/FingerPointer.h"
#include "ui/WidgetTestSupport.h"

using engine::Vec2;

namespace {

// Advances the tutorial hand and arrow through simulated time and compares their place, scale,
// rotation and opacity with worked-out values. The tests put a widget under a parent before they
// step the clock, because a hand has no running action until its pointer is added to one. Times
// within a test add up: a later runFor continues from the phase the earlier one reached, so
// changing one step moves the phase that the checks after it look at. PressOffset is pinned down
// by itself first and then supplies the expected resting place in the swipe test.
class FingerPointerTest : public widgettest::WidgetTest {
protected:
    // Compares the axes separately, so a failure says which one is off. The default tolerance of
    // 0.05 suits positions read before the clock moves; checks after a runFor pass 0.5, since a
    // frame seldom lands exactly on a key time. A failure is reported at the lines in here, not at
    // the calling line.
    static void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 0.05f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }
};

TEST_F(FingerPointerTest, PressOffsetFollowsTheRotation) {
    expectNear(FingerPointer::PressOffset(0.f), Vec2(0, -15), 1e-5f);
    expectNear(FingerPointer::PressOffset(90.f), Vec2(-15, 0), 1e-5f);
    // The offset is 15 long and turns with the hand: x = -15 sin(r), y = -15 cos(r). For -10
    // degrees that gives x = 15 * 0.17365 = 2.6047 and y = -15 * 0.98481 = -14.7721, so a negative
    // rotation moves the hand to the right.
    expectNear(FingerPointer::PressOffset(-10.f), Vec2(2.6047f, -14.7721f), 1e-3f);
}

TEST_F(FingerPointerTest, TapRestsAtTheOffsetAndPressesOntoTheOrigin) {
    FingerPointer* pointer = FingerPointer::create(0.f, FingerPointer::kAnimationTap);
    ASSERT_NE(pointer, nullptr);
    engine::Sprite* hand = pointer->GetHand();
    EXPECT_EQ(hand->getAnchorPoint(), Vec2(0.41f, 0.95f));
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);  // inert without a parent
    scene->addChild(pointer);
    expectNear(hand->getPosition(), Vec2(0, -15));
    // Half of the 0.8 s tap: at 0.4 s the hand has reached the origin and shrunk to 0.95, and the
    // next 0.4 s bring it back to the offset at full scale.
    harness.runFor(0.4f);
    expectNear(hand->getPosition(), Vec2(0, 0), 0.5f);
    EXPECT_NEAR(hand->getScale(), 0.95f, 0.005f);
    harness.runFor(0.4f);
    expectNear(hand->getPosition(), Vec2(0, -15), 0.5f);
    EXPECT_NEAR(hand->getScale(), 1.f, 0.005f);

    FingerPointer* sideways = FingerPointer::create(90.f, FingerPointer::kAnimationTap);
    scene->addChild(sideways);
    expectNear(sideways->GetHand()->getPosition(), Vec2(-15, 0));
    EXPECT_FLOAT_EQ(sideways->GetHand()->getRotation(), 90.f);
}

TEST_F(FingerPointerTest, ANewParentRestartsTheAnimation) {
    FingerPointer* pointer = FingerPointer::create(0.f, FingerPointer::kAnimationTap);
    // Holds a reference across removeFromParentAndCleanup, which gives up the parent's one; the
    // pointer is read and added again afterwards.
    engine::RefPtr<FingerPointer> keep(pointer);
    scene->addChild(pointer);
    harness.runFor(0.3f);
    // Passing false asks for no cleanup, yet the hand's action count must still drop to zero:
    // leaving the parent stops the animation by itself. Otherwise the next parent would get a
    // second action on top of the first, and the count of 1 below would fail.
    pointer->removeFromParentAndCleanup(false);
    EXPECT_EQ(pointer->GetHand()->getNumberOfRunningActions(), 0u);
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    other->addChild(pointer);
    expectNear(pointer->GetHand()->getPosition(), Vec2(0, -15));  // from the first step
    EXPECT_EQ(pointer->GetHand()->getNumberOfRunningActions(), 1u);
}

TEST_F(FingerPointerTest, TouchAndHoldShowsItsBubbleWhilePressed) {
    FingerPointer* pointer = FingerPointer::create(0.f, FingerPointer::kAnimationTouchAndHold);
    engine::RefPtr<FingerPointer> keep(pointer);
    scene->addChild(pointer);
    EntityBubble* bubble = pointer->GetHoldBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(bubble->getLocalZOrder(), 2);
    // The bubble is placed relative to the hand's position before the press offset is applied.
    // With the hand at (0, 0) that is (10, -28); taken after the move to (0, -15) it would be (10,
    // -43).
    expectNear(bubble->getPosition(), Vec2(10, -28));  // the hand's place before it moved, + (10, -28)
    harness.runFor(0.45f);
    EXPECT_TRUE(bubble->isVisible());
    harness.runFor(1.05f);  // the hold ends near 1.27 s and the bubble shrinks away in 0.1 s
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(bubble->getParent(), pointer);  // hidden, not removed
    // The clock now stands at 0.45 + 1.05 + 0.7 = 2.2 s, which is 0.53 s into the second cycle,
    // past the 0.45 s at which the first one already showed the bubble.
    harness.runFor(0.7f);                     // the next cycle from 1.67 s: pressed again
    EXPECT_TRUE(bubble->isVisible());

    // A restart replaces the bubble.
    engine::RefPtr<EntityBubble> old(bubble);
    pointer->removeFromParentAndCleanup(false);
    scene->addChild(pointer);
    // The reference in old matters here: with the first bubble still alive, the new one cannot be
    // allocated at the same address, so unequal pointers prove a new object, and getParent can
    // still be called on the old one.
    EXPECT_NE(pointer->GetHoldBubble(), bubble);
    EXPECT_EQ(bubble->getParent(), nullptr);
    size_t bubbles = 0;
    for (engine::Node* child : pointer->getChildren()) bubbles += dynamic_cast<EntityBubble*>(child) != nullptr;
    EXPECT_EQ(bubbles, 1u);
}

TEST_F(FingerPointerTest, SwipeCyclesEveryOneAndAHalfSeconds) {
    FingerPointer* pointer = FingerPointer::create(35.f, FingerPointer::kAnimationSwipe);
    pointer->setPosition(512, 384);
    scene->addChild(pointer);
    engine::Sprite* hand = pointer->GetHand();
    // The swipe starts from a fixed -10 degrees, so the expected offset uses that angle and not
    // the 35 passed to create.
    const Vec2 offset = FingerPointer::PressOffset(-10.f);
    EXPECT_FLOAT_EQ(hand->getRotation(), -10.f);  // whatever rotation it was given
    EXPECT_FLOAT_EQ(pointer->GetRotation(), -10.f);
    expectNear(hand->getPosition(), offset + Vec2(125, 0));

    // Pictures of the phases; the hand pressed at the right, swept to the left, then back.
    auto picture = [&](const char* name) { return testsupport::screenshotNode(pointer->getParent(), 1024, 768, name); };
    harness.runFor(0.4f);
    expectNear(hand->getPosition(), Vec2(125, 0), 0.5f);
    picture("ui_finger_swipe_pressed");
    harness.runFor(0.6f);
    // At 1.0 s the hand has lifted at the left end. It has turned to -40 degrees by then, but its
    // offset is still the one for -10: about (-125 + 2.6, -14.8).
    expectNear(hand->getPosition(), Vec2(-125, 0) + offset, 0.5f);
    EXPECT_NEAR(hand->getRotation(), -40.f, 0.1f);
    picture("ui_finger_swipe_end");
    harness.runFor(0.2f);
    // At 1.2 s the hand is all but invisible, which hides its jump from the left end back to the
    // right before the cycle closes at 1.5 s.
    EXPECT_LE(hand->getOpacity(), 5);
    harness.runFor(0.3f);  // 1.5 s
    expectNear(hand->getPosition(), offset + Vec2(125, 0), 0.5f);
    EXPECT_NEAR(hand->getRotation(), -10.f, 0.1f);
    EXPECT_GE(hand->getOpacity(), 250);
    picture("ui_finger_swipe_restart");
    harness.runFor(1.5f);  // a whole cycle later, the same place
    expectNear(hand->getPosition(), offset + Vec2(125, 0), 0.5f);
}

TEST_F(FingerPointerTest, OpacityReachesTheHandButNotTheBubble) {
    FingerPointer* pointer = FingerPointer::create(0.f, FingerPointer::kAnimationTouchAndHold);
    scene->addChild(pointer);
    pointer->setOpacity(60);
    EXPECT_EQ(pointer->GetHand()->getOpacity(), 60);
    // The bubble keeps 255 although the pointer is at 60: opacity is handed to the hand and does
    // not cascade to the other children.
    EXPECT_EQ(pointer->GetHoldBubble()->getOpacity(), 255);

    pointer->setOpacity(0);
    pointer->fadeIn();
    harness.runFor(0.32f);
    EXPECT_EQ(pointer->GetHand()->getOpacity(), 255);
    // fadeOutAndRemove detaches the pointer when the fade ends, and getParent is read after that,
    // so the test needs its own reference.
    engine::RefPtr<FingerPointer> keep(pointer);
    pointer->fadeOutAndRemove();
    harness.runFor(0.25f);
    EXPECT_EQ(pointer->getParent(), nullptr);

    // 7 stands for a value outside the known animation types. The pointer must still be created
    // and attach normally, with a hand that stays still.
    FingerPointer* still = FingerPointer::create(0.f, static_cast<FingerPointer::AnimationType>(7));
    scene->addChild(still);
    EXPECT_EQ(still->GetHand()->getNumberOfRunningActions(), 0u);
}

TEST_F(FingerPointerTest, PlacementHelpers) {
    engine::Node* target = engine::Node::create();
    target->setContentSize(engine::Size(100, 40));
    target->setAnchorPoint(Vec2::ZERO);
    target->setPosition(300, 200);
    scene->addChild(target);
    FingerPointer* pointer = FingerPointer::create(0.f, FingerPointer::kAnimationTap);
    scene->addChild(pointer);
    pointer->setPositionToNodeCenter(target);
    // The target's anchor is its lower-left corner, so its centre is (300 + 100 / 2, 200 + 40 / 2)
    // = (350, 220). The parent variant below works in the box's own coordinates and gives half its
    // size, (40, 30).
    EXPECT_EQ(pointer->getPosition(), Vec2(350, 220));
    engine::Node* box = engine::Node::create();
    box->setContentSize(engine::Size(80, 60));
    scene->addChild(box);
    FingerPointer* inBox = FingerPointer::create(0.f, FingerPointer::kAnimationTap);
    box->addChild(inBox);
    inBox->setPositionToParentCenter();
    EXPECT_EQ(inBox->getPosition(), Vec2(40, 30));
    inBox->SetFlipX(true);
    EXPECT_TRUE(inBox->GetHand()->isFlippedX());
}

TEST_F(FingerPointerTest, ArrowBobsAndEveryArrowSharesTheFirstFrame) {
    TutorialArrow* arrow = TutorialArrow::create();
    ASSERT_NE(arrow, nullptr);
    scene->addChild(arrow);
    engine::Sprite* sprite = arrow->GetArrow();
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.f));
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 20));
    float lowest = 100.f;
    // 48 frames of 1/60 s make 0.8 s, one whole bob: the lowest point must be met on the way, and
    // the last frame must be back at the starting height of 20.
    for (int i = 0; i < 48; ++i) {
        frame();
        lowest = std::min(lowest, sprite->getPositionY());
    }
    EXPECT_NEAR(lowest, 0.f, 0.1f);  // the tip touches the origin once a cycle
    EXPECT_NEAR(sprite->getPositionY(), 20.f, 0.1f);

    // A later arrow takes the frame found first, even after the atlas has moved on.
    engine::SpriteFrame* first = sprite->getSpriteFrame();
    // With the name gone from the cache, a fresh lookup would find nothing, so the second arrow
    // can get its picture just from the frame kept since the first one.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("tutorial_arrow.png");
    TutorialArrow* second = TutorialArrow::create();
    ASSERT_NE(second->GetArrow(), nullptr);
    EXPECT_EQ(second->GetArrow()->getTexture(), first->getTexture());

    arrow->fadeIn();
    // fadeIn sets the opacity to 0 at once, before any frame is stepped, so the arrow does not
    // flash at full strength first.
    EXPECT_EQ(arrow->getOpacity(), 0);
    harness.runFor(0.32f);
    EXPECT_EQ(arrow->getOpacity(), 255);
    EXPECT_TRUE(arrow->isCascadeOpacityEnabled());
}

// The hand covers the button it points at on purpose: a text check does not count the button's
// label as hidden, while a plain sprite drawn over it is still a finding.
TEST_F(FingerPointerTest, TheHandOverALabelIsNoFindingOfTheTextCheck) {
    // Puts a fresh label under the given cover and counts the findings that name it as covered.
    // The z-orders 1 and 2 make sure the cover is drawn later, and both nodes are taken out again
    // so that the second call does not see the first call's nodes.
    const auto findings = [&](engine::Node* cover) {
        engine::Label* label = engine::Label::createWithSystemFont("Start", "bold", 24.f);
        label->setColor(engine::Color3B(255, 255, 255));
        label->setPosition(200.f, 200.f);
        scene->addChild(label, 1);
        cover->setPosition(205.f, 205.f);
        scene->addChild(cover, 2);
        size_t covered = 0;
        for (const engine::TextCheck::Finding& finding : testsupport::textCheckRunningScene())
            if (finding.covered && finding.text == "Start") ++covered;
        label->removeFromParent();
        cover->removeFromParent();
        return covered;
    };
    FingerPointer* pointer = FingerPointer::create(50.f, FingerPointer::kAnimationTap);
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(pointer->GetHand(), nullptr);
    EXPECT_EQ(findings(pointer), 0u);
    // Same frame and same anchor as the hand, so the two covers differ in kind and not in picture:
    // the result of 0 against 1 comes from how the check treats the hand. The plain sprite is
    // unrotated, but still reaches over the label.
    engine::Sprite* plain = engine::Sprite::createWithSpriteFrame(pointer->GetHand()->getSpriteFrame());
    ASSERT_NE(plain, nullptr);
    plain->setAnchorPoint(pointer->GetHand()->getAnchorPoint());
    EXPECT_EQ(findings(plain), 1u) << "the plain sprite is judged as any node";
}

}  // namespace
