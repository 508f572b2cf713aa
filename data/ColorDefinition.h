#pragma once
// One colour of a palette (building colours or coat-of-arms colours): its group, display order and
// whether it is unlocked from the start.

#include <cstdint>

#include "engine/base/Types.h"

class ColorDefinition {
public:
    ColorDefinition(int id, int group, int order, bool unlockedAtStart, engine::Color3B color)
        : miID(id), miGroup(group), miOrder(order), mbUnlockedAtStart(unlockedAtStart), mColor(color) {}

    int GetID() const { return miID; }
    engine::Color3B GetColor() const { return mColor; }

    int miID;
    int miGroup;
    int miOrder;
    bool mbUnlockedAtStart;
    engine::Color3B mColor;
};
