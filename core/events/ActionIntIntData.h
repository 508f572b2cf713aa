#pragma once
// The bus payload of two ints, e.g. an almanac tab and its new badge state.

#include <cstdint>

#include "core/events/VRNEvent.h"

class ActionIntIntData : public IVRNEventData {
public:
    ActionIntIntData(int32_t first, int32_t second) : miFirst(first), miSecond(second) {}

    int32_t miFirst;
    int32_t miSecond;
};
