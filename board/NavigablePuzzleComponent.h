#pragma once
// Turns a tile's image toward one of the eight directions. A kind with direction images names
// them after its image: "dolphin.png" gives "dolphin_01.png" (up) to "dolphin_08.png" (up-left),
// image n facing direction n mod 8. Owned by its tile; starts facing up.

#include <map>
#include <string>

#include "board/Direction.h"

class Puzzle;

class NavigablePuzzleComponent {
public:
    NavigablePuzzleComponent(Puzzle* owner, const std::string& fileName);

    /// Shows the image of `direction` when it differs from the current one and has an image;
    /// the current direction becomes `direction` in either case.
    void TurnTowardDirection(Direction direction);
    Direction GetCurrentDirection() const { return meDirection; }
    /// The image of the current direction, empty when it has none.
    std::string GetCurrentFilename() const;

private:
    Direction meDirection = kDirectionUp;
    std::string msBaseName;
    std::map<Direction, std::string> mmFileNames;
    Puzzle* mpOwner = nullptr;
};
