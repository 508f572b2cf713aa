// Move search, validity marking, the no-more-moves road and the board shuffle.

#include <algorithm>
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
#include "modes/TimeFlowBar.h"

namespace {

void AddGroupMembers(std::set<PUZZLE_ID>& kinds, int group) {
    Config* config = Config::GetInstance();
    PuzzleGroup* found = config ? config->GetPuzzleGroupByID(group) : nullptr;
    if (found) kinds.insert(found->GetPuzzles().begin(), found->GetPuzzles().end());
}

bool Contains(const std::vector<Puzzle*>& chain, const Puzzle* puzzle) {
    return std::find(chain.begin(), chain.end(), puzzle) != chain.end();
}

}  // namespace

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

std::set<PUZZLE_ID> Board::GetAllLegalPuzzlesForPuzzle(PUZZLE_ID id) const {
    std::set<PUZZLE_ID> legal = {id};
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    if (!kind) return legal;
    if (kind->IsMap()) {
        legal.insert(kind->GetAssociatedChestID());
        if (mpChest) AddGroupMembers(legal, mpChest->miPuzzleGroup);
    }
    if (kind->IsChest()) legal.insert(kind->GetAssociatedMapID());
    AddGroupMembers(legal, kind->GetGroup());
    const ConnectionInfo* info = kind->GetConnectionInfo();
    legal.insert(info->GetPuzzleConnections().begin(), info->GetPuzzleConnections().end());
    for (int group : info->GetGroupConnections()) AddGroupMembers(legal, group);
    return legal;
}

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
    if (start && start->IsMap()) legal.insert(start->GetAssociatedChestID());
    if (start && start->IsChest()) legal.insert(start->GetAssociatedMapID());
    return legal;
}

std::vector<std::vector<Puzzle*>> Board::GetAllLegalMovesForChain(const std::vector<Puzzle*>& chain) const {
    std::vector<std::vector<Puzzle*>> moves;
    if (chain.empty()) return moves;
    std::set<PUZZLE_ID> legal = GetAllLegalPuzzlesForChain(chain);
    for (Puzzle* neighbour : GetNeighbours(chain.back()))
        if (legal.count(neighbour->GetPuzzleID()) && !Contains(chain, neighbour)) moves.push_back({neighbour});
    return moves;
}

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
    std::map<PUZZLE_ID, std::vector<bool>> mmLegal;
    std::map<PUZZLE_ID, std::vector<bool>> mmHopeless;
    // Scratch buffers of the reachability walk, kept across start tiles.
    std::vector<bool> mvReached;
    std::vector<int> mvOpen;
};

}  // namespace

bool Board::IsAnyMovePossibleForStartingPuzzle(Puzzle* start) const {
    MoveSearchCache cache;
    return SearchFromStartingPuzzle(start, &cache);
}

bool Board::SearchFromStartingPuzzle(Puzzle* start, void* opaqueCache) const {
    auto* cache = static_cast<MoveSearchCache*>(opaqueCache);
    const bool mapStart = start->GetDefinition() && start->GetDefinition()->IsMap();
    auto valid = [&](const std::vector<Puzzle*>& chain) {
        if (mapStart) return AreMapChainRequirementsMetForChain(chain);
        return static_cast<int>(chain.size()) >= GetMinGroupForChain(chain);
    };
    // Every chain from the start stays inside the tiles reachable through legal steps of its first
    // kind (later kinds only narrow the legal set, and the minimum only grows), so a component
    // smaller than the start's minimum has no valid chain. This keeps the search from walking every
    // simple path of a region that can never reach its minimum.
    if (!mapStart) {
        const int rows = GetRowsCount();
        const int cells = GetColumnsCount() * rows;
        PUZZLE_ID kind = start->GetPuzzleID();
        std::vector<bool>& hopeless = cache->mmHopeless[kind];
        if (hopeless.empty()) hopeless.assign(static_cast<size_t>(cells), false);
        const int startCell = start->GetColumn() * rows + start->GetRow();
        if (startCell >= 0 && startCell < cells && hopeless[static_cast<size_t>(startCell)]) return false;
        std::vector<bool>& legal = cache->mmLegal[kind];
        if (legal.empty()) {
            std::set<PUZZLE_ID> kinds = GetAllLegalPuzzlesForPuzzle(kind);
            legal.assign(static_cast<size_t>(kinds.empty() ? 1 : *kinds.rbegin() + 1), false);
            for (PUZZLE_ID id : kinds)
                if (id >= 0) legal[static_cast<size_t>(id)] = true;
        }
        auto isLegal = [&legal](PUZZLE_ID id) {
            return id >= 0 && static_cast<size_t>(id) < legal.size() && legal[static_cast<size_t>(id)];
        };
        std::vector<bool>& reached = cache->mvReached;
        reached.assign(static_cast<size_t>(cells), false);
        std::vector<int>& open = cache->mvOpen;
        open.clear();
        open.push_back(startCell);
        reached[static_cast<size_t>(startCell)] = true;
        int count = 1;
        while (!open.empty()) {
            int cell = open.back();
            open.pop_back();
            int column = cell / rows;
            int row = cell % rows;
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, GetColumnsCount() - 1); ++c)
                for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r) {
                    int next = c * rows + r;
                    if (reached[static_cast<size_t>(next)]) continue;
                    Puzzle* neighbour = GetPuzzle(c, r);
                    if (!neighbour || !isLegal(neighbour->GetPuzzleID())) continue;
                    reached[static_cast<size_t>(next)] = true;
                    open.push_back(next);
                    ++count;
                }
        }
        const int minimum = GetMinGroupForChain({start});
        if (count < minimum) {
            // The other tiles of the start's kind in this component share the answer.
            for (int cell = 0; cell < cells; ++cell) {
                if (!reached[static_cast<size_t>(cell)]) continue;
                Puzzle* other = GetPuzzle(cell / rows, cell % rows);
                if (other && other->GetPuzzleID() == kind && GetMinGroupForChain({other}) >= minimum)
                    hopeless[static_cast<size_t>(cell)] = true;
            }
            return false;
        }
    }
    std::deque<std::vector<Puzzle*>> queue = {{start}};
    while (!queue.empty()) {
        std::vector<Puzzle*> chain = std::move(queue.front());
        queue.pop_front();
        if (valid(chain)) return true;
        for (const auto& move : GetAllLegalMovesForChain(chain)) {
            std::vector<Puzzle*> longer = chain;
            longer.push_back(move.front());
            queue.push_back(std::move(longer));
        }
    }
    return false;
}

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
    // A sea board out of time is not to be fixed; whether it may continue with island moves is the
    // sea scene's to say, so without it the board counts as blocked no further.
    if (meMode == kBoardModeSea && TimeFlowBar::mpInstance && TimeFlowBar::mpInstance->GetTimeLeft() == 0) return true;
    return false;
}

bool Board::IsLongChainForPuzzleTypePossible(PUZZLE_ID id) const {
    for (Puzzle* start : GetAllPuzzlesByID(id)) {
        int wanted = start->GetDefinition() ? start->GetDefinition()->GetNextPuzzleCount() : 0;
        std::deque<std::vector<Puzzle*>> queue = {{start}};
        while (!queue.empty()) {
            std::vector<Puzzle*> chain = std::move(queue.front());
            queue.pop_front();
            if (static_cast<int>(chain.size()) >= wanted) return true;
            for (Puzzle* next : GetNeighboursOfSameType(chain.back())) {
                if (Contains(chain, next)) continue;
                std::vector<Puzzle*> longer = chain;
                longer.push_back(next);
                queue.push_back(std::move(longer));
            }
        }
    }
    return false;
}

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
    for (const Puzzle* puzzle : mvChain) kinds.insert(puzzle->GetPuzzleID());
    if (!mvChain.empty() && mvChain.front()->GetDefinition() && mvChain.front()->GetDefinition()->IsMap()) {
        kinds.insert(mvChain.front()->GetDefinition()->GetAssociatedChestID());
        if (mpChest) groups.insert(mpChest->miPuzzleGroup);
    }
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* puzzle = GetPuzzle(column, row);
            if (!puzzle) continue;
            PuzzleTouchState state = puzzle->GetTouchState();
            if (state == kTouchStateChainNeck || state == kTouchStateChainHead || state == kTouchStateChainBack)
                continue;
            bool legal = kinds.count(puzzle->GetPuzzleID()) ||
                         (puzzle->GetDefinition() && groups.count(puzzle->GetDefinition()->GetGroup()));
            puzzle->SetTouchState(legal ? kTouchStateNormal : kTouchStateNotSelectable);
        }
}

void Board::HandleNoMoreMoves() {
    sendEvent(new VRNEventBoardBlocked());
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.f), engine::CallFunc::create([this]() { FixNoMoreMovesImplementation(); }),
         engine::DelayTime::create(0.8f),
         engine::CallFunc::create([]() { sendEvent(new VRNEventBoardBlockResolved()); })}));
}

void Board::ScheduleBoardShuffle() {
    if (!mpCaughtShip) {
        ChangeState(BOARD_STATE_NO_MORE_MOVES);
        return;
    }
    engine::Vec2 point =
        GetPositionForPuzzle(mpCaughtShip->GetColumn(), mpCaughtShip->GetRow()) + engine::Vec2(0.f, 50.f);
    int cell = mpCaughtShip->GetColumn() * GetRowsCount() + mpCaughtShip->GetRow();
    ShuffleBoard(point, {cell});
    mpCaughtShip = nullptr;
    ChangeStateWithDelay(BOARD_STATE_NO_MORE_MOVES, 0.6f);
}

void Board::ShuffleBoard(const engine::Vec2& point, std::vector<int> fixedCells) {
    const int rows = GetRowsCount();
    const int columns = GetColumnsCount();
    std::sort(fixedCells.begin(), fixedCells.end());
    std::vector<int> numbers;
    std::vector<Puzzle*> tiles;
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
    std::shuffle(destinations.begin(), destinations.end(), BoardRandom::Twister());
    if (!tiles.empty()) mbShuffling = true;
    auto ring = [columns, rows](int cell) {
        int column = cell / rows;
        int row = cell % rows;
        if (row == 0 || row == rows - 1 || column == 0 || column == columns - 1) return 0;
        if (row == 1 || row == rows - 2 || column == 1 || column == columns - 2) return 1;
        return 2;
    };
    // Every tile leaves its cell first; then each lands in its destination.
    for (Puzzle* tile : tiles) tile->retain();
    for (int origin : origins) {
        Puzzle* taken = TakePuzzle(origin / rows, origin % rows);
        if (taken) taken->release();
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        Puzzle* tile = tiles[i];
        size_t slot = static_cast<size_t>(std::find(numbers.begin(), numbers.end(), origins[i]) - numbers.begin());
        int destination = destinations[slot];
        const float gatherDelay[3] = {0.f, 0.117f, 0.207f};
        const float gatherMove[3] = {0.297f, 0.18f, 0.09f};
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
        tile->release();
    }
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

std::set<std::vector<Puzzle*>> Board::GetBestPossibleChains() const {
    std::set<std::vector<Puzzle*>> best;
#ifndef NDEBUG
    std::set<const Puzzle*> covered;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* start = GetPuzzle(column, row);
            if (!start) continue;
            if (covered.count(start) && GetAllLegalMovesForPuzzle(start).size() > 2) continue;
            bool mapStart = start->GetDefinition() && start->GetDefinition()->IsMap();
            std::vector<Puzzle*> chosen;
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
                    chosen = chain;
                    break;
                }
                if (moves.empty() && chain.size() > chosen.size()) chosen = chain;
            }
            if (chosen.empty()) continue;
            best.insert(chosen);
            covered.insert(chosen.begin(), chosen.end());
        }
#endif
    return best;
}

void Board::CollectBestChain() {
#ifndef NDEBUG
    if (meState != BOARD_STATE_WAITING_FOR_INPUT) return;
    std::set<std::vector<Puzzle*>> chains = GetBestPossibleChains();
    if (chains.empty()) return;
    const std::vector<Puzzle*>* chosen = nullptr;
    for (const auto& chain : chains) {
        if (chain.front()->GetDefinition() && chain.front()->GetDefinition()->IsMap()) {
            chosen = &chain;
            break;
        }
        if (!chosen || chain.size() > chosen->size()) chosen = &chain;
    }
    mvChain = *chosen;
    mbMapChain = mvChain.front()->GetDefinition() && mvChain.front()->GetDefinition()->IsMap();
    MoveEnded(nullptr, nullptr);
#endif
}

std::map<PUZZLE_ID, int> Board::GetAllPuzzles() {
    std::map<PUZZLE_ID, int> counts;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) ++counts[puzzle->GetPuzzleID()];
    return counts;
}

std::vector<PUZZLE_ID> Board::GetPuzzlesOnBoard() {
    std::vector<PUZZLE_ID> kinds;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) kinds.push_back(puzzle->GetPuzzleID());
    return kinds;
}
