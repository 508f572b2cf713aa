/*
 * Keeps one stack of tile ids per column, filled row by row and emptied from the top. Both pushRow
 * overloads go through pushPuzzle and popRow goes through popPuzzle, so those two hold the range
 * checks and the -1 rule.
 */
#include "data/PuzzleTutorialDefinition.h"

void PuzzleTutorialDefinition::pushRow(const std::array<int, kColumns>& row) {
    for (int column = 0; column < kColumns; ++column) pushPuzzle(column, row[static_cast<size_t>(column)]);
}

void PuzzleTutorialDefinition::pushRow(const std::vector<int>& row) {
    for (size_t column = 0; column < row.size() && column < static_cast<size_t>(kColumns); ++column) {
        pushPuzzle(static_cast<int>(column), row[column]);
    }
}

void PuzzleTutorialDefinition::pushPuzzle(int column, PUZZLE_ID id) {
    // A skipped -1 leaves no gap: after the rows {4, ...} and {-1, ...}, column 0 holds one id and
    // the next popRow answers 4 there.
    if (id == -1 || column < 0 || column >= kColumns) return;
    mvColumns[static_cast<size_t>(column)].push_back(id);
}

PUZZLE_ID PuzzleTutorialDefinition::popPuzzle(int column) {
    if (column < 0 || column >= kColumns) return -1;
    std::vector<PUZZLE_ID>& stack = mvColumns[static_cast<size_t>(column)];
    if (stack.empty()) return -1;
    PUZZLE_ID id = stack.back();
    stack.pop_back();
    return id;
}

std::array<PUZZLE_ID, PuzzleTutorialDefinition::kColumns> PuzzleTutorialDefinition::popRow() {
    std::array<PUZZLE_ID, kColumns> row{};
    // Empty columns give -1 while the others still lose an id.
    for (int column = 0; column < kColumns; ++column) row[static_cast<size_t>(column)] = popPuzzle(column);
    return row;
}

size_t PuzzleTutorialDefinition::GetColumnSize(int column) const {
    if (column < 0 || column >= kColumns) return 0;
    return mvColumns[static_cast<size_t>(column)].size();
}
