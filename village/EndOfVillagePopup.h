#pragma once
// The end-of-village popup (popup type 11). Declared for the base scene's popup factory; building it comes with its own
// screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class VillageDefinition;

class EndOfVillagePopup : public SRPopup {
public:
    static EndOfVillagePopup* create(SRScene*, VillageDefinition*) { return nullptr; }

    void SetInputEnabled(bool) override {}
    /// Closed with its continue button; its screen sets it.
    bool WasContinued() const { return mbContinued; }
    /// Its leaving sequence has started.
    bool IsLeaving() const { return mbLeaving; }

private:
    bool mbContinued = false;
    bool mbLeaving = false;
    explicit EndOfVillagePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEndOfVillage) {}
};
