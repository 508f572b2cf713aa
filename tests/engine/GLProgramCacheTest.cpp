/*
 * Exercises building shader programs, keeping them in the shared cache and attaching them to nodes
 * through program states. Programs are built from the two sources below, or from files written to
 * the harness's directory, and then queried for uniforms, attributes and stored values. The cache
 * is a singleton that lives no longer than the director, so the tests fetch it again after tearing
 * the director down. Reference counts and log lines are checked as well, since ownership and the
 * reasons for refusal are part of what callers rely on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using engine::GLProgram;
using engine::GLProgramCache;
using engine::GLProgramState;

namespace {

// Uses u_modelViewProjection without declaring it, and still has to build: the standard uniforms
// are supplied by the program, not by the source. The odd declarations (two names in one
// statement, an array, a commented-out uniform) are there for the uniform lookups below.
const char* const kVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform float u_amount, u_other;   // two at once
uniform vec2 u_offsets[3];
/* uniform vec4 u_commented; */
#ifdef GL_ES
varying lowp vec4 v_color;
#else
varying vec4 v_color;
#endif
void main() {
    gl_Position = u_modelViewProjection * a_position;
    v_color = a_color;
}
)";

// Reads v_color, so it links only with a vertex shader that writes that varying; one of the
// refusal cases pairs it with a shader that does not.
const char* const kFragment = R"(
#ifdef GL_ES
precision lowp float;
uniform lowp vec4 u_tint;
#else
uniform vec4 u_tint;
#endif
varying vec4 v_color;
void main(void) {
    gl_FragColor = v_color * u_tint;
}
)";

class GLProgramCacheTest : public ::testing::Test {
protected:
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the name is returned. The name comes back without its directory, so a reader
    // finds it only once the writable path is among the search paths.
    std::string writeFile(const std::string& name, const std::string& text) {
        std::ofstream(mHarness.writablePath() + name) << text;
        return name;
    }

    testsupport::EngineHarness mHarness;
};

TEST_F(GLProgramCacheTest, TheDefaultProgramsAreThereLinkedWithTheStandardUniforms) {
    auto* cache = GLProgramCache::getInstance();
    for (const char* name :
         {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
          GLProgram::SHADER_NAME_POSITION_COLOR}) {
        SCOPED_TRACE(name);
        GLProgram* program = cache->getGLProgram(name);
        // Fatal, because the lines after it dereference the program.
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->isLinked());
        EXPECT_EQ(program->getName(), name);
        EXPECT_EQ(program->getVertexShaderSource(), GLProgramCache::getDefaultVertexSource(name));
        EXPECT_EQ(program->getFragmentShaderSource(), GLProgramCache::getDefaultFragmentSource(name));
        // Walks the enumerators by number, which relies on them running from 0 without gaps up to
        // UNIFORM_COUNT.
        for (int u = 0; u < GLProgram::UNIFORM_COUNT; ++u)
            EXPECT_GE(program->getStandardUniformLocation(static_cast<GLProgram::StandardUniform>(u)), 0);
        EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), 0);
        EXPECT_GE(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR), 0);
        std::vector<float> sampler;
        ASSERT_TRUE(
            program->getUniformValue(program->getStandardUniformLocation(GLProgram::UNIFORM_SAMPLER0), &sampler));
        // The sampler already reads 0, meaning texture unit 0, although the test never set it:
        // building the program does that.
        EXPECT_EQ(sampler, std::vector<float>{0.f});
    }
    // The textured program has texture coordinates, the colour-only one does not, and an absent
    // attribute is reported as -1 rather than as an error.
    EXPECT_GE(cache->getGLProgram("ShaderPositionTextureColor")->getAttribLocation("a_texCoord"), 0);
    EXPECT_EQ(cache->getGLProgram("ShaderPositionColor")->getAttribLocation("a_texCoord"), -1);
    // Sprites hand over world coordinates, so their program multiplies by the projection alone.
    EXPECT_NE(cache->getGLProgram("ShaderPositionTextureColor_noMVP")->getVertexShaderSource().find("u_projection *"),
              std::string::npos);
    EXPECT_EQ(cache->getGLProgram("no such program"), nullptr);
}

TEST_F(GLProgramCacheTest, UniformsAndAttributesAreReadFromBothStages) {
    GLProgram* program = GLProgram::createWithByteArrays(kVertex, kFragment);
    ASSERT_NE(program, nullptr);
    // u_other is the second name of a shared declaration, u_tint comes from the fragment stage,
    // and u_projection and u_texture0 are declared in neither source.
    for (const char* name : {"u_amount", "u_other", "u_offsets", "u_tint", "u_projection", "u_texture0"})
        EXPECT_GE(program->getUniformLocation(name), 0) << name;
    // Text inside a comment must not be taken for a declaration, and a varying must not be listed
    // as a uniform.
    EXPECT_EQ(program->getUniformLocation("u_commented"), -1);
    EXPECT_EQ(program->getUniformLocation("v_color"), -1);
    ASSERT_NE(program->getUniform("u_offsets"), nullptr);
    // The size is the element count, and an array takes one location per element: if u_offsets
    // started at 4, it would fill 4, 5 and 6, and u_tint would follow at 7.
    EXPECT_EQ(program->getUniform("u_offsets")->size, 3);
    EXPECT_EQ(program->getUniform("u_offsets")->type, "vec2");
    // Declared in both branches of a GL_ES switch, listed once.
    int tints = 0;
    // The comparison adds 1 for a match and 0 otherwise, so a second listing of the name would
    // give 2.
    for (const auto& u : program->getUniforms()) tints += u.name == "u_tint";
    EXPECT_EQ(tints, 1);
    EXPECT_EQ(program->getUniform("u_tint")->type, "vec4");
    // Locations are distinct, with room for arrays.
    EXPECT_EQ(program->getUniformLocation("u_offsets") + 3, program->getUniformLocation("u_tint"));
    ASSERT_EQ(program->getAttributes().size(), 2u);
    EXPECT_EQ(program->getAttribLocation("a_color"), 1);

    const int tint = program->getUniformLocation("u_tint");
    program->setUniformLocationWith4f(tint, 0.1f, 0.2f, 0.3f, 0.4f);
    std::vector<float> value;
    ASSERT_TRUE(program->getUniformValue(tint, &value));
    EXPECT_EQ(value, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    // An unknown name yields -1, and setting a value at -1 must do nothing, as in OpenGL itself.
    program->setUniformLocationWith1f(program->getUniformLocation("u_missing"), 5.f);  // ignored
    EXPECT_FALSE(program->getUniformValue(-1, &value));
    // u_amount exists but was never set, so the result tells whether a value has been stored, not
    // whether the uniform is declared.
    EXPECT_FALSE(program->getUniformValue(program->getUniformLocation("u_amount"), &value));
}

TEST_F(GLProgramCacheTest, ProgramsThatCannotBuildAreRefusedWithAReason) {
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* logged;
    };
    // A null source is expected to end in the same message as a source without main, not in a
    // crash. The third case has the text of main only behind a comment marker, so a plain text
    // search would wrongly accept it.
    const Case cases[] = {
        {"no vertex source", "", kFragment, "vertex shader (source string) has no main function"},
        {"null fragment", kVertex, nullptr, "fragment shader (source string) has no main function"},
        {"main only in a comment", "// void main() {}\nattribute vec4 a_position;", kFragment,
         "vertex shader (source string) has no main function"},
        {"varying not written", "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }", kFragment,
         "varying \"v_color\" is not written by the vertex shader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the count of one below cannot include a line logged by an
        // earlier case.
        testsupport::LogCapture logs(testsupport::LogTag::Prefix);
        EXPECT_EQ(GLProgram::createWithByteArrays(c.vertex, c.fragment), nullptr);
        // The failure message shows the first captured line; the check for emptiness matters
        // because front() on an empty container is undefined.
        EXPECT_EQ(logs.count(c.logged), 1u) << (logs.lines().empty() ? "" : logs.lines().front());
    }
}

TEST_F(GLProgramCacheTest, ProgramsFromFilesAlongTheSearchPaths) {
    // The shader files are named without a directory below, so they can be found only through this
    // path.
    engine::FileUtils::getInstance()->addSearchPath(mHarness.writablePath(), true);
    writeFile("test.vert", kVertex);
    writeFile("test.frag", kFragment);
    GLProgram* program = GLProgram::createWithFilenames("test.vert", "test.frag");
    ASSERT_NE(program, nullptr);
    // The stored source is the file's text unchanged, without the uniforms that the program
    // supplies itself.
    EXPECT_EQ(program->getVertexShaderSource(), kVertex);
    EXPECT_EQ(program->getFragmentShaderFile(), "test.frag");
    EXPECT_GE(program->getUniformLocation("u_tint"), 0);

    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    EXPECT_EQ(GLProgram::createWithFilenames("test.vert", "missing.frag"), nullptr);
    EXPECT_EQ(logs.count("cannot read shader file \"missing.frag\""), 1u);
}

TEST_F(GLProgramCacheTest, AddingHoldsAReferenceAndReplacesAnEarlierProgram) {
    auto* cache = GLProgramCache::getInstance();
    // Starts with one reference, owned by the test, so the counts below show exactly what the
    // cache adds and gives up.
    auto* first = new GLProgram();
    ASSERT_TRUE(first->initWithByteArrays(kVertex, kFragment));
    cache->addGLProgram(first, "Mine");
    EXPECT_EQ(first->getReferenceCount(), 2u);
    EXPECT_EQ(first->getName(), "Mine");
    EXPECT_EQ(cache->getGLProgram("Mine"), first);

    auto* second = new GLProgram();
    // This program was never initialised, and the cache takes it all the same: adding does not
    // require a linked program. Replacing drops the cache's reference to the first one, from 2
    // back to 1.
    cache->addGLProgram(second, "Mine");
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getGLProgram("Mine"), second);
    first->release();

    cache->addGLProgram(second, "Mine");  // the same again keeps one reference
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // Removal gives up only the cache's reference, so the test's own keeps the program valid for
    // the count check and the final release.
    cache->removeGLProgram("Mine");
    EXPECT_EQ(cache->getGLProgram("Mine"), nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
}

TEST_F(GLProgramCacheTest, ReloadRebuildsTheDefaultsInPlaceAndLeavesOthersAlone) {
    auto* cache = GLProgramCache::getInstance();
    GLProgram* sprite = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    const int mvp = sprite->getStandardUniformLocation(GLProgram::UNIFORM_MVP_MATRIX);
    // The value serves as a marker: it must be gone after the reload, which shows that the program
    // was really rebuilt.
    sprite->setUniformLocationWith1f(mvp, 3.f);
    GLProgram* mine = GLProgram::createWithByteArrays(kVertex, kFragment);
    mine->setUniformLocationWith1f(mine->getUniformLocation("u_amount"), 2.f);
    cache->addGLProgram(mine, "Mine");

    cache->reloadDefaultGLPrograms();
    // The same pointer must come back, because nodes and states that already hold the program
    // would otherwise keep a stale one.
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), sprite);
    EXPECT_TRUE(sprite->isLinked());
    // A null output pointer turns the call into a plain question whether a value is stored. The
    // marker is gone, while the sampler, set as part of building, has its value again.
    EXPECT_FALSE(sprite->getUniformValue(mvp, nullptr));
    EXPECT_TRUE(sprite->getUniformValue(sprite->getStandardUniformLocation(GLProgram::UNIFORM_SAMPLER0), nullptr));
    EXPECT_EQ(cache->getGLProgram("Mine"), mine);
    // A program added by a caller keeps its values, so the reload did not touch it.
    EXPECT_TRUE(mine->getUniformValue(mine->getUniformLocation("u_amount"), nullptr));

    // A default someone removed comes back.
    cache->removeGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    cache->reloadDefaultGLPrograms();
    ASSERT_NE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), nullptr);
    EXPECT_TRUE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR)->isLinked());
}

TEST_F(GLProgramCacheTest, TheCacheGoesWithTheDirectorAndComesBackFresh) {
    auto* cache = GLProgramCache::getInstance();
    auto* mine = GLProgram::createWithByteArrays(kVertex, kFragment);
    cache->addGLProgram(mine, "Mine");
    // From here on the old cache pointer dangles, which is why it is fetched again below before
    // use.
    engine::Director::destroyInstance();
    EXPECT_FALSE(GLProgramCache::hasInstance());

    engine::Director::getInstance();  // a new director, which the harness ends with the new cache
    cache = GLProgramCache::getInstance();
    EXPECT_EQ(cache->getGLProgram("Mine"), nullptr);
    // Equal sizes show that the new cache holds the defaults and nothing left over from the old
    // one.
    EXPECT_EQ(cache->size(), GLProgramCache::getDefaultProgramNames().size());
}

TEST_F(GLProgramCacheTest, ProgramStatesArePerNodeAndKeepTheirUniforms) {
    auto* cache = GLProgramCache::getInstance();
    GLProgram* program = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    GLProgramState* a = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    GLProgramState* b = GLProgramState::getOrCreateWithGLProgram(program);
    // Both states share one program, but they must be separate objects, or a uniform set for one
    // node would show up on another.
    ASSERT_NE(a, b);
    EXPECT_EQ(a->getGLProgram(), program);
    EXPECT_EQ(b->getGLProgram(), program);
    EXPECT_EQ(a->getProgramName(), "ShaderPositionTextureColor");
    EXPECT_EQ(b->getProgramName(), "ShaderPositionTextureColor");

    a->setUniformVec4("u_overlayColor", {0.05f, 0.06f, 0.07f, 0.82f});
    engine::Vec4 value;
    ASSERT_TRUE(a->getUniformVec4("u_overlayColor", &value));
    EXPECT_EQ(value, (engine::Vec4{0.05f, 0.06f, 0.07f, 0.82f}));
    // Only the first state was given the colour, so the second must report that it has none.
    EXPECT_FALSE(b->getUniformVec4("u_overlayColor", &value));

    // Held by the state, so the program outlives its removal from the cache.
    auto* sprite = engine::Sprite::create();
    sprite->setGLProgramState(a);
    cache->removeGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    EXPECT_EQ(sprite->getGLProgramState()->getGLProgram()->getName(), "ShaderPositionTextureColor");
    // Puts the removed default back into the cache.
    cache->reloadDefaultGLPrograms();
}

TEST_F(GLProgramCacheTest, AStateForAnUnknownNameKeepsTheNameAndSaysSo) {
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName("NotLoaded");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getProgramName(), "NotLoaded");
    EXPECT_EQ(state->getGLProgram(), nullptr);
    EXPECT_EQ(logs.count("no shader program \"NotLoaded\""), 1u);
    // Uniforms are stored in the state itself, so they can be set and read back even while it has
    // no program.
    state->setUniformFloat("u_amount", 1.f);
    EXPECT_TRUE(state->getUniformFloat("u_amount", nullptr));
}

}  // namespace
