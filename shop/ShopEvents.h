#pragma once
// The bus events the shop's cells and panes send.

#include "core/events/VRNEvent.h"

/// 114: a cell's "new" marker went because the player selected the cell.
class VRNEventNewMarkerRemoved : public VRNEvent {
public:
    VRNEventNewMarkerRemoved()
        : VRNEvent("VRNEventType::kVRNEventNewMarkerRemoved", kVRNEventNewMarkerRemoved, nullptr) {}
};
