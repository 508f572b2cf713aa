#pragma once
// The entry popup of a mine board (popup type 5). Declared for the base scene's popup factory; building it comes with
// its own screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class VillageDefinition;

class EnterMinePopup : public SRPopup {
public:
    static EnterMinePopup* create(SRScene*, VillageDefinition*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit EnterMinePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterMine) {}
};
