#pragma once
// The portal popup (popup type 29). Declared for the base scene's popup factory; building it comes with its own screen,
// and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class VillageDefinition;

class PortalPopup : public SRPopup {
public:
    static PortalPopup* create(SRScene*, VillageDefinition*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit PortalPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypePortal) {}
};
