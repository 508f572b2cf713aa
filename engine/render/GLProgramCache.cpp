/*
 * Builds the default programs from the sources below and keeps them, with those the game adds, in
 * a map that owns one reference per entry. The first getInstance call creates the cache, whose
 * constructor loads the defaults, and registers a purge callback with the director that destroys
 * it again. Loading and reloading both go through loadDefault, which works on an existing object,
 * so a reload can renew a program without changing its address.
 */
#include "engine/render/GLProgramCache.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"

namespace engine {

namespace {

GLProgramCache* gCache = nullptr;

// Textured, coloured vertices given in the node's own space.
const char* const kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_modelViewProjection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The same with vertices already in world space, as sprites hand them over.
const char* const kPositionTextureColorNoMvpVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_projection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Serves both textured programs, so each of their vertex sources must declare v_fragmentColor and
// v_texCoord, or the link fails. u_texture0 comes from the standard header.
const char* const kPositionTextureColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture0, v_texCoord);
}
)";

// Has no texture coordinate, neither as attribute nor as varying, so it fits only a fragment
// source that reads v_fragmentColor alone.
const char* const kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main() {
    gl_Position = u_modelViewProjection * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const kPositionColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

// A plain function without arguments, for the director to call back.
void purgeCache() { GLProgramCache::destroyInstance(); }

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!gCache) {
        // The constructor builds the default programs while gCache is still null, so nothing it
        // calls may use getInstance: that would start another construction.
        gCache = new GLProgramCache();
        Director::registerPurgeCallback(&purgeCache);
    }
    return gCache;
}

// Does nothing when there is no cache, as deleting null is allowed. Clearing the pointer lets a
// later getInstance build a fresh one.
void GLProgramCache::destroyInstance() {
    delete gCache;
    gCache = nullptr;
}

bool GLProgramCache::hasInstance() { return gCache != nullptr; }

// The load and reload loops run over this list. A name added here also needs a branch in both
// source getters below, or it gets empty sources and fails to compile.
const std::vector<std::string>& GLProgramCache::getDefaultProgramNames() {
    static const std::vector<std::string> kNames = {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR,
                                                    GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
                                                    GLProgram::SHADER_NAME_POSITION_COLOR};
    return kNames;
}

const char* GLProgramCache::getDefaultVertexSource(const std::string& name) {
    if (name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR) return kPositionTextureColorVert;
    if (name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP) return kPositionTextureColorNoMvpVert;
    if (name == GLProgram::SHADER_NAME_POSITION_COLOR) return kPositionColorVert;
    return "";
}

const char* GLProgramCache::getDefaultFragmentSource(const std::string& name) {
    if (name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR ||
        name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP)
        return kPositionTextureColorFrag;
    if (name == GLProgram::SHADER_NAME_POSITION_COLOR) return kPositionColorFrag;
    return "";
}

GLProgramCache::GLProgramCache() { loadDefaultGLPrograms(); }

// Gives up only the cache's own references; a program that a GLProgramState has retained lives on.
GLProgramCache::~GLProgramCache() {
    for (auto& [name, program] : mPrograms) program->release();
}

// Resets first so that no table or value of an earlier build remains. The name is set before the
// build because link puts it in its error messages. A failed build is only logged: the program
// stays usable as an object but is not linked, and both callers keep it in the cache.
void GLProgramCache::loadDefault(GLProgram* program, const std::string& name) {
    program->reset();
    program->setName(name);
    if (!program->initWithByteArrays(getDefaultVertexSource(name), getDefaultFragmentSource(name)) ||
        !program->link()) {
        log("GLProgramCache", LogLevel::Error, "default program \"%s\" did not build", name.c_str());
        return;
    }
    program->updateUniforms();
}

void GLProgramCache::loadDefaultGLPrograms() {
    for (const auto& name : getDefaultProgramNames()) {
        auto* program = new GLProgram();
        loadDefault(program, name);
        addGLProgram(program, name);
        // addGLProgram took a reference for the cache, so the one from new is given up.
        program->release();
    }
}

void GLProgramCache::reloadDefaultGLPrograms() {
    for (const auto& name : getDefaultProgramNames()) {
        GLProgram* program = getGLProgram(name);
        // Renewing the same object keeps the pointers held by program states good. Only a default
        // that was removed from the cache is created anew.
        if (program) {
            loadDefault(program, name);
        } else {
            program = new GLProgram();
            loadDefault(program, name);
            addGLProgram(program, name);
            program->release();
        }
    }
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // Retained before the old entry is released: when the same program is added again under its
    // key, the release could otherwise destroy it.
    program->retain();
    // Only the first key becomes the name, so a program stored under two keys keeps the first.
    if (program->getName().empty()) program->setName(key);
    auto it = mPrograms.find(key);
    if (it != mPrograms.end()) {
        it->second->release();
        it->second = program;
    } else {
        mPrograms.emplace(key, program);
    }
}

// Returns the pointer without a new reference; a caller that keeps it must retain it, since
// removing or replacing the entry releases it.
GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = mPrograms.find(key);
    return it == mPrograms.end() ? nullptr : it->second;
}

void GLProgramCache::removeGLProgram(const std::string& key) {
    auto it = mPrograms.find(key);
    if (it == mPrograms.end()) return;
    it->second->release();
    mPrograms.erase(it);
}

}  // namespace engine
