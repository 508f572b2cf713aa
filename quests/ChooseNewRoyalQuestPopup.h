#pragma once
// The choice of a new royal quest (popup type 33). Declared for the base scene's popup factory; building it comes with
// its own screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class ChooseNewRoyalQuestPopup : public SRPopup {
public:
    static ChooseNewRoyalQuestPopup* create(SRScene*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit ChooseNewRoyalQuestPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeChooseNewRoyalQuest) {}
};
