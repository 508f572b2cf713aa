// The pirates of the sea board: the water path toward the ship, the sail along it, the shot at
// the ship and the pirates' taunts.

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/ConnectionInfo.h"
#include "board/NavigablePuzzleComponent.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "menus/TopBar.h"
#include "notifications/TutorialManager.h"
#include "profile/Profile.h"

namespace {

// Kind 38 supplies the connections that decide which kinds a pirate may sail over in the path
// search.
constexpr int kShipKind = 38;
constexpr int kActionTag = 500;
// The eight neighbour offsets in direction order; the search visits them in this order, so that
// equal paths always resolve the same way.
constexpr int kAround[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};

// Manhattan distance times 10, the price of a straight step: from column 1, row 1 to column 3, row
// 4 gives (2 + 3) * 10 = 50. It is 0 only on the target's own cell, which the choice of the
// closest tile relies on.
int Estimate(const Puzzle* from, const Puzzle* to) {
    return (std::abs(from->GetColumn() - to->GetColumn()) + std::abs(from->GetRow() - to->GetRow())) * 10;
}

void PlaySound(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), false, 0.f, 1.f);
}

// A missing tutorial manager counts as not played, which holds the pirate dialog back.
bool TutorialPlayed(TutorialType type) {
    TutorialManager* tutorials = TutorialManager::GetInstance();
    return tutorials && tutorials->wasTutorialAlreadyPlayed(type);
}

}  // namespace

// Meant for neighbouring tiles, since the distance is not measured. A diagonal at 15 beats the two
// straight steps it replaces, which cost 20.
int Board::GetAStarCostBetweenPuzzles(const Puzzle* a, const Puzzle* b) {
    bool diagonal = a->GetColumn() != b->GetColumn() && a->GetRow() != b->GetRow();
    return diagonal ? 15 : 10;
}

// Larger y means up. The comparison is exact, so the smallest difference on both axes already
// gives a diagonal: (0, 0) to (5, -3) is down-right. Two equal points give up-left.
Direction Board::CalculateDirection(const engine::Vec2& from, const engine::Vec2& to) {
    if (from.x < to.x)
        return from.y < to.y ? kDirectionUpRight : (to.y < from.y ? kDirectionDownRight : kDirectionRight);
    if (from.x > to.x) return from.y < to.y ? kDirectionUpLeft : (to.y < from.y ? kDirectionDownLeft : kDirectionLeft);
    return from.y < to.y ? kDirectionUp : (to.y < from.y ? kDirectionDown : kDirectionUpLeft);
}

// An A* search that keeps its costs and parents in the tiles themselves and resets them before
// returning, so two searches must not overlap. The path starts with from and ends at to, or at the
// reached tile with the lowest estimate when there is no way through. It is empty only when an
// argument is null.
std::vector<Puzzle*> Board::GetShortestPathFromPuzzleToPuzzle(Puzzle* from, Puzzle* to) {
    if (!from || !to) return {};
    Config* config = Config::GetInstance();
    PuzzleDefinition* shipKind = config ? config->GetGlobalPuzzleDefinition(kShipKind) : nullptr;
    // Without a config or a ship definition this stays null, no kind counts as sailable, and the
    // target's own cell is the only one that can be entered.
    const ConnectionInfo* water = shipKind ? shipKind->GetConnectionInfo() : nullptr;
    const int columns = GetColumnsCount();
    const int rows = GetRowsCount();
    const size_t cells = static_cast<size_t>(std::max(columns, 0) * std::max(rows, 0));
    // Per cell: 0 not seen, 1 open, 2 closed; and whether the ship's connections take its kind
    // (-1 not asked yet). A board's cells fit on the stack; a larger grid takes the heap. Each cell
    // enters the open list once, so the list never holds more than the cells.
    constexpr size_t kStackCells = 144;
    signed char seenStack[kStackCells], sailableStack[kStackCells];
    Puzzle* openStack[kStackCells];
    std::vector<signed char> seenHeap, sailableHeap;
    std::vector<Puzzle*> openHeap;
    signed char* seen = seenStack;
    signed char* sailable = sailableStack;
    Puzzle** open = openStack;
    if (cells > kStackCells) {
        seenHeap.resize(cells);
        sailableHeap.resize(cells);
        // A start tile outside the grid is opened without having a cell, which the extra slot
        // allows for.
        openHeap.resize(cells + 1);
        seen = seenHeap.data();
        sailable = sailableHeap.data();
        open = openHeap.data();
    }
    std::fill(seen, seen + cells, static_cast<signed char>(0));
    std::fill(sailable, sailable + cells, static_cast<signed char>(-1));
    // A sea holds few kinds: each is asked of the connections once.
    std::pair<PUZZLE_ID, bool> kinds[16];
    size_t kindCount = 0;
    // Answers from the small table first. Once its 16 places are taken, further kinds are still
    // answered correctly, just without being remembered here.
    auto Sailable = [&](PUZZLE_ID id) {
        for (size_t i = 0; i < kindCount; ++i)
            if (kinds[i].first == id) return kinds[i].second;
        const bool legal = water && water->IsPuzzleLegal(id);
        if (kindCount < std::size(kinds)) kinds[kindCount++] = {id, legal};
        return legal;
    };
    auto inside = [columns, rows](const Puzzle* tile) {
        return tile->GetColumn() >= 0 && tile->GetColumn() < columns && tile->GetRow() >= 0 && tile->GetRow() < rows;
    };
    // Column by column: with 5 rows, column 2 and row 3 give cell 13. The reset loop at the end
    // uses the same formula, so the two must change together.
    auto index = [rows](const Puzzle* tile) { return static_cast<size_t>(tile->GetColumn() * rows + tile->GetRow()); };

    size_t opened = 0;
    open[opened++] = from;
    from->ResetNavigationParameters();
    from->miPathEstimate = Estimate(from, to);
    const bool fromInside = inside(from);
    if (fromInside) seen[index(from)] = 1;
    Puzzle* closest = nullptr;
    while (opened > 0) {
        size_t best = 0;
        // Picks the lowest sum of cost and estimate. The strict comparison lets the tile opened
        // earlier win a tie, which makes the order of the open list part of the result.
        for (size_t i = 1; i < opened; ++i)
            if (open[i]->miPathCost + open[i]->miPathEstimate < open[best]->miPathCost + open[best]->miPathEstimate)
                best = i;
        Puzzle* tile = open[best];
        // The neighbours GetPuzzlesAroundPuzzle(tile, true, true) gives, in direction order.
        for (const auto& step : kAround) {
            int column = tile->GetColumn() + step[0];
            int row = tile->GetRow() + step[1];
            if (column < 0 || column >= columns || row < 0 || row >= rows) continue;
            Puzzle* next = GetPuzzle(column, row);
            // This test comes before the exemption for the target, so even the ship's cell cannot
            // be entered while it is busy or counts as an obstacle.
            if (!next || next->mbBusy || (next->GetDefinition() && next->GetDefinition()->IsObstacle())) continue;
            size_t cell = index(next);
            if (seen[cell] == 2) continue;
            // The target need not be water, otherwise the ship's own tile could block the last
            // step.
            if (next != to) {
                if (sailable[cell] < 0) sailable[cell] = Sailable(next->GetPuzzleID()) ? 1 : 0;
                if (!sailable[cell]) continue;
            }
            bool fresh = seen[cell] == 0;
            int cost = tile->miPathCost + GetAStarCostBetweenPuzzles(tile, next);
            // A tile still open changes its parent only for a cheaper way: one waiting at cost 30
            // is taken over when this tile offers 10 + 15 = 25.
            if (fresh || !next->mpPathParent || cost < next->miPathCost) {
                // Reset on first sight only; a later reset would wipe what this search has already
                // stored in the tile.
                if (fresh) next->ResetNavigationParameters();
                next->mpPathParent = tile;
                next->miPathCost = cost;
                next->miPathEstimate = Estimate(next, to);
            }
            if (fresh) {
                open[opened++] = next;
                seen[cell] = 1;
            }
        }
        if (inside(tile)) seen[index(tile)] = 2;
        // Closed tiles compete on the estimate alone and the first one wins a tie. The target has
        // estimate 0, so once it is closed it is the closest.
        if (!closest || tile->miPathEstimate < closest->miPathEstimate) closest = tile;
        // Shifts the rest down instead of moving the last tile into the gap, because ties are
        // decided by the order of opening.
        std::copy(open + best + 1, open + opened, open + best);
        --opened;
        // Stops when the target is taken from the list, not when it is first opened, so a cheaper
        // parent can still replace the first one meanwhile.
        if (tile == to) break;
    }
    if (closest != to)
        engine::log("Board", engine::LogLevel::Info, "There is no way between pirate and players ship, yargh");

    // Walked twice, to count and then to fill from the end: one allocation for the path.
    auto parentOf = [from](Puzzle* tile) { return tile == from ? nullptr : tile->mpPathParent; };
    size_t length = 0;
    for (Puzzle* tile = closest; tile; tile = parentOf(tile)) ++length;
    std::vector<Puzzle*> path(length);
    for (Puzzle* tile = closest; tile; tile = parentOf(tile)) path[--length] = tile;
    // Every tile the search touched was seen: open or closed, each is left as it was found.
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            if (seen[static_cast<size_t>(column * rows + row)] != 0)
                if (Puzzle* tile = GetPuzzle(column, row)) tile->ResetNavigationParameters();
    // A start outside the grid has no entry in seen, so the loop above cannot reach it.
    if (!fromInside) from->ResetNavigationParameters();
    return path;
}

// Scans column by column, so the pirate in the lowest column, then the lowest row, is returned;
// null when there is none.
Puzzle* Board::GetAnyPirateFromBoard() const {
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* tile = GetPuzzle(column, row);
                tile && tile->GetDefinition() && tile->GetDefinition()->IsPirate())
                return tile;
    return nullptr;
}

// Taunts only after the matching tutorial has played. Kind 251 decides alone when present; with
// 252 and 253 together either tutorial is enough; 253 counts alone when it is the only one.
void Board::CheckForPirates() {
    bool small = GetPuzzlesByIDCount(251) > 0;
    bool large = GetPuzzlesByIDCount(252) > 0;
    bool boss = GetPuzzlesByIDCount(253) > 0;
    if (!small && !large && !boss) return;
    bool allowed = false;
    if (small)
        allowed = TutorialPlayed(kTutorialBoardSeaFirstPirate251);
    else if (large)
        allowed = TutorialPlayed(kTutorialBoardSeaFirstPirate252) ||
                  (boss && TutorialPlayed(kTutorialBoardSeaFirstPirate253));
    else
        allowed = TutorialPlayed(kTutorialBoardSeaFirstPirate253);
    Profile* profile = Profile::GetInstance();
    // Village 5 adds a second condition and never replaces the first. Without a profile it is
    // skipped.
    if (profile && profile->CurrentVillage == 5) allowed = allowed && TutorialPlayed(kTutorialFirstPirateInVillage5);
    if (allowed) ShowPirateDialog();
}

void Board::ShowPirateDialog() {
    Profile* profile = Profile::GetInstance();
    // A defeated boss fixes the dialog to 215; otherwise the remainder 0 to 4 selects one of 210
    // to 214.
    int id = profile && profile->DefeatedPirateBoss ? 215 : 210 + static_cast<int>(lrand48() % 5);
    Config* config = Config::GetInstance();
    DialogDefinition* dialog = config ? config->GetDialogDefinition(id) : nullptr;
    if (!dialog) return;
    sendEvent(new VRNEventDisplayDialog(dialog, -1, {}, {}));
}

// Plays the shot, takes the gold at once and lets the coin burst follow a moment later. With
// either tile null nothing happens, and no gold is lost.
void Board::ShootThePlayer(Puzzle* pirate, Puzzle* ship) {
    if (!pirate || !ship) return;
    PlaySound(169);
    std::string file = engine::FileUtils::getInstance()->fullPathForFilename("Animations/ship_fire.sam");
    if (engine::AnimationNode* fire = engine::AnimationNode::create(file.empty() ? "Animations/ship_fire.sam" : file);
        fire && fire->isLoaded()) {
        // Halfway between the two: a pirate at (100, 40) and a ship at (200, 80) put the fire at
        // (150, 60).
        fire->setPosition((ship->GetTruePosition() + pirate->GetTruePosition()) * 0.5f);
        addChild(fire, 100);
        fire->playSectionAndRemove("01");
    }
    // The position is copied now, so the delayed burst does not need the ship tile to exist any
    // more when it runs.
    engine::Vec2 centre = ship->GetTruePosition();
    auto coins = [this, centre]() {
        PlaySound(170);
        VRNParticleGenerator* particles = VRNParticleGenerator::GetInstance();
        VRNParticle* burst = particles ? particles->GetParticleWithFile("Particles/coin_ship_particle.plist") : nullptr;
        if (!burst) return;
        burst->setAutoRemoveOnFinish(true);
        burst->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        burst->setPosition(centre);
        addChild(burst, std::numeric_limits<int>::max());
    };
    runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::CallFunc::create(coins)}));

    // Never more than the player has: a balance of zero or below loses nothing.
    Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    if (profile && config && profile->Gold > 0) {
        // The configured amount may carry either sign: with 30 gold, a setting of 50 or -50 takes
        // 30, and with 80 gold it takes 50.
        int taken = std::min(profile->Gold, std::abs(config->miPirateShotCoins));
        if (taken > 0) profile->IncreaseGoldBy(-taken, "");
    }
    if (TopBar::spInstance) TopBar::spInstance->UpdateParts(1, true);
    ship->PlayHitAnimation();
}

// Changes the grid at once and queues the matching animation, so the board's data is ahead of the
// picture until the returned number of seconds has passed. The pirate needs a definition, and the
// factory must exist if there is a cell to walk. A random enemy sound is added to sounds when the
// pirate moves; the set keeps equal sounds from several pirates once.
float Board::MovePirate(Puzzle* pirate, Puzzle* ship, std::set<int>& sounds) {
    std::vector<Puzzle*> path = GetShortestPathFromPuzzleToPuzzle(pirate, ship);
    // The first entry is the pirate's own cell, which is no step.
    if (!path.empty()) path.erase(path.begin());
    Config* config = Config::GetInstance();
    int reach = pirate->GetPower();
    // For a boss, a positive configured value replaces the tile's own power.
    if (pirate->GetDefinition()->IsPirateBoss() && config && config->miReservedValue33 > 0)
        reach = config->miReservedValue33;
    // A negative reach would turn into a huge size in the resize below.
    reach = std::max(reach, 0);
    bool shot = false;
    // The ship's cell is taken off, so the pirate stops beside it. The shot uses up one unit of
    // reach: with reach 3 and 2 cells to sail it is on, while with 3 cells it is left to the
    // neighbour test after the walk.
    if (!path.empty() && path.back() == ship) {
        path.pop_back();
        shot = static_cast<int>(path.size()) < reach;
    }
    if (static_cast<int>(path.size()) > reach) path.resize(reach);

    std::vector<engine::FiniteTimeAction*> actions;
    float t = 0.f;
    if (!path.empty()) {
        pirate->setLocalZOrder(65);
        // One filler per cell walked, less what the pool already holds: 4 cells with 1 tile in the
        // pool ask for 3 more.
        int missing = static_cast<int>(path.size()) - static_cast<int>(mpFactory->GetPool().size());
        CreatePuzzles(std::max(missing, 0), PuzzleFactory::PuzzleNone(), false);
    }
    // The grid's reference to the pirate goes with its old cell until it takes its last one.
    pirate->retain();
    Puzzle* prev = pirate;
    engine::Vec2 prevPos = GetPositionForPuzzle(pirate->GetColumn(), pirate->GetRow());
    size_t walked = 0;
    for (Puzzle* cell : path) {
        // Busy tiles are skipped by the path search, so another pirate's path will not cross this
        // one. The fillers are marked for the same reason.
        cell->mbBusy = true;
        Puzzle* fill = mpFactory->PopSpawnedPuzzle(-1);
        if (!fill) {
            engine::log("Board", engine::LogLevel::Error, "no tile for the cell a pirate leaves; it stops");
            break;
        }
        // The filler goes into the cell being left, not the one being entered; the first one takes
        // the pirate's own cell.
        int column = prev->GetColumn();
        int row = prev->GetRow();
        fill->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        AddNewPuzzle(fill, column, row);
        // 55 keeps the first filler beneath the pirate, which was raised to 65.
        fill->setLocalZOrder(prev == pirate ? 55 : prev->getLocalZOrder());
        fill->mbBusy = true;
        // Hidden until the pirate starts to leave the cell: the first filler shows at 0 seconds,
        // the third at 1.0.
        fill->setVisible(false);
        SetPuzzle(column, row, fill);
        fill->release();  // the factory's reference; the grid holds it now
        fill->runAction(engine::Sequence::create({engine::DelayTime::create(t), engine::Show::create()}));

        engine::Vec2 pos = GetPositionForPuzzle(cell->GetColumn(), cell->GetRow());
        Direction facing = CalculateDirection(prevPos, pos);
        // Queued before the move, so the pirate already faces the way it sails.
        actions.push_back(engine::CallFunc::create([pirate, facing]() {
            if (NavigablePuzzleComponent* turn = pirate->GetDirectionComponent()) turn->TurnTowardDirection(facing);
        }));
        actions.push_back(engine::MoveTo::create(0.5f, pos));
        prevPos = pos;
        t += 0.5f;

        PuzzleDefinition* kind = cell->GetDefinition();
        bool treasure = kind && (kind->IsMap() || kind->IsChest());
        // Out of every list at once; the tile stays drawn until the pirate has arrived on it.
        ForgetPuzzle(cell);
        // t already includes this step, so the tile disappears on arrival and not on departure.
        cell->runAction(engine::Sequence::create({engine::DelayTime::create(t), engine::RemoveSelf::create()}));
        // Sailing over a map or a chest ends the whole treasure hunt. This cell is excepted
        // because its removal is already queued.
        if (treasure) DestroyMapsAndChests(cell);
        prev = cell;
        ++walked;
    }
    if (walked > 0) {
        // A pirate stopped early shoots only when its last cell lies beside the ship.
        if (walked < path.size()) shot = false;
        std::set<Puzzle*> around = GetPuzzlesAroundPuzzle(prev, true, false);
        // Ending beside the ship turns the shot on even where the reach test above left it off.
        if (around.count(ship)) shot = true;
        // Only the last cell receives the pirate; the cells it passed through hold fillers.
        SetPuzzle(prev->GetColumn(), prev->GetRow(), pirate);
        actions.push_back(engine::CallFunc::create([this, pirate]() { ObstacleMovedCallback(pirate); }));
        if (config && !config->mvEnemySounds.empty())
            sounds.insert(config->mvEnemySounds[static_cast<size_t>(lrand48()) % config->mvEnemySounds.size()]);
    } else if (!path.empty()) {
        // Not one filler could be had, so the pirate stays where it is and gives up its raised
        // drawing order.
        shot = false;
        pirate->ResetZOrder();
    }
    pirate->release();
    if (shot) {
        actions.push_back(engine::CallFunc::create([this, pirate, ship]() { ShootThePlayer(pirate, ship); }));
        t += 0.5f;
    }
    // Turns, moves, callback and shot form one sequence, so the shot waits for the arrival. Two
    // cells and a shot return 0.5 + 0.5 + 0.5 = 1.5 seconds.
    if (!actions.empty()) {
        engine::Action* sequence = engine::Sequence::create(actions);
        sequence->setTag(kActionTag);
        pirate->runAction(sequence);
    }
    return t;
}

// Clears the treasure state and turns each remaining map and chest into kind 11. The tile passed
// as except keeps its kind, for a caller that removes it by itself; null spares none.
void Board::DestroyMapsAndChests(Puzzle* except) {
    sendEvent(new VRNEventMapDestroyed());
    mbMapPresent = false;
    mbChestPresent = false;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* tile = GetPuzzle(column, row);
            const PuzzleDefinition* kind = tile ? tile->GetDefinition() : nullptr;
            if (!kind || tile == except || !(kind->IsMap() || kind->IsChest())) continue;
            tile->ChangeTypeWithExplosionAnimation(11, 0.f);
        }
    mpMapPuzzle = nullptr;
    mpChestPuzzle = nullptr;
}
