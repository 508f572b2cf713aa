#pragma once
// The tile list, the left page of the almanac's tiles mode. Until the list is built the page is
// empty and keeps what the book tells it.

#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacPages.h"

class VillageDefinition;

class PuzzlepediaTab : public AlmanacLeftTab {
public:
    static PuzzlepediaTab* create(float width, float height, VillageDefinition*) {
        return CreateAlmanacPage(new PuzzlepediaTab(), width, height);
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

    void SuggestSeeingPuzzleId(int tile) { miSuggestedPuzzleId = tile; }
    void SelectGrass() { ++miGrassSelections; }
    void StopSuggesting() { miSuggestedPuzzleId = -1; }

    /// The tile hinted at, -1 none.
    int miSuggestedPuzzleId = -1;
    int miGrassSelections = 0;

protected:
    PuzzlepediaTab() = default;
};
