// A field board of the sample world played with real touches through the dispatcher: filled from
// a seed, a chain found by searching the grid, traced and released, collected, refilled, and back
// to waiting for input; and a board without moves that the field clears.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/ChalkLine.h"
#include "board/PuzzleFactory.h"
#include "core/effects/CustomShaderManager.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "harness/EventLog.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"

namespace {

using boardtest::SampleWorld;

// The board enters the started state and takes one step, which brings it to waiting for input
// without the test setting that state itself. Tests then touch it at world points and read pixels
// at the same points.
class FieldPlay : public ::testing::Test {
protected:
    void SetUp() override {
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = mpScene->GetBoard();
        mpBoard->ChangeState(BOARD_STATE_STARTED);
        mWorld.Harness().step();
    }
    // A chain of `length` tiles the board accepts, found by a depth-first search of the grid.
    std::vector<Puzzle*> FindChain(size_t length) {
        std::vector<Puzzle*> chain;
        // Held in a std::function because a lambda cannot call itself by name. A call either
        // reaches the wanted length or tries the legal next tiles in turn; a tile that leads
        // nowhere is popped, so the caller gets its chain back unchanged.
        std::function<bool()> extend = [&]() {
            if (chain.size() >= length) return true;
            // A move is itself a list; its front is the tile that would join the chain.
            for (const auto& move : mpBoard->GetAllLegalMovesForChain(chain)) {
                chain.push_back(move.front());
                if (extend()) return true;
                chain.pop_back();
            }
            return false;
        };
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) {
                // Start tiles are tried column by column, so the search order is fixed. If no
                // start works the result is empty, which is why the tests assert the size before
                // they use the tiles.
                chain = {mpBoard->GetPuzzle(column, row)};
                if (extend()) return chain;
            }
        return {};
    }
    // Turns a tile's position on the board into world coordinates, which serve both as touch
    // points and as pixels to read from a screenshot.
    engine::Vec2 ScreenPoint(const Puzzle* puzzle) { return mpBoard->convertToWorldSpace(puzzle->GetTruePosition()); }
    // A comparison counts as 0 or 1, so a full board of 6 by 6 gives 36.
    int CountFilledCells() {
        int filled = 0;
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) filled += mpBoard->GetPuzzle(column, row) != nullptr;
        return filled;
    }
    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
};

TEST_F(FieldPlay, AChainTracedWithTouchesIsCollectedAndTheBoardRefills) {
    ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    ASSERT_TRUE(mpBoard->IsInputEnabled());
    std::vector<Puzzle*> chain = FindChain(3);
    ASSERT_EQ(chain.size(), 3u) << "the seeded board holds a chain of three";
    engine::Vec2 firstCell = ScreenPoint(chain.front());
    engine::Vec2 outside(900.f, 700.f);  // beyond the board, the scene's clear colour

    // Taken before the first touch, as the baseline for the dimming, the chain line and their
    // disappearance later on.
    auto before = testsupport::screenshotRunningScene("field_board_before_chain");
    engine::Color4B tileBefore = before->readPixel(static_cast<int>(firstCell.x), static_cast<int>(firstCell.y));
    engine::Color4B cleared = before->readPixel(static_cast<int>(outside.x), static_cast<int>(outside.y));
    EXPECT_NE(tileBefore.r + tileBefore.g + tileBefore.b, cleared.r + cleared.g + cleared.b) << "a tile is drawn";
    for (const Puzzle* puzzle : chain) {
        engine::Vec2 at = ScreenPoint(puzzle);
        engine::Color4B same = before->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_EQ(same.r, tileBefore.r) << "tiles of one kind share their picture";
    }
    // Half way between the first two chained tiles: the chain line passes there while tracing.
    engine::Vec2 between = (firstCell + ScreenPoint(chain[1])) * 0.5f;
    engine::Color4B betweenBefore = before->readPixel(static_cast<int>(between.x), static_cast<int>(between.y));

    // Listens before the touch starts, so that the counts cover the whole gesture and the refill
    // after it.
    EventLog events({kVRNEventPuzzleChained, kVRNEventPuzzlesCollected, kVRNEventPuzzlesMoveDone,
                     kVRNEventCollectCancelled, kVRNEventRefreshToolsUsability});
    int creditedBefore = mpScene->GetPuzzlesCollected();

    testsupport::touchDown(firstCell);
    // Starts at 1 because the touch down has already put the first tile into the chain. Moving on
    // one tile at a time, with a step between, gives a chain of 3 and a line of 2 segments.
    for (size_t i = 1; i < chain.size(); ++i) {
        testsupport::touchMove(ScreenPoint(chain[i]));
        mWorld.Harness().step();
    }
    ASSERT_EQ(mpBoard->GetChain().size(), 3u);
    EXPECT_EQ(mpBoard->GetChain().back()->GetTouchState(), kTouchStateChainHead);
    EXPECT_EQ(mpBoard->GetChalkLine()->GetSegments().size(), 2u);
    EXPECT_FALSE(mpBoard->GetChalkLine()->IsGrey());
    EXPECT_TRUE(mpBoard->IsBackgroundShaded());
    auto during = testsupport::screenshotRunningScene("field_board_during_chain");
    engine::Color4B betweenDuring = during->readPixel(static_cast<int>(between.x), static_cast<int>(between.y));
    // Adds the three colour channels and leaves alpha out, so two pixels can be compared by one
    // number.
    auto brightness = [](const engine::Color4B& c) { return c.r + c.g + c.b; };
    // Greyed tiles and the background are drawn dimmed; tiles that may still join keep their look.
    int greyed = 0;
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            Puzzle* puzzle = mpBoard->GetPuzzle(column, row);
            if (std::find(chain.begin(), chain.end(), puzzle) != chain.end()) continue;
            // Dimming is looked at above the tile's mark (on its shape or the shaded ground), its
            // look kept at its middle.
            const bool greyedTile = puzzle->GetTouchState() == kTouchStateNotSelectable;
            engine::Vec2 at = ScreenPoint(puzzle) + engine::Vec2(0.f, greyedTile ? 22.f : 0.f);
            int was = brightness(before->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)));
            int now = brightness(during->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)));
            if (greyedTile) {
                ++greyed;
                // Less than half is demanded: a tile that summed to 300 must now stay below 150.
                EXPECT_LT(now * 2, was) << "a greyed tile is dimmed at " << column << "," << row;
            } else {
                EXPECT_EQ(now, was) << "a selectable tile keeps its look at " << column << "," << row;
            }
        }
    // Without this check the loop would also pass on a board where nothing was dimmed.
    EXPECT_GT(greyed, 0);
    // The gap between two cells away from the chain shows the background.
    engine::Vec2 gap;
    // A gap.x of 0 means that none is found yet, so both loops end at the first hit. Columns stop
    // at 4 because the pair reaches one column further.
    for (int column = 0; column < 5 && gap.x == 0.f; ++column)
        for (int row = 0; row < 6 && gap.x == 0.f; ++row) {
            Puzzle* left = mpBoard->GetPuzzle(column, row);
            Puzzle* right = mpBoard->GetPuzzle(column + 1, row);
            if (std::find(chain.begin(), chain.end(), left) == chain.end() &&
                std::find(chain.begin(), chain.end(), right) == chain.end())
                gap = (ScreenPoint(left) + ScreenPoint(right)) * 0.5f;
        }
    int gapBefore = brightness(before->readPixel(static_cast<int>(gap.x), static_cast<int>(gap.y)));
    EXPECT_LT(brightness(during->readPixel(static_cast<int>(gap.x), static_cast<int>(gap.y))) * 2, gapBefore)
        << "the background is shaded";
    EXPECT_NE(betweenDuring.r + betweenDuring.g + betweenDuring.b, betweenBefore.r + betweenBefore.g + betweenBefore.b)
        << "the chain line is drawn between the chained tiles";

    // The release is handled within the call: events, state and the emptied line are checked
    // without a step in between. The three chained events include one for the first tile, from the
    // touch down.
    testsupport::touchUp(ScreenPoint(chain.back()));
    EXPECT_EQ(events.count(kVRNEventPuzzleChained), 3);
    EXPECT_EQ(events.count(kVRNEventCollectCancelled), 0);
    EXPECT_EQ(events.count(kVRNEventPuzzlesCollected), 1);
    EXPECT_EQ(events.count(kVRNEventPuzzlesMoveDone), 1);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_SPAWNING_NEW_PUZZLES);
    EXPECT_FALSE(mpBoard->IsInputEnabled());
    EXPECT_TRUE(mpBoard->GetChalkLine()->GetPoints().empty());

    // By now the refill has ended. The checks below make sure that nothing is left over from the
    // chain: tiles waiting for removal, shading, touch states or tiles off their cells.
    mWorld.Harness().runFor(1.5f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_TRUE(mpBoard->IsInputEnabled());
    EXPECT_EQ(CountFilledCells(), 36);
    EXPECT_EQ(mpScene->GetPuzzlesCollected(), creditedBefore + 3);
    EXPECT_TRUE(mpBoard->GetPuzzlesWaitingForRemoval().empty());
    EXPECT_GE(events.count(kVRNEventRefreshToolsUsability), 1);
    EXPECT_FALSE(mpBoard->IsBackgroundShaded());
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            Puzzle* puzzle = mpBoard->GetPuzzle(column, row);
            EXPECT_EQ(puzzle->getPosition(), mpBoard->GetPositionForPuzzle(column, row));
            EXPECT_EQ(puzzle->GetTouchState(), kTouchStateNormal);
        }
    auto after = testsupport::screenshotRunningScene("field_board_after_chain");
    // The gap shows background, whose look does not depend on which tiles arrived, so an exact
    // match can be asked for.
    EXPECT_EQ(brightness(after->readPixel(static_cast<int>(gap.x), static_cast<int>(gap.y))), gapBefore)
        << "the shading is gone";
    engine::Color4B betweenAfter = after->readPixel(static_cast<int>(between.x), static_cast<int>(between.y));
    EXPECT_NE(betweenAfter.r + betweenAfter.g + betweenAfter.b, betweenDuring.r + betweenDuring.g + betweenDuring.b)
        << "the line is gone";
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            engine::Vec2 at = ScreenPoint(mpBoard->GetPuzzle(column, row));
            engine::Color4B pixel = after->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_NE(pixel.r + pixel.g + pixel.b, cleared.r + cleared.g + cleared.b) << "every cell shows a tile";
        }
}

TEST_F(FieldPlay, ATooShortChainIsCancelled) {
    std::vector<Puzzle*> chain = FindChain(2);
    ASSERT_EQ(chain.size(), 2u);
    EventLog events({kVRNEventCollectCancelled, kVRNEventPuzzlesCollected});
    testsupport::touchDown(ScreenPoint(chain[0]));
    testsupport::touchMove(ScreenPoint(chain[1]));
    // Two tiles are below the smallest group of 3, so the line is grey and the release cancels
    // instead of collecting.
    EXPECT_TRUE(mpBoard->GetChalkLine()->IsGrey());
    testsupport::touchUp(ScreenPoint(chain[1]));
    EXPECT_EQ(events.count(kVRNEventCollectCancelled), 1);
    EXPECT_EQ(events.count(kVRNEventPuzzlesCollected), 0);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    // The cancelled chain leaves its tiles in place, so the board is still full without a refill.
    EXPECT_EQ(CountFilledCells(), 36);
}

TEST_F(FieldPlay, ABoardWithoutMovesIsClearedByTheField) {
    Config* config = Config::GetInstance();
    std::vector<PuzzleDefinition*> kinds;
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) kinds.push_back(config->GetGlobalPuzzleDefinition(id));
    // No chain can hold 40 tiles on 36 cells, so this blocks the board however its tiles lie,
    // without arranging them by hand.
    for (PuzzleDefinition* kind : kinds) kind->SetMinGroup(40);
    EXPECT_FALSE(mpBoard->IsAnyMovePossible());
    EventLog events(
        {kVRNEventBoardBlocked, kVRNEventBoardBlockResolved, kVRNEventPuzzlesCollected, kVRNEventPuzzlesMoveDone});
    mpBoard->ChangeState(BOARD_STATE_NO_MORE_MOVES);
    EXPECT_EQ(events.count(kVRNEventBoardBlocked), 1);
    // The block is announced at once; the clearing follows within the next 1.05 seconds and counts
    // as one collection.
    EXPECT_EQ(events.count(kVRNEventPuzzlesCollected), 0);
    mWorld.Harness().runFor(1.05f);
    EXPECT_EQ(events.count(kVRNEventPuzzlesCollected), 1);
    EXPECT_EQ(events.count(kVRNEventPuzzlesMoveDone), 0);  // the field's remedy costs no move
    EXPECT_EQ(events.count(kVRNEventBoardBlockResolved), 0);
    // Lowered between the clearing and the end of the refill. Left at 40, the new tiles would
    // again allow no move and the board would stay blocked.
    for (PuzzleDefinition* kind : kinds) kind->SetMinGroup(3);
    mWorld.Harness().runFor(1.f);
    EXPECT_EQ(events.count(kVRNEventBoardBlockResolved), 1);
    // The first and last entries frame the sequence: blocked, then the collection, then resolved.
    EXPECT_EQ(events.kinds().front(), kVRNEventBoardBlocked);
    EXPECT_EQ(events.kinds().back(), kVRNEventBoardBlockResolved);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(CountFilledCells(), 36);
    auto cleared = testsupport::screenshotRunningScene("field_board_after_no_moves");
    EXPECT_TRUE(cleared != nullptr);
}

}  // namespace
