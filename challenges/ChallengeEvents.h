#pragma once
// The bus events of the challenge hub: which manager advances challenges (222, with a
// ChallengeManagerType, -1 for none) and the request to mark every generic challenge as seen (228).

#include "challenges/ChallengeManagerInterface.h"
#include "core/events/VRNEvent.h"

class VRNEventActivateGivenChallengeManager : public VRNEvent {
public:
    explicit VRNEventActivateGivenChallengeManager(int type)
        : VRNEvent("activate given challenge manager", kVRNEventActivateGivenChallengeManager,
                   new VRNEventData<int>(type)) {}
};

class VRNEventForceSetChallengesSeen : public VRNEvent {
public:
    VRNEventForceSetChallengesSeen() : VRNEvent("force set challenges seen", kVRNEventForceSetChallengesSeen) {}
};
