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

void Board::PlayPuzzleSound(Puzzle* puzzle) {
    if (puzzle && puzzle->GetDefinition()) puzzle->GetDefinition()->PlayPuzzleSound();
}

void Board::CollectAllNormalPuzzles() {
    std::vector<Puzzle*> tiles;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* tile = GetPuzzle(column, row);
            const PuzzleDefinition* kind = tile ? tile->GetDefinition() : nullptr;
            if (!kind || kind->IsMap() || kind->IsChest() || kind->IsShip() || kind->IsMorpher()) continue;
            tiles.push_back(tile);
        }
    ActualCollection(&tiles, 0, false);
}
