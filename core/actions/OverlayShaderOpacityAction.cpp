/*
 * Fades a black overlay by writing its alpha into the target's program state. The two alphas and
 * the duration are stored by init, and update blends between them by the progress t.
 */
#include "core/actions/OverlayShaderOpacityAction.h"

#include "core/effects/CustomShaderManager.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Node.h"

OverlayShaderOpacityAction* OverlayShaderOpacityAction::create(float startAlpha, float endAlpha, float duration) {
    auto* action = new OverlayShaderOpacityAction();
    action->init(startAlpha, endAlpha, duration);
    action->autorelease();
    return action;
}

bool OverlayShaderOpacityAction::init(float startAlpha, float endAlpha, float duration) {
    mfStartAlpha = startAlpha;
    mfEndAlpha = endAlpha;
    return engine::ActionInterval::initWithDuration(duration);
}

OverlayShaderOpacityAction* OverlayShaderOpacityAction::reverse() const {
    engine::log("OverlayShaderOpacityAction", engine::LogLevel::Warning,
                "OverlayShaderOpacityAction is not reversible");
    // Code that reverses a whole sequence has to expect null here.
    return nullptr;
}

void OverlayShaderOpacityAction::update(float t) {
    if (!mTarget) return;
    engine::GLProgramState* state = mTarget->getGLProgramState();
    if (!state) return;
    // Linear blend: from 0.2 to 0.8, t = 0.5 gives 0.2 + 0.6 * 0.5 = 0.5.
    float alpha = mfStartAlpha + (mfEndAlpha - mfStartAlpha) * t;
    state->setUniformVec4(CustomShaderManager::OVERLAY_COLOR_UNIFORM, engine::Vec4{0.f, 0.f, 0.f, alpha});
}
