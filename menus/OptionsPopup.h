#pragma once
// The options popup (popup type 24). Declared for the base scene's popup factory; building it comes with its own
// screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class OptionsPopup : public SRPopup {
public:
    static OptionsPopup* create(SRScene*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit OptionsPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeOptions) {}
};
