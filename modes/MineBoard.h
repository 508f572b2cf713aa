#pragma once
// The mine board. So far the least a board mode needs: the 6 x 6 grid, the base collection and
// the refill that drops the remaining tiles and fills the empty cells from the factory.

#include "board/Board.h"

class MineBoard : public Board {
public:
    MineBoard() = default;

    void ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) override;
    void SpawnNewPuzzle(Puzzle* puzzle, float seconds) override;
    float FillBoard() override;
    void FixNoMoreMovesImplementation() override;
};
