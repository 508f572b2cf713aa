#pragma once
// The entry popup of a sea board (popup type 8). Declared for the base scene's popup factory; building it comes with
// its own screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class VillageDefinition;

class EnterSeaPopup : public SRPopup {
public:
    static EnterSeaPopup* create(SRScene*, VillageDefinition*) { return nullptr; }
    /// The colours of the island and the ship moves wherever the cargo is counted.
    static constexpr engine::Color3B PUZZLE_MOVES_COLOR{103, 77, 40};
    static constexpr engine::Color3B SHIP_MOVES_COLOR{4, 59, 80};
    /// The scene enables it while a cargo popup (9) is open over this one.
    void SetCloseButtonEnabled(bool enabled) { mbCloseButtonEnabled = enabled; }
    bool IsCloseButtonEnabled() const { return mbCloseButtonEnabled; }
    bool mbCloseButtonEnabled = true;
    void SetInputEnabled(bool) override {}

private:
    explicit EnterSeaPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterSea) {}
};
