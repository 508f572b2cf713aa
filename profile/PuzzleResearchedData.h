#pragma once
// The payload of a completed research: the tile kind and whether it was sped up with runes.

#include "core/events/VRNEvent.h"
#include "data/PuzzleID.h"

class PuzzleResearchedData : public IVRNEventData {
public:
    PuzzleResearchedData(PUZZLE_ID puzzle, bool spedUp) : miPuzzleID(puzzle), mbSpedUp(spedUp) {}

    PUZZLE_ID miPuzzleID;
    bool mbSpedUp;
};
