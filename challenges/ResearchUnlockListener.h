#pragma once
// Advances tile research from the bus: every collected tile of a kind under research adds one to
// its progress while a field board exists (the board scene switches the listener on, the field
// board off), and a newly unlocked tile clears the long-chain counters of the kinds that unlock it.
// The research values live in the profile, which creates one listener and deletes it with itself.

#include "core/events/VRNEventListener.h"

class ResearchUnlockListener : public VRNEventListener {
public:
    /// A new listener, registered for its events; the caller owns it.
    static ResearchUnlockListener* create();
    ~ResearchUnlockListener() override = default;

    /// Claims no event.
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    bool IsActive() const { return mbActive; }

protected:
    ResearchUnlockListener() = default;

private:
    void OnPuzzlesCollected(const VRNEvent* event);
    void OnPuzzleUnlocked(const VRNEvent* event);

    bool mbActive = false;
};
