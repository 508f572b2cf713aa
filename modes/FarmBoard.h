#pragma once
// The farm board. So far the least a board mode needs: the 6 x 6 grid, the base collection and
// the refill that drops the remaining tiles and fills the empty cells from the factory.

#include "board/Board.h"

class FarmBoard : public Board {
public:
    FarmBoard() = default;

    void ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) override;
    void SpawnNewPuzzle(Puzzle* puzzle, float seconds) override;
    float FillBoard() override;
    void FixNoMoreMovesImplementation() override;
    /// Swamps on the board and waiting to be placed.
    int GetSwampsCount() const;
};
