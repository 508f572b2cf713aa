// Move search, hints and shuffle.

#include "board/Board.h"

bool Board::IsAnyMovePossible() { return true; }
void Board::HandleNoMoreMoves() { FixNoMoreMovesImplementation(); }
void Board::CollectBestChain() {}

std::set<PUZZLE_ID> Board::GetAllLegalPuzzlesForPuzzle(PUZZLE_ID) const { return {}; }
std::set<PUZZLE_ID> Board::GetAllLegalPuzzlesForChain(const std::vector<Puzzle*>&) const { return {}; }
std::vector<std::vector<Puzzle*>> Board::GetAllLegalMovesForChain(const std::vector<Puzzle*>&) const { return {}; }
std::vector<std::vector<Puzzle*>> Board::GetAllLegalMovesForPuzzle(const Puzzle*) const { return {}; }
void Board::CheckPuzzleValidity() {}

std::map<PUZZLE_ID, int> Board::GetAllPuzzles() {
    std::map<PUZZLE_ID, int> counts;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) ++counts[puzzle->GetPuzzleID()];
    return counts;
}

std::vector<PUZZLE_ID> Board::GetPuzzlesOnBoard() {
    std::vector<PUZZLE_ID> kinds;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row)) kinds.push_back(puzzle->GetPuzzleID());
    return kinds;
}
