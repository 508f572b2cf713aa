#pragma once
// Runs the scripted actions of the static data. This build holds no handlers yet: only the
// singleton's life cycle exists.

class ActionConductor {
public:
    static ActionConductor* GetInstance();
    static void Cleanup();

private:
    ActionConductor() = default;
    static ActionConductor* spInstance;
};
