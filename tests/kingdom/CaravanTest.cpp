// The caravan: its node's walks and pulsation, the journey over the kingdom map from the departure
// through the obstacles to the arrival, the guidance arrow, and the caravan popup.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KingdomTestSupport.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeManager.h"
#include "core/TimeTestSupport.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "data/CaravanDefinition.h"
#include "data/ChallengeDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/DialogTaps.h"
#include "harness/EventLog.h"
#include "harness/Screenshot.h"
#include "kingdom/CaravanPopup.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandVillage.h"
#include "kingdom/PathCaravan.h"
#include "notifications/PNManager.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/analytics/IFuseboxx.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/WidgetTestSupport.h"
#include "ui/popups/ConfirmationPopup.h"
#include "village/paths/MapPath.h"

namespace {

using kingdomtest::KingdomTest;

// The analytics reports, kept as (group, parameter, paid, cost).
struct CaravanReport {
    std::string group;
    std::string value;
    // False both for a stop passed without payment and for an event that carries no caravan data;
    // the cost tells the two apart.
    bool paid;
    // -1 marks an event whose data is of another type, so 0 stays free for a real report without
    // payment.
    int cost;
};

// The send callback keeps the bare pointer and appends to the vector on each event, so the vector
// must outlive the implementation. A test that uses it has to clean up Fuseboxx before its vector
// goes out of scope.
FuseboxxImplementationTest* ReportingSdk(std::vector<CaravanReport>* out) {
    auto* sdk = new FuseboxxImplementationTest();
    sdk->SetOnSend([out](const FuseboxxEvent& event) {
        // The cast gives null for an event with other data or none, which is why both reads below
        // test it first.
        auto* done = dynamic_cast<FuseboxxCaravanChallengeDoneData*>(event.GetVariableData());
        out->push_back(
            {event.GetName(), event.GetParameterValue(), done && done->mbPaidWithRunes, done ? done->miCostRunes : -1});
    });
    return sdk;
}

// Builds a path from (start, end) pairs in the order given; nothing checks that one edge begins
// where the last one ended. The caller owns the result.
MapPath* StraightPath(std::initializer_list<std::pair<engine::Vec2, engine::Vec2>> edges) {
    auto* path = new MapPath(-1, false);
    for (const auto& [from, to] : edges) {
        MapPathEdge edge;
        edge.mStartPoint = from;
        edge.mEndPoint = to;
        // The control point lies halfway between the ends, so the edge does not bend: (0, 0) to
        // (100, 0) gets (50, 0).
        edge.mControlPoint = (from + to) * 0.5f;
        path->mvEdges.push_back(edge);
    }
    return path;
}

// Fixture for the caravan tests: creates the managers the kingdom needs, enters the scene with
// chosen spot states, and supplies a challenge and a popup on request. Tests then call the land
// layer directly and read its fields, the save and the profile.
class CaravanTest : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&sounds), 1.f, 1.f);
        PNManager::Create();
        TutorialManager::Create();
        ChallengeManager::Create();
    }
    void TearDown() override {
        // The fixture lets go of the scene and an empty one takes its place before the managers
        // are cleaned up, so the kingdom does not run on without them. The zero step lets the
        // director carry out the swap.
        mpScene = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        TutorialManager::Cleanup();
        PNManager::Cleanup();
        ChallengeManager::Cleanup();
        AudioManager::Cleanup();
        // The skip tutorial test leaves this count at 2 in the profile singleton; back at 0, it
        // cannot affect a later test.
        Profile::GetInstance()->miCaravanBoardEntries = 0;
        KingdomTest::TearDown();
    }
    // Takes (spot, state) pairs. They go into the save before the scene is created, so the land is
    // built with them; one second then lets the entry play out. The returned layer belongs to the
    // scene, which mpScene keeps alive.
    LandLayer& enter(std::initializer_list<std::pair<int, int>> spots) {
        for (const auto& [spot, state] : spots) save()->setSpotState(spot, state);
        mpScene = KingdomScene::create();
        EXPECT_TRUE(mpScene);
        harness.runScene(mpScene.get());
        harness.runFor(1.f);
        return *mpScene->GetLandLayer();
    }
    LandSpotDefinition* spotDefinition(int spot) const { return mpConfig->GetLandSpotDefinitionForSpot(spot); }
    // An active caravan challenge with the progress given.
    ChallengeDefinition* activeChallenge(int done, int needed) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = 950;
        challenge->meChallengeMode = 3;
        challenge->miState = 1;
        challenge->miCurrentCount = done;
        challenge->miObjectiveCount = needed;
        // The same number goes to ActivateTier below, which is how this challenge becomes the
        // active one; it must be added to the manager before that call.
        challenge->miTier = 990;
        ChallengeManager::GetInstance()->AddNewChallenge(challenge);
        // The tier of a caravan at its obstacle, without the events that reset its counts.
        ChallengeManager::GetInstance()->GetCaravanChallengeManager()->ActivateTier(990, false);
        return challenge;
    }
    // Half a second lets the popup open before it is looked up. The result is null when no
    // CaravanPopup is on the stack, so callers assert it before use.
    CaravanPopup* openPopup(int current, int count, bool wagon, CaravanDefinition* caravan) {
        EXPECT_TRUE(
            mpScene->TryToAddPopup(kSRPopupTypeCaravan, new CaravanPopupData(current, count, wagon, caravan), false));
        harness.runFor(0.5f);
        return dynamic_cast<CaravanPopup*>(mpScene->GetPopupFromStack(kSRPopupTypeCaravan));
    }

    timetest::ManagedTime time;
    // The recording audio writes here through a bare pointer, so the list has to last until
    // AudioManager::Cleanup in TearDown.
    std::vector<std::string> sounds;
    engine::RefPtr<KingdomScene> mpScene;
};

// --- the node ------------------------------------------------------------------------------------------------

TEST_F(CaravanTest, AWalkSpendsEachEdgesShareOfTheTime) {
    harness.runScene(engine::Scene::create());
    // The edges are 100 and 300 long, 400 in all, so of a 2 s walk the first takes 100 / 400 * 2 =
    // 0.5 s and the second 1.5 s. The path is handed over as a bare pointer and stays owned here
    // for the whole walk.
    std::unique_ptr<MapPath> path(StraightPath({{{0.f, 0.f}, {100.f, 0.f}}, {{100.f, 0.f}, {100.f, 300.f}}}));
    engine::RefPtr<PathCaravan> caravan(PathCaravan::createAsWagon());
    ASSERT_TRUE(caravan);
    engine::Director::getInstance()->getRunningScene()->addChild(caravan.get());
    int finished = 0;
    // A count rather than a flag, so that a second call for the same walk would show.
    caravan->mOnTravelFinished = [&] { ++finished; };
    caravan->walkPath(path.get(), 2.f, 0.f, false);
    EXPECT_EQ(caravan->meState, PathCaravan::kStateWalking);
    // The destination is the end of the last edge and is set at once, not edge by edge.
    EXPECT_EQ(caravan->mDestination, engine::Vec2(100.f, 300.f));
    harness.runFor(0.5f);
    // The walk covers 200 units a second, so the tolerance of 3 allows for about 0.015 s of frame
    // rounding.
    EXPECT_NEAR(caravan->getPositionX(), 100.f, 3.f) << "the first edge takes 0.5 s";
    EXPECT_NEAR(caravan->getPositionY(), 0.f, 3.f);
    // The checks straddle the end of the walk: 1.9 s in all is still short of 2 s, 2.1 s is past
    // it.
    harness.runFor(1.4f);
    EXPECT_EQ(finished, 0);
    harness.runFor(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(caravan->meState, PathCaravan::kStateArrived);
    EXPECT_NEAR(caravan->getPositionY(), 300.f, 0.5f);

    // A quarter done at the start: 1.5 s left.
    caravan->walkToPoint({0.f, 0.f}, 2.f, 0.25f, true);
    EXPECT_TRUE(caravan->mpTimeNode->isVisible());
    // The finish callback set for the first walk serves this one too: the count is still 1 after
    // 1.4 s and becomes 2 by 1.6 s.
    harness.runFor(1.4f);
    EXPECT_EQ(finished, 1);
    harness.runFor(0.2f);
    EXPECT_EQ(finished, 2);
}

TEST_F(CaravanTest, ANewCaravanPopsInAndPulsatesOnce) {
    harness.runScene(engine::Scene::create());
    engine::RefPtr<PathCaravan> caravan(PathCaravan::createAsShip());
    ASSERT_TRUE(caravan);
    EXPECT_FALSE(caravan->mbWagon);
    engine::Director::getInstance()->getRunningScene()->addChild(caravan.get());
    // The pop-in starts at a fifth of full size and has to be over within 0.65 s. It scales the
    // caravan node, while the pulsation below scales only its sprite, so the two do not disturb
    // each other.
    EXPECT_FLOAT_EQ(caravan->getScale(), 0.2f);
    harness.runFor(0.65f);
    EXPECT_FLOAT_EQ(caravan->getScale(), 1.f);

    caravan->startPulsatingIcon();
    engine::Action* first = caravan->mpPulsateAction;
    // A second start while one runs must keep the same action; two scale actions on one sprite
    // would work against each other.
    caravan->startPulsatingIcon();
    EXPECT_EQ(caravan->mpPulsateAction, first);
    EXPECT_EQ(caravan->mpSprite->getNumberOfRunningActions(), 1u);
    harness.runFor(0.3f);
    EXPECT_NE(caravan->mpSprite->getScale(), 1.f);
    // Arriving stops the pulsation in mid-beat, so the sprite's scale has to be put back to 1 or
    // it would keep the size of that moment.
    caravan->setArrived({5.f, 5.f});
    EXPECT_FALSE(caravan->IsPulsating());
    EXPECT_FLOAT_EQ(caravan->mpSprite->getScale(), 1.f);
    EXPECT_EQ(caravan->meState, PathCaravan::kStateArrived);
}

// --- the journey ---------------------------------------------------------------------------------------------

// Confirming sets out: index 0 in the save and the profile, the spot in 4, the caravan walking from
// the origin's waiting point; cancelling changes nothing.
TEST_F(CaravanTest, TheJourneyStartsOnlyWhenConfirmed) {
    LandLayer& l = enter({{1, 7}, {2, 2}});
    // This call only asks. The save is untouched until the yes button, which the checks after the
    // no button confirm: spot 2 is still in state 2 and the journey's spot is -1, meaning none.
    l.startTravellingToSpot(2);
    harness.runFor(0.5f);
    auto* popup = dynamic_cast<ConfirmationPopup*>(mpScene->GetPopupFromStack(kSRPopupTypeConfirmation));
    ASSERT_TRUE(popup);
    popup->GetNoButton()->activate();
    harness.runFor(0.5f);
    EXPECT_EQ(save()->getSpotState(2), 2);
    EXPECT_EQ(save()->GetTravellingToSpot(), -1);

    l.startTravellingToSpot(2);
    harness.runFor(0.5f);
    popup = dynamic_cast<ConfirmationPopup*>(mpScene->GetPopupFromStack(kSRPopupTypeConfirmation));
    ASSERT_TRUE(popup);
    // The first tap may destroy the popup, and this reference keeps it valid for the second. The
    // double tap must start one journey only, with the index still at 0.
    engine::RefPtr<ConfirmationPopup> kept(popup);
    popup->GetYesButton()->activate();
    popup->GetYesButton()->activate();
    // No time runs between the tap and these checks: the save, the profile and the caravan are all
    // set before the button's callback returns.
    EXPECT_EQ(save()->getSpotState(2), kLandSpotStateTravelling);
    EXPECT_EQ(save()->GetTravellingToSpot(), 2);
    EXPECT_EQ(save()->GetCurrentObstacleIndex(), 0);
    EXPECT_EQ(profile()->ObstacleIndex, 0);
    ASSERT_TRUE(l.mpCaravan);
    EXPECT_EQ(l.mpCaravan->meState, PathCaravan::kStateWalking);
    // Obstacle 1's path begins at the obstacle itself, so its first point is where the first leg
    // ends.
    EXPECT_EQ(l.mpCaravan->mDestination, l.mPaths.at(1)->mvEdges.front().mStartPoint);
    // Tapping a walking caravan does nothing.
    l.onCaravanClicked(l.mpCaravan);
    harness.runFor(0.3f);
    EXPECT_FALSE(mpScene->GetPopupFromStack(kSRPopupTypeCaravan));
}

// The first leg ends at obstacle 1: it becomes the active caravan with 222 and 206; the popup opens
// when the dialog was shown before only by a tap.
TEST_F(CaravanTest, AtAnObstacleTheCaravanBecomesActive) {
    LandLayer& l = enter({{1, 7}, {2, 4}});
    // The journey is written straight into the save, so the walk can be started without the
    // confirmation popup.
    save()->SetTravellingToSpot(2);
    save()->SetCurrentObstacleIndex(0);
    // The log has to exist before the walk starts, because it counts only what is sent while it
    // listens.
    EventLog heard({kVRNEventActivateGivenChallengeManager, kVRNEventCaravanStart});
    l.spawnWalkingCaravanToCurrentObstacle();
    ASSERT_TRUE(l.mpCaravan);
    // Long enough for the whole first leg and the stop at its end.
    harness.runFor(2.2f);
    EXPECT_EQ(profile()->ActiveCaravan, 1);
    EXPECT_EQ(heard.count(kVRNEventActivateGivenChallengeManager), 1);
    EXPECT_EQ(heard.count(kVRNEventCaravanStart), 1);
    EXPECT_EQ(l.mpCaravan->meState, PathCaravan::kStateArrived);
    EXPECT_FALSE(mpScene->GetPopupFromStack(kSRPopupTypeCaravan)) << "the dialog's first function never ran";
    l.onCaravanClicked(l.mpCaravan);
    harness.runFor(0.5f);
    EXPECT_TRUE(mpScene->GetPopupFromStack(kSRPopupTypeCaravan));

    // While leaving, a stop is ignored.
    profile()->SetActiveCaravan(-1);
    // The active caravan was set to -1 just above, so a stop that was carried out would show as 1,
    // as it did after the walk.
    l.mbLeaving = true;
    l.onCaravanArrivedToObstacle(1);
    EXPECT_EQ(profile()->ActiveCaravan, -1);
    l.mbLeaving = false;
}

// Caravan 2 waits for the castle: tutorial 16 and nothing else; once castle entity 1 stands the
// castle shop opens and the stop happens.
TEST_F(CaravanTest, TheSecondCaravanWaitsForTheCastle) {
    LandLayer& l = enter({{1, 8}, {2, 8}, {3, 4}});
    save()->SetTravellingToSpot(3);
    // Each journey counts its obstacles from 0, and the first one on the way to spot 3 is obstacle
    // 2.
    save()->SetCurrentObstacleIndex(0);
    profile()->SetActiveCaravan(-1);
    // Called directly in place of a walk: with the index at 0 this is a stop at an obstacle, not
    // the arrival at the spot.
    l.onCaravanTravelFinished();
    // Asked for: it plays, or waits while the kingdom name's tutorial of the entry runs.
    const TutorialManager* tutorials = TutorialManager::GetInstance();
    const std::vector<TutorialType>& queue = tutorials->GetQueue();
    EXPECT_TRUE(tutorials->GetCurrentTutorial() == kTutorialKingdomArrivedAtSecondObstacle ||
                std::find(queue.begin(), queue.end(), kTutorialKingdomArrivedAtSecondObstacle) != queue.end());
    // It was set to -1 before the call, so a stop that was carried out would show here.
    EXPECT_EQ(profile()->ActiveCaravan, -1);
    EXPECT_FALSE(save()->IsCastleShopEnabled());
}

// Moving on: the step 1.0 s later, the index one up in the save and the profile, the report with
// the skip's price; a board win reports false and 0.
TEST_F(CaravanTest, MovingOnAfterAnObstacleReportsHowItWasPassed) {
    std::vector<CaravanReport> reports;
    // Set before the scene is entered, so the exact report counts below also cover the entry,
    // which must send nothing.
    Fuseboxx::Create()->SetImplementation(ReportingSdk(&reports));
    LandLayer& l = enter({{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 4}});
    save()->SetTravellingToSpot(5);
    save()->SetCurrentObstacleIndex(0);
    l.spawnWaitingCaravanOnCurrentObstacle(false);
    ASSERT_TRUE(l.mpCaravan);
    // With 12 and true the index is still 0 at 0.9 s and is 1 at 1.1 s. The later call with 0 and
    // false takes the step before it returns, so its checks need no run of time.
    l.startTravellingToNextObstacle(12, true);
    harness.runFor(0.9f);
    EXPECT_EQ(save()->GetCurrentObstacleIndex(), 0);
    harness.runFor(0.2f);
    EXPECT_EQ(save()->GetCurrentObstacleIndex(), 1);
    EXPECT_EQ(profile()->ObstacleIndex, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].group, "Caravan challenge done");
    // The report names the obstacle left behind: index 0 on the way to spot 5 is obstacle 4.
    EXPECT_EQ(reports[0].value, "4");
    EXPECT_TRUE(reports[0].paid);
    EXPECT_EQ(reports[0].cost, 12);
    ASSERT_TRUE(l.mpCaravan);
    EXPECT_EQ(l.mpCaravan->meState, PathCaravan::kStateWalking);
    EXPECT_TRUE(l.mpCaravan->mbWagon) << "obstacle 4's path is a wagon's";

    // Made while the caravan is still walking: the index goes from 1 to 2, and a new caravan of
    // the other kind takes over.
    l.startTravellingToNextObstacle(0, false);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[1].paid);
    EXPECT_EQ(reports[1].cost, 0);
    EXPECT_EQ(save()->GetCurrentObstacleIndex(), 2);
    ASSERT_TRUE(l.mpCaravan);
    EXPECT_FALSE(l.mpCaravan->mbWagon) << "obstacle 5's path is a ship's: the wagon became a ship at its start";
    // The implementation still points at the local reports vector, so it has to go before the
    // vector does.
    Fuseboxx::Cleanup();
}

// After the last obstacle: state 5, the origin 7 to 8, no journey; the name popup 1.0 s later, and
// when another popup refuses it, on the next destroyed popup, once.
TEST_F(CaravanTest, TheArrivalAsksForTheNewVillagesName) {
    LandLayer& l = enter({{1, 7}, {2, 4}});
    save()->SetTravellingToSpot(2);
    // Spot 2 has one obstacle, so index 1 means it is passed and the end of this walk is the
    // arrival itself.
    save()->SetCurrentObstacleIndex(1);
    EventLog heard({kVRNEventCaravanArrivedSpot});
    // Another popup is open when the name popup comes.
    ASSERT_TRUE(mpScene->TryToAddPopup(kSRPopupTypeConfirmation,
                                       new ConfirmationPopupData("", "busy", {}, {}, "", false, ""), false));
    l.onCaravanTravelFinished();
    EXPECT_EQ(save()->getSpotState(2), kLandSpotStateArrived);
    EXPECT_EQ(save()->getSpotState(1), kLandSpotStateFinished);
    // The journey ends in the save at once, before the name is asked for; the index keeps its last
    // value of 1.
    EXPECT_EQ(save()->GetTravellingToSpot(), -1);
    EXPECT_EQ(save()->GetCurrentObstacleIndex(), 1);
    EXPECT_EQ(heard.count(kVRNEventCaravanArrivedSpot), 1);
    EXPECT_TRUE(l.mbArrivalInProgress);
    harness.runFor(1.1f);
    EXPECT_FALSE(mpScene->GetPopupFromStack(kSRPopupTypeEnterVillageName));
    // The refused spot is remembered here and its state stays at arrived, so the arrival can go on
    // later without the caravan travelling again.
    EXPECT_EQ(l.miPendingArrivalSpot, 2);
    EXPECT_EQ(save()->getSpotState(2), kLandSpotStateArrived);

    // Destroying the popup that was in the way is what triggers the second attempt.
    mpScene->TryToDestroyPopup(kSRPopupTypeConfirmation);
    harness.runFor(0.5f);
    EXPECT_TRUE(mpScene->GetPopupFromStack(kSRPopupTypeEnterVillageName));
    // Cleared once the name popup is up; otherwise the next destroyed popup would ask for the name
    // again.
    EXPECT_EQ(l.miPendingArrivalSpot, -1);
    EXPECT_EQ(save()->getSpotState(2), kLandSpotStateActive);
    EXPECT_EQ(l.mpCaravan, nullptr);
    EXPECT_EQ(profile()->GetVillageState(2), 1);
}

// A barrier spot: dialog 2012, then state 6, the arrow on the caravan (passable), the payment
// offered; villages take taps again.
TEST_F(CaravanTest, ArrivingAtABarrierOffersItsPayment) {
    LandLayer& l = enter({{1, 8}, {2, 7}, {3, 4}});
    // The kingdom name's tutorial speaks at the entry: answered first.
    testsupport::answerDialogs(harness, mpScene.get());
    save()->SetTravellingToSpot(3);
    // Spot 3 has one obstacle too, so index 1 makes the end of travel an arrival, here at a
    // barrier.
    save()->SetCurrentObstacleIndex(1);
    l.spawnWaitingCaravanOnCurrentTravellingSpot();
    l.onCaravanTravelFinished();
    harness.runFor(1.5f);
    EXPECT_EQ(save()->getSpotState(3), kLandSpotStateArrived) << "until the dialog is answered";
    // The count is exact only because the entry's tutorial was answered at the start; left open,
    // its parts would be counted here too.
    EXPECT_EQ(testsupport::answerDialogs(harness, mpScene.get()), 1) << "dialog 2012's one part";
    EXPECT_EQ(save()->getSpotState(3), kLandSpotStateActive);
    EXPECT_FALSE(l.mbArrivalInProgress);
    EXPECT_TRUE(mpScene->GetPopupFromStack(kSRPopupTypePassBarrierConfirmation));
    ASSERT_TRUE(l.mpCaravan);
    EXPECT_TRUE(l.mpCaravanArrow) << "a passable barrier in 6";
    EXPECT_TRUE(l.IsCaravanPulsating());
}

// The arrow: none while a village shows its mark; without a caravan on the current village; none
// for a caravan waiting at a village.
TEST_F(CaravanTest, TheGuidanceArrowFollowsTheRule) {
    // With spot 1 finished and no journey under way, entering the kingdom already places a caravan
    // at village 1.
    LandLayer& l = enter({{1, 7}, {2, 2}});
    ASSERT_TRUE(l.mpCaravan) << "waiting at the finished village";
    EXPECT_TRUE(l.mpCaravan->mbWaitsAtVillage);
    l.ArrowCheck();
    EXPECT_FALSE(l.mpCaravanArrow);

    l.getLandVillage(1)->SpawnExclamationMark();
    // The waiting flag would hide the arrow by itself. With it off, the mark is the only thing
    // left that can, and removing the mark brings the arrow.
    l.mpCaravan->mbWaitsAtVillage = false;
    l.ArrowCheck();
    EXPECT_FALSE(l.mpCaravanArrow) << "a mark waits";
    l.getLandVillage(1)->RemoveMarks();
    l.ArrowCheck();
    ASSERT_TRUE(l.mpCaravanArrow);
    EXPECT_EQ(l.mpCaravanArrow->getTag(), LandLayer::kCaravanArrowTag);
    EXPECT_EQ(l.mpCaravanArrow->getLocalZOrder(), LandLayer::kCaravanArrowZ);

    // Clears both the caravan and its arrow, so the next check starts with neither. An arrow still
    // attached is taken off its parent before the pointer is dropped.
    l.removeCaravan(false);
    l.SetCaravanArrowVisible(false);
    if (l.mpCaravanArrow) l.mpCaravanArrow->removeFromParent();
    l.mpCaravanArrow = nullptr;
    l.getLandVillage(1)->isCurrent = true;
    l.ArrowCheck();
    EXPECT_TRUE(l.getLandVillage(1)->mpArrow) << "no caravan: the current village";
}

// A missing definition, path or node makes every operation do nothing.
TEST_F(CaravanTest, MissingRecordsMakeTheOperationsDoNothing) {
    LandLayer& l = enter({{1, 7}});
    // Spot 42 and obstacle 999 have no records, so the lookups in the calls below come back empty.
    // Each call must return without a crash, a popup or a change of scene.
    save()->SetTravellingToSpot(42);
    save()->SetCurrentObstacleIndex(0);
    l.spawnWalkingCaravanToCurrentObstacle();
    l.spawnWaitingCaravanOnCurrentObstacle(true);
    l.spawnWaitingCaravanOnCurrentTravellingSpot();
    l.onCaravanTravelFinished();
    l.onCaravanArrivedToObstacle(999);
    l.enterCaravanBoardCallback();
    l.spawnArrivedCaravanOnSpot(42);
    l.spawnWaitingCaravanOnBarrier(42);
    l.spawnWaitingCaravanOnVillage(42);
    l.tryToBuildVillageOnSpot(nullptr);
    l.tryToSetupAtBarrier(nullptr);
    l.miPendingArrivalSpot = 42;
    l.resumeSpotArrival();
    // The pending spot is kept, not cleared, when it cannot be resumed.
    EXPECT_EQ(l.miPendingArrivalSpot, 42);
    l.onCaravanClicked(nullptr);
    harness.runFor(0.5f);
    EXPECT_FALSE(mpScene->GetTopmostPopup());
    // The board callback, which had no caravan to enter for, did not begin to leave the kingdom.
    EXPECT_FALSE(l.mbLeaving);
}

// Pictures: the wagon waiting at obstacle 2 with its arrow above it, and the ship on the water leg.
TEST_F(CaravanTest, PicturesOfTheWagonAndTheShip) {
    LandLayer& l = enter({{1, 8}, {2, 7}, {3, 4}});
    save()->SetTravellingToSpot(3);
    save()->SetCurrentObstacleIndex(0);
    l.spawnWaitingCaravanOnCurrentObstacle(true);
    harness.runFor(1.f);
    ASSERT_TRUE(l.mpCaravan);
    ASSERT_TRUE(l.mpCaravanArrow);
    EXPECT_TRUE(l.mpCaravan->mbWagon);
    auto picture = testsupport::screenshotRunningScene("kingdom_caravan");
    // The caravan's position is relative to the map node, while pixels are read in world
    // coordinates.
    const engine::Vec2 at = l.mpMapNode->convertToWorldSpace(l.mpCaravan->getPosition());
    EXPECT_EQ(l.mpCaravan->getPosition(), l.mPaths.at(2)->mvEdges.front().mStartPoint) << "at its path's start";
    const engine::Vec2 arrow = l.mpCaravanArrow->getPosition();
    EXPECT_GT(arrow.y, at.y) << "the arrow above the caravan";
    // A pixel near the corner stands for the empty background; the one 15 above the caravan's
    // point must differ from it.
    const engine::Color4B background = picture->readPixel(5, 5);
    EXPECT_NE(picture->readPixel(static_cast<int>(at.x), static_cast<int>(at.y) + 15), background) << "the wagon drawn";

    // The sample land's water leg lies off this frame: obstacle 2's path stands in for one.
    l.mPathWagons[2] = false;
    // Spawning again reads the changed path kind and replaces the wagon.
    l.spawnWaitingCaravanOnCurrentObstacle(true);
    harness.runFor(1.f);
    ASSERT_TRUE(l.mpCaravan);
    EXPECT_FALSE(l.mpCaravan->mbWagon) << "a ship on a water path";
    auto ship = testsupport::screenshotRunningScene("kingdom_caravan_ship");
    const engine::Vec2 shipAt = l.mpMapNode->convertToWorldSpace(l.mpCaravan->getPosition());
    // Both caravans stand at the same path start, so the same pixel is compared across the two
    // pictures.
    EXPECT_NE(ship->readPixel(static_cast<int>(shipAt.x), static_cast<int>(shipAt.y) + 15),
              picture->readPixel(static_cast<int>(shipAt.x), static_cast<int>(shipAt.y) + 15))
        << "the ship drawn where the wagon was not";
}

// --- the popup -----------------------------------------------------------------------------------------------

// 3 of 10 and a price of 25: 18 runes; the enter button exactly 13 wider than the skip; enter and
// skip 20 points either side of "or"; the badge right of the skip; the tooltip over obstacle 1.
TEST_F(CaravanTest, ThePopupAsksThePriceOfWhatIsLeft) {
    LandLayer& l = enter({{1, 7}});
    (void)l;
    CaravanDefinition* caravan = mpConfig->GetCaravanDefinition(1);
    ASSERT_TRUE(caravan);
    // The definition belongs to the configuration, not to this test, so the price is put back at
    // the end.
    const int oldPrice = caravan->miSkipPrice;
    caravan->miSkipPrice = 25;
    activeChallenge(3, 10);
    CaravanPopup* popup = openPopup(1, 3, true, caravan);
    ASSERT_TRUE(popup);
    // 7 of 10 are left, and 25 * 7 / 10 = 17.5 is charged as 18 whole runes.
    EXPECT_EQ(popup->miSkipPrice, 18);
    EXPECT_FLOAT_EQ(popup->mfEnterWidth - popup->mfSkipWidth, 13.f);
    ASSERT_TRUE(popup->mpSkipButton && popup->mpOrLabel && popup->mpBadge);
    const float orLeft = popup->mpOrLabel->getBoundingBox().getMinX();
    const float orRight = popup->mpOrLabel->getBoundingBox().getMaxX();
    EXPECT_NEAR(orLeft - popup->mpEnterButton->getBoundingBox().getMaxX(), 20.f, 0.5f);
    EXPECT_NEAR(popup->mpSkipButton->getBoundingBox().getMinX() - orRight, 20.f, 0.5f);
    EXPECT_GT(popup->mpBadge->getPositionX(), popup->mpSkipButton->getPositionX());
    ASSERT_TRUE(popup->mpTooltip);
    auto picture = testsupport::screenshotRunningScene("caravan_popup_skip");

    // The dot colours either side of the finished icon: passed, then not.
    std::vector<engine::Sprite*> passed, unpassed;
    // Held in a std::function because it calls itself to reach dots nested at any depth below the
    // path row.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                // A dot is recognised by its width of 8. It counts as passed when its parent lies
                // more than 40 left of the tooltip, which stands over the current obstacle.
                if (sprite->getContentSize().width == 8.f && passed.size() + unpassed.size() < 400)
                    (sprite->getParent()->getPositionX() < popup->mpTooltip->getPositionX() - 40.f ? passed : unpassed)
                        .push_back(sprite);
            }
            walk(child);
        }
    };
    walk(popup->mpPathRow);
    ASSERT_FALSE(passed.empty());
    ASSERT_FALSE(unpassed.empty());
    auto colourAt = [&](engine::Node* node) {
        const engine::Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
        // 4 is half the dot's width, which moves the reading in from the dot's position.
        return picture->readPixel(static_cast<int>(world.x) + 4, static_cast<int>(world.y));
    };
    EXPECT_NE(colourAt(passed.front()), colourAt(unpassed.back())) << "passed and unpassed dots differ";
    // Both positions are turned into world coordinates, so they can be compared whatever their
    // parents are.
    const engine::Vec2 tip = popup->mpTooltip->getParent()->convertToWorldSpace(popup->mpTooltip->getPosition());
    const engine::Vec2 row = popup->mpPathRow->getParent()->convertToWorldSpace(popup->mpPathRow->getPosition());
    EXPECT_GT(tip.y, row.y) << "the tooltip above the current obstacle";
    EXPECT_NE(picture->readPixel(static_cast<int>(tip.x), static_cast<int>(tip.y) + 20),
              picture->readPixel(static_cast<int>(tip.x), static_cast<int>(tip.y) + 60))
        << "the tooltip drawn";

    // 17 runes for 18: the shortage popup, the caravan popup stays.
    profile()->IncreaseRunesBy(17 - profile()->GetCurrencyValue(kCurrencyRunes), "test");
    // The runes were topped up by the difference to 17, so the balance is exact whatever the
    // profile held before. One short of the price must send neither event and take nothing.
    EventLog heard({kVRNEventSkipCaravanObstacleRequest, kVRNEventForceCaravanChallengeFinish});
    popup->SkipButtonCallback();
    EXPECT_TRUE(heard.kinds().empty());
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 17);
    EXPECT_FALSE(popup->mbHiddenForDestruction);
    // 17 + 1 = 18 is exactly the price: that is enough, and it leaves 0.
    profile()->IncreaseRunesBy(1, "test");
    popup->SkipButtonCallback();
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 0);
    EXPECT_EQ(heard.count(kVRNEventSkipCaravanObstacleRequest), 1);
    EXPECT_EQ(heard.count(kVRNEventForceCaravanChallengeFinish), 1);
    // The price paid has reached the land layer along with the skip request.
    EXPECT_EQ(mpScene->GetLandLayer()->miSkipPrice, 18);
    caravan->miSkipPrice = oldPrice;
}

// A complete challenge, or none: the enter button alone and centred; every obstacle passed: no tooltip.
TEST_F(CaravanTest, ThePopupWithNothingToPayShowsTheEnterButtonAlone) {
    enter({{1, 7}});
    CaravanDefinition* caravan = mpConfig->GetCaravanDefinition(1);
    struct Case {
        int done;  // -1: no challenge
        int current;
    };
    // The first case has 10 of 10 done and all 3 obstacles passed; the second has no challenge and
    // stands at the first obstacle. Both cost 0, but only the second shows a tooltip.
    for (const Case& c : {Case{10, 3}, Case{-1, 0}}) {
        if (c.done >= 0) activeChallenge(c.done, 10);
        CaravanPopup* popup = openPopup(c.current, 3, true, caravan);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->miSkipPrice, 0);
        EXPECT_EQ(popup->mpSkipButton, nullptr);
        ASSERT_TRUE(popup->mpEnterButton);
        EXPECT_FLOAT_EQ(popup->mpEnterButton->getPositionX(), popup->mpBackground->getContentSize().width * 0.5f);
        EXPECT_EQ(popup->mpTooltip != nullptr, c.current < 3);
        if (c.done == 10) testsupport::screenshotRunningScene("caravan_popup_free");
        EventLog heard({kVRNEventEnterCaravanBoardRequest});
        popup->EnterButtonCallback();
        EXPECT_EQ(heard.count(kVRNEventEnterCaravanBoardRequest), 1);
        // Entering closes the popup as well as sending the request, so the next case opens a fresh
        // one.
        harness.runFor(0.5f);
        EXPECT_FALSE(mpScene->GetPopupFromStack(kSRPopupTypeCaravan));
        // A new manager drops the first case's challenge; otherwise the second case would not be
        // without one.
        ChallengeManager::Cleanup();
        ChallengeManager::Create();
    }
}

// The skip tutorial after exactly one board entry at caravan 2.
TEST_F(CaravanTest, TheSkipTutorialComesAfterOneTryAtTheSecondCaravan) {
    enter({{1, 7}});
    CaravanDefinition* second = mpConfig->GetCaravanDefinition(2);
    ASSERT_TRUE(second);
    for (int entries : {0, 1, 2}) {
        profile()->miCaravanBoardEntries = entries;
        // Entering the kingdom may have queued tutorials already, so the growth is measured, not
        // the size: by one for 1 entry, by none for 0 and 2.
        const size_t before = TutorialManager::GetInstance()->GetQueue().size();
        ASSERT_TRUE(openPopup(0, 2, true, second));
        const std::vector<TutorialType>& requests = TutorialManager::GetInstance()->GetQueue();
        EXPECT_EQ(requests.size(), before + (entries == 1 ? 1 : 0)) << entries;
        if (entries == 1) {
            EXPECT_EQ(requests.back(), kTutorialKingdomSuggestSkippingSecondObstacle);
        }
        // The request is made as the popup opens, so each round has to close it and open it again.
        mpScene->TryToDestroyPopup(kSRPopupTypeCaravan);
        harness.runFor(0.5f);
    }
}

}  // namespace
