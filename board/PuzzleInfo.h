#pragma once
// The entries of a board preset: one tile kind with the values the preset gives it, and one
// treasure with its current chance. The ruleset owns its entries; Config hands out fresh copies.

#include <set>

#include "data/PuzzleID.h"

struct PuzzleInfo {
    PUZZLE_ID miPuzzleID = 0;
    int miGroupID = 0;
    /// The base value (season 1 and outside the farm), then seasons 2, 3 and 4.
    float mfProbability[4] = {0.f, 0.f, 0.f, 0.f};
    int miMinGroup = 0;
    int miFreeCollections = 0;
    float mfJumpProbability = 0.f;
    std::set<PUZZLE_ID> msPuzzleConnections;
    std::set<int> msGroupConnections;
    bool mbActive = false;
    int miGold = 0;
};

struct TreasureDynamicInfo {
    int miTreasureID = 0;
    float mfChance = 0.f;
};
