/*
 * Accepts tiles of the chest's own group and chest tiles; null is refused.
 */
#include "data/ChestDefinition.h"

#include "data/PuzzleDefinition.h"

bool ChestDefinition::isLegalPuzzle(const PuzzleDefinition* puzzle) const {
    if (!puzzle) return false;
    return puzzle->GetGroup() == miPuzzleGroup || puzzle->IsChest();
}
