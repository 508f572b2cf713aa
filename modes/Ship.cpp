#include "modes/Ship.h"

#include "data/PuzzleDefinition.h"

Ship* Ship::ShipWithDefinition(PuzzleDefinition* definition) {
    if (!definition) return nullptr;
    auto* ship = new Ship(definition);
    if (!ship->initWithPng(definition->GetPngName(), definition)) {
        delete ship;
        return nullptr;
    }
    ship->autorelease();
    return ship;
}

void Ship::SetTouchState(PuzzleTouchState state) { Puzzle::SetTouchState(state); }

// The ship's one extra z step above the tile band counts as the band itself.
bool Ship::IsInSelectableZOrder() const { return getLocalZOrder() >= 55 && getLocalZOrder() < 65; }

bool Ship::IsInNonSelectableZOrder() const { return getLocalZOrder() >= 0 && getLocalZOrder() < 10; }
