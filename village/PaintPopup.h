#pragma once
// The paint popup of a building (popup type 12) and its payload. Declared for the base scene's
// popup factory; building it comes with the village's paint mode, and until then `create` builds
// nothing.

#include "core/popups/PopupData.h"
#include "engine/base/Types.h"
#include "ui/popups/SRPopup.h"

class BaseEntity;

class PaintPopupData : public PopupData {
public:
    PaintPopupData(BaseEntity* entity, engine::Color3B roof, engine::Color3B wall)
        : mpEntity(entity), mRoofColor(roof), mWallColor(wall) {}
    BaseEntity* mpEntity;
    engine::Color3B mRoofColor;
    engine::Color3B mWallColor;
};

class PaintPopup : public SRPopup {
public:
    static PaintPopup* create(SRScene*, BaseEntity*, const engine::Color3B&, const engine::Color3B&) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit PaintPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypePaint) {}
};
