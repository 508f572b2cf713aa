/*
 * Runs a mine board wholly on the collection, drop and refill helpers inherited from Board, adding
 * no rules of its own.
 */
#include "modes/MineBoard.h"

void MineBoard::ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) {
    CollectWithReplacements(chain, moves, chainCollection);
}

void MineBoard::SpawnNewPuzzle(Puzzle* puzzle, float seconds) { DropIntoColumn(puzzle, seconds); }

float MineBoard::FillBoard() { return DropAndRefillColumns(); }

void MineBoard::FixNoMoreMovesImplementation() {}
