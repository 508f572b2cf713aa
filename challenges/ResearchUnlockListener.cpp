#include "challenges/ResearchUnlockListener.h"

#include "core/events/VRNEventManager.h"

ResearchUnlockListener* ResearchUnlockListener::create() {
    auto* listener = new ResearchUnlockListener();
    listener->InitListener();
    return listener;
}

// Research progress per collected tile belongs to the challenges subsystem; until it lands the
// listener only holds its subscriptions and claims nothing.
bool ResearchUnlockListener::HandleEvent(const VRNEvent*) { return false; }

void ResearchUnlockListener::RegisterEvents() {
    registerListener(this, kVRNEventPuzzlesCollected);
    registerListener(this, kVRNEventSetResearchListenerActive);
    registerListener(this, kVRNEventPuzzleWasUnlocked);
}
