/*
 * Runs the tile cycle of the field grid, in which row 0 is the bottom. ActualCollection removes
 * tiles and orders what the factory's pool lacks, and FillBoard closes the gaps column by column.
 * Both CreatePuzzles overloads divert drawn swamps into mvWaitingSwamps, which AddSwampsToBoard
 * empties after a fill. A placed swamp is found through mpPairedPuzzle of the tile in front, and
 * it repeats that tile's cell, so code that moves or removes either one must keep the link and
 * both cells in step.
 */
#include "modes/field/FarmBoard.h"

#include <algorithm>

#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "ui/GUINodes.h"

FarmBoard::~FarmBoard() {
    sendEvent(new VRNEvent("kVRNEventSetResearchListenerActive", kVRNEventSetResearchListenerActive,
                           new VRNEventData<bool>(false)));
    DropTilesWaitingForRemoval();
    CleanupBeforeDestructor();
    // Swamps still waiting never reached a tile, and the list owns one reference to each, so they
    // are released by hand.
    for (Puzzle* swamp : mvWaitingSwamps) swamp->release();
    mvWaitingSwamps.clear();
}

// Without a ruleset the grid is 6 by 6; a ruleset without field data gives 0, which makes the
// loops over the grid do nothing.
int FarmBoard::GetRowsCount() const {
    if (!mpRuleset) return 6;
    return mpRuleset->mpFarmData ? mpRuleset->mpFarmData->miRows : 0;
}

int FarmBoard::GetColumnsCount() const {
    if (!mpRuleset) return 6;
    return mpRuleset->mpFarmData ? mpRuleset->mpFarmData->miColumns : 0;
}

// The base fills the grid first because swamps need ordinary tiles to lie under. The delay of 0
// settles them within this call.
void FarmBoard::StartFillBoard() {
    Board::StartFillBoard();
    AddSwampsToBoard(0.f);
}

void FarmBoard::ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) {
    if (!chain || chain->empty()) return;
    std::vector<Puzzle*> tiles = *chain;
    if (chainCollection) {
        // A chained kind with this property takes the other tiles of its kind along. With 3 such
        // tiles chained and 5 more on the grid, 8 are collected; the search in tiles keeps the
        // chained 3 from being added twice.
        std::set<PUZZLE_ID> spreading;
        for (Puzzle* tile : tiles)
            if (tile->GetDefinition() && tile->GetDefinition()->HasSpecialProperty(kSpecialProperty128))
                spreading.insert(tile->GetPuzzleID());
        for (PUZZLE_ID id : spreading)
            for (int column = 0; column < GetColumnsCount(); ++column)
                for (int row = 0; row < GetRowsCount(); ++row) {
                    Puzzle* tile = GetPuzzle(column, row);
                    if (tile && tile->GetPuzzleID() == id && std::find(tiles.begin(), tiles.end(), tile) == tiles.end())
                        tiles.push_back(tile);
                }
    }
    // Built and sent before the removals below, which clear cells and links.
    sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(tiles, chainCollection, false)));
    if (moves > 0)
        sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(moves, false, kBoardModeField, false)));
    DecreaseCooldowns();

    std::set<Puzzle*> backgroundRemovals;
    std::set<PUZZLE_ID> sounded;
    for (Puzzle* tile : tiles) {
        PuzzleDefinition* kind = tile->GetDefinition();
        // A swamp under a collected tile goes with it. Both links and its cell are cleared before
        // the removal, so it can no longer be found through the front tile.
        if (kind && !kind->CanBeBackgroundPuzzle() && tile->mpPairedPuzzle) {
            Puzzle* paired = tile->mpPairedPuzzle;
            tile->mpPairedPuzzle = nullptr;
            paired->mpPairedPuzzle = nullptr;
            paired->SetCell(-1, -1);
            RemovePuzzle(paired, false, true, 0.2f, 0.f, true, 0);
        }
        // Here the swamp itself is collected while another tile stays on top of it. The cell
        // remains filled, so the swamp is noted as needing no replacement.
        if (kind && kind->IsSwamp()) {
            Puzzle* occupant = GetPuzzle(tile->GetColumn(), tile->GetRow());
            if (occupant && occupant != tile && occupant->mpPairedPuzzle == tile) {
                PrepareBackgroundPuzzleForRemoval(tile);
                backgroundRemovals.insert(tile);
            }
        }
        // insert reports true only for the first tile of a kind, so ten tiles of one kind make one
        // sound.
        if (sounded.insert(tile->GetPuzzleID()).second) PlayPuzzleSound(tile);
        RemovePuzzle(tile, false, false, 0.2f, 0.f, true, 0);
    }

    std::map<int, int> perColumn;
    int total = 0;
    for (Puzzle* tile : tiles) {
        if (backgroundRemovals.count(tile)) continue;
        ++total;
        if (!tile->mbNextLevelMark) ++perColumn[tile->GetColumn()];
    }
    // Only the shortfall is ordered. If 9 tiles are collected, 2 of them swamps under other tiles,
    // 7 count; with 3 tiles in the pool 4 are ordered, and with 7 or more none.
    int ordered = total - static_cast<int>(mpFactory ? mpFactory->GetPool().size() : 0);
    if (ordered > 0) CreatePuzzles(ordered, 0, false);
    if (mpFactory) mpFactory->ShuffleSpawnedPuzzlePool();
    ChangeState(BOARD_STATE_SPAWNING_NEW_PUZZLES);
}

std::vector<Puzzle*> FarmBoard::GetPuzzlesInBackground(PUZZLE_ID id) {
    std::vector<Puzzle*> swamps;
    if (id != 263) return swamps;
    // A background tile counts only while the tile in its cell links to it, which leaves out one
    // already unlinked for removal.
    for (Puzzle* background : mvBackgroundPuzzles) {
        Puzzle* occupant = GetPuzzle(background->GetColumn(), background->GetRow());
        if (occupant && occupant->mpPairedPuzzle == background) swamps.push_back(background);
    }
    return swamps;
}

bool FarmBoard::HasPuzzlesInBackground(PUZZLE_ID id) { return !GetPuzzlesInBackground(id).empty(); }

void FarmBoard::HandleNewPuzzleSpawn(Puzzle* puzzle) {
    if (!puzzle) return;
    PuzzleDefinition* kind = puzzle->GetDefinition();
    // A kind drawn as bushes while locked waits behind its bush for the discovery popup, which
    // unlocks it; any other kind is unlocked as it appears.
    if (kind && kind->IsInAlmanac()) {
        AddRecentlyDiscoveredPuzzle(kind);
        puzzle->mbBushHidden = true;
        return;
    }
    Board::HandleNewPuzzleSpawn(puzzle);
}

// Lets one tile fall through the empty cells right beneath it. From row 5, with rows 4 and 3 empty
// and row 2 taken, fall is 2 and the tile lands in row 3. The grid changes at once and the picture
// follows in the given seconds. A column must be worked from the bottom up, as FillBoard does, so
// that the tiles below have already dropped.
void FarmBoard::SpawnNewPuzzle(Puzzle* puzzle, float seconds) {
    int column = puzzle->GetColumn();
    int row = puzzle->GetRow();
    int fall = 0;
    for (int below = row - 1; below >= 0 && !GetPuzzle(column, below); --below) ++fall;
    if (row == 0 || fall == 0) {
        puzzle->mbMoved = false;
        return;
    }
    MovePuzzle(column, row, column, row - fall);
    puzzle->mbMoved = true;
    Puzzle* paired = puzzle->mpPairedPuzzle;
    if (paired) {
        paired->SetCell(column, row - fall);
        paired->mbMoved = true;
    }
    puzzle->StartVisibilityCheck();
    engine::Vec2 target(puzzle->getPositionX(), GetPositionForPuzzle(column, row - fall).y);
    // A running action belongs to a single node, so the tile and the swamp under it each get their
    // own. The squash after the drop lasts another 0.55 s, which the time returned by FillBoard
    // leaves out.
    auto drop = [seconds, target]() {
        return engine::Sequence::create(
            {engine::EaseSineInOut::create(engine::MoveTo::create(seconds, target)),
             engine::ScaleTo::create(0.1f, 1.f, 0.92f), engine::ScaleTo::create(0.1f, 1.f, 1.06f),
             engine::ScaleTo::create(0.15f, 1.f, 0.96f), engine::ScaleTo::create(0.2f, 1.f, 1.f)});
    };
    for (Puzzle* mover : {puzzle, paired}) {
        if (!mover) continue;
        mover->stopActionByTag(MOVEMENT_TAG);
        engine::Action* action = drop();
        action->setTag(MOVEMENT_TAG);
        mover->runAction(action);
    }
    // The top tile has left, so as many cells are free above it as it fell. FillBoard handles the
    // other case, a top cell found empty, and so a column is refilled once, not twice.
    if (row == GetRowsCount() - 1) SpawnPuzzlesAtTopOfColumn(fall, column);
}

float FarmBoard::FillBoard() {
    float seconds = 0.f;
    int rows = GetRowsCount();
    for (int column = 0; column < GetColumnsCount(); ++column) {
        // Counts the empty cells met on the way up, which equals the free cells at the top once
        // the tiles between them have dropped. With tiles only in rows 0 and 2 of 6, the upper one
        // lands in row 1 and 4 are spawned.
        int empty = 0;
        for (int row = 0; row < rows; ++row) {
            if (Puzzle* tile = GetPuzzle(column, row)) {
                SpawnNewPuzzle(tile, 0.45f);
                seconds = 0.45f;
            } else {
                ++empty;
                if (row == rows - 1) {
                    SpawnPuzzlesAtTopOfColumn(empty, column);
                    seconds = 0.45f;
                }
            }
        }
    }
    // The swamps wait for the fall to end, so the total is 0.45 + 0.23 = 0.68 s if at least one is
    // placed.
    if (!mvWaitingSwamps.empty()) seconds += AddSwampsToBoard(seconds);
    return seconds;
}

void FarmBoard::FixNoMoreMovesImplementation() { CollectAllNormalPuzzles(); }

void FarmBoard::CreatePuzzles(std::map<int, int> perColumn, PUZZLE_ID forced, bool flag) {
    Board::CreatePuzzles(std::move(perColumn), forced, flag);
    RemoveSwampsFromPool();
    engine::log("FarmBoard", engine::LogLevel::Debug, "%i puzzles in the pool",
                mpFactory ? static_cast<int>(mpFactory->GetPool().size()) : 0);
}

void FarmBoard::CreatePuzzles(int count, PUZZLE_ID forced, bool flag) {
    Board::CreatePuzzles(count, forced, flag);
    RemoveSwampsFromPool();
    engine::log("FarmBoard", engine::LogLevel::Debug, "%i puzzles in the pool",
                mpFactory ? static_cast<int>(mpFactory->GetPool().size()) : 0);
}

void FarmBoard::RemoveSwampsFromPool() {
    if (!mpFactory) return;
    // A copy, since TakeFromPool changes the pool during the loop.
    std::deque<Puzzle*> pool = mpFactory->GetPool();
    auto isSwamp = [](const Puzzle* tile) { return tile->GetDefinition() && tile->GetDefinition()->IsSwamp(); };
    if (std::none_of(pool.begin(), pool.end(), isSwamp)) return;
    size_t before = pool.size();
    for (auto it = pool.rbegin(); it != pool.rend(); ++it) {
        if (!isSwamp(*it)) continue;
        Puzzle* swamp = *it;
        mvWaitingSwamps.push_back(swamp);
        mpFactory->TakeFromPool(swamp);
    }
    // Measures what really left the pool. The new order passes 0 instead of the first request's
    // forced kind, so a request that forced swamps does not force them again.
    size_t after = mpFactory->GetPool().size();
    // Each request that draws swamps orders their places again, until one draws none.
    if (after < before) CreatePuzzles(static_cast<int>(before - after), 0, false);
}

float FarmBoard::AddSwampsToBoard(float delay) {
    std::vector<Puzzle*> candidates;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* tile = GetPuzzle(column, row);
            if (tile && !tile->mpPairedPuzzle && !(tile->GetDefinition() && tile->GetDefinition()->IsSwamp()))
                candidates.push_back(tile);
        }
    // After shuffling, swamp number j goes under candidate number j, so no tile is given two.
    // Three swamps and two free tiles place two and release the third; it does not wait for the
    // next fill.
    std::shuffle(candidates.begin(), candidates.end(), BoardRandom::Twister());
    float longest = 0.f;
    for (size_t j = 0; j < mvWaitingSwamps.size() && j < candidates.size(); ++j)
        longest = std::max(longest, ProcessBackgroundPuzzle(mvWaitingSwamps[j], candidates[j], delay));
    // The surplus beyond the free tiles is dropped; placed swamps are held by their settling call.
    for (Puzzle* swamp : mvWaitingSwamps) swamp->release();
    mvWaitingSwamps.clear();
    return longest;
}

float FarmBoard::ProcessBackgroundPuzzle(Puzzle* background, Puzzle* front, float delay) {
    if (!front) front = GetPuzzle(background->GetColumn(), background->GetRow());
    if (!front) return 0.f;
    if (front->mpPairedPuzzle) {
        // A tile holds one background tile; a second is a fault of the caller, logged and skipped.
        engine::log("FarmBoard", engine::LogLevel::Error,
                    "Puzzle already has a background puzzle! Puzzle info: %ix%i, %s!", front->GetColumn(),
                    front->GetRow(), front->GetNameKey().c_str());
        return 0.f;
    }
    if (background->GetPuzzleID() != 263) return 0.f;
    // Linked at once, not when the delay ends: the tile then counts as taken, and GetSwampsCount
    // still sees the swamp after it has left the waiting list.
    front->mpPairedPuzzle = background;
    // Both references last until settle has run, since either tile could otherwise be freed during
    // the delay.
    background->retain();
    front->retain();
    auto settle = [this, background, front]() {
        // The front may have left the board during the delay.
        if (front->mpPairedPuzzle == background && front->getParent() == this) {
            background->setLocalZOrder(front->getLocalZOrder());
            front->setLocalZOrder(front->getLocalZOrder() + 1);
            background->SetScaleOverride(0.5f, 0.f);
            background->SetScaleOverride(1.f, 0.23f);
            front->SetScaleOverride(0.8f, 0.13f);
            // The cell is read when settle runs, as the front tile may have moved since the call.
            background->SetCell(front->GetColumn(), front->GetRow());
            if (background->getParent()) {
                background->setPosition(GetPositionForPuzzle(front->GetColumn(), front->GetRow()));
            } else {
                AddNewPuzzle(background, front->GetColumn(), front->GetRow());
                background->setLocalZOrder(front->getLocalZOrder() - 1);
            }
            if (!(front->GetDefinition() && front->GetDefinition()->HasSpecialProperty(kSpecialProperty32))) {
                engine::Action* shake = GUINodes::CreatePaparazzoShakingAction();
                shake->setTag(kTrembleActionTag);
                front->GetImageHolder()->runAction(shake);
                engine::Action* scale = GUINodes::CreatePaparazzoScalingAction(0.74f);
                scale->setTag(kTrembleActionTag);
                front->GetImageHolder()->runAction(scale);
            }
        }
        background->release();
        front->release();
    };
    // A restore or a step back places its swamps at once, so that the capture that follows at
    // once holds them.
    if (delay <= 0.f)
        settle();
    else
        runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create(settle)}));
    return 0.23f;
}

void FarmBoard::PrepareBackgroundPuzzleForRemoval(Puzzle* puzzle) {
    if (!puzzle || puzzle->GetPuzzleID() != 263) return;
    Puzzle* front = GetPuzzle(puzzle->GetColumn(), puzzle->GetRow());
    if (front && front != puzzle && front->mpPairedPuzzle == puzzle) {
        // The shake and the scaling share this tag and a stop ends one action at a time, hence the
        // loop.
        while (front->GetImageHolder()->getActionByTag(kTrembleActionTag))
            front->GetImageHolder()->stopActionByTag(kTrembleActionTag);
        front->SetScaleOverride(1.f, 0.f);
        front->mpPairedPuzzle = nullptr;
    }
    puzzle->mpPairedPuzzle = nullptr;
    // The cell still belongs to the front tile, so the swamp gives up its claim to it. A caller
    // that needs the cell must read it beforehand.
    puzzle->SetCell(-1, -1);
}

// Tiles keep their level: each is matched to definitions of the new type at the same level, and
// becomes what the config returns for the group of the match. The state change at the end is made
// even without a config.
void FarmBoard::SwitchTypes(int fromType, int toType) {
    Config* config = Config::GetInstance();
    if (config) {
        std::vector<PuzzleDefinition*> targets;
        for (const auto& entry : config->GetPuzzleDefinitions())
            if (entry.second->GetPuzzleType() == toType) targets.push_back(entry.second);
        for (int column = 0; column < GetColumnsCount(); ++column)
            for (int row = 0; row < GetRowsCount(); ++row) {
                Puzzle* tile = GetPuzzle(column, row);
                if (!tile || !tile->GetDefinition() || tile->GetDefinition()->GetPuzzleType() != fromType) continue;
                for (PuzzleDefinition* target : targets) {
                    if (tile->GetDefinition()->GetLevel() != target->GetLevel()) continue;
                    if (PuzzleDefinition* active = config->GetGlobalPuzzleDefinitionFromGroup(target->GetGroup()))
                        tile->ChangeType(active->GetPuzzleID());
                }
            }
    }
    ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
}

int FarmBoard::GetSwampsCount() const {
    int swamps = static_cast<int>(mvWaitingSwamps.size());
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* tile = GetPuzzle(column, row);
            if (!tile) continue;
            if ((tile->GetDefinition() && tile->GetDefinition()->IsSwamp()) ||
                (tile->mpPairedPuzzle && tile->mpPairedPuzzle->GetPuzzleID() == 263))
                ++swamps;
        }
    return swamps;
}
