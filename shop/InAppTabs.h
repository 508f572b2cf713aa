#pragma once
// The in-app store's tabs: the scene opens tab 1 after a runes shortage and tab 2 after a coins one.

#include <cstdint>

enum InAppTabs : int32_t {
    kInAppTabDefault = 0,
    kInAppTabRunes = 1,
    kInAppTabCoins = 2,
};
