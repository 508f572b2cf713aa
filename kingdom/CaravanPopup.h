#pragma once
// The caravan popup of the kingdom map (popup type 25) and its payload. Declared for the base
// scene's popup factory; building it comes with the kingdom map, and until then `create` builds
// nothing.

#include <cstdint>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class CaravanDefinition;

class CaravanPopupData : public PopupData {
public:
    CaravanPopupData(int32_t current, int32_t count, bool buttons, CaravanDefinition* caravan)
        : miCurrentObstacle(current), miObstacleCount(count), mbButtons(buttons), mpCaravan(caravan) {}
    int32_t miCurrentObstacle;
    int32_t miObstacleCount;
    bool mbButtons;
    CaravanDefinition* mpCaravan;
};

class CaravanPopup : public SRPopup {
public:
    static CaravanPopup* create(SRScene*, const CaravanDefinition*, int, int, bool) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit CaravanPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeCaravan) {}
};
