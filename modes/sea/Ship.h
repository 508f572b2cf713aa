#pragma once
// The player's ship on the sea board (kind 38): drawn above every tile of its selectability (z-order
// 64 or 9), never taken by an area collection, and facing the way it sails. What the ship does after
// a chest stop waits in its delayed actions until the chest popup has gone.

#include <string>
#include <vector>

#include "board/Puzzle.h"

namespace engine {
class FiniteTimeAction;
}

class Ship : public Puzzle {
public:
    /// Engine-owned (autoreleased); null without a definition or when the image cannot be used.
    /// An empty image name takes the kind's own.
    static Ship* CreateWithDefinition(PuzzleDefinition* definition, const std::string& imageName);
    Ship(PuzzleDefinition* definition, std::string imageName);
    ~Ship() override;

    void SetTouchState(PuzzleTouchState state) override;
    bool CanCollectAOE() const override { return false; }
    int CalculateRelativeZOrder() const override { return 9; }
    bool IsInSelectableZOrder() const override;
    bool IsInNonSelectableZOrder() const override;

    /// Keeps `action` (retained) for the next `RunDelayedActions`.
    void AddDelayedAction(engine::FiniteTimeAction* action);
    /// Runs the kept actions as one sequence and forgets them; nothing when none is kept.
    void RunDelayedActions();
    bool HasDelayedActions() const { return !mvDelayedActions.empty(); }
    const std::string& GetImageName() const { return msImageName; }

private:
    std::vector<engine::FiniteTimeAction*> mvDelayedActions;
    std::string msImageName;
};
