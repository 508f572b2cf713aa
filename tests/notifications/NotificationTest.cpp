// The notification base: the busy guard of Close, the swallowing listener, the end-of-life event and
// the talking head's turn and wiggle.

#include <gtest/gtest.h>

#include "challenges/ChallengeNotification.h"
#include "core/events/VRNEventManager.h"
#include "data/ChallengeDefinition.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "harness/TestNotification.h"
#include "tests/core/SceneTestSupport.h"

namespace {

using scenetest::SceneFixture;

// A notification is busy from Show until OnShowFinish and again from Hide until its end, and Close
// does nothing while it is busy. So three calls to Close amount to one Hide: the first comes too
// early, the third too late.
TEST(NotificationBase, CloseWhileBusyIsIgnoredAndAfterTheShowHides) {
    SceneFixture fixture;
    // The reference keeps the object alive after hiding has taken it off the scene, so the last
    // two checks still read a live notification.
    engine::RefPtr<TestNotification> notification(TestNotification::create());
    fixture.scene()->addChild(notification.get());
    EXPECT_TRUE(notification->init());
    notification->Show(fixture.scene());
    EXPECT_EQ(notification->getLocalZOrder(), 200);
    EXPECT_TRUE(notification->IsBusy());
    notification->Close();
    EXPECT_EQ(notification->miHides, 0) << "busy showing";
    // Called by hand, this ends the showing state without a frame being run, which opens the way
    // for the next Close.
    notification->OnShowFinish();
    notification->Close();
    EXPECT_EQ(notification->miHides, 1);
    notification->Close();
    EXPECT_EQ(notification->miHides, 1) << "busy hiding";
    fixture.harness().runFor(0.2f);
    EXPECT_EQ(notification->getParent(), nullptr);
    EXPECT_FALSE(notification->IsBusy());
}

TEST(NotificationBase, ASwallowedTouchNeverReachesTheScene) {
    SceneFixture fixture;
    scenetest::TestPopup* below = fixture.Push(kSRPopupTypeConfirmation);
    // This tap gives the baseline. Without proof that the popup answers at this point, the
    // unchanged count further down would prove nothing.
    testsupport::tap(engine::Vec2(512.f, 384.f));
    const int before = below->miTouches;
    ASSERT_GT(before, 0) << "the popup takes a touch without the notification";
    engine::RefPtr<TestNotification> notification(TestNotification::create());
    fixture.scene()->addChild(notification.get(), 500);
    // Enabling and disabling are both done twice, so a repeated call has to leave the state as it
    // is. After the second disabling, one tap must raise the popup's count by exactly one.
    notification->SetInputEnabled(true);
    notification->SetInputEnabled(true);
    EXPECT_TRUE(notification->IsInputEnabled());
    testsupport::tap(engine::Vec2(20.f, 20.f));
    testsupport::tap(engine::Vec2(512.f, 384.f));
    EXPECT_EQ(below->miTouches, before) << "every touch is the notification's";
    notification->SetInputEnabled(false);
    notification->SetInputEnabled(false);
    EXPECT_FALSE(notification->IsInputEnabled());
    testsupport::tap(engine::Vec2(512.f, 384.f));
    EXPECT_EQ(below->miTouches, before + 1);
    notification->removeFromParent();
}

TEST(NotificationBase, TheHiddenEventCarriesALiveNotificationWithoutItsParent) {
    SceneFixture fixture;
    int type = 0;
    // The starting values are all wrong answers: if the event never came, every check at the end
    // would fail.
    bool parent = true;
    int referenced = 0;
    VRNEventListenerFunctional* listener = runOnEvent(kVRNEventNotificationHidden, [&](const VRNEvent* event) {
        // Only the scene held the notification, so it may be gone once the event is over. What the
        // checks need is copied out here, and the pointer is not kept.
        const auto* data = event->GetDataAs<VRNEventData<Notification*>>();
        type = data->value->GetType();
        parent = data->value->getParent() != nullptr;
        referenced = static_cast<int>(data->value->getReferenceCount());
        return true;
    });
    // Only the scene holds it, as the queue leaves it.
    TestNotification* notification = TestNotification::create(kNotificationTypeResearchComplete);
    fixture.scene()->addChild(notification);
    notification->Show(fixture.scene());
    notification->OnShowFinish();
    notification->Hide();
    fixture.harness().runFor(0.2f);
    EXPECT_EQ(type, kNotificationTypeResearchComplete);
    EXPECT_FALSE(parent);
    EXPECT_GE(referenced, 1);
    (void)listener;
}

TEST(NotificationBase, TalkingHeadsTurnByPositionAndWiggle) {
    SceneFixture fixture;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
    // The last row casts the bare number 6 to a position; it gets no turn, just like the bottom.
    const std::pair<Notification::Position, float> rows[] = {
        {Notification::kPositionTopLeft, 150.f},      {Notification::kPositionBottom, 0.f},
        {Notification::kPositionTop, 180.f},          {Notification::kPositionRight, -30.f},
        {Notification::kPositionTopRight, 210.f},     {Notification::kPositionLeft, 30.f},
        {static_cast<Notification::Position>(6), 0.f}};
    for (const auto& [position, angle] : rows) {
        engine::RefPtr<engine::Node> head(Notification::CreateTalkingHead("ribbon.png", position));
        ASSERT_NE(head.get(), nullptr);
        EXPECT_FLOAT_EQ(head->getRotation(), angle) << position;
        // Two rotations stay apart: the head turns about its own anchor according to its position,
        // while the sprite inside swings about the middle of its lower edge. Hence the separate
        // anchors, and the sprite's place at half its width.
        EXPECT_EQ(head->getAnchorPoint(), engine::Vec2(0.5f, 0.75f));
        auto* sprite = dynamic_cast<engine::Sprite*>(head->getChildByTag(Notification::kTalkingHeadSpriteTag));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(head->getContentSize(), sprite->getContentSize());
        EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        EXPECT_FLOAT_EQ(sprite->getPosition().x, sprite->getContentSize().width * 0.5f);
        EXPECT_FLOAT_EQ(sprite->getRotation(), 5.f);
    }
    // The sprite swings from +5 to -5 degrees over 0.7 s, and back.
    engine::RefPtr<engine::Node> head(Notification::CreateTalkingHead("ribbon.png", Notification::kPositionBottom));
    fixture.scene()->addChild(head.get());
    auto* sprite = head->getChildByTag(Notification::kTalkingHeadSpriteTag);
    // One full swing takes 1.4 s. The checks fall at 0.7 s (-5), 1.4 s (+5), 1.75 s (halfway to
    // the other side, so 0) and 2.8 s, which is two whole swings and so +5 again.
    fixture.harness().runFor(0.7f);
    EXPECT_NEAR(sprite->getRotation(), -5.f, 0.3f);
    fixture.harness().runFor(0.7f);
    EXPECT_NEAR(sprite->getRotation(), 5.f, 0.3f);
    fixture.harness().runFor(0.35f);
    EXPECT_NEAR(sprite->getRotation(), 0.f, 0.5f) << "eased: halfway at the half";
    fixture.harness().runFor(1.05f);
    EXPECT_NEAR(sprite->getRotation(), 5.f, 0.3f) << "without end";
    head->removeFromParent();
    // A missing frame gives no head at all, so callers have to be ready for null.
    EXPECT_EQ(Notification::CreateTalkingHead("no-such-frame.png", Notification::kPositionTop), nullptr);
}

TEST(NotificationBase, PassingNoticesHideOnTheirFirstFrame) {
    SceneFixture fixture;
    ChallengeDefinition challenge;
    challenge.miID = 12;
    // Creation refuses a mode it does not know as well as a missing definition, and answers null
    // in both cases.
    EXPECT_EQ(ChallengeNotification::create(static_cast<ChallengeNotificationMode>(3), &challenge,
                                            kRewardCollectAutomatically),
              nullptr);
    EXPECT_EQ(ChallengeNotification::create(kChallengeNotificationCompleted, nullptr, kRewardCollectAutomatically),
              nullptr);
    ChallengeNotification* notice =
        ChallengeNotification::create(kChallengeNotificationNew, &challenge, kRewardFinishAutomatically);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetType(), kNotificationTypeNewChallenge);
    EXPECT_EQ(notice->GetDefinitionID(), 12);
    int hidden = 0;
    VRNEventListenerFunctional* listener = runOnEvent(kVRNEventNotificationHidden, [&](const VRNEvent*) {
        ++hidden;
        return true;
    });
    // From here the scene holds the notice. It ends within the next step, so the test reads only
    // its own counter afterwards.
    fixture.scene()->addChild(notice);
    notice->Show(fixture.scene());
    EXPECT_EQ(hidden, 0);
    fixture.harness().step();
    EXPECT_EQ(hidden, 1);
    (void)listener;
}

}  // namespace
