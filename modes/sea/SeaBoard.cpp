/*
 * Runs a board on which a ship sails along a traced chain, while chains without the ship collect
 * tiles. ActualCollection removes the chain's tiles, puts replacements into the factory's pool and
 * asks for the spawning state; FillBoard then places the pool's tiles by the chain kept in
 * mvCollectedChain, or passes a ship chain to SailShip. The ship covers the tile it stands on, so
 * mePuzzleBeneath carries that tile's kind through voyages and saves. The legality methods work on
 * kind bits and share cached facts about the ship's chain. Counts from the running TimeFlowBar
 * decide whether ship or island moves remain.
 */
#include "modes/sea/SeaBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/BoardSave.h"
#include "board/ChalkLine.h"
#include "board/ConnectionInfo.h"
#include "board/GameRuleset.h"
#include "board/NavigablePuzzleComponent.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/SeaData.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/TimeFlowBar.h"
#include "modes/sea/Ship.h"
#include "notifications/TutorialManager.h"
#include "profile/Profile.h"
#include "profile/ProfileTypes.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"

namespace {

constexpr PUZZLE_ID kShallow = 23;
constexpr PUZZLE_ID kDeep = 28;
constexpr PUZZLE_ID kShipKind = 38;

void PlaySound(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), false, 0.f, 1.f);
}

void Send(const char* name, VRNEventType type) { sendEvent(new VRNEvent(name, type)); }

PuzzleDefinition* Kind(PUZZLE_ID id) {
    Config* config = Config::GetInstance();
    return config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
}

bool IsWaterKind(PUZZLE_ID id) { return id == kShallow || id == kDeep; }

// Counts a diagonal step as one: from column 2, row 3 to column 5, row 4 the distance is max(3, 1)
// = 3.
int Chebyshev(const Puzzle* a, const Puzzle* b) {
    return std::max(std::abs(a->GetColumn() - b->GetColumn()), std::abs(a->GetRow() - b->GetRow()));
}

// The chest kinds as bits: the numbered ones, and with the sea's own chest 266.
KindBits ChestBits(bool withSeaChest) {
    KindBits chests;
    chests.SetAll(PuzzleDefinition::GetAllChestsIds());
    if (withSeaChest) chests.Set(266);
    return chests;
}
// Ship chain rules hold pointers to these two sets, so they have to outlive any rule.
const KindBits kNumberedChests = ChestBits(false);
const KindBits kEveryChest = ChestBits(true);

// A particle effect of the file at a point of `parent`, gone once it has finished.
void ShowParticles(engine::Node* parent, const char* file, const engine::Vec2& at, int zOrder) {
    VRNParticleGenerator* particles = VRNParticleGenerator::GetInstance();
    VRNParticle* effect = particles && parent ? particles->GetParticleWithFile(file) : nullptr;
    if (!effect) return;
    effect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    effect->setPosition(at);
    effect->setAutoRemoveOnFinish(true);
    parent->addChild(effect, zOrder);
}

}  // namespace

SeaBoard::SeaBoard() { meSpecialRemoveAnimation = Puzzle::kRemoveFlatten; }

SeaBoard::~SeaBoard() {
    // Sound 23 is started when a ship chain is collected and would otherwise go on after the board
    // is gone.
    if (AudioManager* audio = AudioManager::GetInstance()) audio->StopSoundFile(static_cast<SoundName>(23));
    UnregisterEvents();
    DropTilesWaitingForRemoval();
    CleanupBeforeDestructor();
    // The board holds a reference to the ship besides the grid's, taken in PlaceShip.
    if (mpShip) mpShip->release();
    mpShip = nullptr;
}

// Numbers the cells column by column and shuffles them. Callers turn a number back with cell /
// rows and cell % rows: with 6 rows, cell 20 is column 3, row 2.
std::vector<int> SeaBoard::ShuffledCells() const {
    std::vector<int> cells(static_cast<size_t>(GetColumnsCount() * GetRowsCount()));
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), BoardRandom::Twister());
    return cells;
}

Puzzle* SeaBoard::GetShip() const {
    // The kept pointer counts only while its own grid cell still holds it; otherwise the grid is
    // searched.
    if (mpShip && mpShip->IsShip() && GetPuzzle(mpShip->GetColumn(), mpShip->GetRow()) == mpShip) return mpShip;
    // A ship tile placed by other means (a tool, a test) counts as the ship too.
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* tile = GetPuzzle(column, row); tile && tile->IsShip()) return tile;
    return nullptr;
}

// ---- filling and the ship ----------------------------------------------------------------------

Ship* SeaBoard::PlaceShip(int column, int row, PUZZLE_ID beneath) {
    const SeaData* sea = mpRuleset ? mpRuleset->mpSeaData : nullptr;
    Ship* ship = Ship::CreateWithDefinition(Kind(kShipKind), sea ? sea->msShipImage : std::string());
    if (!ship) {
        engine::log("SeaBoard", engine::LogLevel::Error, "the ship (kind 38) cannot be made; the sea has no ship");
        return nullptr;
    }
    ship->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // The old tile is taken out of the obstacle and morpher records and the board's other
    // bookkeeping before its cell is emptied. Its draw order passes to the ship.
    if (Puzzle* replaced = GetPuzzle(column, row)) {
        ship->setLocalZOrder(replaced->getLocalZOrder());
        TryToRemoveObstacle(replaced);
        TryToRemoveMorpher(replaced);
        ForgetPuzzle(replaced);
        replaced->SetReadyForRemoval();
        // Keeps the tile alive while its cell is emptied, since Remove is still called on it
        // afterwards.
        replaced->retain();
        SetNullAtColumnRow(column, row);
        replaced->Remove();
    }
    // An earlier ship loses the board's reference before the new one takes its place, so mpShip
    // holds one reference at a time.
    if (mpShip) mpShip->release();
    mpShip = ship;
    mpShip->retain();
    AddNewPuzzle(ship, column, row);
    SetPuzzle(column, row, ship);
    ship->PlaceInSelectableZOrder();
    mePuzzleBeneath = beneath;
    return ship;
}

void SeaBoard::PlaceShipOnShuffledCell() {
    const int rows = GetRowsCount();
    for (int cell : ShuffledCells()) {
        Puzzle* tile = GetPuzzle(cell / rows, cell % rows);
        const PuzzleDefinition* kind = tile ? tile->GetDefinition() : nullptr;
        // Maps and pirates are not overwritten by the ship. If no cell qualifies, the board is
        // left without a ship.
        if (!kind || kind->IsMap() || kind->IsPirate()) continue;
        // The kind is read before the tile is replaced, so it can be remembered as what lies
        // beneath the ship.
        PlaceShip(cell / rows, cell % rows, tile->GetPuzzleID());
        return;
    }
}

void SeaBoard::StartFillBoard() {
    Board::StartFillBoard();
    // Has to follow the base fill: the ship replaces a tile that is already in the grid.
    PlaceShipOnShuffledCell();
}

void SeaBoard::SpawnNewPuzzle(Puzzle* puzzle, float delay) { SpawnNewPuzzle(puzzle, delay, false); }

void SeaBoard::SpawnNewPuzzle(Puzzle* puzzle, float delay, bool splash) {
    if (!puzzle) return;
    // Puts the tile into its cell if the grid does not hold it there yet; callers that have
    // already done so skip this.
    if (GetPuzzle(puzzle->GetColumn(), puzzle->GetRow()) != puzzle)
        SetPuzzle(puzzle->GetColumn(), puzzle->GetRow(), puzzle);
    puzzle->StartVisibilityCheck();
    // A hidden tile appears after the same delay that starts its bounce, so it is not seen waiting
    // in its cell.
    if (!puzzle->isVisible())
        puzzle->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
    std::vector<engine::FiniteTimeAction*> steps = {engine::DelayTime::create(delay)};
    // The splash is placed when the delay is over, at the middle of the tile in world coordinates,
    // because its parent is the running scene and not the board.
    if (splash)
        steps.push_back(engine::CallFunc::create([puzzle]() {
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            const engine::Vec2 top = puzzle->convertToWorldSpace(
                engine::Vec2(puzzle->getContentSize().width / 2.f, puzzle->getContentSize().height / 2.f));
            ShowParticles(scene, "Particles/water_particle.plist", top, 111);
        }));
    // The tile is squashed and stretched in height alone, to 0.92, 1.06, 0.96 and back to 1, in
    // 0.1 + 0.1 + 0.15 + 0.2 = 0.55 seconds.
    steps.push_back(engine::ScaleTo::create(0.1f, 1.f, 0.92f));
    steps.push_back(engine::ScaleTo::create(0.1f, 1.f, 1.06f));
    steps.push_back(engine::ScaleTo::create(0.15f, 1.f, 0.96f));
    steps.push_back(engine::ScaleTo::create(0.2f, 1.f, 1.f));
    engine::Action* spawn = engine::Sequence::create(steps);
    // The tag lets the spawn action be told apart from the tile's other actions.
    spawn->setTag(kSpawnActionTag);
    puzzle->runAction(spawn);
}

// Fills the board in one of three ways: an empty chain fills the empty cells, a ship chain sails,
// and any other chain refills its own cells in order. Returns the seconds the caller should allow
// for the tiles to appear.
float SeaBoard::FillBoard() {
    // A copy, because SailShip clears the member while it is still working with the chain.
    const std::vector<Puzzle*> chain = mvCollectedChain;
    // Puts a tile taken from the pool (holding the pool's reference) into a cell and lets it appear.
    auto placeTile = [this](int column, int row, float delay, bool splash, Puzzle* tile) {
        if (!tile) return;
        tile->setVisible(false);
        AddNewPuzzle(tile, column, row);
        SetPuzzle(column, row, tile);
        tile->release();  // the pool's reference; the grid holds its own
        tile->PlaceInSelectableZOrder();
        SpawnNewPuzzle(tile, delay, splash);
    };
    // Takes the pool's front tile without releasing it; the reference passes to placeTile, which
    // gives it up once the grid has its own.
    auto poolFront = [this]() -> Puzzle* {
        if (!mpFactory || mpFactory->GetPool().empty()) return nullptr;
        Puzzle* tile = mpFactory->GetPool().front();
        mpFactory->TakeFromPool(tile);
        return tile;
    };
    float seconds = 0.f;
    if (chain.empty()) {
        for (int column = 0; column < GetColumnsCount(); ++column)
            for (int row = 0; row < GetRowsCount(); ++row)
                if (!GetPuzzle(column, row)) placeTile(column, row, 0.045f, true, poolFront());
        seconds = 0.45f;
    } else if (IsShipChain(chain)) {
        seconds = SailShip(chain);
    } else {
        const int every = GetNextPuzzleCountForPuzzle(GetChainType(chain));
        // The next-level tiles leave the pool first, so that the pool's front is an ordinary tile.
        std::vector<Puzzle*> nextLevel;
        if (CanSpawnNextLevelPuzzles() && mpFactory) {
            // Walks a copy of the pool, since TakeFromPool changes the pool itself during the
            // loop.
            for (Puzzle* pooled : std::vector<Puzzle*>(mpFactory->GetPool().begin(), mpFactory->GetPool().end()))
                if (pooled->mbResultOfLongChain) {
                    nextLevel.push_back(pooled);
                    mpFactory->TakeFromPool(pooled);
                }
        }
        size_t taken = 0;
        float delay = 0.f;
        for (size_t t = 0; t < chain.size(); ++t) {
            Puzzle* at = chain[t];
            if (!at) continue;
            // Tiles appear one after another along the chain: the fifth, with t = 4, waits 4 *
            // 0.045 + 0.1 = 0.28 seconds.
            delay = static_cast<float>(t) * 0.045f + 0.1f;
            Puzzle* tile = nullptr;
            // A count below 1 (no next level, several kinds, or none at all) marks no place; a marked
            // place with no next-level tile left, and every other place, take the pool's front tile.
            const bool marked = every >= 1 && (static_cast<int>(t) + 1) % every == 0;
            // With a count of 5 and a chain of 11, the places t = 4 and t = 9 are marked, so the
            // fifth and tenth cells get next-level tiles if there are two of them.
            if (marked && taken < nextLevel.size()) {
                tile = nextLevel[taken++];
            } else if (mpFactory && !mpFactory->GetPool().empty()) {
                tile = mpFactory->GetPool().front();
                mpFactory->TakeFromPool(tile);
            } else if (taken < nextLevel.size()) {
                tile = nextLevel[taken++];  // a short pool: the cell still gets a tile
            }
            placeTile(at->GetColumn(), at->GetRow(), delay, true, tile);
        }
        // Next-level tiles that found no place go with the pool's reference they held.
        for (size_t i = taken; i < nextLevel.size(); ++i) nextLevel[i]->release();
        // Uses the delay of the last place filled, plus time for that tile to settle.
        seconds = delay + 0.45f;
    }
    mvCollectedChain.clear();
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    // The bonus island comes once per board, when the island moves are used up while ship moves
    // remain. It needs a running bar, as the counts come from there.
    if (mpRuleset && mpRuleset->mbBonusIsland && !mbBonusIslandSpawned && bar && bar->GetIslandMovesLeft() < 1 &&
        bar->GetTimeLeft() > 0) {
        // A chest or map already on the board uses up the bonus island without spawning it.
        if (mbChestPresent || mbMapPresent)
            mbBonusIslandSpawned = true;
        else
            SpawnBonusIsland();
    }
    return seconds;
}

// Turns a tile into the level 0 chest. Both flags are set before the chest test, so a call made
// while a chest is present also counts as the spawn.
void SeaBoard::SpawnBonusIsland() {
    mbBonusIslandSpawned = true;
    mbBonusIslandJustSpawned = true;
    if (mbChestPresent) return;
    Puzzle* ship = GetShip();
    std::vector<Puzzle*> far, anywhere, all;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* tile = GetPuzzle(column, row);
            if (!tile || tile == ship) continue;
            all.push_back(tile);
            if (!tile->GetDefinition() || !tile->GetDefinition()->IsChangableIntoBonusIsland()) continue;
            anywhere.push_back(tile);
            // Without a ship no distance applies, and each changeable tile counts as far.
            // Otherwise the tile must be at least 4 cells away.
            if (!ship || Chebyshev(tile, ship) > 3) far.push_back(tile);
        }
    // Falls back step by step: changeable tiles away from the ship, then changeable tiles
    // anywhere, then whatever tile is not the ship.
    const std::vector<Puzzle*>& list = !far.empty() ? far : (!anywhere.empty() ? anywhere : all);
    if (list.empty()) return;
    Puzzle* picked = list[static_cast<size_t>(BoardRandom::RoundedPick(static_cast<int>(list.size())))];
    // A map still on the board becomes shallow or deep water with about even odds, because the
    // chest definitions are about to be set to those of level 0.
    if (mbMapPresent && mpMapPuzzle) {
        mbMapPresent = false;
        mpMapPuzzle->ChangeTypeWithAnimation(BoardRandom::Uniform() > 0.5f ? kShallow : kDeep, 0.f, nullptr);
        mpMapPuzzle = nullptr;
    }
    SetMapChestTreasureDefinitions(0);
    ForceSpawnChestOnPuzzle(0, picked);
}

// ---- collection --------------------------------------------------------------------------------

PUZZLE_ID SeaBoard::WaterLeftBehind(PUZZLE_ID kind) {
    // The two waters swap: a deep-water kind leaves shallow water (23) and a low-water kind leaves
    // deep water (28). Any other kind, or one without a definition, leaves either at random.
    const PuzzleDefinition* definition = Kind(kind);
    if (definition && definition->IsDeepWaterBased()) return kShallow;
    if (definition && definition->IsLowWaterBased()) return kDeep;
    return (lrand48() & 1) ? kDeep : kShallow;
}

// Removes the tiles and prepares their replacements. `moves` of 0 makes the collection free, and
// `chainCollection` false means the tiles were not traced by the player, as with the no-moves fix.
void SeaBoard::ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) {
    if (!chain || chain->empty()) return;
    // Works on a copy, since the caller's vector may be mvChain itself and the events sent below
    // can lead to changes in it.
    const std::vector<Puzzle*> tiles = *chain;
    mbShipDisabled = false;
    const bool ship = tiles.front()->IsShip();
    // Left empty for an untraced collection, which makes FillBoard fill the empty cells rather
    // than follow a chain.
    mvCollectedChain = chainCollection ? tiles : std::vector<Puzzle*>();
    miMovesMade += moves;
    mbBonusIslandJustSpawned = false;
    sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(tiles, chainCollection, chainCollection && !ship)));
    // The second value marks an island move. It is false for the ship, so the bar advances its
    // main indicator for a voyage and its island count for other chains.
    if (moves > 0) sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(moves, !ship, meMode, false)));
    if (ship) {
        PlaySound(23);
        mvShipPathPoints.clear();
        mvShipPathDirections.clear();
        // Point i is the position of tile i + 1, and direction i leads there from tile i. A chain
        // of 5 gives 4 of each, and SailShip reads both with the same index.
        for (size_t i = 0; i + 1 < tiles.size(); ++i) {
            mvShipPathPoints.push_back(GetPositionForPuzzle(tiles[i + 1]->GetColumn(), tiles[i + 1]->GetRow()));
            mvShipPathDirections.push_back(
                CalculateDirection(GetPositionForPuzzle(tiles[i]->GetColumn(), tiles[i]->GetRow()),
                                   GetPositionForPuzzle(tiles[i + 1]->GetColumn(), tiles[i + 1]->GetRow())));
        }
        // Each kind sounds once, however many of its tiles the ship passes over.
        std::set<PUZZLE_ID> sounded;
        // Starts at 1 because tile 0 is the ship, which stays on the board.
        for (size_t i = 1; i < tiles.size(); ++i) {
            if (sounded.insert(tiles[i]->GetPuzzleID()).second) PlayPuzzleSound(tiles[i]);
            RemovePuzzle(tiles[i], false, false, 0.f, 0.f, true, 0);
        }
        if (tiles.size() >= 2) {
            // A chain of n tiles needs n - 1 replacements, since the ship fills the last cell. For
            // 4 tiles that is one for the ship's old cell, made from the kind beneath it, and two
            // for the tiles between the ends.
            CreatePuzzles(1, WaterLeftBehind(mePuzzleBeneath), false);
            for (size_t i = 1; i + 1 < tiles.size(); ++i)
                CreatePuzzles(1, WaterLeftBehind(tiles[i]->GetPuzzleID()), false);
            // Changed after the old value has been used for the ship's former cell; from here on
            // it describes the cell where the voyage ends.
            mePuzzleBeneath = tiles.back()->GetPuzzleID();
        }
    } else {
        // Cooldowns go down with island chains; a voyage leaves them as they are.
        DecreaseCooldowns();
        const PuzzleDefinition* first = tiles.front()->GetDefinition();
        if (first && (first->IsLowWaterBased() || first->IsDeepWaterBased()))
            PlaySound(25);
        else if (first)
            first->PlayPuzzleSound();
        const bool mapChain = first && first->IsMap();
        for (size_t i = 0; i < tiles.size(); ++i) {
            // The removals are staggered by the same 0.045 seconds per tile that FillBoard uses
            // for the new tiles.
            const float delay = static_cast<float>(i) * 0.045f;
            if (mbRefillWithWater)
                RemovePuzzle(tiles[i], true, true, 0.2f, delay, true, 0);
            else
                RemovePuzzle(tiles[i], moves == 0, moves > 0, 0.2f, delay, true, 0);
        }
        if (!mapChain) {
            // Tiles already waiting in the pool count toward the refill: a chain of 9 with 2 in
            // the pool needs 7 more. A negative result creates nothing in either branch below.
            const int n =
                static_cast<int>(tiles.size()) - (mpFactory ? static_cast<int>(mpFactory->GetPool().size()) : 0);
            if (mbRefillWithWater) {
                for (int i = 0; i < n; ++i) CreatePuzzles(1, BoardRandom::Uniform() < 0.5f ? kShallow : kDeep, false);
            } else if (n > 0) {
                CreatePuzzles(n, 0, false);
            }
        } else {
            const int chestAt = mpChest ? mpChest->miChainExtra : 0;
            for (size_t p = 0; p < tiles.size(); ++p) {
                // The tile at index miChainExtra yields the chest and the others yield ordinary
                // tiles: with 3, it is the fourth tile of the chain. A chain too short to reach
                // that index yields no chest and leaves the map flag set.
                if (static_cast<int>(p) == chestAt) {
                    // The chest is made whether or not the sea's preset lists it.
                    if (mpFactory) mpFactory->ForceCreatePuzzle(first->GetAssociatedChestID(), false);
                    mbMapPresent = false;
                    mpMapPuzzle = nullptr;
                } else {
                    CreatePuzzles(1, 0, false);
                }
            }
        }
    }
    // The water refill holds for one collection only.
    mbRefillWithWater = false;
    ChangeState(BOARD_STATE_SPAWNING_NEW_PUZZLES);
}

void SeaBoard::RemovePuzzle(Puzzle* puzzle, bool removalMark, bool skipCredit, float duration, float delay,
                            bool particles, PUZZLE_ID particleKind) {
    if (!puzzle) return;
    if (puzzle->GetDefinition() && puzzle->GetDefinition()->IsPirate()) {
        Config* config = Config::GetInstance();
        // A negative setting becomes 0 first; cast directly to unsigned it would turn into a huge
        // cooldown.
        const unsigned cooldown = config ? static_cast<unsigned>(std::max(0, config->miPirateCooldown)) : 0u;
        // Removing one pirate puts all three pirate kinds on cooldown, not just its own.
        for (PUZZLE_ID pirate : {251, 252, 253}) CooldownPuzzle(pirate, cooldown);
    }
    // At sea a chest or map leaving the board does not clear its flag: opening the chest, the map
    // chain's refill and the bonus island do, once they have used it.
    const bool chest = mbChestPresent;
    const bool map = mbMapPresent;
    Board::RemovePuzzle(puzzle, removalMark, skipCredit, duration, delay, particles, particleKind);
    mbChestPresent = chest;
    mbMapPresent = map;
}

std::map<PUZZLE_ID, int> SeaBoard::GetAllPuzzles() {
    std::map<PUZZLE_ID, int> counts = Board::GetAllPuzzles();
    // Takes one ship off the count, so the ship does not figure among the tiles. The entry is
    // erased at 0, and further ship tiles would still be counted.
    if (GetShip()) {
        auto found = counts.find(kShipKind);
        if (found != counts.end() && --found->second <= 0) counts.erase(found);
    }
    return counts;
}

std::vector<PUZZLE_ID> SeaBoard::GetPuzzlesOnBoard() {
    std::vector<PUZZLE_ID> kinds = Board::GetPuzzlesOnBoard();
    // The ship hides this tile from the grid, so its kind is added here. It may already be in the
    // list.
    kinds.push_back(mePuzzleBeneath);
    return kinds;
}

// ---- chests and maps ---------------------------------------------------------------------------

bool SeaBoard::AreMapChainRequirementsMet() const {
    if (mvChain.empty() || !mvChain.front()->GetDefinition() || !mvChain.front()->GetDefinition()->IsMap())
        return false;
    // The definition asks for extra maps beyond the first: with miChainExtra 3 the chain needs 4
    // map tiles.
    const int required = mpChest ? mpChest->miChainExtra : 0;
    // A single pirate anywhere on the board blocks the map chain, whatever its length.
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* tile = GetPuzzle(column, row);
                tile && tile->GetDefinition() && tile->GetDefinition()->IsPirate())
                return false;
    return static_cast<int>(mvChain.size()) >= required + 1;
}

bool SeaBoard::CanChestBeOpened() const {
    // Once the traced chain is gone, the collected one answers; SailShip asks this question while
    // it lays out the voyage.
    const std::vector<Puzzle*>& chain = mvChain.empty() ? mvCollectedChain : mvChain;
    if (!mbChestPresent || !IsShipChain(chain)) return false;
    return std::any_of(chain.begin(), chain.end(),
                       [](const Puzzle* tile) { return tile->GetDefinition() && tile->GetDefinition()->IsChest(); });
}

void SeaBoard::ForceSpawnMap(int level) {
    // One map at a time: with a map present, or no definition for the level, the call changes
    // nothing.
    if (mbMapPresent) return;
    Config* config = Config::GetInstance();
    // Map groups are numbered level + mode * 1000, and chest groups add 100. For a mode with the
    // value 3, level 2 means map group 3002 and chest group 3102.
    std::vector<PuzzleDefinition*> maps =
        config ? config->GetAllPuzzleDefinitionsFromGroup(level + static_cast<int>(meMode) * 1000)
               : std::vector<PuzzleDefinition*>();
    if (maps.empty()) return;
    const int rows = GetRowsCount();
    for (int cell : ShuffledCells()) {
        Puzzle* tile = GetPuzzle(cell / rows, cell % rows);
        if (!tile || tile->IsShip()) continue;
        PuzzleDefinition* map = maps.front();
        // The tile is changed in place and keeps its cell; the board waits for input again once
        // the change has played.
        tile->ChangeTypeWithAnimation(map->GetPuzzleID(), 0.f,
                                      [this]() { ChangeState(BOARD_STATE_WAITING_FOR_INPUT); });
        mbMapPresent = true;
        mpMapPuzzle = tile;
        SetMapChestTreasureDefinitions(map->GetChestLevel());
        return;
    }
}

void SeaBoard::ForceSpawnChestOnPuzzle(int level, Puzzle* tile) {
    Config* config = Config::GetInstance();
    if (!tile || !config) return;
    // The board is left untouched when the level has no chest definition, and the chest flag then
    // keeps its value.
    std::vector<PuzzleDefinition*> chests =
        config->GetAllPuzzleDefinitionsFromGroup(level + static_cast<int>(meMode) * 1000 + 100);
    if (chests.empty()) return;
    tile->ChangeTypeWithAnimation(chests.front()->GetPuzzleID(), 0.f, nullptr);
    mbChestPresent = true;
    mpChestPuzzle = tile;
    mvChain.clear();
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* map = GetPuzzle(column, row); map && map->GetDefinition() && map->GetDefinition()->IsMap()) {
                mvChain.push_back(map);
                break;
            }
    // The maps have served their purpose once a chest is there, so they are collected for 0 moves.
    // As an untraced collection this leaves mvCollectedChain empty, and FillBoard fills their
    // cells as plain gaps.
    std::vector<Puzzle*> maps = mvChain;
    if (!maps.empty()) ActualCollection(&maps, 0, false);
}

void SeaBoard::ForceSpawnChest(int level) {
    const int rows = GetRowsCount();
    for (int cell : ShuffledCells()) {
        Puzzle* tile = GetPuzzle(cell / rows, cell % rows);
        // Skips the ship and maps; a map chosen here would be lost as the place for the chest.
        if (!tile || tile->IsShip() || (tile->GetDefinition() && tile->GetDefinition()->IsMap())) continue;
        ForceSpawnChestOnPuzzle(level, tile);
        return;
    }
}

// ---- legality ----------------------------------------------------------------------------------

std::set<PUZZLE_ID> SeaBoard::GetAllLegalPuzzlesForPuzzle(PUZZLE_ID id) const {
    KindBits legal;
    AddSeaLegalKindBits(id, legal);
    return legal.ToSet();
}

// The ship may also enter the numbered chests, which its own definition's bits need not contain.
// The sea's chest 266 is not added here.
void SeaBoard::AddSeaLegalKindBits(PUZZLE_ID id, KindBits& legal) const {
    AddLegalKindBits(id, legal);
    if (id == kShipKind) legal.Add(kNumberedChests);
}

// Returns a reference to the one cached result, which the next call with a different chain
// overwrites. Keep a copy if it must last longer.
const SeaBoard::ShipChainFacts& SeaBoard::ShipChainFactsOf(const std::vector<Puzzle*>& chain) const {
    // A touch move asks three times for the same chain: its facts hold while its tiles and their kinds do.
    bool same = mvShipChainFactsKey.size() == chain.size();
    for (size_t i = 0; same && i < chain.size(); ++i) {
        const ChainTileKey& key = mvShipChainFactsKey[i];
        // Comparing the tile pointers is not enough, because ChangeTypeWithAnimation can give the
        // same tile another kind.
        same =
            key.tile == chain[i] && key.kind == chain[i]->GetPuzzleID() && key.definition == chain[i]->GetDefinition();
    }
    if (same) return mShipChainFacts;
    mShipChainFacts = GatherShipChainFacts(chain, chain.size());
    mvShipChainFactsKey.clear();
    for (const Puzzle* tile : chain) mvShipChainFactsKey.push_back({tile, tile->GetPuzzleID(), tile->GetDefinition()});
    return mShipChainFacts;
}

// Sums up the first `upTo` tiles of the chain in one pass: the distinct kinds in order of
// appearance, the highest-level kind and whether the ship has met anything but water and chests.
SeaBoard::ShipChainFacts SeaBoard::GatherShipChainFacts(const std::vector<Puzzle*>& chain, size_t upTo) const {
    ShipChainFacts facts;
    if (chain.empty()) return facts;
    facts.best = chain.front()->GetDefinition();
    for (size_t i = 0; i < chain.size() && i < upTo; ++i) {
        Puzzle* tile = chain[i];
        if (!facts.HasDistinctKind(tile->GetPuzzleID())) facts.AddDistinct(tile);
        // The ship itself is a distinct kind but does not count for the level, water and chest
        // facts below.
        if (i == 0) continue;
        const PuzzleDefinition* kind = tile->GetDefinition();
        // Strictly greater, so among kinds of equal level the first one met stays the best.
        if (kind && facts.best && kind->GetLevel() > facts.best->GetLevel()) facts.best = kind;
        const bool water = IsWaterKind(tile->GetPuzzleID());
        if (!(water || (kind && kind->IsChest()))) facts.allChestOrWater = false;
        // Remembers the first water kind; 0 means no water yet, and later water does not replace
        // it.
        if (water && facts.firstWater == 0) facts.firstWater = tile->GetPuzzleID();
    }
    return facts;
}

// Gives the extra kinds that one kind of the chain allows beside its own connections. Callers
// merge them with those connections and intersect the result over the whole chain.
SeaBoard::ShipChainRule SeaBoard::MakeShipChainRule(const PuzzleDefinition* definition, const PuzzleDefinition* best,
                                                    bool allChests) const {
    ShipChainRule rule;
    if (!definition) return rule;
    const PUZZLE_ID kind = definition->GetPuzzleID();
    if (IsWaterKind(kind)) {
        // Once the chain holds a kind of level 2 or more, water leads on to that kind alone and no
        // longer to chests.
        if (best && best->GetLevel() >= 2) {
            rule.kinds[rule.count++] = best->GetPuzzleID();
            return rule;
        }
        rule.chests = allChests ? &kEveryChest : &kNumberedChests;
        // The kinds up the water's next-level groups; a chain of groups is short, and a loop in the
        // data ends after as many steps as there are levels.
        Config* config = Config::GetInstance();
        const PuzzleDefinition* step = definition;
        for (int level = 0; step && config && step->GetNextGroup() >= 0 && level < 8; ++level) {
            step = config->GetGlobalPuzzleDefinitionFromGroup(step->GetNextGroup());
            if (step) rule.kinds[rule.count++] = step->GetPuzzleID();
        }
        return rule;
    }
    // Chests and the kinds 33 and 121 go with both waters.
    if (definition->IsChest() || kind == 33 || kind == 121) {
        rule.kinds[rule.count++] = kShallow;
        // A kind derived from shallow water brings back shallow water only; derivation from deep
        // water is tested just when the first test fails.
        rule.kinds[rule.count++] = kDeep;
    } else if (definition->HasDerivationOfPuzzleID(kShallow)) {
        rule.kinds[rule.count++] = kShallow;
    } else if (definition->HasDerivationOfPuzzleID(kDeep)) {
        rule.kinds[rule.count++] = kDeep;
    }
    return rule;
}

std::set<PUZZLE_ID> SeaBoard::GetAllLegalPuzzlesForChain(const std::vector<Puzzle*>& chain) const {
    if (!IsShipChain(chain)) return Board::GetAllLegalPuzzlesForChain(chain);
    GetLegalKindBitsForChain(chain, mLegalKindsScratch);
    return mLegalKindsScratch.ToSet();
}

// Starts from what the ship allows and narrows it with each further kind in the chain, so a kind
// stays legal only if none of them rules it out.
void SeaBoard::GetLegalKindBitsForChain(const std::vector<Puzzle*>& chain, KindBits& legal) const {
    legal.Clear();
    if (!IsShipChain(chain)) {
        legal.SetAll(Board::GetAllLegalPuzzlesForChain(chain));
        return;
    }
    const SeaData* sea = mpRuleset ? mpRuleset->mpSeaData : nullptr;
    const int range = sea ? sea->miShipRange[0] : 0;
    // The ship counts as one of the chain's tiles. With a range of 4, a chain of 4 may still grow
    // by one, while a chain of 5 has made its 4 steps and allows nothing more.
    if (range < static_cast<int>(chain.size())) return;
    const ShipChainFacts& facts = ShipChainFactsOf(chain);
    AddSeaLegalKindBits(facts.Distinct(0)->GetPuzzleID(), legal);
    for (size_t i = 1; i < facts.distinctCount; ++i) {
        const PuzzleDefinition* kind = facts.Distinct(i)->GetDefinition();
        const ShipChainRule rule = MakeShipChainRule(kind, facts.best, false);
        // A tile without a definition makes nothing legal, rather than being passed over.
        if (!kind) {
            legal.Clear();
            return;
        }
        KindBits& allowed = mAllowedKindsScratch;
        allowed.Clear();
        AddSeaLegalKindBits(kind->GetPuzzleID(), allowed);
        // The rule is merged before the intersection; added afterwards, it would bring back kinds
        // that an earlier tile had excluded.
        rule.AddTo(allowed);
        legal.Intersect(allowed);
    }
}

bool SeaBoard::CheckDistanceFromShip(Puzzle* tile) const {
    // Without a chain there is no end to measure from, so the tile passes.
    if (mvChain.empty() || !tile) return true;
    return Chebyshev(mvChain.back(), tile) <= ShipReachFromChainEnd();
}

int SeaBoard::ShipReachFromChainEnd() const {
    const SeaData* sea = mpRuleset ? mpRuleset->mpSeaData : nullptr;
    const int range = sea ? sea->miShipRange[0] : 0;
    // With a range of 5, the ship alone reaches 5 cells, and a chain of 3 tiles leaves 5 - 3 + 1 =
    // 3. At 0 no other tile is within reach.
    return range - static_cast<int>(mvChain.size()) + 1;
}

bool SeaBoard::CheckIfLegalWhileMovingShip(Puzzle* head, Puzzle* candidate) const {
    if (!head || !candidate) return false;
    return CheckIfLegalWhileMovingShip(head, candidate, ShipChainFactsOf(mvChain));
}

// Decides whether the chain may go from `head` to `candidate` by level and derivation. It looks at
// neither distance nor adjacency, which the callers check for themselves.
bool SeaBoard::CheckIfLegalWhileMovingShip(Puzzle* head, Puzzle* candidate, const ShipChainFacts& facts) const {
    if (!head || !candidate) return false;
    const PuzzleDefinition* top = head->GetDefinition();
    const PuzzleDefinition* next = candidate->GetDefinition();
    if (!top || !next) return false;
    // From a chest the ship can go on to water only, and just when the chain so far holds nothing
    // but chests and water. If it has already crossed one kind of water, the next tile must be
    // that same kind.
    if (top->IsChest()) {
        if (!facts.allChestOrWater) return false;
        if (facts.firstWater == 0) return IsWaterKind(candidate->GetPuzzleID());
        return candidate->GetPuzzleID() == facts.firstWater;
    }
    // From a level 1 tile the chain may climb to a kind derived from it or to a chest. If a kind
    // of level 2 or more is already in the chain, the candidate has to be that kind.
    if (top->GetLevel() == 1) {
        if (!next->HasDerivationOfPuzzleID(head->GetPuzzleID()) && !next->IsChest()) return false;
        return (facts.best && candidate->GetPuzzleID() == facts.best->GetPuzzleID()) ||
               (facts.best && facts.best->GetLevel() < 2);
    }
    // From other levels the chain continues with the same kind, or drops to a level 1 tile that
    // the head derives from or that is a chest.
    if (candidate->GetPuzzleID() == head->GetPuzzleID()) return true;
    if (next->GetLevel() != 1) return false;
    if (top->HasDerivationOfPuzzleID(candidate->GetPuzzleID())) return true;
    return next->IsChest();
}

void SeaBoard::DisableAllPuzzles() {
    SetTouchStatesOutsideChain([](const Puzzle*) { return false; });
}

void SeaBoard::CheckPuzzleValidity() {
    if (!IsShipChain(mvChain)) {
        if (mvChain.empty()) {
            DisableAllPuzzles();
            return;
        }
        // The first tile decides whether an island chain may run at all; with island moves used up
        // it passes by its free collections.
        if (!TakesIslandChainFrom(mvChain.front())) {
            DisableAllPuzzles();
            return;
        }
        Board::CheckPuzzleValidity();
        return;
    }
    // Leaves the touch states that EnterCollectFreePuzzlesMode has set.
    if (mbCollectingFreePuzzles) return;
    const ShipChainFacts& facts = ShipChainFactsOf(mvChain);
    KindBits& kinds = mLegalKindsScratch;
    KindBits& groups = mLegalGroupsScratch;
    kinds.Clear();
    groups.Clear();
    // Chests stay open while the chain has no kind above level 1. The intersections below can
    // still remove them again.
    if (facts.best && facts.best->GetLevel() <= 1) kinds.Add(kEveryChest);
    if (const PuzzleDefinition* first = facts.Distinct(0)->GetDefinition()) {
        kinds.Add(first->GetConnectionInfo()->GetLegalPuzzleBits());
        groups.Add(first->GetConnectionInfo()->GetLegalGroupBits());
    }
    for (size_t i = 1; i < facts.distinctCount; ++i) {
        const PuzzleDefinition* kind = facts.Distinct(i)->GetDefinition();
        const ConnectionInfo* info = kind ? kind->GetConnectionInfo() : nullptr;
        // Passes true for the chests, so water here admits the sea's chest 266 too, unlike in
        // GetLegalKindBitsForChain.
        const ShipChainRule rule = MakeShipChainRule(kind, facts.best, true);
        // Kept: what the kind may chain with or its rule allows, and-ed word by word.
        KindBits& allowed = mAllowedKindsScratch;
        allowed.Clear();
        if (info) allowed.Add(info->GetLegalPuzzleBits());
        rule.AddTo(allowed);
        kinds.Intersect(allowed);
        if (info)
            groups.Intersect(info->GetLegalGroupBits());
        else
            groups.Clear();
    }
    // Set after the intersections, so a kind already in the chain stays selectable even if another
    // kind there excludes it.
    for (size_t i = 0; i < facts.distinctCount; ++i) kinds.Set(facts.Distinct(i)->GetPuzzleID());
    const Puzzle* end = mvChain.back();
    const int reach = ShipReachFromChainEnd();
    SetTouchStatesOutsideChain([&](Puzzle* tile) {
        // A tile must be within the remaining reach and match by kind or by group; either match is
        // enough.
        return Chebyshev(end, tile) <= reach &&
               (kinds.Test(tile->GetPuzzleID()) ||
                (tile->GetDefinition() && groups.Test(tile->GetDefinition()->GetGroup())));
    });
}

// Narrows the touch states to what may follow `head`. For ship and island chains it only turns
// tiles off, so the states must have been set beforehand, as CheckPuzzleValidity does.
void SeaBoard::SetSelectableStateWithPuzzle(Puzzle* head) {
    if (!head) {
        Board::SetSelectableStateWithPuzzle(nullptr);
        return;
    }
    const bool ship = IsShipChain(mvChain);
    const bool islandAllowed = !mvChain.empty() && TakesIslandChainFrom(mvChain.front());
    const bool mapChain =
        !mvChain.empty() && mvChain.front()->GetDefinition() && mvChain.front()->GetDefinition()->IsMap();
    // Gathered once for every cell of the pass.
    const ShipChainFacts none;
    const ShipChainFacts& facts = ship ? ShipChainFactsOf(mvChain) : none;
    const Puzzle* end = mvChain.empty() ? nullptr : mvChain.back();
    const int reach = ShipReachFromChainEnd();
    ForEachGridTile([&](Puzzle* tile) {
        if (tile == head) return;
        if (ship) {
            if (tile->GetTouchState() != kTouchStateNormal) return;
            // A tile is refused when it is out of reach, when neither the head's own connections
            // nor the sailing rules allow it, or when it is the ship while the ship is disabled.
            const bool refused = (end && Chebyshev(end, tile) > reach) ||
                                 (!head->IsLegalPuzzle(tile) && !CheckIfLegalWhileMovingShip(head, tile, facts)) ||
                                 (tile->IsShip() && mbShipDisabled);
            tile->SetTouchState(refused ? kTouchStateNotSelectable : kTouchStateNormal);
        } else if (islandAllowed) {
            if (tile->GetTouchState() != kTouchStateNormal) return;
            // While a map is on the board, a map chain follows the chest definition's list instead
            // of the head's connections; without that definition nothing is legal.
            bool legal = mapChain && mbMapPresent ? (mpChest ? mpChest->isLegalPuzzle(tile->GetDefinition()) : false)
                                                  : head->IsLegalPuzzle(tile);
            tile->SetTouchState(legal ? kTouchStateNormal : kTouchStateNotSelectable);
        } else {
            tile->SetTouchState(kTouchStateNotSelectable);
        }
    });
}

int SeaBoard::GetMinGroupForChain(const std::vector<Puzzle*>& chain) const {
    if (chain.empty()) return -1;
    const PuzzleDefinition* first = chain.front()->GetDefinition();
    if (first && first->IsMap()) return 0;
    if (first && first->IsShip()) return first->GetMinGroup();
    int minimum = -1;
    // The most demanding tile sets the minimum: tiles asking for 3, 3 and 4 make it 4. An empty
    // chain gives -1 and a map chain 0.
    for (const Puzzle* tile : chain) minimum = std::max(minimum, tile->GetMinGroup());
    return minimum;
}

int SeaBoard::GetNextPuzzleForChain() {
    // The same length that AreMapChainRequirementsMet asks for: 4 maps when miChainExtra is 3.
    if (!mvChain.empty() && mvChain.front()->GetDefinition() && mvChain.front()->GetDefinition()->IsMap())
        return (mpChest ? mpChest->miChainExtra : 0) + 1;
    return Board::GetNextPuzzleForChain();
}

// A single pirate on the board holds back the next-level tiles; FillBoard then leaves any in the
// pool to be placed as ordinary ones.
bool SeaBoard::CanSpawnNextLevelPuzzles() { return GetNumberOfPiratesOnBoard() == 0; }

// ---- the no-moves fix and the board's end ------------------------------------------------------

void SeaBoard::FixNoMoreMovesImplementation() {
    Puzzle* ship = GetShip();
    // If the ship can still move, no tiles are changed: the island count goes one on, the main
    // indicator goes one back, and the board waits for input.
    if (ship && !GetAllLegalMovesForPuzzle(ship).empty()) {
        if (TimeFlowBar* bar = TimeFlowBar::mpInstance) {
            bar->HandleSeaIslandMove(1);
            bar->MoveIndicator(-1, true);
        }
        ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
        return;
    }
    mvChain.clear();
    // ActualCollection reads this flag to refill with water and then clears it. The early exit
    // below has to clear it itself, or the next ordinary collection would bring water.
    mbRefillWithWater = true;
    std::vector<Puzzle*> around;
    if (ship)
        for (Puzzle* tile : GetPuzzlesAroundPuzzle(ship, false, false))
            if (tile->CanCollectAOE()) around.push_back(tile);
    // Gives the tiles a fixed order, by column and then row, which also sets the order of their
    // removal delays.
    std::sort(around.begin(), around.end(), [](const Puzzle* a, const Puzzle* b) {
        return a->GetColumn() != b->GetColumn() ? a->GetColumn() < b->GetColumn() : a->GetRow() < b->GetRow();
    });
    if (around.empty()) {
        mbRefillWithWater = false;
        ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
        return;
    }
    // Costs no move, and as an untraced collection it lets FillBoard put the water into the
    // emptied cells.
    ActualCollection(&around, 0, false);
}

bool SeaBoard::CanEnterCollectFreePuzzlesMode() {
    Puzzle* ship = GetShip();
    if (!ship) return false;
    // One collectible neighbour of the ship is enough; EnterCollectFreePuzzlesMode applies the
    // same test to each of them.
    for (Puzzle* tile : GetPuzzlesAroundPuzzle(ship, false, false))
        if (tile->GetDefinition() && tile->GetDefinition()->IsCollectibleAtBoardFinish()) return true;
    return false;
}

void SeaBoard::EnterCollectFreePuzzlesMode() {
    SetBackgroundShading(true);
    // Turns the whole grid off first, so that in the end only the collectible neighbours and the
    // ship are open. Without a ship the grid stays off.
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* tile = GetPuzzle(column, row)) tile->SetTouchState(kTouchStateNotSelectable);
    Puzzle* ship = GetShip();
    if (!ship) return;
    for (Puzzle* tile : GetPuzzlesAroundPuzzle(ship, false, false)) {
        const bool collectible = tile->GetDefinition() && tile->GetDefinition()->IsCollectibleAtBoardFinish();
        tile->SetTouchState(collectible ? kTouchStateNormal : kTouchStateNotSelectable);
    }
    ship->SetTouchState(kTouchStateNormal);
}

// ---- saves -------------------------------------------------------------------------------------

void SeaBoard::SaveBoardModeSpecificData(BoardSave* save) {
    Puzzle* ship = GetShip();
    if (!save || !ship) return;
    BoardSave::ShipSave state;
    state.column = ship->GetColumn();
    state.row = ship->GetRow();
    // A ship without a direction component is saved with direction 0.
    state.direction =
        ship->GetDirectionComponent() ? static_cast<int>(ship->GetDirectionComponent()->GetCurrentDirection()) : 0;
    // The grid holds the ship in this cell, so the tile below it would be lost unless its kind
    // were saved separately.
    state.puzzleBeneath = mePuzzleBeneath;
    save->SetSeaState(state);
}

void SeaBoard::RestoreStateModeSpecific(BoardSave* save) {
    if (!save) return;
    const BoardSave::ShipSave& state = save->GetSeaState();
    int column = state.column;
    int row = state.row;
    if (column < 0 || column >= GetColumnsCount() || row < 0 || row >= GetRowsCount()) {
        // A ship outside the grid is a corrupt save: the ship goes where a new board puts it.
        engine::log("SeaBoard", engine::LogLevel::Error,
                    "%s: \"mShip\" names cell %i,%i outside the %ix%i grid; the ship is placed anew",
                    save->GetDocumentName().c_str(), column, row, GetColumnsCount(), GetRowsCount());
        PlaceShipOnShuffledCell();
        return;
    }
    // The tile that the restored grid has in this cell gives way to the ship; the kind beneath
    // comes from the save and not from that tile.
    PlaceShip(column, row, state.puzzleBeneath);
}

void SeaBoard::StepBackModeSpecific(BoardSave* save) {
    Puzzle* ship = GetShip();
    if (!save || !ship) return;
    const BoardSave::ShipSave& state = save->GetSeaState();
    // Without a valid saved cell the ship and the kind beneath it stay as they are.
    if (state.column < 0 || state.column >= GetColumnsCount() || state.row < 0 || state.row >= GetRowsCount()) return;
    const int column = ship->GetColumn();
    const int row = ship->GetRow();
    if (column != state.column || row != state.row) {
        // Both tiles are taken out before either is put back, so neither overwrites the other.
        // TakePuzzle passes on the grid's reference, and each release follows once SetPuzzle has
        // given the tile a new one.
        Puzzle* other = TakePuzzle(state.column, state.row);
        Puzzle* held = TakePuzzle(column, row);
        SetPuzzle(state.column, state.row, held);
        held->release();
        // The ship jumps to its earlier cell without sailing animation.
        held->setPosition(GetPositionForPuzzle(state.column, state.row));
        if (other) {
            SetPuzzle(column, row, other);
            other->release();
            other->setPosition(GetPositionForPuzzle(column, row));
        }
    }
    // Restored even if the ship has not changed its cell.
    mePuzzleBeneath = state.puzzleBeneath;
}

// ---- the ship's gestures -----------------------------------------------------------------------

void SeaBoard::RegisterEvents() {
    // The same event reports a finished voyage and one that never began; HandleEvent resumes a
    // paused board on either.
    registerListener(this, kVRNEventShipMovementFailed);
    Board::RegisterEvents();
}

void SeaBoard::UnregisterEvents() { unregisterListener(this, kVRNEventShipMovementFailed); }

bool SeaBoard::HandleEvent(const VRNEvent* event) {
    // Closing the chest popup lets the ship continue with the part of the voyage that SailShip
    // held back.
    if (event->GetType() == kVRNEventPopupDestroyed) {
        auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
        if (data && data->value && data->value->mePopupType == kSRPopupTypeChestOpened) ContinueAfterChest();
    } else if (event->GetType() == kVRNEventShipMovementFailed && IsPaused()) {
        ResumeBoard();
    }
    return Board::HandleEvent(event);
}

void SeaBoard::ContinueAfterChest() {
    // Without held-back actions there is no interrupted voyage, so the closing of a chest popup
    // has no effect here.
    if (!mpShip || !mpShip->HasDelayedActions()) return;
    Ship* ship = mpShip;
    // Waits 0.2 seconds, then starts the rest of the voyage and shows the chalk line again, which
    // was hidden when the chest opened.
    runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), engine::CallFunc::create([this, ship]() {
                                            ship->RunDelayedActions();
                                            if (mpChalkLine) mpChalkLine->setVisible(true);
                                        })}));
}

bool SeaBoard::onTouchBeganImplementation(engine::Touch* touch, engine::Event* event) {
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    Puzzle* tile = GetPuzzleAtPoint(point);
    if (!tile) return false;
    // A touch on the ship starts the voyage chain here and does not go through the board's own
    // handler.
    if (tile->IsShip()) {
        if (mbShipDisabled) return false;
        Send("SeaBoard ship movement chain started", kVRNEventSeaBoardShipMovementChainStarted);
        mvChain.clear();
        mvTouchPoint = point;
        if (!ChainPuzzleAtPoint(point)) return false;
        SetBackgroundShading(true);
        if (mpChalkLine) mpChalkLine->meMapLook = 2;
        return true;
    }
    Send("SeaBoard map shuffle chain started", kVRNEventSeaBoardMapShuffleChainStarted);
    if (mpChalkLine) {
        mpChalkLine->meMapLook = 0;
        if (PuzzleDefinition* next = GetActualNextPuzzleForPuzzle(tile->GetDefinition())) {
            std::string image = next->GetPngName();
            // Cuts the name at its first dot and adds the small picture's ending: tile.png becomes
            // tile_small.png.
            image = image.substr(0, image.find('.'));
            char name[128];
            std::snprintf(name, sizeof name, "%s_small.png", image.c_str());
            mpChalkLine->msStarImage = name;
            mpChalkLine->mfStarScale = 0.8f;
        }
    }
    if (!Board::onTouchBeganImplementation(touch, event)) return false;
    // Comes after the board's handler has accepted the touch, and replaces the star image chosen
    // above with the chest's picture, shown at most once.
    if (mpChalkLine && mbMapChain && mpChest) {
        Config* config = Config::GetInstance();
        std::vector<PuzzleDefinition*> chests = config
                                                    ? config->GetAllPuzzleDefinitionsFromGroup(
                                                          mpChest->miChestLevel + static_cast<int>(meMode) * 1000 + 100)
                                                    : std::vector<PuzzleDefinition*>();
        if (!chests.empty()) {
            mpChalkLine->msStarImage = chests.front()->GetPngNameForDefaultGraphic();
            mpChalkLine->mfStarScale = 0.5f;
            mpChalkLine->miStarLimit = 1;
        }
    }
    return true;
}

void SeaBoard::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!mbCollectingFreePuzzles) SetBackgroundShading(false);
    if (IsShipChain(mvChain)) {
        // A chain of the ship alone is a voyage that never started; the event goes out before the
        // chain is collected.
        if (mvChain.size() == 1) Send("Ship movement failed", kVRNEventShipMovementFailed);
        if (!mvChain.empty()) {
            // A chain that could not be collected leaves no voyage to use up the chalk line's
            // points, so the line is cleared at once.
            if (!CollectChain() && mpChalkLine) mpChalkLine->ClearLine();
            SetSelectableStateWithPuzzle(nullptr);
        }
        // A voyage's touch ends here rather than in the board's, which reports the distance.
        if (Profile* profile = Profile::GetInstance()) profile->SendDistanceToGamecenter();
    } else {
        Board::onTouchEnded(touch, event);
    }
    // Both kinds of chain come through here, so the requirement timer and the bubble are gone
    // however the touch ended.
    StopTimerForNextCollectibleRequirements();
    if (mpScene) mpScene->RemoveCurrentNextCollectibleBubble();
    Send("SeaBoard touch ended", kVRNEventSeaBoardTouchEnded);
}

void SeaBoard::SetIsShipDisabled(bool disabled) {
    mbShipDisabled = disabled;
    // Only disabling acts at once. Enabling again clears the flag but leaves the ship's touch
    // state and the shading to others; ActualCollection clears the flag as well.
    if (disabled && GetShip()) {
        GetShip()->SetTouchState(kTouchStateNotSelectable);
        SetBackgroundShading(true);
    }
}

bool SeaBoard::CanPerformShipMoves() const {
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    // Without a running bar nothing limits the moves.
    return !bar || bar->GetTime() < bar->GetMaxTime();
}

bool SeaBoard::CanPerformIslandMoves(Puzzle* tile) const {
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    if (!bar || bar->GetIslandMoves() < bar->GetMaxIslandMoves()) return true;
    // With the island moves used up, a tile can still start a chain if its kind has free
    // collections.
    return tile && tile->GetDefinition() && tile->GetDefinition()->GetFreeCollections() != 0;
}

bool SeaBoard::TakesIslandChainFrom(Puzzle* tile) const {
    return !TimeFlowBar::mpInstance || TimeFlowBar::mpInstance->GetIslandMovesLeft() > 0 || CanPerformIslandMoves(tile);
}

bool SeaBoard::CanStartingPuzzlePerformIslandMoves() const {
    return !mvChain.empty() && CanPerformIslandMoves(mvChain.front());
}

void SeaBoard::PlayGongSound() {
    stopActionByTag(kGongActionTag);
    PlaySound(22);
}

// ---- sailing and the pirate fight --------------------------------------------------------------

void SeaBoard::ShipMovedSingleStep(bool splash) {
    // Each step uses up one point of the chalk line, so the line shortens behind the ship.
    if (mpChalkLine) mpChalkLine->RemoveFirstPoint();
    if (splash && mpShip)
        ShowParticles(this, "Particles/water_particle.plist", mpShip->GetTruePosition(), Puzzle::kTopZOrder);
}

// Lays out the whole voyage in advance: it places the new tiles with delays, builds the ship's
// action list and updates the grid at once. A chest on the way splits the list in two, the second
// part waiting in the ship until the chest is dealt with.
float SeaBoard::SailShip(const std::vector<Puzzle*>& chain) {
    Ship* ship = mpShip;
    const size_t n = chain.size();
    if (!ship || n < 2) return 0.f;
    // The first tile between start and end with a pirate beside it; the two ends are not looked at.
    Puzzle* pirate = nullptr;
    // The value n means no pirate, because the loops below stop before n and so do not reach it.
    size_t p = n;
    for (size_t i = 1; i + 1 < n && !pirate; ++i)
        for (Puzzle* near : GetPuzzlesAroundPuzzle(chain[i], false, false))
            if (near->GetDefinition() && near->GetDefinition()->IsPirate()) {
                pirate = near;
                p = i;
                break;
            }
    // Gives a tile to each cell except the last, which the ship will take. An empty pool ends the
    // loop early.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!mpFactory || mpFactory->GetPool().empty()) break;
        Puzzle* tile = mpFactory->GetPool().front();
        mpFactory->TakeFromPool(tile);
        tile->setVisible(false);
        AddNewPuzzle(tile, chain[i]->GetColumn(), chain[i]->GetRow());
        if (i == 0) {
            // The ship's old cell: the ship still stands in it until it takes its last cell below.
            TakePuzzle(ship->GetColumn(), ship->GetRow());
            // TakePuzzle hands over the grid's reference, which is dropped later; the board's own
            // reference in mpShip keeps the ship alive.
            ship->autorelease();
        }
        SetPuzzle(chain[i]->GetColumn(), chain[i]->GetRow(), tile);
        tile->release();
        tile->PlaceInSelectableZOrder();
        // Each tile appears as the ship leaves its cell. From the pirate's place onward the ship
        // is held up by the shot, so the tiles wait that much longer.
        const float delay = static_cast<float>(i) * kShipStepSeconds + (pirate && i >= p ? kPirateShotDelay : 0.f);
        SpawnNewPuzzle(tile, delay, i != p);
    }
    std::vector<engine::FiniteTimeAction*> first;
    std::vector<engine::FiniteTimeAction*> second;
    std::vector<engine::FiniteTimeAction*>* list = &first;
    list->push_back(engine::CallFunc::create([this]() { ShipMovedSingleStep(true); }));
    for (size_t i = 0; i + 1 < n; ++i) {
        const Direction facing = i < mvShipPathDirections.size() ? mvShipPathDirections[i] : kDirectionUp;
        list->push_back(engine::CallFunc::create([ship, facing]() {
            if (NavigablePuzzleComponent* navigation = ship->GetDirectionComponent())
                navigation->TurnTowardDirection(facing);
        }));
        // The ship turns first, then fires before it leaves this cell, with pauses of 0.2 and 0.5
        // seconds around the shot. The extra reference keeps the pirate alive until the callback
        // runs.
        if (i == p) {
            list->push_back(engine::DelayTime::create(0.2f));
            pirate->retain();
            list->push_back(engine::CallFunc::create([this, pirate, ship]() {
                ShootThePirate(pirate, ship);
                pirate->release();
            }));
            list->push_back(engine::DelayTime::create(0.5f));
        }
        const engine::Vec2 to = i < mvShipPathPoints.size()
                                    ? mvShipPathPoints[i]
                                    : GetPositionForPuzzle(chain[i + 1]->GetColumn(), chain[i + 1]->GetRow());
        list->push_back(engine::MoveTo::create(kShipStepSeconds, to));
        const PuzzleDefinition* next = chain[i + 1]->GetDefinition();
        // Only the first chest splits the voyage, since `list` no longer points to the first part
        // afterwards. The chest test reads the collected chain, so that chain must not be cleared
        // before this loop.
        if (list == &first && CanChestBeOpened() && next && next->IsChest()) {
            // The board holds the states it is asked for until the ship has sailed on (96).
            SetPaused(true);
            PauseBoard(GetState());
            list->push_back(engine::CallFunc::create([this]() {
                if (mpChalkLine) mpChalkLine->setVisible(false);
                // The pause is lifted for just this one state change and set again, so that the
                // board goes into the chest state while other requests stay held.
                SetPaused(false);
                ChangeState(BOARD_STATE_OPENING_CHEST);
                SetPaused(true);
                ChestOpened();
                // No chest popup came up (none can be shown yet): sail on as its closing would.
                if (!IsPopupShownOrQueued(kSRPopupTypeChestOpened)) {
                    engine::log("SeaBoard", engine::LogLevel::Warning,
                                "no popup shows the opened chest; the ship sails on without it");
                    ContinueAfterChest();
                }
            }));
            list->push_back(engine::CallFunc::create([this]() {
                if (mpChalkLine) mpChalkLine->RemoveFirstPoint();
            }));
            list = &second;
            continue;
        }
        list->push_back(engine::CallFunc::create([this]() {
            if (mpChalkLine) mpChalkLine->RemoveFirstPoint();
        }));
    }
    // Ends whichever part is last, so a voyage split by a chest reports its end after the second
    // part. HandleEvent then resumes the board.
    list->push_back(engine::CallFunc::create([]() { Send("Ship movement finished", kVRNEventShipMovementFailed); }));
    ship->runAction(engine::Sequence::create(first));
    for (engine::FiniteTimeAction* action : second) ship->AddDelayedAction(action);
    // The ship takes its last cell at once; it sails there on its actions.
    Puzzle* last = chain.back();
    // The grid changes now, while the ship is still on its way, so the ship's cell and its place
    // on screen differ until the actions are done.
    const int column = last->GetColumn();
    const int row = last->GetRow();
    // The tile may already have left its cell through the removal in ActualCollection, so the cell
    // is tested before anything is taken from it.
    if (GetPuzzle(column, row) == last) TakePuzzle(column, row)->autorelease();
    SetPuzzle(column, row, ship);
    ship->SetTouchState(kTouchStateNormal);
    mvCollectedChain.clear();
    // The last new tile appears after n - 2 steps and then needs 0.45 seconds to settle: a chain
    // of 5 gives 3 steps plus 0.45, and a shot adds its delay. Time spent on a chest is not
    // included.
    return static_cast<float>(n - 2) * kShipStepSeconds + 0.45f + (pirate ? kPirateShotDelay : 0.f);
}

void SeaBoard::ShootThePirate(Puzzle* pirate, Ship* ship) {
    if (!pirate || !ship) return;
    PlaySound(169);
    const engine::Vec2 centre = pirate->GetTruePosition();
    const std::string file = engine::FileUtils::getInstance()->fullPathForFilename("Animations/ship_fire.sam");
    if (engine::AnimationNode* fire = engine::AnimationNode::create(file.empty() ? "Animations/ship_fire.sam" : file))
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
            // The fire is shown halfway between ship and pirate, converted to world coordinates
            // because it is added to the scene.
            fire->setPosition(convertToWorldSpace((ship->GetTruePosition() + centre) * 0.5f));
            fire->setScale(2.f);
            scene->addChild(fire, 111);
            fire->playSectionAndRemove("01");
        }
    // Holds the pirate for the 0.2 seconds until the hit, and releases it in the last callback.
    pirate->retain();
    runAction(
        engine::Sequence::create({engine::DelayTime::create(0.1f), engine::CallFunc::create([]() { PlaySound(170); }),
                                  engine::DelayTime::create(0.1f), engine::CallFunc::create([this, pirate, centre]() {
                                      HitPirate(pirate, centre);
                                      pirate->release();
                                  })}));
}

void SeaBoard::HitPirate(Puzzle* pirate, engine::Vec2 centre) {
    // A pirate that has left the board in the meantime takes no hit.
    if (!pirate || GetPuzzle(pirate->GetColumn(), pirate->GetRow()) != pirate) return;
    ShowParticles(this, "Particles/plank_particle.plist", centre, Puzzle::kTopZOrder);
    // A pirate with power 2 survives the first hit with 1 left; the hit that brings it to 0 goes
    // on to the defeat below.
    pirate->SetPower(pirate->GetPower() - 1);
    pirate->PlayHitAnimation();
    if (pirate->GetPower() > 0) return;
    // Read before the removal, as are the cell and the draw order further down, because the
    // replacement and the later tests depend on them.
    const PUZZLE_ID kind = pirate->GetPuzzleID();
    sendEvent(new VRNEvent("Defeated pirate", kVRNEventDefeatedPirate, new VRNEventData<PUZZLE_ID>(kind)));
    const int experience = pirate->GetDefinition() ? pirate->GetDefinition()->GetExp() : 0;
    if (mpScene) {
        // `centre` is in the board's coordinates and has to pass through world coordinates to
        // reach the scene's.
        mpScene->SpawnExpirienceDrop(experience, mpScene->convertToNodeSpace(convertToWorldSpace(centre)));
        mpScene->IncreaseExpGained(experience);
    }
    if (kind == 253) {
        Profile* profile = Profile::GetInstance();
        if (profile) profile->DefeatedPirateBoss = true;
        Config* config = Config::GetInstance();
        VillageDefinition* village = mpRuleset ? mpRuleset->GetVillage() : nullptr;
        // Each entity is unlocked only if the configuration knows it and this board's village has
        // a nonzero availability count for it.
        for (int entity : {2116, 2121})
            if (profile && config && config->GetEntityDefinition(entity) && village &&
                village->GetEntityAvailabilityCount(entity) != 0) {
                profile->AddNewlyUnlockedObjectToMap(kAlmanacModeEncyclopedia, entity, true, village->GetVillageID());
                profile->AddWorkers(entity, 0);
            }
        if (TutorialManager* tutorials = TutorialManager::GetInstance())
            tutorials->tryToPlayTutorial(SRScene::GetRunningSRScene(), kTutorialKilledPirateBossInVillage5);
        mOnWaitingCallback = [this]() {
            if (mpCurrentSave) mpCurrentSave->mbCleared = true;
            mOnWaitingCallback = nullptr;
        };
    }
    const int column = pirate->GetColumn();
    const int row = pirate->GetRow();
    const int zOrder = pirate->getLocalZOrder();
    // The sea's RemovePuzzle also starts the cooldown of the three pirate kinds.
    RemovePuzzle(pirate, false, true, 0.2f, 0.f, true, 0);
    // An id of 0 means no replacement, and the pirate's cell then stays empty here.
    const PUZZLE_ID replacement = mpRuleset ? mpRuleset->GetPirateSpawnPuzzleID() : 0;
    Puzzle* tile = replacement ? Puzzle::PuzzleWithDefinition(Kind(replacement)) : nullptr;
    if (!tile) return;
    tile->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    AddNewPuzzle(tile, column, row);
    // Set after the tile has been added, so the replacement is drawn at the pirate's depth.
    tile->setLocalZOrder(zOrder);
    SetPuzzle(column, row, tile);
    SpawnNewPuzzle(tile, 0.05f, true);
}
