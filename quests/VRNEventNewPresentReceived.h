#pragma once
// Event 245: a friend's present was found that the player has not been told about yet. No payload.

#include "core/events/VRNEvent.h"

class VRNEventNewPresentReceived : public VRNEvent {
public:
    VRNEventNewPresentReceived() : VRNEvent("VRNEventNewPresentReceived", kVRNEventNewPresentReceived) {}
};
