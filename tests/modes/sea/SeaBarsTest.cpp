/*
 * Tests the two bars used for sea boards: the flow bar, which shows the ship and island moves
 * left, and the load bar, which moves a ship along a run by the moves loaded. The flow bar tests
 * start from Bar, which writes the limits into the sea data, creates the bar and resets it from
 * the ruleset. They then send events or call the bar directly and read its labels, seasons and
 * crew animations. The load bar is driven by direct calls and is also checked in a screenshot.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/SeaData.h"
#include "engine/anim/AnimationNode.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "modes/FramePixels.h"
#include "modes/entry/SeaLoadBar.h"
#include "modes/sea/SeaMovesBar.h"
#include "modes/sea/SeaTimeFlowBar.h"
#include "profile/Profile.h"

namespace {

using boardtest::SampleWorld;
using modestest::FrameCentre;
using modestest::Near;

class SeaBars : public ::testing::Test {
protected:
    void SetUp() override {
        Profile::Create();
        LocalisationManager::Create();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_Village.plist");
        mpScene = engine::Scene::create();
        mWorld.Harness().runScene(mpScene);
        mWorld.Harness().step();
        mWorld.Ruleset()->mpSeaData = &mSea;
        VRNEventListenerFunctional* seasons =
            new VRNEventListenerFunctional([this](VRNEventListenerFunctional*, const VRNEvent*) {
                // Counts each season event the listener receives, so a test can show that a move
                // caused none.
                ++miSeasons;
                return false;
            });
        mpSeasons.reset(seasons);
        registerListener(seasons, kVRNEventSeasonChanged);
    }
    void TearDown() override {
        // The callback captures this, so the listener is released first, before the scene is
        // replaced and while the fixture is still whole.
        mpSeasons.reset();
        mWorld.Ruleset()->mpSeaData = nullptr;
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
        LocalisationManager::Cleanup();
        Profile::Cleanup();
    }
    SeaTimeFlowBar* Bar(int ship, int island) {
        // The limits have to be in place before Reset, which gets them through the ruleset's
        // pointer to mSea.
        mSea.miShipMoves = ship;
        mSea.miIslandMoves = island;
        auto* bar = dynamic_cast<SeaTimeFlowBar*>(TimeFlowBar::create(kBoardModeSea, 660.f));
        // This function returns a value, and the ASSERT macros only work in functions that return
        // void, so a failed creation is reported here without ending the test.
        EXPECT_NE(bar, nullptr);
        EXPECT_EQ(TimeFlowBar::mpInstance, bar);
        mpScene->addChild(bar);
        bar->setPosition(20.f, 600.f);
        bar->Reset(mWorld.Ruleset());
        return bar;
    }
    static std::string Ship(SeaTimeFlowBar* bar) { return bar->GetMovesBar()->GetShipLabel()->getString(); }
    static std::string Island(SeaTimeFlowBar* bar) { return bar->GetMovesBar()->GetIslandLabel()->getString(); }

    SampleWorld mWorld;
    SeaData mSea;
    engine::Scene* mpScene = nullptr;
    std::unique_ptr<VRNEventListenerFunctional> mpSeasons;
    int miSeasons = 0;
};

TEST_F(SeaBars, ShipAndIslandNumbersCountWhatIsLeft) {
    SeaTimeFlowBar* bar = Bar(20, 5);
    EXPECT_EQ(Ship(bar), "20");
    EXPECT_EQ(Island(bar), "5");
    EXPECT_EQ(bar->GetSeasonsLengths(), std::vector<int>({20}));
    EXPECT_EQ(bar->GetSeasonsIndices(), std::vector<int>({1}));
    EXPECT_EQ(bar->GetCurrentSeason(), 1);
    EXPECT_EQ(miSeasons, 1) << "the Reset's own move of 0 announces the only season";
    // A ship move through the bus: the numbers change at once.
    sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(3, false, kBoardModeSea, false)));
    EXPECT_EQ(Ship(bar), "17");
    EXPECT_EQ(Island(bar), "5");
    // An island move: the island number only, no season.
    sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(2, true, kBoardModeSea, false)));
    EXPECT_EQ(Ship(bar), "17");
    EXPECT_EQ(Island(bar), "3");
    EXPECT_EQ(bar->GetIslandMoves(), 2);
    EXPECT_EQ(bar->GetIslandMovesLeft(), 3);
    // An island move of 0 is accepted and leaves the number as it was.
    bar->HandleSeaIslandMove(0);
    EXPECT_EQ(Island(bar), "3");
    // A restore to 1 move spent.
    bar->Reset(1, 20, 0, 4, 5, 1, {20}, {1}, 1);
    // Reset takes spent and total amounts, while the labels show the difference: 20 - 1 = 19 ship
    // moves and 5 - 4 = 1 island move.
    EXPECT_EQ(Ship(bar), "19");
    EXPECT_EQ(Island(bar), "1");
    // Spending every ship move keeps the season; no further 98.
    bar->MoveIndicator(19, 0.f);
    // 1 move was already spent, so 19 more reach the total of 20 and leave 0. The season stays 1
    // at that end point and is not announced again.
    EXPECT_EQ(Ship(bar), "0");
    EXPECT_EQ(bar->GetCurrentSeason(), 1);
    EXPECT_EQ(miSeasons, 1);
    // The number pulses to 1.3 and back.
    mWorld.Harness().runFor(0.1f);
    // The pulse is near its peak 0.1 s after the move and back at exactly 1 after 0.25 s in all,
    // so the label does not keep any extra scale.
    EXPECT_GT(bar->GetMovesBar()->GetShipLabel()->getScale(), 1.2f);
    mWorld.Harness().runFor(0.15f);
    EXPECT_FLOAT_EQ(bar->GetMovesBar()->GetShipLabel()->getScale(), 1.f);
}

TEST_F(SeaBars, TheCrewComesAndGoesWithTheChains) {
    SeaTimeFlowBar* bar = Bar(20, 5);
    SeaMovesBar* moves = bar->GetMovesBar();
    engine::AnimationNode* steersman = moves->GetSteersman();
    engine::AnimationNode* lookout = moves->GetLookout();
    ASSERT_NE(steersman, nullptr);
    ASSERT_NE(lookout, nullptr);
    EXPECT_FALSE(steersman->isVisible());
    EXPECT_FALSE(lookout->isVisible());
    // Hiding a hidden lookout plays nothing.
    sendEvent(new VRNEvent("SeaBoard touch ended", kVRNEventSeaBoardTouchEnded));
    EXPECT_FALSE(lookout->isVisible());
    EXPECT_FALSE(lookout->isPlaying());
    sendEvent(new VRNEvent("SeaBoard ship movement chain started", kVRNEventSeaBoardShipMovementChainStarted));
    EXPECT_TRUE(steersman->isVisible());
    // The steersman goes through the sections in, idle and out. 0.7 s is enough for "in" to give
    // way to "idle", and later for "out" to end with the node hidden. A chain that starts while he
    // is idle plays "in" from the beginning, and he stays visible.
    EXPECT_EQ(steersman->getCurrentSectionName(), "in");
    mWorld.Harness().runFor(0.7f);
    EXPECT_EQ(steersman->getCurrentSectionName(), "idle");
    // A second ship chain replays "in".
    sendEvent(new VRNEvent("SeaBoard ship movement chain started", kVRNEventSeaBoardShipMovementChainStarted));
    EXPECT_EQ(steersman->getCurrentSectionName(), "in");
    sendEvent(new VRNEvent("Ship movement finished", kVRNEventShipMovementFailed));
    EXPECT_EQ(steersman->getCurrentSectionName(), "out");
    mWorld.Harness().runFor(0.7f);
    EXPECT_FALSE(steersman->isVisible());
    sendEvent(new VRNEvent("SeaBoard map shuffle chain started", kVRNEventSeaBoardMapShuffleChainStarted));
    EXPECT_TRUE(lookout->isVisible());
    EXPECT_FALSE(steersman->isVisible());
    // The same event did nothing while the lookout was hidden; now that he is shown it sends him
    // out.
    sendEvent(new VRNEvent("SeaBoard touch ended", kVRNEventSeaBoardTouchEnded));
    EXPECT_EQ(lookout->getCurrentSectionName(), "out");
    // The strip at the crew's place: the steersman stands at (w - o, middle).
    const float o = (660.f - 600.f) / 2.f + 5.f;
    // For a bar of 660 the inset o is (660 - 600) / 2 + 5 = 35, so the steersman stands at 625 and
    // the island icon at 35. The wheel follows 5 after the icon's width.
    EXPECT_FLOAT_EQ(steersman->getPositionX(), 660.f - o);
    EXPECT_FLOAT_EQ(moves->GetIslandIcon()->getPositionX(), o);
    EXPECT_FLOAT_EQ(moves->GetWheel()->getPositionX(), o + moves->GetIslandIcon()->getContentSize().width + 5.f);
}

TEST_F(SeaBars, TheLoadBarSailsTheShipByTheMovesLoaded) {
    SeaLoadBar* bar = SeaLoadBar::create(560.f, 20);
    ASSERT_NE(bar, nullptr);
    mpScene->addChild(bar);
    bar->setPosition(200.f, 300.f);
    const float step = bar->GetDistancePerMove();
    // One move is the length of the run divided by the 20 moves in all. The absolute value keeps
    // the step positive whichever end of the run lies further right.
    EXPECT_FLOAT_EQ(step, std::fabs(bar->GetRunEnd().x - bar->GetRunStart().x) / 20.f);
    EXPECT_GT(step, 0.f);
    // Nothing loaded: nothing moves.
    bar->AddShipMoves(0, true);
    EXPECT_EQ(bar->GetShipHolder()->getPosition(), bar->GetRunStart());
    EXPECT_EQ(bar->GetShipLabel()->getString(), "0");
    // Two animated loads: the ship sails straight to the last target and the number counts up.
    bar->AddShipMoves(4, true);
    // The second load comes 0.1 s into the first and raises the target to 4 + 2 = 6. The shown
    // number is still below 6 after another 0.25 s, and 0.35 s later both ship and number have
    // settled on 6.
    mWorld.Harness().runFor(0.1f);
    bar->AddShipMoves(2, true);
    mWorld.Harness().runFor(0.25f);
    EXPECT_LT(bar->GetShownShipMoves(), 6.f);
    mWorld.Harness().runFor(0.35f);
    EXPECT_FLOAT_EQ(bar->GetShipHolder()->getPositionX(), bar->GetRunStart().x + 6.f * step);
    EXPECT_FLOAT_EQ(bar->GetShownShipMoves(), 6.f);
    EXPECT_EQ(bar->GetShipLabel()->getString(), "6");
    bar->AddIslandMoves(2, true);
    EXPECT_EQ(bar->GetIslandLabel()->getString(), "2");
    mWorld.Harness().runFor(0.3f);

    auto picture = testsupport::screenshotRunningScene("sea_load_bar");
    // The ship's middle where 6 moves take it: the holder's clip is the strip's height wide.
    engine::Sprite* ship = bar->GetShip();
    // The sampled point lies 6 above the middle of the ship's sprite and has to show a colour from
    // the ship's own frame.
    const engine::Vec2 middle = ship->convertToWorldSpace(
        engine::Vec2(ship->getContentSize().width / 2.f, ship->getContentSize().height / 2.f + 6.f));
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(static_cast<int>(middle.x), static_cast<int>(middle.y)),
                                        "sea_puzzle_story_ship_01.png"));
    const engine::Vec2 start = bar->convertToWorldSpace(bar->GetRunStart());
    EXPECT_NEAR(bar->GetShipHolder()->convertToWorldSpace(engine::Vec2(0.f, 0.f)).x, start.x + 6.f * step, 0.01f);
    // The labels are drawn: something other than the strip shows left of the helm.
    EXPECT_TRUE(bar->GetShipLabel()->isVisible());
    EXPECT_TRUE(bar->GetIslandLabel()->isVisible());

    // Not animated: placed at once. A sea of no ship moves keeps the ship at the start.
    bar->AddShipMoves(-6, false);
    // Taking back the 6 moves loaded above returns the ship to the start within the call, without
    // a step of the clock.
    EXPECT_EQ(bar->GetShipHolder()->getPosition(), bar->GetRunStart());
    EXPECT_EQ(bar->GetShipLabel()->getString(), "0");
    SeaLoadBar* empty = SeaLoadBar::create(560.f, 0);
    ASSERT_NE(empty, nullptr);
    mpScene->addChild(empty);
    empty->AddShipMoves(3, false);
    // With 0 moves in all there is no total to divide the run by, and the step is 0. The ship
    // therefore stays at the start for whatever is loaded, while the label still counts the 3
    // moves.
    EXPECT_FLOAT_EQ(empty->GetDistancePerMove(), 0.f);
    EXPECT_EQ(empty->GetShipHolder()->getPosition(), empty->GetRunStart());
    EXPECT_EQ(empty->GetShipLabel()->getString(), "3");
}

}  // namespace
