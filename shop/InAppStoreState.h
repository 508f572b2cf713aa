#pragma once
// The store's state as event 259 carries it to the store rows, tabs and the special offer.

#include <cstdint>

enum InAppStoreState : int32_t {
    kInAppStoreStateReady = 0,         ///< products known, or no store product involved
    kInAppStoreStateConnecting = 1,    ///< a product initialisation is under way
    kInAppStoreStateFailed = 2,        ///< the product initialisation failed
    kInAppStoreStateAvailable = 3,     ///< ready as well; nothing here sends it, rows treat it like 0
    kInAppStoreStateConfirmation = 4,  ///< no store state: a row's purchase-confirmation layout
};
