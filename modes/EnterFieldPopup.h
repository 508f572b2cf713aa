#pragma once
// The entry popup of a field board (popup type 3). Declared for the base scene's popup factory; building it comes with
// its own screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class VillageDefinition;

class EnterFieldPopup : public SRPopup {
public:
    static EnterFieldPopup* create(SRScene*, VillageDefinition*, bool, int) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit EnterFieldPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterField) {}
};
