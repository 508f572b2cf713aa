#pragma once
// The coat-of-arms popup (popup type 23). Declared for the base scene's popup factory; building it comes with its own
// screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class CoatOfArmsPopup : public SRPopup {
public:
    static CoatOfArmsPopup* create(SRScene*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit CoatOfArmsPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeCoatOfArms) {}
};
