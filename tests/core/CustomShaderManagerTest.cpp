/*
 * Checks that the manager registers four shader programs in the engine's program cache, holds its
 * own references to them and gives them up on cleanup. Programs are examined in two ways: by their
 * sources, uniforms, attributes and reference counts, and by drawing a tiny picture in the
 * software renderer and reading pixels back. The manager is a singleton that has to be created
 * before its program names resolve and is cleaned up after each test, while the harness still
 * runs. Reference counts carry the lifetime tests, as manager and cache each account for one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/effects/CustomShaderManager.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"

using engine::Color4B;
using engine::GLProgram;
using engine::GLProgramCache;

namespace {

// The order is that of GetPrograms(), since tests compare the two index by index.
const char* const kNames[] = {"ShapeShader", "ShapeShader_MVP", "OverlayShader", "OverlayPuzzleShader"};

// Opaque and unlike any picture colour used here, so a pixel that was not drawn on can be
// recognised.
const Color4B kBackground(40, 80, 120, 255);

/// A picture of two texels, opaque (200, 100, 50) then clear, drawn 4 times its size at the origin
/// of an 8 x 4 canvas with `programName` and, when given, an overlay colour. Empty: the default program.
std::vector<uint8_t> paint(const char* programName, const engine::Vec4* overlay = nullptr,
                           engine::Color3B color = {255, 255, 255}) {
    // Two RGBA texels in one row. The clear one shows whether a program respects the texture's
    // alpha.
    const uint8_t texels[8] = {200, 100, 50, 255, 0, 0, 0, 0};
    auto* texture = new engine::Texture2D();
    texture->initWithData(texels, 2, 1);
    // Hands the creation reference to the pool; the sprite holds the texture from here on.
    texture->autorelease();
    auto* sprite = engine::Sprite::createWithTexture(texture);
    // With the anchor in the corner, the scaled picture covers the canvas exactly: columns 0 to 3
    // show the opaque texel and columns 4 to 7 the clear one.
    sprite->setAnchorPoint(0.f, 0.f);
    sprite->setScale(4.f);
    sprite->setColor(color);
    if (*programName) {
        sprite->setGLProgramState(engine::GLProgramState::getOrCreateWithGLProgramName(programName));
        // The overlay colour lives in the sprite's program state, which must therefore be set
        // first.
        if (overlay) sprite->getGLProgramState()->setUniformVec4(CustomShaderManager::OVERLAY_COLOR_UNIFORM, *overlay);
    }
    engine::SoftwareRenderer renderer(8, 4);
    renderer.clear(kBackground);
    // The visit queues the drawing and render() carries it out, so the pixels are read after both.
    sprite->visit(&renderer, engine::AffineTransform::IDENTITY, true);
    renderer.render();
    return renderer.getPixels();
}

// Reads the first row, with four bytes to a pixel: x = 4 starts at byte 16. On the 8-pixel canvas
// x must stay within 0 to 7. 0 lands in the opaque half and 4 in the clear half.
Color4B pixelAt(const std::vector<uint8_t>& pixels, int x) {
    const uint8_t* p = &pixels[static_cast<size_t>(x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class CustomShaderManagerTest : public ::testing::Test {
protected:
    // Runs before the harness member is destroyed, so the programs are released while the engine
    // is still up. Cleaning up without a manager, as after the first test, is allowed.
    void TearDown() override { CustomShaderManager::Cleanup(); }

    static GLProgram* cached(const char* name) { return GLProgramCache::getInstance()->getGLProgram(name); }
    static bool mentions(const std::string& source, const char* text) { return source.find(text) != std::string::npos; }

    testsupport::EngineHarness mHarness;
};

TEST_F(CustomShaderManagerTest, ThereIsNoManagerBeforeCreate) {
    EXPECT_EQ(CustomShaderManager::GetInstance(), nullptr);
    // The names are not built into the engine's cache; they appear there through Create.
    for (const char* name : kNames) EXPECT_EQ(cached(name), nullptr) << name;
}

TEST_F(CustomShaderManagerTest, CreateRegistersTheFourProgramsLinkedAndInOrder) {
    std::vector<std::string> errors;
    // Collects warnings and anything more severe, so a shader that fails to compile or link shows
    // up as text. The callback refers to a local vector and has to be removed before the test
    // ends.
    engine::setLogSink([&](const char*, engine::LogLevel level, const std::string& text) {
        if (level >= engine::LogLevel::Warning) errors.push_back(text);
    });
    CustomShaderManager::Create();
    engine::setLogSink(nullptr);
    // The message is evaluated on failure alone, when the vector has at least one entry, so
    // front() does not touch an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto* manager = CustomShaderManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    const auto& programs = manager->GetPrograms();
    ASSERT_EQ(programs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kNames[i]);
        // The same object, not an equal copy: manager and cache share one program per name.
        EXPECT_EQ(programs[i], cached(kNames[i]));
        EXPECT_EQ(programs[i]->getName(), kNames[i]);
        EXPECT_TRUE(programs[i]->isLinked());
        // The standard uniforms were looked up.
        EXPECT_GE(programs[i]->getStandardUniformLocation(GLProgram::UNIFORM_SAMPLER0), 0);
        for (const char* attribute : {"a_position", "a_texCoord", "a_color"})
            EXPECT_GE(programs[i]->getAttribLocation(attribute), 0) << attribute;
        EXPECT_EQ(programs[i]->getReferenceCount(), 2u);  // the manager's and the cache's
    }
}

// The two shape programs share their fragment source and differ in the vertex stage: one applies
// the projection to positions already in world space, the other the full model-view-projection
// matrix.
TEST_F(CustomShaderManagerTest, ShapeProgramsDrawASilhouetteFromTheBuiltInSources) {
    CustomShaderManager::Create();
    GLProgram* shape = cached("ShapeShader");
    GLProgram* shapeMvp = cached("ShapeShader_MVP");
    EXPECT_TRUE(mentions(shape->getVertexShaderSource(), "u_projection * a_position"));
    EXPECT_TRUE(mentions(shapeMvp->getVertexShaderSource(), "u_modelViewProjection * a_position"));
    EXPECT_EQ(shape->getFragmentShaderSource(), shapeMvp->getFragmentShaderSource());
    EXPECT_EQ(shape->getFragmentShaderSource(), CustomShaderManager::GetShapeFragmentSource());
    // The vertex colour with the texture's alpha.
    EXPECT_TRUE(mentions(shape->getFragmentShaderSource(),
                         "vec4(v_fragmentColor.rgb, texture2D(u_texture0, v_texCoord).a * v_fragmentColor.a)"));
    for (GLProgram* program : {shape, shapeMvp}) {
        // An empty file name marks a program compiled from strings in the code and not from a
        // file.
        EXPECT_TRUE(program->getVertexShaderFile().empty());
        // A location of -1 means that the program has no such uniform; a silhouette takes its
        // colour from the vertices.
        EXPECT_EQ(program->getUniformLocation("u_overlayColor"), -1);
        // Low precision colour and medium precision texture coordinate under GL ES.
        EXPECT_TRUE(mentions(program->getVertexShaderSource(), "varying lowp vec4 v_fragmentColor;"));
        EXPECT_TRUE(mentions(program->getVertexShaderSource(), "varying mediump vec2 v_texCoord;"));
    }
}

TEST_F(CustomShaderManagerTest, OverlayProgramsComeFromTheirFilesWithTheOverlayColour) {
    CustomShaderManager::Create();
    auto* files = engine::FileUtils::getInstance();
    struct Case {
        const char* name;
        const char* vertexFile;
        const char* fragmentFile;
        const char* positionTransform;
    };
    const Case cases[] = {
        {"OverlayShader", "overlay.vert", "overlay.frag", "u_modelViewProjection * a_position"},
        // A drop-in for the default sprite program: world coordinates, projection only.
        {"OverlayPuzzleShader", "overlay_puzzle.vert", "overlay_puzzle.frag", "u_projection * a_position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLProgram* program = cached(c.name);
        EXPECT_EQ(program->getVertexShaderFile(), c.vertexFile);
        // The source must be the file's text unchanged, with nothing added or replaced on loading.
        EXPECT_EQ(program->getVertexShaderSource(), files->getStringFromFile(c.vertexFile));
        EXPECT_EQ(program->getFragmentShaderSource(), files->getStringFromFile(c.fragmentFile));
        EXPECT_TRUE(mentions(program->getVertexShaderSource(), c.positionTransform));
        const engine::GLUniform* overlay = program->getUniform(CustomShaderManager::OVERLAY_COLOR_UNIFORM);
        ASSERT_NE(overlay, nullptr);
        // Setting the colour as a four-component vector depends on this type.
        EXPECT_EQ(overlay->type, "vec4");
    }
    GLProgram* sprite = cached(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    GLProgram* puzzle = cached("OverlayPuzzleShader");
    // Vertex data laid out for the default sprite program can feed the puzzle program only if both
    // have the same attributes at the same locations. The count is compared first, so an extra
    // attribute is noticed too.
    ASSERT_EQ(puzzle->getAttributes().size(), sprite->getAttributes().size());
    for (const auto& attribute : sprite->getAttributes())
        EXPECT_EQ(puzzle->getAttribLocation(attribute.name), attribute.index) << attribute.name;
}

TEST_F(CustomShaderManagerTest, CreatingAgainKeepsTheFirstManagerAndPrograms) {
    CustomShaderManager::Create();
    auto* first = CustomShaderManager::GetInstance();
    // A copy of the list, so that it can be compared after the second Create.
    const std::vector<GLProgram*> programs = first->GetPrograms();
    CustomShaderManager::Create();
    EXPECT_EQ(CustomShaderManager::GetInstance(), first);
    EXPECT_EQ(first->GetPrograms(), programs);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cached(kNames[i]), programs[i]);
        // A second Create that registered or retained the programs again would leave a different
        // program in the cache or a count above 2.
        EXPECT_EQ(programs[i]->getReferenceCount(), 2u);
    }
}

TEST_F(CustomShaderManagerTest, CleanupGivesUpItsReferencesAndCreateBuildsAfresh) {
    CustomShaderManager::Create();
    GLProgram* old = cached("OverlayShader");
    // An extra reference lets the test examine the program after the others have let go. It makes
    // three holders: manager, cache and test.
    old->retain();
    CustomShaderManager::Cleanup();
    EXPECT_EQ(CustomShaderManager::GetInstance(), nullptr);
    EXPECT_EQ(old->getReferenceCount(), 2u);  // ours and the cache's
    // Cleanup leaves the cache entry in place, so the name still resolves without a manager.
    EXPECT_EQ(cached("OverlayShader"), old);

    CustomShaderManager::Create();
    // The old program is still alive through the test's reference, so its address cannot have been
    // reused and a different pointer really means a new program.
    EXPECT_NE(cached("OverlayShader"), old);
    EXPECT_EQ(old->getReferenceCount(), 1u);  // the cache let go of the replaced program
    old->release();
    EXPECT_TRUE(cached("OverlayShader")->isLinked());
}

TEST_F(CustomShaderManagerTest, TheManagerOutlivesTheDirectorsProgramCache) {
    CustomShaderManager::Create();
    GLProgram* shape = CustomShaderManager::GetInstance()->GetPrograms()[0];
    engine::Director::destroyInstance();  // the program cache goes with the director
    EXPECT_FALSE(GLProgramCache::hasInstance());
    // The cache has dropped its reference, and the one left is the manager's. That reference keeps
    // the pointer valid for the name check below.
    EXPECT_EQ(shape->getReferenceCount(), 1u);
    EXPECT_EQ(shape->getName(), "ShapeShader");
    CustomShaderManager::Cleanup();
    engine::Director::getInstance();  // for the harness to end
}

TEST_F(CustomShaderManagerTest, MissingOverlayFilesAreLoggedAndTheNamesStillResolve) {
    // Searching just the writable folder hides the shader files, while the shape programs, built
    // from strings, are unaffected.
    engine::FileUtils::getInstance()->setSearchPaths({mHarness.writablePath()});
    std::vector<std::string> lines;
    // Takes lines of any level with their tag in front. As the callback fills a local vector, it
    // is removed right after Create.
    engine::setLogSink([&](const char* tag, engine::LogLevel, const std::string& text) {
        lines.push_back(std::string(tag) + ": " + text);
    });
    CustomShaderManager::Create();
    engine::setLogSink(nullptr);
    // Counts lines containing the text, so the checks below can demand exactly one message and
    // catch repeats as well as silence.
    auto count = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    };
    for (const char* file : {"overlay.vert", "overlay.frag", "overlay_puzzle.vert", "overlay_puzzle.frag"})
        EXPECT_EQ(count(std::string("cannot read shader file \"") + file + "\""), 1) << file;
    EXPECT_EQ(count("shader program \"OverlayShader\" did not compile"), 1);
    EXPECT_EQ(count("shader program \"OverlayPuzzleShader\" did not compile"), 1);

    EXPECT_TRUE(cached("ShapeShader")->isLinked());
    EXPECT_TRUE(cached("ShapeShader_MVP")->isLinked());
    ASSERT_NE(cached("OverlayShader"), nullptr);
    // The failed program is still registered under its name. Code that looks it up gets an
    // unlinked program and not null.
    EXPECT_FALSE(cached("OverlayShader")->isLinked());
    EXPECT_EQ(CustomShaderManager::GetInstance()->GetPrograms().size(), 4u);

    // A node keeps its picture: the programs that did not build draw as the default one.
    const engine::Vec4 black{0.f, 0.f, 0.f, 1.f};
    // An opaque black overlay would turn the picture black if it were applied. Equality with the
    // default drawing over the whole canvas therefore shows that the fallback was used.
    for (const char* name : {"OverlayShader", "OverlayPuzzleShader"}) EXPECT_EQ(paint(name, &black), paint("")) << name;
}

TEST_F(CustomShaderManagerTest, TheProgramsPaintSilhouettesAndOverlaysInTheSoftwareRenderer) {
    CustomShaderManager::Create();
    const std::vector<uint8_t> plain = paint("");
    // Fixes the reference first: the default program must show the texel unchanged, or the
    // comparisons below would mean nothing.
    ASSERT_EQ(pixelAt(plain, 0), Color4B(200, 100, 50, 255));
    ASSERT_EQ(pixelAt(plain, 4), kBackground);

    // The node's flat colour where the picture is, nothing where it is clear.
    for (const char* name : {"ShapeShader", "ShapeShader_MVP"}) {
        // The colour differs from the texel's (200, 100, 50), so the pixel shows that just the
        // alpha is taken from the texture.
        const std::vector<uint8_t> shape = paint(name, nullptr, {202, 180, 154});
        EXPECT_EQ(pixelAt(shape, 0), Color4B(202, 180, 154, 255)) << name;
        EXPECT_EQ(pixelAt(shape, 4), kBackground) << name;
    }
    // A tile shown normally looks as with the default sprite program; a shaded one is darkened.
    const engine::Vec4 normal{1.f, 1.f, 1.f, 0.f}, shaded{0.f, 0.f, 0.f, 200.f / 255.f};
    for (const char* name : {"OverlayShader", "OverlayPuzzleShader"}) {
        // An overlay with alpha 0 has no effect whatever its colour, and the full canvases must
        // match to the last byte.
        EXPECT_EQ(paint(name, &normal), plain) << name;
        const std::vector<uint8_t> dark = paint(name, &shaded);
        // Black at 200/255 leaves 55/255 of the picture: 200, 100 and 50 become 43.1, 21.6 and
        // 10.8, rounded to 43, 22 and 11. Alpha stays 255.
        EXPECT_EQ(pixelAt(dark, 0), Color4B(43, 22, 11, 255)) << name;
        // The overlay follows the picture's alpha, so a shaded tile does not darken its clear
        // parts.
        EXPECT_EQ(pixelAt(dark, 4), kBackground) << name;
    }
}

// Two sprites use one program under the same name, yet their colours must stay apart. If they
// shared the state, the second write would replace the first and the tile would read back the
// other sprite's value.
TEST_F(CustomShaderManagerTest, ANodeSetsTheOverlayColourThroughItsOwnProgramState) {
    CustomShaderManager::Create();
    auto* tile = engine::Sprite::create();
    auto* other = engine::Sprite::create();
    tile->setGLProgramState(engine::GLProgramState::getOrCreateWithGLProgramName("OverlayPuzzleShader"));
    other->setGLProgramState(engine::GLProgramState::getOrCreateWithGLProgramName("OverlayPuzzleShader"));
    EXPECT_EQ(tile->getGLProgramState()->getGLProgram(), cached("OverlayPuzzleShader"));

    // Both values are written before either is read, since a shared state would show itself just
    // after the second write.
    tile->getGLProgramState()->setUniformVec4("u_overlayColor", {0.05f, 0.06f, 0.07f, 0.82f});
    other->getGLProgramState()->setUniformVec4("u_overlayColor", {1.f, 1.f, 1.f, 0.f});
    engine::Vec4 value;
    ASSERT_TRUE(tile->getGLProgramState()->getUniformVec4("u_overlayColor", &value));
    // The extra parentheses keep the commas inside the braces from being taken as macro argument
    // separators.
    EXPECT_EQ(value, (engine::Vec4{0.05f, 0.06f, 0.07f, 0.82f}));
    ASSERT_TRUE(other->getGLProgramState()->getUniformVec4("u_overlayColor", &value));
    EXPECT_EQ(value, (engine::Vec4{1.f, 1.f, 1.f, 0.f}));
}

}  // namespace
