#pragma once
// The player's ship on the sea board (kind 38). So far the least the board needs of it: it is never
// taken by an area collection, and it stays drawn above the water tiles around it.

#include "board/Puzzle.h"

class Ship : public Puzzle {
public:
    /// Engine-owned (autoreleased); null without a definition or when the sprite fails.
    static Ship* ShipWithDefinition(PuzzleDefinition* definition);
    explicit Ship(PuzzleDefinition* definition) : Puzzle(definition) {}

    void SetTouchState(PuzzleTouchState state) override;
    bool CanCollectAOE() const override { return false; }
    int CalculateRelativeZOrder() const override { return 1; }
    bool IsInSelectableZOrder() const override;
    bool IsInNonSelectableZOrder() const override;
};
