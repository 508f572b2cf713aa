/*
 * Creates the moves bar of a board and turns board events into indicator steps and info node
 * hints. The create call picks the bar for the mode, publishes it as mpInstance, attaches the info
 * node and registers for events last. HandleEvent then passes each payload to the mode bar's own
 * methods, and the destructor undoes the registration and the shared pointer.
 */
#include "modes/TimeFlowBar.h"

#include "board/BoardEvents.h"
#include "core/events/VRNEventManager.h"
#include "modes/FarmTimeFlowBar.h"

TimeFlowBar* TimeFlowBar::mpInstance = nullptr;

TimeBarInfoNode* TimeBarInfoNode::create(TimeFlowBar*) {
    auto* node = new TimeBarInfoNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

TimeFlowBar* TimeFlowBar::create(BoardMode mode, float width) {
    TimeFlowBar* bar = nullptr;
    // Only the field mode yields a bar here. For other modes the result is null and mpInstance
    // keeps its former value, so callers must check.
    if (mode == kBoardModeField) bar = FarmTimeFlowBar::create(mode, width);
    if (!bar) return nullptr;
    bar->meMode = mode;
    mpInstance = bar;
    bar->mpInfoNode = TimeBarInfoNode::create(bar);
    if (bar->mpInfoNode) {
        bar->mpInfoNode->setPosition(bar->getContentSize().width / 2.f, bar->getContentSize().height / 2.f);
        bar->addChild(bar->mpInfoNode, 20);
    }
    bar->RegisterEvents();
    return bar;
}

TimeFlowBar::~TimeFlowBar() {
    // Unregisters first, so that no event is delivered to a destroyed bar.
    removeListener(this);
    // The comparison matters when a new bar was created before the old one went: the old one must
    // not clear the new one's pointer.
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
                if (data->mbIsland)
                    HandleSeaIslandMove(data->miMoves);
                else
                    MoveIndicator(data->miMoves, true);
            }
            break;
        case kVRNEventPuzzlesFreeMoveDone:
            if (const auto* data = event->GetDataAs<PuzzleFreeMoveDoneData>())
                if (mpInfoNode) mpInfoNode->ShowFreeMovesNode(data->mmFreeMoves);
            break;
        case kVRNEventPuzzlesMovesRestored:
            if (const auto* data = event->GetDataAs<PuzzleMovesRestoredData>()) {
                // The event holds totals while MoveIndicator takes a step, so the difference is
                // passed: restoring 12 moves on a bar at 5 steps by 7, without animation.
                MoveIndicator(data->miMoves - GetTime(), false);
                HandleSeaIslandMove(data->miIslandMoves - GetIslandMoves());
                if (!data->mmFreeMoves.empty() && mpInfoNode) mpInfoNode->ShowFreeMovesNode(data->mmFreeMoves);
            }
            break;
        default:
            break;
    }
    return false;
}

void TimeFlowBar::MoveIndicator(int moves, bool animate) {
    // The float argument selects the overload that takes a duration; a bool here would call this
    // method again without end.
    MoveIndicator(moves, animate ? GetMoveAnimationTime() : 0.f);
    if (moves >= 1) sendEvent(new VRNEvent("3 or less moves left", kVRNEvent3OrLessMovesLeft, nullptr));
}

void TimeFlowBar::ShowNextSpawnNode(PUZZLE_ID kind) {
    if (mpInfoNode) mpInfoNode->ShowNextSpawnNode(kind);
}

void TimeFlowBar::HideNextPuzzleInfo() {
    if (mpInfoNode) mpInfoNode->HideNextPuzzleInfo();
}
