// Obstacles that act on their own after each move: their order, the target searches, the swamp's
// swallowing, the destroyers (row clearer, dragon's burn, the mole's walk) and the cleanup of
// poisoned and dissolving obstacles.

#include <algorithm>
#include <cstdlib>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "profile/Profile.h"

namespace {

// Destroyer obstacles are told apart by raw kind id. The wanderer's id is also a case label in
// UpdateObstacles_Destroyers, so it has to stay a compile-time constant.
constexpr PUZZLE_ID kLava = 264;
constexpr PUZZLE_ID kWanderer = 81;
constexpr PUZZLE_ID kDirt = 11;

// Taking a set means that a sound asked for by several obstacles in the same pass plays once, not
// once per obstacle. Without an audio manager the call does nothing.
void PlaySounds(const std::set<int>& sounds) {
    AudioManager* audio = AudioManager::GetInstance();
    if (!audio) return;
    for (int sound : sounds) audio->PlaySoundFile(static_cast<SoundName>(sound), false, 0.f, 1.f);
}

// The tile itself must not be null. A tile without a definition counts as no obstacle, so the row
// clearer and the burn can hit it and a dragon may choose it as its destination.
bool IsObstacleTile(const Puzzle* puzzle) { return puzzle->GetDefinition() && puzzle->GetDefinition()->IsObstacle(); }

// Distance in king's moves: a diagonal step counts as one. From (2,2) to (3,3) it is 1, from (2,2)
// to (5,3) it is max(3,1) = 3.
int Chebyshev(int c1, int r1, int c2, int r2) { return std::max(std::abs(c1 - c2), std::abs(r1 - r2)); }

// Keeps the order of insertion and drops repeats. A tile hit by both a row clearer and a burn is
// listed once, so RemoveDestroyedPuzzles does not remove it or count it twice.
void AddOnce(std::vector<Puzzle*>& list, Puzzle* puzzle) {
    if (std::find(list.begin(), list.end(), puzzle) == list.end()) list.push_back(puzzle);
}

}  // namespace

bool Board::CompareObstacles(Puzzle* a, Puzzle* b) const {
    const PuzzleDefinition* ka = a->GetDefinition();
    const PuzzleDefinition* kb = b->GetDefinition();
    // Tiles without a definition sort after those that have one, and two of them compare as equal,
    // which keeps the order consistent.
    if (!ka || !kb) return ka != nullptr && kb == nullptr;
    // On a sea board two pirates are ordered by how near they are to the ship, nearest first. With
    // distances 2 and 4 the first pirate sorts ahead; equal distances return false both ways, and
    // the obstacle priority is not consulted.
    if (ka->IsPirate() && kb->IsPirate()) {
        auto* board = dynamic_cast<Board*>(a->getParent());
        if (board && board->GetBoardMode() == kBoardModeSea) {
            for (int column = 0; column < board->GetColumnsCount(); ++column)
                for (int row = 0; row < board->GetRowsCount(); ++row) {
                    Puzzle* ship = board->GetPuzzle(column, row);
                    if (!ship || !ship->IsShip()) continue;
                    // The scan ends at the first ship found, going column by column, so both
                    // pirates are measured against the same ship. If there is none, the loops run
                    // out and the priority below decides.
                    return Chebyshev(a->GetColumn(), a->GetRow(), column, row) <
                           Chebyshev(b->GetColumn(), b->GetRow(), column, row);
                }
        }
    }
    // A lower priority number sorts first.
    return ka->GetObstaclePriority() < kb->GetObstaclePriority();
}

// Runs as the last step of a move action, which hands over the node it ran on. MoveWanderer lifts
// the tile far up in the drawing order for the trip, and this puts it back.
void Board::ObstacleMovedCallback(engine::Node* node) {
    auto* tile = dynamic_cast<Puzzle*>(node);
    if (!tile) return;
    tile->ResetZOrder();
    tile->Reset();
    tile->PlayMoveFinishedAnimation();
}

// Collects the free tiles of one type in three classes and returns the best class that is not
// empty: tiles with the preferred property, then neutral ones, then those with the avoided
// property. Classes are never mixed, so one preferred tile hides ten neutral ones. An avoided tile
// is returned only when nothing better exists.
std::vector<Puzzle*> Board::GetPuzzlesOfTypeForObstacle(PuzzleType type, int preferred, int avoided) const {
    Profile* profile = Profile::GetInstance();
    bool unlockedOnly = mpRuleset && mpRuleset->mbUnlockedKindsOnly;
    std::vector<Puzzle*> withPreferred;
    std::vector<Puzzle*> plain;
    std::vector<Puzzle*> withAvoided;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* tile = GetPuzzle(column, row);
            const PuzzleDefinition* kind = tile ? tile->GetDefinition() : nullptr;
            if (!kind || tile->mbBusy || tile->mbJustRevealed || kind->GetPuzzleType() != type) continue;
            // Under this rule a kind must be unlocked in the profile. With no profile loaded
            // nothing qualifies and the result is empty.
            if (unlockedOnly && !(profile && profile->IsPuzzleUnlocked(kind->GetPuzzleID()))) continue;
            // Property 0 means no preference, so with both arguments 0 each match lands in the
            // neutral list.
            bool hasPreferred = preferred != 0 && kind->HasSpecialProperty(preferred);
            bool hasAvoided = avoided != 0 && kind->HasSpecialProperty(avoided);
            // Preferred is tested first: a tile that has both properties counts as preferred.
            if (hasPreferred)
                withPreferred.push_back(tile);
            else if (hasAvoided)
                withAvoided.push_back(tile);
            else
                plain.push_back(tile);
        }
    if (!withPreferred.empty()) return withPreferred;
    if (!plain.empty()) return plain;
    return withAvoided;
}

// Draws one tile from the best class found above, or returns null if there is none.
Puzzle* Board::GetRandomPuzzleOfTypeForObstacle(PuzzleType type, int preferred, int avoided) {
    std::vector<Puzzle*> candidates = GetPuzzlesOfTypeForObstacle(type, preferred, avoided);
    if (candidates.empty()) return nullptr;
    Puzzle* chosen = candidates[static_cast<size_t>(BoardRandom::Pick(static_cast<int>(candidates.size())))];
    // Marking the tile reserves it: the searches here skip busy tiles, so a second obstacle
    // looking for a target cannot draw the same one.
    chosen->mbBusy = true;
    return chosen;
}

// Looks at the square of three by three cells around the obstacle, diagonals included, and returns
// up to eight tiles. At the edge the square is cut off; in a corner three cells remain. Unlike the
// random searches it reserves nothing, so the tiles found are not marked busy.
std::vector<Puzzle*> Board::GetNeighbouringPuzzlesOfTypeForObstacle(Puzzle* obstacle, PuzzleType type) const {
    std::vector<Puzzle*> found;
    for (int row = obstacle->GetRow() - 1; row <= obstacle->GetRow() + 1; ++row)
        for (int column = obstacle->GetColumn() - 1; column <= obstacle->GetColumn() + 1; ++column) {
            if (row < 0 || row >= GetRowsCount() || column < 0 || column >= GetColumnsCount()) continue;
            Puzzle* tile = GetPuzzle(column, row);
            if (!tile || tile == obstacle || tile->mbBusy || !tile->GetDefinition()) continue;
            if (tile->GetDefinition()->GetPuzzleType() == type) found.push_back(tile);
        }
    return found;
}

// Picks a random free tile that is no obstacle and lies outside the three by three square around
// the dragon, and reserves it. Null means that there is nowhere to go.
Puzzle* Board::GetRandomPuzzleForDragonDestination(Puzzle* dragon) {
    std::vector<Puzzle*> candidates;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* tile = GetPuzzle(column, row);
            if (!tile || tile->mbBusy || IsObstacleTile(tile)) continue;
            // From (3,3) a tile at (4,4) has distance 1 and is refused, while (5,3) has distance 2
            // and is accepted.
            if (Chebyshev(column, row, dragon->GetColumn(), dragon->GetRow()) >= 2) candidates.push_back(tile);
        }
    if (candidates.empty()) return nullptr;
    Puzzle* chosen = candidates[static_cast<size_t>(BoardRandom::Pick(static_cast<int>(candidates.size())))];
    chosen->mbBusy = true;
    return chosen;
}

// Schedules a state change and locks input until then. Changes scheduled here share one tag, so a
// new call cancels the one still waiting together with its callback: a caller must not rely on an
// earlier callback having run.
void Board::ChangeStateAfter(BoardState state, float seconds, std::function<void()> before) {
    stopActionByTag(kStateChangeActionTag);
    SetInputEnabled(false);
    engine::Action* change =
        engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create([this, state, before]() {
                                      // The callback comes first, so the new state starts with its
                                      // work already done.
                                      if (before) before();
                                      ChangeState(state);
                                  })});
    change->setTag(kStateChangeActionTag);
    runAction(change);
}

// Takes a tile out of the board's bookkeeping before its references go, so that no list is left
// pointing at it. RemoveDestroyedPuzzles uses it for tiles that no longer own a cell, where the
// normal removal by cell does not apply.
void Board::DetachFromBoard(Puzzle* puzzle) {
    TryToRemoveObstacle(puzzle);
    TryToRemoveMorpher(puzzle);
    ForgetPuzzle(puzzle);
    // A tile that still holds its cell gives the grid's reference back first.
    if (GetPuzzle(puzzle->GetColumn(), puzzle->GetRow()) == puzzle)
        SetNullAtColumnRow(puzzle->GetColumn(), puzzle->GetRow());
    // The child reference is given up last, because the lines above still use the tile. After this
    // call the caller must treat the pointer as possibly dead.
    if (puzzle->getParent() == this) puzzle->removeFromParentAndCleanup(true);
}

// Ticks the immovable obstacles and lets each swamp that is due swallow the tile standing on it. A
// swallowed tile is removed first, and a little later the swamp itself moves into the emptied
// cell.
void Board::UpdateObstacles_Immovables() {
    std::vector<Puzzle*> victims;
    // The loop walks a copy, so changes to the list of active obstacles during a tick cannot upset
    // the iteration.
    std::vector<Puzzle*> obstacles = mvActiveObstacles;
    for (Puzzle* obstacle : obstacles) {
        const PuzzleDefinition* kind = obstacle->GetDefinition();
        if (!kind || !kind->IsObstacle_Immovable() || obstacle->mbTicked) continue;
        // Tick stands first in the condition on purpose: immovable obstacles that are not swamps
        // must advance too, although only swamps go on from here.
        if (!obstacle->Tick() || !kind->IsSwamp()) continue;
        Puzzle* occupant = GetPuzzle(obstacle->GetColumn(), obstacle->GetRow());
        // A swamp lies beneath the grid, so the grid's tile at its cell is the one standing on it.
        // It counts only if its pair link points back to this swamp, which also rules out a swamp
        // that already occupies the cell itself.
        if (!occupant || occupant == obstacle || occupant->mpPairedPuzzle != obstacle) continue;
        // Tiles with this property are immune and stay on the swamp.
        if (occupant->GetDefinition() && occupant->GetDefinition()->HasSpecialProperty(kSpecialProperty32)) continue;
        victims.push_back(occupant);
    }
    if (victims.empty()) {
        ChangeState(BOARD_STATE_UPDATING_MORPHERS);
        return;
    }
    for (Puzzle* victim : victims) {
        // Swamp and cell are copied before anything is removed, since the removal clears the link
        // and may change the cell, and the delayed callback needs all three.
        Puzzle* swamp = victim->mpPairedPuzzle;
        int column = victim->GetColumn();
        int row = victim->GetRow();
        if (victim->GetDefinition() && victim->GetDefinition()->IsSwamp()) {
            PrepareBackgroundPuzzleForRemoval(victim);
            // The mode's preparation forgets the cell; the grid's reference goes with the tile.
            Puzzle* held = GetPuzzle(column, row) == victim ? TakePuzzle(column, row) : nullptr;
            RemovePuzzle(victim, false, true, 0.2f, 0.f, true, 0);
            // The reference taken from the grid is held across RemovePuzzle, so the tile cannot be
            // freed while it is being removed.
            if (held) held->release();
        } else {
            victim->mpPairedPuzzle = nullptr;
            RemovePuzzle(victim, false, true, 0.2f, 0.f, true, swamp->GetPuzzleID());
        }
        // The swamp fills the cell it emptied, also after swallowing another swamp, so that no hole
        // is left until the next refill.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.25f), engine::CallFunc::create([this, swamp, column, row]() {
                 // The swamp stops being a background tile before it becomes a grid tile, so it is
                 // not registered in both roles at once.
                 TryToRemoveObstacle(swamp);
                 mvBackgroundPuzzles.erase(std::remove(mvBackgroundPuzzles.begin(), mvBackgroundPuzzles.end(), swamp),
                                           mvBackgroundPuzzles.end());
                 swamp->mpPairedPuzzle = nullptr;
                 // Time has passed since the removal. If something else has taken the cell, that
                 // tile stays and the swamp does not overwrite it.
                 if (GetPuzzle(column, row)) {
                     engine::log("Board", engine::LogLevel::Warning, "swamp cannot take cell %ix%i: it is taken",
                                 column, row);
                     return;
                 }
                 SetPuzzle(column, row, swamp);
                 swamp->ResetZOrder();
             })}));
    }
    PlaySounds({157});
    // Timeline: removal with 0.2 s, swamps enter the grid at 0.25 s, next state at 0.35 s. The
    // state delay must stay the longest, or the morphers would start with holes in the grid.
    ChangeStateWithDelay(BOARD_STATE_UPDATING_MORPHERS, 0.35f);
}

// Lets the destroyers that are due act in list order, collecting their victims instead of removing
// them at once. The victims are then removed together after the longest animation, so later
// obstacles in the loop still see a full grid.
void Board::UpdateObstacles_Destroyers() {
    ClearGasGroups();
    std::vector<Puzzle*> destroy;
    std::vector<Puzzle*> trail;
    std::set<int> sounds;
    float delay = 0.f;
    std::vector<Puzzle*> obstacles = mvActiveObstacles;
    for (Puzzle* obstacle : obstacles) {
        const PuzzleDefinition* kind = obstacle->GetDefinition();
        if (!kind || !kind->IsObstacle_Destroyer() || obstacle->mbTicked) continue;
        if (obstacle->Tick()) {
            int column = obstacle->GetColumn();
            int row = obstacle->GetRow();
            switch (kind->GetPuzzleID()) {
                case 79:
                    for (int c = 0; c < GetColumnsCount(); ++c) {
                        Puzzle* tile = GetPuzzle(c, row);
                        if (!tile || tile == obstacle || IsObstacleTile(tile)) continue;
                        // The busy mark keeps a wanderer later in the same pass from walking onto
                        // a tile that is about to go.
                        tile->mbBusy = true;
                        AddOnce(destroy, tile);
                    }
                    obstacle->runAction(engine::Sequence::create(
                        {engine::DelayTime::create(0.5f),
                         engine::CallFuncN::create([this](engine::Node* node) { ObstacleMovedCallback(node); })}));
                    // The animations run side by side, so the wait is the longest of them and not
                    // their sum: 0.5 s and 1.0 s give 1.0 s.
                    delay = std::max(delay, 0.5f);
                    obstacle->mbFired = true;
                    sendEvent(new VRNAchievementEventObstacleFired(79));
                    break;
                case 80:
                    for (int r = row - 1; r <= row + 1; ++r)
                        for (int c = column - 1; c <= column + 1; ++c) {
                            if (r < 0 || r >= GetRowsCount() || c < 0 || c >= GetColumnsCount()) continue;
                            Puzzle* tile = GetPuzzle(c, r);
                            if (!tile || IsObstacleTile(tile)) continue;
                            tile->mbBusy = true;
                            AddOnce(destroy, tile);
                        }
                    delay = std::max(delay, 0.5f);
                    obstacle->mbFired = true;
                    break;
                case kWanderer: {
                    if (obstacle->mbBusy) break;
                    Puzzle* target = GetPuzzle(column - 1, row);
                    // At the left edge, or with no tile to the left, the wanderer comes in again
                    // at the right. In column 0 of an eight-column board it gets a random free
                    // tile of column 7, in any row and not just its own.
                    if (column == 0 || !target) {
                        std::vector<Puzzle*> candidates;
                        int last = GetColumnsCount() - 1;
                        for (int r = 0; r < GetRowsCount(); ++r) {
                            Puzzle* tile = GetPuzzle(last, r);
                            if (tile && !tile->mbBusy && tile->GetPuzzleID() != kWanderer) candidates.push_back(tile);
                        }
                        target = candidates.empty() ? nullptr
                                                    : candidates[static_cast<size_t>(
                                                          BoardRandom::Pick(static_cast<int>(candidates.size())))];
                    } else if (target->mbBusy) {
                        // A busy neighbour blocks the way: the wanderer stays where it is for this
                        // turn and does not wrap around.
                        target = nullptr;
                    }
                    if (target) MoveWanderer(obstacle, target, destroy, trail, delay, sounds);
                    break;
                }
                default:
                    break;
            }
        }
        // Set whether or not the obstacle fired, so that entering this state again does not tick
        // it twice.
        obstacle->mbTicked = true;
    }
    PlaySounds(sounds);
    // With no victims there is nothing to remove or refill, so the next state starts at once.
    if (destroy.empty()) {
        ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
        return;
    }
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay + 0.1f),
         engine::CallFunc::create([this, destroy, trail]() { RemoveDestroyedPuzzles(destroy, trail); })}));
}

void Board::MoveWanderer(Puzzle* wanderer, Puzzle* target, std::vector<Puzzle*>& destroy, std::vector<Puzzle*>& trail,
                         float& delay, std::set<int>& sounds) {
    // Nothing has been changed yet at this point, so refusing the move here leaves the board as it
    // was.
    if (!target->GetDefinition() || target->GetPuzzleID() == kWanderer) return;
    Config* config = Config::GetInstance();
    PuzzleDefinition* dirt = config ? config->GetGlobalPuzzleDefinition(kDirt) : nullptr;
    int column = wanderer->GetColumn();
    int row = wanderer->GetRow();
    // The old cell holds a hidden tile until the refill replaces it; the trail shows the tunnel.
    Puzzle* placeholder = Puzzle::PuzzleWithDefinition(dirt);
    Puzzle* tunnel = Puzzle::PuzzleWithDefinition(dirt);
    if (!placeholder || !tunnel) {
        engine::log("Board", engine::LogLevel::Error, "no tile of kind %d for the wanderer's cell", kDirt);
        return;
    }
    // The grid's reference to the wanderer goes with its old cell: the board's child list holds it
    // until it takes its new cell.
    wanderer->retain();
    placeholder->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    placeholder->mbBusy = true;
    if (placeholder->GetImage()) placeholder->GetImage()->setVisible(false);
    AddNewPuzzle(placeholder, column, row);
    placeholder->setLocalZOrder(-5);
    SetPuzzle(column, row, placeholder);
    // The placeholder is listed as a victim like any other tile: its removal is what opens the old
    // cell for the refill.
    destroy.push_back(placeholder);
    tunnel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    tunnel->mbBusy = true;
    tunnel->AddSpecialBackground(kWanderer);
    if (tunnel->GetImage()) tunnel->GetImage()->setVisible(false);
    tunnel->setPosition(placeholder->getPosition());
    // The tunnel is only a child of the board and never enters the grid. It is drawn just above
    // the placeholder (-4 over -5) and taken away by RemoveDestroyedPuzzles.
    addChild(tunnel, -4);
    trail.push_back(tunnel);

    engine::Vec2 start = wanderer->getPosition();
    engine::Vec2 end = GetPositionForPuzzle(target->GetColumn(), target->GetRow());
    float width = Puzzle::GetPuzzlePixelSize().width;
    // The neighbour to the left is reached in one move of 0.5 s. Any other target means a wrap of
    // two moves, 0.5 s out and 0.5 s in, which makes the 1.0 s below. These times must match the
    // actions in travel, since the removal waits for them.
    bool step = target->GetColumn() == column - 1;
    float seconds = step ? 0.5f : 1.0f;
    // Capturing by reference works because travel is called before this method returns. The
    // callback inside runs later and therefore captures the wanderer by value.
    auto travel = [&](std::vector<engine::FiniteTimeAction*> after) {
        std::vector<engine::FiniteTimeAction*> steps;
        if (step) {
            steps.push_back(engine::MoveTo::create(0.5f, end));
        } else {
            // Out through the left edge, in again from the right of the target.
            steps.push_back(engine::MoveTo::create(0.5f, start - engine::Vec2(width, 0.f)));
            steps.push_back(engine::Place::create(end + engine::Vec2(width, 0.f)));
            steps.push_back(engine::CallFunc::create([wanderer]() { wanderer->PlayMoveAnimation(); }));
            steps.push_back(engine::MoveTo::create(0.5f, end));
        }
        steps.insert(steps.end(), after.begin(), after.end());
        engine::Action* action = engine::Sequence::create(steps);
        action->setTag(500);
        wanderer->runAction(action);
    };

    target->mbBusy = true;
    if (target->GetPuzzleID() == kLava) {
        // The wanderer dies in the lava, which stays.
        wanderer->setLocalZOrder(65);
        wanderer->mbMoved = true;
        wanderer->mbBusy = true;
        travel({});
        // The wanderer never takes the lava's cell. Cell (-1,-1) tells RemoveDestroyedPuzzles to
        // detach it instead of emptying a cell, so the lava keeps its place.
        wanderer->SetCell(-1, -1);
        destroy.push_back(wanderer);
        delay = std::max(delay, seconds);
        wanderer->release();
        return;
    }
    std::vector<engine::FiniteTimeAction*> after;
    const PuzzleDefinition* kind = target->GetDefinition();
    // Gas destroys the wanderer as well. It still takes the gas tile's cell below and is then
    // removed from there; the sounds wait until it arrives.
    if (kind->IsGas()) {
        destroy.push_back(wanderer);
        after.push_back(engine::CallFunc::create([]() { PlaySounds({160, 161}); }));
    }
    // Map and chest belong together: destroying either one takes the other along and clears both
    // flags.
    if (kind->IsMap() || kind->IsChest()) {
        Puzzle* partner = kind->IsMap() ? mpChestPuzzle : mpMapPuzzle;
        if (partner && partner != target) AddOnce(destroy, partner);
        mbMapPresent = false;
        mbChestPresent = false;
        sendEvent(new VRNEventMapDestroyed());
    }
    // Read before the cell is handed over, because the target's own coordinates are overwritten
    // further down.
    int targetColumn = target->GetColumn();
    int targetRow = target->GetRow();
    wanderer->setLocalZOrder(target->CalculateRelativeZOrder() + 66);
    // The target keeps a reference from the board's children until the removal detaches it.
    SetPuzzle(targetColumn, targetRow, wanderer);
    wanderer->release();
    wanderer->mbMoved = true;
    wanderer->mbBusy = true;
    wanderer->RemoveBackground(true);
    wanderer->PlayMoveAnimation();
    after.push_back(engine::CallFuncN::create([this](engine::Node* node) {
        ObstacleMovedCallback(node);
        if (auto* tile = dynamic_cast<Puzzle*>(node)) tile->AddBackground();
    }));
    travel(after);
    // The wanderer owns this cell now. Without the reset, the later removal would treat the target
    // as still holding it and count one refill too many.
    target->SetCell(-1, -1);
    // The target may already be listed: if another wanderer has just hit the map, the chest was
    // added as its partner without being marked busy.
    AddOnce(destroy, target);
    delay = std::max(delay, seconds);
    sounds.insert(158);
}

// Removes the collected victims, refills the board and then moves on to the next state. It runs
// from a delayed callback, so both lists were copied into that callback.
void Board::RemoveDestroyedPuzzles(const std::vector<Puzzle*>& destroy, const std::vector<Puzzle*>& trail) {
    int count = 0;
    for (Puzzle* tile : destroy) {
        if (tile->GetColumn() < 0 || tile->GetRow() < 0) {
            DetachFromBoard(tile);
            continue;
        }
        RemovePuzzle(tile, false, true, 0.2f, 0.f, true, 0);
        // Only victims that leave an empty cell are counted. After one plain step the list holds
        // the placeholder and the target, but the target is merely detached, so one new tile is
        // needed.
        ++count;
    }
    // Tiles waiting in the pool are used first. With 5 cells to fill and 3 in the pool 2 are
    // created; with 1 cell and 3 in the pool the result is -2 and nothing is created.
    int missing = count - static_cast<int>(mpFactory ? mpFactory->GetPool().size() : 0);
    if (missing > 0) CreatePuzzles(missing, 0, false);
    float refill = FillBoard();
    // The tunnels stay visible until the refill has covered the old cells. The parent check skips
    // one that has left the board in the meantime.
    runAction(engine::Sequence::create({engine::DelayTime::create(refill), engine::CallFunc::create([this, trail]() {
                                            for (Puzzle* tunnel : trail)
                                                if (tunnel->getParent() == this)
                                                    tunnel->removeFromParentAndCleanup(true);
                                        })}));
    ChangeStateWithDelay(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS, refill + 0.1f);
}

// Removes poisoned obstacles, whose cells are refilled in the usual way, and exchanges dissolving
// ones in place for a given kind. An obstacle that is both counts as poisoned only.
void Board::CleanupObstacles() {
    std::vector<Puzzle*> poisoned;
    std::vector<Puzzle*> dissolving;
    // The obstacles are sorted into separate lists first, so the removals below do not work on the
    // list being iterated.
    for (Puzzle* obstacle : mvActiveObstacles) {
        if (obstacle->mbPoisoned)
            poisoned.push_back(obstacle);
        else if (obstacle->mbDissolve)
            dissolving.push_back(obstacle);
    }
    if (!poisoned.empty()) {
        // Sent before the removal, while the collected tiles are still on the board.
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(poisoned, false, false)));
        int missing = static_cast<int>(poisoned.size()) - static_cast<int>(mpFactory ? mpFactory->GetPool().size() : 0);
        if (missing > 0) CreatePuzzles(missing, 0, false);
        for (Puzzle* tile : poisoned) RemovePuzzle(tile, false, false, 0.2f, 0.f, true, 0);
        FillBoard();
    }
    for (Puzzle* tile : dissolving) {
        PUZZLE_ID kind = tile->miDissolveKind;
        // Kind 0 names no replacement, so the tile stays on the board.
        if (kind == 0) continue;
        // Read here, after the refill for the poisoned tiles, so that the replacement goes to the
        // cell the tile holds now.
        int column = tile->GetColumn();
        int row = tile->GetRow();
        CreatePuzzles(1, kind, false);
        RemovePuzzle(tile, false, true, 0.2f, 0.f, true, 0);
        if (!mpFactory || mpFactory->GetPool().empty()) continue;
        Puzzle* replacement = mpFactory->GetPool().front();
        mpFactory->TakeFromPool(replacement);
        replacement->setVisible(false);
        AddNewPuzzle(replacement, column, row);
        SetPuzzle(column, row, replacement);
        replacement->release();  // the pool's reference; the grid holds its own
        SpawnNewPuzzle(replacement, 0.09f);
        // It shows once the dissolving tile has shrunk away.
        replacement->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), engine::Show::create()}));
    }
    if (poisoned.empty() && dissolving.empty()) {
        ChangeState(BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING);
        return;
    }
    // A fixed wait that leaves room for the 0.2 s removal and the appearance of the replacements.
    ChangeStateWithDelay(BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING, 0.6f);
}
