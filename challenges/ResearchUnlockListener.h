#pragma once
// Advances tile research from the bus: it follows collected tiles, the switch that turns research
// on and off, and newly unlocked tiles. The profile creates one and deletes it with itself.

#include "core/events/VRNEventListener.h"

class ResearchUnlockListener : public VRNEventListener {
public:
    /// A new listener, registered for its events; the caller owns it.
    static ResearchUnlockListener* create();
    ~ResearchUnlockListener() override = default;

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

protected:
    ResearchUnlockListener() = default;
};
