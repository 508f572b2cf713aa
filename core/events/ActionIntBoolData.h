#pragma once
// The bus payload of one int and one flag, e.g. a village id and whether its name changed.

#include <cstdint>

#include "core/events/VRNEvent.h"

class ActionIntBoolData : public IVRNEventData {
public:
    ActionIntBoolData(int32_t value, bool flag) : miValue(value), mbFlag(flag) {}

    int32_t miValue;
    bool mbFlag;
};
