#pragma once
// The bus events of tile research: a tile's research status changed (235, the tile) and a research
// completed (170, the tile id and whether runes sped it up).

#include "core/events/VRNEvent.h"
#include "profile/PuzzleResearchedData.h"

class PuzzleDefinition;

class VRNEventResearchStatusChanged : public VRNEvent {
public:
    explicit VRNEventResearchStatusChanged(PuzzleDefinition* tile)
        : VRNEvent("research status changed", kVRNEventResearchStatusChanged,
                   new VRNEventData<PuzzleDefinition*>(tile)) {}
};

class VRNEventResearchComplete : public VRNEvent {
public:
    VRNEventResearchComplete(PUZZLE_ID tile, bool spedUp)
        : VRNEvent("Puzzle research completed", kVRNEventResearchComplete, new PuzzleResearchedData(tile, spedUp)) {}
};
