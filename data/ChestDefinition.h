#pragma once
// A chest of one chest level on the boards of one mode ("Config/chests.csv"): which tiles may join
// the chain through its map, and how long that chain must be.

#include "core/helpers/StableOrder.h"
#include "data/BoardMode.h"

class PuzzleDefinition;

class ChestDefinition {
public:
    /// Coins the board pays instead of a treasure's own reward where its chest opening says so.
    static constexpr int GOLD_FOR_EXPERIENCE_CHEST = 50;

    ChestDefinition() = default;
    ChestDefinition(int id, int chestLevel, BoardMode mode, int puzzleGroup, int chainExtra)
        : miID(id), miChestLevel(chestLevel), meBoardMode(mode), miPuzzleGroup(puzzleGroup), miChainExtra(chainExtra) {}

    /// A kind of the chest's tile group, or any chest tile.
    bool isLegalPuzzle(const PuzzleDefinition* puzzle) const;

    int miID = -1;
    int miChestLevel = -1;
    BoardMode meBoardMode = kBoardModeAny;
    int miPuzzleGroup = -1;
    /// The chain through the map must hold at least this + 2 tiles.
    int miChainExtra = 0;
    /// The lists by chest level iterate in the order of the table's rows.
    CreationNumber mCreation;
};
