/*
 * Runs a field board on the shared column mechanics of Board and adds only a count of swamp tiles.
 */
#include "modes/FarmBoard.h"

void FarmBoard::ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) {
    CollectWithReplacements(chain, moves, chainCollection);
}

void FarmBoard::SpawnNewPuzzle(Puzzle* puzzle, float seconds) { DropIntoColumn(puzzle, seconds); }

float FarmBoard::FillBoard() { return DropAndRefillColumns(); }

void FarmBoard::FixNoMoreMovesImplementation() {}

int FarmBoard::GetSwampsCount() const {
    int swamps = 0;
    // The cast lets this const method call GetBackgroundPuzzles; the loop itself only reads tile
    // ids.
    for (Puzzle* puzzle : const_cast<FarmBoard*>(this)->GetBackgroundPuzzles())
        if (puzzle->GetPuzzleID() == 263) ++swamps;
    return swamps;
}
