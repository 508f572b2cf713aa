/*
 * Follows a board from creation through its first fill to cleanup and destruction, with checks of
 * input switching and popup events on the way. Most cases get their board from
 * BoardScene::sceneWithRuleset, while the centring case initialises SizedFarm boards directly to
 * vary the grid size. SampleWorld supplies the ruleset and the harness whose steps let time pass
 * and let released scenes go. Where ownership matters, a case holds its own reference to a scene
 * or tile, so that counts and parents can still be read after the board has let go.
 */
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardSave.h"
#include "board/BoardTestSupport.h"
#include "board/ChalkLine.h"
#include "board/PuzzleFactory.h"
#include "core/events/VRNEvent.h"
#include "engine/input/EventDispatcher.h"
#include "harness/LogCapture.h"
#include "modes/field/FarmBoard.h"
#include "modes/mine/MineBoard.h"
#include "ui/popups/SRPopup.h"

namespace {

using boardtest::SampleWorld;

// A field board of a given grid size, built the way createWithRuleset builds one.
class SizedFarm : public FarmBoard {
public:
    // The sizes are stored before init is called, so the two overrides already answer correctly
    // when the board lays itself out.
    SizedFarm(int columns, int rows) : miColumns(columns), miRows(rows) {}
    int GetColumnsCount() const override { return miColumns; }
    int GetRowsCount() const override { return miRows; }
    int miColumns;
    int miRows;
};

// Counts the events of one type sent while the action runs. Each call has its own counter and
// listener, so calls can be nested to count two types over the same action, as the cleanup case
// does.
int CountEvents(VRNEventType type, const std::function<void()>& action) {
    int count = 0;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++count;
        return false;
    });
    registerListener(&listener, type);
    action();
    return count;
}

TEST(BoardCreation, ModesAndTheCurrentBoard) {
    SampleWorld world;
    // Neither of these two modes has a board of its own, so creation yields null and not some
    // default board.
    EXPECT_EQ(Board::createWithRuleset(nullptr, kBoardModeAny, world.Ruleset()), nullptr);
    EXPECT_EQ(Board::createWithRuleset(nullptr, kBoardModeVillage, world.Ruleset()), nullptr);
    BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeMine, kSceneTypeNone, world.Ruleset(), -1);
    // Keeps the scene, and the board in it, alive through the checks until the matching release
    // below.
    scene->retain();
    Board* board = scene->GetBoard();
    ASSERT_NE(dynamic_cast<MineBoard*>(board), nullptr);
    EXPECT_EQ(Board::GetCurrentBoard(), board);
    EXPECT_EQ(board->getParent(), scene);
    EXPECT_EQ(board->getLocalZOrder(), 1);
    EXPECT_EQ(board->GetState(), BOARD_STATE_NONE);
    EXPECT_TRUE(board->IsInputEnabled());
    EXPECT_TRUE(board->mbSavingEnabled);
    EXPECT_EQ(board->GetCurrentSave()->GetDocumentName(), "Board/currBoard.vrn");
    EXPECT_EQ(board->GetPreviousSave()->GetDocumentName(), "Board/prevBoard.vrn");
    EXPECT_EQ(board->GetChalkLine()->getLocalZOrder(), 100);
    EXPECT_EQ(board->GetToolGraphicsNode()->getLocalZOrder(), 64);
    // Every mine border piece carries 1 to 5 stones.
    ASSERT_EQ(board->GetBackground()->getChildrenCount(), 4u);
    for (engine::Node* piece : board->GetBackground()->getChildren()) {
        EXPECT_GE(piece->getChildrenCount(), 1u);
        EXPECT_LE(piece->getChildrenCount(), 5u);
    }
    EXPECT_EQ(board->GetBackground()->getLocalZOrder(), 110);
    scene->release();
    // The current board is asked for after a step, once the released scene has had its chance to
    // be destroyed.
    world.Harness().step();
    EXPECT_EQ(Board::GetCurrentBoard(), nullptr);  // never left pointing at a freed board
}

// One grid size with the border copy and first cell it should give. Without a copy the two scales
// are not read, so the full grid leaves them at zero.
struct CentringCase {
    int columns, rows;
    bool copy;
    float scaleX, scaleY;
    float cellX, cellY;
};

TEST(BoardCreation, FieldCentringAndBorderCopy) {
    SampleWorld world;
    // A missing column moves the first cell 50 to the right and a missing row moves it 50 up, half
    // a cell each, which keeps the grid centred: 4 by 4 gives 50 + 2 * 50 = 150 and 0 + 2 * 50 =
    // 100. The copy shrinks to 0.88 only along a side that is short of six, and its vertical scale
    // is negative in all cases, which mirrors it.
    const CentringCase cases[] = {
        {6, 6, false, 0.f, 0.f, 50.f, 0.f},
        {5, 6, true, 0.88f, -1.f, 100.f, 0.f},
        {6, 5, true, 1.f, -0.88f, 50.f, 50.f},
        {4, 4, true, 0.88f, -0.88f, 150.f, 100.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        auto* board = new SizedFarm(c.columns, c.rows);
        // No scene owns these boards. The autorelease pool holds the one reference, and the
        // cleanup at the end of each turn is called by hand.
        board->autorelease();
        ASSERT_TRUE(board->init(nullptr, kBoardModeField, world.Ruleset()));
        EXPECT_EQ(board->GetBackground()->getPosition(), engine::Vec2(300.f, 300.f));
        EXPECT_FLOAT_EQ(board->GetBackground()->getScale(), 1.15f);
        EXPECT_EQ(board->GetBorder()->getContentSize(), engine::Size(600.f, 600.f));
        EXPECT_EQ(board->GetBorder()->getLocalZOrder(), 55);
        size_t pieces = board->GetBorder()->getChildrenCount();
        // Four border pieces, plus the copy as a fifth child when the grid is smaller than 6 by 6.
        EXPECT_EQ(pieces, c.copy ? 5u : 4u);
        if (c.copy) {
            engine::Node* copy = nullptr;
            // The copy is recognised by its z-order of -1, which puts it behind the other pieces.
            for (engine::Node* child : board->GetBorder()->getChildren())
                if (child->getLocalZOrder() == -1) copy = child;
            ASSERT_NE(copy, nullptr);
            EXPECT_FLOAT_EQ(copy->getScaleX(), c.scaleX);
            EXPECT_FLOAT_EQ(copy->getScaleY(), c.scaleY);
            // The copy is one node that carries all four pieces again, so a single scale fits the
            // whole inner border.
            EXPECT_EQ(copy->getChildrenCount(), 4u);
        }
        EXPECT_EQ(board->GetPositionForPuzzle(0, 0), engine::Vec2(c.cellX, c.cellY));
        board->CleanupBeforeDestructor();
    }
}

// Each switch is made twice in a row, because callers may ask for a state the board is already in.
// The repeat must be harmless and leave the flag as asked.
TEST(BoardInput, ListenerSwitchIsIdempotent) {
    SampleWorld world;
    BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, world.Ruleset(), -1);
    Board* board = scene->GetBoard();
    board->SetInputEnabled(true);
    board->SetInputEnabled(true);
    EXPECT_TRUE(board->IsInputEnabled());
    board->SetInputEnabled(false);
    board->SetInputEnabled(false);
    EXPECT_FALSE(board->IsInputEnabled());
}

TEST(BoardLife, CleanupTwiceSendsItsEventsTwiceAndReleasesOnce) {
    SampleWorld world;
    BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, world.Ruleset(), -1);
    scene->retain();
    Board* board = scene->GetBoard();
    Puzzle* corner = board->GetPuzzle(0, 0);
    ASSERT_NE(corner, nullptr);
    // This reference keeps the tile alive after the cleanup, so its count can be read. It is
    // included in the count taken next.
    corner->retain();
    unsigned before = corner->getReferenceCount();
    // The inner call runs both cleanups and counts the resets, while the outer one counts the
    // validations sent during the same two cleanups.
    int validate = CountEvents(kVRNEventValidateEndYearChallenges, [&] {
        int reset = CountEvents(kVRNEventResetOneYearChallenges, [&] {
            board->CleanupBeforeDestructor();
            board->CleanupBeforeDestructor();
        });
        EXPECT_EQ(reset, 2);
    });
    EXPECT_EQ(validate, 2);
    EXPECT_EQ(corner->getReferenceCount(), before - 1);  // the grid's reference, once
    EXPECT_EQ(board->GetPuzzle(0, 0), nullptr);
    EXPECT_EQ(Board::GetCurrentBoard(), nullptr);
    // A cleaned board can still be asked for its tiles and factory, and answers null for both.
    EXPECT_EQ(board->GetFactory(), nullptr);
    corner->release();
    scene->release();
}

// The scene is never run here: the tiles must be in their cells, at their final positions, as soon
// as the scene has been created.
TEST(BoardLife, FirstFillPlacesOneTileOfTheFactorysKindsPerCell) {
    SampleWorld world;
    BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, world.Ruleset(), -1);
    Board* board = scene->GetBoard();
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            Puzzle* puzzle = board->GetPuzzle(column, row);
            ASSERT_NE(puzzle, nullptr);
            EXPECT_EQ(puzzle->getParent(), board);
            EXPECT_EQ(puzzle->GetColumn(), column);
            EXPECT_EQ(puzzle->GetRow(), row);
            EXPECT_EQ(puzzle->getPosition(), board->GetPositionForPuzzle(column, row));
            EXPECT_TRUE(puzzle->IsInSelectableZOrder());
            EXPECT_TRUE(board->GetFactory()->GetPuzzleDefinitions().count(puzzle->GetPuzzleID()));
            // Rows 6 to 11 lie above the visible grid and must be empty after a first fill.
            EXPECT_EQ(board->GetPuzzle(column, row + 6), nullptr);
        }
    // The fill takes all that the factory made, so nothing is left over for a later refill.
    EXPECT_TRUE(board->GetFactory()->GetPool().empty());
}

TEST(BoardLife, AFillOverAFilledBoardTakesTheOldTilesAway) {
    SampleWorld world;
    BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, world.Ruleset(), -1);
    boardtest::RunBoardScene(world, scene);
    Board* board = scene->GetBoard();
    // Keeps one old tile alive over the second fill. Otherwise its parent and count could not be
    // read afterwards.
    engine::RefPtr<Puzzle> old(board->GetPuzzle(2, 3));
    // Counts the board's children and not its cells, since an old tile left on screen would no
    // longer be found through the grid.
    const auto tiles = [board]() {
        int count = 0;
        for (engine::Node* child : board->getChildren()) count += dynamic_cast<Puzzle*>(child) ? 1 : 0;
        return count;
    };
    // 6 by 6 cells. Had the old tiles stayed, the count after the second fill would be 72.
    ASSERT_EQ(tiles(), 36);
    board->StartFillBoard();
    EXPECT_EQ(tiles(), 36);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getReferenceCount(), 1u) << "only this case still holds the old tile";
}

TEST(BoardLife, DestroyedInTheMiddleOfARemovalReleasesEveryTile) {
    SampleWorld world;
    {
        BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, world.Ruleset(), -1);
        boardtest::RunBoardScene(world, scene);
        Board* board = scene->GetBoard();
        for (int column = 0; column < 3; ++column)
            board->RemovePuzzle(board->GetPuzzle(column, 0), false, false, 1.f, 0.f, false, 0);
        // Removed tiles wait in this list until their animation ends, so the scene change below
        // meets three tiles that are no longer plain grid tiles.
        EXPECT_EQ(board->GetPuzzlesWaitingForRemoval().size(), 3u);
        world.Harness().runFor(0.3f);  // mid-animation
        // Nothing here retains the scene, so replacing it lets the board go with its removals
        // unfinished. The steps let the director make the change and free the old scene.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        world.Harness().step();
        world.Harness().step();
    }
    EXPECT_EQ(Board::GetCurrentBoard(), nullptr);
    // The leak checks of the sanitizer build prove every tile was released.
}

TEST(BoardEvents, PopupDestroyedContinuesAnOpeningChest) {
    SampleWorld world;
    BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, world.Ruleset(), -1);
    Board* board = scene->GetBoard();
    // A bare popup that never opens: its override of SetInputEnabled does nothing, and the event
    // needs it only for its type.
    struct Popup : SRPopup {
        using SRPopup::SRPopup;
        void SetInputEnabled(bool) override {}
    };
    // The popup lives on the stack, so the pointer in the event is good only until this lambda
    // returns.
    auto destroyed = [&](SRPopupType type) {
        Popup popup(scene, type);
        sendEvent(new VRNEvent("popup", kVRNEventPopupDestroyed, new VRNEventData<SRPopup*>(&popup)));
    };
    board->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    // While the board waits for input, the end of a popup must not move it on.
    destroyed(kSRPopupTypePuzzleDiscovery);
    EXPECT_EQ(board->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    // In this state the board is held up by the popup, and its end is what carries the play
    // further.
    board->ChangeState(BOARD_STATE_OPENING_CHEST);
    destroyed(kSRPopupTypeChestOpened);
    // 9 runs the (empty) obstacle chain down to waiting for input.
    EXPECT_EQ(board->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
}

}  // namespace
