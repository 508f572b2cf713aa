/*
 * Carries one zone's availability from Fuseboxx::AdCheck to the bus listeners; the payload pairs
 * the flag with the zone id, so that a listener knows which zone was answered.
 */
#pragma once
// Event 267, "Ads Available": the SDK's answer to one ad-zone query.

#include <string>
#include <utility>

#include "core/events/VRNEvent.h"

class AdAvailabilityData : public IVRNEventData {
public:
    AdAvailabilityData(bool available, std::string zoneId) : mbAvailable(available), msZoneID(std::move(zoneId)) {}
    bool mbAvailable;
    std::string msZoneID;
};

class VRNEventAdsAvailable : public VRNEvent {
public:
    VRNEventAdsAvailable(bool available, const std::string& zoneId)
        : VRNEvent("Ads Available", kVRNEventAdsAvailable, new AdAvailabilityData(available, zoneId)) {}
};
