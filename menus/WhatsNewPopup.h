#pragma once
// The what's-new popup (popup type 46) and its payload. Declared for the base scene's popup
// factory; building it comes with the menus, and until then `Create` builds nothing.

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class WhatsNewDefinition;

class WhatsNewPopupData : public PopupData {
public:
    explicit WhatsNewPopupData(WhatsNewDefinition* definition) : mpDefinition(definition) {}
    WhatsNewDefinition* mpDefinition;
};

class WhatsNewPopup : public SRPopup {
public:
    static WhatsNewPopup* Create(SRScene*, WhatsNewDefinition*) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit WhatsNewPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeWhatsNew) {}
};
