#pragma once
// A bonus or a traded item. The data files write it as kind;value;amount, the record keeps the
// order value, amount, kind.

#include <cstdint>

struct BonusDesc {
    int32_t miValue = 0;
    int32_t miAmount = 0;
    int32_t miKind = 0;
};
