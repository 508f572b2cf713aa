// The tutorials' hooks on the kingdom map: the spot hint, the castle suggestion, the forced stop at
// an obstacle and the kingdom-name hint.

#include <gtest/gtest.h>

#include "KingdomTestSupport.h"
#include "core/TimeTestSupport.h"
#include "core/events/VRNEvent.h"
#include "core/popups/PopupData.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "harness/InputHelper.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"
#include "notifications/PNManager.h"
#include "ui/FingerPointer.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/SRPopup.h"

namespace {

using kingdomtest::KingdomTest;

// Drives the tutorial hooks of a running kingdom scene from outside, with taps and hand-sent bus
// events, and counts in a captured integer how often each hook's continuation runs. The set-up
// writes the spot states before it creates the scene and lets it run for a second, so each test
// starts with the map on screen. Finger pointers among the children of the map node or the kingdom
// label show whether a hint is still up. The tear-down sends the scene-changing event while the
// scene still exists, then swaps the scene and cleans up the managers.
class KingdomTutorialHooksTest : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        PNManager::Create();
        save()->setSpotState(1, 7);
        save()->setSpotState(2, 2);
        mpScene = KingdomScene::create();
        ASSERT_TRUE(mpScene);
        harness.runScene(mpScene.get());
        harness.runFor(1.f);
    }
    void TearDown() override {
        // The hints' listeners end with the scene change.
        sendEvent(new VRNEvent("scene changing", kVRNEventSceneChanging));
        // The fixture's reference goes first, then an empty scene takes over and a zero-length
        // step follows, all before the notification manager and the base fixture's data are
        // cleaned up.
        mpScene = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        PNManager::Cleanup();
        KingdomTest::TearDown();
    }
    LandLayer& layer() const { return *mpScene->GetLandLayer(); }
    // The spot's rectangle is in the map node's coordinates, so its middle is converted to world
    // space before it can serve as a touch position. An id the land lacks makes at() throw.
    engine::Vec2 spotMiddle(int spot) const {
        const engine::Rect box = layer().MapRectOf(layer().mSpots.at(spot));
        return layer().mpMapNode->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    // Looks at direct children only, so the parent must be the very node the hint attaches its
    // finger to.
    int fingersOn(engine::Node* parent) const {
        int count = 0;
        for (engine::Node* child : parent->getChildren()) count += dynamic_cast<FingerPointer*>(child) != nullptr;
        return count;
    }

    timetest::ManagedTime time;
    engine::RefPtr<KingdomScene> mpScene;
};

TEST_F(KingdomTutorialHooksTest, ASpotTheLandLacksContinuesAfterTheNotifications) {
    // A new-challenge entry the kingdom takes, queued while no scene is bound so that it waits.
    PNManager* queue = PNManager::GetInstance();
    SRScene* bound = queue->mpCurrentScene;
    // The bound scene is put back right after the entry is queued, since the hint below needs the
    // queue in its normal state but not empty.
    queue->mpCurrentScene = nullptr;
    queue->AddNotification({kNotificationTypeNewChallenge, new IntData(0)});
    queue->mpCurrentScene = bound;
    int continued = 0;
    mpScene->TutorialSuggestClickingOnSpot(42, [&] { ++continued; });
    EXPECT_EQ(continued, 0) << "waits for the notification queue";
    // A count of 0 removes all queued entries of the type. The entry has to be gone before the
    // hidden event goes out, as the hint goes on only when nothing is left to wait for.
    queue->RemoveNotificationFromQueue(kNotificationTypeNewChallenge, 0);
    sendEvent(new VRNEvent("Notification hidden", kVRNEventNotificationHidden));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(fingersOn(layer().mpMapNode), 0);
}

TEST_F(KingdomTutorialHooksTest, OnlyATapBegunAndEndedOnTheSpotCounts) {
    int continued = 0;
    mpScene->TutorialSuggestClickingOnSpot(2, [&] { ++continued; });
    EXPECT_EQ(fingersOn(layer().mpMapNode), 1);
    const engine::Vec2 inside = spotMiddle(2);
    // The touch goes down 300 units above the spot's middle and comes up on it, so only the
    // starting point is wrong.
    testsupport::touchDown(inside + engine::Vec2(0.f, 300.f));
    testsupport::touchUp(inside);
    EXPECT_EQ(continued, 0) << "begun outside";
    testsupport::tap(inside);
    harness.step();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(fingersOn(layer().mpMapNode), 0);
    testsupport::tap(inside);
    sendEvent(new VRNEvent("scene changing", kVRNEventSceneChanging));
    EXPECT_EQ(continued, 1) << "once, also when the scene changes after the tap";
}

TEST_F(KingdomTutorialHooksTest, LeavingWhileTheSpotHintWaitsContinuesOnce) {
    int continued = 0;
    mpScene->TutorialSuggestClickingOnSpot(2, [&] { ++continued; });
    // The steps of 1 and 10 tell the two hints apart: 11 means each ran once, while 12 or 21 would
    // show which one ran twice.
    mpScene->TutorialSuggestClickingOnSpot(2, [&] { continued += 10; });
    sendEvent(new VRNEvent("scene changing", kVRNEventSceneChanging));
    EXPECT_EQ(continued, 11) << "each hint continues once";
    testsupport::tap(spotMiddle(2));
    EXPECT_EQ(continued, 11);
}

TEST_F(KingdomTutorialHooksTest, TheCastleSuggestionEndsWithTheRatingPopupOnly) {
    int continued = 0;
    mpScene->TutorialSuggestBuyingCastle(1, [&] { ++continued; });
    sendEvent(new VRNEvent("build mode ended", kVRNEventBuildModeEnded));
    ASSERT_TRUE(mpScene->TryToAddPopup(kSRPopupTypeConfirmation,
                                       new ConfirmationPopupData("", "other", {}, {}, "", false, ""), false));
    harness.runFor(0.5f);
    EXPECT_EQ(continued, 0);
    // Never added to the scene: only its pointer travels in the event, and its type sets it apart
    // from the confirmation popup above. It lives on the stack and so must outlast the events that
    // carry it.
    struct Rate : SRPopup {
        explicit Rate(SRScene* scene) : SRPopup(scene, static_cast<SRPopupType>(39)) {}
        void SetInputEnabled(bool) override {}
    };
    Rate rate(mpScene.get());
    sendEvent(new VRNEvent("opened", kVRNEventPopupOpened, new VRNEventData<SRPopup*>(&rate)));
    EXPECT_EQ(continued, 1);
    sendEvent(new VRNEvent("opened", kVRNEventPopupOpened, new VRNEventData<SRPopup*>(&rate)));
    EXPECT_EQ(continued, 1);

    int second = 0;
    mpScene->TutorialSuggestBuyingCastle(1, [&] { ++second; });
    sendEvent(new VRNEvent("scene changing", kVRNEventSceneChanging));
    // Sent after the scene change to show that the hint no longer listens; a leftover listener
    // would raise the counter here.
    sendEvent(new VRNEvent("opened", kVRNEventPopupOpened, new VRNEventData<SRPopup*>(&rate)));
    EXPECT_EQ(second, 0) << "the scene change ends it without the continuation";
}

TEST_F(KingdomTutorialHooksTest, TheNameFingerFadesUnderPopupsUntilTheNameChanges) {
    int continued = 0;
    mpScene->TutorialSuggestChangingKingdomName([&] { ++continued; });
    KingdomLabel* label = layer().mpKingdomLabel;
    ASSERT_EQ(fingersOn(label), 1);
    FingerPointer* finger = nullptr;
    for (engine::Node* child : label->getChildren())
        if (auto* found = dynamic_cast<FingerPointer*>(child)) finger = found;
    harness.runFor(1.f);
    EXPECT_GT(finger->getOpacity(), 200);
    // The popup events are sent without a real popup, so the scene holds none when the destroyed
    // event arrives and the finger may come back. Each second of running gives the fade time to
    // finish before the opacity is read.
    sendEvent(new VRNEvent("will open", kVRNEventPopupWillOpen));
    harness.runFor(1.f);
    EXPECT_LT(finger->getOpacity(), 50);
    sendEvent(new VRNEvent("destroyed", kVRNEventPopupDestroyed));
    harness.runFor(1.f);
    EXPECT_GT(finger->getOpacity(), 200) << "no popup left";
    sendEvent(new VRNEvent("renamed", kVRNEventKingdomNameChanged));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(fingersOn(label), 0);
    sendEvent(new VRNEvent("renamed", kVRNEventKingdomNameChanged));
    EXPECT_EQ(continued, 1);
}

TEST_F(KingdomTutorialHooksTest, TheForcedStopAndTheCastleShop) {
    int continued = 0;
    // Starts from -1 so that the 1 expected below can only come from the hook.
    profile()->SetActiveCaravan(-1);
    mpScene->TutorialForceOnCaravanArrivedToObstacle(1, [&] { ++continued; });
    EXPECT_EQ(profile()->ActiveCaravan, 1);
    EXPECT_EQ(continued, 1);
    // An empty continuation must be accepted, also when the caravan is already the active one.
    mpScene->TutorialForceOnCaravanArrivedToObstacle(1, {});
    save()->SetCastleShopEnabled(false);
    mpScene->TutorialEnableCastleShop();
    EXPECT_TRUE(save()->IsCastleShopEnabled());
}

}  // namespace
