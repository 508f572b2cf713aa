#pragma once
// The scripted tile columns of a tutorial board ("Config/tutorial_puzzle.csv"): seven stacks of tile
// ids. The tile factory pops the column of each new tile while a script is attached; an empty column
// answers -1, which means draw normally. Stacks pop the newest first, so a column delivers its ids
// from the last row of the file upwards.

#include <array>
#include <cstddef>
#include <vector>

#include "data/PuzzleID.h"

class PuzzleTutorialDefinition {
public:
    static constexpr int kColumns = 7;

    explicit PuzzleTutorialDefinition(int id) : miID(id) {}

    int GetID() const { return miID; }
    /// Value i goes onto column i; -1 values are skipped.
    void pushRow(const std::array<int, kColumns>& row);
    /// At most seven values are taken.
    void pushRow(const std::vector<int>& row);
    /// Nothing for -1 or a column outside 0 to 6.
    void pushPuzzle(int column, PUZZLE_ID id);
    /// The newest id of the column, removed; -1 when the column is empty or outside 0 to 6.
    PUZZLE_ID popPuzzle(int column);
    std::array<PUZZLE_ID, kColumns> popRow();
    size_t GetColumnSize(int column) const;

private:
    int miID;
    std::array<std::vector<PUZZLE_ID>, kColumns> mvColumns;
};
