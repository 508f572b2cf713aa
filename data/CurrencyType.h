#pragma once
// The player's three currencies; -1 where a record names none.

#include <cstdint>

enum CurrencyType : int32_t {
    kCurrencyNone = -1,
    kCurrencyCoins = 1,
    kCurrencyRunes = 2,
    kCurrencyInfluence = 3,
};
