/*
 * Runs a sea board on the column helpers inherited from Board and adds the lookup of the ship
 * tile.
 */
#include "modes/SeaBoard.h"

void SeaBoard::ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) {
    CollectWithReplacements(chain, moves, chainCollection);
}

void SeaBoard::SpawnNewPuzzle(Puzzle* puzzle, float seconds) { DropIntoColumn(puzzle, seconds); }

float SeaBoard::FillBoard() { return DropAndRefillColumns(); }

void SeaBoard::FixNoMoreMovesImplementation() {}

Puzzle* SeaBoard::GetShip() const {
    // The remembered ship counts only while the grid still holds it at its own column and row;
    // otherwise the scan decides.
    if (mpShip && mpShip->IsShip() && GetPuzzle(mpShip->GetColumn(), mpShip->GetRow()) == mpShip) return mpShip;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* tile = GetPuzzle(column, row); tile && tile->IsShip()) return tile;
    return nullptr;
}
