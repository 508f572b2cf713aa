#pragma once
// The bus events of the challenge hub: which manager advances challenges (222, with a
// ChallengeManagerType, -1 for none), the request to mark every generic challenge as seen (228), and
// what the village manager tells of its challenges.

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

// The village manager's events, each with the challenge id (157 without a payload).
#define SR2_CHALLENGE_ID_EVENT(Class, Type, Name)                                                     \
    class Class : public VRNEvent {                                                                   \
    public:                                                                                           \
        explicit Class(int challengeId) : VRNEvent(Name, Type, new VRNEventData<int>(challengeId)) {} \
    };
SR2_CHALLENGE_ID_EVENT(VRNEventChallengeCompleted, kVRNEventChallengeCompleted, "Achievement event obstacle activated")
SR2_CHALLENGE_ID_EVENT(VRNEventNewChallenge, kVRNEventNewChallenge, "Challenge unlocked")
SR2_CHALLENGE_ID_EVENT(VRNEventAutocollectChallenge, kVRNEventAutocollectChallenge,
                       "Autocollectin reward for a challenge")
SR2_CHALLENGE_ID_EVENT(VRNEventVillageChallengeClaimed, kVRNEventVillageChallengeClaimed, "Village challenge claimed")
#undef SR2_CHALLENGE_ID_EVENT

class VRNEventRefreshGenericChallenges : public VRNEvent {
public:
    VRNEventRefreshGenericChallenges()
        : VRNEvent("VRNeventRefreshGenericChallenges", kVRNEventRefreshGenericChallenges) {}
};
using VRNeventRefreshGenericChallenges = VRNEventRefreshGenericChallenges;

// The story page rebuilds its rows on it (the trailing blank is the event's own name).
class VRNeventRefreshStoryChallenges : public VRNEvent {
public:
    VRNeventRefreshStoryChallenges() : VRNEvent("VRNeventRefreshStoryChallenges ", kVRNEventRefreshStoryChallenges) {}
};

/// 201: the village manager draws new generic challenges in place of the current ones.
class VRNEventRerollAllGenericChallenges : public VRNEvent {
public:
    VRNEventRerollAllGenericChallenges()
        : VRNEvent("RerollAllGenericChallenges", kVRNEventRerollAllGenericChallenges) {}
};
