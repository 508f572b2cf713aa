/*
 * Detaches a listener from the bus on destruction, and lets a stored function object answer
 * events.
 */
#include "core/events/VRNEventListener.h"

#include "core/events/VRNEventManager.h"

VRNEventListener::~VRNEventListener() {
    removeListener(this);
    VRNEventManager::ListenerDestroyed(this);
}

void VRNEventListener::InitListener() { RegisterEvents(); }

VRNEventListenerFunctional::VRNEventListenerFunctional(Function function) : mFunction(std::move(function)) {}

VRNEventListenerFunctional::~VRNEventListenerFunctional() { mFunction = nullptr; }

bool VRNEventListenerFunctional::HandleEvent(const VRNEvent* event) {
    // Calling an empty std::function would throw, so the event passes on unclaimed.
    if (!mFunction) return false;
    return mFunction(this, event);
}
