/*
 * Turns requests for tiles into tiles that wait in a pool. ApplyRulesetSpecificInfo fills the
 * table of kinds, and NormalizeProbabilities scales their weights to sum to one. A general request
 * copies those weights, draws from the copy and hands the chosen kind to MakeTile, which retains
 * the tile and appends it to the pool. CreatePuzzles then applies the map rule, which can disable
 * maps and put a chest in the pool. The vectors it returns only borrow tiles that the pool owns.
 * The table must be filled before a request, because CreatePuzzles makes nothing from an empty
 * one.
 */
#include "board/PuzzleFactory.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardRandom.h"
#include "board/GameRuleset.h"
#include "board/Puzzle.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Log.h"
#include "modes/field/FarmBoard.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Profile.h"

namespace {
const char* const kTag = "PuzzleFactory";
}

PuzzleFactory::PuzzleFactory() { RegisterEvents(); }

PuzzleFactory::~PuzzleFactory() {
    ClearPool();
    unregisterListener(this, kVRNEventSeasonChanged);
}

void PuzzleFactory::RegisterEvents() {
    registerListener(this, kVRNEventSeasonChanged);
    registerListener(this, kVRNEventMapDestroyed);
}

bool PuzzleFactory::HandleEvent(const VRNEvent* event) {
    if (event->GetType() == kVRNEventSeasonChanged) {
        NormalizeProbabilities();
    } else if (event->GetType() == kVRNEventMapDestroyed) {
        // With the map gone a new one is allowed again, and chests still waiting in the pool are
        // released along with it.
        mbMapsEnabled = true;
        for (auto it = mvPool.begin(); it != mvPool.end();) {
            if ((*it)->GetDefinition() && (*it)->GetDefinition()->IsChest()) {
                (*it)->release();
                it = mvPool.erase(it);
            } else {
                ++it;
            }
        }
    }
    return false;
}

void PuzzleFactory::ClearPool() {
    for (Puzzle* tile : mvPool) tile->release();
    mvPool.clear();
}

void PuzzleFactory::TakeFromPool(Puzzle* tile) {
    auto found = std::find(mvPool.begin(), mvPool.end(), tile);
    if (found != mvPool.end()) mvPool.erase(found);
}

void PuzzleFactory::ApplyRulesetSpecificInfo(BoardMode mode, GameRuleset* ruleset) {
    meMode = mode;
    mmKinds.clear();
    if (ruleset) mmKinds = ruleset->GetActivePuzzleDefinitionsForMode(mode);
    // Kind 245 joins the table in every mode, even without a ruleset, provided the config defines
    // it; an entry the ruleset already supplied is kept.
    if (!mmKinds.count(245)) {
        Config* config = Config::GetInstance();
        if (PuzzleDefinition* present = config ? config->GetGlobalPuzzleDefinition(245) : nullptr)
            mmKinds.emplace(245, present);
    }
    NormalizeProbabilities();
}

void PuzzleFactory::NormalizeProbabilities() {
    // Two passes are needed because no share can be computed before the whole sum is known.
    // Resetting each kind first stops an earlier result from being scaled again. With weights 2, 1
    // and a disabled map of 1, the sum is 3 and the shares become 2/3, 1/3 and 0.
    float sum = 0.f;
    for (auto& entry : mmKinds) {
        PuzzleDefinition* kind = entry.second;
        kind->ResetCurrentProbability();
        float factor = (kind->IsMap() && !mbMapsEnabled) ? 0.f : 1.f;
        sum += kind->GetCurrentProbability() * factor;
    }
    // Returning here avoids a division by zero and leaves the kinds at their reset values.
    if (mmKinds.empty() || sum == 0.f) {
        engine::log(kTag, engine::LogLevel::Info, "PuzzleFactory::NormalizeProbabilities() sum == 0");
        return;
    }
    // The season is read only for the error message below; without a time bar it is reported as 1.
    int season = TimeFlowBar::mpInstance ? TimeFlowBar::mpInstance->GetCurrentSeason() : 1;
    for (auto& entry : mmKinds) {
        PuzzleDefinition* kind = entry.second;
        float factor = (kind->IsMap() && !mbMapsEnabled) ? 0.f : 1.f;
        float probability = kind->GetCurrentProbability();
        float normalised = probability / sum * factor;
        if (normalised < 0.f)
            engine::log(kTag, engine::LogLevel::Error,
                        "Probability for puzzle id '%i' in tier/season '%i' is negative (prob=%f, normalizedProb=%f).",
                        entry.first, season, static_cast<double>(probability), static_cast<double>(normalised));
        kind->SetCurrentProbability(normalised);
    }
}

void PuzzleFactory::SetMapEnabled(bool enabled, bool renormalise) {
    // An unchanged switch returns before the renormalisation, so asking for one with the same
    // value has no effect. When renormalise is false, the stored shares keep reflecting the old
    // switch until the next normalisation.
    if (mbMapsEnabled == enabled) return;
    mbMapsEnabled = enabled;
    if (renormalise) NormalizeProbabilities();
}

// The pool's reference is taken here, so the returned pointer is borrowed. A null kind or a failed
// creation leaves the pool untouched.
Puzzle* PuzzleFactory::MakeTile(PuzzleDefinition* kind, bool longChainResult) {
    Puzzle* tile = kind ? Puzzle::PuzzleWithDefinition(kind) : nullptr;
    if (!tile) return nullptr;
    tile->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    tile->mbResultOfLongChain = longChainResult;
    tile->retain();
    mvPool.push_back(tile);
    return tile;
}

bool PuzzleFactory::ApplyMapRule(Puzzle* tile) {
    PuzzleDefinition* kind = tile->GetDefinition();
    if (!kind || !kind->IsMap() || !mbMapsEnabled) return false;
    // The switch must go off before the shares are recomputed, so that maps get a share of zero. A
    // request already drawing keeps its own copy of the weights and does not see this change.
    mbMapsEnabled = false;
    NormalizeProbabilities();
    if (meMode == kBoardModeSea) return false;
    PUZZLE_ID chest = kind->GetAssociatedChestID();
    // Swapping turns a tile already in the pool into the chest, so the request keeps its size.
    // Otherwise the chest is an extra tile and the caller must make one fewer: a request for 5
    // whose first tile is a map, in an empty pool, returns 4 tiles while the pool holds 5.
    if (TryToSwapPuzzle(chest)) return false;
    return ForceCreatePuzzle(chest, false) != nullptr;
}

bool PuzzleFactory::GetCap(const PuzzleDefinition* kind, int& count, int& cap) const {
    PUZZLE_ID id = kind->GetPuzzleID();
    // Cooldown is tested before the other rules. A cap of 0 can never exceed a count, so DrawKind
    // rejects the kind whatever is on the board.
    if (mpBoard && mpBoard->IsPuzzleCoolingDown(id)) {
        count = mpBoard->GetPuzzlesByIDCount(id);
        cap = 0;
        return true;
    }
    if (kind->IsPirate()) {
        count = mpBoard ? mpBoard->GetNumberOfPiratesOnBoard() : 0;
        // A boss once defeated never comes back.
        Profile* profile = Profile::GetInstance();
        cap = id == 253 && profile && profile->DefeatedPirateBoss ? 0 : 1;
        return true;
    }
    if (kind->IsMap()) {
        count = mpBoard ? mpBoard->GetNumberOfMapsOnBoard() : 0;
        cap = 1;
        return true;
    }
    if (id == 264) {
        count = mpBoard ? mpBoard->GetPuzzlesByIDCount(264) : 0;
        Config* config = Config::GetInstance();
        cap = config ? config->miObstacle264Cap : 0;
        return true;
    }
    // Swamps are limited only in field mode, by the number of cells on the board, or 36 when no
    // board is set.
    if (kind->IsSwamp() && meMode == kBoardModeField) {
        auto* farm = dynamic_cast<FarmBoard*>(mpBoard);
        count = farm ? farm->GetSwampsCount() : 0;
        cap = mpBoard ? mpBoard->GetColumnsCount() * mpBoard->GetRowsCount() : 36;
        return true;
    }
    return false;
}

PuzzleFactory::WeightTable PuzzleFactory::GetWeightTable() const {
    WeightTable weights;
    weights.reserve(mmKinds.size());
    for (const auto& entry : mmKinds) weights.emplace_back(entry.second, entry.second->GetCurrentProbability());
    return weights;
}

PuzzleDefinition* PuzzleFactory::DrawKind(WeightTable& weights) {
    // Each rejection zeroes one kind, so the draw ends after at most one attempt per kind.
    for (size_t attempt = 0; attempt <= weights.size(); ++attempt) {
        // The walk adds up weights until they reach u. With weights 0.5, 0.3 and 0.2 and u = 0.6,
        // the running sum goes 0.5, 0.8 and picks the second kind.
        float u = BoardRandom::Uniform();
        float running = 0.f;
        auto candidate = weights.end();
        for (auto it = weights.begin(); it != weights.end(); ++it) {
            // Without this skip a u of 0 could select a kind whose weight is zero.
            if (it->second == 0.f) continue;
            running += it->second;
            if (running >= u) {
                candidate = it;
                break;
            }
        }
        // Reached when no weight is left, or when rounding keeps the total just below u.
        if (candidate == weights.end()) return nullptr;
        PuzzleDefinition* kind = candidate->first;
        engine::log(kTag, engine::LogLevel::Debug, "randomValue %f puzzleDef %d %f", static_cast<double>(u),
                    kind->GetPuzzleID(), static_cast<double>(kind->GetCurrentProbability()));
        int count = 0;
        int cap = 0;
        if (!GetCap(kind, count, cap)) return kind;
        if (count < cap && GetNumberOfSimilarPuzzlesInPool(kind) < cap) return kind;
        // The zero stays in the caller's table, so a rejected kind is out for the rest of that
        // request. The others are scaled back to a sum of one: 0.5, 0 and 0.2 become about 0.714,
        // 0 and 0.286.
        candidate->second = 0.f;
        float sum = 0.f;
        for (auto& entry : weights) sum += entry.second;
        if (sum <= 0.f) return nullptr;
        for (auto& entry : weights) entry.second /= sum;
    }
    return nullptr;
}

std::vector<Puzzle*> PuzzleFactory::CreatePuzzles(int count, PUZZLE_ID kind, bool longChainResult) {
    engine::log(kTag, engine::LogLevel::Debug, "isMapEnabled %d", mbMapsEnabled ? 1 : 0);
    std::vector<Puzzle*> made;
    Config* config = Config::GetInstance();
    // A kind outside the active table falls through to the general draw. This branch returns
    // before the spawning mode is consulted, so a pending forced kind remains pending.
    if (kind != 0 && mmKinds.count(kind)) {
        for (int i = 0; i < count; ++i) {
            Puzzle* tile = MakeTile(config ? config->GetGlobalPuzzleDefinition(kind) : nullptr, longChainResult);
            if (!tile) break;
            made.push_back(tile);
            if (ApplyMapRule(tile)) --count;
        }
        return made;
    }
    WeightTable weights = GetWeightTable();
    SpawningMode mode = meSpawningMode;
    while (static_cast<int>(made.size()) < count) {
        mode = meSpawningMode;
        PuzzleDefinition* chosen = nullptr;
        // A forced kind skips DrawKind and with it caps and cooldowns. If it is not in the active
        // table, nothing is made and the request ends.
        if (mode == SPAWNING_MODE_FORCED_ONCE || mode == SPAWNING_MODE_FORCED_ALWAYS) {
            auto found = mmKinds.find(miForcedKind);
            chosen = found == mmKinds.end() ? nullptr : found->second;
        } else if (mode == SPAWNING_MODE_RANDOM) {
            chosen = DrawKind(weights);
        }
        Puzzle* tile = MakeTile(chosen, longChainResult);
        // No kind to make: the request ends short and the board logs the shortage when it fills.
        if (!tile) break;
        made.push_back(tile);
        if (ApplyMapRule(tile)) --count;
    }
    // Forced once covers a whole general request, not a single tile, and is cleared even if that
    // request came up short.
    if (mode == SPAWNING_MODE_FORCED_ONCE) SetSpawningMode(SPAWNING_MODE_RANDOM, 0);
    // The mark goes to the back of the whole pool, which may be a chest added by the map rule
    // rather than the last tile in the returned vector.
    if (!mvPool.empty()) mvPool.back()->mbLastPuzzle = true;
    return made;
}

std::vector<Puzzle*> PuzzleFactory::CreatePuzzles(std::map<int, int> columnCounts, PUZZLE_ID kind,
                                                  bool longChainResult) {
    // Only the total matters here and negative counts are ignored: 2, -1 and 3 give 5 tiles. No
    // column is assigned to them.
    int sum = 0;
    for (auto& entry : columnCounts)
        if (entry.second > 0) sum += entry.second;
    if (sum < 1) return {};
    return CreatePuzzles(sum, kind, longChainResult);
}

Puzzle* PuzzleFactory::CreatePuzzle(int, PUZZLE_ID kind, bool longChainResult) {
    // If the tile is a map, the chest made for it is reachable only through the pool.
    std::vector<Puzzle*> made = CreatePuzzles(1, kind, longChainResult);
    return made.empty() ? nullptr : made.front();
}

Puzzle* PuzzleFactory::ForceCreatePuzzle(PUZZLE_ID kind, bool longChainResult) {
    // Reads the global config instead of the active table, so caps, cooldowns and the ruleset's
    // choice of kinds do not apply.
    Config* config = Config::GetInstance();
    return MakeTile(config ? config->GetGlobalPuzzleDefinition(kind) : nullptr, longChainResult);
}

bool PuzzleFactory::TryToSwapPuzzle(PUZZLE_ID kind) {
    // Takes the oldest tile that qualifies and changes it in place, keeping its position in the
    // pool. Morphers, maps, chests and long chain rewards are never sacrificed.
    for (Puzzle* tile : mvPool) {
        const PuzzleDefinition* held = tile->GetDefinition();
        if (!held || held->IsMorpher() || held->IsMap() || held->IsChest() || tile->mbResultOfLongChain) continue;
        tile->ChangeType(kind);
        return true;
    }
    return false;
}

Puzzle* PuzzleFactory::PopSpawnedPuzzle(int column) {
    // The first pass looks for a tile meant for this column, the second for one whose column is
    // -1. Within a pass the oldest tile wins.
    for (int wanted : {column, -1}) {
        for (auto it = mvPool.begin(); it != mvPool.end(); ++it) {
            if ((*it)->GetColumn() != wanted) continue;
            Puzzle* tile = *it;
            mvPool.erase(it);
            return tile;
        }
    }
    return nullptr;
}

void PuzzleFactory::ShuffleSpawnedPuzzlePool() {
    std::shuffle(mvPool.begin(), mvPool.end(), BoardRandom::Twister());
    auto isMap = [](Puzzle* tile) { return tile->GetDefinition() && tile->GetDefinition()->IsMap(); };
    auto isChest = [](Puzzle* tile) { return tile->GetDefinition() && tile->GetDefinition()->IsChest(); };
    auto map = std::find_if(mvPool.begin(), mvPool.end(), isMap);
    auto chest = std::find_if(mvPool.begin(), mvPool.end(), isChest);
    // The first map must leave the pool before the first chest: a chest at index 1 and a map at
    // index 4 trade places.
    if (map != mvPool.end() && chest != mvPool.end() && map > chest) std::iter_swap(map, chest);
}

int PuzzleFactory::GetNumberOfSimilarPuzzlesInPool(const PuzzleDefinition* definition) const {
    int similar = 0;
    for (const Puzzle* tile : mvPool)
        if (PuzzleDefinition::ArePuzzlesSimilar(tile->GetDefinition(), definition)) ++similar;
    return similar;
}

void PuzzleFactory::DeletePuzzles(int count, PUZZLE_ID kind) {
    // Kind 0 means any kind and removes the newest tiles first, whereas a given kind is removed
    // from the oldest end. Both stop quietly when the pool runs out.
    if (kind == 0) {
        while (count-- > 0 && !mvPool.empty()) {
            mvPool.back()->release();
            mvPool.pop_back();
        }
        return;
    }
    for (auto it = mvPool.begin(); it != mvPool.end() && count > 0;) {
        if ((*it)->GetPuzzleID() == kind) {
            (*it)->release();
            it = mvPool.erase(it);
            --count;
        } else {
            ++it;
        }
    }
}

void PuzzleFactory::Voodoo() {
    if (mvPool.size() >= 4) std::swap(mvPool[2], mvPool[3]);
}

void PuzzleFactory::RemovePuzzleType(PUZZLE_ID kind) {
    // Shares are recomputed only if the kind was really in the table, so that the remaining ones
    // sum to one again.
    if (mmKinds.erase(kind)) NormalizeProbabilities();
}

bool PuzzleFactory::IsPuzzleGroupAvailable(int group) const {
    Config* config = Config::GetInstance();
    PuzzleDefinition* active = config ? config->GetGlobalPuzzleDefinitionFromGroup(group) : nullptr;
    return active && mmKinds.count(active->GetPuzzleID());
}
