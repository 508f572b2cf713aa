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

/// The store button's new-offer mark and the tab marks are out of date.
class VRNEventRefreshInAppButton : public VRNEvent {
public:
    VRNEventRefreshInAppButton() : VRNEvent("RefreshInAppButton", kVRNEventRefreshInAppButton) {}
};

/// False locks the store button while a purchase runs, true unlocks it.
class VRNEventLockInAppButton : public VRNEvent {
public:
    explicit VRNEventLockInAppButton(bool unlocked)
        : VRNEvent("LockInAppButton", kVRNEventLockInAppButton, new VRNEventData<bool>(unlocked)) {}
};

/// Closes the open reward bubbles of the store rows.
class VRNEventHideInAppBubbles : public VRNEvent {
public:
    VRNEventHideInAppBubbles() : VRNEvent("HideInAppBubbles", kVRNEventHideInAppBubbles) {}
};

/// An in-app purchase was granted; the payload is the product's id.
class VRNEventInAppBought : public VRNEvent {
public:
    explicit VRNEventInAppBought(int id) : VRNEvent("InAppBought", kVRNEventInAppBought, new VRNEventData<int>(id)) {}
};
