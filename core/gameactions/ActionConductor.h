#pragma once
// Runs the scripted actions of the static data. Only the action that counts scripted totals is
// handled here so far; the village's own action handling takes the others once it exists.

class VillageDefinition;

class ActionConductor {
public:
    static ActionConductor* GetInstance();
    static void Cleanup();

    /// Runs one action for a village (which may be null).
    static void RunActionByIDWithParameters(int type, float first, float second, VillageDefinition* village);

private:
    ActionConductor() = default;
    static ActionConductor* spInstance;
};
