/*
 * Checks single tiles and their removal from a board by running scenes through simulated time and
 * reading the tiles' state. The first tests take loose tiles by kind number from a SampleWorld,
 * while the Removal tests build a field board from that world's ruleset and pick tiles by column
 * and row. Time moves on when a test calls runFor, so a timed effect is mostly checked a little
 * before and a little after the moment it is due. The tile scale is shared between tests, so a
 * test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/ConnectionInfo.h"
#include "board/Puzzle.h"
#include "engine/anim/AnimationNode.h"
#include "menus/TopBar.h"

namespace {

using boardtest::SampleWorld;

TEST(PuzzleScale, LargestSideSetsTheSharedScale) {
    EXPECT_FLOAT_EQ(*Puzzle::CalculatePuzzlesScale(6), 1.f);
    // The result is the rounded 0.857, not 6/7 = 0.857143: EXPECT_FLOAT_EQ allows 4 units in the
    // last place, far less than that gap.
    EXPECT_FLOAT_EQ(*Puzzle::CalculatePuzzlesScale(7), 0.857f);
    // Puts the shared scale back to 1, since the touch test below expects a radius of 50 times its
    // factor.
    Puzzle::CalculatePuzzlesScale(6);
}

struct TouchCase {
    PuzzleTouchState state;
    float radiusFactor;  // of 50 x scale
    bool selectableBand;
};

TEST(PuzzleTouch, StatesSetRadiusAndBand) {
    SampleWorld world;
    Puzzle* tile = world.Tile(1);
    ASSERT_NE(tile, nullptr);
    engine::Scene* scene = engine::Scene::create();
    world.Harness().runScene(scene);
    scene->addChild(tile);  // actions run only on nodes of the running scene
    const TouchCase cases[] = {
        {kTouchStateChainHead, 0.6f, true},   {kTouchStateChainNeck, 0.6f, true},
        {kTouchStateChainBack, 0.85f, true},  {kTouchStateNotSelectable, 0.f, false},
        {kTouchStateToolTarget, 0.85f, true}, {kTouchStateNormal, 0.85f, true},
    };
    tile->PlaceInSelectableZOrder();
    // The order of the table matters for the band: the tool target case comes right after the
    // greyed one, so it also shows a greyed tile returning to the selectable band.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        tile->SetTouchState(c.state);
        EXPECT_EQ(tile->GetTouchState(), c.state);
        EXPECT_FLOAT_EQ(tile->GetRadius(), 50.f * c.radiusFactor);
        EXPECT_EQ(tile->IsInSelectableZOrder(), c.selectableBand);
        EXPECT_EQ(tile->IsInNonSelectableZOrder(), !c.selectableBand);
    }
    // Setting the same state does nothing, but 0 puts a tile back into the selectable band.
    tile->setLocalZOrder(3);
    // The table's last case left the tile in this very state, so the call repeats it and the z
    // order is corrected all the same.
    tile->SetTouchState(kTouchStateNormal);
    EXPECT_TRUE(tile->IsInSelectableZOrder());
    // A greyed tile answers only at its exact centre.
    tile->setPosition(engine::Vec2(50.f, 0.f));
    tile->SetTouchState(kTouchStateNotSelectable);
    // With the tile at (50, 0) its touch centre is (50, 50). The radius is 0 now, so a distance of
    // 0 still counts as inside and 0.5 does not.
    EXPECT_TRUE(tile->IsTouchInside(engine::Vec2(50.f, 50.f)));
    EXPECT_FALSE(tile->IsTouchInside(engine::Vec2(50.5f, 50.f)));
    tile->SetTouchState(kTouchStateNormal);
    // The normal radius is 50 x 0.85 = 42.5, so 42 to the right hits and 43 misses.
    EXPECT_TRUE(tile->IsTouchInside(engine::Vec2(50.f + 42.f, 50.f)));
    EXPECT_FALSE(tile->IsTouchInside(engine::Vec2(50.f + 43.f, 50.f)));
    // The head shrinks the image over 0.1 s and grows back on release.
    tile->SetTouchState(kTouchStateChainHead);
    // Twice the animation's length, so the scale has settled at its end value when it is read.
    world.Harness().runFor(0.2f);
    EXPECT_FLOAT_EQ(tile->GetImageHolder()->getScale(), 0.8f);
    tile->SetTouchState(kTouchStateNormal);
    world.Harness().runFor(0.2f);
    EXPECT_FLOAT_EQ(tile->GetImageHolder()->getScale(), 1.f);
    EXPECT_EQ(tile->getLocalZOrder(), 55);
}

// One row of the reset table. Both "before" values are set anew for each row, so a row does not
// depend on what an earlier one left behind.
struct ResetCase {
    PUZZLE_ID id;
    bool activeBefore;
    int counterBefore;
    int counterAfter;
    bool activeAfter;
};

// An active 254 or 252 keeps its count and its activity through a reset, but an inactive 254 goes
// from 0 to 3. Kind 36 keeps its count of 2 and still loses its activity, and kind 1 keeps its 7.
// The other rows end inactive with a count fixed by their kind.
TEST(PuzzleCounters, ResetByKind) {
    SampleWorld world;
    const ResetCase cases[] = {
        {34, false, 0, 3, false}, {80, true, 1, 3, false},   {254, true, 2, 2, true}, {254, false, 0, 3, false},
        {81, true, 5, 1, false},  {264, false, 0, 1, false}, {252, true, 2, 2, true}, {263, false, 4, 0, false},
        {36, true, 2, 2, false},  {1, false, 7, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Puzzle* tile = world.Tile(c.id);
        ASSERT_NE(tile, nullptr);
        tile->SetIsActive(c.activeBefore);
        tile->SetCounter(c.counterBefore);
        tile->Reset();
        EXPECT_EQ(tile->GetCounter(), c.counterAfter);
        EXPECT_EQ(tile->IsActive(), c.activeAfter);
    }
}

TEST(PuzzleCounters, CounterBadgeAndTick) {
    SampleWorld world;
    Puzzle* rat = world.Tile(34);
    // A negative count is clamped to 0, and a count of 0 hides the badge.
    rat->SetCounter(-2);
    EXPECT_EQ(rat->GetCounter(), 0);
    EXPECT_FALSE(rat->GetCounterBadge()->isVisible());
    rat->SetIsActive(true);
    rat->SetCounter(5);
    EXPECT_TRUE(rat->GetCounterBadge()->isVisible());
    EXPECT_EQ(rat->GetCounterBadgeSection(), "");  // no section above 3
    rat->SetCounter(3);
    EXPECT_EQ(rat->GetCounterBadgeSection(), "3");
    rat->DecreaseCounter();
    EXPECT_EQ(rat->GetCounter(), 2);
    // Counting down names the section after the number it leaves: 3 to 2 gives "3_down", while
    // SetCounter(3) gave plain "3".
    EXPECT_EQ(rat->GetCounterBadgeSection(), "3_down");
    EXPECT_FALSE(rat->Tick());  // 2 → 1
    EXPECT_TRUE(rat->Tick());   // 1 → 0
    EXPECT_FALSE(rat->GetCounterBadge()->isVisible());

    Puzzle* gas = world.Tile(36);
    gas->SetCounter(2);
    // This tick takes nothing off the count, unlike the ticks of the active tile above.
    EXPECT_FALSE(gas->Tick());
    EXPECT_EQ(gas->GetCounter(), 2);
    EXPECT_FALSE(gas->IsActive());
    Puzzle* wheat = world.Tile(1);  // activation value 0: never becomes active
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(wheat->Tick());
    EXPECT_FALSE(wheat->IsActive());
    Puzzle* morpher = world.Tile(254);  // morphers always become active
    // Becoming active is not the end of a countdown, so this tick still returns false.
    EXPECT_FALSE(morpher->Tick());
    EXPECT_TRUE(morpher->IsActive());
}

TEST(PuzzleKind, ChangeTypeClearsOnlyItsOwnDissolveKind) {
    SampleWorld world;
    Puzzle* tile = world.Tile(1);
    tile->mbDissolve = true;
    tile->miDissolveKind = 23;
    // The dissolve mark is tied to kind 23: a change to 2 leaves it alone, and the change to 23
    // below clears the flag and the kind together.
    tile->ChangeType(2);
    EXPECT_TRUE(tile->mbDissolve);
    EXPECT_EQ(tile->GetPuzzleID(), 2);
    tile->ChangeType(23);
    EXPECT_FALSE(tile->mbDissolve);
    EXPECT_EQ(tile->miDissolveKind, 0);
    tile->ChangeType(9999);  // no kind: the old kind stays
    EXPECT_EQ(tile->GetPuzzleID(), 23);
    Puzzle* pirate = world.Tile(253);
    EXPECT_EQ(pirate->GetPower(), 4);
    pirate->SetPower(-3);
    EXPECT_EQ(pirate->GetPower(), 0);
}

TEST(PuzzleKind, DirectedLegalityAndTemporaryEntries) {
    SampleWorld world;
    Puzzle* wheat = world.Tile(1);
    Puzzle* grass = world.Tile(2);
    EXPECT_TRUE(wheat->IsLegalPuzzle(world.Tile(1)));
    EXPECT_FALSE(wheat->IsLegalPuzzle(grass));
    // Connections are kept in the tile's definition and point one way: adding 2 to kind 1 makes
    // grass legal for wheat, while wheat stays illegal for grass.
    wheat->GetDefinition()->AddConnectionToPuzzle(2);
    EXPECT_TRUE(wheat->IsLegalPuzzle(grass));
    EXPECT_FALSE(grass->IsLegalPuzzle(wheat));
    wheat->GetDefinition()->GetConnectionInfo()->AddTemporaryPuzzleConnection(263);
    // Clears the lasting connections and leaves the temporary ones, so 2 goes and 263 stays until
    // ClearTemporaryConnections.
    wheat->GetDefinition()->ClearConnections();
    EXPECT_FALSE(wheat->IsLegalPuzzle(grass));
    EXPECT_TRUE(wheat->IsLegalPuzzle(263));
    EXPECT_EQ(wheat->GetLegalPuzzles(), (std::set<PUZZLE_ID>{263}));
    wheat->GetDefinition()->GetConnectionInfo()->ClearTemporaryConnections();
    EXPECT_TRUE(wheat->GetLegalPuzzles().empty());
    EXPECT_TRUE(wheat->GetLegalGroups().empty());
}

// Gives each test a running field board. The scene has to run before tiles are removed, because
// their delays and animations advance with it.
class Removal : public ::testing::Test {
protected:
    void SetUp() override {
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = mpScene->GetBoard();
    }
    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
};

TEST_F(Removal, ShrinkCreditsAfterDelayPlusDurationAndReleasesWhenDone) {
    Puzzle* tile = mpBoard->GetPuzzle(2, 3);
    int destroyed = 0;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++destroyed;
        return false;
    });
    registerListener(&listener, kVRNEventPuzzleDestroyed);
    // Delay 0.2 plus duration 0.3 makes the credit delay 0.5. The tile moves to the scene and the
    // collected count rises before any time runs, but the tile becomes ready for removal between
    // 0.45 and 0.55 s.
    tile->RemoveFromBoard(0.2f, 0.3f, Puzzle::kRemoveShrink, false, false, false, 0);
    EXPECT_EQ(tile->getParent(), mpScene);
    EXPECT_EQ(tile->getLocalZOrder(), 110);
    EXPECT_FLOAT_EQ(tile->GetCreditDelay(), 0.5f);
    EXPECT_EQ(mpScene->GetPuzzlesCollected(), 1);
    mWorld.Harness().runFor(0.45f);
    EXPECT_FALSE(tile->IsReadyForRemoval());
    mWorld.Harness().runFor(0.1f);
    EXPECT_TRUE(tile->IsReadyForRemoval());
    EXPECT_FALSE(tile->isVisible());
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Removal, FlightToAMissingTargetIsSkipped) {
    Puzzle* coin = mpBoard->GetPuzzle(1, 1);
    coin->ChangeType(20);  // a coin kind: its counter is in the top bar, taken away here
    // Has to happen before the removal starts, so that the flight finds no counter to aim at.
    mpScene->RemoveTopBar();
    int topBar = 0;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        auto* data = event->GetDataAs<UpdateTopBarData>();
        // Counts animated updates with miParts 1 and ignores other top bar updates, so the number
        // stands for this coin.
        if (data && data->miParts == 1 && data->mbAnimated) ++topBar;
        return false;
    });
    registerListener(&listener, kVRNEventUpdateTopBar);
    coin->RemoveFromBoard(0.25f, 0.4f, Puzzle::kRemoveFly, false, false, false, 0);
    EXPECT_FLOAT_EQ(coin->GetCreditDelay(), 0.65f);  // no flight: delay + duration
    mWorld.Harness().runFor(0.2f);
    EXPECT_EQ(topBar, 0);
    mWorld.Harness().runFor(0.1f);
    EXPECT_EQ(topBar, 1);  // right after the delay
    // The tile is ready at 0.3 s although its credit delay is 0.65 s, because without a flight it
    // does not wait for the duration.
    EXPECT_TRUE(coin->IsReadyForRemoval());
}

TEST_F(Removal, BoardRemovalTakesTheTileOutOfEveryList) {
    Puzzle* tile = mpBoard->GetPuzzle(0, 0);
    // The kind is changed first so that the tile is taken as an obstacle. The size check below
    // proves that the list had something to lose.
    tile->ChangeType(34);
    mpBoard->TryToAddObstacle(tile);
    ASSERT_EQ(mpBoard->GetActiveObstacles().size(), 1u);
    mpBoard->RemovePuzzle(tile, true, true, 0.2f, 0.f, false, 0);
    EXPECT_TRUE(mpBoard->GetActiveObstacles().empty());
    EXPECT_EQ(mpBoard->GetPuzzle(0, 0), nullptr);
    EXPECT_EQ(mpScene->GetPuzzlesCollected(), 0);  // skipped credit
    EXPECT_TRUE(tile->mbRemovalMark);
    mWorld.Harness().runFor(0.3f);
    ASSERT_TRUE(tile->IsReadyForRemoval());
    // Entering this state empties the waiting list. The tile pointer is not used after this point.
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_TRUE(mpBoard->GetPuzzlesWaitingForRemoval().empty());
}

}  // namespace

namespace {

TEST_F(Removal, ACoinFliesToTheTopBarsCounter) {
    TopBar* bar = TopBar::create(mpScene, nullptr, kTopBarModeBoard);
    ASSERT_NE(bar, nullptr);
    mpScene->addChild(bar, 50);
    ASSERT_EQ(TopBar::spInstance, bar);
    Puzzle* coin = mpBoard->GetPuzzle(1, 1);
    coin->ChangeType(20);
    coin->RemoveFromBoard(0.25f, 0.4f, Puzzle::kRemoveFly, false, false, false, 0);
    EXPECT_GE(coin->GetCreditDelay(), 0.75f);  // the delay and a flight of 0.5 to 0.8 s
    EXPECT_LT(coin->GetCreditDelay(), 1.05f);
    // Runs past the latest arrival, 0.25 + 0.8 = 1.05 s.
    mWorld.Harness().runFor(1.1f);
    EXPECT_TRUE(coin->IsReadyForRemoval());
    // The counter's position is in world space and has to be turned into the scene's space before
    // it is compared with the coin, which lands 5 left of it and 15 below.
    engine::Vec2 target = mpScene->convertToNodeSpace(bar->GetMoneyWorldPosition());
    EXPECT_NEAR(coin->getPositionX(), target.x - 5.f, 1.f);
    EXPECT_NEAR(coin->getPositionY(), target.y - 15.f, 1.f);
    EXPECT_NEAR(coin->getScale(), 0.3f, 0.01f);
    EXPECT_EQ(coin->GetSubstituteFlyResource(), nullptr);  // a coin carries no resource
}

TEST_F(Removal, AMorpherChangesAfterItsTimeAndAnExplosionPlaysOverAChange) {
    Puzzle* morpher = mpBoard->GetPuzzle(2, 2);
    morpher->ChangeType(254);
    float seconds = morpher->ChangeMorpherIntoPuzzle(true, 3);
    EXPECT_TRUE(seconds == 0.16f || seconds == 0.62f) << seconds;
    // Reads the kind on both sides of the returned time: for 0.16 that is at 0.11 s and again at
    // 0.21 s.
    mWorld.Harness().runFor(seconds - 0.05f);
    EXPECT_EQ(morpher->GetPuzzleID(), 254);
    mWorld.Harness().runFor(0.1f);
    EXPECT_EQ(morpher->GetPuzzleID(), 3);

    Puzzle* tile = mpBoard->GetPuzzle(3, 3);
    // The holder may have children already, so the explosion is recognised as one more child, the
    // last.
    size_t before = tile->GetImageHolder()->getChildren().size();
    tile->ChangeTypeWithExplosionAnimation(37, 0.2f);
    EXPECT_EQ(tile->GetImageHolder()->getChildren().size(), before + 1);
    auto* explosion = dynamic_cast<engine::AnimationNode*>(tile->GetImageHolder()->getChildren().back());
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->getFilePath().find("explosion.sam") != std::string::npos, true);
    mWorld.Harness().runFor(0.25f);
    EXPECT_EQ(tile->GetPuzzleID(), 37);
    EXPECT_EQ(explosion->getCurrentSectionName(), "01");
    mWorld.Harness().runFor(3.f);
    // Searches the children afresh instead of using the explosion pointer, which may no longer be
    // valid once the node has removed itself.
    for (engine::Node* child : tile->GetImageHolder()->getChildren())
        if (auto* animation = dynamic_cast<engine::AnimationNode*>(child)) {
            EXPECT_EQ(animation->getFilePath().find("explosion.sam"), std::string::npos)
                << "the explosion removes itself";
        }
}

}  // namespace
