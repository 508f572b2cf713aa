// Putting tiles onto the grid: the first fill, drops from above a column, the registration of
// every placed tile, and the collection-and-refill the board modes share.

#include <algorithm>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/BoardSave.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/TreasureDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Profile.h"

namespace {

void PlaySound(int sound, bool loop = false) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), loop, 0.f, 1.f);
}

// One loop serves all tiles that share a sound, so nothing starts while it is already playing.
// TryToRemoveObstacle and TryToRemoveMorpher stop it again.
void StartLoopedSound(PUZZLE_ID id) {
    SoundName looped = PuzzleDefinition::GetPuzzleLoopedSoundName(id);
    AudioManager* audio = AudioManager::GetInstance();
    if (looped == kSoundNone || !audio || audio->IsSoundPlaying(looped)) return;
    audio->PlaySoundFile(looped, true, 0.f, 1.f);
}

}  // namespace

// Runs in a fixed order: old saves, old nodes, empty grid, then one request to the factory for the
// whole board, whose tiles are placed column by column from row 0.
void Board::StartFillBoard() {
    // A new board: saves left by another board (a run that ended without leaving it) must never
    // become this board's previous move.
    if ((mpCurrentSave && !mpCurrentSave->mbCleared) || (mpPreviousSave && !mpPreviousSave->mbCleared))
        ClearStatesSaves();
    // Tiles of a board filled or restored before go with it: the grid's references and the nodes.
    for (auto& column : mvGrid)
        for (Puzzle* puzzle : column)
            if (puzzle && puzzle->getParent() == this) puzzle->removeFromParentAndCleanup(true);
    // The old nodes are found through the grid, so it may be emptied only after they have been
    // detached.
    ResetGrid();
    int rows = GetRowsCount();
    std::map<int, int> perColumn;
    for (int column = 0; column < GetColumnsCount(); ++column) perColumn[column] = rows;
    CreatePuzzles(perColumn, 0, false);
    for (int column = 0; column < GetColumnsCount(); ++column) {
        for (int row = 0; row < rows; ++row) {
            Puzzle* puzzle = mpFactory->PopSpawnedPuzzle(column);
            if (!puzzle) {
                engine::log("Board", engine::LogLevel::Warning, "need :%i have: %lu", 1, 0ul);
                // The cell stays empty and the loop goes on, so a column that runs short does not
                // stop the others.
                continue;
            }
            // The grid must hold the tile before the pool's reference is released. It also makes
            // the tile its own occupant when AddNewPuzzle looks at the cell, so it is not listed
            // as a background tile.
            SetPuzzle(column, row, puzzle);
            puzzle->release();  // the pool's reference; the grid holds its own
            AddNewPuzzle(puzzle, column, row);
            puzzle->PlaceInSelectableZOrder();
        }
    }
}

void Board::CreatePuzzles(std::map<int, int> perColumn, PUZZLE_ID forced, bool flag) {
    if (mpFactory) mpFactory->CreatePuzzles(std::move(perColumn), forced, flag);
}

void Board::CreatePuzzles(int count, PUZZLE_ID forced, bool flag) {
    if (mpFactory) mpFactory->CreatePuzzles(count, forced, flag);
}

// Places the new tiles in the rows above the board, from which they drop: with 6 rows and a count
// of 3 they take rows 6, 7 and 8. A pool that is too small is logged, and the tiles it does hold
// are still used.
void Board::SpawnPuzzlesAtTopOfColumn(int count, int column) {
    if (!mpFactory) return;
    if (static_cast<int>(mpFactory->GetPool().size()) < count)
        engine::log("Board", engine::LogLevel::Warning, "need :%i have: %lu", count,
                    static_cast<unsigned long>(mpFactory->GetPool().size()));
    int rows = GetRowsCount();
    for (int i = 0; i < count; ++i) {
        Puzzle* puzzle = mpFactory->PopSpawnedPuzzle(column);
        // A short pool leaves the cell empty; the next refill fills it.
        if (!puzzle) break;
        SetPuzzle(column, rows + i, puzzle);
        puzzle->release();
        AddNewPuzzle(puzzle, column, rows + i);
        SpawnNewPuzzle(puzzle, 0.45f);
        // During the collection of free tiles, late arrivals get the same split as the rest:
        // collectible kinds can be touched, the others are locked and drawn in the non-selectable
        // order.
        if (mbCollectingFreePuzzles) {
            bool collectible = puzzle->GetDefinition() && puzzle->GetDefinition()->IsCollectibleAtBoardFinish();
            puzzle->SetTouchState(collectible ? kTouchStateNormal : kTouchStateNotSelectable);
            if (collectible)
                puzzle->PlaceInSelectableZOrder();
            else
                puzzle->PlaceInNonSelectableZOrder();
        }
    }
}

// The registration each placed tile goes through: treasure marks, count per kind, position, parent
// node and the special lists. Call it once per placement, because the count goes up on every call,
// even for a tile that is already known.
void Board::AddNewPuzzle(Puzzle* puzzle, int column, int row) {
    if (!puzzle) return;
    PuzzleDefinition* kind = puzzle->GetDefinition();
    if (kind && kind->IsMap()) {
        mbMapPresent = true;
        mpMapPuzzle = puzzle;
        // A new map draws its chest, collection and treasure right away, at the level of its own
        // kind.
        SetMapChestTreasureDefinitions(kind->GetChestLevel());
    } else if (kind && kind->IsChest()) {
        mbChestPresent = true;
        mpChestPuzzle = puzzle;
        PlaySound(91);
    }
    ++mmPerKindCounts[puzzle->GetPuzzleID()];
    Profile* profile = Profile::GetInstance();
    // Without a profile every kind counts as locked, so the event can still be sent under a
    // ruleset limited to unlocked kinds.
    bool unlocked = profile && profile->IsPuzzleUnlocked(puzzle->GetPuzzleID());
    if (!unlocked && mpRuleset && mpRuleset->mbUnlockedKindsOnly)
        sendEvent(new VRNEventNewPuzzleAppearedOnBoard(puzzle));
    puzzle->setPosition(GetPositionForPuzzle(column, row));
    // The cell must be set before the TryToAdd calls, since the background check looks up the
    // occupant through it.
    puzzle->SetCell(column, row);
    if (puzzle->getParent() != this) addChild(puzzle);
    TryToAddObstacle(puzzle);
    TryToAddMorpher(puzzle);
    TryToAddBackgroundPuzzle(puzzle);
    if (puzzle->GetPuzzleID() == 245) PlaySound(110);
    // The sound belongs to long chains whose result is among the derivations of kind 23; other
    // results stay silent.
    if (puzzle->mbResultOfLongChain) {
        Config* config = Config::GetInstance();
        PuzzleDefinition* water = config ? config->GetGlobalPuzzleDefinition(23) : nullptr;
        if (water && water->HasDerivationOfPuzzleID(puzzle->GetPuzzleID())) PlaySound(29);
    }
}

// Safe to repeat for a listed tile, which is neither added twice nor starts its sound again.
void Board::TryToAddObstacle(Puzzle* puzzle) {
    if (!puzzle->GetDefinition() || !puzzle->GetDefinition()->IsObstacle()) return;
    if (std::find(mvActiveObstacles.begin(), mvActiveObstacles.end(), puzzle) != mvActiveObstacles.end()) return;
    mvActiveObstacles.push_back(puzzle);
    // Sorted again after each addition, so the list stays in the order CompareObstacles defines;
    // erasing a tile does not disturb it.
    std::sort(mvActiveObstacles.begin(), mvActiveObstacles.end(),
              [this](Puzzle* a, Puzzle* b) { return CompareObstacles(a, b); });
    StartLoopedSound(puzzle->GetPuzzleID());
}

// The spawn flag is raised even for a morpher that is already listed; only the list entry is kept
// unique.
void Board::TryToAddMorpher(Puzzle* puzzle) {
    if (!puzzle->GetDefinition() || !puzzle->GetDefinition()->IsMorpher()) return;
    mbMorpherSpawned = true;
    if (std::find(mvMorphers.begin(), mvMorphers.end(), puzzle) == mvMorphers.end()) mvMorphers.push_back(puzzle);
    StartLoopedSound(puzzle->GetPuzzleID());
}

void Board::TryToAddBackgroundPuzzle(Puzzle* puzzle) {
    if (!puzzle->GetDefinition() || !puzzle->GetDefinition()->CanBeBackgroundPuzzle()) return;
    Puzzle* occupant = GetPuzzle(puzzle->GetColumn(), puzzle->GetRow());
    // A background tile shares its cell with the tile drawn over it. It is listed only when the
    // grid holds that other tile and that tile names this one as its pair.
    if (!occupant || occupant == puzzle || occupant->mpPairedPuzzle != puzzle) return;
    if (std::find(mvBackgroundPuzzles.begin(), mvBackgroundPuzzles.end(), puzzle) == mvBackgroundPuzzles.end())
        mvBackgroundPuzzles.push_back(puzzle);
}

// Does nothing for a tile that is not listed, so RemovePuzzle can call it for every tile.
void Board::TryToRemoveObstacle(Puzzle* puzzle) {
    auto found = std::find(mvActiveObstacles.begin(), mvActiveObstacles.end(), puzzle);
    if (found == mvActiveObstacles.end()) return;
    mvActiveObstacles.erase(found);
    PUZZLE_ID id = puzzle->GetPuzzleID();
    // Asked after the erase, so the tile itself no longer counts. With two obstacles of one kind
    // the loop plays on after the first goes and stops with the second.
    bool more = std::any_of(mvActiveObstacles.begin(), mvActiveObstacles.end(),
                            [id](const Puzzle* other) { return other->GetPuzzleID() == id; });
    SoundName looped = PuzzleDefinition::GetPuzzleLoopedSoundName(id);
    if (!more && looped != kSoundNone)
        if (AudioManager* audio = AudioManager::GetInstance()) audio->StopSoundFile(looped);
}

void Board::TryToRemoveMorpher(Puzzle* puzzle) {
    auto found = std::find(mvMorphers.begin(), mvMorphers.end(), puzzle);
    if (found == mvMorphers.end()) return;
    // The counter is cleared only for a listed morpher; the early return leaves other tiles'
    // counters alone.
    puzzle->SetCounter(0);
    mvMorphers.erase(found);
    SoundName looped = PuzzleDefinition::GetPuzzleLoopedSoundName(puzzle->GetPuzzleID());
    if (mvMorphers.empty() && looped != kSoundNone)
        if (AudioManager* audio = AudioManager::GetInstance()) audio->StopSoundFile(looped);
}

// Draws the chest, the collection and the treasure for a map of this level. Each may end up null
// when nothing fits, so readers must check them.
void Board::SetMapChestTreasureDefinitions(int chestLevel) {
    Config* config = Config::GetInstance();
    // Cleared first, so that a choice from an earlier map cannot survive a missing config or an
    // empty list.
    mpChest = nullptr;
    mpTreasure = nullptr;
    mpCollection = nullptr;
    if (config) {
        const auto chests = config->GetChestDefinitions(chestLevel, meMode);
        std::vector<ChestDefinition*> kept;
        bool keepRest = false;
        for (ChestDefinition* chest : chests) {
            // From the first sea chest of level 0 on, every chest stays.
            if (!keepRest && chest->miChestLevel == 0 && chest->meBoardMode == kBoardModeSea) keepRest = true;
            // Until that turning point a chest needs an available puzzle group, so the order in
            // which the config lists the chests affects the result.
            if (keepRest || (mpFactory && mpFactory->IsPuzzleGroupAvailable(chest->miPuzzleGroup)))
                kept.push_back(chest);
        }
        if (!kept.empty()) mpChest = kept[static_cast<size_t>(BoardRandom::Pick(static_cast<int>(kept.size())))];
        Profile* profile = Profile::GetInstance();
        // Must come before the treasure loop, which leaves out reward type 5 when there is no
        // collection to give from.
        mpCollection = profile ? profile->GetRandomIncompleteUnlockedCollection(chestLevel, meMode) : nullptr;
        std::vector<TreasureDefinition*> treasures;
        float sum = 0.f;
        for (TreasureDefinition* treasure : config->GetTreasureDefinitions(chestLevel, meMode)) {
            if (!mpCollection && treasure->meRewardType == 5) continue;
            // A treasure of no chance is never chosen.
            if (treasure->mfBaseChance <= 0.f) continue;
            treasures.push_back(treasure);
            sum += treasure->mfBaseChance;
        }
        if (!treasures.empty()) {
            // Scales the chances to a sum of 1. Base chances 1 and 3 become 0.25 and 0.75; a draw
            // of 0.6 is 0.35 after the first and -0.4 after the second, so the second is chosen.
            for (TreasureDefinition* treasure : treasures) treasure->mfCurrentChance = treasure->mfBaseChance / sum;
            float u = BoardRandom::Uniform();
            // The last treasure is the default, in case rounding leaves a little of u after all
            // chances are subtracted.
            mpTreasure = treasures.back();
            for (TreasureDefinition* treasure : treasures) {
                u -= treasure->mfCurrentChance;
                if (u <= 0.f) {
                    mpTreasure = treasure;
                    break;
                }
            }
        }
    }
    if (mpFactory) mpFactory->SetMapEnabled(false, true);
    // Sent even when no chest was found, with 0 as its id.
    sendEvent(new VRNEventBoardMapSpawned(mpChest ? mpChest->miID : 0));
}

namespace {

// The cells a forced spawn may rewrite: plain tiles only. Obstacles, morphers, maps, chests,
// presents and swamp pairs stay, so that no bookkeeping list is left pointing at a changed tile.
bool IsPlainTile(const Puzzle* puzzle) {
    const PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
    return kind && !kind->IsObstacle() && !kind->IsMorpher() && !kind->IsMap() && !kind->IsChest() &&
           kind->GetPuzzleID() != 245 && !puzzle->mpPairedPuzzle && !kind->IsShip();
}

// Takes whichever kind the group's container lists first; null when the group is missing or empty.
PuzzleDefinition* FirstKindOfGroup(int group) {
    Config* config = Config::GetInstance();
    PuzzleGroup* found = config ? config->GetPuzzleGroupByID(group) : nullptr;
    if (!found || found->GetPuzzles().empty()) return nullptr;
    return config->GetGlobalPuzzleDefinition(*found->GetPuzzles().begin());
}

}  // namespace

// Turns two plain tiles into a chest and a map. Everything is checked before the first change, so
// a present map, a missing kind or fewer than two plain cells leaves the board as it was.
void Board::ForceSpawnMap(int mapIndex) {
    if (mbMapPresent) return;
    // Map groups are numbered by mode and index, and the chest group lies 100 higher: mode 2 with
    // index 3 gives map group 2003 and chest group 2103.
    PuzzleDefinition* chest = FirstKindOfGroup(mapIndex + meMode * 1000 + 100);
    PuzzleDefinition* map = FirstKindOfGroup(mapIndex + meMode * 1000);
    if (!chest || !map) return;
    int rows = GetRowsCount();
    std::vector<int> cells;
    // One number stands for a cell: with 6 rows, cell 13 is column 2, row 1. With no rows the loop
    // never runs, so nothing is divided by zero.
    for (int cell = 0; cell < GetColumnsCount() * rows; ++cell)
        if (IsPlainTile(GetPuzzle(cell / rows, cell % rows))) cells.push_back(cell);
    if (cells.size() < 2) return;
    // After the shuffle the first two entries are a random pair of different cells.
    std::shuffle(cells.begin(), cells.end(), BoardRandom::Twister());
    Puzzle* chestTile = GetPuzzle(cells[0] / rows, cells[0] % rows);
    Puzzle* mapTile = GetPuzzle(cells[1] / rows, cells[1] % rows);
    chestTile->ChangeTypeWithAnimation(chest->GetPuzzleID(), 0.f, nullptr);
    // The state change waits for the map's animation and hangs on this tile alone; the chest
    // passes no callback.
    mapTile->ChangeTypeWithAnimation(map->GetPuzzleID(), 0.f, [this]() { ChangeState(BOARD_STATE_UPDATING_MORPHERS); });
    // The same marks AddNewPuzzle sets for a placed map and chest are set here by hand for the two
    // converted tiles.
    mbMapPresent = true;
    mpMapPuzzle = mapTile;
    SetMapChestTreasureDefinitions(map->GetChestLevel());
    mbChestPresent = true;
    mpChestPuzzle = chestTile;
    PlaySound(91);
}

void Board::ForceSpawnChest(int) {}

void Board::ForceSpawn(PUZZLE_ID kind, int count) {
    int rows = GetRowsCount();
    std::vector<int> cells;
    for (int cell = 0; cell < GetColumnsCount() * rows; ++cell)
        if (IsPlainTile(GetPuzzle(cell / rows, cell % rows))) cells.push_back(cell);
    std::shuffle(cells.begin(), cells.end(), BoardRandom::Twister());
    // A count below 1 means every plain tile, and a larger count is capped: of 10 plain tiles, 4
    // changes four while 0 or 25 changes all ten.
    size_t changed = count < 1 ? cells.size() : std::min(cells.size(), static_cast<size_t>(count));
    for (size_t i = 0; i < changed; ++i) GetPuzzle(cells[i] / rows, cells[i] % rows)->ChangeType(kind);
}

void Board::SetNextSpawn(int spawningMode, PUZZLE_ID kind, bool showHint) {
    if (mpFactory) mpFactory->SetSpawningMode(static_cast<SpawningMode>(spawningMode), kind);
    if (TimeFlowBar* bar = TimeFlowBar::mpInstance) {
        // The preview is shown only for a spawn forced once and when asked for; every other call
        // hides what an earlier one may have shown.
        if (spawningMode == SPAWNING_MODE_FORCED_ONCE && showHint)
            bar->ShowNextSpawnNode(kind);
        else
            bar->HideNextPuzzleInfo();
    }
    // Reached even without a factory or a time bar, so the board accepts input again in each case.
    ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
}

void Board::ChestSpawned(Puzzle* chest, PuzzleDefinition* definition) {
    mbChestPresent = true;
    mpChestPuzzle = chest;
    mpChestPuzzleDefinition = definition;
    PlaySound(91);
}

// The probability only decides whether a kind takes part: above 0 all candidates are equally
// likely. Returns 0 without a config or a candidate.
PUZZLE_ID Board::GetRandomAvailablePuzzleType() const {
    Config* config = Config::GetInstance();
    if (!config) return 0;
    std::vector<PUZZLE_ID> candidates;
    for (const auto& entry : config->GetPuzzleDefinitions()) {
        BoardMode mode = entry.second->GetBoardMode();
        if ((mode == kBoardModeAny || mode == meMode) && entry.second->GetCurrentProbability() > 0.f)
            candidates.push_back(entry.first);
    }
    if (candidates.empty()) return 0;
    return candidates[static_cast<size_t>(BoardRandom::Pick(static_cast<int>(candidates.size())))];
}

// Takes the tile out of the board's lists and the grid at once, then starts its removal animation
// and keeps it in the waiting list until it can go.
void Board::RemovePuzzle(Puzzle* puzzle, bool removalMark, bool skipCredit, float duration, float delay, bool particles,
                         PUZZLE_ID particleKind) {
    if (!puzzle) return;
    TryToRemoveObstacle(puzzle);
    TryToRemoveMorpher(puzzle);
    mvBackgroundPuzzles.erase(std::remove(mvBackgroundPuzzles.begin(), mvBackgroundPuzzles.end(), puzzle),
                              mvBackgroundPuzzles.end());
    // Taken from every list at once, so nothing keeps pointing at a tile on its way out.
    ForgetPuzzle(puzzle);
    // The grid's reference moves to the list of tiles waiting for removal.
    if (GetPuzzle(puzzle->GetColumn(), puzzle->GetRow()) == puzzle)
        TakePuzzle(puzzle->GetColumn(), puzzle->GetRow());
    else
        puzzle->retain();
    PuzzleDefinition* kind = puzzle->GetDefinition();
    Puzzle::RemoveAnimation animation;
    bool special = kind && (kind->IsChest() || kind->IsMap() || kind->GetPuzzleID() == 245);
    // Chests, maps and kind 245 use the special animation even when credit is given. The presence
    // flags are cleared here, so a new map can be forced again.
    if (skipCredit || special) {
        if (kind && kind->IsChest()) mbChestPresent = false;
        if (kind && kind->IsMap()) mbMapPresent = false;
        animation = meSpecialRemoveAnimation;
    } else {
        // Tiles removed with credit fly off, except obstacles, which shrink in place.
        animation = kind && kind->IsObstacle() ? Puzzle::kRemoveShrink : Puzzle::kRemoveFly;
    }
    puzzle->RemoveFromBoard(delay, duration, animation, removalMark, skipCredit, particles, particleKind);
    mvWaitingForRemoval.push_back(puzzle);
}
