#pragma once
// The bus payload of one int and one text, e.g. an in-app offer and the place its button sat.

#include <cstdint>
#include <string>

#include "core/events/VRNEvent.h"

class ActionIntStringData : public IVRNEventData {
public:
    ActionIntStringData(int32_t value, std::string text) : miValue(value), msText(std::move(text)) {}

    int32_t miValue;
    std::string msText;
};
