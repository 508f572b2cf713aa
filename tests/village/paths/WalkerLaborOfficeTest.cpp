// The labor office: how many walkers the free and hired workers call for, the ships on the
// trails, the modes that hide them, halting, and the wipe-out show.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/TradeOfferDefinition.h"
#include "engine/base/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "notifications/NotificationBar.h"
#include "notifications/PNManager.h"
#include "notifications/WorkerBoughtNotification.h"
#include "tests/village/VillageSceneSupport.h"
#include "tests/village/VillageTestSupport.h"
#include "village/paths/PathWalker.h"
#include "village/paths/TrailShip.h"
#include "village/paths/WalkerLaborOffice.h"
#include "village/trade/TradePort.h"

namespace {

// One path, four trails, and a stream when `stream` is set.
std::string Layout(bool stream) {
    // Each trail is a straight three-point line from x 100 to 200 at y = 100 * id, so trail 3 lies
    // on y 300 and no two trails share a height. The comma goes in front of each entry but the
    // first, which keeps the joined text valid JSON.
    std::string trails;
    for (int id = 1; id <= 4; ++id) {
        if (id > 1) trails += ",";
        const std::string y = std::to_string(100 * id);
        trails += R"({"id": )" + std::to_string(id) + R"(, "paths": [[[{"x": 100, "y": )" + y +
                  R"(}, {"x": 150, "y": )" + y + R"(}, {"x": 200, "y": )" + y + "}]]]}";
    }
    // The way out is two edges that meet at (500, 300), the way back a single edge, and both span
    // the 400 points from x 300 to x 700. The waiting times in the tests below are worked out from
    // that length.
    std::string text = R"({"spots": [], "items": [], "particles": [],
      "paths": [{"id": 1, "path": [[{"x": 300, "y": 300}, {"x": 400, "y": 300}, {"x": 500, "y": 300}],
                                   [{"x": 500, "y": 300}, {"x": 600, "y": 300}, {"x": 700, "y": 300}]],
                 "oppositePath": [[{"x": 700, "y": 300}, {"x": 500, "y": 300}, {"x": 300, "y": 300}]]}],
      "trails": [)" + trails +
                       "],";
    // The stream is 300 points long and ends in a comma because the bounds entry always follows
    // it. Without a stream the key is left out altogether, not written as an empty list.
    if (stream)
        text += R"("streams": [{"id": 1, "paths": [[[{"x": 0, "y": 0}, {"x": 150, "y": 0}, {"x": 300, "y": 0}]]]}],)";
    text += R"("bounds": [{"transformation": {"x": 512, "y": 384, "width": 1024, "height": 768}}]})";
    return text;
}

// Sets up a village with a small hand-made layout in place of its own, so that path lengths and
// trail counts are known numbers. Tests call Open with the number of free workers and then read
// the office's lists: the employed, who are out walking, and the travellers, who wait for a job.
class WalkerLaborOfficeTest : public ::testing::Test {
protected:
    // The queue shows a bought worker's notice, which hands the worker's picture on.
    WalkerLaborOfficeTest() {
        // A constant seed makes the numbers drawn from the drand48 family the same on each run.
        srand48(3);
        PNManager::Create();
    }
    ~WalkerLaborOfficeTest() override {
        // Puts an empty scene in the village's place and steps once with no time passing, so the
        // village has stopped running before the notification manager and the walkers' statics are
        // cleaned up. The members are still alive here, as they are destroyed only after this
        // body.
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        PNManager::Cleanup();
        PathWalker::cleanupStatics();
    }
    // Opens village 1 and makes it the running scene. The returned reference keeps the scene alive
    // even after another one replaces it, which the last test depends on.
    engine::RefPtr<VillageScene> Open(int freeWorkers, bool stream = false) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");  // offer pictures
        layouts.Use(world.Village(1), Layout(stream));
        // Set before the scene opens, since the tests expect the matching walkers right after
        // Open, without calling refresh.
        Profile::GetInstance()->FreeWorkers = freeWorkers;
        engine::RefPtr<VillageScene> scene = world.Open(1);
        harness.runScene(scene.get());
        return scene;
    }
    // Counts the walkers that stand for free workers and are meant to stay. An employed walker
    // marked to leave after its job is skipped: with two out walking and one of them marked, the
    // result is 1 while GetEmployed still holds 2.
    static int FreeWorkerWalkers(const WalkerLaborOffice& office) {
        int count = 0;
        for (const auto& traveller : office.GetTravellers())
            if (traveller.mpWalker && traveller.mpWalker->IsBaseWorker()) ++count;
        for (const auto& traveller : office.GetEmployed())
            if (traveller.mpWalker && traveller.mpWalker->IsBaseWorker() && !traveller.mpWalker->mbLeaveAfterJob)
                ++count;
        return count;
    }

    // Members are built in this order and destroyed in reverse. The harness must come first
    // because layouts takes it in its initialiser, and so it also goes last.
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    villagetest::TestLayouts layouts{harness};
};

TEST_F(WalkerLaborOfficeTest, FreeWorkersCallForOneWalkerPerFiveAndShipsSailThreeOfFourTrails) {
    struct Case {
        int freeWorkers;
        int walkers;
    };
    // The pairs sit on both sides of each step of a division by five rounded up: 5 workers give 1
    // walker and 6 give 2, 10 give 2 and 11 give 3. Zero workers give none.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 3}}) {
        engine::RefPtr<VillageScene> scene = Open(c.freeWorkers);
        WalkerLaborOffice* office = scene->GetWalkerLaborOffice();
        ASSERT_NE(office, nullptr);
        EXPECT_EQ(FreeWorkerWalkers(*office), c.walkers) << c.freeWorkers;
        // Nobody but the free workers' walkers is employed in this village, so the size of the
        // list must equal the same number.
        EXPECT_EQ(office->GetEmployed().size(), static_cast<size_t>(c.walkers)) << c.freeWorkers;
        EXPECT_EQ(office->GetShipsOnTrails().size(), 3u);  // only three ships
        EXPECT_TRUE(office->GetIdleShips().empty());
        for (const auto& [trail, ship] : office->GetShipsOnTrails()) {
            EXPECT_TRUE(ship->isVisible()) << trail;
            // Ships hang on the map sprite and so share its movement and scale. The cast gives
            // both sides of the comparison the same pointer type.
            EXPECT_EQ(ship->getParent(), static_cast<engine::Node*>(scene->GetMapSprite()));
        }
    }
}

TEST_F(WalkerLaborOfficeTest, FewerFreeWorkersRemoveAQueuedWalkerElseMarkOneToLeaveAfterItsJob) {
    engine::RefPtr<VillageScene> scene = Open(10);
    WalkerLaborOffice* office = scene->GetWalkerLaborOffice();
    ASSERT_EQ(office->GetEmployed().size(), 2u);
    ASSERT_TRUE(office->GetTravellers().empty());
    // Going from 10 to 5 free workers lowers the call from two walkers to one.
    Profile::GetInstance()->FreeWorkers = 5;
    // Changing the profile is followed by an explicit refresh, which makes the office compare its
    // walkers with the new number.
    office->refresh();
    EXPECT_EQ(office->GetEmployed().size(), 2u);  // both still walking: one marked
    EXPECT_EQ(FreeWorkerWalkers(*office), 1);
    // At the slowest speed 400 / 15 is about 27 seconds, so 40 seconds cover a whole job and the
    // marked walker has gone by then. The two lists are summed below because the one that stays
    // may be walking or waiting at that moment.
    harness.runFor(40.f, 0.1f);  // 400 points at 15 to 30 a second: every job ends at least once
    EXPECT_EQ(office->GetEmployed().size() + office->GetTravellers().size(), 1u);

    // 15 workers call for three walkers, so two join the one that stayed.
    Profile::GetInstance()->FreeWorkers = 15;
    office->refresh();
    EXPECT_EQ(FreeWorkerWalkers(*office), 3);
    EXPECT_EQ(office->GetEmployed().size(), 3u);  // the new ones start walking at once
}

TEST_F(WalkerLaborOfficeTest, BuildAndSwapModesFadeTheShipsAndHaltStopsTheWalkers) {
    engine::RefPtr<VillageScene> scene = Open(5);
    WalkerLaborOffice* office = scene->GetWalkerLaborOffice();
    // Each mode is ended by its own event: build mode by the cancelled event, swap mode by the
    // ended event. Running both in one loop also shows that the first mode leaves nothing behind
    // that disturbs the second.
    for (VRNEventType start : {kVRNEventBuildModeStarted, kVRNEventSwapModeStarted}) {
        sendEvent(new VRNEvent("mode", start));
        // The block is set while the event is being sent, before a frame has run. The ships'
        // opacity takes time to follow, hence the 0.3 seconds before it is read.
        EXPECT_TRUE(office->IsBlockedByMode());
        harness.runFor(0.3f);
        for (const auto& [trail, ship] : office->GetShipsOnTrails()) EXPECT_EQ(ship->getOpacity(), 0) << trail;
        sendEvent(new VRNEvent(
            "end", start == kVRNEventBuildModeStarted ? kVRNEventBuildModeCancelled : kVRNEventSwapModeEnded));
        EXPECT_FALSE(office->IsBlockedByMode());
        harness.runFor(0.3f);
        for (const auto& [trail, ship] : office->GetShipsOnTrails()) EXPECT_EQ(ship->getOpacity(), 255) << trail;
    }

    // Five free workers give exactly one walker, so the first entry is the only one.
    PathWalker* walker = office->GetEmployed().begin()->mpWalker;
    sendEvent(new VRNEvent("halt", kVRNEventHaltAnimations));
    // The position is read after the halt has been sent. One second later it must be exactly the
    // same, and after the resume it must differ, which shows that the halt held the walker and not
    // a pause of its own.
    const engine::Vec2 at = walker->getPosition();
    harness.runFor(1.f);
    EXPECT_EQ(walker->getPosition(), at);
    sendEvent(new VRNEvent("resume", kVRNEventResumeAnimations));
    harness.runFor(1.f);
    EXPECT_NE(walker->getPosition(), at);
}

TEST_F(WalkerLaborOfficeTest, WipeoutWithoutAStreamMovesOnAtOnceAndWithOneScrubsUntilTheSurferArrives) {
    {
        // The log lives only in this block, so it counts the first show's event and nothing from
        // the second scene.
        villagetest::BusLog bus({kVRNEventAchievementSurferActivated});
        engine::RefPtr<VillageScene> scene = Open(5, false);
        // Without a stream there is nothing for the surfer to ride on, and wipeout reports this
        // with false. StartWipeout then finishes within the call: it is no longer running and
        // interactions are on, with no frame stepped.
        EXPECT_FALSE(scene->GetWalkerLaborOffice()->wipeout(nullptr));
        scene->StartWipeout(true);
        EXPECT_EQ(bus.of(kVRNEventAchievementSurferActivated).size(), 1u);
        EXPECT_FALSE(scene->IsWipeoutRunning());
        EXPECT_TRUE(scene->GetVillageInteractionsEnabled());
    }
    engine::RefPtr<VillageScene> scene = Open(5, true);
    WalkerLaborOffice* office = scene->GetWalkerLaborOffice();
    PathWalker* walker = office->GetEmployed().begin()->mpWalker;
    // Kept as a base value because the profile may already hold plays; the end of the test asks
    // for exactly one more.
    const int plays = Profile::GetInstance()->WipeoutPlayCount;
    scene->StartWipeout(false);
    EXPECT_TRUE(scene->IsWipeoutRunning());
    // The walker's wipeout node is looked for after one frame, not directly after the start.
    harness.step();
    EXPECT_NE(walker->GetWipeoutNode(), nullptr);
    harness.runFor(1.5f);
    EXPECT_EQ(walker->GetWipeoutNode(), nullptr);  // a pause between poses
    // About 2.94 seconds into the show the next pose is due, so the node is back after the pause
    // checked above.
    harness.runFor(1.44f);
    EXPECT_NE(walker->GetWipeoutNode(), nullptr);
    // The slowest surfer needs 300 / 40 = 7.5 seconds, and the waits add up to 8.94, so the ride
    // is over. The fastest needs 6, so the pose checks at 1.5 and 2.94 seconds fall within the
    // ride at any speed.
    harness.runFor(6.f);  // 300 points at 40 to 50 a second
    EXPECT_FALSE(scene->IsWipeoutRunning());
    EXPECT_EQ(walker->GetWipeoutNode(), nullptr);
    EXPECT_EQ(Profile::GetInstance()->WipeoutPlayCount, plays + 1);
}

TEST_F(WalkerLaborOfficeTest, ABoughtWorkerJumpsOntoTheMiddleEdgeOfAPathAndWalksOn) {
    engine::RefPtr<VillageScene> scene = Open(0);
    WalkerLaborOffice* office = scene->GetWalkerLaborOffice();
    // The ids share one scene, so walkers add up from pass to pass and each check compares with a
    // count taken in its own pass.
    for (int id : {96, 2012, 2116, 2121, 2261}) {
        EntityDefinition* worker = world.mpConfig->GetEntityDefinition(id);
        ASSERT_NE(worker, nullptr) << id;
        // A worker counts as free when both lookups answer -1, that is, when it changes neither a
        // resource's number nor a puzzle's. Only such a worker raises FreeWorkers.
        const bool free = world.mpConfig->GetPuzzleResourceNumberModifiedByWorker(id).first == -1 &&
                          world.mpConfig->GetPuzzleNumberModifiedByWorker(id).first == -1;
        const int freeBefore = Profile::GetInstance()->FreeWorkers;
        // Starts at a value no profile count takes here, so an event that never arrives fails the
        // comparison below.
        int freeAtEvent = -1;
        villagetest::BusLog bus({kVRNEventCreateWorkerBoughtNotification});
        // Reads the profile at the moment the event goes out, which proves that SpawnWorker raises
        // the count before it announces the purchase and not after.
        VRNEventListenerFunctional listener([&freeAtEvent](VRNEventListenerFunctional*, const VRNEvent*) {
            freeAtEvent = Profile::GetInstance()->FreeWorkers;
            return false;
        });
        registerListener(&listener, kVRNEventCreateWorkerBoughtNotification);
        const size_t employed = office->GetEmployed().size();
        scene->SpawnWorker(worker);
        EXPECT_EQ(bus.of(kVRNEventCreateWorkerBoughtNotification).size(), 1u) << id;
        EXPECT_EQ(freeAtEvent, free ? freeBefore + 1 : freeBefore) << id;
        // The notice shows the head for about a second, then the head jumps (0.4 s) onto the path.
        harness.runFor(2.f);
        bool found = false;
        for (const auto& traveller : office->GetEmployed())
            if (traveller.mpWalker && traveller.mpWalker->GetName() == worker->msGraphicName) found = true;
        EXPECT_TRUE(found) << id;
        // At least one more, not exactly one: a free worker can also make the office add a walker
        // of its own, as when the number goes from 0 to 1.
        EXPECT_GE(office->GetEmployed().size(), employed + 1) << id;
    }
}

TEST_F(WalkerLaborOfficeTest, TheHintBarShowsItsContentAtTheTopAndItsCloseButtonEndsOnlyAMode) {
    engine::RefPtr<VillageScene> scene = Open(10);
    auto* bar = dynamic_cast<NotificationBar*>(scene->GetNotificationBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 200);
    EXPECT_EQ(bar->getContentSize().height, 87.f);
    // Parts 10 apart, the row's width the right edge of its last part.
    engine::Node* hint = scene->GetSwapSpotNotification();
    ASSERT_EQ(hint->getChildrenCount(), 3u);
    const auto& parts = hint->getChildren();
    // A part's x is treated as its left edge, so the next part starts at x plus width plus the
    // gap.
    for (size_t i = 1; i < parts.size(); ++i)
        EXPECT_NEAR(parts[i]->getPositionX(),
                    parts[i - 1]->getPositionX() + parts[i - 1]->getContentSize().width + 10.f, 0.01f);
    EXPECT_NEAR(hint->getContentSize().width, parts.back()->getPositionX() + parts.back()->getContentSize().width,
                0.01f);

    // The close function is called directly, with no mode active, and the scene must stay in mode
    // 0.
    bar->mCloseFunction();  // normal mode: nothing
    EXPECT_EQ(scene->GetMode(), 0);

    // As build mode shows it: the bottom bar slid away first.
    scene->HideInterfaceForSwapAndBuildMode();
    harness.runFor(1.f);
    scene->ShowNotification(scene->GetBuildConfirmNotification(), true);
    // The state changes within the call, and the slide takes its time afterwards: half a second
    // later the bar counts as shown. Hiding below goes through the same two stages.
    EXPECT_EQ(bar->getState(), NotificationBar::kStateShowing);
    EXPECT_TRUE(bar->isCloseButtonVisible());
    harness.runFor(0.5f);
    EXPECT_EQ(bar->getState(), NotificationBar::kStateShown);
    auto canvas = testsupport::screenshotRunningScene("village_hint_bar");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 barOrigin = bar->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    EXPECT_NEAR(barOrigin.y, 0.f, 0.5f);  // risen from the bottom edge by its height
    // The text's light pixels in the middle of the bar.
    int light = 0;
    // 43 is about half of the bar's height of 87, and the 21 rows around it cross the line of
    // text. Only the middle 40 percent of the width is read.
    const int y = static_cast<int>(barOrigin.y + 43.f);
    for (int x = static_cast<int>(visible.width * 0.3f); x < static_cast<int>(visible.width * 0.7f); ++x)
        for (int dy = -10; dy <= 10; ++dy) {
            const engine::Color4B pixel = canvas->readPixel(x, y + dy);
            if (pixel.r > 200 && pixel.g > 190 && pixel.b > 170) ++light;
        }
    EXPECT_GT(light, 30);
    scene->HideNotification();
    EXPECT_EQ(bar->getState(), NotificationBar::kStateHiding);
    harness.runFor(0.5f);
    EXPECT_EQ(bar->getState(), NotificationBar::kStateHidden);
}

TEST_F(WalkerLaborOfficeTest, TradeOffersPopOutOneAfterAnotherInArrivalOrder) {
    engine::RefPtr<VillageScene> scene = Open(0);
    TradeOfferDefinition coins(1, 1, 100, 1, BonusDesc{2, 10, 2}, BonusDesc{1, 5, 1});
    TradeOfferDefinition influence(2, 1, 100, 1, BonusDesc{2, 10, 2}, BonusDesc{3, 5, 1});
    TradeOfferDefinition other(3, 1, 100, 1, BonusDesc{2, 10, 2}, BonusDesc{7, 5, 1});
    // Sends an offer the way the scene receives it. The data object lives only for the call, while
    // the definitions it points to last for the whole test.
    auto offer = [&scene](const TradeOfferDefinition* definition, int village) {
        TradeOfferData data(village, definition);
        scene->HandleNewTradeOffer(&data);
    };
    ASSERT_TRUE(scene->IsSceneReady());
    offer(&coins, 2);  // another village's
    EXPECT_EQ(scene->GetTradeOfferNode(), nullptr);
    offer(&coins, 1);
    offer(&influence, 1);
    offer(&other, 1);
    engine::Node* first = scene->GetTradeOfferNode();
    ASSERT_NE(first, nullptr);
    // Of the three offers for this village one is on show and two wait; the other village's offer
    // was dropped without being queued.
    EXPECT_EQ(scene->GetQueuedTradeOfferCount(), 2u);
    // Finds the offer's picture by its place in the bubble: the last child of the node at z order
    // 3 that has at least two children. The tests tell the offers apart by this picture's scale.
    auto picture = [](engine::Node* bubble) -> engine::Sprite* {
        for (engine::Node* child : bubble->getChildren())
            if (child->getLocalZOrder() == 3 && child->getChildrenCount() >= 2)
                return dynamic_cast<engine::Sprite*>(child->getChildren().back());
        return nullptr;
    };
    ASSERT_NE(picture(first), nullptr);
    EXPECT_EQ(picture(first)->getScaleX(), 0.6f);  // coins
    // After 3.1 seconds the first offer still holds its place and at 3.3 it has given way, so each
    // turn lasts a little over three seconds. The waits below pass through the other two turns.
    harness.runFor(3.1f);
    EXPECT_EQ(scene->GetQueuedTradeOfferCount(), 2u);
    harness.runFor(0.2f);
    engine::Node* second = scene->GetTradeOfferNode();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(scene->GetQueuedTradeOfferCount(), 1u);
    ASSERT_NE(picture(second), nullptr);
    EXPECT_EQ(picture(second)->getScaleX(), 0.9f);  // influence
    harness.runFor(3.2f);
    EXPECT_EQ(scene->GetQueuedTradeOfferCount(), 0u);
    harness.runFor(3.3f);
    EXPECT_EQ(scene->GetTradeOfferNode(), nullptr);
}

}  // namespace

TEST_F(WalkerLaborOfficeTest, AWorkerWithoutAHeadStillJoinsAndAGoneSceneTakesNoWalker) {
    engine::RefPtr<VillageScene> scene = Open(0);
    WalkerLaborOffice* office = scene->GetWalkerLaborOffice();
    // A farmer: no free worker whose walker the office would add as well.
    EntityDefinition* worker = world.mpConfig->GetEntityDefinition(96);
    ASSERT_NE(worker, nullptr);
    // Catches the callback that the notice would call when its head is ready, so the test can call
    // it by hand at moments of its own choosing.
    WorkerBoughtData::SpriteCallback callback;
    VRNEventListenerFunctional listener([&callback](VRNEventListenerFunctional*, const VRNEvent* event) {
        if (const auto* data = event->GetDataAs<WorkerBoughtData>()) callback = data->mCallback;
        return false;
    });
    registerListener(&listener, kVRNEventCreateWorkerBoughtNotification);
    scene->SpawnWorker(worker);
    // The listener writes to a local variable by reference and has done its work, so it is taken
    // off before the test goes on.
    removeListener(&listener);
    ASSERT_TRUE(callback);
    const size_t employed = office->GetEmployed().size();
    // With no head the walker joins within the call, so the count is read without stepping a
    // frame.
    callback(nullptr);
    EXPECT_EQ(office->GetEmployed().size(), employed + 1) << "no head to jump: straight onto a path";
    // The notice may outlive its scene: the callback then leaves the scene alone.
    engine::RefPtr<engine::Scene> other(engine::Scene::create());
    // Another scene takes over, but the local reference keeps the village and its office in
    // memory, so the list can still be read. The count is taken afresh after the switch, and a
    // real head must then leave it unchanged.
    harness.runScene(other.get());
    harness.step();
    ASSERT_FALSE(scene->isRunning());
    const size_t after = office->GetEmployed().size();
    engine::Sprite* head = engine::Sprite::createWithSpriteFrameName("worker_farmer_02.png");
    callback(head);
    EXPECT_EQ(office->GetEmployed().size(), after);
}
