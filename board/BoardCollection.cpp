// Chain collection: the test of a released chain, chests and presents, free moves and next-level tiles.

#include <algorithm>

#include "board/Board.h"
#include "data/PuzzleDefinition.h"

void Board::CollectChain() { mvChain.clear(); }

int Board::GetMinGroupForChain(const std::vector<Puzzle*>& chain) const {
    int minimum = 0;
    for (const Puzzle* puzzle : chain) minimum = std::max(minimum, puzzle->GetMinGroup());
    return minimum;
}

bool Board::AreMapChainRequirementsMet() const { return false; }
bool Board::CanChestBeOpened() const { return false; }
