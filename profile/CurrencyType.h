#pragma once
// The player's currencies. Any other value means no currency (prices in nothing, rewards of
// another kind); data files write -1 for none.

#include <cstdint>

enum CurrencyType : int32_t {
    kCurrencyCoins = 1,
    kCurrencyRunes = 2,
    kCurrencyInfluence = 3,
};
