#pragma once
// Makes every new tile of a board: draws kinds by their normalised spawn probabilities for the
// current season, keeps capped kinds within their caps and cooling-down kinds off the board,
// honours a forced kind, pairs every treasure map with its chest and keeps the tiles it makes in a
// pool, oldest first. The pool holds one reference to each of its tiles; PopSpawnedPuzzle hands
// that reference to the caller.

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/BoardMode.h"
#include "data/PuzzleID.h"

class Board;
class GameRuleset;
class Puzzle;
class PuzzleDefinition;

/// 0 random draw, 1 forced kind for the next general request only, 2 forced kind for every one.
enum SpawningMode : int { SPAWNING_MODE_RANDOM = 0, SPAWNING_MODE_FORCED_ONCE = 1, SPAWNING_MODE_FORCED_ALWAYS = 2 };

class PuzzleFactory : public VRNEventListener {
public:
    PuzzleFactory();
    ~PuzzleFactory() override;

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    void ApplyRulesetSpecificInfo(BoardMode mode, GameRuleset* ruleset);
    void SetBoard(Board* board) { mpBoard = board; }
    void NormalizeProbabilities();
    void SetMapEnabled(bool enabled, bool renormalise);
    bool IsMapEnabled() const { return mbMapsEnabled; }
    void SetSpawningMode(SpawningMode mode, PUZZLE_ID kind) {
        meSpawningMode = mode;
        miForcedKind = kind;
    }
    SpawningMode GetSpawningMode() const { return meSpawningMode; }
    PUZZLE_ID GetCurrentPuzzleID() const { return miForcedKind; }
    static PUZZLE_ID PuzzleNone() { return 0; }

    std::vector<Puzzle*> CreatePuzzles(int count, PUZZLE_ID kind, bool longChainResult);
    std::vector<Puzzle*> CreatePuzzles(std::map<int, int> columnCounts, PUZZLE_ID kind, bool longChainResult);
    Puzzle* CreatePuzzle(int column, PUZZLE_ID kind, bool longChainResult);
    Puzzle* ForceCreatePuzzle(PUZZLE_ID kind, bool longChainResult);
    bool TryToSwapPuzzle(PUZZLE_ID kind);
    Puzzle* PopSpawnedPuzzle(int column);
    void ShuffleSpawnedPuzzlePool();
    int GetNumberOfSimilarPuzzlesInPool(const PuzzleDefinition* definition) const;
    void DeletePuzzles(int count, PUZZLE_ID kind);
    void Voodoo();
    void RemovePuzzleType(PUZZLE_ID kind);
    bool IsPuzzleGroupAvailable(int group) const;
    /// Releases every pooled tile.
    void ClearPool();
    /// Takes a tile out of the pool, handing the pool's reference to the caller.
    void TakeFromPool(Puzzle* tile);

    /// The kinds of the table with their current probabilities, in ascending id: the weights of one request.
    using WeightTable = std::vector<std::pair<PuzzleDefinition*, float>>;
    WeightTable GetWeightTable() const;
    /// One kind drawn by the weighted walk with caps and cooldowns; weights of rejected kinds are
    /// zeroed in `weights`. Null when no kind can be drawn.
    PuzzleDefinition* DrawKind(WeightTable& weights);

    const std::map<PUZZLE_ID, PuzzleDefinition*>& GetPuzzleDefinitions() const { return mmKinds; }
    const std::deque<Puzzle*>& GetPool() const { return mvPool; }
    /// Whether a tutorial's scripted columns decide the next tiles; the factory runs no script yet.
    bool IsRunningTutorialScript() const { return false; }
    BoardMode GetBoardMode() const { return meMode; }

private:
    Puzzle* MakeTile(PuzzleDefinition* kind, bool longChainResult);
    // Disables maps and pairs a chest with a map just made; true when the chest took one place of the
    // request (it was created rather than swapped in).
    bool ApplyMapRule(Puzzle* tile);
    // Cap of a candidate kind and the count compared with it; false when the kind has no cap.
    bool GetCap(const PuzzleDefinition* kind, int& count, int& cap) const;

    BoardMode meMode = kBoardModeAny;
    bool mbMapsEnabled = true;
    SpawningMode meSpawningMode = SPAWNING_MODE_RANDOM;
    PUZZLE_ID miForcedKind = 0;
    std::map<PUZZLE_ID, PuzzleDefinition*> mmKinds;
    std::deque<Puzzle*> mvPool;
    Board* mpBoard = nullptr;
};
