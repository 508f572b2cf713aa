#pragma once
// The rate-the-game popup (popup type 39). Declared for the base scene's popup factory; building it comes with its own
// screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class RateGamePopup : public SRPopup {
public:
    static RateGamePopup* create(SRScene*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit RateGamePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeRateGame) {}
};
