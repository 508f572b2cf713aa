#pragma once
// The bus events of the almanac: the book opened (162) and closed (163), its mode changed (164, the
// new mode), the tile pages' request to refresh (167, sent by those pages, not by the book), the
// discovery popup's word that the almanac knows its tile (177), and the request to the tile pages to
// select a tile (231); the tile list's selection (168) and a group's new active tile (273).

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

class PuzzleDefinition;

/// 231: the tile pages select the tile (none when the data do not know it).
class VRNEventSelectPuzzleInPuzzlepedia : public VRNEvent {
public:
    explicit VRNEventSelectPuzzleInPuzzlepedia(PuzzleDefinition* puzzle)
        : VRNEvent("SelectPuzzle", kVRNEventSelectPuzzleInPuzzlepedia, new VRNEventData<PuzzleDefinition*>(puzzle)) {}
};

/// 168: the tile list selected a tile.
class VRNEventPuzzlepediaSelect : public VRNEvent {
public:
    explicit VRNEventPuzzlepediaSelect(PuzzleDefinition* puzzle)
        : VRNEvent("PuzzlepediaSelect", kVRNEventPuzzlepediaSelect, new VRNEventData<PuzzleDefinition*>(puzzle)) {}
};

/// 273: the almanac made a tile its group's active member.
class VRNEventActivePuzzleChanged : public VRNEvent {
public:
    VRNEventActivePuzzleChanged() : VRNEvent("Active puzzle changed", kVRNEventActivePuzzleChanged) {}
};
