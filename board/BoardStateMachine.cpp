// The board's state machine: each state's step, delayed changes on action tag 121, pausing, the
// end-of-board and free-tiles checks and the cleanup after a move.

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "board/AwaitingAction.h"
#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEventManager.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "menus/DebugMenu.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/TimeFlowBar.h"
#include "notifications/TutorialManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Without settings the event is still sent; only performance level 2 suppresses it.
void RecalculateLightsUnlessLowPerformance() {
    Settings* settings = Settings::GetInstance();
    if (settings && settings->miPerformanceLevel == 2) return;
    sendEvent(new VRNEventRecalculateLights());
}

}  // namespace

// Enters a state and runs its step at once. Steps often call ChangeState again before returning,
// so calls nest, and when the outer one returns meState may already be several states further on.
// Code placed after such a call must not assume that the state it asked for still holds.
void Board::ChangeState(BoardState state) {
    // While paused nothing is entered and only the latest request is kept, so a second request
    // replaces the first. ResumeBoard enters the one that is left.
    if (mbPaused) {
        mbStateRequestedWhilePaused = true;
        meDeferredState = state;
        return;
    }
    mePreviousState = meState;
    meState = state;
    DebugMenu::getInstance()->refreshBoardDebugInfo();
    if (state != BOARD_STATE_TOOL_FIRING && state != BOARD_STATE_COLLECTING_FREE_PUZZLES)
        if (const char* name = GetBoardStateName(state))
            engine::log("Board", engine::LogLevel::Debug, "Changing board state to BOARD_STATE_%s", name);

    switch (state) {
        case BOARD_STATE_STARTED:
            SetInputEnabled(false);
            // Discoveries come first and lead back to this state until none is left. Then a board
            // without moves is handled. A restored board skips the obstacle updates and goes to
            // the end-of-board check, because its saved tiles already include them; a new board
            // starts with the immovable obstacles.
            if (!msRecentlyDiscovered.empty()) {
                PresentNextDiscovery(BOARD_STATE_STARTED);
            } else if (!IsAnyMovePossible()) {
                ChangeState(BOARD_STATE_NO_MORE_MOVES);
            } else if (mbRestored) {
                EndOfBoardCheck();
            } else {
                ChangeState(BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES);
            }
            break;
        case BOARD_STATE_WAITING_FOR_INPUT:
            // The capture comes before the callback that turns saving back on, which is how the
            // first wait after a restore goes by without one. While a tool is in use no capture is
            // made either.
            if (mbSavingEnabled && !mbToolInUse) SaveCurrentState();
            if (mOnWaitingCallback) {
                // The member is emptied before the call, so a callback may install a new one
                // without having it wiped afterwards. The explicit null is needed because a
                // moved-from std::function is not guaranteed to be empty.
                std::function<void()> callback = std::move(mOnWaitingCallback);
                mOnWaitingCallback = nullptr;
                callback();
            }
            engine::log("Board", engine::LogLevel::Debug, "  removing puzzles");
            RemoveFinishedPuzzles();
            // An active popup keeps input off, so a tap meant for the popup cannot also start a
            // chain.
            if (!mpScene || !mpScene->HasAnyActivePopups()) SetInputEnabled(true);
            sendEvent(new VRNEventRefreshToolsUsability());
            if (AchievementManager* achievements = AchievementManager::GetInstance())
                achievements->ResetUnfinishedAchievementsOfType(1018, INT_MIN, false);
            if (mbAutoplay) CollectBestChain();
            CheckForTutorials();
            mmPerKindCounts.clear();
            break;
        case BOARD_STATE_USING_TOOL:
            // A tool used from the wait starts a move; its stock is taken once its actions have run.
            if (mePreviousState == BOARD_STATE_WAITING_FOR_INPUT) KeepBalancesChangedWhileWaiting();
            SetInputEnabled(false);
            break;
        case BOARD_STATE_OPENING_CHEST:
        case BOARD_STATE_OPENING_PRESENT:
            SetInputEnabled(false);
            break;
        case BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL:
            SetInputEnabled(true);
            UpdateAwaitingActionStatus();
            break;
        // The next state is not requested here: FireAwaitingAction schedules it once the action
        // has reported how long it takes.
        case BOARD_STATE_TOOL_FIRING:
            SetInputEnabled(false);
            if (mpScene) mpScene->ShowToolNotification();
            if (mpAwaitingAction && mpAwaitingAction->GetDelayTimeBeforeFire() > 0.f)
                runAction(
                    engine::Sequence::create({engine::DelayTime::create(mpAwaitingAction->GetDelayTimeBeforeFire()),
                                              engine::CallFunc::create([this]() { FireAwaitingAction(); })}));
            else
                FireAwaitingAction();
            sendEvent(new VRNEventResetOneMoveChallenges());
            break;
        case BOARD_STATE_SPAWNING_NEW_PUZZLES: {
            // The board is filled before the state is decided, as both ways on wait for the
            // returned time plus 0.1 seconds.
            float seconds = FillBoard();
            SetInputEnabled(false);
            if (mePreviousState == BOARD_STATE_OPENING_CHEST || mePreviousState == BOARD_STATE_OPENING_PRESENT) {
                // The opening state is put back by assignment, because ChangeState would run its
                // step again and overwrite mePreviousState. The board then rests in that state
                // until the popup closes.
                meState = mePreviousState;
                if (!IsContentPopupPending(meState)) {
                    // Nothing will close: the board goes on as the popup's closing would have.
                    engine::log("Board", engine::LogLevel::Warning,
                                "no popup shows the opened %s; the board goes on without it",
                                meState == BOARD_STATE_OPENING_CHEST ? "chest" : "present");
                    BoardState waiting = meState;
                    // The tag is shared with ChangeStateWithDelay, so at most one delayed change
                    // is pending and an older one cannot fire into this wait.
                    stopActionByTag(kStateChangeActionTag);
                    engine::Action* goOn = engine::Sequence::create(
                        {engine::DelayTime::create(seconds + 0.1f), engine::CallFunc::create([this, waiting]() {
                             // During the delay something else may have moved the board on; then
                             // the late call does nothing instead of forcing the morpher step.
                             if (meState == waiting) ChangeState(BOARD_STATE_UPDATING_MORPHERS);
                         })});
                    goOn->setTag(kStateChangeActionTag);
                    runAction(goOn);
                }
                break;
            }
            ChangeStateWithDelay(BOARD_STATE_DISCOVERING_NEW_PUZZLES, seconds + 0.1f);
            break;
        }
        case BOARD_STATE_DISCOVERING_NEW_PUZZLES:
            SetInputEnabled(false);
            // A queued notification may show during this step; the discoveries go on beside it.
            if (msRecentlyDiscovered.empty()) {
                ChangeState(BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES);
            } else {
                // Makes the next capture clear the previous-move save, so a step back cannot cross
                // a discovery.
                mbPopupOrResearchPending = true;
                PresentNextDiscovery(BOARD_STATE_DISCOVERING_NEW_PUZZLES);
            }
            break;
        case BOARD_STATE_UPDATING_MORPHERS:
            SetInputEnabled(false);
            UpdateMorphers();
            break;
        case BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS:
        case BOARD_STATE_UPDATING_OBSTACLES_CHANGERS:
        case BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES:
        case BOARD_STATE_CLEANUP_OBSTACLES:
        case BOARD_STATE_SHUFFLE_BOARD_IF_NEEDED:
        case BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING:
        case BOARD_STATE_UPDATING_OBSTACLES_GAS_COLORIZING:
            SetInputEnabled(false);
            // These tests read the parameter and not meState. An updater may enter the next state
            // before it returns, and a test on meState could then run that state's step a second
            // time.
            if (state == BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS) UpdateObstacles_Destroyers();
            if (state == BOARD_STATE_UPDATING_OBSTACLES_CHANGERS) UpdateObstacles_Changers();
            if (state == BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES) UpdateObstacles_Immovables();
            if (state == BOARD_STATE_CLEANUP_OBSTACLES) CleanupObstacles();
            if (state == BOARD_STATE_SHUFFLE_BOARD_IF_NEEDED) ScheduleBoardShuffle();
            if (state == BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING) UpdateObstacles_Gas_Exploding();
            if (state == BOARD_STATE_UPDATING_OBSTACLES_GAS_COLORIZING) UpdateObstacles_Gas_Colorizing();
            RecalculateLightsUnlessLowPerformance();
            break;
        case BOARD_STATE_NO_MORE_MOVES:
            // Moves are checked again on entry, so a request made for a board that has since
            // become playable ends in the normal cleanup.
            if (IsAnyMovePossible())
                ChangeState(BOARD_STATE_CLEANUP_AFTER_MOVE);
            else
                HandleNoMoreMoves();
            break;
        case BOARD_STATE_CLEANUP_AFTER_MOVE:
            CleanupAfterMove();
            sendEvent(new VRNEventBoardCleanedAfterMove());
            EndOfBoardCheck();
            break;
        case BOARD_STATE_FINISHED:
            SetInputEnabled(false);
            // Unlike the wait, this captures whatever mbSavingEnabled and mbToolInUse say, so the
            // finished board is the one stored. FINISHED is entered again after each chain
            // collected in the free-tiles mode, and each entry captures.
            SaveCurrentState();
            FreePuzzlesCheck();
            break;
        // The obstacles move from mvActiveObstacles to mvSavedObstacles for as long as free tiles
        // are collected, and FreePuzzlesCheck puts them back. The loop that empties the list
        // relies on TryToRemoveObstacle taking its obstacle out; otherwise it would not end.
        case BOARD_STATE_COLLECTING_FREE_PUZZLES:
            sendEvent(new VRNEventRefreshToolsUsability());
            mvGasGroups.clear();
            for (Puzzle* obstacle : mvActiveObstacles)
                if (obstacle->GetDefinition() && obstacle->GetDefinition()->IsGas()) obstacle->mbGrouped = false;
            // The mode is entered again after every chain collected in it; the obstacles saved the
            // first time stay saved.
            mvSavedObstacles.insert(mvSavedObstacles.end(), mvActiveObstacles.begin(), mvActiveObstacles.end());
            while (!mvActiveObstacles.empty()) TryToRemoveObstacle(mvActiveObstacles.front());
            mbCollectingFreePuzzles = true;
            SetInputEnabled(true);
            EnterCollectFreePuzzlesMode();
            break;
        default:
            break;
    }
}

// Takes one kind out of the set and asks for its popup. If a popup is shown or queued, the board
// stays in the state until that is dealt with. If not, the kind is unlocked here and the state is
// entered again, which presents the next one. The repetition ends because each round removes a
// kind.
void Board::PresentNextDiscovery(BoardState state) {
    // The set must not be empty, since reading begin() of an empty set is undefined; both callers
    // test it first.
    PuzzleDefinition* kind = *msRecentlyDiscovered.begin();
    msRecentlyDiscovered.erase(msRecentlyDiscovered.begin());
    mpPresentedDiscovery = kind;
    sendEvent(new VRNEventShowPuzzleDiscoveryPopup(kind));
    // Handlers of the event may already have changed the state. Going on from here would then pull
    // the board back.
    if (meState != state || IsPopupShownOrQueued(kSRPopupTypePuzzleDiscovery)) return;
    // No popup came: the kind is shown and unlocked as its discovery would, and the state goes on.
    engine::log("Board", engine::LogLevel::Warning, "no discovery popup for tile kind %d; the board goes on",
                kind ? kind->GetPuzzleID() : 0);
    if (kind) {
        ChangeBushesToPuzzles(kind->GetPuzzleID());
        if (Profile* profile = Profile::GetInstance()) profile->AddUnlockedPuzzle(kind->GetPuzzleID(), true);
    }
    // Reset before the state is entered again, because that call may present the next kind and set
    // the pointer; clearing it afterwards would lose that kind.
    mpPresentedDiscovery = nullptr;
    ChangeState(state);
}

bool Board::IsPopupShownOrQueued(SRPopupType type) const {
    return mpScene && (mpScene->GetPopupFromStack(type) || mpScene->HasPopupInQueue(type));
}

// Any state other than OPENING_PRESENT is treated as an opening chest, so this is meant for those
// two states only.
bool Board::IsContentPopupPending(BoardState state) const {
    if (state == BOARD_STATE_OPENING_PRESENT) return IsPopupShownOrQueued(kSRPopupTypePuzzleDiscovery);
    // Any popup closing moves an opening chest on.
    return IsPopupShownOrQueued(kSRPopupTypeChestOpened) || (mpScene && mpScene->HasAnyActivePopups());
}

// At most one delayed change exists: a new request cancels the pending one, and the earlier state
// is then never entered. Input stays off during the delay so that no move can start between two
// steps. The delayed call goes through ChangeState, so a pause at that moment defers it as usual.
void Board::ChangeStateWithDelay(BoardState state, float seconds) {
    stopActionByTag(kStateChangeActionTag);
    SetInputEnabled(false);
    engine::Action* change = engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create([this, state]() { ChangeState(state); })});
    change->setTag(kStateChangeActionTag);
    runAction(change);
}

void Board::PauseBoard(BoardState state) {
    mbStateRequestedWhilePaused = true;
    meDeferredState = state;
}

// The pause flag must be cleared before ChangeState, which would otherwise only store the request
// again. The deferred state is copied and reset first, so that a request stored during the call is
// not overwritten.
void Board::ResumeBoard() {
    if (meDeferredState == BOARD_STATE_NONE) return;
    mbPaused = false;
    mbStateRequestedWhilePaused = false;
    BoardState deferred = meDeferredState;
    meDeferredState = BOARD_STATE_NONE;
    ChangeState(deferred);
}

// Time is left while GetTime() is below GetMaxTime(): 9 of 10 goes on waiting, 10 of 10 finishes.
// A finish request overrides the time that is left, but remaining island moves override both.
void Board::EndOfBoardCheck() {
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    // Without a bar a board has no end of time.
    bool timeLeft = !bar || bar->GetTime() < bar->GetMaxTime();
    if ((!mbFinishRequested && timeLeft) || (mpScene && mpScene->CanContinueGameWithIslandMoves())) {
        ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
        return;
    }
    ChangeState(BOARD_STATE_FINISHED);
}

// Runs on each entry to FINISHED. As long as a collectible group remains, the board goes back to
// collecting; after the last one the obstacles are put back and the finishing popup is shown.
void Board::FreePuzzlesCheck() {
    if (CanEnterCollectFreePuzzlesMode()) {
        ChangeState(BOARD_STATE_COLLECTING_FREE_PUZZLES);
        return;
    }
    // The saved obstacles are put back only into an empty list, so active ones are not replaced.
    // The clear afterwards gives the moved-from vector a known empty state.
    if (!mvSavedObstacles.empty() && mvActiveObstacles.empty()) {
        mvActiveObstacles = std::move(mvSavedObstacles);
        mvSavedObstacles.clear();
    }
    if (mpScene) mpScene->PresentBoardFinishedPopup();
}

// Searches outward from each collectible tile not yet seen and counts the tiles that can be
// reached. With a minimum group of 3, two connected coins do not qualify but three do, and the
// first sufficient group ends the search.
bool Board::CanEnterCollectFreePuzzlesMode() {
    // Only tiles that can still be chained count: a lone coin short of its minimum group would hold
    // the board in the collect mode with nothing left to do and the finishing popup never shown.
    auto collectible = [](const Puzzle* puzzle) {
        return puzzle && puzzle->GetDefinition() && puzzle->GetDefinition()->IsCollectibleAtBoardFinish();
    };
    std::set<const Puzzle*> seen;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* start = GetPuzzle(column, row);
            // A tile seen from an earlier start belongs to a group already found too small, so it
            // is not counted again.
            if (!collectible(start) || seen.count(start)) continue;
            std::vector<Puzzle*> open{start};
            seen.insert(start);
            int reached = 0;
            while (!open.empty()) {
                Puzzle* puzzle = open.back();
                open.pop_back();
                // Whether a neighbour fits is judged from the starting tile, not from the tile
                // being expanded, so the start decides which kinds its group may hold.
                ++reached;
                for (Puzzle* neighbour : GetNeighbours(puzzle))
                    if (collectible(neighbour) && start->IsLegalPuzzle(neighbour) && seen.insert(neighbour).second)
                        open.push_back(neighbour);
            }
            if (reached >= std::max(1, start->GetMinGroup())) return true;
        }
    return false;
}

// Only collectible tiles stay selectable. CleanupAfterMove applies the same rule after each
// collected chain, so a change to it has to be made in both places.
void Board::EnterCollectFreePuzzlesMode() {
    SetBackgroundShading(true);
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) {
                bool collectible = puzzle->GetDefinition() && puzzle->GetDefinition()->IsCollectibleAtBoardFinish();
                puzzle->SetTouchState(collectible ? kTouchStateNormal : kTouchStateNotSelectable);
                if (collectible) puzzle->ForceBackgroundShading(true);
            }
}

// Runs before EndOfBoardCheck because the capture at the wait stores these obstacle flags. If they
// were reset later, a restored board would treat its obstacles as already ticked or fired.
void Board::CleanupAfterMove() {
    for (Puzzle* obstacle : mvActiveObstacles) {
        obstacle->mbTicked = false;
        obstacle->mbFired = false;
        obstacle->mbGrouped = false;
        obstacle->mbActivatedThisTurn = false;
    }
    mvGasGroups.clear();
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) {
                puzzle->mbBusy = false;
                puzzle->mbJustRevealed = false;
                if (mbCollectingFreePuzzles) {
                    bool collectible = puzzle->GetDefinition() && puzzle->GetDefinition()->IsCollectibleAtBoardFinish();
                    puzzle->SetTouchState(collectible ? kTouchStateNormal : kTouchStateNotSelectable);
                } else if (!(meMode == kBoardModeSea && puzzle->IsShip())) {
                    // The sea's ship keeps its state; its disabled look comes with the sea board.
                    puzzle->SetTouchState(kTouchStateNormal);
                }
            }
}

void Board::CheckForTutorials() {
    TutorialManager* tutorials = TutorialManager::GetInstance();
    if (!tutorials) return;
    // Each request checks first whether the tutorial was played, so the conditions below may hold
    // at every wait without repeating it.
    auto request = [this, tutorials](TutorialType type) {
        if (!tutorials->wasTutorialAlreadyPlayed(type)) tutorials->tryToPlayTutorial(mpScene, type);
    };
    auto onBoard = [this](PUZZLE_ID id) { return GetPuzzlesByIDCount(id) > 0; };
    auto offers = [this](int tool) {
        if (!mpRuleset) return false;
        for (const EntityDefinition* offered : mpRuleset->GetOfferedTools())
            if (offered && offered->miID == tool) return true;
        return false;
    };
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    Profile* profile = Profile::GetInstance();
    // -1 means that no tutorial is running; the hints inside this block wait until then, while
    // those after it are requested regardless.
    if (tutorials->GetCurrentTutorial() == -1) {
        // With one move left and the hoe tutorial unplayed this branch is taken even if its inner
        // conditions fail, so the long-chain hint is not considered in that wait. The inner test
        // needs tool 1018 offered and in stock and a tile of kind 3 on the board.
        if (bar && bar->GetTimeLeft() == 1 && !tutorials->wasTutorialAlreadyPlayed(kTutorialBoardOneMoveLeftHoe)) {
            if (offers(1018) && onBoard(3) && profile && profile->GetToolQuantity(1018) >= 1)
                request(kTutorialBoardOneMoveLeftHoe);
        } else if (mpRuleset && mpRuleset->IsNextSpawnUnlockedForMode(meMode) && IsLongChainForPuzzleTypePossible(2)) {
            request(kTutorialBoardLongChainsGrain);
        }
        if (bar && bar->GetIslandMoves() == 1) request(kTutorialBoardSeaShipMoves);
    }
    if (mpScene && mpScene->GetLastHarvestedResource() != -1) request(kTutorialBoardFieldsFirstResource);
    if (!tutorials->wasTutorialAlreadyPlayed(kTutorialBoardFieldsNoMoreTools) && mpRuleset &&
        !mpRuleset->GetOfferedTools().empty() && profile) {
        // One tool with a positive count is enough to hold the tutorial back; entries whose count
        // is 0 do not count as owned.
        bool anyTool = false;
        for (const auto& [tool, count] : profile->ToolMap) anyTool = anyTool || count > 0;
        VillageDefinition* village = mpRuleset->GetVillage();
        if (!anyTool && village && village->GetVillageID() == 2) request(kTutorialBoardFieldsNoMoreTools);
    }
    request(kTutorialBoardFieldsToolDescription);
    if (onBoard(20)) request(kTutorialBoardFarmFirstCoin);
    if (meMode == kBoardModeSea) CheckForPirates();
    for (auto [kind, tutorial] :
         {std::pair{251, kTutorialBoardSeaFirstPirate251}, std::pair{252, kTutorialBoardSeaFirstPirate252},
          std::pair{253, kTutorialBoardSeaFirstPirate253}})
        if (onBoard(kind)) request(tutorial);
    if (onBoard(251) && mpRuleset && mpRuleset->GetVillage() && mpRuleset->GetVillage()->GetVillageID() == 5)
        request(kTutorialFirstPirateInVillage5);
}

// Also runs from a delayed call, by which time the action may be gone, hence the null check.
void Board::FireAwaitingAction() {
    if (!mpAwaitingAction) return;
    SetInputEnabled(false);
    // Fire needs the selected tiles, so the selection is cleared only afterwards. The duration is
    // kept in a local because the action is destroyed on the next line, while the delayed state
    // change still needs it.
    float seconds = mpAwaitingAction->Fire(this, mvToolSelection);
    DestroyAwaitingActionAndToolGraphics();
    SetBackgroundShading(false);
    SetPuzzleTouchStateForAllPuzzles(kTouchStateNormal);
    mvToolSelection.clear();
    miToolTargetCount = 0;
    if (mpScene) mpScene->CurrentToolCompletedItsActions(engine::Vec2::ZERO);
    // The board refills and moves on as after a move once the action's work is done.
    ChangeStateWithDelay(BOARD_STATE_DISCOVERING_NEW_PUZZLES, seconds + 0.01f);
}
