#pragma once
// What takes the scripted actions that are not global (the village definition in effect): the
// conductor hands each such action on, with its two parameters.

class IScriptedActionTarget {
public:
    virtual ~IScriptedActionTarget() = default;
    /// True when the action was taken.
    virtual bool OnRunAction(int type, float param1, float param2) = 0;
};
