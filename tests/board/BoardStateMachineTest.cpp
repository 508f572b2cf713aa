/*
 * Drives the state machine of a 6 by 6 field board and checks which states it enters, in what
 * order and after how much simulated time. The fixture builds a board scene with its delayed start
 * called off, so each case begins at BOARD_STATE_NONE and asks for the changes itself. Sequences
 * are read back from the board's log lines, while the resting state, the input flag and the
 * obstacle and morpher lists are read from the board. Time moves through the harness, so the spans
 * in the cases are chosen around the board's own delays.
 */
#include <gtest/gtest.h>

#include "almanac/PuzzleDiscoveryPopup.h"
#include "board/AwaitingAction.h"
#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "core/gameactions/ActionDesc.h"
#include "data/PuzzleDefinition.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/LogCapture.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Profile.h"
#include "ui/popups/SRPopup.h"

namespace {

using boardtest::SampleWorld;

// A time source the case can set by hand; the board reads it once TimeFlowBar::mpInstance points
// to it. With miMax at 10, a miTime of 10 means the time is up and 3 leaves time to play.
class FixedBar : public TimeFlowBar {
public:
    int GetTime() const override { return miTime; }
    int GetMaxTime() const override { return miMax; }
    int GetCurrentSeason() const override { return 1; }
    int miTime = 0;
    int miMax = 10;
};

class Machine : public ::testing::Test {
protected:
    void SetUp() override {
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        // Stops the pending state change before it lets a second pass. Without that the board
        // would start by itself and the cases could not count on BOARD_STATE_NONE.
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = mpScene->GetBoard();
    }
    // The states entered from now on, in order.
    std::vector<BoardState> Trace(std::function<void()> action, float seconds) {
        std::vector<BoardState> states;
        // Opened before the action runs, so that states entered inside the call itself are
        // recorded too. Each trace has its own capture and starts empty.
        testsupport::LogCapture log;
        action();
        mWorld.Harness().runFor(seconds);
        for (const std::string& line : log.lines()) {
            const std::string prefix = "Changing board state to BOARD_STATE_";
            // rfind with position 0 can match only at the very start of the line, so this is a
            // prefix test that skips all other log output.
            if (line.rfind(prefix, 0) != 0) continue;
            // Turns the logged name back into its value by trying 0 to 20. A state numbered above
            // 20, or one that is entered without a log line, does not show up in a trace.
            for (int s = 0; s <= 20; ++s)
                if (line.substr(prefix.size()) == GetBoardStateName(static_cast<BoardState>(s)))
                    states.push_back(static_cast<BoardState>(s));
        }
        return states;
    }
    SampleWorld mWorld;
    // Neither pointer is owned here. The scene and its board go when the destructor of mWorld
    // replaces the running scene.
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
};

// The whole list is compared, so an added, lost or swapped step fails. The shuffle and
// no-more-moves states are ordinary steps of the chain and not signs of a stuck board: the same
// run ends waiting for input.
TEST_F(Machine, StartRunsTheObstacleChainToWaitingForInput) {
    std::vector<BoardState> states = Trace([&] { mpBoard->ChangeState(BOARD_STATE_STARTED); }, 0.f);
    const std::vector<BoardState> expected = {
        BOARD_STATE_STARTED,
        BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES,
        BOARD_STATE_UPDATING_MORPHERS,
        BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS,
        BOARD_STATE_UPDATING_OBSTACLES_CHANGERS,
        BOARD_STATE_CLEANUP_OBSTACLES,
        BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING,
        BOARD_STATE_UPDATING_OBSTACLES_GAS_COLORIZING,
        BOARD_STATE_SHUFFLE_BOARD_IF_NEEDED,
        BOARD_STATE_NO_MORE_MOVES,
        BOARD_STATE_CLEANUP_AFTER_MOVE,
        BOARD_STATE_WAITING_FOR_INPUT,
    };
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(mpBoard->IsInputEnabled());
    // A board rebuilt from a save goes straight to the end-of-board check.
    mpBoard->mbRestored = true;
    // The same request now gives two entries instead of twelve: the ten steps between start and
    // waiting are skipped.
    states = Trace([&] { mpBoard->ChangeState(BOARD_STATE_STARTED); }, 0.f);
    EXPECT_EQ(states, (std::vector<BoardState>{BOARD_STATE_STARTED, BOARD_STATE_WAITING_FOR_INPUT}));
}

TEST_F(Machine, RefillWaitsForItsTimeThenTheDiscoveryStep) {
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    // The three lowest tiles of column 0, whatever kinds the fill gave them. ActualCollection is
    // called directly, so no touch and no minimum length come into play.
    std::vector<Puzzle*> chain = {mpBoard->GetPuzzle(0, 0), mpBoard->GetPuzzle(0, 1), mpBoard->GetPuzzle(0, 2)};
    mpBoard->ActualCollection(&chain, 1, true);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_SPAWNING_NEW_PUZZLES);
    EXPECT_FALSE(mpBoard->IsInputEnabled());
    mWorld.Harness().runFor(0.5f);  // refill 0.45 s + 0.1 s not yet over
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_SPAWNING_NEW_PUZZLES);
    // 0.6 s in total, just past the 0.55 s at which the refill hands over.
    mWorld.Harness().runFor(0.1f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_TRUE(mpBoard->IsInputEnabled());
    // Looks at the whole column and not just at the three emptied cells, because tiles above a gap
    // have to end up in a cell as well.
    for (int row = 0; row < 6; ++row) EXPECT_NE(mpBoard->GetPuzzle(0, row), nullptr) << row;
}

// There is one pending change at a time. At 0.3 s the first request, due at 0.2 s, would have
// fired, yet the state is still NONE; at 0.5 s the second, due at 0.4 s, has.
TEST_F(Machine, OnlyTheLaterOfTwoDelayedChangesFires) {
    mpBoard->ChangeStateWithDelay(BOARD_STATE_FINISHED, 0.2f);
    mpBoard->ChangeStateWithDelay(BOARD_STATE_WAITING_FOR_INPUT, 0.4f);
    mWorld.Harness().runFor(0.3f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_NONE);
    mWorld.Harness().runFor(0.2f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    // An awaiting action cancels a pending change.
    mpBoard->ChangeStateWithDelay(BOARD_STATE_DISCOVERING_NEW_PUZZLES, 0.1f);
    ActionDesc triangle{62, 2.f, 0.f};
    mpBoard->SetAwaitingAction(&triangle);
    // Well past the 0.1 s of the pending change, so the tool state would have been overwritten had
    // the change survived.
    mWorld.Harness().runFor(0.3f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL);
}

// While paused, ChangeState leaves the current state alone and only records the request in a
// single slot, so FINISHED is overwritten by WAITING_FOR_INPUT. Resuming applies what is recorded
// and empties the slot, which makes a second resume harmless.
TEST_F(Machine, PauseKeepsTheLastRequest) {
    mpBoard->ChangeState(BOARD_STATE_USING_TOOL);
    mpBoard->SetPaused(true);
    mpBoard->ChangeState(BOARD_STATE_FINISHED);
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_USING_TOOL);
    EXPECT_EQ(mpBoard->GetDeferredState(), BOARD_STATE_WAITING_FOR_INPUT);
    mpBoard->ResumeBoard();
    EXPECT_FALSE(mpBoard->IsPaused());
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(mpBoard->GetDeferredState(), BOARD_STATE_NONE);
    mpBoard->ResumeBoard();  // nothing recorded: nothing happens
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
}

TEST_F(Machine, AChestKeepsTheBoardOpeningUntilItsPopupGoes) {
    struct Popup : SRPopup {
        using SRPopup::SRPopup;
        // Emptied so that input switching does nothing on this bare popup, which serves only as an
        // entry on the scene's stack.
        void SetInputEnabled(bool) override {}
    } popup(mpScene, kSRPopupTypeChestOpened);
    // On the stack before the chest state and the collection. With no popup there the board would
    // go on by itself after the refill, as the next case shows.
    mpScene->AddPopupToStack(&popup);
    mpBoard->ChangeState(BOARD_STATE_OPENING_CHEST);
    std::vector<Puzzle*> chain = {mpBoard->GetPuzzle(1, 0), mpBoard->GetPuzzle(1, 1), mpBoard->GetPuzzle(1, 2)};
    mpBoard->ActualCollection(&chain, 1, true);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_OPENING_CHEST);
    // Longer than the 0.55 s refill, so it is the popup and not the refill that still holds the
    // board.
    mWorld.Harness().runFor(1.f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_OPENING_CHEST);
    // The popup leaves the stack first and the event follows; the event is what moves the board
    // on.
    mpScene->RemovePopupFromStack(&popup);
    std::vector<BoardState> states = Trace(
        [&] { sendEvent(new VRNEvent("popup", kVRNEventPopupDestroyed, new VRNEventData<SRPopup*>(&popup))); }, 0.f);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), BOARD_STATE_UPDATING_MORPHERS);  // the move skips discovery and immovables
    EXPECT_EQ(states.back(), BOARD_STATE_WAITING_FOR_INPUT);
}

// A chest or present whose popup cannot be shown (no treasure, a reward without a popup, a popup
// that cannot be built) does not hold the board: it goes on after the refill as the popup's closing
// would, with a log line, and only once.
TEST_F(Machine, AnOpeningWithoutItsPopupGoesOnAfterTheRefill) {
    for (BoardState opening : {BOARD_STATE_OPENING_CHEST, BOARD_STATE_OPENING_PRESENT}) {
        mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
        // Covers both the state change and the collection, so the message is found whichever of
        // the two logs it.
        testsupport::LogCapture log;
        mpBoard->ChangeState(opening);
        std::vector<Puzzle*> chain = {mpBoard->GetPuzzle(2, 0), mpBoard->GetPuzzle(2, 1), mpBoard->GetPuzzle(2, 2)};
        mpBoard->ActualCollection(&chain, 1, true);
        EXPECT_EQ(mpBoard->GetState(), opening);
        EXPECT_TRUE(log.contains("the board goes on without it")) << opening;
        // Nothing is triggered here: the empty action only watches the board for 1 s while the
        // refill ends.
        std::vector<BoardState> states = Trace([] {}, 1.f);
        ASSERT_FALSE(states.empty()) << opening;
        EXPECT_EQ(states.front(), BOARD_STATE_UPDATING_MORPHERS);
        EXPECT_EQ(states.back(), BOARD_STATE_WAITING_FOR_INPUT);
        // Exactly one entry, since a second way of resuming would run the morphers twice for a
        // single move.
        EXPECT_EQ(std::count(states.begin(), states.end(), BOARD_STATE_UPDATING_MORPHERS), 1);
        EXPECT_TRUE(mpBoard->IsInputEnabled());
    }
}

// A present's tile shows in its discovery popup: the board waits for it after the refill, the tap
// unlocks the tile, and the popup's end moves the board on to the morphers.
TEST_F(Machine, AnOpenedPresentWaitsForItsDiscoveryThenGoesOnToTheMorphers) {
    constexpr PUZZLE_ID kGiven = 3;
    Profile::Create();
    Profile* profile = Profile::GetInstance();
    // The kind has to be locked beforehand, or the later check that the tap unlocks it would prove
    // nothing.
    profile->UnlockedPuzzles.erase(kGiven);
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    mpBoard->ChangeState(BOARD_STATE_OPENING_PRESENT);
    sendEvent(new VRNEventPresentOpened(kGiven));
    auto* popup = dynamic_cast<PuzzleDiscoveryPopup*>(mpScene->GetPopupFromStack(kSRPopupTypePuzzleDiscovery));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMode(), kPuzzleDiscoveryPopupModeGiven);
    std::vector<Puzzle*> chain = {mpBoard->GetPuzzle(2, 0), mpBoard->GetPuzzle(2, 1), mpBoard->GetPuzzle(2, 2)};
    mpBoard->ActualCollection(&chain, 1, true);
    // The refill is long over after 1.6 s, yet no morpher step may have been entered and the kind
    // must still be locked.
    std::vector<BoardState> states = Trace([] {}, 1.6f);
    EXPECT_EQ(std::count(states.begin(), states.end(), BOARD_STATE_UPDATING_MORPHERS), 0);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_OPENING_PRESENT);
    EXPECT_FALSE(profile->IsPuzzleUnlocked(kGiven));
    states = Trace(
        [&] {
            // A tap is a touch that begins and ends. The handlers are called directly with null
            // arguments, so it carries no position.
            popup->onTouchBegan(nullptr, nullptr);
            popup->onTouchEnded(nullptr, nullptr);
        },
        1.5f);
    EXPECT_TRUE(profile->IsPuzzleUnlocked(kGiven));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), BOARD_STATE_UPDATING_MORPHERS);
    EXPECT_EQ(states.back(), BOARD_STATE_WAITING_FOR_INPUT);
    Profile::Cleanup();
}

// Discoveries whose popup never comes (kinds without their pictures): each kind is shown and the
// board goes on to the obstacles.
TEST_F(Machine, DiscoveriesWithoutAPopupGoOnKindByKind) {
    Config* config = Config::GetInstance();
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Without the frame of its default picture a kind's discovery popup cannot be built. The cache
    // is a shared singleton, so the atlas is loaded again at the end.
    for (PUZZLE_ID id : {1, 2, 3, 4, 5})
        frames->removeSpriteFrameByName(config->GetGlobalPuzzleDefinition(id)->GetPngNameForDefaultGraphic());
    int asked = 0;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++asked;
        return false;
    });
    registerListener(&listener, kVRNEventShowPuzzleDiscoveryPopup);
    mpBoard->GetPuzzle(0, 0)->mbBushHidden = true;
    PUZZLE_ID hidden = mpBoard->GetPuzzle(0, 0)->GetPuzzleID();
    for (BoardState state : {BOARD_STATE_STARTED, BOARD_STATE_DISCOVERING_NEW_PUZZLES}) {
        mpBoard->AddRecentlyDiscoveredPuzzle(config->GetGlobalPuzzleDefinition(hidden));
        // The second kind must differ from the first for two discoveries to be pending: if the
        // hidden tile is of kind 1, kind 2 is taken, otherwise kind 1.
        mpBoard->AddRecentlyDiscoveredPuzzle(config->GetGlobalPuzzleDefinition(hidden == 1 ? 2 : 1));
        std::vector<BoardState> states = Trace([&] { mpBoard->ChangeState(state); }, 0.f);
        EXPECT_FALSE(mpBoard->HasAnyRecentlyDiscoveredPuzzles());
        // Three entries for two kinds: the request itself and one return to the state after each
        // kind. The last entry finds nothing left to show and goes on.
        EXPECT_EQ(std::count(states.begin(), states.end(), state), 3) << state;
        EXPECT_EQ(states.back(), BOARD_STATE_WAITING_FOR_INPUT);
        EXPECT_FALSE(mpBoard->GetPuzzle(0, 0)->mbBushHidden);
    }
    // Two kinds in each of two passes.
    EXPECT_EQ(asked, 4);
    unregisterListener(&listener, kVRNEventShowPuzzleDiscoveryPopup);
    frames->addSpriteFramesWithFile("Atlases/puzzles.plist");
}

TEST_F(Machine, EndOfTimeFinishesAndCollectsWhatIsFreeToCollect) {
    FixedBar* bar = new FixedBar();
    bar->autorelease();
    // The first reference goes to the autorelease pool and this one belongs to the case, so the
    // bar outlives a pool drain until the release at the end.
    bar->retain();
    TimeFlowBar::mpInstance = bar;
    bar->miTime = 10;
    // Without collectible tiles the board only finishes.
    std::vector<BoardState> states = Trace([&] { mpBoard->EndOfBoardCheck(); }, 0.f);
    EXPECT_EQ(states, (std::vector<BoardState>{BOARD_STATE_FINISHED}));
    EXPECT_EQ(mpScene->GetBoardFinishedRequests(), 1);
    // A lone coin short of its minimum group of 2 cannot be collected: the board only finishes.
    Puzzle* coin = mpBoard->GetPuzzle(2, 2);
    coin->ChangeType(20);
    ASSERT_EQ(coin->GetMinGroup(), 2);
    states = Trace([&] { mpBoard->EndOfBoardCheck(); }, 0.f);
    EXPECT_EQ(states, (std::vector<BoardState>{BOARD_STATE_FINISHED}));
    EXPECT_EQ(mpScene->GetBoardFinishedRequests(), 2);
    // Two coins side by side and an obstacle: collect mode saves the obstacles.
    Puzzle* second = mpBoard->GetPuzzle(2, 1);
    // The neighbour below the first coin, which brings the group to its minimum of 2 and so gives
    // the player something to collect.
    second->ChangeType(20);
    Puzzle* rat = mpBoard->GetPuzzle(3, 3);
    rat->ChangeType(34);
    mpBoard->TryToAddObstacle(rat);
    states = Trace([&] { mpBoard->EndOfBoardCheck(); }, 0.f);
    EXPECT_EQ(states, (std::vector<BoardState>{BOARD_STATE_FINISHED}));  // 20 logs nothing
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_COLLECTING_FREE_PUZZLES);
    // The rat has left the active list but is not lost: it is put aside while free tiles are
    // collected and comes back when the board finishes.
    EXPECT_TRUE(mpBoard->GetActiveObstacles().empty());
    EXPECT_EQ(coin->GetTouchState(), kTouchStateNormal);
    EXPECT_EQ(rat->GetTouchState(), kTouchStateNotSelectable);
    EXPECT_TRUE(mpBoard->IsInputEnabled());
    EXPECT_TRUE(mpBoard->IsBackgroundShaded());
    // With time left the board waits for input; a requested finish ends it anyway.
    bar->miTime = 3;
    mpBoard->EndOfBoardCheck();
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    mpBoard->mbFinishRequested = true;
    mpBoard->EndOfBoardCheck();
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_COLLECTING_FREE_PUZZLES);
    // One coin collected, the other left alone: the saved obstacles come back and the scene is
    // asked to end.
    coin->ChangeType(1);
    mpBoard->ChangeState(BOARD_STATE_FINISHED);
    // Exactly one rat, although collect mode was entered twice: saving and restoring must neither
    // lose nor double an obstacle.
    EXPECT_EQ(mpBoard->GetActiveObstacles(), std::vector<Puzzle*>{rat});
    // Two requests came from the earlier finishes and one from this one. Entering collect mode
    // adds none.
    EXPECT_EQ(mpScene->GetBoardFinishedRequests(), 3);
    bar->release();
    mWorld.Harness().step();  // the autorelease pool lets the bar go
    EXPECT_EQ(TimeFlowBar::mpInstance, nullptr);
}

TEST_F(Machine, WaitingForInputRunsItsCallbackOnceAndEmptiesTheCounts) {
    int called = 0;
    mpBoard->mOnWaitingCallback = [&] { ++called; };
    EXPECT_FALSE(mpBoard->GetPerKindTileCounts().empty());  // the first fill counted its tiles
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    // Two entries but one call, so the board has to let go of the callback after using it.
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(mpBoard->GetPerKindTileCounts().empty());
}

}  // namespace

namespace {

TEST_F(Machine, TheCleanupAfterAMoveClearsItsMarks) {
    Puzzle* rat = mpBoard->GetPuzzle(3, 3);
    rat->ChangeType(34);
    mpBoard->TryToAddObstacle(rat);
    rat->mbTicked = rat->mbFired = rat->mbGrouped = rat->mbActivatedThisTurn = true;
    Puzzle* greyed = mpBoard->GetPuzzle(1, 1);
    // An ordinary tile that is on no obstacle or morpher list, so the cleanup must reach the tiles
    // of the grid as well as the registered ones.
    greyed->SetTouchState(kTouchStateNotSelectable);
    greyed->mbBusy = true;
    mpBoard->CleanupAfterMove();
    EXPECT_FALSE(rat->mbTicked || rat->mbFired || rat->mbGrouped || rat->mbActivatedThisTurn);
    EXPECT_EQ(greyed->GetTouchState(), kTouchStateNormal);
    EXPECT_FALSE(greyed->mbBusy);
    // A morpher leaving the board has its counter zeroed.
    Puzzle* morpher = mpBoard->GetPuzzle(4, 4);
    morpher->ChangeType(254);
    mpBoard->TryToAddMorpher(morpher);
    // Set after registering, so that the zero read below can only come from the removal.
    morpher->SetCounter(3);
    mpBoard->TryToRemoveMorpher(morpher);
    EXPECT_EQ(morpher->GetCounter(), 0);
    EXPECT_TRUE(mpBoard->GetMorphers().empty());
}

}  // namespace
