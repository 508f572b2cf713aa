/*
 * Runs a real sea board scene built on a sample world and checks how ship voyages, island chains,
 * budgets, touch states and saves behave. The fixture creates the global singletons, lends its sea
 * data to the ruleset and starts the scene; the tests then move the ship, retype tiles in place
 * and either hand a chain straight to the collection, set a chain and query the rules, or play
 * touches at tile positions. Nothing animates until the harness is told to run for some seconds,
 * so checks placed before such a run see what the call did at once, and checks after it see the
 * settled board. The ship has to be placed before other tiles are retyped, because placing it
 * swaps two tiles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardSave.h"
#include "board/BoardTestSupport.h"
#include "board/ChalkLine.h"
#include "board/PuzzleFactory.h"
#include "board/PuzzleInfo.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/SeaData.h"
#include "engine/anim/AnimationNode.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "modes/FramePixels.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "modes/scene/BoardScene.h"
#include "modes/sea/SeaBoard.h"
#include "modes/sea/SeaMovesBar.h"
#include "modes/sea/SeaTimeFlowBar.h"
#include "modes/sea/Ship.h"
#include "profile/Profile.h"

namespace {

using boardtest::SampleWorld;
using modestest::FrameCentre;
using modestest::Near;

// A waiting sea board of the sample world: shallow and deep water, the ship with its water
// connections, 20 ship moves and 5 island moves, a range of 4.
class SeaBoardTest : public ::testing::Test {
protected:
    // The singletons and the sea data have to exist before the scene is made from the ruleset. A
    // failed ASSERT here returns at once, and gtest then skips the test body but still runs
    // TearDown.
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_Village.plist");
        mSea.miShipMoves = 20;
        mSea.miIslandMoves = 5;
        mSea.miShipRange[0] = mSea.miShipRange[1] = 4;
        // The ruleset gets a pointer, not a copy, so a test can change mSea later and the running
        // board sees the new value, as the test with a range of 6 does.
        mWorld.Ruleset()->mpSeaData = &mSea;
        auto* preset = mWorld.Ruleset()->GetBoardPresetForBoardMode(kBoardModeSea);
        // Kind 38 is the ship. Its weight is 0 like that of the kinds below, so refills do not
        // draw a second ship.
        PuzzleInfo* ship = boardtest::Entry(38, 0.f);
        ship->msGroupConnections = {140, 141};
        preset->insert(ship);
        // Pirates and the fish (the next level of shallow water) are known but never drawn.
        for (PUZZLE_ID id : {251, 252, 253, 24}) preset->insert(boardtest::Entry(id, 0.f));
        mpScene = BoardScene::sceneWithRuleset(kBoardModeSea, kSceneTypeNone, mWorld.Ruleset(), -1);
        mWorld.Harness().runScene(mpScene);
        // Two seconds let the new board settle, so that tests start from
        // BOARD_STATE_WAITING_FOR_INPUT.
        mWorld.Harness().runFor(2.f);
        mpBoard = dynamic_cast<SeaBoard*>(mpScene->GetBoard());
        ASSERT_NE(mpBoard, nullptr);
        mpBar = dynamic_cast<SeaTimeFlowBar*>(mpScene->GetTimeFlowBar());
        ASSERT_NE(mpBar, nullptr);
    }
    // The scene goes first, while the ruleset, texts and profile it was built with still exist.
    void TearDown() override {
        boardtest::LeaveBoardScene(mWorld);
        // Members are destroyed in reverse order, so mSea dies before mWorld. Without this reset
        // the ruleset would hold a dangling pointer for that time.
        mWorld.Ruleset()->mpSeaData = nullptr;
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    // The ship moved to a cell (swapped with the tile there), standing on `beneath`.
    void ShipTo(int column, int row, PUZZLE_ID beneath) {
        // The ship is moved through the step-back path with a save that carries nothing but the
        // sea state. The tile that stood on the target goes to the ship's old cell, so tiles
        // prepared earlier may change place. The ASSERT at the end leaves this helper only; the
        // calling test goes on after a failure.
        BoardSave save(false, false);
        BoardSave::ShipSave state;
        state.column = column;
        state.row = row;
        state.puzzleBeneath = beneath;
        save.SetSeaState(state);
        mpBoard->StepBackModeSpecific(&save);
        ASSERT_EQ(mpBoard->GetPuzzle(column, row), mpBoard->GetShipTile());
    }
    // Retypes the tile already in the cell and registers it there again, so the Puzzle object
    // stays the same and pointers to it remain valid. Used on the ship's cell it would retype the
    // ship itself, which is why loops that fill the grid skip that cell.
    Puzzle* Put(PUZZLE_ID id, int column, int row) {
        Puzzle* tile = mpBoard->GetPuzzle(column, row);
        tile->ChangeType(id);
        mpBoard->AddNewPuzzle(tile, column, row);
        return tile;
    }
    // Asks the configuration instead of assuming an answer, so the test that uses it follows the
    // game data. A kind without a definition counts as not collectible.
    static bool Kind23Collectible() {
        const PuzzleDefinition* water = Config::GetInstance()->GetGlobalPuzzleDefinition(23);
        return water && water->IsCollectibleAtBoardFinish();
    }
    // The order of the list is the order of the chain: the first cell is where it starts, the last
    // one is its head. A voyage therefore has to begin with the ship's cell.
    std::vector<Puzzle*> Cells(std::initializer_list<std::pair<int, int>> cells) {
        std::vector<Puzzle*> tiles;
        for (auto [c, r] : cells) tiles.push_back(mpBoard->GetPuzzle(c, r));
        return tiles;
    }

    SampleWorld mWorld;
    SeaData mSea;
    BoardScene* mpScene = nullptr;
    SeaBoard* mpBoard = nullptr;
    SeaTimeFlowBar* mpBar = nullptr;
};

TEST_F(SeaBoardTest, ANewBoardPlacesOneShipAboveTheTilesAndTheBarsShowTheBudgets) {
    ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    int ships = 0;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            if (mpBoard->GetPuzzle(c, r)->IsShip()) ++ships;
    EXPECT_EQ(ships, 1);
    Ship* ship = mpBoard->GetShipTile();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(mpBoard->GetShip(), ship);
    EXPECT_TRUE(mpBoard->GetPuzzleBeneath() == 23 || mpBoard->GetPuzzleBeneath() == 28);
    EXPECT_FALSE(ship->CanCollectAOE());
    // The ship's draw order follows its touch state, 9 when it cannot be selected and 64 when it
    // can, so the state is set before each reading.
    ship->SetTouchState(kTouchStateNotSelectable);
    EXPECT_EQ(ship->getLocalZOrder(), 9);
    ship->SetTouchState(kTouchStateNormal);
    EXPECT_EQ(ship->getLocalZOrder(), 64);
    EXPECT_EQ(mpBar->GetMovesBar()->GetShipLabel()->getString(), "20");
    EXPECT_EQ(mpBar->GetMovesBar()->GetIslandLabel()->getString(), "5");
    // The ship is counted apart from the tiles; the kind beneath it is on the board.
    EXPECT_EQ(mpBoard->GetAllPuzzles().count(38), 0u);
    // The kind beneath the ship belongs to no tile on the grid; the board appends it as the last
    // entry of this list.
    const std::vector<PUZZLE_ID> kinds = mpBoard->GetPuzzlesOnBoard();
    EXPECT_EQ(kinds.back(), mpBoard->GetPuzzleBeneath());
}

// The water kinds swap along the way. Before: 28 beneath the ship at (0, 0), then 23, 28, 23.
// After: 23, 28, 23 in the first three cells and the ship on the fourth, where the 23 becomes the
// kind beneath it.
TEST_F(SeaBoardTest, AVoyageLeavesTheOtherDepthBehindAndTheShipStopsOnItsLastTile) {
    ShipTo(0, 0, 28);
    Puzzle* ship = mpBoard->GetShipTile();
    Put(23, 1, 0);
    Put(28, 2, 0);
    Put(23, 3, 0);
    std::vector<Puzzle*> chain = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    mpBoard->ActualCollection(&chain, 1, true);
    // Four chained tiles give three points, since the ship's own cell is the start and not a stop.
    // The path and the new kind beneath are ready as soon as the collection returns, before a
    // single frame has run.
    ASSERT_EQ(mpBoard->GetShipPathPoints().size(), 3u);
    EXPECT_EQ(mpBoard->GetShipPathDirections()[0], kDirectionRight);
    EXPECT_EQ(mpBoard->GetPuzzleBeneath(), 23) << "the kind of the cell where the ship stops";
    mWorld.Harness().runFor(2.f);
    EXPECT_EQ(mpBoard->GetPuzzle(3, 0), ship);
    EXPECT_FLOAT_EQ(ship->getPositionX(), mpBoard->GetPositionForPuzzle(3, 0).x);
    EXPECT_EQ(mpBoard->GetPuzzle(0, 0)->GetPuzzleID(), 23) << "deep beneath the ship leaves shallow";
    EXPECT_EQ(mpBoard->GetPuzzle(1, 0)->GetPuzzleID(), 28);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 0)->GetPuzzleID(), 23);
    // A voyage costs one ship move however many cells it crosses, and leaves the island budget
    // alone.
    EXPECT_EQ(mpBar->GetTime(), 1);
    EXPECT_EQ(mpBar->GetIslandMoves(), 0);
    // An empty pool shows that no drawn tile was left over once the cells were filled.
    EXPECT_TRUE(mpBoard->GetFactory()->GetPool().empty());
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
}

TEST_F(SeaBoardTest, AnIslandChainIsReplacedInPlaceWithNextLevelTilesAtEveryCountedPlace) {
    ShipTo(5, 5, 23);
    for (int c = 0; c < 5; ++c) Put(23, c, 0);
    Put(23, 0, 1);
    Put(23, 1, 1);
    std::vector<Puzzle*> chain = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}});
    // One next-level tile is due for each full group of this many chained tiles. If it is 3, seven
    // tiles make 7 / 3 = 2 of them, at places 3 and 6; if it is more than 7, none are due.
    const int every = mpBoard->GetNextPuzzleCountForPuzzle(23);
    ASSERT_GE(every, 1);
    const int made = 7 / every;
    // The pool has to hold exactly the number of next-level tiles due before the collection draws
    // from it, or the check for an empty pool at the end would not hold.
    mpBoard->GetFactory()->CreatePuzzles(made, 24, true);
    mpBoard->ActualCollection(&chain, 1, true);
    EXPECT_EQ(mpBar->GetIslandMoves(), 1) << "an island chain spends an island move";
    EXPECT_EQ(mpBar->GetTime(), 0);
    mWorld.Harness().runFor(2.f);
    const std::pair<int, int> cells[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}};
    // Places count from 1 while t counts from 0, hence t + 1. Comparing two booleans checks both
    // ways: a counted place must hold a marked fish, and any other place must not.
    for (int t = 0; t < 7; ++t) {
        Puzzle* tile = mpBoard->GetPuzzle(cells[t].first, cells[t].second);
        ASSERT_NE(tile, nullptr) << t;
        EXPECT_EQ(tile->GetPuzzleID() == 24 && tile->mbResultOfLongChain, (t + 1) % every == 0) << "place " << t + 1;
    }
    EXPECT_TRUE(mpBoard->GetFactory()->GetPool().empty());
}

TEST_F(SeaBoardTest, TheShipsRangeAndAChestHeadLimitWhatMayFollow) {
    ShipTo(0, 0, 23);
    Puzzle* ship = mpBoard->GetShipTile();
    Put(28, 1, 0);
    Put(103, 2, 0);
    Put(28, 3, 0);
    Put(23, 3, 1);
    // Ship, deep water, chest: after a chest only the first water crossed may follow.
    mpBoard->SetChain(Cells({{0, 0}, {1, 0}, {2, 0}}));
    Puzzle* chest = mpBoard->GetPuzzle(2, 0);
    // The first water crossed is the deep cell (1, 0), so deep (3, 0) may follow the chest and
    // shallow (3, 1) may not. The shallow water beneath the ship at its start does not count as
    // crossed.
    EXPECT_TRUE(mpBoard->CheckIfLegalWhileMovingShip(chest, mpBoard->GetPuzzle(3, 0)));
    EXPECT_FALSE(mpBoard->CheckIfLegalWhileMovingShip(chest, mpBoard->GetPuzzle(3, 1)));
    // The ship legally takes chests.
    EXPECT_EQ(mpBoard->GetAllLegalPuzzlesForPuzzle(38).count(103), 1u);
    // Range 4: a chain of the ship and four tiles is one step too long.
    Put(28, 4, 0);
    // Five entries are the ship and four steps, which uses up the range of 4, so the set is empty
    // whatever kinds lie around. With two entries steps remain and the set is not empty.
    std::vector<Puzzle*> five = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_TRUE(mpBoard->GetAllLegalPuzzlesForChain(five).empty());
    std::vector<Puzzle*> two = Cells({{0, 0}, {1, 0}});
    EXPECT_FALSE(mpBoard->GetAllLegalPuzzlesForChain(two).empty());
    // Distance: from (1, 0) with two chained, (4, 0) is 3 away: 3 + 1 = 4 fits, (5, 0) does not.
    mpBoard->SetChain(two);
    EXPECT_TRUE(mpBoard->CheckDistanceFromShip(mpBoard->GetPuzzle(4, 0)));
    EXPECT_FALSE(mpBoard->CheckDistanceFromShip(mpBoard->GetPuzzle(5, 0)));
    mpBoard->SetChain({});
    (void)ship;
}

// Touch states over a ship chain: water the ship connects to and chests within reach are
// selectable; once the ship has crossed shallow water, deep water and the fish are not; tiles out
// of the ship's range never are; tiles already in a chained state keep it.
TEST_F(SeaBoardTest, ShipChainTouchStatesFollowTheCrossedWaterTheChestsAndTheRange) {
    ShipTo(0, 0, 23);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            if (c || r) Put(23, c, r);
        }
    Put(28, 2, 0);
    Put(103, 3, 0);
    Put(24, 0, 1);
    Put(33, 1, 1);
    Put(266, 2, 2);
    // This cell is 5 rows away and would otherwise become not selectable, so finding its state
    // unchanged shows that chained states are skipped.
    mpBoard->GetPuzzle(0, 5)->SetTouchState(kTouchStateChainBack);
    // Expected states for one cell: with the ship alone in the chain, and after it has also
    // crossed the shallow cell (1, 0).
    struct Case {
        int column, row;
        PuzzleTouchState afterShip, afterShallow;
    };
    // A diagonal step counts as one, so distance is the larger of the column and row differences.
    // For (4, 4) that is 4 from the ship, which fits. From (1, 0) it is max(3, 4) = 4, and with
    // the step already made 5, which is over the range. For (3, 3) it is max(2, 3) = 3, plus 1 is
    // 4, which still fits.
    const Case cases[] = {
        {1, 0, kTouchStateNormal, kTouchStateNormal},                // shallow, the ship's own step
        {2, 0, kTouchStateNormal, kTouchStateNotSelectable},         // deep: not after shallow
        {3, 0, kTouchStateNormal, kTouchStateNormal},                // a chest
        {2, 2, kTouchStateNormal, kTouchStateNormal},                // the bonus island's chest
        {0, 1, kTouchStateNotSelectable, kTouchStateNotSelectable},  // fish
        {1, 1, kTouchStateNotSelectable, kTouchStateNotSelectable},  // rock
        {4, 4, kTouchStateNormal, kTouchStateNotSelectable},         // 4 away, then 4 + 1 steps
        {3, 3, kTouchStateNormal, kTouchStateNormal},
        {5, 0, kTouchStateNotSelectable, kTouchStateNotSelectable},  // beyond the range of 4
        {5, 5, kTouchStateNotSelectable, kTouchStateNotSelectable},
        {0, 5, kTouchStateChainBack, kTouchStateChainBack},  // a chained state is kept
    };
    mpBoard->SetChain(Cells({{0, 0}}));
    mpBoard->CheckPuzzleValidity();
    for (const Case& c : cases)
        EXPECT_EQ(mpBoard->GetPuzzle(c.column, c.row)->GetTouchState(), c.afterShip) << c.column << "," << c.row;
    mpBoard->SetChain(Cells({{0, 0}, {1, 0}}));
    mpBoard->CheckPuzzleValidity();
    for (const Case& c : cases) {
        // This cell is now part of the chain, so its table entry for a free tile does not apply.
        if (c.column == 1 && c.row == 0) continue;
        EXPECT_EQ(mpBoard->GetPuzzle(c.column, c.row)->GetTouchState(), c.afterShallow)
            << "after shallow " << c.column << "," << c.row;
    }
    // The collect-free-tiles mode leaves every state as it is.
    mpBoard->GetPuzzle(3, 3)->SetTouchState(kTouchStateNotSelectable);
    // The cell (3, 3) came out selectable in both passes above. Forcing it to not selectable first
    // means that a recalculation would show up as a change.
    mpBoard->SetCollectingFreePuzzles(true);
    mpBoard->CheckPuzzleValidity();
    EXPECT_EQ(mpBoard->GetPuzzle(3, 3)->GetTouchState(), kTouchStateNotSelectable);
    mpBoard->SetCollectingFreePuzzles(false);
    mpBoard->SetChain({});
}

// A voyage over shallow, shallow, deep and shallow water with a range of 6: each water kind keeps
// only what it may chain with, its next levels and the chests, so no water is legal after it and
// the chests are; on screen the chain's own kinds stay in reach, and after a shallow head the
// deep cells in reach are refused (neither connected to it nor derived from it).
TEST_F(SeaBoardTest, AVoyageOverBothDepthsLeavesTheChestsLegalAndRefusesDeepAfterShallow) {
    // Raised after the scene was made; it works because the ruleset points at mSea. Both entries
    // are set, as in SetUp, so the range is the same whichever one the board reads.
    mSea.miShipRange[0] = mSea.miShipRange[1] = 6;
    ShipTo(0, 0, 23);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            if (c || r) Put((c + r) % 3 == 0 ? 28 : 23, c, r);
    const std::vector<Puzzle*> chain = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // SetChain is called directly here, with no touch to mark the tiles, so the chained states are
    // given by hand. The checks below expect them to survive both recalculations.
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i]->SetTouchState(i + 1 == chain.size() ? kTouchStateChainHead : kTouchStateChainNeck);
    mpBoard->SetChain(chain);

    std::set<PUZZLE_ID> chests;
    for (PUZZLE_ID id = 103; id <= 120; ++id) chests.insert(id);
    EXPECT_EQ(mpBoard->GetAllLegalPuzzlesForChain(chain), chests);

    // From the head at (4, 0) the ship has 6 - 5 + 1 = 2 steps left.
    auto inReach = [](int c, int r) { return std::max(std::abs(c - 4), r) <= 2; };
    auto chained = [](int c, int r) { return r == 0 && c <= 4; };
    // First pass: CheckPuzzleValidity looks at the chain as a whole. Both depths are in it, so
    // shallow and deep cells in reach alike stay selectable.
    mpBoard->CheckPuzzleValidity();
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            if (chained(c, r)) continue;
            EXPECT_EQ(mpBoard->GetPuzzle(c, r)->GetTouchState(),
                      inReach(c, r) ? kTouchStateNormal : kTouchStateNotSelectable)
                << "validity " << c << "," << r;
        }
    // Second pass: this call judges by the given head alone. The head is shallow, so the deep
    // cells that the first pass left selectable are now refused.
    mpBoard->SetSelectableStateWithPuzzle(chain.back());
    // Counted so that the loop cannot pass merely because no deep cell was in reach.
    int deepRefused = 0;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            if (chained(c, r)) {
                EXPECT_EQ(mpBoard->GetPuzzle(c, r)->GetTouchState(),
                          c == 4 ? kTouchStateChainHead : kTouchStateChainNeck);
                continue;
            }
            const bool shallow = mpBoard->GetPuzzle(c, r)->GetPuzzleID() == 23;
            if (inReach(c, r) && !shallow) ++deepRefused;
            EXPECT_EQ(mpBoard->GetPuzzle(c, r)->GetTouchState(),
                      inReach(c, r) && shallow ? kTouchStateNormal : kTouchStateNotSelectable)
                << "after the head " << c << "," << r;
        }
    EXPECT_EQ(deepRefused, 3);  // (2, 1), (5, 1) and (4, 2)
    mpBoard->SetChain({});
}

TEST_F(SeaBoardTest, BudgetsLimitIslandChainsToFreeKindsOnceSpent) {
    // The ship's starting cell is not fixed, so the test takes (1, 0) when the ship is in column 0
    // and (0, 0) otherwise. Either way the tile is not the ship.
    Puzzle* water = mpBoard->GetPuzzle(mpBoard->GetShipTile()->GetColumn() == 0 ? 1 : 0, 0);
    EXPECT_TRUE(mpBoard->CanPerformIslandMoves(water));
    // Spends the whole island budget of 5 at once. From then on the check refuses a water tile and
    // null alike, while ship moves are still allowed.
    mpBar->HandleSeaIslandMove(5);
    EXPECT_FALSE(mpBoard->CanPerformIslandMoves(water));
    EXPECT_FALSE(mpBoard->CanPerformIslandMoves(nullptr));
    EXPECT_TRUE(mpBoard->CanPerformShipMoves()) << "ship chains are unaffected";
    // An island chain with none left disables every tile.
    mpBoard->SetChain({water});
    mpBoard->CheckPuzzleValidity();
    EXPECT_EQ(mpBoard->GetShipTile()->GetTouchState(), kTouchStateNotSelectable);
    mpBoard->SetChain({});
    // Spends all 20 ship moves, the other budget.
    mpBar->MoveIndicator(20, 0.f);
    EXPECT_FALSE(mpBoard->CanPerformShipMoves());
    // Without a bar everything is allowed.
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    // The global instance is taken away and put back by hand. The checks in between use EXPECT,
    // which does not return early, so the bar is back in place before TearDown leaves the scene.
    TimeFlowBar::mpInstance = nullptr;
    EXPECT_TRUE(mpBoard->CanPerformShipMoves());
    EXPECT_TRUE(mpBoard->CanPerformIslandMoves(water));
    TimeFlowBar::mpInstance = bar;
}

TEST_F(SeaBoardTest, TheShipsCellFacingAndBeneathAreSavedAndACorruptCellIsPlacedAnew) {
    ShipTo(2, 3, 28);
    BoardSave save(false, false);
    // Writes the ship's cell and the kind beneath it into the save, the same three values that
    // ShipTo passed in.
    mpBoard->SaveBoardModeSpecificData(&save);
    EXPECT_EQ(save.GetSeaState().column, 2);
    EXPECT_EQ(save.GetSeaState().row, 3);
    EXPECT_EQ(save.GetSeaState().puzzleBeneath, 28);
    // A step back to another cell swaps the ship with the tile there.
    Puzzle* other = mpBoard->GetPuzzle(4, 4);
    BoardSave back(false, false);
    BoardSave::ShipSave state;
    state.column = 4;
    state.row = 4;
    state.puzzleBeneath = 23;
    back.SetSeaState(state);
    // After this call the tile from (4, 4) is in the ship's old cell (2, 3): the two trade places
    // and no tile is lost.
    mpBoard->StepBackModeSpecific(&back);
    EXPECT_EQ(mpBoard->GetPuzzle(4, 4), mpBoard->GetShipTile());
    EXPECT_EQ(mpBoard->GetPuzzle(2, 3), other);
    EXPECT_EQ(mpBoard->GetPuzzleBeneath(), 23);
    // A saved cell outside the grid: logged with the document, and the ship placed as a new board does.
    testsupport::LogCapture log;
    state.column = 9;
    back.SetSeaState(state);
    Ship* before = mpBoard->GetShipTile();
    // Only the column is wrong, 9 on a grid of 0 to 5, and that is enough for the saved cell to be
    // rejected. The ship is then a new object, so a Ship pointer taken before this call no longer
    // names the ship tile.
    mpBoard->RestoreStateModeSpecific(&back);
    EXPECT_TRUE(log.contains("outside the 6x6 grid")) << log.all();
    Ship* placed = mpBoard->GetShipTile();
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, before);
    EXPECT_EQ(mpBoard->GetPuzzle(placed->GetColumn(), placed->GetRow()), placed);
}

// The pirate at (2, 1) touches (1, 0) and (2, 0), cells the ship passes, and loses one power, 2 to
// 1. The one at (4, 1) touches only (3, 0), where the voyage ends, and keeps its power. Diagonal
// neighbours count as beside the way.
TEST_F(SeaBoardTest, APirateBesideTheWayIsShotAndOneBesideTheEndIsNot) {
    ShipTo(0, 0, 23);
    for (int c = 1; c < 4; ++c) Put(23, c, 0);
    Puzzle* beside = Put(252, 2, 1);
    beside->SetPower(2);
    Puzzle* atEnd = Put(251, 4, 1);
    atEnd->SetPower(1);
    std::vector<Puzzle*> chain = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    mpBoard->ActualCollection(&chain, 1, true);
    mWorld.Harness().runFor(0.3f);
    // Tiles from the shot on wait 0.7 s more: the cell at the shot's place is still hidden.
    EXPECT_FALSE(mpBoard->GetPuzzle(1, 0)->isVisible());
    mWorld.Harness().runFor(2.f);
    EXPECT_EQ(beside->GetPower(), 1) << "power 2 leaves with 1";
    EXPECT_EQ(atEnd->GetPower(), 1) << "beside the end only: not shot";
}

TEST_F(SeaBoardTest, ASeaBoardOnAVoyageShowsTheShipTheWaterLeftTheSteersmanAndTheNumbers) {
    ShipTo(0, 0, 28);
    Put(23, 1, 0);
    Put(23, 2, 0);
    std::vector<Puzzle*> chain = Cells({{0, 0}, {1, 0}, {2, 0}});
    // In play the touch on the ship sends this event. The chain is handed to the collection
    // directly here, so without the event the steersman would not appear.
    sendEvent(new VRNEvent("SeaBoard ship movement chain started", kVRNEventSeaBoardShipMovementChainStarted));
    mpBoard->ActualCollection(&chain, 1, true);
    // Long enough for the ship to be drawn at its last cell, short enough that the voyage has not
    // ended and the steersman still shows.
    mWorld.Harness().runFor(0.4f);
    EXPECT_TRUE(mpBar->GetMovesBar()->GetSteersman()->isVisible()) << "shown by 94 until the voyage ends";
    auto picture = testsupport::screenshotRunningScene("sea_board");
    // Reads the screenshot at a world position, cutting the coordinates to whole pixels.
    auto at = [&](const engine::Vec2& p) { return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    Ship* ship = mpBoard->GetShipTile();
    ASSERT_EQ(mpBoard->GetPuzzle(2, 0), ship);
    auto* image = dynamic_cast<engine::Sprite*>(ship->GetImage());
    ASSERT_NE(image, nullptr);
    engine::Texture2D* texture = image->getSpriteFrame()->getTexture();
    EXPECT_TRUE(testsupport::showsTexture(at(mpBoard->convertToWorldSpace(ship->GetTruePosition())), texture));
    // The cell the ship left shows shallow water.
    Puzzle* left = mpBoard->GetPuzzle(0, 0);
    EXPECT_EQ(left->GetPuzzleID(), 23);
    auto* water = dynamic_cast<engine::Sprite*>(left->GetImage());
    ASSERT_NE(water, nullptr);
    engine::Texture2D* waterTexture = water->getSpriteFrame()->getTexture();
    EXPECT_TRUE(testsupport::showsTexture(at(mpBoard->convertToWorldSpace(left->GetTruePosition())), waterTexture));
    EXPECT_EQ(mpBar->GetMovesBar()->GetShipLabel()->getString(), "19");
    EXPECT_EQ(mpBar->GetMovesBar()->GetIslandLabel()->getString(), "5");
    mWorld.Harness().runFor(2.f);
    EXPECT_FALSE(mpBar->GetMovesBar()->GetSteersman()->isVisible()) << "gone after 96 \"finished\"";
}

}  // namespace

namespace {

TEST_F(SeaBoardTest, AMapChainPutsTheChestIntoTheCellOfItsRequiredPlace) {
    ShipTo(5, 5, 23);
    Put(100, 0, 0);
    for (int c = 1; c < 6; ++c) Put(23, c, 0);
    std::vector<Puzzle*> chain = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    // The chain is set just to ask which place the chest will take, then cleared again; the
    // collection below gets the tiles through its own argument.
    mpBoard->SetChain(chain);
    // The result counts from 1, and the chain runs along row 0 from column 0, so one less is both
    // the index in the chain and the column. A result of 4, for example, means the chest appears
    // at (3, 0). The range checks below make sure that the chain is long enough to reach it.
    const int place = mpBoard->GetNextPuzzleForChain() - 1;  // the chest's required length
    mpBoard->SetChain({});
    ASSERT_GE(place, 0);
    ASSERT_LT(place, 6);
    mpBoard->ActualCollection(&chain, 1, true);
    mWorld.Harness().runFor(2.f);
    EXPECT_EQ(mpBoard->GetPuzzle(place, 0)->GetPuzzleID(), 118) << "place " << place;
    for (int c = 0; c < 6; ++c)
        if (c != place) {
            EXPECT_NE(mpBoard->GetPuzzle(c, 0)->GetPuzzleID(), 118) << c;
        }
}

// A map chain is complete with the map and as many tiles as its chest asks, and not one fewer; a
// pirate on the board keeps any length from counting.
TEST_F(SeaBoardTest, AMapChainCountsFromExactlyItsRequiredLengthAndNeverBesideAPirate) {
    ShipTo(5, 5, 23);
    Put(100, 0, 0);
    ASSERT_NE(mpBoard->GetCurrentChestDefinition(), nullptr);
    // The number of tiles needed after the map, with the map itself not counted.
    const int required = mpBoard->GetCurrentChestDefinition()->miChainExtra;
    // The map, then water along the first two rows.
    std::vector<Puzzle*> path = {mpBoard->GetPuzzle(0, 0)};
    for (int c = 1; c < 6; ++c) path.push_back(Put(23, c, 0));
    // The second row is walked backwards so that the path goes on from (5, 0) to its neighbour (5,
    // 1). Together the rows give 12 tiles, and the ASSERT below checks that the longest case fits.
    for (int c = 5; c >= 0; --c) path.push_back(Put(23, c, 1));
    ASSERT_LE(required + 2, static_cast<int>(path.size()));
    // Lengths include the map, so a length equal to the requirement is the map and one tile too
    // few. If 3 tiles are asked, lengths 3, 4 and 5 are one short, exact and one over.
    const struct {
        const char* name;
        int length;  // the map included
        bool pirate;
        bool met;
    } cases[] = {{"one short", required, false, false},
                 {"exactly", required + 1, false, true},
                 {"one over", required + 2, false, true},
                 {"exactly, beside a pirate", required + 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pirate is never removed, so its case has to stay last. The cell (3, 3) is off the
        // path and does not change the chain.
        if (c.pirate) Put(251, 3, 3);
        mpBoard->SetChain(std::vector<Puzzle*>(path.begin(), path.begin() + c.length));
        EXPECT_EQ(mpBoard->AreMapChainRequirementsMet(), c.met);
        mpBoard->SetChain({});
    }
}

TEST_F(SeaBoardTest, TheBonusIslandIsTheSeasLevelZeroChestFarFromTheShipAndTakesTheMapsPlace) {
    ShipTo(0, 0, 23);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            if (c || r) {
                Put(23, c, r);
            }
    // The map is next to the ship on purpose: the chest must replace it on the board yet not
    // appear in its cell, which is too close to the ship.
    Put(100, 1, 1);
    ASSERT_TRUE(mpBoard->IsMapPresent());
    mpBoard->SpawnBonusIsland();
    mWorld.Harness().runFor(1.f);
    EXPECT_TRUE(mpBoard->IsChestPresent());
    EXPECT_FALSE(mpBoard->IsMapPresent());
    int chests = 0;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            const PUZZLE_ID id = mpBoard->GetPuzzle(c, r)->GetPuzzleID();
            EXPECT_NE(id, 100) << c << "," << r;
            if (id != 266) continue;
            ++chests;
            // The ship is at (0, 0), so the larger of column and row is the distance to it. The
            // chest has to be at least 4 cells away, which means column or row 4 or 5.
            EXPECT_GT(std::max(c, r), 3) << "beside the ship: " << c << "," << r;
        }
    EXPECT_EQ(chests, 1);
    // Once spawned, a second call places nothing more: the chest is on the board.
    mpBoard->SpawnBonusIsland();
    mWorld.Harness().runFor(1.f);
    chests = 0;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            chests += mpBoard->GetPuzzle(c, r)->GetPuzzleID() == 266;
        }
    EXPECT_EQ(chests, 1);
}

TEST_F(SeaBoardTest, WithAPirateOnTheBoardTheRefillTakesThePoolInOrder) {
    ShipTo(5, 5, 23);
    Put(251, 5, 3);
    // A pirate anywhere stops next-level tiles from being placed at their counted places; the
    // refill then simply follows the pool.
    EXPECT_FALSE(mpBoard->CanSpawnNextLevelPuzzles());
    for (int c = 0; c < 4; ++c) Put(23, c, 0);
    std::vector<Puzzle*> chain = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // The one marked next-level tile is put second in the pool, so a refill that still moved it to
    // a counted place could be told from one that keeps the order.
    mpBoard->GetFactory()->CreatePuzzles(1, 28, false);
    mpBoard->GetFactory()->CreatePuzzles(1, 24, true);
    mpBoard->GetFactory()->CreatePuzzles(2, 28, false);
    // The pool is copied before the collection draws from it. Comparing pointers shows which very
    // tile went where, which the kinds could not, since three of the four are alike.
    std::vector<Puzzle*> pool(mpBoard->GetFactory()->GetPool().begin(), mpBoard->GetFactory()->GetPool().end());
    mpBoard->ActualCollection(&chain, 1, true);
    mWorld.Harness().runFor(2.f);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(mpBoard->GetPuzzle(c, 0), pool[static_cast<size_t>(c)]) << c;
}

TEST_F(SeaBoardTest, TheNoMovesFixGivesAMoveBackOrRefillsAroundTheShipWithWater) {
    ShipTo(0, 0, 23);
    // Three ship moves are used first so that there is something to give back: the fix takes the
    // count from 3 to 2 and the island moves from 0 to 1.
    mpBar->MoveIndicator(3, 0.f);
    // The ship can sail: one island move is used and one move given back.
    mpBoard->FixNoMoreMovesImplementation();
    EXPECT_EQ(mpBar->GetIslandMoves(), 1);
    EXPECT_EQ(mpBar->GetTime(), 2);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    // Walled in by rocks: the tiles around the ship go and water takes their cells.
    Put(33, 1, 0);
    Put(33, 0, 1);
    Put(33, 1, 1);
    // In its corner the ship has three neighbours, and now they are all rock, so it cannot sail.
    // The fix takes its other way and replaces them instead of trading moves.
    mpBoard->FixNoMoreMovesImplementation();
    EXPECT_EQ(mpBar->GetIslandMoves(), 1) << "no move is spent";
    mWorld.Harness().runFor(2.f);
    for (auto [c, r] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        const PUZZLE_ID kind = mpBoard->GetPuzzle(c, r)->GetPuzzleID();
        EXPECT_TRUE(kind == 23 || kind == 28) << c << "," << r << " is " << kind;
    }
    // The water-only refill lasts for this one refill; the flag must be down again once the board
    // has settled.
    EXPECT_FALSE(mpBoard->IsRefillWithWater());
}

TEST_F(SeaBoardTest, AVoyageHoldsTheBoardAtAChestAndSailsOnWithoutAChestPopup) {
    testsupport::LogCapture log;
    ShipTo(0, 0, 23);
    Ship* ship = mpBoard->GetShipTile();
    Put(23, 1, 0);
    Put(118, 2, 0);
    Put(28, 3, 0);
    std::vector<Puzzle*> chain = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    mpBoard->ActualCollection(&chain, 1, true);
    // The hold is in place as soon as the collection returns, with no frame run, and the ship
    // still has actions waiting.
    EXPECT_TRUE(mpBoard->IsPaused()) << "held from the chest stop on";
    EXPECT_TRUE(ship->HasDelayedActions());
    mWorld.Harness().runFor(3.f);
    // Nothing in this scene opens a popup for the chest, so the ship must not wait for one. If it
    // did, the board would stay paused and the voyage would never reach (3, 0).
    EXPECT_TRUE(log.contains("the ship sails on without it")) << log.all();
    EXPECT_FALSE(ship->HasDelayedActions());
    EXPECT_FALSE(mpBoard->IsPaused()) << "96 resumed the held state";
    EXPECT_EQ(mpBoard->GetPuzzle(3, 0), ship);
    EXPECT_FLOAT_EQ(ship->getPositionX(), mpBoard->GetPositionForPuzzle(3, 0).x);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
}

}  // namespace

namespace {

// Counts the sea board's gesture events.
struct GestureEvents {
    // One listener is registered for each of the four events. The callbacks capture this, so the
    // object must stay where it was created and not be copied or moved.
    GestureEvents() {
        for (VRNEventType type : {kVRNEventSeaBoardMapShuffleChainStarted, kVRNEventSeaBoardShipMovementChainStarted,
                                  kVRNEventSeaBoardTouchEnded, kVRNEventShipMovementFailed}) {
            auto listener = std::make_unique<VRNEventListenerFunctional>(
                [this](VRNEventListenerFunctional*, const VRNEvent* event) {
                    mvSeen.push_back(event->GetType());
                    mvNames.push_back(event->GetName());
                    return false;
                });
            // Registered by raw pointer before the unique_ptr goes into the vector. That is fine
            // in this order because moving the unique_ptr does not move the listener it owns.
            registerListener(listener.get(), type);
            mvListeners.push_back(std::move(listener));
        }
    }
    std::vector<std::unique_ptr<VRNEventListenerFunctional>> mvListeners;
    // Types and names are recorded in step, so one index fits both until one of them is cleared
    // alone, as the gesture test does with this one.
    std::vector<VRNEventType> mvSeen;
    std::vector<std::string> mvNames;
};

TEST_F(SeaBoardTest, GesturesFromTheShipAndFromATileReportThemselves) {
    ShipTo(0, 0, 23);
    Put(23, 1, 0);
    Put(23, 2, 0);
    Put(28, 3, 3);
    auto screen = [&](int c, int r) {
        return mpBoard->convertToWorldSpace(mpBoard->GetPuzzle(c, r)->GetTruePosition());
    };
    // Created after the board is set up, so that only the gestures below are recorded.
    GestureEvents events;
    // The ship alone: 94, then 96 "Ship movement failed" and 95; nothing is collected.
    testsupport::touchDown(screen(0, 0));
    // Touching the ship starts a chain of one tile, the ship itself. Letting go then leaves
    // nothing to sail to, which is the failure reported below, and no move is spent.
    ASSERT_EQ(mpBoard->GetChain().size(), 1u);
    EXPECT_EQ(mpBoard->GetChalkLine()->meMapLook, 2);
    EXPECT_TRUE(mpBoard->IsBackgroundShaded());
    testsupport::touchUp(screen(0, 0));
    ASSERT_EQ(events.mvSeen.size(), 3u);
    EXPECT_EQ(events.mvSeen[0], kVRNEventSeaBoardShipMovementChainStarted);
    EXPECT_EQ(events.mvSeen[1], kVRNEventShipMovementFailed);
    EXPECT_EQ(events.mvNames[1], "Ship movement failed");
    EXPECT_EQ(events.mvSeen[2], kVRNEventSeaBoardTouchEnded);
    EXPECT_EQ(mpBar->GetTime(), 0);
    // A tile: 93, a solid line, 95 at the end.
    events.mvSeen.clear();
    testsupport::touchDown(screen(3, 3));
    EXPECT_EQ(mpBoard->GetChalkLine()->meMapLook, 0);
    testsupport::touchUp(screen(3, 3));
    ASSERT_EQ(events.mvSeen.size(), 2u);
    EXPECT_EQ(events.mvSeen[0], kVRNEventSeaBoardMapShuffleChainStarted);
    EXPECT_EQ(events.mvSeen[1], kVRNEventSeaBoardTouchEnded);
    // A disabled ship starts nothing and is not selectable.
    mpBoard->SetIsShipDisabled(true);
    events.mvSeen.clear();
    testsupport::touchDown(screen(0, 0));
    EXPECT_TRUE(mpBoard->GetChain().empty());
    testsupport::touchUp(screen(0, 0));
    // Only the ship's start event is ruled out here; the test does not fix what else the touch may
    // report.
    EXPECT_EQ(std::count(events.mvSeen.begin(), events.mvSeen.end(), kVRNEventSeaBoardShipMovementChainStarted), 0);
    EXPECT_EQ(mpBoard->GetShipTile()->GetTouchState(), kTouchStateNotSelectable);
    mpBoard->SetIsShipDisabled(false);
}

// The games service hears the distance traced when a voyage's touch ends, and again when one is
// cancelled, on its distance leaderboard.
TEST_F(SeaBoardTest, AFinishedVoyageReportsTheDistanceTracedToTheGamesService) {
    // The host has to be attached before the gestures, since the reports are read from the calls
    // it records.
    ASSERT_TRUE(testsupport::JavaHost::Attach());
    ShipTo(0, 0, 23);
    Put(23, 1, 0);
    Put(23, 2, 0);
    auto screen = [&](int c, int r) {
        return mpBoard->convertToWorldSpace(mpBoard->GetPuzzle(c, r)->GetTruePosition());
    };
    Profile* profile = Profile::GetInstance();
    // A start value other than 0 shows that the running total is reported and not just the length
    // of this voyage.
    profile->TotalDistanceTraced = 700;
    testsupport::touchDown(screen(0, 0));
    testsupport::touchMove(screen(1, 0));
    testsupport::touchMove(screen(2, 0));
    testsupport::touchUp(screen(2, 0));
    // Read right after the touch ends, since that is when the first report is sent. The second
    // report is compared with the total as it stands after the cancelled touch.
    const uint32_t afterVoyage = profile->TotalDistanceTraced;
    mWorld.Harness().runFor(2.f);
    testsupport::touchDown(screen(3, 3));
    testsupport::touchCancel(screen(3, 3));
    const std::string distance =
        std::string("PlayGamesLifecycleListener.reportLeaderboardScore(") + Profile::kDistanceLeaderboardID + ", ";
    std::vector<std::string> reported;
    for (const std::string& call : testsupport::JavaHost::Calls())
        if (call.rfind(distance, 0) == 0) reported.push_back(call);
    EXPECT_EQ(reported, (std::vector<std::string>{distance + std::to_string(afterVoyage) + ")",
                                                  distance + std::to_string(profile->TotalDistanceTraced) + ")"}));
    testsupport::JavaHost::Detach();
    EXPECT_TRUE(testsupport::JavaHost::Warnings().empty());
}

// An island chain of shallow water shows the next level's small picture (the fish) as its stars.
TEST_F(SeaBoardTest, AnIslandChainsStarsShowTheNextLevelsSmallPicture) {
    // Makes the next level available whatever the profile has unlocked, so the line has a picture
    // to show. It is set back at the end of the test.
    mWorld.Ruleset()->SetIsNextSpawnUnlockedAlways(true);
    ShipTo(0, 0, 23);
    for (int c = 0; c < 6; ++c) Put(23, c, 2);
    auto screen = [&](int c, int r) {
        return mpBoard->convertToWorldSpace(mpBoard->GetPuzzle(c, r)->GetTruePosition());
    };
    testsupport::touchDown(screen(0, 2));
    for (int c = 1; c < 6; ++c) {
        // The finger goes through the midpoint between two cells before reaching the next one, so
        // the drag moves in half-cell steps.
        testsupport::touchMove((screen(c - 1, 2) + screen(c, 2)) * 0.5f);
        testsupport::touchMove(screen(c, 2));
    }
    mWorld.Harness().runFor(0.1f);
    ASSERT_EQ(mpBoard->GetChain().size(), 6u);
    ChalkLine* line = mpBoard->GetChalkLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->msStarImage, "fish_small.png");
    ASSERT_FALSE(line->GetStars().empty())
        << line->mbStarsEnabled << " next " << mpBoard->GetNextPuzzleForChain() << " points "
        << line->GetPoints().size() << " segs " << line->GetSegments().size();
    auto picture = testsupport::screenshotRunningScene("sea_board_island_stars");
    engine::SpriteFrame* fish = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("fish_small.png");
    ASSERT_NE(fish, nullptr);
    engine::Texture2D* texture = fish->getTexture();
    const engine::Rect box = fish->getRect();
    // The fish shares its texture with other pictures, so the colour is taken from the middle of
    // its own rectangle. That is the point expected at a star's centre on the screen, within a
    // tolerance of 16.
    const engine::Color4B fishColour =
        texture->getPixel(static_cast<int>(box.getMidX()), static_cast<int>(box.getMidY()));
    const std::vector<engine::Vec2> stars = line->GetStarsWorldPositions();
    // Positions and stars are used by the same index below, so their counts must agree first.
    ASSERT_EQ(stars.size(), line->GetStars().size());
    for (size_t i = 0; i < stars.size(); ++i) {
        EXPECT_NEAR(line->GetStars()[i]->getScale(), 0.8f * Puzzle::sfPuzzlesScale, 1e-4f);
        EXPECT_TRUE(
            Near(picture->readPixel(static_cast<int>(stars[i].x), static_cast<int>(stars[i].y)), fishColour, 16))
            << "star " << i;
    }
    // Letting go collects the water chain, and the wait lets the board settle before the next
    // gesture starts.
    testsupport::touchUp(screen(5, 2));
    mWorld.Harness().runFor(2.f);
    // A map chain's star is its chest's picture, at half size and at most one, however long the line.
    Put(100, 0, 4);
    testsupport::touchDown(screen(0, 4));
    ASSERT_EQ(mpBoard->GetChain().size(), 1u);
    EXPECT_EQ(line->msStarImage.rfind("chest_", 0), 0u) << line->msStarImage;
    EXPECT_FLOAT_EQ(line->mfStarScale, 0.5f);
    EXPECT_EQ(line->miStarLimit, 1);
    testsupport::touchUp(screen(0, 4));
    mWorld.Ruleset()->SetIsNextSpawnUnlockedAlways(false);
}

TEST_F(SeaBoardTest, DefeatingTheBossSetsTheFlagPlaysItsTutorialAndClearsTheSaveAtTheNextWait) {
    ShipTo(0, 0, 23);
    for (int c = 1; c < 4; ++c) Put(23, c, 0);
    Puzzle* boss = Put(253, 2, 1);
    // One shot takes one power, so a boss of power 1 beside the way is beaten by a single voyage.
    boss->SetPower(1);
    int defeated = 0;
    VRNEventListenerFunctional watch([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        // The payload is cast without a check, which holds because this listener is registered for
        // the one event type whose data is a tile kind.
        defeated = static_cast<const VRNEventData<PUZZLE_ID>*>(event->GetData())->value;
        return false;
    });
    registerListener(&watch, kVRNEventDefeatedPirate);
    std::vector<Puzzle*> chain = Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    mpBoard->ActualCollection(&chain, 1, true);
    mWorld.Harness().runFor(3.f);
    // The listener is a local that refers to another local, so it is taken off before either goes
    // out of scope.
    removeListener(&watch);
    EXPECT_EQ(defeated, 253);
    EXPECT_TRUE(Profile::GetInstance()->DefeatedPirateBoss);
    // The check compares objects, not kinds: some other tile must now stand where the boss was.
    EXPECT_NE(mpBoard->GetPuzzle(2, 1), boss) << "the boss left its cell";
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_TRUE(mpBoard->GetCurrentSave()->mbCleared) << "cleared at the next wait";
}

}  // namespace

namespace {

TEST_F(SeaBoardTest, ANewBoardNeverPutsTheShipOnAMapOrAPirate) {
    // Every cell but one holds a map or a pirate: the ship can only take that one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r) {
                Puzzle* tile = mpBoard->GetPuzzle(c, r);
                if (tile->IsShip()) continue;
                tile->ChangeType((c + r) % 2 ? 100 : 251);
            }
        // The free cell moves along the diagonal from (0, 5) to (4, 1), one cell per attempt. With
        // 1 allowed cell out of 36, a placement that ignored the rule would hardly hit it five
        // times.
        Puzzle* free = mpBoard->GetPuzzle(attempt, 5 - attempt);
        if (free->IsShip()) continue;
        free->ChangeType(28);
        // The ship's own tile becomes a map too, so its present cell is no choice either and the
        // free cell is the only one left.
        mpBoard->GetShipTile()->ChangeType(100);
        BoardSave corrupt(false, false);
        BoardSave::ShipSave state;
        // A column of -1 is outside the grid, so the restore rejects the saved cell and runs the
        // placement under test.
        state.column = -1;
        corrupt.SetSeaState(state);
        testsupport::LogCapture log;
        mpBoard->RestoreStateModeSpecific(&corrupt);  // placed as a new board does
        EXPECT_EQ(mpBoard->GetPuzzle(attempt, 5 - attempt), mpBoard->GetShipTile()) << attempt;
        EXPECT_EQ(mpBoard->GetPuzzleBeneath(), 28) << "the kind of the tile it replaced";
    }
}

TEST_F(SeaBoardTest, TheCollectFreeTilesModeOffersTheShipAndItsCollectibleNeighbours) {
    ShipTo(2, 2, 23);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            if (!mpBoard->GetPuzzle(c, r)->IsShip()) mpBoard->GetPuzzle(c, r)->ChangeType(23);
    // Whether the mode can be entered and whether (3, 3), a diagonal neighbour of the ship, is
    // offered both depend on this one answer. The ship is selectable either way, and (0, 0) is two
    // cells off and never offered.
    const bool collectible = Kind23Collectible();
    EXPECT_EQ(mpBoard->CanEnterCollectFreePuzzlesMode(), collectible);
    mpBoard->EnterCollectFreePuzzlesMode();
    EXPECT_EQ(mpBoard->GetShipTile()->GetTouchState(), kTouchStateNormal);
    EXPECT_EQ(mpBoard->GetPuzzle(0, 0)->GetTouchState(), kTouchStateNotSelectable) << "not beside the ship";
    EXPECT_EQ(mpBoard->GetPuzzle(3, 3)->GetTouchState(), collectible ? kTouchStateNormal : kTouchStateNotSelectable);
    EXPECT_TRUE(mpBoard->IsBackgroundShaded());
}

// With no move left at sea, the info node's blocked text says the sea is shuffled, not the field.
TEST_F(SeaBoardTest, TheBlockedTextAtSeaNamesTheSea) {
    ASSERT_NE(mpScene->GetInventory(), nullptr);
    VillageInventoryInfoNode* info = mpScene->GetInventory()->GetInfoNode();
    ASSERT_NE(info, nullptr);
    sendEvent(new VRNEventBoardBlocked());
    EXPECT_TRUE(info->GetDescriptionHolder()->isVisible());
    const std::string sea = LocalisationManager::GetInstance()->GetValue("p_blocked_3sea");
    // These two checks keep the search below meaningful: the text must exist, since a missing one
    // would come back as its key, and it must differ from the field's text, or finding it would
    // not tell the two apart.
    ASSERT_NE(sea, "p_blocked_3sea");
    ASSERT_NE(sea, LocalisationManager::GetInstance()->GetValue("p_blocked_3"));
    std::vector<std::string> texts;
    // The holder may have children that are not labels; the cast leaves those out.
    for (engine::Node* child : info->GetDescriptionHolder()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), sea), texts.end());
    // Ends the blocked state again before the scene is torn down.
    sendEvent(new VRNEvent("resolved", kVRNEventBoardBlockResolved));
}

}  // namespace
