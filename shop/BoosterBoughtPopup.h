#pragma once
// The booster-bought popup (popup type 37), for a tools booster id or an in-app pack. Declared for
// the base scene's popup factory; building it comes with the boosters, and until then `create`
// builds nothing.

#include "ui/popups/SRPopup.h"

class InAppDefinition;

class BoosterBoughtPopup : public SRPopup {
public:
    static BoosterBoughtPopup* create(SRScene*, int) { return nullptr; }
    static BoosterBoughtPopup* create(SRScene*, InAppDefinition*) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit BoosterBoughtPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeBoosterBought) {}
};
