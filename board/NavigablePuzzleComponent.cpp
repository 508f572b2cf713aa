/*
 * Builds the eight image names once and swaps the owning tile's image when the direction changes.
 */
#include "board/NavigablePuzzleComponent.h"

#include "board/Puzzle.h"

// A name without a dot is kept whole, since substr accepts npos as a length; with several dots the
// cut is at the first.
NavigablePuzzleComponent::NavigablePuzzleComponent(Puzzle* owner, const std::string& fileName)
    : msBaseName(fileName.substr(0, fileName.find('.'))), mpOwner(owner) {
    for (int n = 1; n <= 8; ++n)
        mmFileNames[static_cast<Direction>(n % 8)] = msBaseName + "_0" + std::to_string(n) + ".png";
}

void NavigablePuzzleComponent::TurnTowardDirection(Direction direction) {
    if (direction != meDirection) {
        auto found = mmFileNames.find(direction);
        if (found != mmFileNames.end() && mpOwner) mpOwner->ChangeGraphicalRepresentationToAnimation(found->second);
    }
    meDirection = direction;
}

std::string NavigablePuzzleComponent::GetCurrentFilename() const {
    auto found = mmFileNames.find(meDirection);
    return found == mmFileNames.end() ? std::string() : found->second;
}
