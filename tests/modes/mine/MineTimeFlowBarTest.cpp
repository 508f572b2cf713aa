/*
 * Tests the mine's time bar on its own, without a board: how the tiers of a visit become seasons,
 * when a season change is announced, and where markers, worker and layers stand. A test fills the
 * mine data and resets the bar, or hands saved values to the longer Reset, then moves the
 * indicator and reads the result. A log that hears only season changes runs from before the first
 * reset, so its total counts each announcement. Positions follow one scale, 480 units for 160
 * moves with a lead-in of 10, so a move is 3 units wide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/MineData.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EventLog.h"
#include "harness/Screenshot.h"
#include "modes/FramePixels.h"
#include "modes/mine/MineTimeFlowBar.h"
#include "profile/Profile.h"

namespace {

using boardtest::SampleWorld;
using modestest::FrameCentre;
using modestest::Near;

class MineTimeFlowBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Profile::Create();
        LocalisationManager::Create();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_Village.plist");
        mpScene = engine::Scene::create();
        mWorld.Harness().runScene(mpScene);
        mWorld.Harness().step();
        for (int tier = 0; tier < 4; ++tier) mMine.miTierLength[tier] = 10;
        mMine.miMoves = 40;
        mWorld.Ruleset()->mpMineData = &mMine;
        mpBar = dynamic_cast<MineTimeFlowBar*>(TimeFlowBar::create(kBoardModeMine, 520.f));
        ASSERT_NE(mpBar, nullptr);
        // Creating the bar also makes it the shared instance. TearDown checks the other half, that
        // the pointer is cleared once the bar is gone.
        EXPECT_EQ(TimeFlowBar::mpInstance, mpBar);
        mpScene->addChild(mpBar);
        mpBar->setPosition(50.f, 300.f);
        // Registered before any test resets the bar, so the announcement made by the first Reset
        // is counted as well.
        mSeasons = std::make_unique<EventLog>(std::initializer_list<VRNEventType>{kVRNEventSeasonChanged});
    }
    void TearDown() override {
        // The log is registered by raw pointer, so it is removed while the object still exists.
        removeListener(mSeasons.get());
        // The mine data is declared after the world and is destroyed before it, so the ruleset
        // must let go of it here.
        mWorld.Ruleset()->mpMineData = nullptr;
        // The bar goes away with its scene, which takes the replacement and two steps. Only then
        // can the instance pointer be expected to be null.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
        EXPECT_EQ(TimeFlowBar::mpInstance, nullptr);
        LocalisationManager::Cleanup();
        Profile::Cleanup();
    }
    void Visit(int moves, int startingTier, std::vector<int> unlocked) {
        // The starting tier counts from 0, while the bar's seasons count from 1: a start of 1
        // gives season 2. Reset reads these fields, so it comes last.
        mMine.miEntryMoves = moves;
        mMine.miStartingTier = startingTier;
        for (int tier = 0; tier < 4; ++tier) mMine.mbTierUnlocked[tier] = unlocked[static_cast<size_t>(tier)];
        mpBar->Reset(mWorld.Ruleset());
    }

    SampleWorld mWorld;
    MineData mMine;
    engine::Scene* mpScene = nullptr;
    MineTimeFlowBar* mpBar = nullptr;
    std::unique_ptr<EventLog> mSeasons;
};

TEST_F(MineTimeFlowBarTest, TiersBecomeSeasonsUpToTheVisitsMoves) {
    struct Case {
        int moves;
        int start;
        std::vector<int> unlocked;
        std::vector<int> lengths;
        std::vector<int> indices;
    };
    // Tiers are taken from the start up to the first locked one, while moves remain. The last tier
    // takes what is left: 25 moves over tiers 1 to 3 give 10, 10 and 5, and over tiers 1 and 2
    // they give 10 and 15. With tier 2 locked, tier 1 gets all 25, although tier 3 is open.
    const std::vector<Case> cases = {
        {25, 0, {1, 1, 1, 0}, {10, 10, 5}, {1, 2, 3}},
        // A tier followed by an unlocked one keeps its whole length.
        {25, 0, {1, 1, 1, 1}, {10, 10, 10}, {1, 2, 3}},
        {35, 0, {1, 1, 1, 1}, {10, 10, 10, 5}, {1, 2, 3, 4}},
        {25, 0, {1, 1, 0, 0}, {10, 15}, {1, 2}},
        {25, 1, {1, 1, 0, 1}, {25}, {2}},
        {25, 0, {1, 0, 1, 1}, {25}, {1}},
        {0, 0, {1, 1, 1, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        Visit(c.moves, c.start, c.unlocked);
        EXPECT_EQ(mpBar->GetSeasonsLengths(), c.lengths) << c.moves << " from " << c.start;
        EXPECT_EQ(mpBar->GetSeasonsIndices(), c.indices) << c.moves << " from " << c.start;
        // The end of the bar is the visit's moves, even where the lengths add up to more, as in
        // the second case with 30 for 25 moves.
        EXPECT_EQ(mpBar->GetMaxTime(), c.moves);
        EXPECT_EQ(mpBar->GetTime(), 0);
    }
    // The last case has no moves and so no seasons, which leaves the current season at -1.
    EXPECT_EQ(mpBar->GetCurrentSeason(), -1);
}

TEST_F(MineTimeFlowBarTest, ResetAnnouncesTheFirstTierOnceAndItsMarkerWaitsForAMove) {
    Visit(25, 1, {1, 1, 1, 0});  // tiers 2 (10) and 3 (15)
    EXPECT_EQ(mSeasons->total(), 1);
    EXPECT_EQ(mpBar->GetCurrentSeason(), 2);
    ASSERT_EQ(mpBar->GetTierMarkers().size(), 2u);
    engine::Sprite* first = mpBar->GetTierMarkers()[0];
    ASSERT_NE(first, nullptr);
    // The marker of the tier the visit starts in stays visible until a move is made. The bar keeps
    // it as pending, and the first move clears that and starts the fade.
    EXPECT_EQ(mpBar->GetPendingMarker(), first);
    EXPECT_EQ(first->getOpacity(), 255);
    mpBar->MoveIndicator(1, 0.f);
    EXPECT_EQ(mpBar->GetPendingMarker(), nullptr);
    mWorld.Harness().runFor(0.6f);
    EXPECT_EQ(first->getOpacity(), 0);
    // The move stayed inside tier 2, so nothing was added to the one announcement from Reset.
    EXPECT_EQ(mSeasons->total(), 1);
    EXPECT_EQ(mpBar->GetMovesLeftLabel()->getString(), "24");

    // Visit 0: no seasons, no announcement.
    Visit(0, 0, {1, 1, 1, 1});
    EXPECT_EQ(mSeasons->total(), 1);
    EXPECT_EQ(mpBar->GetCurrentSeason(), -1);
    EXPECT_TRUE(mpBar->GetTierMarkers().empty());
}

TEST_F(MineTimeFlowBarTest, AMoveOverTwoBoundariesAnnouncesOnceAndAStepBackRestoresTheMarker) {
    Visit(35, 0, {1, 1, 1, 1});
    ASSERT_EQ(mSeasons->total(), 1);
    EXPECT_EQ(mpBar->GetTierMarkers()[0], nullptr);  // tier 1 has none
    // Tiers start at 0, 10, 20 and 30. Going from 0 to 22 crosses two starts, but only the tier
    // reached is announced, and only its marker fades.
    mpBar->MoveIndicator(22, 0.f);
    EXPECT_EQ(mSeasons->total(), 2);
    EXPECT_EQ(mpBar->GetCurrentSeason(), 3);
    mWorld.Harness().runFor(0.6f);
    EXPECT_EQ(mpBar->GetTierMarkers()[2]->getOpacity(), 0);
    EXPECT_EQ(mpBar->GetTierMarkers()[1]->getOpacity(), 255);  // passed over, left as it was
    // Back to 17, which lies in tier 2. Going backwards announces the change too, but it does not
    // fade the marker of the tier that is entered.
    mpBar->MoveIndicator(-5, 0.f);
    EXPECT_EQ(mSeasons->total(), 3);
    EXPECT_EQ(mpBar->GetCurrentSeason(), 2);
    mWorld.Harness().runFor(0.6f);
    EXPECT_EQ(mpBar->GetTierMarkers()[1]->getOpacity(), 255);
    // Spending the whole visit keeps the season.
    mpBar->MoveIndicator(18, 0.f);
    EXPECT_EQ(mpBar->GetTime(), 35);
    EXPECT_EQ(mpBar->GetCurrentSeason(), 2);
    EXPECT_EQ(mpBar->GetMovesLeftLabel()->getString(), "0");
}

TEST_F(MineTimeFlowBarTest, ARestoreLaysOutMarkersWorkerAndLayersAtTheSavedMoves) {
    // Uses saved values in place of the mine data: 12 of 30 moves made, with seasons 1 and 2 of 10
    // and 20 moves.
    mpBar->Reset(12, 30, 40, 0, 0, 1, {10, 20}, {1, 2}, -1);
    const float b = 480.f;
    // The scale is the width of visit and lead-in together: 480 * (30 + 10) / 160 = 120, or 3 per
    // move.
    EXPECT_FLOAT_EQ(mpBar->GetScale(), b * 40.f / 160.f);
    EXPECT_EQ(mpBar->GetBorders().size(), 5u);
    // Season 2 starts at 10 moves plus the lead-in, which is 60 units. Less the offset of 10, the
    // marker stands at 50.
    EXPECT_FLOAT_EQ(mpBar->GetTierMarkers()[1]->getPositionX(), b * 20.f / 160.f - 10.f);
    // Twelve moves of 3 units from the start at -13 put the worker at 23.
    EXPECT_FLOAT_EQ(mpBar->GetWorkerCarrier()->getPositionX(), -13.f + mpBar->GetScale() / 40.f * 12.f);
    // The layer is measured against 160 moves and includes the lead-in: (10 + 12) / 160 is 13.75
    // percent.
    EXPECT_FLOAT_EQ(mpBar->GetSpentLayer()->getPercentage(), 22.f / 160.f * 100.f);
    EXPECT_EQ(mpBar->GetCurrentSeason(), 2);
    EXPECT_EQ(mpBar->GetMovesLeftLabel()->getString(), "18");
    // An animated step walks the worker there over the step's time.
    mpBar->MoveIndicator(2, true);
    // Long enough for the walk to finish. Worker and layer are then compared with a tolerance, as
    // they arrive by animation and are not set directly.
    mWorld.Harness().runFor(0.2f);
    EXPECT_NEAR(mpBar->GetWorkerCarrier()->getPositionX(), -13.f + mpBar->GetScale() / 40.f * 14.f, 0.01f);
    EXPECT_NEAR(mpBar->GetSpentLayer()->getPercentage(), 24.f / 160.f * 100.f, 0.01f);
}

TEST_F(MineTimeFlowBarTest, TheBarShowsSpentVisitAndCapacityWithTheWorkerAndTheMovesLeft) {
    Visit(25, 0, {1, 1, 1, 0});
    mpBar->MoveIndicator(5, 0.f);
    mWorld.Harness().runFor(0.6f);
    auto picture = testsupport::screenshotRunningScene("mine_time_bar");
    engine::Node* holder = mpBar->GetHolder();
    // Converts from the holder's units to screen pixels, which is needed because the bar stands at
    // an offset in the scene.
    auto at = [&](float x, float y) {
        const engine::Vec2 p = holder->convertToWorldSpace(engine::Vec2(x, y));
        return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const float scale = mpBar->GetScale();
    const float worker = -13.f + scale / 35.f * 5.f;
    EXPECT_FLOAT_EQ(mpBar->GetWorkerCarrier()->getPositionX(), worker);
    // The spent layer up to the lead-in plus 5 moves, in the gaps between borders (x % 30 far from 0).
    const float spentEnd = 480.f * 15.f / 160.f;
    EXPECT_TRUE(testsupport::showsFrame(at(spentEnd - 5.f, 3.f), "mine_timebar_bg_01.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(spentEnd + 3.f, 3.f), "mine_timebar_bg_02.png"));
    // Past it, the visit layer up to 25 moves, then the capacity layer up to 40.
    EXPECT_TRUE(testsupport::showsFrame(at(480.f * 35.f / 160.f - 3.f, 3.f), "mine_timebar_bg_02.png"));
    // The visit ends at 35 * 3 = 105 and the capacity at 50 * 3 = 150. The probe at 125 lies
    // between the two, where only the capacity layer shows.
    EXPECT_TRUE(testsupport::showsFrame(at(480.f * 45.f / 160.f - 10.f, 3.f), "mine_timebar_bg_03.png"));
    // Tier 2's marker where tier 2 starts.
    const float marker = 480.f * 20.f / 160.f - 10.f;
    // The marker is at 60 - 10 = 50, so the probe at 60 hits the point where tier 2 starts.
    EXPECT_TRUE(testsupport::showsFrame(at(marker + 10.f, 20.f), "mine_timebar_resource_01.png"));
    // The worker's body centred 20 right of its origin.
    EXPECT_TRUE(testsupport::showsFrame(at(worker + 20.f, 16.f), "stripe_mine_worker_body_30x50.png"));
    EXPECT_EQ(mpBar->GetMovesLeftLabel()->getString(), "20");
}

}  // namespace
