#pragma once
// The kingdom's name entry (popup type 13).

#include "ui/popups/SRPopup.h"

class EnterKingdomNamePopup : public SRPopup {
public:
    static EnterKingdomNamePopup* create(SRScene*) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit EnterKingdomNamePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterKingdomName) {}
};
