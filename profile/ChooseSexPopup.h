#pragma once
// The question for the player's sex (popup type 32). Declared for the base scene's popup factory; building it comes
// with its own screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class ChooseSexPopup : public SRPopup {
public:
    static ChooseSexPopup* create(SRScene*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit ChooseSexPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeChooseSex) {}
};
