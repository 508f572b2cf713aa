/*
 * Drives a board's tool actions from start to end: a test hands the board an action, picks tiles
 * for it, lets time run and reads which cells were collected. Other tests call the board's
 * collecting methods directly. The ToolActions fixture listens for collection events and keeps the
 * last one as a list of cells, so a collection can be compared in its exact order. State changes
 * that pass between two checks are found in the captured log. Where a line is drawn by chance, the
 * random generator is set beforehand so that the draw is known.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "board/AwaitingAction.h"
#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "core/events/VRNEventListener.h"
#include "core/gameactions/ActionDesc.h"
#include "harness/LogCapture.h"

namespace {

using boardtest::SampleWorld;
using Cells = std::vector<std::pair<int, int>>;

/// Makes the 48-bit generator's next 31-bit result floor(u x 2^31): the state before it is the
/// wanted state stepped back through the generator's multiplier and increment.
void RigNextDraw(double u) {
    const uint64_t a = 0x5DEECE66DULL;
    const uint64_t c = 0xBULL;
    const uint64_t mask = (1ULL << 48) - 1;
    uint64_t inverse = a;  // Newton's iteration doubles the correct low bits each step
    // An odd number squared is 1 modulo 8, so a is its own inverse in the lowest 3 bits. The steps
    // take that to 6, 12, 24 and 48 bits, and the last two go beyond the 48 needed.
    for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;
    // The result is the top 31 of the 48 bits, so the wanted number moves up by 17 and the low
    // bits stay 0. u must be below 1: at 1.0 the shifted value is 2^48, which is 0 again modulo
    // 2^48.
    const uint64_t wanted = static_cast<uint64_t>(u * 2147483648.0) << 17;
    // For u = 0 the subtraction wraps below zero. The masked result is still right, because 2^48
    // divides 2^64.
    const uint64_t before = ((wanted - c) * inverse) & mask;
    // seed48 takes the state with its lowest 16 bits first.
    unsigned short seed[3] = {static_cast<unsigned short>(before & 0xffff),
                              static_cast<unsigned short>((before >> 16) & 0xffff),
                              static_cast<unsigned short>((before >> 32) & 0xffff)};
    // Fixes a single draw. Another draw made between this call and the one under test would use it
    // up.
    seed48(seed);
}

// Asks the log instead of the board's current state, so a state that the board entered and left
// again between two checks is still found. The whole line must match.
bool Entered(const testsupport::LogCapture& log, const std::string& state) {
    const std::string wanted = "Changing board state to BOARD_STATE_" + state;
    for (const std::string& line : log.lines())
        if (line == wanted) return true;
    return false;
}

class ToolActions : public ::testing::Test {
protected:
    void SetUp() override {
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = mpScene->GetBoard();
        // After a fatal failure here gtest skips the test body, so the tests can use mpBoard
        // unchecked.
        ASSERT_NE(mpBoard, nullptr);
        registerListener(&mCollected, kVRNEventPuzzlesCollected);
        mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    }
    void TearDown() override { boardtest::LeaveBoardScene(mWorld); }

    Puzzle* At(int column, int row) const { return mpBoard->GetPuzzle(column, row); }
    // Needs a tile in each of the 36 cells, because the result of At is used unchecked. After a
    // collection, call Settle first so that the refill has landed.
    void Fill(PUZZLE_ID id) {
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) At(column, row)->ChangeType(id);
    }
    PuzzleTouchState StateAt(int column, int row) const { return At(column, row)->GetTouchState(); }
    /// The cells of the last collection, in its order.
    Cells TakeCollected() { return std::exchange(mLastCollected, {}); }
    /// Lets a collection's refill land and the board wait again.
    void Settle() { mWorld.Harness().runFor(2.f); }

    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
    Cells mLastCollected;
    // Counts events since SetUp and is not reset by TakeCollected, so a value of 0 or an unchanged
    // value shows that no collection took place.
    int miCollections = 0;
    // Copies cells and not tile pointers, since collected tiles leave the board. The lambda
    // captures this, and as the last member the listener is destroyed before the list and the
    // counter it writes to.
    VRNEventListenerFunctional mCollected{[this](VRNEventListenerFunctional*, const VRNEvent* event) {
        if (auto* data = event->GetDataAs<PuzzlesCollectedData>()) {
            ++miCollections;
            mLastCollected.clear();
            for (Puzzle* tile : data->mvPuzzles) mLastCollected.emplace_back(tile->GetColumn(), tile->GetRow());
        }
        return false;
    }};
};

TEST_F(ToolActions, OnlyPickActionTypesMakeAnAwaitingAction) {
    EXPECT_EQ(AwaitingAction::create(nullptr), nullptr);
    for (int type : {14, 15, 16, 20, 21, 37, 38, 45, 58, 59, 73, 0}) {
        ActionDesc desc{type, 1.f, 0.f};
        EXPECT_EQ(AwaitingAction::create(&desc), nullptr) << type;
    }
    struct Expected {
        int type;
        int picks;
        float delay;
    };
    // The types that need more than one pick wait 0.25 s before they fire, and those with a single
    // pick have no delay.
    for (Expected expected : {Expected{44, 1, 0.f}, Expected{60, 2, 0.25f}, Expected{61, 1, 0.f}, {62, 3, 0.25f}}) {
        ActionDesc desc{expected.type, -1.f, 0.f};
        AwaitingAction* action = AwaitingAction::create(&desc);
        ASSERT_NE(action, nullptr) << expected.type;
        EXPECT_EQ(action->GetRequiredSelectionCount(), expected.picks) << expected.type;
        EXPECT_FLOAT_EQ(action->GetDelayTimeBeforeFire(), expected.delay) << expected.type;
        // The action refers to the caller's desc and holds no copy, so a desc has to outlive its
        // action, as the local ones in the tests below do.
        EXPECT_EQ(&action->GetActionDesc(), &desc);
        delete action;
    }
    // A desc without a pick action leaves the board alone.
    ActionDesc stepBack{21, 0.f, 0.f};
    mpBoard->SetAwaitingAction(&stepBack);
    EXPECT_EQ(mpBoard->GetAwaitingAction(), nullptr);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
}

TEST_F(ToolActions, TheSwitchRefusesASecondTileOfTheFirstsKindAndFiresAfterItsDelay) {
    Fill(1);
    // With 35 tiles of kind 1 the first pick greys them together, and (0, 0) is the one target
    // left.
    At(0, 0)->ChangeType(2);
    Puzzle* first = At(1, 0);
    Puzzle* second = At(0, 0);
    ActionDesc desc{60, 0.f, 0.f};
    mpBoard->SetAwaitingAction(&desc);
    ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL);
    EXPECT_TRUE(mpBoard->IsBackgroundShaded());
    EXPECT_TRUE(mpBoard->IsInputEnabled());
    EXPECT_EQ(StateAt(3, 3), kTouchStateToolTarget);
    mpBoard->SelectPuzzleForTool(first);
    EXPECT_EQ(mpBoard->GetToolTargetCount(), 1);
    EXPECT_EQ(StateAt(3, 3), kTouchStateNotSelectable);  // the first pick's kind
    EXPECT_EQ(StateAt(1, 0), kTouchStateNotSelectable);
    EXPECT_EQ(StateAt(0, 0), kTouchStateToolTarget);
    mpBoard->SelectPuzzleForTool(At(2, 0));  // greyed: no pick
    EXPECT_EQ(mpBoard->GetToolSelection().size(), 1u);

    // Capturing starts before the last pick, so that no state change caused by the firing is
    // missed.
    testsupport::LogCapture log;
    mpBoard->SelectPuzzleForTool(second);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_TOOL_FIRING);
    EXPECT_FALSE(mpBoard->IsInputEnabled());
    // The delay is 0.25 s, so the cells are checked at 0.2 s and again at 0.3 s after the pick.
    mWorld.Harness().runFor(0.2f);
    EXPECT_EQ(At(1, 0), first);  // not fired yet
    mWorld.Harness().runFor(0.1f);
    EXPECT_EQ(At(1, 0), second);  // the cells are exchanged at once, the move takes 0.6 s
    EXPECT_EQ(At(0, 0), first);
    EXPECT_EQ(mpBoard->GetAwaitingAction(), nullptr);
    EXPECT_FALSE(mpBoard->IsBackgroundShaded());
    EXPECT_EQ(StateAt(3, 3), kTouchStateNormal);
    EXPECT_EQ(miCollections, 0);
    auto discovered = [&] { return Entered(log, "DISCOVERING_NEW_PUZZLES"); };
    mWorld.Harness().runFor(0.5f);  // 0.8 s after the last pick
    EXPECT_FALSE(discovered());
    mWorld.Harness().runFor(0.1f);  // past 0.25 + 0.6 + 0.01
    EXPECT_TRUE(discovered());
    Settle();
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(first->getPosition(), mpBoard->GetPositionForPuzzle(0, 0));
}

TEST_F(ToolActions, TheTrianglePicksStayWithinItsDistanceAndFireAfterItsDelay) {
    // The 2 is the largest distance allowed, measured as the greater of the column and row
    // differences: from (0, 0), the cell (2, 2) is at 2 and allowed, and (3, 1) is at 3 and
    // refused.
    ActionDesc desc{62, 2.f, 0.f};
    mpBoard->SetAwaitingAction(&desc);
    mpBoard->SelectPuzzleForTool(At(0, 0));
    EXPECT_EQ(StateAt(3, 1), kTouchStateNotSelectable);
    EXPECT_EQ(StateAt(2, 2), kTouchStateToolTarget);
    EXPECT_EQ(StateAt(0, 0), kTouchStateNotSelectable);  // picked already
    mpBoard->SelectPuzzleForTool(At(2, 0));
    EXPECT_EQ(StateAt(2, 2), kTouchStateToolTarget);
    EXPECT_EQ(StateAt(0, 3), kTouchStateNotSelectable);  // 3 from the first pick
    testsupport::LogCapture log;
    mpBoard->SelectPuzzleForTool(At(1, 2));
    mWorld.Harness().runFor(0.2f);
    EXPECT_EQ(miCollections, 0);
    mWorld.Harness().runFor(0.1f);
    // Cells come column by column with rising rows. (1, 1) was not picked but lies inside, while
    // (0, 1) is left of the edge from (0, 0) to (1, 2), which is at column 0.5 in that row.
    EXPECT_EQ(TakeCollected(), (Cells{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}));
    auto discoveredAfter = [&] { return Entered(log, "DISCOVERING_NEW_PUZZLES"); };
    mWorld.Harness().runFor(0.4f);  // 0.7 s after the last pick
    EXPECT_FALSE(discoveredAfter());
    mWorld.Harness().runFor(0.1f);  // past 0.25 + 0.5 + 0.01
    EXPECT_TRUE(discoveredAfter());
}

TEST_F(ToolActions, The3x3ToolAllowsANeighbourOfItsGroupAndCollectsOnlyTheGroup) {
    Fill(1);                  // group 100
    At(2, 2)->ChangeType(2);  // group 101
    At(4, 4)->ChangeType(2);
    At(0, 5)->ChangeType(2);  // outside the nine
    ActionDesc desc{61, 101.f, 0.f};
    mpBoard->SetAwaitingAction(&desc);
    EXPECT_EQ(StateAt(3, 3), kTouchStateToolTarget);  // its neighbours hold the group
    EXPECT_EQ(StateAt(2, 2), kTouchStateToolTarget);
    EXPECT_EQ(StateAt(5, 0), kTouchStateNotSelectable);
    // The picked tile is of group 100 and is not collected; it marks the centre of columns 2 to 4
    // and rows 2 to 4. With one pick and no delay, the event arrives before any time runs.
    mpBoard->SelectPuzzleForTool(At(3, 3));
    EXPECT_EQ(TakeCollected(), (Cells{{4, 4}, {2, 2}}));
}

TEST_F(ToolActions, TheGroupToolNeverAllowsTheBossAMapAChestOrTheShip) {
    Fill(3);
    At(0, 0)->ChangeType(253);
    At(1, 0)->ChangeType(85);
    At(2, 0)->ChangeType(103);
    At(3, 0)->ChangeType(38);
    ActionDesc desc{44, -1.f, 0.f};
    mpBoard->SetAwaitingAction(&desc);
    for (int column = 0; column < 4; ++column) EXPECT_EQ(StateAt(column, 0), kTouchStateNotSelectable) << column;
    EXPECT_EQ(StateAt(4, 0), kTouchStateToolTarget);
    // Changed after the tool has set the touch states, and outside kind 3's group. Together with
    // the four greyed tiles that leaves 36 - 4 - 1 = 31.
    At(5, 5)->ChangeType(4);
    mpBoard->SelectPuzzleForTool(At(4, 4));
    Cells collected = TakeCollected();
    EXPECT_EQ(collected.size(), 31u);  // every tile of kind 3's group, none of the five others
    EXPECT_EQ(std::count(collected.begin(), collected.end(), std::make_pair(5, 5)), 0);
}

TEST_F(ToolActions, CancellingRestoresTheBoardAndTheSpawning) {
    // Sets up what cancelling has to undo: the tool flag, a forced spawn and, further down, one of
    // the three picks.
    mpBoard->mbToolInUse = true;
    mpBoard->SetNextSpawn(SPAWNING_MODE_FORCED_ONCE, 2, true);
    ActionDesc desc{62, 2.f, 0.f};
    mpBoard->SetAwaitingAction(&desc);
    mpBoard->SelectPuzzleForTool(At(0, 0));
    ASSERT_EQ(mpBoard->GetToolSelection().size(), 1u);
    mpBoard->CancelAwaitingAction();
    EXPECT_EQ(mpBoard->GetAwaitingAction(), nullptr);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_FALSE(mpBoard->IsBackgroundShaded());
    EXPECT_EQ(mpBoard->GetToolGraphicsNode()->getChildrenCount(), 0u);
    EXPECT_EQ(mpBoard->GetFactory()->GetSpawningMode(), SPAWNING_MODE_RANDOM);
    EXPECT_FALSE(mpBoard->mbToolInUse);
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) EXPECT_EQ(StateAt(column, row), kTouchStateNormal);
    // Waits well past the 0.25 s delay, to show that a cancelled action does not fire later.
    mWorld.Harness().runFor(1.f);
    EXPECT_EQ(miCollections, 0);
}

TEST_F(ToolActions, TrianglesCollectTheirInsideTheirEdgesAndTheirLines) {
    struct Case {
        const char* name;
        Cells picks;
        Cells collected;
    };
    // The cells on and below the diagonal from (0, 4) to (4, 0), column by column.
    Cells halfOfFive;
    // Gives 5 + 4 + 3 + 2 + 1 = 15 cells, in the order in which the collection lists them.
    for (int column = 0; column <= 4; ++column)
        for (int row = 0; row + column <= 4; ++row) halfOfFive.emplace_back(column, row);
    // Three picks in one line make a segment between the two outermost, whatever their order. In
    // the thin triangle the long edge has risen to 0.8 at column 4, so (4, 1) stays outside, while
    // (5, 1) is a corner.
    const std::vector<Case> cases = {
        {"a row segment, ends included", {{1, 2}, {4, 2}, {3, 2}}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"a column segment", {{3, 4}, {3, 1}, {3, 2}}, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {"a rising diagonal between the outer picks", {{4, 4}, {1, 1}, {2, 2}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"a falling diagonal", {{0, 4}, {2, 2}, {3, 1}}, {{0, 4}, {1, 3}, {2, 2}, {3, 1}}},
        {"counter-clockwise, the edges inside", {{0, 0}, {4, 0}, {0, 4}}, halfOfFive},
        {"clockwise turned round", {{0, 0}, {0, 4}, {4, 0}}, halfOfFive},
        {"a thin triangle", {{0, 0}, {5, 1}, {5, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}}},
    };
    for (const Case& c : cases) {
        // Lets the previous case's refill land, because the three corners are looked up as tiles.
        Settle();
        float seconds = mpBoard->CollectPuzzlesInsideTriangle(At(c.picks[0].first, c.picks[0].second),
                                                              At(c.picks[1].first, c.picks[1].second),
                                                              At(c.picks[2].first, c.picks[2].second));
        EXPECT_FLOAT_EQ(seconds, 0.5f);
        EXPECT_EQ(TakeCollected(), c.collected) << c.name;
    }
}

TEST_F(ToolActions, RandomLinesDrawEveryLineWithEqualChance) {
    // The line a rigged draw picks: the column (or row) every collected tile shares.
    auto drawn = [&](double u, bool columns) {
        Settle();
        // Comes after Settle and right before the collecting call, so that no draw made during the
        // refill can use it up.
        RigNextDraw(u);
        // A line number of -1 asks for a random line.
        if (columns)
            mpBoard->CollectColumn(-1);
        else
            mpBoard->CollectRow(-1);
        Cells cells = TakeCollected();
        EXPECT_EQ(cells.size(), 6u);
        // The size check above does not end the lambda when it fails, so an empty list must not
        // reach front().
        if (cells.empty()) return -1;
        return columns ? cells.front().first : cells.front().second;
    };
    auto column = [&](double u) { return drawn(u, true); };
    auto row = [&](double u) { return drawn(u, false); };
    const double justBelowOne = 2147483647.0 / 2147483648.0;
    EXPECT_EQ(column(0.0), 0);
    EXPECT_EQ(column(justBelowOne), 5);
    EXPECT_EQ(row(0.0), 0);
    EXPECT_EQ(row(justBelowOne), 5);
    for (int line = 0; line < 6; ++line) {
        EXPECT_EQ(column((line + 0.5) / 6.0), line);
        EXPECT_EQ(row((line + 0.5) / 6.0), line);
    }
    // Row first, then column; the shared cell once.
    Settle();
    RigNextDraw(justBelowOne);
    // Row 5 comes from the draw and column 2 is given, which makes 6 + 6 - 1 = 11 cells.
    mpBoard->CollectRowAndColumn(-1, 2);
    Cells cross = TakeCollected();
    ASSERT_EQ(cross.size(), 11u);
    EXPECT_EQ(cross.front(), std::make_pair(0, 5));
    EXPECT_EQ(std::count(cross.begin(), cross.end(), std::make_pair(2, 5)), 1);
}

TEST_F(ToolActions, ASquareWithoutACentreRedrawsPastEmptyCellsAndStopsOnAnEmptyGrid) {
    // Leaves (4, 1) as the one tile in the six rows, so the result is known whichever cells are
    // drawn on the way.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row)
            if (column != 4 || row != 1) mpBoard->SetNullAtColumnRow(column, row);
    mpBoard->CollectSquareAround(nullptr, 0);
    EXPECT_EQ(TakeCollected(), (Cells{{4, 1}}));
    // Clears rows 6 to 11 as well as the six that Fill covers, so nothing is left above them
    // either.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 12; ++row) mpBoard->SetNullAtColumnRow(column, row);
    const int before = miCollections;
    // With no tile to find, the call has to return instead of drawing on, and it sends no
    // collection event.
    mpBoard->CollectSquareAround(nullptr, 1);
    EXPECT_EQ(miCollections, before);
}

TEST_F(ToolActions, ASquareAroundATileStaysInsideTheGrid) {
    // Of the nine cells around (0, 5), those in column -1 and row 6 do not exist, which leaves
    // four.
    mpBoard->CollectSquareAround(At(0, 5), 1);
    EXPECT_EQ(TakeCollected(), (Cells{{0, 4}, {0, 5}, {1, 4}, {1, 5}}));
}

TEST_F(ToolActions, SwitchingKindsChangesEveryTileAndGoesToTheDiscoveryStep) {
    Fill(1);
    At(2, 3)->ChangeType(2);
    testsupport::LogCapture log;
    mpBoard->SwitchIDs(1, 4);
    // Fill left no tile of kind 4 beforehand, so the count is the 36 cells less the one of kind 2.
    EXPECT_EQ(mpBoard->GetAllPuzzlesByID(4).size(), 35u);
    EXPECT_EQ(At(2, 3)->GetPuzzleID(), 2);
    ASSERT_FALSE(log.lines().empty());
    // Searching with rfind from position 0 is a prefix test. No time has run, so the first state
    // change found was made by SwitchIDs itself.
    const auto entered = std::find_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.rfind("Changing board state to", 0) == 0;
    });
    ASSERT_NE(entered, log.lines().end());
    EXPECT_EQ(*entered, "Changing board state to BOARD_STATE_DISCOVERING_NEW_PUZZLES");
}

TEST_F(ToolActions, ChestLevelAndIdsAreMinusOneWithoutAChosenChest) {
    EXPECT_EQ(mpBoard->GetChestLevel(), -1);
    EXPECT_EQ(mpBoard->GetChestDefinitionId(), -1);
    EXPECT_EQ(mpBoard->GetTreasureDefinitionId(), -1);
    // Puts the map and the chest in place during the call: the checks below run without letting
    // time pass.
    mpBoard->ForceSpawnMap(1);
    EXPECT_TRUE(mpBoard->IsMapPresent());
    EXPECT_TRUE(mpBoard->IsChestPresent());
    EXPECT_EQ(mpBoard->GetChestLevel(), 1);
    EXPECT_NE(mpBoard->GetChestDefinitionId(), -1);
}

TEST_F(ToolActions, WholeBoardCollectionsTakeEachTileOnce) {
    Fill(1);
    for (int column = 0; column < 6; ++column) At(column, 2)->ChangeType(2);
    mpBoard->CollectAll(2);
    EXPECT_EQ(TakeCollected().size(), 6u);
    Settle();
    // The refill can be of other kinds, so the board is filled again before a check that depends
    // on kinds. The plain CollectAll() further down takes whatever is there and needs no such
    // step.
    Fill(1);
    At(0, 0)->ChangeType(2);
    At(5, 5)->ChangeType(3);
    mpBoard->CollectAllBut({1, 3});
    EXPECT_EQ(TakeCollected(), (Cells{{0, 0}}));
    Settle();
    mpBoard->CollectAll();
    EXPECT_EQ(TakeCollected().size(), 36u);
    Settle();
    Fill(1);
    mpBoard->SetPuzzlesStatus(1, kTouchStateNotSelectable);
    EXPECT_EQ(StateAt(4, 4), kTouchStateNotSelectable);
    mpBoard->SetPuzzleTouchStateForAllPuzzles(kTouchStateNormal);
    EXPECT_EQ(StateAt(4, 4), kTouchStateNormal);
}

TEST_F(ToolActions, ADestroyedTileLeavesWithoutCreditAndIsReplaced) {
    Puzzle* doomed = At(3, 2);
    const int before = mpScene->GetPuzzlesCollected();
    mpBoard->DestroySpecifiedPuzzle(doomed);
    EXPECT_EQ(mpScene->GetPuzzlesCollected(), before);
    // From here on the old pointer is compared and not followed, since the tile has left the
    // board.
    EXPECT_NE(At(3, 2), doomed);
    mWorld.Harness().runFor(1.f);
    for (int row = 0; row < 6; ++row) EXPECT_NE(At(3, row), nullptr) << row;
    EXPECT_EQ(miCollections, 0);
}

// The mine's and the sea's collection of nothing moves nothing on, as the field's: a tool that acted
// without tiles has set the board going already.
TEST(ToolCollections, AnEmptyCollectionLeavesTheStateAlone) {
    SampleWorld world;
    for (BoardMode mode : {kBoardModeField, kBoardModeMine, kBoardModeSea}) {
        BoardScene* scene = BoardScene::sceneWithRuleset(mode, kSceneTypeNone, world.Ruleset(), -1);
        boardtest::RunBoardScene(world, scene);
        Board* board = scene->GetBoard();
        ASSERT_NE(board, nullptr) << mode;
        board->ChangeState(BOARD_STATE_USING_TOOL);
        std::vector<Puzzle*> nothing;
        board->ActualCollection(&nothing, 0, false);
        // Gives a delayed state change a full second to show itself.
        world.Harness().runFor(1.f);
        EXPECT_EQ(board->GetState(), BOARD_STATE_USING_TOOL) << mode;
        // Leaves this scene before the next mode's scene is started in the same world.
        boardtest::LeaveBoardScene(world);
    }
}

}  // namespace
