#pragma once
// The village shop (popup type 1) and the payload that opens it. Declared for the base scene's
// popup factory and popup stack; building it comes with the shop itself, and until then `create`
// builds nothing.

#include <cstdint>

#include "core/popups/PopupData.h"
#include "shop/ShopMode.h"
#include "ui/popups/SRPopup.h"

class VillageShopPopupData : public PopupData {
public:
    VillageShopPopupData(ShopMode mode, int32_t suggestedEntityId)
        : meMode(mode), miSuggestedEntityId(suggestedEntityId) {}

    ShopMode meMode;
    /// -1: no suggestion.
    int32_t miSuggestedEntityId;
};

class ShopPopup : public SRPopup {
public:
    static ShopPopup* create(SRScene*, ShopMode, int) { return nullptr; }

    /// True when the mode differs from the shown one.
    bool CanChangeMode(ShopMode mode) const { return mode != meMode; }
    /// False when the mode is the shown one; otherwise switches to it.
    bool ChangeMode(ShopMode mode) {
        if (!CanChangeMode(mode)) return false;
        meMode = mode;
        return true;
    }
    void SetButtonsEnabled(bool enabled) { mbButtonsEnabled = enabled; }
    bool AreButtonsEnabled() const { return mbButtonsEnabled; }
    ShopMode GetMode() const { return meMode; }
    void SetInputEnabled(bool) override {}

protected:
    ShopPopup(SRScene* scene, ShopMode mode) : SRPopup(scene, kSRPopupTypeVillageShop), meMode(mode) {}

    ShopMode meMode;
    bool mbButtonsEnabled = true;
};
