/*
 * Runs a gravity board on top of Board. ActualCollection removes a chain, tops up the factory's
 * pool and switches to the spawning state; FillBoard and SpawnNewPuzzle close the gaps in each
 * column and order refills at its top. Both StartFillBoard and ActualCollection ask
 * TryToSpawnMorpher, which keeps its own arming state, then take a definition from
 * ChooseMorpherDefinition and register its kind. Lighting is derived from tile positions: events
 * and refills open a timed window in which RecalculateLights rebuilds the light lists of tiles
 * without a light of their own, so tiles on the move stay correctly lit.
 */
#include "modes/mine/MineBoard.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/MineData.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace {

constexpr const char* kGlitterKey = "mine_glitter";
constexpr const char* kLightUpdateKey = "mine_light_update";

// "stone.png" -> "stone_n.png"; a name without a dot gets the suffix at its end.
std::string NormalMapName(const std::string& image) {
    size_t dot = image.find('.');
    if (dot == std::string::npos) return image + "_n";
    return image.substr(0, dot) + "_n" + image.substr(dot);
}

}  // namespace

MineBoard::MineBoard() {
    schedule([this](float dt) { GlitterTiles(dt); }, kGlitterInterval, kGlitterKey);
}

// The glitter callback captures this, so it is unscheduled first. The textures go last, after the
// tiles have been dropped and cleaned up, and just the names that init recorded are taken out of
// the cache.
MineBoard::~MineBoard() {
    unschedule(kGlitterKey);
    DropTilesWaitingForRemoval();
    CleanupBeforeDestructor();
    if (engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache())
        for (const std::string& name : mvNormalMapTextureNames) cache->removeTextureForKey(name);
    mvNormalMapTextureNames.clear();
}

const std::vector<PUZZLE_ID>& MineBoard::GlitteringOres() {
    static const std::vector<PUZZLE_ID> ores = {16, 18, 17, 14, 15, 19};
    return ores;
}

// Without a Settings instance lights count as enabled. The level is read again at each call rather
// than stored.
bool MineBoard::AreLightsEnabled() {
    Settings* settings = Settings::GetInstance();
    return !(settings && settings->miPerformanceLevel == 2);
}

float MineBoard::DrawFraction() { return BoardRandom::Uniform(); }

// For n = 4 a draw of 0.5 gives floor(0.5 x 3 + 0.5) = 2. With n of 1 or less the result is 0 and
// no draw is used up, so callers must rule out an empty list themselves before indexing with it.
int MineBoard::RoundedPick(int n) { return n > 1 ? BoardRandom::RoundedIndex(DrawFraction(), n) : 0; }

// ---- life cycle --------------------------------------------------------------------------------

bool MineBoard::init(BoardScene* scene, BoardMode mode, GameRuleset* ruleset) {
    // The base runs first and its failure ends the call, so no texture or particle file is loaded
    // for a board that did not start.
    bool result = Board::init(scene, mode, ruleset);
    if (!result) return result;
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    if (mpRuleset && cache) {
        for (const auto& [id, kind] : mpRuleset->GetActivePuzzleDefinitionsForMode(kBoardModeMine)) {
            if (!kind || kind->GetBoardMode() != kBoardModeMine || kind->GetPngName().empty()) continue;
            std::string name = NormalMapName(kind->GetPngName());
            // The sample world ships no normal maps; a missing one is simply not kept.
            if (!engine::FileUtils::getInstance()->isFileExist(name)) continue;
            // A name is recorded only when the cache returned a texture, because the destructor
            // removes exactly the recorded names.
            if (cache->addImage(name)) mvNormalMapTextureNames.push_back(name);
        }
    }
    if (AreLightsEnabled())
        for (const char* file : {"Particles/lava_01_particle.plist", "Particles/lava_02_particle.plist",
                                 "Particles/lava_03_particle.plist"})
            VRNParticleGenerator::GetInstance()->GetParticleWithFile(file);
    return result;
}

// The light cases of HandleEvent depend on these three registrations; the base's own events are
// registered at every performance level.
void MineBoard::RegisterEvents() {
    if (AreLightsEnabled()) {
        registerListener(this, kVRNEventRecalculateLights);
        registerListener(this, kVRNEventUpdateLights);
        registerListener(this, kVRNEventLightDestroyed);
    }
    Board::RegisterEvents();
}

bool MineBoard::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventRecalculateLights:
            RecalculateLights();
            return false;
        case kVRNEventUpdateLights: {
            auto* data = event->GetDataAs<VRNEventData<float>>();
            // The window outlasts the requested time by 0.1 s and ends with one more
            // recalculation, so the final positions are the ones that count. An event without data
            // still gets a window of 0.1 s.
            StartLightWindow((data ? data->value : 0.f) + 0.1f, true);
            return false;
        }
        case kVRNEventLightDestroyed: {
            auto* data = event->GetDataAs<VRNEventData<LightSource*>>();
            if (!data || !data->value || !IsGridAllocated()) return false;
            // Tiles hold plain pointers to light sources, so the dying light is taken from each of
            // them. The scan covers twice the row count to reach tiles stored above the playing
            // rows too.
            for (int column = 0; column < GetColumnsCount(); ++column)
                for (int row = 0; row < 2 * GetRowsCount(); ++row)
                    if (Puzzle* tile = GetPuzzle(column, row)) tile->RemoveLightSource(data->value);
            return false;
        }
        default:
            return Board::HandleEvent(event);
    }
}

void MineBoard::StartFillBoard() {
    Board::StartFillBoard();
    const float probability = Config::GetInstance() ? Config::GetInstance()->GetMineRuneProbability() : 0.f;
    // The zero test comes first, so a probability of 0 uses no draw and a draw of exactly 0 cannot
    // pass it. The answer also governs the collections that follow on this board.
    mbMorphersAllowed = probability != 0.f && DrawFraction() <= probability;
    if (TryToSpawnMorpher())
        if (MorpherDefinition* definition = ChooseMorpherDefinition()) {
            std::vector<Puzzle*> candidates;
            for (int column = 0; column < GetColumnsCount(); ++column)
                for (int row = 0; row < GetRowsCount(); ++row) {
                    Puzzle* tile = GetPuzzle(column, row);
                    // Chests and maps are never turned into a morpher, and neither is a tile
                    // without a definition.
                    if (!tile || !tile->GetDefinition() || tile->GetDefinition()->IsChest() ||
                        tile->GetDefinition()->IsMap())
                        continue;
                    candidates.push_back(tile);
                }
            if (!candidates.empty()) {
                Puzzle* tile = candidates[static_cast<size_t>(RoundedPick(static_cast<int>(candidates.size())))];
                tile->ChangeType(definition->miMorpherPuzzle);
                tile->Reset();
                TryToAddMorpher(tile);
                RegisterMorpher(definition->miMorpherPuzzle, definition);
            }
        }
    if (AreLightsEnabled()) RecalculateLights();
}

// The restored tiles need their light lists built once. mbMorphersAllowed is drawn in
// StartFillBoard, not here.
void MineBoard::RestoreFromStateSave(BoardSave* save) {
    Board::RestoreFromStateSave(save);
    if (AreLightsEnabled()) RecalculateLights();
}

// ---- collection and gravity --------------------------------------------------------------------

void MineBoard::ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) {
    if (!chain || chain->empty()) return;
    // Works on a copy, so the loops below do not depend on what listeners or RemovePuzzle do to
    // the caller's vector.
    const std::vector<Puzzle*> tiles = *chain;
    miMovesMade += moves;
    sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(tiles, chainCollection, false)));
    if (moves > 0) sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(moves, false, meMode, false)));
    DecreaseCooldowns();

    // Morphers stay: a registered one is marked for the morpher step, which turns it into its
    // result; the tile keeps its cell, so its column gets no new tile for it.
    std::set<PUZZLE_ID> sounded;
    // Tiles in this set are not removed, so the count below must skip them; otherwise a
    // replacement would be made for a cell that is still occupied.
    std::set<Puzzle*> kept;
    for (Puzzle* tile : tiles) {
        if (sounded.insert(tile->GetPuzzleID()).second) PlayPuzzleSound(tile);
        if (tile->GetDefinition() && tile->GetDefinition()->IsMorpher()) {
            if (mmMorpherRegistry.count(tile->GetPuzzleID())) tile->mbMorphPending = true;
            kept.insert(tile);
            continue;
        }
        RemovePuzzle(tile, false, false, 0.2f, 0.f, true, 0);
    }

    // Counts the replacements. The columns are read after RemovePuzzle, so a removed tile has to
    // outlive that call and keep its column. Tiles with mbNextLevelMark are counted apart: they
    // add to the total but not to any column.
    std::map<int, int> perColumn;
    int alreadyMade = 0;
    for (Puzzle* tile : tiles) {
        if (kept.count(tile)) continue;
        if (tile->mbNextLevelMark)
            ++alreadyMade;
        else
            ++perColumn[tile->GetColumn()];
    }

    // This comes before the refill count because the count subtracts the pool's size. Only columns
    // that lost an unmarked tile qualify to receive the morpher.
    if (TryToSpawnMorpher())
        if (MorpherDefinition* definition = ChooseMorpherDefinition()) {
            std::vector<int> columns;
            for (const auto& [column, count] : perColumn)
                if (count > 0) columns.push_back(column);
            if (!columns.empty() && mpFactory) {
                int column = columns[static_cast<size_t>(RoundedPick(static_cast<int>(columns.size())))];
                if (Puzzle* morpher = mpFactory->CreatePuzzle(column, definition->miMorpherPuzzle, false)) {
                    // The pool hands a tile to its own column first.
                    morpher->SetCell(column, -1);
                    RegisterMorpher(definition->miMorpherPuzzle, definition);
                }
            }
        }

    if (mpFactory && mpFactory->IsRunningTutorialScript()) {
        CreatePuzzles(perColumn, 0, false);
    } else {
        // Every removed tile needs one replacement, less what the pool already holds. For a chain
        // of 5 with one kept morpher and one marked tile, perColumn sums to 3 and alreadyMade is
        // 1, so 4 are needed; with 2 in the pool, 2 are created.
        int needed = alreadyMade;
        for (const auto& entry : perColumn) needed += entry.second;
        needed -= mpFactory ? static_cast<int>(mpFactory->GetPool().size()) : 0;
        if (needed > 0) CreatePuzzles(needed, 0, false);
    }
    // Shuffling waits until the pool is complete, so the tiles just created take part in it, and
    // the state change comes after that.
    if (mpFactory) mpFactory->ShuffleSpawnedPuzzlePool();
    ChangeState(BOARD_STATE_SPAWNING_NEW_PUZZLES);
}

// Drops one tile through the empty cells directly below it: from row 4, with rows 2 and 3 empty,
// it lands in row 2. Tiles lower in the column must already have settled, or the fall comes out
// too short.
void MineBoard::SpawnNewPuzzle(Puzzle* puzzle, float seconds) {
    if (!puzzle) return;
    const int column = puzzle->GetColumn();
    const int row = puzzle->GetRow();
    if (row <= 0) return;
    int fall = 0;
    for (int below = row - 1; below >= 0 && !GetPuzzle(column, below); --below) ++fall;
    if (fall == 0) return;
    // The grid is updated before the animation starts, so the cell is free at once for the next
    // tile while the sprite is still falling.
    MovePuzzle(column, row, column, row - fall);
    puzzle->mbMoved = true;
    puzzle->StartVisibilityCheck();
    engine::Vec2 target(puzzle->getPositionX(), GetPositionForPuzzle(column, row - fall).y);
    // An earlier drop still running would pull the tile towards its old target.
    puzzle->stopActionByTag(kDropActionTag);
    engine::Action* drop = engine::EaseSineInOut::create(engine::MoveTo::create(seconds, target));
    drop->setTag(kDropActionTag);
    puzzle->runAction(drop);
    // row is the starting row. A tile leaving the top row opens as many cells as it fell, and no
    // tile above it in the playing rows could report them.
    if (row == GetRowsCount() - 1) SpawnPuzzlesAtTopOfColumn(fall, column);
}

// Walks each column from the bottom up, so each tile falls onto tiles already settled. With 6 rows
// and rows 2 and 5 empty, the tiles of rows 3 and 4 drop by one and the top orders 1 + 1 = 2 new
// tiles. If the top row holds a tile, SpawnNewPuzzle places that order instead.
float MineBoard::FillBoard() {
    const int rows = GetRowsCount();
    for (int column = 0; column < GetColumnsCount(); ++column) {
        int empty = 0;
        for (int row = 0; row < rows; ++row) {
            Puzzle* tile = GetPuzzle(column, row);
            if (tile) {
                SpawnNewPuzzle(tile, kDropSeconds);
            } else if (row == rows - 1) {
                SpawnPuzzlesAtTopOfColumn(empty + 1, column);
            } else {
                ++empty;
            }
        }
    }
    return kDropSeconds;
}

void MineBoard::FixNoMoreMovesImplementation() { CollectAllNormalPuzzles(); }

// The light window of 0.6 s is longer than FillBoard's 0.45 s drop, so lighting follows those
// tiles until they have landed.
void MineBoard::SpawnPuzzlesAtTopOfColumn(int count, int column) {
    Board::SpawnPuzzlesAtTopOfColumn(count, column);
    if (AreLightsEnabled()) StartLightWindow(kRefillLightWindow, false);
}

void MineBoard::ColorizeGas(bool animate) {
    Board::ColorizeGas(animate);
    if (AreLightsEnabled()) RecalculateLights();
}

// ---- morphers ----------------------------------------------------------------------------------

int MineBoard::CurrentTierIndex(int tier) const {
    // A tier that is not in the list, or a missing bar, gives 0, the same as the first tier.
    if (!TimeFlowBar::mpInstance) return 0;
    const std::vector<int> tiers = TimeFlowBar::mpInstance->GetSeasonsIndices();
    auto found = std::find(tiers.begin(), tiers.end(), tier);
    return found == tiers.end() ? 0 : static_cast<int>(found - tiers.begin());
}

// Subtracts the lengths of the tiers before this one. With lengths 10, 8 and 7, time 12 in the
// second tier becomes 2. Without a bar the time comes back unchanged.
int MineBoard::ConvertTimeToTierTime(int time, int tier) const {
    if (!TimeFlowBar::mpInstance) return time;
    const int position = CurrentTierIndex(tier);
    const std::vector<int> lengths = TimeFlowBar::mpInstance->GetSeasonsLengths();
    for (int i = 0; i < position && i < static_cast<int>(lengths.size()); ++i) time -= lengths[static_cast<size_t>(i)];
    return time;
}

// When the last tier's index is 1 the length is the mine's whole move count; otherwise it comes
// from the table, whose first four positions are used. A result of 0 means no length is known.
int MineBoard::CalculateRealTierLength(int tier, int lastTier) const {
    const MineData* mine = mpRuleset ? mpRuleset->mpMineData : nullptr;
    if (!mine) return 0;
    if (lastTier == 1) return mine->miMoves;
    const int position = CurrentTierIndex(tier);
    return position >= 0 && position < 4 ? mine->miTierLength[position] : 0;
}

bool MineBoard::TryToSpawnMorpherForTier(int tier, int lastTier) {
    if (tier == lastTier) return true;
    return DrawFraction() <= 0.3f;
}

// The chance grows evenly with each move: in a tier of 10, time 4 gives 5 x 0.1 = 0.5. At time 9
// the answer is true without a draw, so an armed tier does not run out unused if it is asked on
// its last move.
bool MineBoard::TryToSpawnMorpherForMove(int tierTime, int tierLength) {
    if (tierTime + 1 == tierLength) return true;
    // A tier of no length gives no chance rather than a division by zero.
    if (tierLength <= 0) return false;
    return DrawFraction() <= static_cast<float>(tierTime + 1) * (1.f / static_cast<float>(tierLength));
}

// Not a plain query: it can set mbMorpherArmed and use up draws, so an extra call changes the
// odds. Arming is tried only at time 0 of a tier, and once set the flag carries over into later
// tiers.
bool MineBoard::TryToSpawnMorpher() {
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    if (!mbMorphersAllowed || !bar) return false;
    const std::vector<int> tiers = bar->GetSeasonsIndices();
    if (tiers.empty()) return false;
    const int lastTier = tiers.back();
    const int season = bar->GetCurrentSeason();
    const int tierTime = ConvertTimeToTierTime(bar->GetTime(), season);
    if (!mbMorpherArmed && tierTime == 0) mbMorpherArmed = TryToSpawnMorpherForTier(season, lastTier);
    if (!mbMorpherArmed || mbMorpherSpawned) return false;
    return TryToSpawnMorpherForMove(tierTime, CalculateRealTierLength(season, lastTier));
}

// Null entries are dropped as well, so the caller can dereference whatever is left. Without a
// ruleset nothing is legal.
std::vector<MorpherDefinition*> MineBoard::RemoveIllegalMorphers(std::vector<MorpherDefinition*> definitions) const {
    if (!mpRuleset) return {};
    const std::map<PUZZLE_ID, PuzzleDefinition*> active = mpRuleset->GetActivePuzzleDefinitionsForMode(meMode);
    definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                                     [&active](const MorpherDefinition* definition) {
                                         return !definition || !active.count(definition->miMorpherPuzzle);
                                     }),
                      definitions.end());
    return definitions;
}

MorpherDefinition* MineBoard::ChooseMorpherDefinition() {
    Config* config = Config::GetInstance();
    if (!config || !TimeFlowBar::mpInstance) return nullptr;
    std::vector<MorpherDefinition*> definitions =
        RemoveIllegalMorphers(config->GetMorpherDefinitionsForTier(TimeFlowBar::mpInstance->GetCurrentSeason()));
    if (definitions.empty()) return nullptr;
    Profile* profile = Profile::GetInstance();
    // The flag is cleared as soon as there is a legal definition, even if none has kind 11; the
    // ordinary pick then decides.
    if (profile && profile->ShouldSpawnTutorialMorpher) {
        profile->ShouldSpawnTutorialMorpher = false;
        for (MorpherDefinition* definition : definitions)
            if (definition->miKind == 11) return definition;
    }
    return definitions[static_cast<size_t>(RoundedPick(static_cast<int>(definitions.size())))];
}

// ActualCollection looks kinds up in this registry, and a collected morpher whose kind is absent
// is not marked for the morpher step.
void MineBoard::RegisterMorpher(PUZZLE_ID kind, MorpherDefinition* definition) {
    mmMorpherRegistry.emplace(kind, definition);
}

// ---- lights ------------------------------------------------------------------------------------

void MineBoard::RecalculateLights() {
    if (!IsGridAllocated()) return;
    for (const std::vector<Puzzle*>& column : mvGrid)
        for (Puzzle* tile : column) {
            // Tiles with their own light keep their lists untouched. The others are cleared first,
            // since CheckLightForPuzzle only adds and would leave lights that have moved out of
            // reach.
            if (!tile || tile->GetOwnLight()) continue;
            tile->ClearLightSources();
            CheckLightForPuzzle(tile);
        }
}

void MineBoard::CheckLightForPuzzle(Puzzle* puzzle) {
    if (!puzzle || puzzle->GetOwnLight() || !IsGridAllocated()) return;
    // Runs every frame of a light window: the grid's columns are scanned directly.
    const int columns = static_cast<int>(mvGrid.size());
    const int column = puzzle->GetColumn();
    if (column < 0 || column >= columns) return;
    // Distance is taken from the drawn height, not the row, so a falling tile gains and loses
    // lights on its way down.
    const float height = puzzle->getPositionY();
    // The range is clamped at the board's edges: column 0 looks at columns 0 and 1 only.
    const int last = std::min(column + 1, columns - 1);
    for (int scan = std::max(column - 1, 0); scan <= last; ++scan)
        for (Puzzle* other : mvGrid[static_cast<size_t>(scan)]) {
            if (!other || other == puzzle) continue;
            LightSource* light = other->GetOwnLight();
            if (light && std::fabs(other->getPositionY() - height) <= kLightReach) puzzle->AddLightSource(light);
        }
}

void MineBoard::LightUpdate(float) { RecalculateLights(); }

void MineBoard::UnscheduleLightUpdate() { unschedule(kLightUpdateKey); }

bool MineBoard::IsLightUpdateScheduled() const { return isScheduled(kLightUpdateKey); }

// A window is a keyed per-frame update plus a tagged action that ends it. A running update is
// reused and only the ending action is swapped; the stopped action never reaches its callback, so
// it cannot cut the new window short.
void MineBoard::StartLightWindow(float seconds, bool recalculateAtEnd) {
    if (!isScheduled(kLightUpdateKey)) schedule([this](float dt) { LightUpdate(dt); }, kLightUpdateKey);
    // The window a later request opens replaces the one still running.
    stopActionByTag(kLightWindowActionTag);
    engine::Action* end = engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create([this, recalculateAtEnd]() {
             UnscheduleLightUpdate();
             if (recalculateAtEnd) RecalculateLights();
         })});
    end->setTag(kLightWindowActionTag);
    runAction(end);
}

// ---- glitter -----------------------------------------------------------------------------------

void MineBoard::GlitterTiles(float) {
    Profile* profile = Profile::GetInstance();
    std::vector<PUZZLE_ID> unlocked;
    for (PUZZLE_ID ore : GlitteringOres())
        if (profile && profile->IsPuzzleUnlocked(ore)) unlocked.push_back(ore);
    if (unlocked.empty()) return;
    // With a single unlocked ore about half of the ticks are skipped, so that ore does not glitter
    // every time.
    if (unlocked.size() == 1 && DrawFraction() > 0.5f) return;
    // The kind comes straight from lrand48, so overriding DrawFraction does not steer it. The list
    // is known not to be empty here, which the modulo needs.
    PUZZLE_ID kind = unlocked[static_cast<size_t>(lrand48()) % unlocked.size()];
    const int rows = GetRowsCount();
    // The value grows by 0.3 per column and per row downwards, so the tiles are staggered
    // diagonally. With 6 rows, column 2 and row 4 give 0.6 + 0.6 = 1.2.
    for (Puzzle* tile : GetAllPuzzlesByID(kind))
        tile->Glitter(static_cast<float>(tile->GetColumn()) * 0.3f + static_cast<float>(rows - tile->GetRow()) * 0.3f);
}
