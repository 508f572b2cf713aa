#pragma once
// One scripted action of the static data: its type and two parameters, run by the action conductor.

#include <cstdint>

struct ActionDesc {
    int32_t miType = 0;
    float mfParam1 = 0.f;
    float mfParam2 = 0.f;
};
