/*
 * Creates the moves bar that suits the board's mode and turns the move events on the bus into
 * indicator steps and notices. The derived bars supply the counts and the drawing through virtual
 * methods, while this base decides which of them an event reaches. Notices about free moves and
 * the next tile are passed on to the info node, and are dropped when there is none.
 */
#include "modes/scene/TimeFlowBar.h"

#include "board/BoardEvents.h"
#include "core/events/VRNEventManager.h"
#include "modes/field/FarmTimeFlowBar.h"
#include "modes/mine/MineTimeFlowBar.h"
#include "modes/sea/SeaTimeFlowBar.h"

TimeFlowBar* TimeFlowBar::mpInstance = nullptr;

TimeFlowBar* TimeFlowBar::create(BoardMode mode, float width) {
    TimeFlowBar* bar = nullptr;
    if (mode == kBoardModeField) bar = FarmTimeFlowBar::create(mode, width);
    if (mode == kBoardModeMine) bar = MineTimeFlowBar::create(mode, width);
    if (mode == kBoardModeSea) bar = SeaTimeFlowBar::create(mode, width);
    // Leaves before mpInstance is touched, so a failed creation keeps the earlier bar in place.
    if (!bar) return nullptr;
    bar->meMode = mode;
    mpInstance = bar;
    // Runs after the derived create, because the info node is centred by the bar's content size.
    bar->CreateInfoNode();
    bar->RegisterEvents();
    return bar;
}

void TimeFlowBar::CreateInfoNode() {
    mpInfoNode = TimeBarInfoNode::create();
    if (!mpInfoNode) return;
    addChild(mpInfoNode, 20);
    mpInfoNode->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
}

TimeFlowBar::~TimeFlowBar() {
    removeListener(this);
    // A newer bar may have taken over mpInstance before this one is destroyed; the test keeps that
    // newer pointer.
    if (mpInstance == this) mpInstance = nullptr;
}

void TimeFlowBar::RegisterEvents() {
    for (VRNEventType type : {kVRNEventPuzzlesCollected, kVRNEventPuzzlesMoveDone, kVRNEventPuzzlesFreeMoveDone,
                              kVRNEventPuzzlesMovesRestored})
        registerListener(this, type);
}

bool TimeFlowBar::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventPuzzlesCollected:
            PlayPuzzlesCollectedAnimation();
            break;
        case kVRNEventPuzzlesMoveDone:
            if (const auto* data = event->GetDataAs<PuzzlesMoveDoneData>()) {
                // Island moves and ship moves are separate counts; the flag in the event picks the
                // one to advance.
                if (data->mbIsland)
                    HandleSeaIslandMove(data->miMoves);
                else
                    MoveIndicator(data->miMoves, true);
            }
            break;
        case kVRNEventPuzzlesFreeMoveDone:
            if (const auto* data = event->GetDataAs<PuzzleFreeMoveDoneData>()) ShowFreeMovesNode(data->mmFreeMoves);
            break;
        case kVRNEventPuzzlesMovesRestored:
            if (const auto* data = event->GetDataAs<PuzzleMovesRestoredData>()) {
                // The event holds totals, while the indicator takes a difference: with 12 moves
                // used and 9 restored, it moves by -3. Equal totals cause no step.
                if (data->miMoves != GetTime()) MoveIndicator(data->miMoves - GetTime(), false);
                if (data->miIslandMoves != GetIslandMoves())
                    HandleSeaIslandMove(data->miIslandMoves - GetIslandMoves());
                if (!data->mmFreeMoves.empty()) ShowFreeMovesNode(data->mmFreeMoves);
            }
            break;
        default:
            break;
    }
    // The result is false for each event type, handled here or not.
    return false;
}

void TimeFlowBar::MoveIndicator(int moves, bool animate) {
    MoveIndicator(moves, animate ? GetMoveAnimationTime() : 0.f);
    // Moves given back are negative and send no event.
    if (moves >= 1) sendEvent(new VRNEvent("3 or less moves left", kVRNEvent3OrLessMovesLeft, nullptr));
}

void TimeFlowBar::ShowFreeMovesNode(std::map<PUZZLE_ID, int> freeMoves) {
    if (mpInfoNode) mpInfoNode->ShowFreeMove(freeMoves);
}

void TimeFlowBar::ShowNextSpawnNode(PUZZLE_ID kind) {
    if (mpInfoNode) mpInfoNode->ShowNextPuzzle(kind);
}

void TimeFlowBar::HideNextPuzzleInfo() {
    if (mpInfoNode) mpInfoNode->RemoveNextPuzzleInfo();
}
