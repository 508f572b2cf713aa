#pragma once
// The sea board. So far the least a board mode needs: the 6 x 6 grid, the base collection and
// the refill that drops the remaining tiles and fills the empty cells from the factory.

#include "board/Board.h"

class SeaBoard : public Board {
public:
    SeaBoard() = default;

    void ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) override;
    void SpawnNewPuzzle(Puzzle* puzzle, float seconds) override;
    float FillBoard() override;
    void FixNoMoreMovesImplementation() override;

    /// The ship tile: the one set, else the first kind-38 tile of the visible rows; null without one.
    Puzzle* GetShip() const;
    void SetShip(Puzzle* ship) { mpShip = ship; }
    bool IsShipDisabled() const { return mbShipDisabled; }
    void SetIsShipDisabled(bool disabled) { mbShipDisabled = disabled; }

private:
    Puzzle* mpShip = nullptr;  // a tile of the grid, which holds it
    bool mbShipDisabled = false;
};
