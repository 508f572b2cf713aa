/*
 * Makes a flat, one-colour picture that can be uncovered by percentage, and gives nodes a shader
 * program by name. Create uses SetProgram on both the timer and the sprite inside it.
 */
#include "almanac/ProgressFill.h"

#include "core/effects/CustomShaderManager.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace progressfill {

void SetProgram(engine::Node* node, const char* program) {
    if (!node || !engine::GLProgramCache::hasInstance()) return;
    if (engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgramName(program))
        node->setGLProgramState(state);
}

engine::ProgressTimer* Create(const std::string& frame, const engine::Color3B& colour, const engine::Vec2& midpoint,
                              const engine::Vec2& rate, float percent) {
    engine::Sprite* shape = engine::Sprite::createWithSpriteFrameName(frame);
    engine::ProgressTimer* fill = shape ? engine::ProgressTimer::create(shape) : nullptr;
    if (!fill) return nullptr;
    fill->setType(engine::ProgressTimer::Type::BAR);
    SetProgram(fill, CustomShaderManager::SHAPE_SHADER_MVP);
    SetProgram(shape, CustomShaderManager::SHAPE_SHADER_MVP);
    fill->setColor(colour);
    // The midpoint is the fixed point and the rate names the axes that grow: midpoint (0, 0.5)
    // with rate (1, 0) at 25 percent shows the left quarter at full height.
    fill->setMidpoint(midpoint);
    fill->setBarChangeRate(rate);
    fill->setAnchorPoint(0.5f, 0.5f);
    fill->setPercentage(percent);
    return fill;
}

}  // namespace progressfill
