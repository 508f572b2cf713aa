/*
 * Plays a field board through direct calls and checks its state, its tiles and the events it
 * sends. The fixture runs a scene built from a sample world's ruleset and puts the board into the
 * waiting state; the tests then collect chains, empty cells or place swamps. Falls, refills and
 * popups run on the harness clock, so a test advances it before checking where things ended. The
 * world's data stays shared with the running board, so changing it changes the board's answers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "almanac/PuzzleDiscoveryPopup.h"
#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "harness/LogCapture.h"
#include "modes/field/FarmBoard.h"
#include "profile/Profile.h"

namespace {

using boardtest::Entry;
using boardtest::SampleWorld;

class Field : public ::testing::Test {
protected:
    void SetUp() override {
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = dynamic_cast<FarmBoard*>(mpScene->GetBoard());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on with a
        // null board.
        ASSERT_NE(mpBoard, nullptr);
        mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    }
    // The result holds tiles, not cells, in the order of the given rows. After a fall the pointers
    // still name the same tiles, which lets a test ask where each one went. An empty cell would
    // add a null entry.
    std::vector<Puzzle*> Column(int column, std::initializer_list<int> rows) {
        std::vector<Puzzle*> tiles;
        for (int row : rows) tiles.push_back(mpBoard->GetPuzzle(column, row));
        return tiles;
    }
    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    FarmBoard* mpBoard = nullptr;
};

TEST_F(Field, GridSizeComesFromTheFieldData) {
    EXPECT_EQ(mpBoard->GetColumnsCount(), 6);
    // The board reads its size from the field data at call time, so a change shows without
    // rebuilding the grid, and missing data gives 0 rows.
    mWorld.mFarm.miColumns = 5;
    mWorld.mFarm.miRows = 4;
    EXPECT_EQ(mpBoard->GetColumnsCount(), 5);
    EXPECT_EQ(mpBoard->GetRowsCount(), 4);
    mWorld.Ruleset()->mpFarmData = nullptr;
    EXPECT_EQ(mpBoard->GetRowsCount(), 0);
    mWorld.Ruleset()->mpFarmData = &mWorld.mFarm;
    mWorld.mFarm.miColumns = mWorld.mFarm.miRows = 6;
}

TEST_F(Field, CollectionSendsItsEventsInOrderAndOrdersTheMissingTiles) {
    // The listeners write 83 for a collection and 87 for a finished move, so the vector keeps the
    // order in which the two events arrived.
    std::vector<int> order;
    std::vector<PuzzlesMoveDoneData> moves;
    VRNEventListenerFunctional collected([&](VRNEventListenerFunctional*, const VRNEvent*) {
        order.push_back(83);
        return false;
    });
    VRNEventListenerFunctional moved([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        order.push_back(87);
        moves.push_back(*event->GetDataAs<PuzzlesMoveDoneData>());
        return false;
    });
    registerListener(&collected, kVRNEventPuzzlesCollected);
    registerListener(&moved, kVRNEventPuzzlesMoveDone);
    std::vector<Puzzle*> chain = Column(0, {0, 1, 2, 3});
    mpBoard->ActualCollection(&chain, 1, true);
    EXPECT_EQ(order, (std::vector<int>{83, 87}));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].miMoves, 1);
    EXPECT_FALSE(moves[0].mbIsland);
    EXPECT_EQ(moves[0].meMode, kBoardModeField);
    // The events arrive inside the call, while the refill needs time: the state is still spawning
    // here and is back to waiting after one second.
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_SPAWNING_NEW_PUZZLES);
    mWorld.Harness().runFor(1.f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    // With three tiles already waiting in the pool only the fourth is ordered; a tool collection
    // (0 moves) sends no 87.
    mpBoard->GetFactory()->CreatePuzzles(3, 0, false);
    chain = Column(1, {0, 1, 2, 3});
    order.clear();
    mpBoard->ActualCollection(&chain, 0, false);
    EXPECT_EQ(order, (std::vector<int>{83}));
    // 4 ordered in all: 3 waited, 1 new; the refill took all four.
    EXPECT_EQ(mpBoard->GetFactory()->GetPool().size(), 0u);
    std::vector<Puzzle*> empty;
    order.clear();
    // An empty chain ends without an event even though a move was passed in.
    mpBoard->ActualCollection(&empty, 1, true);
    EXPECT_TRUE(order.empty());
}

TEST_F(Field, PropertyOneTwentyEightTakesEveryTileOfItsKind) {
    PuzzleDefinition* kind = Config::GetInstance()->GetGlobalPuzzleDefinition(3);
    kind->AddSpecialProperty(kSpecialProperty128);
    for (int column = 0; column < 6; ++column) mpBoard->GetPuzzle(column, 5)->ChangeType(3);
    size_t collected = 0;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        collected = event->GetDataAs<PuzzlesCollectedData>()->mvPuzzles.size();
        return false;
    });
    registerListener(&listener, kVRNEventPuzzlesCollected);
    // Counted after the top row was retyped and before the collection, so it covers those six
    // tiles and others of the kind elsewhere. A collection limited to the chain would report 3 and
    // fail against 6 or more.
    int before = mpBoard->GetPuzzlesByIDCount(3);
    std::vector<Puzzle*> chain = {mpBoard->GetPuzzle(0, 5), mpBoard->GetPuzzle(1, 5), mpBoard->GetPuzzle(2, 5)};
    mpBoard->ActualCollection(&chain, 1, true);
    EXPECT_EQ(collected, static_cast<size_t>(before));
}

TEST_F(Field, FallDistancesAndTheTopOrder) {
    // Column 2: rows 1 and 3 empty, the top row occupied.
    std::vector<Puzzle*> tiles = Column(2, {0, 1, 2, 3, 4, 5});
    mpBoard->RemovePuzzle(tiles[1], false, true, 0.1f, 0.f, false, 0);
    mpBoard->RemovePuzzle(tiles[3], false, true, 0.1f, 0.f, false, 0);
    mpBoard->GetFactory()->CreatePuzzles(2, 0, false);
    testsupport::LogCapture log;
    // Goes from the bottom up, so a tile's landing place is settled before the tile above it looks
    // for space. Row 2 drops to 1; row 4 then finds 2 and 3 empty and drops to 2; row 5 finds 3
    // and 4 empty and drops to 3, leaving 4 and 5 for the two tiles in the pool.
    for (int row = 0; row < 6; ++row)
        if (Puzzle* tile = mpBoard->GetPuzzle(2, row)) mpBoard->SpawnNewPuzzle(tile, 0.45f);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 0), tiles[0]);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 1), tiles[2]);  // fell 1
    EXPECT_EQ(mpBoard->GetPuzzle(2, 2), tiles[4]);  // fell 2
    EXPECT_EQ(mpBoard->GetPuzzle(2, 3), tiles[5]);  // fell 2, and ordered 2 from above
    EXPECT_FALSE(log.contains("need :"));
    EXPECT_NE(mpBoard->GetPuzzle(2, 4), nullptr);
    EXPECT_NE(mpBoard->GetPuzzle(2, 5), nullptr);
    EXPECT_TRUE(tiles[4]->mbMoved);
    EXPECT_FALSE(tiles[0]->mbMoved);
    mWorld.Harness().runFor(1.1f);
    // The grid cell changes at once but the movement takes time, so the drawn position is compared
    // after the run.
    EXPECT_EQ(tiles[4]->getPosition(), mpBoard->GetPositionForPuzzle(2, 2));
    EXPECT_FLOAT_EQ(tiles[4]->getScaleY(), 1.f);  // the squash has ended
}

TEST_F(Field, SwampsWaitThenSettleUnderTilesAfterTheFall) {
    // A request that draws two swamps: both wait and two more tiles are ordered.
    mpBoard->GetFactory()->SetSpawningMode(SPAWNING_MODE_FORCED_ONCE, 0);
    auto* farm = mWorld.Ruleset()->GetBoardPresetForBoardMode(kBoardModeField);
    farm->insert(Entry(263, 0.2f));
    mWorld.Ruleset()->SetActivePuzzlesFromPreset();
    // The factory is given the ruleset again after 263 joined the active kinds, and is forced to
    // 263 last, just before the request that should draw it.
    mpBoard->GetFactory()->ApplyRulesetSpecificInfo(kBoardModeField, mWorld.Ruleset());
    mpBoard->GetFactory()->SetSpawningMode(SPAWNING_MODE_FORCED_ONCE, 263);
    mpBoard->CreatePuzzles(2, 0, false);
    EXPECT_EQ(mpBoard->GetWaitingSwamps().size(), 2u);
    EXPECT_EQ(mpBoard->GetFactory()->GetPool().size(), 2u);
    for (Puzzle* tile : mpBoard->GetFactory()->GetPool()) EXPECT_NE(tile->GetPuzzleID(), 263);
    // Swamps that still wait count as well as those on the board, so the figure is 2 here and
    // again once both have settled.
    EXPECT_EQ(mpBoard->GetSwampsCount(), 2);
    // Two cells empty so that tiles fall: the swamps go under two random tiles after the fall.
    mpBoard->RemovePuzzle(mpBoard->GetPuzzle(4, 0), false, true, 0.1f, 0.f, false, 0);
    mpBoard->RemovePuzzle(mpBoard->GetPuzzle(5, 0), false, true, 0.1f, 0.f, false, 0);
    float seconds = mpBoard->FillBoard();
    EXPECT_FLOAT_EQ(seconds, 0.68f);
    EXPECT_TRUE(mpBoard->GetWaitingSwamps().empty());
    mWorld.Harness().runFor(0.7f);
    std::vector<Puzzle*> swamps = mpBoard->GetPuzzlesInBackground(263);
    ASSERT_EQ(swamps.size(), 2u);
    EXPECT_TRUE(mpBoard->HasPuzzlesInBackground(263));
    EXPECT_FALSE(mpBoard->HasPuzzlesInBackground(1));
    // A swamp carries the column and row of the tile it lies under, while GetPuzzle returns the
    // tile in front.
    Puzzle* front = mpBoard->GetPuzzle(swamps[0]->GetColumn(), swamps[0]->GetRow());
    EXPECT_EQ(front->mpPairedPuzzle, swamps[0]);
    EXPECT_EQ(swamps[0]->getLocalZOrder(), front->getLocalZOrder() - 1);
    EXPECT_NE(front->GetImageHolder()->getActionByTag(FarmBoard::kTrembleActionTag), nullptr);
    EXPECT_EQ(mpBoard->GetSwampsCount(), 2);
    // Collecting the tile on a swamp removes the swamp without credit and credits the tile.
    int creditedBefore = mpScene->GetPuzzlesCollected();
    std::vector<Puzzle*> chain = {front};
    mpBoard->ActualCollection(&chain, 0, false);
    EXPECT_EQ(mpScene->GetPuzzlesCollected(), creditedBefore + 1);
    EXPECT_EQ(mpBoard->GetPuzzlesInBackground(263).size(), 1u);
}

TEST_F(Field, FreeingASwampStopsTheTremble) {
    Puzzle* swamp = mWorld.Tile(263);
    Puzzle* front = mpBoard->GetPuzzle(1, 1);
    EXPECT_FLOAT_EQ(mpBoard->ProcessBackgroundPuzzle(swamp, front, 0.f), 0.23f);
    mWorld.Harness().step();
    ASSERT_EQ(front->mpPairedPuzzle, swamp);
    testsupport::LogCapture log;
    // A tile takes one swamp at most: the second is refused with a time of 0 and a log line naming
    // the tile's column and row.
    EXPECT_FLOAT_EQ(mpBoard->ProcessBackgroundPuzzle(mWorld.Tile(263), front, 0.f), 0.f);
    EXPECT_TRUE(log.contains("Puzzle already has a background puzzle! Puzzle info: 1x1"));
    // Leaves the tile as if it had no swamp: the link and the tremble are gone and the scale is 1.
    // The swamp's column of -1 says that it stands on no cell.
    mpBoard->PrepareBackgroundPuzzleForRemoval(swamp);
    EXPECT_EQ(front->mpPairedPuzzle, nullptr);
    EXPECT_EQ(front->GetImageHolder()->getActionByTag(FarmBoard::kTrembleActionTag), nullptr);
    EXPECT_FLOAT_EQ(front->GetScaleOverride(), 1.f);
    EXPECT_EQ(swamp->GetColumn(), -1);
}

}  // namespace

namespace {

// A kind drawn as bushes while locked waits behind its bush for its discovery; another kind is
// unlocked as it appears.
TEST_F(Field, HiddenKindsWaitForTheirDiscovery) {
    Profile::Create();
    Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();
    ASSERT_TRUE(config->GetGlobalPuzzleDefinition(1)->IsInAlmanac());
    ASSERT_FALSE(config->GetGlobalPuzzleDefinition(85)->IsInAlmanac());
    Puzzle* wheat = mpBoard->GetPuzzle(0, 0);
    wheat->ChangeType(1);
    Puzzle* map = mpBoard->GetPuzzle(1, 0);
    map->ChangeType(85);
    for (Puzzle* tile : {wheat, map})
        sendEvent(new VRNEvent("Puzzle Selected", kVRNEventNewPuzzleAppearedOnBoard, new VRNEventData<Puzzle*>(tile)));
    EXPECT_TRUE(mpBoard->HasAnyRecentlyDiscoveredPuzzles());
    EXPECT_TRUE(wheat->mbBushHidden);
    EXPECT_FALSE(profile->IsPuzzleUnlocked(1));
    EXPECT_TRUE(profile->IsPuzzleUnlocked(85));
    // The board waits for the discovery popup; its tap unlocks the kind, its end turns the bushes.
    mpBoard->ChangeState(BOARD_STATE_DISCOVERING_NEW_PUZZLES);
    // Entering the state takes the discovery off the waiting list and opens its popup, and the
    // board stays in this state while that popup is open.
    EXPECT_FALSE(mpBoard->HasAnyRecentlyDiscoveredPuzzles());
    auto* popup = dynamic_cast<PuzzleDiscoveryPopup*>(mpScene->GetPopupFromStack(kSRPopupTypePuzzleDiscovery));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetPuzzle(), config->GetGlobalPuzzleDefinition(1));
    // On a board scene the popup stands at the board's centre.
    engine::Node* boardNode = mpScene->GetBoardNode();
    const engine::Size boardSize = boardNode->getContentSize();
    const engine::Vec2 boardCentre =
        boardNode->getPosition() + engine::Vec2(boardSize.width / 2.f, boardSize.height / 2.f);
    EXPECT_NEAR(popup->getPositionX(), boardCentre.x, 0.5f);
    EXPECT_NEAR(popup->getPositionY(), boardCentre.y, 0.5f);
    // Time alone must not unlock the kind or turn its bushes; the tap starts that.
    mWorld.Harness().runFor(1.6f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_DISCOVERING_NEW_PUZZLES);
    EXPECT_TRUE(wheat->mbBushHidden);
    EXPECT_FALSE(profile->IsPuzzleUnlocked(1));
    popup->onTouchBegan(nullptr, nullptr);
    popup->onTouchEnded(nullptr, nullptr);
    EXPECT_TRUE(profile->IsPuzzleUnlocked(1));
    mWorld.Harness().runFor(2.f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypePuzzleDiscovery), nullptr);
    EXPECT_FALSE(wheat->mbBushHidden);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    Profile::Cleanup();
}

}  // namespace
