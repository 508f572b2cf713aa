// Move search, validity marking, the no-more-moves road and the board shuffle.

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/ConnectionInfo.h"
#include "core/events/VRNEventManager.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/TimeFlowBar.h"

namespace {

// Answers which chains the board allows and acts when there are none. Rules about kinds flow from
// AddLegalKindBits through the legal sets for a tile or a chain into SearchPaths, a depth-first
// walk that stops at the first valid chain. The move checks reach it with a MoveSearchCache, which
// is good only while the tiles stay where they are. Cells are numbered column * rows + row in the
// searches and in the shuffle. The shuffle rewrites the grid at once and lets the tiles fly to
// their new places afterwards.
void AddGroupMembers(KindBits& kinds, int group) {
    Config* config = Config::GetInstance();
    PuzzleGroup* found = config ? config->GetPuzzleGroupByID(group) : nullptr;
    if (found) kinds.Add(found->GetPuzzleBits());
}

bool Contains(const std::vector<Puzzle*>& chain, const Puzzle* puzzle) {
    return std::find(chain.begin(), chain.end(), puzzle) != chain.end();
}

}  // namespace

// Gives up to eight tiles, clipped at the board's edges, in column and then row order. That fixed
// order also fixes the order in which the searches try their branches.
std::vector<Puzzle*> Board::GetNeighbours(const Puzzle* puzzle) const {
    std::vector<Puzzle*> neighbours;
    int column = puzzle->GetColumn();
    int row = puzzle->GetRow();
    for (int c = std::max(column - 1, 0); c <= std::min(column + 1, GetColumnsCount() - 1); ++c)
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, GetRowsCount() - 1); ++r) {
            Puzzle* other = GetPuzzle(c, r);
            if (other && other != puzzle) neighbours.push_back(other);
        }
    return neighbours;
}

std::vector<Puzzle*> Board::GetNeighboursOfSameType(const Puzzle* puzzle) const {
    std::vector<Puzzle*> same;
    for (Puzzle* other : GetNeighbours(puzzle))
        if (other->GetPuzzleID() == puzzle->GetPuzzleID()) same.push_back(other);
    return same;
}

// The set form of AddLegalKindBits, for callers that intersect or look up ids.
std::set<PUZZLE_ID> Board::GetAllLegalPuzzlesForPuzzle(PUZZLE_ID id) const {
    KindBits legal;
    AddLegalKindBits(id, legal);
    return legal.ToSet();
}

// Adds to what `legal` already holds and clears nothing. The kind itself is always legal, even
// when it has no definition. The other sources are its own group, its direct connections and the
// groups it connects to; a map and its chest also allow each other.
void Board::AddLegalKindBits(PUZZLE_ID id, KindBits& legal) const {
    legal.Set(id);
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    if (!kind) return;
    if (kind->IsMap()) {
        legal.Set(kind->GetAssociatedChestID());
        // A map chain also takes the tiles the current chest asks for, which form a group of their
        // own.
        if (mpChest) AddGroupMembers(legal, mpChest->miPuzzleGroup);
    }
    if (kind->IsChest()) legal.Set(kind->GetAssociatedMapID());
    AddGroupMembers(legal, kind->GetGroup());
    const ConnectionInfo* info = kind->GetConnectionInfo();
    legal.Add(info->GetPuzzleConnectionBits());
    for (int group : info->GetGroupConnections()) AddGroupMembers(legal, group);
}

// Intersects what the distinct kinds of the chain allow. If A allows A, B and C while B allows B,
// C and D, a chain of A and B may go on with B or C; A drops out because B does not allow it. An
// empty chain allows nothing.
std::set<PUZZLE_ID> Board::GetAllLegalPuzzlesForChain(const std::vector<Puzzle*>& chain) const {
    std::set<PUZZLE_ID> legal;
    if (chain.empty()) return legal;
    std::vector<PUZZLE_ID> kinds;
    for (const Puzzle* puzzle : chain)
        if (std::find(kinds.begin(), kinds.end(), puzzle->GetPuzzleID()) == kinds.end())
            kinds.push_back(puzzle->GetPuzzleID());
    legal.insert(kinds.begin(), kinds.end());
    std::set<PUZZLE_ID> first = GetAllLegalPuzzlesForPuzzle(kinds.front());
    legal.insert(first.begin(), first.end());
    for (size_t i = 1; i < kinds.size(); ++i) {
        std::set<PUZZLE_ID> allowed = GetAllLegalPuzzlesForPuzzle(kinds[i]);
        for (auto it = legal.begin(); it != legal.end();) it = allowed.count(*it) ? std::next(it) : legal.erase(it);
    }
    const PuzzleDefinition* start = chain.front()->GetDefinition();
    // Added after the intersection, so that ordinary tiles in between cannot rule out the chest
    // that ends a map chain, or the map for a chain begun at the chest.
    if (start && start->IsMap()) legal.insert(start->GetAssociatedChestID());
    if (start && start->IsChest()) legal.insert(start->GetAssociatedMapID());
    return legal;
}

// Lists the single steps that lengthen the chain from its last tile, each as a vector of one tile.
// Tiles already in the chain are left out.
std::vector<std::vector<Puzzle*>> Board::GetAllLegalMovesForChain(const std::vector<Puzzle*>& chain) const {
    std::vector<std::vector<Puzzle*>> moves;
    if (chain.empty()) return moves;
    std::set<PUZZLE_ID> legal = GetAllLegalPuzzlesForChain(chain);
    for (Puzzle* neighbour : GetNeighbours(chain.back()))
        if (legal.count(neighbour->GetPuzzleID()) && !Contains(chain, neighbour)) moves.push_back({neighbour});
    return moves;
}

// As for a chain of one tile, but without the extra map and chest step, which the kind's own legal
// set already covers.
std::vector<std::vector<Puzzle*>> Board::GetAllLegalMovesForPuzzle(const Puzzle* puzzle) const {
    std::vector<std::vector<Puzzle*>> moves;
    std::set<PUZZLE_ID> legal = GetAllLegalPuzzlesForPuzzle(puzzle->GetPuzzleID());
    for (Puzzle* neighbour : GetNeighbours(puzzle))
        if (legal.count(neighbour->GetPuzzleID())) moves.push_back({neighbour});
    return moves;
}

namespace {

// What one move search reuses: the kinds each kind may chain with, as flags by id, and for each
// start kind the cells already known to lie in a component too small for its minimum.
struct MoveSearchCache {
    // Filled on the first use of a start kind; an empty vector means not asked yet.
    std::map<PUZZLE_ID, std::vector<bool>> mmLegal;
    // Indexed by cell. The marks hold for one layout of the board, so a cache must not outlive a
    // move or a shuffle.
    std::map<PUZZLE_ID, std::vector<bool>> mmHopeless;
    // Cells known to lie in a component large enough for the start kind's bound.
    std::map<PUZZLE_ID, std::vector<bool>> mmLargeEnough;
    // Scratch buffers of the reachability walks, kept across start tiles.
    std::vector<bool> mvReached;
    // Cells still to be visited by CountReachable, taken from the back.
    std::vector<int> mvOpen;
    // Serves twice: as the all-false mask for the component walk in SearchFromStartingPuzzle, then
    // as the current path in SearchPaths, which resets it before use.
    std::vector<bool> mvInPath;
};

using KindFlags = std::vector<bool>;

// One flag per id up to the highest: the kinds 11 and 36 give 37 flags. There is always at least
// one flag, even for an empty set, which lets the cache take an empty vector as not filled.
// Negative ids are dropped.
KindFlags ToFlags(const std::set<PUZZLE_ID>& kinds) {
    KindFlags flags(static_cast<size_t>(kinds.empty() || *kinds.rbegin() < 0 ? 1 : *kinds.rbegin() + 1), false);
    for (PUZZLE_ID id : kinds)
        if (id >= 0) flags[static_cast<size_t>(id)] = true;
    return flags;
}

// Ids outside the vector count as not legal, so vectors of different lengths can be asked about
// the same tile.
bool Has(const KindFlags& flags, PUZZLE_ID id) {
    return id >= 0 && static_cast<size_t>(id) < flags.size() && flags[static_cast<size_t>(id)];
}

// The tiles reachable from a cell through cells of legal kinds that `blocked` does not hold,
// counted up to `enough` (the walk stops there).
int CountReachable(const Board& board, int fromCell, const KindFlags& legal, const std::vector<bool>& blocked,
                   int enough, MoveSearchCache& scratch) {
    const int rows = board.GetRowsCount();
    const int columns = board.GetColumnsCount();
    std::vector<bool>& reached = scratch.mvReached;
    // Reset on each walk but left filled at the end: SearchFromStartingPuzzle reads these marks
    // afterwards to learn which cells make up the component.
    reached.assign(static_cast<size_t>(columns * rows), false);
    std::vector<int>& open = scratch.mvOpen;
    open.clear();
    open.push_back(fromCell);
    // The start cell is marked but not counted, so callers add one when they want the size of the
    // whole component.
    reached[static_cast<size_t>(fromCell)] = true;
    int count = 0;
    // The limit is checked between cells, not within one cell's neighbours, so the result may pass
    // `enough` by a few. Callers compare with less-than and are not misled by it.
    while (!open.empty() && count < enough) {
        int cell = open.back();
        open.pop_back();
        int column = cell / rows;
        int row = cell % rows;
        for (int c = std::max(column - 1, 0); c <= std::min(column + 1, columns - 1); ++c)
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r) {
                int next = c * rows + r;
                if (reached[static_cast<size_t>(next)] || blocked[static_cast<size_t>(next)]) continue;
                Puzzle* neighbour = board.GetPuzzle(c, r);
                if (!neighbour || !Has(legal, neighbour->GetPuzzleID())) continue;
                // Marked when it is queued, not when it is visited; otherwise a cell touching
                // several open cells would be counted more than once.
                reached[static_cast<size_t>(next)] = true;
                open.push_back(next);
                ++count;
            }
    }
    return count;
}

// Depth first over the simple paths from a start tile; `valid(path)` ends the search with true.
// `legalFor(path)` gives the kinds that may extend a path (asked again only when a kind new to the
// path joins it), and `needed(path)` a length below which neither the path nor any extension of it
// is valid. A
// branch whose path plus the tiles still reachable from its end falls short of that length is not
// walked, so a region that can never reach its minimum is not enumerated path by path. Only the
// current path and its untried neighbours are held.
template <class Legal, class Valid, class Needed>
bool SearchPaths(const Board& board, Puzzle* start, KindFlags startLegal, Legal legalFor, Valid valid, Needed needed,
                 MoveSearchCache& scratch) {
    const int rows = board.GetRowsCount();
    const int columns = board.GetColumnsCount();
    if (start->GetColumn() < 0 || start->GetColumn() >= columns || start->GetRow() < 0 || start->GetRow() >= rows)
        return false;
    // One step stands for one tile of the path, so `steps` and `path` have equal length whenever
    // the loop comes round. Keeping the steps in a vector replaces recursion.
    struct Step {
        std::vector<Puzzle*> mvNext;
        // Position of the next neighbour to try; the step is used up when it equals the size of
        // mvNext.
        size_t miTried = 0;
        size_t miLegal = 0;        // index into the legal sets
        bool mbOwnsLegal = false;  // the set was made when this step's tile joined
    };
    std::vector<Puzzle*> path = {start};
    std::vector<bool>& inPath = scratch.mvInPath;
    inPath.assign(static_cast<size_t>(columns * rows), false);
    auto cellOf = [rows](const Puzzle* tile) { return tile->GetColumn() * rows + tile->GetRow(); };
    inPath[static_cast<size_t>(cellOf(start))] = true;
    std::vector<KindFlags> legalSets;
    // Index 0 belongs to the start tile and is never popped, as its step is entered without owning
    // a set.
    legalSets.push_back(std::move(startLegal));
    std::vector<Step> steps;
    // Enters the path's end: false when the branch cannot succeed, else its step is pushed.
    auto enter = [&](size_t legalIndex, bool ownsLegal, int wanted) {
        const KindFlags& legal = legalSets[legalIndex];
        // With a bound of 5 and a path of two tiles, three are missing. If just two more can be
        // reached from the end without crossing the path, the branch is given up without trying
        // their orders.
        int missing = wanted - static_cast<int>(path.size());
        // Passing `missing` as the limit lets the walk stop as soon as enough tiles are found. The
        // path itself is the blocked mask, since a tile may be used once.
        if (missing > 0 && CountReachable(board, cellOf(path.back()), legal, inPath, missing, scratch) < missing)
            return false;
        Step step;
        step.miLegal = legalIndex;
        step.mbOwnsLegal = ownsLegal;
        for (Puzzle* neighbour : board.GetNeighbours(path.back()))
            if (!inPath[static_cast<size_t>(cellOf(neighbour))] && Has(legal, neighbour->GetPuzzleID()))
                step.mvNext.push_back(neighbour);
        steps.push_back(std::move(step));
        return true;
    };
    // No chain shorter than its bound is valid, so the validity test waits for the bound.
    int wanted = needed(path);
    if (static_cast<int>(path.size()) >= wanted && valid(path)) return true;
    if (!enter(0, false, wanted)) return false;
    while (!steps.empty()) {
        Step& step = steps.back();
        if (step.miTried == step.mvNext.size()) {
            // A set is dropped together with the tile whose kind brought it in. It is always the
            // last one, because deeper steps have already removed theirs.
            if (step.mbOwnsLegal) legalSets.pop_back();
            steps.pop_back();
            // Unmarked before the tile leaves the path, so that other branches may use it. When
            // the start tile goes, both vectors are empty and the loop ends with no chain found.
            inPath[static_cast<size_t>(cellOf(path.back()))] = false;
            path.pop_back();
            continue;
        }
        Puzzle* next = step.mvNext[step.miTried++];
        // Copied now because entering the next tile pushes onto `steps`, which may move the memory
        // that `step` refers to.
        size_t legalIndex = step.miLegal;
        // Must be worked out before the tile joins the path, or it would match itself and no kind
        // would ever be new.
        bool newKind = std::none_of(path.begin(), path.end(),
                                    [next](const Puzzle* p) { return p->GetPuzzleID() == next->GetPuzzleID(); });
        path.push_back(next);
        inPath[static_cast<size_t>(cellOf(next))] = true;
        wanted = needed(path);
        if (static_cast<int>(path.size()) >= wanted && valid(path)) return true;
        if (newKind) {
            // Asked with the tile already in the path, so its kind takes part in the intersection.
            // A tile of a kind already present changes nothing and goes on with the set of the
            // step before.
            legalSets.push_back(ToFlags(legalFor(path)));
            legalIndex = legalSets.size() - 1;
        }
        // A branch cut off here has no step pushed, so the mark, the path entry and the legal set
        // just added are undone by hand.
        if (!enter(legalIndex, newKind, wanted)) {
            inPath[static_cast<size_t>(cellOf(next))] = false;
            path.pop_back();
            if (newKind) legalSets.pop_back();
        }
    }
    return false;
}

}  // namespace

// Makes a fresh cache for one question. A caller with many start tiles on the same layout saves
// work by sharing one, as IsAnyMovePossible does.
bool Board::IsAnyMovePossibleForStartingPuzzle(Puzzle* start) const {
    MoveSearchCache cache;
    return SearchFromStartingPuzzle(start, &cache);
}

// The cache arrives as a plain pointer because its type is local to this file, so the caller must
// pass a MoveSearchCache. Starts other than maps first get a cheap test on the size of their
// component; only those that pass it are searched path by path.
bool Board::SearchFromStartingPuzzle(Puzzle* start, void* opaqueCache) const {
    auto* cache = static_cast<MoveSearchCache*>(opaqueCache);
    const bool mapStart = start->GetDefinition() && start->GetDefinition()->IsMap();
    auto valid = [&](const std::vector<Puzzle*>& chain) {
        // A map chain is judged by the chest's requirements and not by a minimum group.
        if (mapStart) return AreMapChainRequirementsMetForChain(chain);
        return static_cast<int>(chain.size()) >= GetMinGroupForChain(chain);
    };
    // A length no extension of a chain can be valid below: a map chain's required tiles, else the
    // largest minimum group among the chain's tiles (a morpher chain's own requirement may lie
    // below it, so such a chain is bounded by nothing).
    auto needed = [&](const std::vector<Puzzle*>& chain) {
        // The two extra places are the map and the chest: with 3 tiles asked for, no chain below 5
        // can be valid.
        if (mapStart) return (mpChest ? mpChest->miChainExtra : 0) + 2;
        if (mbMorpherChain) return 0;
        int minimum = 0;
        // The largest value counts, so adding tiles can raise the bound but not lower it, and that
        // is what makes cutting off short branches correct.
        for (const Puzzle* tile : chain) minimum = std::max(minimum, tile->GetMinGroup());
        return minimum;
    };
    auto legalFor = [this](const std::vector<Puzzle*>& chain) { return GetAllLegalPuzzlesForChain(chain); };
    // Every chain from the start stays inside the tiles reachable through legal steps of its first
    // kind (later kinds only narrow the legal set, and the bound only grows), so a component smaller
    // than the start's bound has no valid chain; its other tiles of the start's kind share the answer.
    if (!mapStart) {
        const int rows = GetRowsCount();
        const int cells = GetColumnsCount() * rows;
        PUZZLE_ID kind = start->GetPuzzleID();
        std::vector<bool>& hopeless = cache->mmHopeless[kind];
        if (hopeless.empty()) hopeless.assign(static_cast<size_t>(cells), false);
        const int startCell = start->GetColumn() * rows + start->GetRow();
        if (startCell < 0 || startCell >= cells) return false;
        if (hopeless[static_cast<size_t>(startCell)]) return false;
        std::vector<bool>& legal = cache->mmLegal[kind];
        if (legal.empty()) legal = ToFlags(GetAllLegalPuzzlesForPuzzle(kind));
        std::vector<bool>& largeEnough = cache->mmLargeEnough[kind];
        if (largeEnough.empty()) largeEnough.assign(static_cast<size_t>(cells), false);
        const int minimum = needed({start});
        // A cell already known to be in a large enough component skips the walk and goes straight
        // to the path search.
        if (!largeEnough[static_cast<size_t>(startCell)]) {
            std::vector<bool>& none = cache->mvInPath;
            none.assign(static_cast<size_t>(cells), false);
            // The 1 is the start tile. The limit is the whole board, so that the walk covers the
            // full component even after the bound is reached; the loop below relies on complete
            // marks.
            const bool small = 1 + CountReachable(*this, startCell, legal, none, cells, *cache) < minimum;
            // The other tiles of the start's kind in this component share the answer: those with a
            // bound at least as high when it is too small, at most as high when it is large enough.
            for (int cell = 0; cell < cells; ++cell) {
                if (!cache->mvReached[static_cast<size_t>(cell)]) continue;
                Puzzle* other = GetPuzzle(cell / rows, cell % rows);
                if (!other || other->GetPuzzleID() != kind) continue;
                int bound = needed({other});
                // If a start with bound 3 lies in a component of two tiles, another tile of its
                // kind there with bound 3 or 4 is hopeless too, while one with bound 2 is left for
                // its own walk.
                if (small && bound >= minimum) hopeless[static_cast<size_t>(cell)] = true;
                if (!small && bound <= minimum) largeEnough[static_cast<size_t>(cell)] = true;
            }
            if (small) return false;
        }
    }
    // The legal set of the one-tile chain is its kind's, plus the kind itself; a map's adds its chest.
    KindFlags startLegal =
        mapStart ? ToFlags(GetAllLegalPuzzlesForChain({start})) : cache->mmLegal[start->GetPuzzleID()];
    return SearchPaths(*this, start, std::move(startLegal), legalFor, valid, needed, *cache);
}

// Tries ordinary starts first and maps last, and stops at the first chain found. Chests are not
// tried as starts. The result also says whether the board needs no fixing: a sea board whose time
// has run out and cannot go on with island moves gives true although no chain exists.
bool Board::IsAnyMovePossible() {
    MoveSearchCache cache;
    std::vector<Puzzle*> maps;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* puzzle = GetPuzzle(column, row);
            const PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
            if (!kind) continue;
            if (kind->IsMap()) {
                maps.push_back(puzzle);
                continue;
            }
            if (kind->IsChest()) continue;
            if (SearchFromStartingPuzzle(puzzle, &cache)) return true;
        }
    for (Puzzle* map : maps)
        if (SearchFromStartingPuzzle(map, &cache)) return true;
    // A sea board out of time is not to be fixed unless it may go on with island moves.
    if (meMode == kBoardModeSea && TimeFlowBar::mpInstance && TimeFlowBar::mpInstance->GetTimeLeft() == 0)
        return !(mpScene && mpScene->CanContinueGameWithIslandMoves());
    return false;
}

// Asks for a chain of this one kind, long enough for one next-level tile. Connections to other
// kinds do not count. A tile without a definition wants 0 tiles and so passes at once.
bool Board::IsLongChainForPuzzleTypePossible(PUZZLE_ID id) const {
    MoveSearchCache cache;
    std::set<PUZZLE_ID> same = {id};
    for (Puzzle* start : GetAllPuzzlesByID(id)) {
        int wanted = start->GetDefinition() ? start->GetDefinition()->GetNextPuzzleCount() : 0;
        auto legalFor = [&same](const std::vector<Puzzle*>&) { return same; };
        auto valid = [wanted](const std::vector<Puzzle*>& chain) { return static_cast<int>(chain.size()) >= wanted; };
        // The wanted length is the bound as well, so clusters that are too small are dropped after
        // one reachability walk.
        auto needed = [wanted](const std::vector<Puzzle*>&) { return wanted; };
        if (SearchPaths(*this, start, ToFlags(same), legalFor, valid, needed, cache)) return true;
    }
    return false;
}

// Marks the tiles outside the chain by whether they may join it. Kinds and groups are intersected
// separately over the chain's distinct kinds, and a tile passes if either its kind or its group is
// left. With an empty chain both sets are empty and no tile passes.
void Board::CheckPuzzleValidity() {
    std::vector<Puzzle*> distinct;
    for (Puzzle* puzzle : mvChain)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [puzzle](const Puzzle* p) { return p->GetPuzzleID() == puzzle->GetPuzzleID(); }))
            distinct.push_back(puzzle);
    std::set<PUZZLE_ID> kinds;
    std::set<int> groups;
    if (!distinct.empty()) {
        kinds = distinct.front()->GetLegalPuzzles();
        groups = distinct.front()->GetLegalGroups();
        for (size_t i = 1; i < distinct.size(); ++i) {
            std::set<PUZZLE_ID> k = distinct[i]->GetLegalPuzzles();
            std::set<int> g = distinct[i]->GetLegalGroups();
            for (auto it = kinds.begin(); it != kinds.end();) it = k.count(*it) ? std::next(it) : kinds.erase(it);
            for (auto it = groups.begin(); it != groups.end();) it = g.count(*it) ? std::next(it) : groups.erase(it);
        }
    }
    // Comes after the intersection, so kinds already in the chain stay legal even if another
    // chained kind does not name them.
    for (const Puzzle* puzzle : mvChain) kinds.insert(puzzle->GetPuzzleID());
    // The chest and the tiles it asks for are added last for the same reason: the intersection
    // must not remove them from a map chain.
    if (!mvChain.empty() && mvChain.front()->GetDefinition() && mvChain.front()->GetDefinition()->IsMap()) {
        kinds.insert(mvChain.front()->GetDefinition()->GetAssociatedChestID());
        if (mpChest) groups.insert(mpChest->miPuzzleGroup);
    }
    SetTouchStatesOutsideChain([&](const Puzzle* puzzle) {
        return kinds.count(puzzle->GetPuzzleID()) ||
               (puzzle->GetDefinition() && groups.count(puzzle->GetDefinition()->GetGroup()));
    });
}

void Board::HandleNoMoreMoves() {
    sendEvent(new VRNEventBoardBlocked());
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.f), engine::CallFunc::create([this]() { FixNoMoreMovesImplementation(); }),
         engine::DelayTime::create(0.8f),
         engine::CallFunc::create([]() { sendEvent(new VRNEventBoardBlockResolved()); })}));
}

// Without a caught ship there is nothing to shuffle and the move check follows directly. With one,
// the other tiles gather just above the ship and scatter again while the ship keeps its cell.
void Board::ScheduleBoardShuffle() {
    if (!mpCaughtShip) {
        ChangeState(BOARD_STATE_NO_MORE_MOVES);
        return;
    }
    engine::Vec2 point =
        GetPositionForPuzzle(mpCaughtShip->GetColumn(), mpCaughtShip->GetRow()) + engine::Vec2(0.f, 50.f);
    int cell = mpCaughtShip->GetColumn() * GetRowsCount() + mpCaughtShip->GetRow();
    ShuffleBoard(point, {cell});
    // Cleared so that the next pass through this step does not shuffle again for the same ship.
    mpCaughtShip = nullptr;
    // The grid holds the new layout as soon as ShuffleBoard returns, so the move check does not
    // depend on the flight being over.
    ChangeStateWithDelay(BOARD_STATE_NO_MORE_MOVES, 0.6f);
}

// Moves the tiles outside `fixedCells` to random free cells by way of `point`. Empty cells take
// part as well, so gaps may end up elsewhere.
void Board::ShuffleBoard(const engine::Vec2& point, std::vector<int> fixedCells) {
    const int rows = GetRowsCount();
    const int columns = GetColumnsCount();
    // The binary search below needs sorted cells, and callers may pass them in any order.
    std::sort(fixedCells.begin(), fixedCells.end());
    std::vector<int> numbers;
    std::vector<Puzzle*> tiles;
    // Runs parallel to `tiles`: entry i is the cell that tile i came from.
    std::vector<int> origins;
    for (int cell = 0; cell < columns * rows; ++cell) {
        if (std::binary_search(fixedCells.begin(), fixedCells.end(), cell)) continue;
        numbers.push_back(cell);
        if (Puzzle* tile = GetPuzzle(cell / rows, cell % rows)) {
            tiles.push_back(tile);
            origins.push_back(cell);
        }
    }
    // The destinations of the free cells, in the order of the free cells.
    std::vector<int> destinations = numbers;
    // The free cells themselves are shuffled, so no two tiles can get the same destination. With
    // free cells 0, 1 and 3 shuffled to 3, 0 and 1, the tile from cell 1 goes to cell 0.
    std::shuffle(destinations.begin(), destinations.end(), BoardRandom::Twister());
    if (!tiles.empty()) mbShuffling = true;
    // Sorts cells by depth: 0 for the outer edge, 1 for the next ring, 2 for the rest. On a board
    // of 7 by 7, column 3 and row 3 give 2, while column 1 and row 3 give 1.
    auto ring = [columns, rows](int cell) {
        int column = cell / rows;
        int row = cell % rows;
        if (row == 0 || row == rows - 1 || column == 0 || column == columns - 1) return 0;
        if (row == 1 || row == rows - 2 || column == 1 || column == columns - 2) return 1;
        return 2;
    };
    // Every tile leaves its cell first; then each lands in its destination.
    for (Puzzle* tile : tiles) tile->retain();
    // Emptying the cells first keeps a landing tile from overwriting one that has not moved yet.
    // The reference handed back by TakePuzzle is released; the one retained above keeps the tile
    // alive in between.
    for (int origin : origins) {
        Puzzle* taken = TakePuzzle(origin / rows, origin % rows);
        if (taken) taken->release();
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        Puzzle* tile = tiles[i];
        size_t slot = static_cast<size_t>(std::find(numbers.begin(), numbers.end(), origins[i]) - numbers.begin());
        int destination = destinations[slot];
        // Delay and move add up to 0.297 in each ring (0 + 0.297, 0.117 + 0.18, 0.207 + 0.09), so
        // the tiles reach the point together. Change a delay and its move as a pair.
        const float gatherDelay[3] = {0.f, 0.117f, 0.207f};
        const float gatherMove[3] = {0.297f, 0.18f, 0.09f};
        // Chosen by the destination's ring, not the origin's: tiles bound for the edge fly
        // longest.
        const float scatter[3] = {0.567f, 0.414f, 0.234f};
        int from = ring(origins[i]);
        int to = ring(destination);
        engine::FiniteTimeAction* gather = engine::MoveTo::create(gatherMove[from], point);
        gather = from == 0 ? static_cast<engine::FiniteTimeAction*>(
                                 engine::EaseSineInOut::create(static_cast<engine::ActionInterval*>(gather)))
                           : static_cast<engine::FiniteTimeAction*>(
                                 engine::EaseSineIn::create(static_cast<engine::ActionInterval*>(gather)));
        engine::FiniteTimeAction* land = engine::EaseSineOut::create(
            engine::MoveTo::create(scatter[to], GetPositionForPuzzle(destination / rows, destination % rows)));
        tile->runAction(engine::Sequence::create({engine::DelayTime::create(gatherDelay[from]), gather, land}));
        SetPuzzle(destination / rows, destination % rows, tile);
        // Balances the retain made before the cells were emptied, now that the tile is back in the
        // grid.
        tile->release();
    }
    // The slowest tile needs 0.297 + 0.567 = 0.864 seconds, so the flag falls after the last
    // landing. Longer flights need a longer wait here.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.f), engine::CallFunc::create([this]() { mbShuffling = false; })}));
}

std::vector<Puzzle*> Board::GetAllPuzzlesByID(PUZZLE_ID id) const {
    std::vector<Puzzle*> found;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row))
                if (puzzle->GetPuzzleID() == id) found.push_back(puzzle);
    return found;
}

// Looks for one good chain per start tile. Builds with NDEBUG skip the search and give an empty
// set.
std::set<std::vector<Puzzle*>> Board::GetBestPossibleChains() const {
    std::set<std::vector<Puzzle*>> best;
#ifndef NDEBUG
    std::set<const Puzzle*> covered;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* start = GetPuzzle(column, row);
            if (!start) continue;
            // A tile already in a chosen chain is not tried again as a start if it has more than
            // two legal moves. One with two or fewer still is, as it may be the end of a longer
            // line.
            if (covered.count(start) && GetAllLegalMovesForPuzzle(start).size() > 2) continue;
            bool mapStart = start->GetDefinition() && start->GetDefinition()->IsMap();
            std::vector<Puzzle*> chosen;
            // Shared by all chains from this start, so each tile enters one of them. This keeps
            // the work small, but the result is a good chain and not surely the longest.
            std::set<const Puzzle*> entered = {start};
            std::deque<std::vector<Puzzle*>> queue = {{start}};
            while (!queue.empty()) {
                std::vector<Puzzle*> chain = std::move(queue.front());
                queue.pop_front();
                engine::log("Board", engine::LogLevel::Debug, "  %d;%d| toVisit %lu result %lu", column, row,
                            static_cast<unsigned long>(queue.size()), static_cast<unsigned long>(best.size()));
                auto moves = GetAllLegalMovesForChain(chain);
                for (const auto& move : moves) {
                    if (!entered.insert(move.front()).second) continue;
                    std::vector<Puzzle*> longer = chain;
                    longer.push_back(move.front());
                    queue.push_back(std::move(longer));
                }
                bool valid = mapStart ? AreMapChainRequirementsMetForChain(chain)
                                      : static_cast<int>(chain.size()) >= GetMinGroupForChain(chain);
                if (!valid) continue;
                if (mapStart) {
                    // Chains leave the queue in order of length, so the first valid map chain is
                    // the shortest one found, and the search stops with it.
                    chosen = chain;
                    break;
                }
                // Ordinary chains count only when they cannot be lengthened. A chain next to a
                // legal tile that another branch has entered is not at its end and is passed over.
                // Among equal lengths the first found stays.
                if (moves.empty() && chain.size() > chosen.size()) chosen = chain;
            }
            if (chosen.empty()) continue;
            best.insert(chosen);
            covered.insert(chosen.begin(), chosen.end());
        }
#endif
    return best;
}

// Plays a chain without touch input, in builds without NDEBUG and only while the board waits for
// input.
void Board::CollectBestChain() {
#ifndef NDEBUG
    if (meState != BOARD_STATE_WAITING_FOR_INPUT) return;
    std::set<std::vector<Puzzle*>> chains = GetBestPossibleChains();
    if (chains.empty()) return;
    // The set orders by address; the chains' first cells give a stable order to choose in.
    std::vector<const std::vector<Puzzle*>*> ordered;
    for (const auto& chain : chains) ordered.push_back(&chain);
    std::sort(ordered.begin(), ordered.end(), [](const std::vector<Puzzle*>* a, const std::vector<Puzzle*>* b) {
        const Puzzle* left = a->front();
        const Puzzle* right = b->front();
        return left->GetColumn() != right->GetColumn() ? left->GetColumn() < right->GetColumn()
                                                       : left->GetRow() < right->GetRow();
    });
    const std::vector<Puzzle*>* chosen = nullptr;
    for (const std::vector<Puzzle*>* each : ordered) {
        const std::vector<Puzzle*>& chain = *each;
        // A map chain wins over length; the first one in cell order ends the choice.
        if (chain.front()->GetDefinition() && chain.front()->GetDefinition()->IsMap()) {
            chosen = &chain;
            break;
        }
        // Strictly longer, so that of two equal chains the one starting at the lower column, then
        // the lower row, is kept.
        if (!chosen || chain.size() > chosen->size()) chosen = &chain;
    }
    mvChain = *chosen;
    // Set here because no touch built this chain, and done before MoveEnded takes over.
    mbMapChain = mvChain.front()->GetDefinition() && mvChain.front()->GetDefinition()->IsMap();
    MoveEnded(nullptr, nullptr);
#endif
}

// Counts tiles by kind; kinds that are not on the board have no entry.
std::map<PUZZLE_ID, int> Board::GetAllPuzzles() {
    std::map<PUZZLE_ID, int> counts;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) ++counts[puzzle->GetPuzzleID()];
    return counts;
}

// Gives one entry per tile, so a kind repeats as often as it occurs.
std::vector<PUZZLE_ID> Board::GetPuzzlesOnBoard() {
    std::vector<PUZZLE_ID> kinds;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) kinds.push_back(puzzle->GetPuzzleID());
    return kinds;
}

// Collects the group's tiles from the grid and, on request, the background tiles hidden under
// something else.
std::vector<Puzzle*> Board::GetAllPuzzlesOfGroup(int group, bool withBackground) const {
    std::vector<Puzzle*> found;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row))
                if (puzzle->GetDefinition() && puzzle->GetDefinition()->GetGroup() == group) found.push_back(puzzle);
    if (!withBackground) return found;
    for (Puzzle* background : mvBackgroundPuzzles) {
        if (!background->GetDefinition() || background->GetDefinition()->GetGroup() != group) continue;
        Puzzle* occupant = GetPuzzle(background->GetColumn(), background->GetRow());
        // A background tile counts only where another tile covers it and that tile could not be
        // background itself. A tile lying open in the grid was already found above.
        if (!occupant || occupant == background || !occupant->GetDefinition() ||
            occupant->GetDefinition()->CanBeBackgroundPuzzle())
            continue;
        if (std::find(found.begin(), found.end(), background) == found.end()) found.push_back(background);
    }
    return found;
}

std::vector<Puzzle*> Board::GetAllPuzzlesByType(PuzzleType type) const {
    std::vector<Puzzle*> found;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row))
                if (puzzle->GetDefinition() && puzzle->GetDefinition()->GetPuzzleType() == type)
                    found.push_back(puzzle);
    return found;
}

// Swaps two tiles in the grid at once and slides them to their new cells. The duration is returned
// even when there is nothing to swap, so a caller can wait the same time in either case.
float Board::SwitchPuzzles(Puzzle* a, Puzzle* b) {
    if (!a || !b || a == b) return 0.6f;
    // Both positions are read first, as they are needed after the tiles have left their cells.
    int columnA = a->GetColumn(), rowA = a->GetRow();
    int columnB = b->GetColumn(), rowB = b->GetRow();
    // Both cells keep one reference each while the tiles change places.
    Puzzle* first = TakePuzzle(columnA, rowA);
    // The second tile must be out before the first is put in its place, or it would be
    // overwritten.
    Puzzle* second = TakePuzzle(columnB, rowB);
    SetPuzzle(columnB, rowB, first);
    SetPuzzle(columnA, rowA, second);
    if (first) first->release();
    if (second) second->release();
    a->stopActionByTag(500);
    b->stopActionByTag(500);
    // Tile `a` passes in front of `b` while they cross; ResetZOrder ends this for each tile once
    // it has arrived.
    a->setLocalZOrder(65);
    b->setLocalZOrder(64);
    for (Puzzle* tile : {a, b}) {
        engine::Action* move =
            engine::Sequence::create({engine::EaseSineOut::create(engine::MoveTo::create(
                                          0.6f, GetPositionForPuzzle(tile->GetColumn(), tile->GetRow()))),
                                      engine::CallFunc::create([tile]() { tile->ResetZOrder(); })});
        move->setTag(501);
        tile->runAction(move);
    }
    return 0.6f;
}

// The number of king's steps between two cells: from column 1, row 1 to column 3, row 2 it is 2. A
// missing tile gives 0, the same as a tile and itself.
float Board::GetDistanceBetweenPuzzles(const Puzzle* a, const Puzzle* b) {
    if (!a || !b) return 0.f;
    return static_cast<float>(std::max(std::abs(a->GetColumn() - b->GetColumn()), std::abs(a->GetRow() - b->GetRow())));
}

// Diagonals count, and a tile is also its own neighbour here, unlike in GetNeighbours. A null on
// either side gives false.
bool Board::ArePuzzlesNeighbours(const Puzzle* a, const Puzzle* b) {
    return a && b && std::abs(a->GetColumn() - b->GetColumn()) <= 1 && std::abs(a->GetRow() - b->GetRow()) <= 1;
}
