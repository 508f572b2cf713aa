#pragma once
// The end-of-village popup (popup type 11). Declared for the base scene's popup factory; building it comes with its own
// screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class VillageDefinition;

class EndOfVillagePopup : public SRPopup {
public:
    static EndOfVillagePopup* create(SRScene*, VillageDefinition*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit EndOfVillagePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEndOfVillage) {}
};
