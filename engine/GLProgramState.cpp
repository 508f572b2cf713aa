/*
 * Creates autoreleased shader states and looks up their uniforms by name, with vectors and floats
 * in separate maps.
 */
#include "engine/GLProgramState.h"

namespace engine {

GLProgramState* GLProgramState::create(const std::string& programName) {
    auto* state = new GLProgramState();
    state->mProgramName = programName;
    state->autorelease();
    return state;
}

bool GLProgramState::getUniformVec4(const std::string& name, Vec4* out) const {
    auto it = mVec4.find(name);
    if (it == mVec4.end()) return false;
    // A null out just tests for presence; on a miss, out keeps its old value.
    if (out) *out = it->second;
    return true;
}

bool GLProgramState::getUniformFloat(const std::string& name, float* out) const {
    auto it = mFloat.find(name);
    if (it == mFloat.end()) return false;
    if (out) *out = it->second;
    return true;
}

}  // namespace engine
