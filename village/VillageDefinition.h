#pragma once
// One village's rules and saved state, as far as the game frame needs it so far: the village's
// own scripted actions. The definition itself (ruleset, trade port, buildings, state) comes with
// the village; until then a village runs no action of its own.

class VillageDefinition {
public:
    virtual ~VillageDefinition() = default;
    /// One village-scripted action: the ruleset first, then the trade port, then the definition's own cases.
    virtual void OnRunAction(int, float, float) {}
};
