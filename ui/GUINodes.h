#pragma once
// Shared node and action builders of the game's interface. So far the two trembling actions a
// tile on a swamp runs.

namespace engine {
class ActionInterval;
}

namespace GUINodes {

/// Forever between 1.08 x `scale` and `scale`, 0.08 s a step.
engine::ActionInterval* CreatePaparazzoScalingAction(float scale);
/// Forever -3, 0, +3, 0 degrees, 0.08 s each.
engine::ActionInterval* CreatePaparazzoShakingAction();

}  // namespace GUINodes
