#pragma once
// The player's currencies.

#include <cstdint>

enum CurrencyType : int32_t {
    kCurrencyTypeNone = 0,
    kCurrencyTypeCoins = 1,
    kCurrencyTypeRunes = 2,
    kCurrencyTypeInfluence = 3,
};
