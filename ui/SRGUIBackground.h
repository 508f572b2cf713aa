#pragma once
// The standard inner panel of popups and screens: three stacked bars of the "info_bg" frames as wide
// as the panel. The bottom row sits at the origin, the top row at the panel's top, and the middle
// row is stretched vertically over the gap; a panel lower than its top and bottom rows together
// is the caller's mistake (the middle's scale is not clamped). The flag picks the top row's frames.

#include "engine/scene/Node.h"

class SRScaleBar;

class SRGUIBackground : public engine::Node {
public:
    static SRGUIBackground* create(const engine::Size& size, bool flag);
    ~SRGUIBackground() override;

    SRScaleBar* GetTopRow() const { return mpTopRow; }
    SRScaleBar* GetMiddleRow() const { return mpMiddleRow; }
    SRScaleBar* GetBottomRow() const { return mpBottomRow; }

    /// Marks its box as a frame for a text check (Renderer::markBox): its labels keep inside it.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;

protected:
    SRGUIBackground() = default;
    bool init(const engine::Size& size, bool flag);

private:
    SRScaleBar* mpTopRow = nullptr;
    SRScaleBar* mpMiddleRow = nullptr;
    SRScaleBar* mpBottomRow = nullptr;
};
