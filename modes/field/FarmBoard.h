#pragma once
// The field board: its grid size comes from the ruleset's field data, tiles fall with a squash at
// the end of the drop, and it carries the field's background tile, the swamp (263), which lies
// under an ordinary tile. Swamps come out of the factory like any kind, wait in a list, and go
// under random tiles when the board refills.

#include "board/Board.h"

class FarmBoard : public Board {
public:
    FarmBoard() = default;
    ~FarmBoard() override;

    void SwitchTypes(int fromType, int toType) override;
    void StartFillBoard() override;
    int GetRowsCount() const override;
    int GetColumnsCount() const override;
    void ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) override;
    std::vector<Puzzle*> GetPuzzlesInBackground(PUZZLE_ID id) override;
    bool HasPuzzlesInBackground(PUZZLE_ID id) override;
    void HandleNewPuzzleSpawn(Puzzle* puzzle) override;
    void SpawnNewPuzzle(Puzzle* puzzle, float seconds) override;
    float FillBoard() override;
    void FixNoMoreMovesImplementation() override;
    void CreatePuzzles(std::map<int, int> perColumn, PUZZLE_ID forced, bool flag) override;
    void CreatePuzzles(int count, PUZZLE_ID forced, bool flag) override;
    float ProcessBackgroundPuzzle(Puzzle* background, Puzzle* front, float delay) override;
    void PrepareBackgroundPuzzleForRemoval(Puzzle* puzzle) override;

    /// Puts the waiting swamps under random tiles; the seconds until the last has settled.
    float AddSwampsToBoard(float delay);
    /// Moves the swamps the factory prepared into the waiting list and orders their places again.
    void RemoveSwampsFromPool();
    /// Swamps of the grid plus the waiting ones.
    int GetSwampsCount() const;
    const std::vector<Puzzle*>& GetWaitingSwamps() const { return mvWaitingSwamps; }

    static constexpr int kTrembleActionTag = 111;

private:
    // Waiting swamps hold the reference the factory's pool held.
    std::vector<Puzzle*> mvWaitingSwamps;
};
