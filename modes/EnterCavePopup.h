#pragma once
// The entry popup of a cave board (popup type 4). Declared for the base scene's popup factory; building it comes with
// its own screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class VillageDefinition;

class EnterCavePopup : public SRPopup {
public:
    static EnterCavePopup* create(SRScene*, VillageDefinition*, bool) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit EnterCavePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterCave) {}
};
