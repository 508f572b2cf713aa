#pragma once
// The bus events of the almanac: the book opened (162) and closed (163), its mode changed (164, the
// new mode), the tile pages' request to refresh (167, sent by those pages, not by the book), and the
// discovery popup's word that the almanac knows its tile (177).

#include "core/events/VRNEvent.h"
#include "profile/ProfileTypes.h"

class VRNEventAlmanacOpened : public VRNEvent {
public:
    VRNEventAlmanacOpened() : VRNEvent("kVRNEventAlmanacOpened", kVRNEventAlmanacOpened) {}
};

class VRNEventAlmanacClosed : public VRNEvent {
public:
    VRNEventAlmanacClosed() : VRNEvent("kVRNEventAlmanacClosed", kVRNEventAlmanacClosed) {}
};

class VRNEventAlmanacModeChanged : public VRNEvent {
public:
    explicit VRNEventAlmanacModeChanged(AlmanacMode mode)
        : VRNEvent("kVRNEventAlmanacModeChanged", kVRNEventAlmanacModeChanged, new VRNEventData<AlmanacMode>(mode)) {}
};

class VRNEventRefreshPuzzlepedia : public VRNEvent {
public:
    VRNEventRefreshPuzzlepedia() : VRNEvent("Refresh puzzlepedia screen", kVRNEventRefreshPuzzlepedia) {}
};

class VRNEventPuzzleDiscoveryPopupClosed : public VRNEvent {
public:
    VRNEventPuzzleDiscoveryPopupClosed()
        : VRNEvent("Puzzle Discovery Popup Closed", kVRNEventPuzzleDiscoveryPopupClosed) {}
};
