#pragma once
// The caravan's bus events: its start at an obstacle (206, with the caravan), its arrival at a spot
// (215), the caravan challenges made the active ones (222 with 1), and the popup's requests to
// enter the board (216) and to finish a skipped challenge (218, with the challenge).

#include "challenges/ChallengeEvents.h"
#include "core/events/VRNEvent.h"

class CaravanDefinition;
class ChallengeDefinition;

class VRNEventCaravanStart : public VRNEvent {
public:
    explicit VRNEventCaravanStart(CaravanDefinition* caravan)
        : VRNEvent("Activate caravan tier", kVRNEventCaravanStart, new VRNEventData<CaravanDefinition*>(caravan)) {}
};

class VRNEventCaravanArrivedSpot : public VRNEvent {
public:
    VRNEventCaravanArrivedSpot() : VRNEvent("caravan arrived spot", kVRNEventCaravanArrivedSpot) {}
};

class VRNEventEnterCaravanBoardRequest : public VRNEvent {
public:
    VRNEventEnterCaravanBoardRequest() : VRNEvent("enter caravan board request", kVRNEventEnterCaravanBoardRequest) {}
};

class VRNEventForceCaravanChallengeFinish : public VRNEvent {
public:
    explicit VRNEventForceCaravanChallengeFinish(ChallengeDefinition* challenge)
        : VRNEvent("force caravan challenge finish", kVRNEventForceCaravanChallengeFinish,
                   new VRNEventData<ChallengeDefinition*>(challenge)) {}
};

class VRNEventSkipCaravanObstacleRequest : public VRNEvent {
public:
    explicit VRNEventSkipCaravanObstacleRequest(int price)
        : VRNEvent("skip caravan obstacle request", kVRNEventSkipCaravanObstacleRequest, new VRNEventData<int>(price)) {
    }
};
