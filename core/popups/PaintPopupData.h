#pragma once
// The payload of a building's paint popup (type 12), which the castle's bubble asks for too.

#include "core/popups/PopupData.h"
#include "engine/base/Types.h"

class BaseEntity;

class PaintPopupData : public PopupData {
public:
    PaintPopupData(BaseEntity* entity, engine::Color3B roof, engine::Color3B wall)
        : mpEntity(entity), mRoofColor(roof), mWallColor(wall) {}
    BaseEntity* mpEntity;
    engine::Color3B mRoofColor;
    engine::Color3B mWallColor;
};
