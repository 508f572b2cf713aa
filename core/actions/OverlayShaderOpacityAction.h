#pragma once
// Fades the alpha of the overlay colour of a node drawn with one of the overlay programs: the
// uniform "u_overlayColor" goes to (0, 0, 0, alpha).

#include "engine/actions/ActionInterval.h"

class OverlayShaderOpacityAction : public engine::ActionInterval {
public:
    static OverlayShaderOpacityAction* create(float startAlpha, float endAlpha, float duration);
    bool init(float startAlpha, float endAlpha, float duration);

    OverlayShaderOpacityAction* clone() const override { return create(mfStartAlpha, mfEndAlpha, mDuration); }
    /// Not reversible: logs and returns null.
    OverlayShaderOpacityAction* reverse() const override;
    /// A node without a program state is left alone.
    void update(float t) override;

protected:
    OverlayShaderOpacityAction() = default;

    float mfStartAlpha = 0.f;
    float mfEndAlpha = 0.f;
};
