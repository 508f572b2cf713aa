#pragma once
// The almanac book (popup types 17 and 18) and its payload. Declared for the base scene's popup
// factory; building it comes with the almanac, and until then `create` builds nothing.

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

/// Handed whole to the almanac, which reads its own fields.
class AlmanacPopupData : public PopupData {};

class Almanac : public SRPopup {
public:
    static Almanac* create(SRScene*, AlmanacPopupData*) { return nullptr; }
    /// The size of the almanac's tab strip.
    static float GetTabOffset() { return 0.f; }
    void SetInputEnabled(bool) override {}

private:
    explicit Almanac(SRScene* scene) : SRPopup(scene, kSRPopupTypeAlmanac) {}
};
