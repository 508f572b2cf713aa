/*
 * Plays finger strokes on a field board with a known layout and checks which tiles join a chain,
 * how touch states follow it, whether a release collects or cancels, and what a collection costs
 * or makes. Other cases call the board directly for minimum lengths, the move search, the
 * background switch and the shuffle. Minimums, connections and next-level counts are set on the
 * shared kind definitions, so a change reaches every tile of that kind and lasts until it is put
 * back. A case that plays several chains lays the board out anew for each and lets the refill
 * finish in between, because input is off during it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/ChalkLine.h"
#include "board/ConnectionInfo.h"
#include "board/PuzzleFactory.h"
#include "harness/InputHelper.h"
#include "modes/field/FarmBoard.h"

namespace {

using boardtest::SampleWorld;

// Counts the chains collected and cancelled while it lives.
struct Outcomes {
    // The listeners are members with initializers, so they are complete before this body hands
    // their addresses to the bus. Their handlers also capture this, so an instance must stay where
    // it was made and not be copied.
    Outcomes() {
        registerListener(&onCollect, kVRNEventPuzzlesCollected);
        registerListener(&onCancel, kVRNEventCollectCancelled);
    }
    int collected = 0;
    int cancelled = 0;
    VRNEventListenerFunctional onCollect{[this](VRNEventListenerFunctional*, const VRNEvent*) {
        ++collected;
        return false;
    }};
    VRNEventListenerFunctional onCancel{[this](VRNEventListenerFunctional*, const VRNEvent*) {
        ++cancelled;
        return false;
    }};
};

// A field board whose kinds are laid out by letters: row strings top row first, 'a'..'e' kinds 1..5.
class Chains : public ::testing::Test {
protected:
    void SetUp() override {
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = mpScene->GetBoard();
        // The scene's own start was called off, so the board is put straight into the state that
        // takes touches.
        mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    }
    // Expects six strings of six letters and a tile in every cell. The first string goes to row 5,
    // the top, and the last to row 0; a letter maps by its distance from 'a', so 'c' gives 2 + 1 =
    // kind 3.
    void Layout(std::initializer_list<const char*> rows) {
        int row = 5;
        for (const char* line : rows) {
            for (int column = 0; column < 6; ++column)
                mpBoard->GetPuzzle(column, row)->ChangeType(line[column] - 'a' + 1);
            --row;
        }
        // Which tiles may be touched depends on their kinds, so the touch states are worked out
        // again, with no chain begun, after the kinds have changed.
        mpBoard->SetSelectableStateWithPuzzle(nullptr);
    }
    Puzzle* At(int column, int row) { return mpBoard->GetPuzzle(column, row); }
    // The tile's position is in board coordinates, while the touch helpers take world coordinates.
    engine::Vec2 Screen(int column, int row) {
        return mpBoard->convertToWorldSpace(At(column, row)->GetTruePosition());
    }
    std::vector<PuzzleTouchState> States(const std::vector<Puzzle*>& chain) {
        std::vector<PuzzleTouchState> states;
        for (const Puzzle* p : chain) states.push_back(p->GetTouchState());
        return states;
    }
    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
};

TEST_F(Chains, StatesAlongAChainAndStepsBack) {
    Layout({"aaaaab", "bbbbbc", "cccccd", "dddddc", "cccccb", "bbbbba"});
    // One entry for each tile joining or leaving, in order, with true for joining.
    std::vector<std::pair<Puzzle*, bool>> chained;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        auto* data = event->GetDataAs<PuzzleChainedData>();
        chained.emplace_back(data->mpPuzzle, data->mbAdded);
        return false;
    });
    registerListener(&listener, kVRNEventPuzzleChained);
    testsupport::touchDown(Screen(0, 5));
    for (int column = 1; column < 5; ++column) testsupport::touchMove(Screen(column, 5));
    // A reference to the board's own list and not a copy, so the sizes checked further down follow
    // each move of the finger.
    const std::vector<Puzzle*>& chain = mpBoard->GetChain();
    ASSERT_EQ(chain.size(), 5u);
    // The newest tile is the head, the two before it are the neck and all older ones the back.
    EXPECT_EQ(States(chain),
              (std::vector<PuzzleTouchState>{kTouchStateChainBack, kTouchStateChainBack, kTouchStateChainNeck,
                                             kTouchStateChainNeck, kTouchStateChainHead}));
    EXPECT_EQ(At(0, 4)->GetTouchState(), kTouchStateNotSelectable);  // another kind is greyed
    // A line of n tiles has n - 1 segments: four for five tiles here, one for two tiles after the
    // cuts.
    EXPECT_EQ(mpBoard->GetChalkLine()->GetSegments().size(), 4u);
    // Back one (C of A B C D E): E leaves; back two from D: D then C leave, D first.
    chained.clear();
    testsupport::touchMove(Screen(3, 5));
    EXPECT_EQ(chain.size(), 4u);
    ASSERT_EQ(chained.size(), 1u);
    EXPECT_EQ(chained[0].first, At(4, 5));
    EXPECT_FALSE(chained[0].second);
    // A tile that leaves the chain can be chosen again at once, because its kind still fits.
    EXPECT_EQ(At(4, 5)->GetTouchState(), kTouchStateNormal);
    chained.clear();
    // From column 3 to column 1 in a single move: every tile behind the new head leaves, newest
    // first, each with its own event.
    testsupport::touchMove(Screen(1, 5));
    EXPECT_EQ(chain.size(), 2u);
    ASSERT_EQ(chained.size(), 2u);
    EXPECT_EQ(chained[0].first, At(3, 5));
    EXPECT_EQ(chained[1].first, At(2, 5));
    EXPECT_EQ(mpBoard->GetChalkLine()->GetSegments().size(), 1u);
    // Older tiles and the head change nothing; back to the first tile leaves it as head.
    testsupport::touchMove(Screen(1, 5));
    EXPECT_EQ(chain.size(), 2u);
    testsupport::touchMove(Screen(0, 5));
    EXPECT_EQ(chain.size(), 1u);
    EXPECT_EQ(At(0, 5)->GetTouchState(), kTouchStateChainHead);
    testsupport::touchUp(Screen(0, 5));
    EXPECT_TRUE(mpBoard->GetChain().empty());  // the cut-back chain is cancelled
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_FALSE(mpBoard->IsChainCutBackToStart());
}

TEST_F(Chains, OnlyNeighboursJoinAndAGreyedTileAddsNothing) {
    Layout({"aabaab", "bbbbbc", "cccccd", "dddddc", "cccccb", "bbbbba"});
    testsupport::touchDown(Screen(0, 5));
    testsupport::touchMove(Screen(1, 5));
    // The same kind as the chain and not greyed, so only the distance from the head at column 1
    // keeps it out.
    testsupport::touchMove(Screen(3, 5));  // two cells away: nothing
    EXPECT_EQ(mpBoard->GetChain().size(), 2u);
    testsupport::touchMove(Screen(2, 5));  // greyed b
    EXPECT_EQ(mpBoard->GetChain().size(), 2u);
    testsupport::touchMove(Screen(2, 4));  // greyed diagonal
    EXPECT_EQ(mpBoard->GetChain().size(), 2u);
    // Cancelling must also lift the grey, which is why the next check covers the whole top row
    // including the two 'b' tiles.
    testsupport::touchCancel(Screen(2, 4));
    for (int column = 0; column < 6; ++column) EXPECT_EQ(At(column, 5)->GetTouchState(), kTouchStateNormal);
}

TEST_F(Chains, ValidityDecidesCollectOrCancel) {
    Layout({"aaaaab", "bbbbbc", "cccccd", "dddddc", "cccccb", "bbbbba"});
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;
        std::function<void()> prepare;
        bool collected;
    };
    // The definition is shared by every wheat tile, so a minimum set here applies to all of them.
    PuzzleDefinition* wheat = Config::GetInstance()->GetGlobalPuzzleDefinition(1);
    const Case cases[] = {
        {"three of minimum three", {{0, 5}, {1, 5}, {2, 5}}, [] {}, true},
        {"two of minimum three", {{0, 5}, {1, 5}}, [] {}, false},
        {"minimum four", {{0, 5}, {1, 5}, {2, 5}}, [&] { wheat->SetMinGroup(4); }, false},
        {"a quick single tile of minimum one", {{0, 5}}, [&] { wheat->SetMinGroup(1); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have collected tiles and refilled with other kinds, so the letters
        // have to be laid out again.
        Layout({"aaaaab", "bbbbbc", "cccccd", "dddddc", "cccccb", "bbbbba"});
        c.prepare();
        // Made afresh for each row, so both counters start at zero. Exactly one of them must reach
        // 1: a release either collects or cancels.
        Outcomes outcomes;
        testsupport::touchDown(Screen(c.cells[0].first, c.cells[0].second));
        for (size_t i = 1; i < c.cells.size(); ++i) testsupport::touchMove(Screen(c.cells[i].first, c.cells[i].second));
        testsupport::touchUp(Screen(c.cells.back().first, c.cells.back().second));
        EXPECT_EQ(outcomes.collected, c.collected ? 1 : 0);
        EXPECT_EQ(outcomes.cancelled, c.collected ? 0 : 1);
        wheat->SetMinGroup(3);
        // Lets the refill after a collected chain end. Otherwise the next row would touch a board
        // whose input is still off.
        mWorld.Harness().runFor(1.5f);
        ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    }
    // A held single tile is not collected: the rest timer has run out.
    wheat->SetMinGroup(1);
    Layout({"aaaaab", "bbbbbc", "cccccd", "dddddc", "cccccb", "bbbbba"});
    int collected = 0;
    VRNEventListenerFunctional onCollect([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++collected;
        return false;
    });
    registerListener(&onCollect, kVRNEventPuzzlesCollected);
    testsupport::touchDown(Screen(0, 5));
    mWorld.Harness().runFor(1.1f);
    testsupport::touchUp(Screen(0, 5));
    EXPECT_EQ(collected, 0);
    wheat->SetMinGroup(3);
}

// Through the finger: the strictest minimum of the chain's kinds decides, at its limit and one short;
// a tile of another kind joins only through a connection.
TEST_F(Chains, TheStrictestKindOfAChainSetsItsLengthThroughTheTouchPath) {
    struct Case {
        const char* name;
        const char* top;
        int cells, minimumA, minimumB;
        bool connect;
        // The length the chain really reaches, which is below cells when a tile is refused:
        // without a connection four cells are touched but only the two 'a' tiles join.
        size_t length;
        bool collected;
    };
    const Case cases[] = {
        {"four of minimum four", "aaaaab", 4, 4, 3, false, 4, true},
        {"five of minimum four", "aaaaab", 5, 4, 3, false, 5, true},
        {"three of minimum four", "aaaaab", 3, 4, 3, false, 3, false},
        {"mixed at the stricter minimum", "aabbab", 4, 3, 4, true, 4, true},
        {"mixed one short of the stricter minimum", "aabbab", 3, 3, 4, true, 3, false},
        {"mixed at the stricter minimum of the first kind", "aabbab", 4, 4, 3, true, 4, true},
        {"mixed one short of the first kind's minimum", "aabcab", 3, 4, 3, true, 3, false},
        {"no connection: the other kind stays out", "aabbab", 4, 2, 2, false, 2, true},
    };
    Config* config = Config::GetInstance();
    PuzzleDefinition* a = config->GetGlobalPuzzleDefinition(1);
    PuzzleDefinition* b = config->GetGlobalPuzzleDefinition(2);
    const int minimumA = a->GetMinGroup();
    const int minimumB = b->GetMinGroup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kinds 'a' and 'b' appear only in the top row, so nothing below can join or change the
        // length.
        Layout({c.top, "cccccd", "dddddc", "eeeeed", "cccccb", "dddddc"});
        a->SetMinGroup(c.minimumA);
        b->SetMinGroup(c.minimumB);
        // Added on the side of 'a' alone, which is enough because every row starts on 'a' and
        // moves on to 'b'.
        if (c.connect) a->GetConnectionInfo()->AddPuzzleConnection(2);
        Outcomes outcomes;
        testsupport::touchDown(Screen(0, 5));
        for (int column = 1; column < c.cells; ++column) testsupport::touchMove(Screen(column, 5));
        EXPECT_EQ(mpBoard->GetChain().size(), c.length);
        // Released where the finger is, which need not be the head: in the unconnected row the
        // finger is at column 3 and the head at column 1.
        testsupport::touchUp(Screen(c.cells - 1, 5));
        EXPECT_EQ(outcomes.collected, c.collected ? 1 : 0);
        EXPECT_EQ(outcomes.cancelled, c.collected ? 0 : 1);
        // The definitions outlive the row, so the connection and both minimums are put back before
        // the next one.
        a->GetConnectionInfo()->RemovePuzzleConnection(2);
        a->SetMinGroup(minimumA);
        b->SetMinGroup(minimumB);
        mWorld.Harness().runFor(1.5f);
        ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    }
}

// Wheat (a) joins grass (b) and flowers (c); grass joins only wheat. After grass the flowers are
// greyed and stay greyed when the chain goes on with wheat; back to wheat alone they join again.
TEST_F(Chains, ALaterKindWithNarrowerConnectionsGreysWhatTheFirstAccepted) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> path;
        // Touch states of: a wheat, a grass, a flower and a sapling (d), all outside the chain.
        std::vector<PuzzleTouchState> states;
    };
    const PuzzleTouchState on = kTouchStateNormal;
    const PuzzleTouchState off = kTouchStateNotSelectable;
    const Case cases[] = {
        {"wheat alone", {{0, 5}}, {on, on, on, off}},
        {"grass alone", {{1, 5}}, {on, on, off, off}},
        {"wheat then grass", {{0, 5}, {1, 5}}, {on, on, off, off}},
        {"wheat, grass, wheat", {{0, 5}, {1, 5}, {2, 5}}, {on, on, off, off}},
        {"wheat, grass, back to wheat", {{0, 5}, {1, 5}, {0, 5}}, {on, on, on, off}},
        {"grass then wheat", {{1, 5}, {0, 5}}, {on, on, off, off}},
    };
    Config* config = Config::GetInstance();
    PuzzleDefinition* wheat = config->GetGlobalPuzzleDefinition(1);
    PuzzleDefinition* grass = config->GetGlobalPuzzleDefinition(2);
    const int grassGroup = grass->GetGroup();
    const int flowerGroup = config->GetGlobalPuzzleDefinition(3)->GetGroup();
    const int wheatGroup = wheat->GetGroup();
    // These connections go by group instead of by kind and hold in one direction, which is why
    // wheat to grass and grass to wheat are added separately.
    wheat->GetConnectionInfo()->AddGroupConnection(grassGroup);
    wheat->GetConnectionInfo()->AddGroupConnection(flowerGroup);
    grass->GetConnectionInfo()->AddGroupConnection(wheatGroup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout({"abacdb", "dddddd", "eeeeee", "dddddd", "eeeeee", "addddd"});
        testsupport::touchDown(Screen(c.path[0].first, c.path[0].second));
        for (size_t i = 1; i < c.path.size(); ++i) testsupport::touchMove(Screen(c.path[i].first, c.path[i].second));
        // None of the four tiles lies on a path and most are far from it, so their states tell
        // whether the kind is accepted and not whether the tile is a neighbour.
        const std::vector<PuzzleTouchState> states = {At(0, 0)->GetTouchState(), At(5, 5)->GetTouchState(),
                                                      At(3, 5)->GetTouchState(), At(4, 5)->GetTouchState()};
        EXPECT_EQ(states, c.states);
        testsupport::touchCancel(Screen(c.path.back().first, c.path.back().second));
        mWorld.Harness().runFor(1.5f);
        ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    }
    wheat->GetConnectionInfo()->RemoveGroupConnection(grassGroup);
    wheat->GetConnectionInfo()->RemoveGroupConnection(flowerGroup);
    grass->GetConnectionInfo()->RemoveGroupConnection(wheatGroup);
}

// One active tile of kind 36 lifts the minimum from 3 to 1000, more than the 36 cells can supply,
// so such a chain cannot be collected. Either the ruleset flag or a kind in the chain connected to
// 36 brings back the usual 3.
TEST_F(Chains, ActiveGasNeedsAThousandTiles) {
    Layout({"aaaaab", "bbbbbc", "cccccd", "dddddc", "cccccb", "bbbbba"});
    At(1, 5)->ChangeType(36);
    At(1, 5)->SetIsActive(true);
    std::vector<Puzzle*> chain = {At(0, 5), At(1, 5)};
    EXPECT_EQ(mpBoard->GetMinGroupForChain(chain), 1000);
    mWorld.Ruleset()->mbActiveGasAllowed = true;
    EXPECT_EQ(mpBoard->GetMinGroupForChain(chain), 3);
    // Switched off again so that the next result rests on the connection alone.
    mWorld.Ruleset()->mbActiveGasAllowed = false;
    Config::GetInstance()->GetGlobalPuzzleDefinition(1)->AddConnectionToPuzzle(36);  // a gas connector
    EXPECT_EQ(mpBoard->GetMinGroupForChain(chain), 3);
    // An empty chain has no minimum and answers -1, which callers must not take for a length.
    EXPECT_EQ(mpBoard->GetMinGroupForChain({}), -1);
    At(0, 4)->ChangeType(85);
    // With a tile of kind 85 in the chain the answer is 0, although wheat alone asks for 3.
    EXPECT_EQ(mpBoard->GetMinGroupForChain({At(0, 4), At(0, 5)}), 0);
}

TEST_F(Chains, LongChainsMakeNextLevelTilesAndUseTheReductionOnce) {
    Layout({"aaaaaa", "bbbbbc", "cccccd", "dddddc", "cccccb", "bbbbba"});
    mWorld.Ruleset()->SetIsNextSpawnUnlockedAlways(true);
    // The next level of wheat (group 120) must be in the preset to be made.
    mWorld.Ruleset()->GetBoardPresetForBoardMode(kBoardModeField)->insert(boardtest::Entry(40, 0.f));
    // Order matters: the preset entry first, then the active kinds drawn from it, then the factory
    // that makes tiles from them.
    mWorld.Ruleset()->SetActivePuzzlesFromPreset();
    mpBoard->GetFactory()->ApplyRulesetSpecificInfo(kBoardModeField, mWorld.Ruleset());
    EXPECT_EQ(mpBoard->GetNextPuzzleCountForPuzzle(1), 6);
    mpBoard->SetDecreaseNextCount(3);
    mpBoard->SetChain({});
    testsupport::touchDown(Screen(0, 5));
    for (int column = 1; column < 6; ++column) testsupport::touchMove(Screen(column, 5));
    EXPECT_EQ(mpBoard->GetChalkLine()->GetStars().size(), 1u);
    // Copied before the release, which empties the board's own chain; the marks are read from
    // these tiles afterwards.
    std::vector<Puzzle*> chain = mpBoard->GetChain();
    testsupport::touchUp(Screen(5, 5));
    EXPECT_TRUE(mpBoard->IsNextCountReductionUsed());
    int marked =
        static_cast<int>(std::count_if(chain.begin(), chain.end(), [](const Puzzle* p) { return p->mbNextLevelMark; }));
    // Had the count really been lowered to 3, six tiles would have earned two marks. The reduction
    // is used up all the same.
    EXPECT_EQ(marked, 1);  // 6 tiles of 6 per next-level tile (the reduction names no kind)
    int nextLevel = 0;
    for (Puzzle* tile : mpBoard->GetFactory()->GetPool()) nextLevel += tile->GetPuzzleID() == 40;
    mWorld.Harness().runFor(1.5f);
    // The pool was counted right after the release and the board after the refill. Together they
    // must give one tile, so none is lost and none made twice.
    EXPECT_EQ(mpBoard->GetAllPuzzlesByID(40).size() + static_cast<size_t>(nextLevel), 1u);
}

TEST_F(Chains, FreeMovesAreSpentOncePerKindAndChain) {
    Layout({"aaaaab", "bbbbbc", "cccccd", "dddddc", "cccccb", "bbbbba"});
    std::vector<PuzzleFreeMoveDoneData> free;
    int moves = 0;
    VRNEventListenerFunctional onFree([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        // Copies the data out of the event, so that it can be checked after the handler has
        // returned.
        free.push_back(*event->GetDataAs<PuzzleFreeMoveDoneData>());
        return false;
    });
    VRNEventListenerFunctional onMove([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++moves;
        return false;
    });
    registerListener(&onFree, kVRNEventPuzzlesFreeMoveDone);
    registerListener(&onMove, kVRNEventPuzzlesMoveDone);
    // Kind 1 starts with two free chains (written as the board reads them at init).
    const_cast<std::map<PUZZLE_ID, int>&>(mpBoard->GetFreeMovesPerKind())[1] = 2;
    mpBoard->GetSpawnCooldowns()[4] = 3;
    testsupport::touchDown(Screen(0, 5));
    for (int column = 1; column < 4; ++column) testsupport::touchMove(Screen(column, 5));
    testsupport::touchUp(Screen(3, 5));
    ASSERT_EQ(free.size(), 1u);
    // Four tiles of kind 1 cost one free chain and not four: the count goes from 2 to 1, and the
    // event carries what is left.
    EXPECT_EQ(free[0].mmFreeMoves, (std::map<PUZZLE_ID, int>{{1, 1}}));
    EXPECT_EQ(mpBoard->GetFreeMovesPerKind().at(1), 1);
    EXPECT_EQ(moves, 0);                             // a free chain costs no move
    EXPECT_EQ(mpBoard->GetSpawnCooldowns()[4], 1u);  // lowered by the free move and by the collection
}

// Feeds points straight to the line, without tiles or touches. Segments follow the number of
// points, the grey colour the minimum length and the stars the spacing, and each must be kept up
// to date when points are added or removed.
TEST_F(Chains, ChainLineSegmentsStarsAndGrey) {
    ChalkLine* line = mpBoard->GetChalkLine();
    // With a minimum of 3 the line is grey at two points and takes its colour at the third.
    line->miMinimumLength = 3;
    line->AddPoint({50.f, 50.f, false});
    // A single point has nothing to be joined to, so there is no segment yet.
    EXPECT_TRUE(line->GetSegments().empty());
    line->AddPoint({50.f, 150.f, false});
    ASSERT_EQ(line->GetSegments().size(), 1u);
    EXPECT_NE(line->GetBatchNode()->getChildByTag(ChalkLine::kStartMarkTag), nullptr);
    EXPECT_NE(line->GetBatchNode()->getChildByTag(ChalkLine::kEndMarkTag), nullptr);
    EXPECT_TRUE(line->IsGrey());
    EXPECT_EQ(line->GetSegments()[0]->getColor().r, 10);
    line->AddPoint({150.f, 250.f, false});  // 141 apart: the diagonal image, no +90
    EXPECT_FALSE(line->IsGrey());
    // A step straight up lies at 90 degrees, and with the quarter turn added it gives -(90 + 90) =
    // -180. The diagonal lies at 45 and gives -45 without the turn.
    EXPECT_FLOAT_EQ(line->GetSegments()[0]->getRotation(), -180.f);
    EXPECT_FLOAT_EQ(line->GetSegments()[1]->getRotation(), -45.f);
    line->SetStarsSpaceBetween(3);
    EXPECT_EQ(line->GetStars().size(), 1u);
    // Brings the line to six points, so at a spacing of 3 the stars sit on the third and the
    // sixth.
    for (float y : {350.f, 450.f, 550.f}) line->AddPoint({150.f, y, false});
    EXPECT_EQ(line->GetStars().size(), 2u);
    EXPECT_EQ(line->GetStars()[1]->getPosition(), engine::Vec2(150.f, 550.f));
    // Five points are left and 5 / 3 is 1 in whole numbers, so the second star has to go with its
    // point.
    line->RemoveLastPoint();
    EXPECT_EQ(line->GetStars().size(), 1u);
    // A spacing of -1 turns the stars off and also removes those already drawn.
    line->SetStarsSpaceBetween(-1);
    EXPECT_TRUE(line->GetStars().empty());
    line->ClearLine();
    // The start and end marks are children of the same node, so clearing has to remove them along
    // with the segments.
    EXPECT_EQ(line->GetBatchNode()->getChildrenCount(), 0u);
}

// A background tile lies under an ordinary one, and the ordinary tile points to it through
// mpPairedPuzzle. Switching swaps which of the two the grid holds, and the pairing has to survive
// the way there and back.
TEST_F(Chains, ASwampChainLiftsTheTilesAndPutsThemBack) {
    Layout({"aaaaab", "bbbbbc", "cccccd", "dddddc", "cccccb", "bbbbba"});
    auto* field = dynamic_cast<FarmBoard*>(mpBoard);
    Puzzle* swampA = mWorld.Tile(263);
    Puzzle* swampB = mWorld.Tile(263);
    field->ProcessBackgroundPuzzle(swampA, At(0, 5), 0.f);
    field->ProcessBackgroundPuzzle(swampB, At(1, 5), 0.f);
    mWorld.Harness().step();
    Puzzle* upperA = At(0, 5);
    Puzzle* upperB = At(1, 5);
    ASSERT_EQ(upperA->mpPairedPuzzle, swampA);
    // One swamp tile is passed but both cells switch. The two ordinary tiles go to the lifted
    // list, from which the call with null puts them back into their own cells.
    mpBoard->SwitchBackgroundPuzzles(swampA);
    EXPECT_EQ(At(0, 5), swampA);
    EXPECT_EQ(At(1, 5), swampB);
    EXPECT_EQ(mpBoard->GetLiftedPuzzles().size(), 2u);
    mpBoard->SwitchBackgroundPuzzles(nullptr);
    EXPECT_EQ(At(0, 5), upperA);
    EXPECT_EQ(At(1, 5), upperB);
    EXPECT_EQ(upperA->mpPairedPuzzle, swampA);
    EXPECT_TRUE(mpBoard->GetLiftedPuzzles().empty());
}

TEST_F(Chains, MoveSearchFindsMapsSecondAndNeverStartsAtAChest) {
    Layout({"abcdea", "cdeabc", "eabcde", "bcdeab", "deabcd", "abcdea"});
    EXPECT_FALSE(mpBoard->IsAnyMovePossible());  // no three alike in a line of neighbours
    At(2, 2)->ChangeType(103);                   // a chest alone starts nothing
    EXPECT_FALSE(mpBoard->IsAnyMovePossible());
    At(1, 2)->ChangeType(85);  // a map next to its chest: the only move, found in the second pass
    EXPECT_TRUE(mpBoard->IsAnyMovePossible());
    EXPECT_TRUE(mpBoard->IsAnyMovePossibleForStartingPuzzle(At(1, 2)));
    Layout({"aaabcd", "bcdeab", "cdeabc", "deabcd", "eabcde", "abcdea"});
    EXPECT_TRUE(mpBoard->IsAnyMovePossible());
    // The three 'a' tiles make a move possible, but that says nothing about a long chain of
    // another kind such as 5.
    EXPECT_TRUE(mpBoard->IsLongChainForPuzzleTypePossible(5) == false);
}

// Boards on which a search that walks every simple path takes seconds: each is answered at once
// and right.
TEST_F(Chains, MoveSearchOnBoardsOfLongPaths) {
    Config* config = Config::GetInstance();
    // Sets the minimum on the shared definition, so it holds for the rows that follow until it is
    // set again.
    auto minimum = [config](PUZZLE_ID id, int value) { config->GetGlobalPuzzleDefinition(id)->SetMinGroup(value); };
    // 36 tiles of one kind: a minimum of 11 is met, one of 37 cannot be.
    const char* oneKind[6] = {"aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa"};
    // 'b' fills the left half; the lone 'a' tiles may chain into it.
    const char* deepRegion[6] = {"bbbacd", "bbbcde", "bbbaec", "bbbdcd", "bbbaed", "bbbced"};
    struct Case {
        const char* const* rows;
        int minimumA;
        int minimumOthers;
        bool connectAToB;
        bool expected;
    };
    const Case cases[] = {
        {oneKind, 11, 3, false, true},      // found along the first path
        {oneKind, 37, 3, false, false},     // more than the board holds
        {deepRegion, 3, 37, true, false},   // two tiles of 'a' at most, the region never reaches 37
        {deepRegion, 3, 19, true, true},    // one 'a' and the whole region
        {deepRegion, 3, 20, true, false},   // the 'a' tiles lie apart: one of them and the region at most
        {deepRegion, 3, 37, false, false},  // without the connection every component is small
    };
    for (const Case& c : cases) {
        Layout({c.rows[0], c.rows[1], c.rows[2], c.rows[3], c.rows[4], c.rows[5]});
        for (PUZZLE_ID id : {2, 3, 4, 5}) minimum(id, c.minimumOthers);
        minimum(1, c.minimumA);
        ConnectionInfo* connections = config->GetGlobalPuzzleDefinition(1)->GetConnectionInfo();
        if (c.connectAToB)
            connections->AddPuzzleConnection(2);
        else
            connections->RemovePuzzleConnection(2);
        EXPECT_EQ(mpBoard->IsAnyMovePossible(), c.expected)
            << c.rows[0] << " a:" << c.minimumA << " others:" << c.minimumOthers << " connected:" << c.connectAToB;
    }
    // A third 'a' between two others makes the short chain.
    minimum(2, 37);
    // Cell (4, 4) touches the 'a' tiles at (3, 5) and (3, 3) diagonally, which makes a chain of
    // three that needs no 'b' and so avoids the minimum of 37.
    At(4, 4)->ChangeType(1);
    EXPECT_TRUE(mpBoard->IsAnyMovePossible());
    config->GetGlobalPuzzleDefinition(1)->GetConnectionInfo()->RemovePuzzleConnection(2);

    // The long chain of one kind: reached on the full board, not past a component's size.
    Layout({oneKind[0], oneKind[1], oneKind[2], oneKind[3], oneKind[4], oneKind[5]});
    config->GetGlobalPuzzleDefinition(1)->SetNextPuzzleCount(30);
    EXPECT_TRUE(mpBoard->IsLongChainForPuzzleTypePossible(1));
    // The 'a' tiles in the top left corner form one component of five, three in row 5 and two in
    // row 4, and a single path can visit them all. A count of 6 is therefore out of reach and 5 is
    // just met.
    Layout({"aaabcd", "aabcde", "bcdeab", "cdeabc", "deabcd", "eabcde"});
    config->GetGlobalPuzzleDefinition(1)->SetNextPuzzleCount(6);
    EXPECT_FALSE(mpBoard->IsLongChainForPuzzleTypePossible(1));
    config->GetGlobalPuzzleDefinition(1)->SetNextPuzzleCount(5);
    EXPECT_TRUE(mpBoard->IsLongChainForPuzzleTypePossible(1));
}

TEST_F(Chains, ShuffleKeepsTheFixedCellAndFillsEveryOther) {
    Puzzle* fixed = At(2, 3);
    std::set<Puzzle*> before;
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) before.insert(At(column, row));
    engine::Vec2 point = mpBoard->GetPositionForPuzzle(2, 3) + engine::Vec2(0.f, 50.f);
    // Cells to keep are named by column * 6 + row, so column 2, row 3 is 15. The grid is
    // rearranged within this call, while the tiles take time to move to their new places.
    mpBoard->ShuffleBoard(point, {2 * 6 + 3});
    EXPECT_TRUE(mpBoard->IsShuffling());
    EXPECT_EQ(At(2, 3), fixed);
    std::set<Puzzle*> after;
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            ASSERT_NE(At(column, row), nullptr);
            // The grid and the tile each record the position, and a shuffle that updated only one
            // of them would leave them disagreeing.
            EXPECT_EQ(At(column, row)->GetColumn(), column);
            EXPECT_EQ(At(column, row)->GetRow(), row);
            after.insert(At(column, row));
        }
    // The same 36 tiles as before: with 36 cells, equal sets mean that none was lost, replaced or
    // placed twice.
    EXPECT_EQ(after, before);
    mWorld.Harness().runFor(0.9f);  // the longest scatter ends at 0.864 s
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            engine::Vec2 position = At(column, row)->getPosition();
            engine::Vec2 cell = mpBoard->GetPositionForPuzzle(column, row);
            EXPECT_NEAR(position.x, cell.x, 0.01f);
            EXPECT_NEAR(position.y, cell.y, 0.01f);
        }
    // The tiles have arrived at 0.9 s but the flag is still up; it drops by 1.1 s. Code waiting
    // for the shuffle to end must go by the flag and not by the positions.
    EXPECT_TRUE(mpBoard->IsShuffling());
    mWorld.Harness().runFor(0.2f);
    EXPECT_FALSE(mpBoard->IsShuffling());
}

}  // namespace
