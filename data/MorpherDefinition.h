#pragma once
// A morpher of the mine: a tile that asks for a chain of a given length and turns into its result.

#include "data/PuzzleID.h"

struct MorpherDefinition {
    int miId = 0;
    int miTier = 0;
    /// The chain length the morpher asks for, shown as its counter.
    int miRequiredChain = 0;
    PUZZLE_ID miMorpherPuzzle = 0;
    /// The kind the morpher turns into when its counter runs out; the mine places the first
    /// morpher of kind 11 while the profile's one-time flag is set.
    int miKind = 0;
    /// The kind it turns into when chained.
    PUZZLE_ID miResultPuzzle = 0;
};
