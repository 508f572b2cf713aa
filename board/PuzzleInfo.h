#pragma once
// The entries of a board preset: one tile kind with the values the preset gives it, and one
// treasure with its current chance. The ruleset owns its entries; Config hands out fresh copies.
// A preset iterates in the order of its file's rows, as its entries were made: a later entry of the
// same tile decides the tile's values, and that must not depend on where the entries lie in memory.

#include <set>

#include "core/helpers/StableOrder.h"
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
    CreationNumber mCreation;
};

struct TreasureDynamicInfo {
    int miTreasureID = 0;
    float mfChance = 0.f;
};

/// A board preset's entries, in the order they were made.
using PuzzlePreset = std::set<PuzzleInfo*, ByCreation>;
/// The treasures' chances, by treasure id.
using TreasurePreset = std::set<TreasureDynamicInfo*, ByKey<&TreasureDynamicInfo::miTreasureID>>;
