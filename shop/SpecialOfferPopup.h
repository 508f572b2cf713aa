#pragma once
// The special offer (popup type 38) and its payload, which also opens the booster-bought popup
// for an in-app pack (37). Declared for the base scene's popup factory; building it comes with the
// store's offers, and until then `create` builds nothing.

#include <string>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class InAppDefinition;

class SpecialOfferPopupData : public PopupData {
public:
    explicit SpecialOfferPopupData(InAppDefinition* definition) : mpDefinition(definition) {}
    InAppDefinition* mpDefinition;
};

class SpecialOfferPopup : public SRPopup {
public:
    /// The in-app source written into the profile before the popups 38 and 39 open.
    static inline const std::string SPECIAL_OFFER = "Special offer";

    static SpecialOfferPopup* create(SRScene*, InAppDefinition*) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit SpecialOfferPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeSpecialOffer) {}
};
