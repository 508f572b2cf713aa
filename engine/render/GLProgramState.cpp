/*
 * Creates the shader state of a node and answers queries for its uniform values. A state made on a
 * program holds a reference to it until the destructor runs, so the program outlives its removal
 * from the cache.
 */
#include "engine/render/GLProgramState.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"

namespace engine {

GLProgramState::~GLProgramState() { safeRelease(mProgram); }

GLProgramState* GLProgramState::create(const std::string& programName) {
    auto* state = new GLProgramState();
    state->mProgramName = programName;
    state->autorelease();
    return state;
}

// Takes its own reference and copies the program's name as it is now; a later setName does not
// reach the state.
GLProgramState* GLProgramState::create(GLProgram* program) {
    auto* state = new GLProgramState();
    if (program) {
        program->retain();
        state->mProgram = program;
        state->mProgramName = program->getName();
    }
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) { return create(program); }

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& programName) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(programName);
    if (!program) {
        log("GLProgramState", LogLevel::Warning, "no shader program \"%s\"; drawing with the default",
            programName.c_str());
        return create(programName);
    }
    GLProgramState* state = create(program);
    // The program may have first been cached under another key, and create took that name, so the
    // requested one is put back.
    state->mProgramName = programName;
    return state;
}

// Leaves *out unchanged when the name was never set, so a caller can fill in a default beforehand.
bool GLProgramState::getUniformVec4(const std::string& name, Vec4* out) const {
    auto it = mVec4.find(name);
    if (it == mVec4.end()) return false;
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
