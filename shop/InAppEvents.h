#pragma once
// The store front's bus events: the store's state (259) and the request to rebuild the store tabs
// (261, also sent by the grant step when a restore ends).

#include "core/events/VRNEvent.h"
#include "shop/InAppStoreState.h"

class VRNEventStoreStateChanged : public VRNEvent {
public:
    explicit VRNEventStoreStateChanged(InAppStoreState state)
        : VRNEvent("kVRNEventStoreStateChanged", kVRNEventStoreStateChanged, new VRNEventData<InAppStoreState>(state)) {
    }
};

class VRNEventRefreshInAppTab : public VRNEvent {
public:
    VRNEventRefreshInAppTab() : VRNEvent("RefreshInAppTab", kVRNEventRefreshInAppTab) {}
};
