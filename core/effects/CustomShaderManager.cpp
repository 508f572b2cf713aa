#include "core/effects/CustomShaderManager.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"

namespace {

// The node's colour everywhere, with the texture's alpha: a silhouette of the picture.
const char* const kShapeFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = vec4(v_fragmentColor.rgb, texture2D(u_texture0, v_texCoord).a * v_fragmentColor.a);
}
)";

}  // namespace

CustomShaderManager* CustomShaderManager::spInstance = nullptr;

void CustomShaderManager::Create() {
    if (spInstance) return;
    spInstance = new CustomShaderManager();
    spInstance->LoadShaders();
}

CustomShaderManager* CustomShaderManager::GetInstance() { return spInstance; }

engine::GLProgramState* CustomShaderManager::CreateDimmedState() {
    if (!engine::GLProgramCache::hasInstance()) return nullptr;
    engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgramName(OVERLAY_PUZZLE_SHADER);
    // The program without its colour draws the node unchanged.
    if (state) state->setUniformVec4(OVERLAY_COLOR_UNIFORM, engine::Vec4{0.05f, 0.06f, 0.07f, 0.82f});
    return state;
}

void CustomShaderManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

CustomShaderManager::~CustomShaderManager() {
    for (engine::GLProgram* program : mvPrograms) program->release();
}

// The shape programs draw with the engine's own textured vertex stages.
const char* CustomShaderManager::GetShapeVertexSource(bool modelViewProjection) {
    return engine::GLProgramCache::getDefaultVertexSource(
        modelViewProjection ? engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR
                            : engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

const char* CustomShaderManager::GetShapeFragmentSource() { return kShapeFragment; }

void CustomShaderManager::LoadShaders() {
    struct Entry {
        const char* name;
        const char* vertexSource;  ///< built-in text, or null to read the files
        const char* vertexFile;
        const char* fragmentFile;
        engine::PaintMode paint;  ///< what the software renderer draws for these sources
    };
    const Entry entries[] = {
        {SHAPE_SHADER, GetShapeVertexSource(false), nullptr, nullptr, engine::PaintMode::SHAPE},
        {SHAPE_SHADER_MVP, GetShapeVertexSource(true), nullptr, nullptr, engine::PaintMode::SHAPE},
        {OVERLAY_SHADER, nullptr, "overlay.vert", "overlay.frag", engine::PaintMode::OVERLAY},
        {OVERLAY_PUZZLE_SHADER, nullptr, "overlay_puzzle.vert", "overlay_puzzle.frag", engine::PaintMode::OVERLAY},
    };
    auto* cache = engine::GLProgramCache::getInstance();
    for (const Entry& entry : entries) {
        auto* program = new engine::GLProgram();
        program->setName(entry.name);
        const bool compiled = entry.vertexSource ? program->initWithByteArrays(entry.vertexSource, kShapeFragment)
                                                 : program->initWithFilenames(entry.vertexFile, entry.fragmentFile);
        // A program that did not build is still registered: nodes find it by name and draw as with
        // the default program instead of losing their picture.
        if (!compiled)
            engine::log("CustomShaderManager", engine::LogLevel::Error, "shader program \"%s\" did not compile",
                        entry.name);
        cache->addGLProgram(program, entry.name);
        if (compiled && program->link()) {
            program->updateUniforms();
            program->setPaintMode(entry.paint);
        }
        mvPrograms.push_back(program);
    }
}
