#include "modes/SeaBoard.h"

void SeaBoard::ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) {
    CollectWithReplacements(chain, moves, chainCollection);
}

void SeaBoard::SpawnNewPuzzle(Puzzle* puzzle, float seconds) { DropIntoColumn(puzzle, seconds); }

float SeaBoard::FillBoard() { return DropAndRefillColumns(); }

void SeaBoard::FixNoMoreMovesImplementation() {}
