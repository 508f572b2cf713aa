// Tools and awaiting actions: the cycle of picks and firing, and the board's tool collections.

#include <algorithm>

#include "board/AwaitingAction.h"
#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionDesc.h"
#include "core/helpers/MathHelper.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Profile.h"

namespace {

// Null is dropped here, so callers can pass the result of GetPuzzle unchecked. The order of first
// insertion is kept.
void JoinOnce(std::vector<Puzzle*>& list, Puzzle* puzzle) {
    if (puzzle && std::find(list.begin(), list.end(), puzzle) == list.end()) list.push_back(puzzle);
}

// One of n lines, each as likely: u is below 1, so (int)(u x n) stays below n.
int DrawLine(int count) {
    // With no lines at all the draw still yields 0, so callers must cope with an index that has no
    // cell.
    if (count < 1) return 0;
    return std::min(static_cast<int>(BoardRandom::Uniform() * static_cast<float>(count)), count - 1);
}

}  // namespace

// ---- the awaiting-action cycle ---------------------------------------------------------------------

void Board::SetAwaitingAction(ActionDesc* desc) {
    // The new action is made before the old one is deleted, so a description that yields no action
    // leaves the current one in place. The board owns the action and deletes it when another
    // replaces it.
    AwaitingAction* action = AwaitingAction::create(desc);
    if (!action) return;
    delete mpAwaitingAction;
    mpAwaitingAction = action;
    // A tool that also collected has a refill's delayed change pending, which would run over the picks.
    stopActionByTag(kStateChangeActionTag);
    // Picks and count are reset before the change of state, so the new action never starts with
    // the picks of the one it replaces.
    mvToolSelection.clear();
    miToolTargetCount = action->GetRequiredSelectionCount();
    ChangeState(BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL);
}

// Runs again after each pick that leaves more to choose, because the action judges each tile
// against the picks made so far and its answer may change. With no action pending, every tile
// becomes unselectable.
void Board::PreparePuzzlesForCurrentToolAction() {
    SetBackgroundShading(true);
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) {
                bool allowed = mpAwaitingAction && mpAwaitingAction->CanPuzzleBeSelected(this, puzzle, mvToolSelection);
                puzzle->SetTouchState(allowed ? kTouchStateToolTarget : kTouchStateNotSelectable);
            }
}

// Takes one pick. The touch state set by PreparePuzzlesForCurrentToolAction is the permission: a
// tile not marked as a target is ignored, and so is any pick once the count has run out.
void Board::SelectPuzzleForTool(Puzzle* puzzle) {
    if (meState != BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL || !puzzle || !mpAwaitingAction) return;
    if (puzzle->GetTouchState() != kTouchStateToolTarget || miToolTargetCount < 1) return;
    sendEvent(new VRNEventPuzzleSelectedForTool(puzzle));
    // A listener may have taken the action back.
    if (!mpAwaitingAction) {
        UpdateAwaitingActionStatus();
        return;
    }
    // The action handles the tile before it joins mvToolSelection, so at this call the list holds
    // the earlier picks and not the current one.
    mpAwaitingAction->HandlePuzzleSelected(this, puzzle);
    mvToolSelection.push_back(puzzle);
    --miToolTargetCount;
    UpdateAwaitingActionStatus();
}

// Decides what follows a pick. For a tool that needs two tiles, the first pick leaves a count of 1
// and the tiles are marked again; the second leaves 0 and the tool fires. If the action is gone,
// the board returns to normal input.
void Board::UpdateAwaitingActionStatus() {
    if (!mpAwaitingAction)
        ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    else if (miToolTargetCount > 0)
        PreparePuzzlesForCurrentToolAction();
    else
        ChangeState(BOARD_STATE_TOOL_FIRING);
}

// Does nothing without a pending action, so a second call has no effect. Otherwise it undoes what
// choosing a tool set up: graphics, picks, touch states, shading and spawning mode.
void Board::CancelAwaitingAction() {
    if (!mpAwaitingAction) return;
    DestroyAwaitingActionAndToolGraphics();
    mvToolSelection.clear();
    miToolTargetCount = 0;
    SetPuzzleTouchStateForAllPuzzles(kTouchStateNormal);
    SetBackgroundShading(false);
    if (mpFactory) mpFactory->SetSpawningMode(SPAWNING_MODE_RANDOM, 0);
    if (TimeFlowBar::mpInstance) TimeFlowBar::mpInstance->HideNextPuzzleInfo();
    // The tool was not used: the board saves again when it next waits.
    mbToolInUse = false;
    // Comes last, so that the waiting state finds the picks, the touch states and the tool flag
    // already reset.
    ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
}

// The tile's middle is in the space of its parent, while the icon hangs under mpToolGraphics, so
// the point goes through world space. A tile without a parent has its point used as it is. If any
// of the three nodes is missing, the icon is not attached.
void Board::AddToolIconOnPuzzle(Puzzle* puzzle, engine::Node* icon) {
    if (!puzzle || !icon || !mpToolGraphics) return;
    engine::Vec2 middle = puzzle->GetMiddlePoint();
    if (engine::Node* parent = puzzle->getParent())
        middle = mpToolGraphics->convertToNodeSpace(parent->convertToWorldSpace(middle));
    icon->setPosition(middle);
    mpToolGraphics->addChild(icon);
}

void Board::SetPuzzleTouchStateForAllPuzzles(PuzzleTouchState state) {
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) puzzle->SetTouchState(state);
}

void Board::SetPuzzlesStatus(PUZZLE_ID id, PuzzleTouchState state) {
    for (Puzzle* puzzle : GetAllPuzzlesByID(id)) puzzle->SetTouchState(state);
}

// ---- collections -------------------------------------------------------------------------------------

void Board::CollectAll(PUZZLE_ID id) {
    // The tiles are gathered into a list before collecting starts, so the collection does not
    // disturb the search. The other collections here work the same way.
    std::vector<Puzzle*> list = GetAllPuzzlesByID(id);
    ActualCollection(&list, 0, false);
}

void Board::CollectAllBut(const std::set<PUZZLE_ID>& kinds) {
    std::vector<Puzzle*> list;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row))
                if (!kinds.count(puzzle->GetPuzzleID())) list.push_back(puzzle);
    ActualCollection(&list, 0, false);
}

// An empty set excludes no kind, so every tile on the board is listed.
void Board::CollectAll() { CollectAllBut({}); }

// The returned 0.5 is fixed and does not depend on how many tiles were found.
float Board::CollectGroup(int group) {
    std::vector<Puzzle*> list = GetAllPuzzlesOfGroup(group, true);
    ActualCollection(&list, 0, false);
    return 0.5f;
}

// Column -1 asks for a random one. JoinOnce skips empty cells and keeps a tile that turns up in
// several rows from being listed twice.
void Board::CollectColumn(int column) {
    if (column == -1) column = DrawLine(GetColumnsCount());
    std::vector<Puzzle*> list;
    for (int row = 0; row < GetRowsCount(); ++row) JoinOnce(list, GetPuzzle(column, row));
    ActualCollection(&list, 0, false);
}

// Row -1 asks for a random one. Tiles that refuse area collection through CanCollectAOE stay on
// the board.
void Board::CollectRow(int row) {
    if (row == -1) row = DrawLine(GetRowsCount());
    std::vector<Puzzle*> list;
    for (int column = 0; column < GetColumnsCount(); ++column)
        if (Puzzle* puzzle = GetPuzzle(column, row); puzzle && puzzle->CanCollectAOE()) list.push_back(puzzle);
    ActualCollection(&list, 0, false);
}

// Either index may be -1, and each is then drawn on its own. The tile at the crossing is taken by
// the row pass and skipped by the column pass: on 6 columns and 5 rows at most 6 + 4 = 10 tiles
// are listed.
void Board::CollectRowAndColumn(int row, int column) {
    if (row == -1) row = DrawLine(GetRowsCount());
    if (column == -1) column = DrawLine(GetColumnsCount());
    std::vector<Puzzle*> list;
    for (int c = 0; c < GetColumnsCount(); ++c)
        if (Puzzle* puzzle = GetPuzzle(c, row); puzzle && puzzle->CanCollectAOE()) list.push_back(puzzle);
    for (int r = 0; r < GetRowsCount(); ++r)
        if (Puzzle* puzzle = GetPuzzle(column, r); r != row && puzzle && puzzle->CanCollectAOE())
            list.push_back(puzzle);
    ActualCollection(&list, 0, false);
}

// Collects the square of cells within radius of the centre, cut off at the board's edges. With
// radius 1 and a centre in column 0, only columns 0 and 1 are visited. A null centre means a
// random tile.
void Board::CollectSquareAround(Puzzle* centre, int radius) {
    int columns = GetColumnsCount();
    int rows = GetRowsCount();
    int centreColumn = 0;
    int centreRow = 0;
    if (centre) {
        centreColumn = centre->GetColumn();
        centreRow = centre->GetRow();
    } else {
        // The draw below repeats until it hits a tile and would never end on an empty board, so
        // one must be found first. The cell number splits into column and row: with 5 rows, cell 7
        // is column 1, row 2.
        bool anyTile = false;
        for (int cell = 0; cell < columns * rows && !anyTile; ++cell) anyTile = GetPuzzle(cell / rows, cell % rows);
        if (!anyTile) return;
        do {
            centreRow = DrawLine(rows);
            centreColumn = DrawLine(columns);
        } while (!GetPuzzle(centreColumn, centreRow));
    }
    std::vector<Puzzle*> list;
    for (int column = std::max(0, centreColumn - radius); column <= std::min(columns - 1, centreColumn + radius);
         ++column)
        for (int row = std::max(0, centreRow - radius); row <= std::min(rows - 1, centreRow + radius); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row); puzzle && puzzle->CanCollectAOE()) list.push_back(puzzle);
    ActualCollection(&list, 0, false);
}

// Collects the tiles of one group among the centre and its eight neighbours; the centre itself
// counts only if it belongs to the group. Without a centre an empty list goes to the collection.
float Board::Collect3x3PuzzlesOfGivenGroup(Puzzle* centre, int group) {
    std::vector<Puzzle*> list;
    if (centre) {
        auto ofGroup = [group](Puzzle* puzzle) {
            return puzzle && puzzle->GetDefinition() && puzzle->GetDefinition()->GetGroup() == group;
        };
        int column = centre->GetColumn();
        int row = centre->GetRow();
        if (ofGroup(centre)) list.push_back(centre);
        static constexpr int kAround[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
        for (const auto& step : kAround) {
            int c = column + step[0];
            int r = row + step[1];
            // Neighbours beyond the edge are skipped before GetPuzzle is asked, as a centre on the
            // border has some.
            if (c < 0 || r < 0 || c >= GetColumnsCount() || r >= GetRowsCount()) continue;
            if (Puzzle* puzzle = GetPuzzle(c, r); ofGroup(puzzle)) JoinOnce(list, puzzle);
        }
    }
    ActualCollection(&list, 0, false);
    return 0.5f;
}

// Collects the tiles whose middle points lie in the triangle of the three picks. Picks on one line
// enclose no area, so they are handled apart by walking cells from one end to the other.
float Board::CollectPuzzlesInsideTriangle(Puzzle* a, Puzzle* b, Puzzle* c) {
    if (!a || !b || !c) return 0.5f;
    engine::Vec2 pa = a->GetMiddlePoint();
    engine::Vec2 pb = b->GetMiddlePoint();
    engine::Vec2 pc = c->GetMiddlePoint();
    // Counter-clockwise corners: the edge tests below then agree in sign for the points inside.
    float turn = (pb.x - pa.x) * (pc.y - pb.y) - (pb.y - pa.y) * (pc.x - pb.x);
    // Swapping two corners reverses the direction of travel. For (0,0), (0,1), (1,0) the turn is
    // -1; after the swap the order is (1,0), (0,1), (0,0) and the turn is 1.
    if (turn <= 0.f) std::swap(pa, pc);

    std::vector<Puzzle*> list;
    // Both branches add tiles through this check, so cells off the board, empty cells, tiles that
    // refuse area collection and repeats are all dropped.
    auto join = [&](int column, int row) {
        if (column < 0 || row < 0 || column >= GetColumnsCount() || row >= GetRowsCount()) return;
        if (Puzzle* puzzle = GetPuzzle(column, row); puzzle && puzzle->CanCollectAOE()) JoinOnce(list, puzzle);
    };
    const Puzzle* picks[3] = {a, b, c};
    // Twice the signed area, taken from whole columns and rows rather than positions, so the test
    // against zero is exact. Picks at (0,0), (1,1), (2,2) give -2 + 0 + 2 = 0. The same tile
    // picked twice also gives 0.
    int area = c->GetRow() * (a->GetColumn() - b->GetColumn()) + a->GetRow() * (b->GetColumn() - c->GetColumn()) +
               b->GetRow() * (c->GetColumn() - a->GetColumn());
    if (area != 0) {
        for (int column = 0; column < GetColumnsCount(); ++column)
            for (int row = 0; row < GetRowsCount(); ++row)
                if (Puzzle* puzzle = GetPuzzle(column, row))
                    if (MathHelper::PointInTriangle(puzzle->GetMiddlePoint(), pa, pb, pc)) join(column, row);
    } else {
        int lowColumn = picks[0]->GetColumn(), highColumn = lowColumn;
        int lowRow = picks[0]->GetRow(), highRow = lowRow;
        // The later pick counts when two share the highest column or row.
        const Puzzle* atHighColumn = picks[0];
        const Puzzle* atHighRow = picks[0];
        for (const Puzzle* pick : picks) {
            lowColumn = std::min(lowColumn, pick->GetColumn());
            lowRow = std::min(lowRow, pick->GetRow());
            if (pick->GetColumn() >= highColumn) {
                highColumn = pick->GetColumn();
                atHighColumn = pick;
            }
            if (pick->GetRow() >= highRow) {
                highRow = pick->GetRow();
                atHighRow = pick;
            }
        }
        int columnSpan = highColumn - lowColumn;
        int rowSpan = highRow - lowRow;
        // One row or one column is walked from its low end to its high end. Three picks of the
        // same tile end here too, with both spans 0, and add that one cell.
        if (rowSpan == 0) {
            for (int i = 0; i <= columnSpan; ++i) join(lowColumn + i, lowRow);
        } else if (columnSpan == 0) {
            for (int i = 0; i <= rowSpan; ++i) join(lowColumn, lowRow + i);
        } else {
            // The diagonal rises if the pick farthest along the columns is also the highest in
            // rows. Picks at (0,2), (1,1), (2,0) have different tiles at the two extremes, so the
            // walk starts at row 2 and goes down.
            bool rising = atHighColumn == atHighRow;
            for (int i = 0; i <= rowSpan; ++i) join(lowColumn + i, rising ? lowRow + i : highRow - i);
        }
    }
    ActualCollection(&list, 0, false);
    return 0.5f;
}

// ---- changes of kind ---------------------------------------------------------------------------------

void Board::SwitchIDs(PUZZLE_ID from, PUZZLE_ID to) {
    bool changed = false;
    for (Puzzle* puzzle : GetAllPuzzlesByID(from)) {
        puzzle->ChangeType(to);
        changed = true;
    }
    Config* config = Config::GetInstance();
    PuzzleDefinition* target = config ? config->GetGlobalPuzzleDefinition(to) : nullptr;
    Profile* profile = Profile::GetInstance();
    // The target kind is announced as a discovery only if at least one tile became it, the ruleset
    // limits play to unlocked kinds, the kind is in the almanac and the profile has not unlocked
    // it. A missing profile counts as not unlocked.
    if (changed && target && mpRuleset && mpRuleset->mbUnlockedKindsOnly &&
        !(profile && profile->IsPuzzleUnlocked(to)) && target->IsInAlmanac())
        AddRecentlyDiscoveredPuzzle(target);
    // Entered even when no tile changed, so the board moves on in either case.
    ChangeState(BOARD_STATE_DISCOVERING_NEW_PUZZLES);
}

// Turns tiles of one type into another while keeping their level: a level 3 tile becomes the level
// 3 kind of the target type. A tile whose level has no counterpart stays as it is.
void Board::SwitchTypes(int fromType, int toType) {
    Config* config = Config::GetInstance();
    std::vector<PuzzleDefinition*> targets =
        config ? config->GetAllPuzzleDefinitionsByType(toType) : std::vector<PuzzleDefinition*>();
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* puzzle = GetPuzzle(column, row);
            PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
            if (!kind || kind->GetPuzzleType() != fromType) continue;
            // Of several definitions of the level, the last one listed wins.
            PuzzleDefinition* chosen = nullptr;
            for (PuzzleDefinition* target : targets)
                if (target && target->GetLevel() == kind->GetLevel()) chosen = target;
            if (chosen) puzzle->ChangeType(chosen->GetPuzzleID());
        }
    ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
}

void Board::DestroySpecifiedPuzzle(Puzzle* puzzle) {
    if (!puzzle) return;
    int pooled = mpFactory ? static_cast<int>(mpFactory->GetPool().size()) : 0;
    // Requested before the removal, with the pool's size taken into account: an empty pool asks
    // for 1 tile, a pool of one asks for 0. FillBoard runs last, after the tile has been removed.
    CreatePuzzles(1 - pooled, 0, false);
    RemovePuzzle(puzzle, true, true, 0.2f, 0.f, true, 0);
    FillBoard();
}
