// The popup stack as the scene runs it: input to the topmost popup only, hiding of the others,
// the shared shadow overlay, the popup events and their timing, the back key, and the scene's own
// events and hooks.

#include <gtest/gtest.h>

#include <set>

#include "core/scene/SceneEvents.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "engine/scene/Layer.h"
#include "harness/InputHelper.h"
#include "harness/TestNotification.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"
#include "tests/core/SceneTestSupport.h"

using scenetest::EventRecorder;
using scenetest::SceneFixture;
using scenetest::TestPopup;
using scenetest::TestScene;

namespace {
// A point that both test popups cover. A tap here could reach either, so the popups' input state
// alone decides which one counts it.
engine::Vec2 WindowCentre() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(win.width / 2.f, win.height / 2.f);
}
}  // namespace

// Sends real taps instead of only reading flags, and follows the input down the stack: from the
// upper popup to the lower one and at last back to the scene.
TEST(SRScenePopupStack, OnlyTheTopmostPopupReceivesRealTouches) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scene->BuildTestPopupsFor({kSRPopupTypeOptions, kSRPopupTypeConfirmation});
    ASSERT_TRUE(scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false));
    // A popup takes input only once its show animation of about 0.2 seconds has ended, so the run
    // has to go past that before any tap.
    fixture.harness().runFor(0.25f);
    auto* lower = dynamic_cast<TestPopup*>(scene->GetTopmostPopup());
    ASSERT_TRUE(scene->TryToAddPopup(kSRPopupTypeConfirmation, nullptr, false));
    fixture.harness().runFor(0.25f);
    auto* upper = dynamic_cast<TestPopup*>(scene->GetTopmostPopup());
    // Stops here if the second popup did not open, because both pointers would then name one popup
    // and its counter could not be both 1 and 0.
    ASSERT_NE(lower, upper);

    testsupport::tap(WindowCentre());
    EXPECT_EQ(upper->miTouches, 1);
    EXPECT_EQ(lower->miTouches, 0) << "the popup beneath has its input off";
    EXPECT_FALSE(scene->mbInputEnabled);

    scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
    fixture.harness().runFor(0.2f);
    testsupport::tap(WindowCentre());
    EXPECT_EQ(lower->miTouches, 1) << "the popup beneath takes input once the top is gone";
    // Input passes to the next popup, not to the scene, as long as one popup remains.
    EXPECT_FALSE(scene->mbInputEnabled);

    scene->TryToDestroyPopup(kSRPopupTypeOptions);
    fixture.harness().runFor(0.2f);
    EXPECT_TRUE(scene->mbInputEnabled) << "the last popup gives input back to the scene";
}

// Input follows the top of the stack, so removing a popup from underneath must neither switch the
// top off nor wake the scene.
TEST(SRScenePopupStack, RemovingAPopupBelowTheTopLeavesInputWhereItIs) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scene->BuildTestPopupsFor({kSRPopupTypeOptions, kSRPopupTypeConfirmation});
    scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false);
    SRPopup* bottom = scene->GetTopmostPopup();
    scene->TryToAddPopup(kSRPopupTypeConfirmation, nullptr, false);
    SRPopup* top = scene->GetTopmostPopup();
    fixture.harness().runFor(0.25f);
    ASSERT_TRUE(top->mbInputEnabled);
    ASSERT_FALSE(bottom->mbInputEnabled);
    // Destroyed by pointer, which reaches a popup that is not on top.
    scene->TryToDestroyPopup(bottom);
    fixture.harness().runFor(0.2f);
    EXPECT_EQ(scene->GetNumberOfActivePopups(), 1);
    EXPECT_TRUE(top->mbInputEnabled);
    EXPECT_FALSE(scene->mbInputEnabled);
}

TEST(SRScenePopupStack, ShowAndHideFollowTheirTimesOnTheSteppedClock) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    EventRecorder events({kVRNEventPopupWillOpen, kVRNEventPopupOpened, kVRNEventPopupWillHide, kVRNEventPopupClosed,
                          kVRNEventPopupDestroyed});
    scene->BuildTestPopupsFor({kSRPopupTypeOptions});
    ASSERT_TRUE(scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false));
    SRPopup* popup = scene->GetTopmostPopup();
    // Sent inside TryToAddPopup, before the clock has moved; the popup is then at half size and
    // does not yet take input.
    EXPECT_EQ(events.types(), std::vector<VRNEventType>{kVRNEventPopupWillOpen});
    EXPECT_FLOAT_EQ(popup->getScale(), 0.5f);
    EXPECT_FALSE(popup->mbInputEnabled);

    // The tolerance of 0.015 used for the times below is one and a half of these steps, so a
    // coarser step could miss the peak or the end by more than the checks allow.
    const float dt = 0.01f;
    float time = 0.f, peak = 0.f, peakTime = 0.f, openedAt = -1.f;
    while (time < 0.3f) {
        fixture.harness().step(dt);
        time += dt;
        // The strict comparison keeps the first moment at which the highest scale was seen.
        if (popup->getScale() > peak) {
            peak = popup->getScale();
            peakTime = time;
        }
        // The negative start value means not yet opened, so only the first step that finds the
        // event sets the time.
        if (openedAt < 0.f && events.count(kVRNEventPopupOpened)) openedAt = time;
    }
    EXPECT_NEAR(peak, 1.05f, 0.005f);
    EXPECT_NEAR(peakTime, 0.1f, 0.015f);
    EXPECT_NEAR(openedAt, 0.2f, 0.015f) << "104 comes with the end of the show animation";
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f);
    EXPECT_TRUE(popup->mbInputEnabled);

    scene->TryToDestroyPopup(kSRPopupTypeOptions);
    EXPECT_EQ(events.mvEntries.back().type, kVRNEventPopupWillHide);
    // Input goes off as soon as hiding begins, so a shrinking popup cannot be tapped.
    EXPECT_FALSE(popup->mbInputEnabled);
    fixture.harness().runFor(0.05f, dt);
    EXPECT_EQ(events.count(kVRNEventPopupClosed), 0u);
    EXPECT_LT(popup->getScale(), 1.f);
    // Brings the time since the hide began to 0.13 seconds, enough for closing and for the removal
    // from the stack.
    fixture.harness().runFor(0.08f, dt);
    EXPECT_EQ(events.types(),
              (std::vector<VRNEventType>{kVRNEventPopupWillOpen, kVRNEventPopupOpened, kVRNEventPopupWillHide,
                                         kVRNEventPopupClosed, kVRNEventPopupDestroyed}));
    EXPECT_FALSE(scene->HasAnyActivePopups());
}

// With a time of zero nothing waits for the clock, and both opening events have been sent by the
// time Push returns. Other tests rely on this when they use a pushed popup without running any
// frames.
TEST(SRScenePopupStack, ZeroTimeShowAndHideHappenInsideTheCall) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    EventRecorder events({kVRNEventPopupWillOpen, kVRNEventPopupOpened, kVRNEventPopupWillHide, kVRNEventPopupClosed});
    TestPopup* popup = fixture.Push(kSRPopupTypeOptions);
    EXPECT_EQ(events.types(), (std::vector<VRNEventType>{kVRNEventPopupWillOpen, kVRNEventPopupOpened}));
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f);
    EXPECT_TRUE(popup->mbInputEnabled);
    popup->HidePopup(0.f, false);
    EXPECT_EQ(events.count(kVRNEventPopupClosed), 1u);
    EXPECT_TRUE(popup->isVisible()) << "a zero-time hide neither shrinks nor hides the node";
    // Closing and leaving the stack are separate steps: HidePopup called directly like this
    // announces the close and leaves the popup stacked.
    EXPECT_TRUE(scene->IsPopupOnStack(popup));
}

// Starts the hide at 0.05 seconds, well inside the show animation. The show has to be cut short,
// since otherwise its end would still announce an opened popup. Running on for 0.3 seconds passes
// the point where that would happen.
TEST(SRScenePopupStack, HideWhileShowingEndsClosedWithoutOpening) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    EventRecorder events({kVRNEventPopupOpened, kVRNEventPopupClosed});
    scene->BuildTestPopupsFor({kSRPopupTypeOptions});
    scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false);
    fixture.harness().runFor(0.05f);
    scene->TryToDestroyPopup(kSRPopupTypeOptions);
    fixture.harness().runFor(0.3f);
    EXPECT_EQ(events.count(kVRNEventPopupOpened), 0u);
    EXPECT_EQ(events.count(kVRNEventPopupClosed), 1u);
    EXPECT_FALSE(scene->HasAnyActivePopups());
}

// One overlay serves all popups that use a shadow. It moves to one below the highest of them, so
// it sits at 39 under the first popup and at 42 under the second, and darkens everything beneath.
TEST(SRScenePopupStack, TheShadowOverlaySitsUnderTheHighestShadowPopup) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    engine::LayerColor* overlay = scene->GetShadowOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getLocalZOrder(), 20);

    // Sets no opacity or fade time, so the 128 checked below is what a popup brings by default.
    // The second builder sets both to show that the popup's own values are used.
    scene->mmBuilders[kSRPopupTypeOptions] = [](TestScene* s, PopupData*) -> SRPopup* {
        SRPopup* popup = TestPopup::create(s, kSRPopupTypeOptions);
        popup->mbUsesShadow = true;
        return popup;
    };
    scene->mmBuilders[kSRPopupTypeConfirmation] = [](TestScene* s, PopupData*) -> SRPopup* {
        SRPopup* popup = TestPopup::create(s, kSRPopupTypeConfirmation);
        popup->mbUsesShadow = true;
        popup->miShadowOpacity = 191;
        popup->mfShadowFadeTime = 0.33f;
        return popup;
    };
    scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false);
    SRPopup* a = scene->GetTopmostPopup();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->getOpacity(), 128);
    EXPECT_EQ(overlay->getLocalZOrder(), a->getLocalZOrder() - 1);
    fixture.harness().runFor(0.25f);

    scene->TryToAddPopup(kSRPopupTypeConfirmation, nullptr, false);
    SRPopup* b = scene->GetTopmostPopup();
    EXPECT_EQ(overlay->getLocalZOrder(), b->getLocalZOrder() - 1);
    // Runs past the 0.33 second fade, at the end of which the opacity must be exact.
    fixture.harness().runFor(0.4f);
    EXPECT_EQ(overlay->getOpacity(), 191) << "faded to B's opacity";
    EXPECT_EQ(scene->GetShadowUsers(), 2);

    scene->TryToDestroyPopup(b);
    // Checked without a step of the clock, because the overlay moves down when the hide begins and
    // does not wait for it to finish. Its opacity is not set back to the first popup's 128.
    EXPECT_EQ(overlay->getLocalZOrder(), a->getLocalZOrder() - 1);
    EXPECT_EQ(overlay->getOpacity(), 191) << "keeps the opacity it had";
    fixture.harness().runFor(0.2f);
    scene->TryToDestroyPopup(a);
    EXPECT_FALSE(overlay->isVisible()) << "the last shadow popup takes the overlay away at once";
    EXPECT_EQ(overlay->getOpacity(), 0);
    EXPECT_EQ(scene->GetShadowUsers(), 0);
    EXPECT_FALSE(scene->IsShadowOverlayVisible());
}

// The overlay counts its users. With two of them the call does nothing, as the other popup still
// needs the shadow.
TEST(SRScenePopupStack, TryToHideShadowOverlayFadesOnlyForItsOnlyUser) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scene->BuildTestPopupsFor({kSRPopupTypeOptions, kSRPopupTypeConfirmation}, true);
    scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false);
    scene->TryToAddPopup(kSRPopupTypeConfirmation, nullptr, false);
    scene->TryToHideShadowOverlay(0.4f);
    EXPECT_EQ(scene->GetShadowUsers(), 2) << "two users: nothing";
    scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
    fixture.harness().runFor(0.2f);
    scene->TryToHideShadowOverlay(0.4f);
    // The count falls to zero when the fade is asked for, while the overlay itself disappears and
    // returns to order 20 only after the fade.
    EXPECT_EQ(scene->GetShadowUsers(), 0);
    fixture.harness().runFor(0.5f);
    EXPECT_FALSE(scene->GetShadowOverlay()->isVisible());
    EXPECT_EQ(scene->GetShadowOverlay()->getLocalZOrder(), 20);
    // This popup is still stacked but has already given up its share of the overlay. Destroying it
    // must not count it off a second time, which would take the number of users below zero.
    scene->TryToDestroyPopup(kSRPopupTypeOptions);
    fixture.harness().runFor(0.2f);
    EXPECT_EQ(scene->GetShadowUsers(), 0) << "the later hide finds nothing left to count";
}

TEST(SRScenePopupStack, APopupThatHidesOthersHidesAndRestoresThem) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    TestPopup* first = fixture.Push(kSRPopupTypeOptions);
    TestPopup* second = fixture.Push(kSRPopupTypeConfirmation);
    scene->mmBuilders[kSRPopupTypeInApps] = [](TestScene* s, PopupData*) -> SRPopup* {
        SRPopup* popup = TestPopup::create(s, kSRPopupTypeInApps);
        // Asks the scene to hide the popups beneath for as long as this one is stacked.
        popup->mbHidesOtherPopups = true;
        return popup;
    };
    scene->TryToAddPopup(kSRPopupTypeInApps, nullptr, false);
    fixture.harness().runFor(0.15f);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(scene->GetNumberOfActivePopups(), 3) << "hidden popups stay stacked";

    scene->TryToDestroyPopup(kSRPopupTypeInApps);
    // The popups come back as soon as the top one starts to hide, so this is checked before any
    // time passes. Their scale and input are checked only after the animation has had time to end.
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    fixture.harness().runFor(0.3f);
    EXPECT_FLOAT_EQ(second->getScale(), 1.f);
    EXPECT_TRUE(second->mbInputEnabled) << "the new top takes input";
    // Both are visible again, but only the topmost may take input.
    EXPECT_FALSE(first->mbInputEnabled);

    // RemoveAllPopups never shows the hidden ones again.
    scene->TryToAddPopup(kSRPopupTypeInApps, nullptr, false);
    fixture.harness().runFor(0.25f);
    scene->RemoveAllPopups();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    fixture.harness().runFor(0.2f);
    EXPECT_EQ(scene->GetNumberOfActivePopups(), 0);
}

// Level 2 halts the animations and level 3 does not. Two popups are pushed but only one halt is
// expected, so it is the first popup that counts, and the resume waits until the last one is gone.
TEST(SRScenePopupStack, LowPerformanceDevicesHaltAnimationsOnlyWhileSomethingIsStacked) {
    struct Case {
        int performance;
        size_t halts;
        size_t resumes;
    };
    for (const Case& c : {Case{2, 1, 1}, Case{3, 0, 0}}) {
        SceneFixture fixture;
        // Has to be set before the first Push, as the halt is sent when that popup is stacked.
        Settings::GetInstance()->miPerformanceLevel = c.performance;
        TestScene* scene = fixture.scene();
        EventRecorder events({kVRNEventHaltAnimations, kVRNEventResumeAnimations});
        fixture.Push(kSRPopupTypeOptions);
        fixture.Push(kSRPopupTypeConfirmation);
        // Destroying one of two popups resumes nothing: the other still covers the village.
        scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
        fixture.harness().runFor(0.2f);
        EXPECT_EQ(events.count(kVRNEventResumeAnimations), 0u) << "performance " << c.performance;
        scene->TryToDestroyPopup(kSRPopupTypeOptions);
        fixture.harness().runFor(0.2f);
        EXPECT_EQ(events.count(kVRNEventHaltAnimations), c.halts) << "performance " << c.performance;
        // Used as a yes or no: where a resume is due, more than one is accepted, whereas the
        // number of halts must match exactly.
        if (c.resumes) {
            EXPECT_GE(events.count(kVRNEventResumeAnimations), 1u) << "performance " << c.performance;
        } else {
            EXPECT_EQ(events.count(kVRNEventResumeAnimations), 0u) << "performance " << c.performance;
        }
    }
}

// The call returns false because there is no such popup to destroy, yet it still opens the gate.
// The return value therefore does not tell whether anything changed.
TEST(SRScenePopupStack, DestroyingALevelUpOpensTheNotificationGateEvenWhenNoneIsStacked) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scene->SetCanShowNotifications(false);
    EXPECT_FALSE(scene->TryToDestroyPopup(kSRPopupTypeLevelUp));
    EXPECT_TRUE(scene->CanShowNotifications());
}

// Builds up from an empty scene. The answer says whether the key was used up, not whether
// something closed: with only the loading popup shown it is true although nothing closes.
TEST(SRScenePopupStack, BackKeyClosesWhatTheRuleAllowsAndIsConsumedWhileAnyPopupIsShown) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    fixture.harness().step();
    testsupport::pressBack();
    ASSERT_EQ(scene->mvBackAnswers.size(), 1u);
    EXPECT_FALSE(scene->mvBackAnswers.back()) << "nothing open: the scene's own back runs";

    TestPopup* loading = fixture.Push(kSRPopupTypeLoading);
    fixture.harness().step();
    testsupport::pressBack();
    EXPECT_TRUE(scene->mvBackAnswers.back());
    fixture.harness().runFor(0.2f);
    EXPECT_TRUE(scene->IsPopupOnStack(loading)) << "a loading popup is never closed by the back key";

    // Lies above the loading popup. One press closes this one and leaves the other, so the key
    // acts on the top of the stack only.
    TestPopup* options = fixture.Push(kSRPopupTypeOptions);
    fixture.harness().step();
    testsupport::pressBack();
    EXPECT_TRUE(scene->mvBackAnswers.back());
    fixture.harness().runFor(0.2f);
    EXPECT_FALSE(scene->IsPopupOnStack(options));
    EXPECT_TRUE(scene->IsPopupOnStack(loading));

    engine::RefPtr<TestNotification> notification(TestNotification::create());
    scene->addChild(notification.get());
    PNManager::GetInstance()->mpCurrentNotification = notification.get();
    // Called directly with a null event, so the handler may not rely on the event it is given.
    EXPECT_TRUE(scene->onBackButtonPressed(nullptr));
    EXPECT_EQ(notification->miHides, 1) << "an open notification closes first";
    fixture.harness().runFor(0.2f);
    EXPECT_EQ(notification->getParent(), nullptr);
}

// The rule depends on the type alone, so it is a static function that needs no scene. The set
// lists the types that the key must not close: 7 is in it and expects false, 5 is not and expects
// true. Even -1 counts as closable.
TEST(SRScenePopupStack, BackKeyRuleByType) {
    const std::set<int> kept = {0, 7, 9, 11, 13, 14, 15, 16, 19, 30, 32, 36, 48};
    for (int type = -1; type <= 50; ++type)
        EXPECT_EQ(SRPopup::CanPopupBeClosedByBackButton(static_cast<SRPopupType>(type)), kept.count(type) == 0)
            << "type " << type;
}

TEST(SRScenePopupStack, StandardCloseButtonPositionIsThirteenPointsInsideTheTopRight) {
    SceneFixture fixture;
    TestPopup* popup = TestPopup::create(fixture.scene(), kSRPopupTypeOptions);
    // Thirteen points in from each edge means that the popup's top right corner is at (400, 300):
    // 400 - 13 = 387 and 300 - 13 = 287.
    EXPECT_EQ(popup->CalculateStandardCloseButtonPosition(), engine::Vec2(387.f, 287.f));
}

TEST(SRScenePopupStack, RunningSceneQueries) {
    SceneFixture fixture;
    TestPopup* popup = fixture.Push(kSRPopupTypeOptions);
    EXPECT_TRUE(SRScene::IsPopupOnCurrentSceneStack(kSRPopupTypeOptions));
    EXPECT_TRUE(SRScene::IsPopupOnCurrentSceneStack(popup));
    EXPECT_EQ(SRScene::GetPopupFromCurrentSceneStack(kSRPopupTypeOptions), popup);
    EXPECT_FALSE(SRScene::IsPopupOnCurrentSceneStack(kSRPopupTypeConfirmation));
    EXPECT_EQ(fixture.scene()->GetPopupIndexOnStack(kSRPopupTypeOptions), 0);
    // -1 stands for not on the stack, since 0 is already the bottom popup.
    EXPECT_EQ(fixture.scene()->GetPopupIndexOnStack(kSRPopupTypeConfirmation), -1);
    EXPECT_TRUE(fixture.scene()->HasAnyBlockingPopups());

    // A plain engine scene has no popup stack. The static queries must notice this and answer
    // false or null instead of treating the running scene as an SRScene.
    fixture.harness().runScene(engine::Scene::create());
    EXPECT_FALSE(SRScene::IsPopupOnCurrentSceneStack(kSRPopupTypeOptions));
    EXPECT_EQ(SRScene::GetPopupFromCurrentSceneStack(kSRPopupTypeOptions), nullptr);
}

// The tag is a fixed base plus the z-order, which is how a layer is found again and why there can
// be one per z-order. The base does not fit a signed 32-bit int and wraps to -1519565179, so
// z-order 25 gives -1519565154.
TEST(SRScenePopupStack, ExtraShadowLayersOneTagPerZOrder) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    EXPECT_EQ(SRScene::GetShadowLayerTag(0), static_cast<int>(2775402117u));
    EXPECT_EQ(SRScene::GetShadowLayerTag(25), 25 - 1519565179);
    const size_t before = scene->getChildrenCount();
    scene->AddShadowLayer(150, 25, 0.f);
    // Repeats the call above and must add nothing, which is why two new children are expected
    // after three calls.
    scene->AddShadowLayer(150, 25, 0.f);
    scene->AddShadowLayer(90, 60, 0.5f);
    EXPECT_EQ(scene->getChildrenCount(), before + 2);
    auto* fading = scene->getChildByTag(SRScene::GetShadowLayerTag(60));
    ASSERT_NE(fading, nullptr);
    // A layer with a fade time starts fully clear and reaches its opacity of 90 by the end of the
    // fade.
    EXPECT_EQ(fading->getOpacity(), 0);
    fixture.harness().runFor(0.6f);
    EXPECT_EQ(fading->getOpacity(), 90);
    EXPECT_EQ(scene->getChildByTag(SRScene::GetShadowLayerTag(25))->getOpacity(), 150);

    scene->RemoveShadowLayer(25, 0.f);
    EXPECT_EQ(scene->getChildByTag(SRScene::GetShadowLayerTag(25)), nullptr);
    scene->RemoveShadowLayer(60, 0.3f);
    // With a fade time the layer stays a child until the fade is over, while a time of zero
    // removes it inside the call.
    EXPECT_NE(scene->getChildByTag(SRScene::GetShadowLayerTag(60)), nullptr);
    fixture.harness().runFor(0.4f);
    EXPECT_EQ(scene->getChildByTag(SRScene::GetShadowLayerTag(60)), nullptr);
}

TEST(SRScene, SceneNamesForAnalytics) {
    SceneFixture fixture;
    struct Case {
        SceneType type;
        int ruleset;
        const char* name;
    };
    // With ruleset kind 0 the scene type alone gives the name. Kinds 4 and 3 take precedence over
    // it: the field board becomes "Royal Quest" instead of "Farm", and the sea board becomes
    // "Caravan" instead of "Sea".
    for (const Case& c : {Case{kSceneTypeMainMenu, 0, "Main Menu"}, Case{kSceneTypeKingdom, 0, "Kingdom"},
                          Case{kSceneTypeVillage, 0, "Village"}, Case{kSceneTypeFieldBoard, 0, "Farm"},
                          Case{kSceneTypeMineBoard, 0, "Mine"}, Case{kSceneTypeSeaBoard, 0, "Sea"},
                          Case{kSceneTypeNone, 0, "UNKNOWN_SCENE"}, Case{kSceneTypeFieldBoard, 4, "Royal Quest"},
                          Case{kSceneTypeSeaBoard, 3, "Caravan"}}) {
        TestScene* scene = TestScene::create(c.type);
        scene->meRulesetKind = c.ruleset;
        EXPECT_EQ(scene->GetSceneName(), c.name);
    }
}

// The recorder is created after the fixture, so the entry of the fixture's own scene is not
// recorded. The three events must come in this order, and the save transaction must be over by the
// time the new scene is running.
TEST(SRScene, EnteringAndLeavingAreAnnouncedAndBracketTheTransaction) {
    SceneFixture fixture;
    EventRecorder events({kVRNEventSceneChanged, kVRNEventSceneChangedAfterAchievementCheck, kVRNEventSceneChanging});
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    TestScene* next = TestScene::create(kSceneTypeVillage);
    fixture.harness().runScene(next);
    EXPECT_EQ(events.types(), (std::vector<VRNEventType>{kVRNEventSceneChanging, kVRNEventSceneChanged,
                                                         kVRNEventSceneChangedAfterAchievementCheck}));
    EXPECT_FALSE(store->isSceneTransitionTransactionInProgress());
    EXPECT_TRUE(next->CanShowNotifications());
}

TEST(SRScene, ALevelUpOnTopKeepsTheNotificationGateClosedOnEntry) {
    SceneFixture fixture;
    TestScene* next = TestScene::create(kSceneTypeVillage);
    TestPopup* levelUp = TestPopup::create(next, kSRPopupTypeLevelUp);
    // Stacked before the scene runs, with the order and tag a first popup would get, because the
    // scene looks at its stack while it is being entered.
    next->addChild(levelUp, 40, 773);
    next->AddPopupToStack(levelUp);
    fixture.harness().runScene(next);
    EXPECT_FALSE(next->CanShowNotifications());
}

TEST(SRScene, WhatsNewShowsOnlyTheNewestAndMarksItSeenOnceShown) {
    SceneFixture fixture;
    Config* config = Config::Create();
    // Entries 2, 3 and 5 are active and 7 is not. With 2 already seen, 5 is the newest to show. It
    // takes 3 with it, while 7 has the highest id but stays unseen because it is switched off.
    DataFile file("updatepopup.csv", "id,active,prefix\n2,1,a\n3,1,b\n5,1,c\n7,0,d\n", CellRule::kCollapseRuns);
    config->LoadWhatsNewDefinitions(file);
    Profile::Create();
    Profile* profile = Profile::GetInstance();
    profile->MarkUpdatePopupAsSeen(2);
    profile->UpdatePopupPending = true;

    // Without a what's-new popup to show nothing is marked: the news waits for a build that works.
    TestScene* village = TestScene::create(kSceneTypeVillage);
    // This scene has no test builder for the popup. The pending flag must survive such an entry,
    // or the next scene would have nothing to show.
    fixture.harness().runScene(village);
    EXPECT_FALSE(profile->WasUpdatePopupSeen(5));
    EXPECT_TRUE(profile->UpdatePopupPending);

    TestScene* next = TestScene::create(kSceneTypeVillage);
    next->BuildTestPopupsFor({kSRPopupTypeWhatsNew});
    fixture.harness().runScene(next);
    ASSERT_EQ(next->GetNumberOfActivePopups(), 1);
    EXPECT_TRUE(profile->WasUpdatePopupSeen(5));
    EXPECT_TRUE(profile->WasUpdatePopupSeen(3)) << "older news goes with the newest";
    EXPECT_FALSE(profile->WasUpdatePopupSeen(7));
    EXPECT_FALSE(profile->UpdatePopupPending);

    // The main menu never shows it.
    profile->UpdatePopupPending = true;
    TestScene* menu = TestScene::create(kSceneTypeMainMenu);
    menu->BuildTestPopupsFor({kSRPopupTypeWhatsNew});
    fixture.harness().runScene(menu);
    EXPECT_EQ(menu->GetNumberOfActivePopups(), 0);
    // Both objects are shared by the whole process, so without the cleanup the seen marks and the
    // news entries would carry over into later tests.
    Profile::Cleanup();
    Config::Cleanup();
}

// Here the request arrives as an event, and no caller is there to try again, so a refusal has to
// leave it in the queue.
TEST(SRScene, DailyRewardRequestWaitsInTheQueueWhenRefused) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    fixture.Push(kSRPopupTypeOptions);
    sendEvent(new VRNEvent("VRNEventShowDailyRewardPopup", kVRNEventShowDailyRewardPopup));
    EXPECT_TRUE(scene->HasPopupInQueue(kSRPopupTypeDailyReward));
}

// The scene holds at most one bar of each kind, and a second request leaves the first in place.
// When the popups get a new parent, the overlay and the top bar move along, as they are layered
// against the popups: overlay at 20, bar at 30, popups from 40.
TEST(SRScene, SetPopupsParentMovesTheOverlayAndTheTopBar) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scene->AddTopBar(kTopBarModeVillage, nullptr);
    TopBar* bar = scene->GetTopBar();
    ASSERT_NE(bar, nullptr);
    scene->AddTopBar(kTopBarModeVillage, nullptr);
    EXPECT_EQ(scene->GetTopBar(), bar) << "one top bar";
    BottomMenuBar* bottom = scene->AddBottomMenuBar(kBottomMenuBarModeVillage, nullptr, nullptr);
    EXPECT_EQ(scene->AddBottomMenuBar(kBottomMenuBarModeVillage, nullptr, nullptr), bottom);
    EXPECT_EQ(bar->getTag(), 774);
    EXPECT_EQ(bar->getLocalZOrder(), 30);

    engine::Node* layer = engine::Node::create();
    scene->addChild(layer, 5);
    scene->SetPopupsParent(layer);
    EXPECT_EQ(bar->getParent(), layer);
    EXPECT_EQ(scene->GetShadowOverlay()->getParent(), layer);
    // Changing the parent must keep the z-order, or the overlay could end up above the bar.
    EXPECT_EQ(scene->GetShadowOverlay()->getLocalZOrder(), 20);
    EXPECT_EQ(bottom->getParent(), scene) << "the bottom bar stays";
    // The bar is now a child of the layer, so removing it must not depend on finding it among the
    // scene's own children.
    scene->RemoveTopBar();
    EXPECT_EQ(scene->GetTopBar(), nullptr);
}
