#pragma once
// The moves bar of the running board: the field, mine and sea bars derive from it. The running
// board's one bar is mpInstance (null outside a board); a bar clears it when it goes.

#include "core/events/VRNEventListener.h"
#include "engine/scene/Node.h"

class TimeFlowBar : public engine::Node, public VRNEventListener {
public:
    static TimeFlowBar* mpInstance;

    ~TimeFlowBar() override;

    /// Moves used and the maximum.
    virtual int GetTime() const = 0;
    virtual int GetMaxTime() const = 0;
    int GetTimeLeft() const { return GetMaxTime() - GetTime(); }
    /// The season the board has reached, 1 to 4 on a field; -1 before it is set.
    virtual int GetCurrentSeason() const = 0;

    bool HandleEvent(const VRNEvent*) override { return false; }
    void RegisterEvents() override {}
};
