#pragma once
// The tile description with its research, the right page of the almanac's tiles mode. Until it is
// built the page is empty and keeps what the book tells it.

#include "almanac/AlmanacPages.h"
#include "almanac/AlmanacRightTab.h"

class VillageDefinition;

class PuzzlepediaDescriptionTab : public AlmanacRightTab {
public:
    static PuzzlepediaDescriptionTab* create(VillageDefinition*, float width, float height) {
        return CreateAlmanacPage(new PuzzlepediaDescriptionTab(), width, height);
    }
    void SetInputEnabled(bool enabled) override { mbInputEnabled = enabled; }
    void PrepareForDestruction() override {}

    void SuggestResearchingPuzzleId(int tile) { miSuggestedResearchingPuzzleId = tile; }
    void SuggestActivatingPuzzleId(int tile) { miSuggestedActivatingPuzzleId = tile; }
    void StopSuggesting() { miSuggestedResearchingPuzzleId = miSuggestedActivatingPuzzleId = -1; }

    /// The tiles hinted at, -1 none.
    int miSuggestedResearchingPuzzleId = -1;
    int miSuggestedActivatingPuzzleId = -1;
    bool mbInputEnabled = false;

protected:
    PuzzlepediaDescriptionTab() = default;
};
