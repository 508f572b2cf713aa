#pragma once
// One scripted action of the static data: its type and two parameters, run by the action conductor.

#include <cmath>
#include <cstdint>

struct ActionDesc {
    int32_t miType = 0;
    float mfParam1 = 0.f;
    float mfParam2 = 0.f;
};

/// A parameter taken as a whole number, toward zero; values beyond the int range stop at it and
/// a NaN reads as 0, so a broken data cell cannot overflow what it adjusts.
inline int32_t ActionWholeParameter(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.f) return INT32_MAX;
    if (value <= -2147483648.f) return INT32_MIN;
    return static_cast<int32_t>(value);
}
