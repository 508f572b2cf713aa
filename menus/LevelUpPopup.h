#pragma once
// The level-up popup (popup type 6). Declared for the base scene's popup factory; building it comes with its own
// screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class VillageDefinition;

class LevelUpPopup : public SRPopup {
public:
    static LevelUpPopup* create(SRScene*, VillageDefinition*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit LevelUpPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLevelUp) {}
};
