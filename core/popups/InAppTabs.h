#pragma once
// The in-app store's tabs: the scene opens tab 1 after a runes shortage, tab 2 after a coins one and
// the bottom bar's store button tab 3.

#include <cstdint>

enum InAppTabs : int32_t {
    kInAppTabDefault = 0,
    kInAppTabRunes = 1,
    kInAppTabCoins = 2,
    kInAppTabExtras = 3,
};
