#pragma once
// Payload of kVRNEventResourceCountChanged: a village resource's new and old amounts.

#include "core/events/VRNEvent.h"

class ResourceCountChangedData : public IVRNEventData {
public:
    ResourceCountChangedData(int resourceId, int newAmount, int oldAmount)
        : miResourceID(resourceId), miNewAmount(newAmount), miOldAmount(oldAmount) {}

    int miResourceID;
    int miNewAmount;
    int miOldAmount;
};
