// Pixel tests of what the software renderer paints for a node's shader program: overlay programs
// mix the picture towards their overlay colour, shape programs draw a silhouette, and every other
// program draws as the default one. Expected pixels come from the programs' maths in floating
// point, composited over the background, so the renderer's integer arithmetic is checked against it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"

using engine::Color3B;
using engine::Color4B;
using engine::GLProgram;
using engine::GLProgramState;
using engine::PaintMode;
using engine::SoftwareRenderer;
using engine::Sprite;
using engine::Vec4;
using rendertest::near;

namespace {

// At four times its size the picture covers x 8 to 55 and y 8 to 23. That leaves a background
// margin on every side, and room for a second picture stacked on top of the first at y 24 to 39.
constexpr int kCanvasW = 72, kCanvasH = 48;
constexpr float kScale = 4.f;
constexpr int kLeft = 8, kBottom = 8;  // where the picture's bottom-left lands
const Color4B kBackground(40, 80, 120, 255);

// The picture: three columns of 4 x 4 texels, opaque, half transparent and clear.
constexpr int kTexW = 12, kTexH = 4;
// The middle column is the one whose stored bytes depend on the alpha convention: at alpha 255
// both conventions give the same bytes, and the clear column is zero in either.
const Color4B kColumns[3] = {{200, 100, 50, 255}, {60, 180, 220, 128}, {0, 0, 0, 0}};

// Builds the picture in the asked alpha convention. The rows are all alike, so no test depends on
// which way up the texture is stored.
engine::Texture2D* columnTexture(bool premultiplied) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kTexW) * kTexH * 4);
    for (int y = 0; y < kTexH; ++y) {
        for (int x = 0; x < kTexW; ++x) {
            const Color4B c = kColumns[x / 4];
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kTexW + x) * 4];
            // Premultiplied texels are truncated, not rounded: in the middle column 60 * 128 / 255
            // is stored as 30 and 220 as 110. This loss is part of why comparisons with the
            // floating-point result need a tolerance.
            const int scale = premultiplied ? c.a : 255;
            p[0] = static_cast<uint8_t>(c.r * scale / 255);
            p[1] = static_cast<uint8_t>(c.g * scale / 255);
            p[2] = static_cast<uint8_t>(c.b * scale / 255);
            p[3] = c.a;
        }
    }
    // The autorelease pool takes over the creation reference, so the caller doesn't release the
    // texture, and whoever needs it for longer has to retain it.
    auto* texture = new engine::Texture2D();
    texture->initWithData(rgba.data(), kTexW, kTexH, premultiplied);
    texture->autorelease();
    return texture;
}

/// The centre of column `i` on the canvas.
int columnX(int i) { return kLeft + static_cast<int>((i * 4 + 2) * kScale); }
// Halfway up the picture, at y 16. With the column centres at x 16, 32 and 48, each probe lies
// well inside a column 16 pixels wide, so rounding at an edge can't change which texel is read.
constexpr int kRowY = kBottom + static_cast<int>(kTexH * kScale / 2);

/// What the program computes for one texel (straight colour, 0..1), composited over `background`
/// as the blend would, rounded to the framebuffer's bytes. The straight-alpha blend, as GL's, also
/// scales the alpha it writes by the alpha.
Color4B expected(PaintMode mode, const Vec4& overlay, const Color4B& texel, const Color3B& color, uint8_t opacity,
                 bool premultiplied, const Color4B& background) {
    const float t[3] = {texel.r / 255.f, texel.g / 255.f, texel.b / 255.f};
    const float v[3] = {color.r / 255.f, color.g / 255.f, color.b / 255.f};
    const float o[3] = {overlay.x, overlay.y, overlay.z};
    // Texel alpha and node opacity multiply into a single coverage value, whatever the program. A
    // silhouette therefore still follows the picture's outline and fades with the node.
    const float alpha = texel.a / 255.f * (opacity / 255.f);
    std::array<float, 4> out{};
    const float bg[4] = {background.r / 255.f, background.g / 255.f, background.b / 255.f, background.a / 255.f};
    for (int c = 0; c < 3; ++c) {
        float rgb = t[c] * v[c];
        // The overlay is mixed in after the tint and before the alpha. Half red over an untinted
        // 200 gives 200 + (255 - 200) * 0.5, or 228 after rounding, while 100 falls to 50.
        if (mode == PaintMode::OVERLAY) rgb = rgb + (o[c] - rgb) * overlay.w;
        if (mode == PaintMode::SHAPE) rgb = v[c];
        out[c] = rgb * alpha + bg[c] * (1.f - alpha);
    }
    // Over an opaque background a half-transparent texel (128) leaves alpha at 255 when
    // premultiplied, but at 0.252 + 0.498 = 0.75, or 191, with straight alpha.
    out[3] = (premultiplied ? alpha : alpha * alpha) + bg[3] * (1.f - alpha);
    auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    return {byte(out[0]), byte(out[1]), byte(out[2]), byte(out[3])};
}

enum class Path { SPRITE_QUAD, TRIANGLES };

// GoogleTest finds this by argument-dependent lookup when it prints a test's parameters, so it has
// to stay in the same namespace as the enum.
void PrintTo(Path path, std::ostream* out) { *out << (path == Path::SPRITE_QUAD ? "sprite quad" : "triangles"); }

class ShaderPaintTest : public ::testing::Test {
protected:
    // Gives back the reference that `new` created for each program. This runs before the fixture's
    // members are destroyed, so the harness is still up.
    void TearDown() override {
        for (GLProgram* program : mPrograms) program->release();
    }

    // Each call makes a fresh program and records it for TearDown. Callers must not release the
    // result themselves.
    GLProgram* program(PaintMode mode) {
        auto* p = new GLProgram();
        p->setPaintMode(mode);
        mPrograms.push_back(p);
        return p;
    }

    /// A state on a program of `mode`, with the overlay colour when given.
    GLProgramState* state(PaintMode mode, std::optional<Vec4> overlay) {
        GLProgramState* s = GLProgramState::create(program(mode));
        if (overlay) s->setUniformVec4(GLProgram::UNIFORM_NAME_OVERLAY_COLOR, *overlay);
        return s;
    }

    // With the anchor at the bottom-left corner, the position is exactly where that corner lands,
    // and scaling grows the picture up and to the right from there.
    static Sprite* picture(bool premultiplied, const Color3B& color, uint8_t opacity) {
        Sprite* sprite = Sprite::createWithTexture(columnTexture(premultiplied));
        sprite->setAnchorPoint(0.f, 0.f);
        sprite->setPosition(kLeft, kBottom);
        sprite->setScale(kScale);
        sprite->setColor(color);
        sprite->setOpacity(opacity);
        return sprite;
    }

    /// Draws the picture with `programState` through `path`: the sprite's own quad, or the same
    /// rectangle handed over as two triangles.
    void draw(SoftwareRenderer& renderer, Path path, GLProgramState* programState, bool premultiplied,
              const Color3B& color, uint8_t opacity, const Color4B& background) {
        Sprite* sprite = picture(premultiplied, color, opacity);
        sprite->setGLProgramState(programState);
        if (path == Path::SPRITE_QUAD) {
            rendertest::drawFrame(renderer, sprite, background);
            return;
        }
        // The sprite itself isn't drawn on this path; it only supplies its corners, texture, blend
        // and program state. The state must already be set on the sprite, since the triangles take
        // it from the filled quad.
        engine::QuadCommand quad;
        sprite->fillQuad(sprite->nodeToParentTransform(), &quad);
        const engine::Vertex& bl = quad.corners[0];
        const engine::Vertex& tl = quad.corners[1];
        const engine::Vertex& tr = quad.corners[2];
        const engine::Vertex& br = quad.corners[3];
        // Both triangles share the diagonal from bottom-left to top-right. Together they should
        // cover each pixel of the rectangle once; a double hit on the diagonal would show up in
        // the faded cases.
        const engine::Vertex vertices[6] = {bl, tl, tr, bl, tr, br};
        engine::TrianglesCommand triangles;
        triangles.texture = quad.texture;
        // The command holds a pointer to the local array, which therefore has to stay alive until
        // render() has returned.
        triangles.vertices = vertices;
        triangles.vertexCount = 6;
        triangles.blend = quad.blend;
        triangles.programState = quad.programState;
        renderer.clear(background);
        renderer.drawTriangles(triangles);
        renderer.render();
    }

    testsupport::EngineHarness mHarness{{200.f, 160.f}, {200.f, 160.f}};
    std::vector<GLProgram*> mPrograms;
};

// --- overlay and shape programs paint what their maths says -------------------------------------

struct PaintCase {
    const char* name;
    PaintMode mode;
    Vec4 overlay;
    Color3B color;
    uint8_t opacity;
    bool premultiplied;
};

void PrintTo(const PaintCase& c, std::ostream* out) { *out << c.name; }

class ShaderPaintCaseTest : public ShaderPaintTest,
                            public ::testing::WithParamInterface<std::tuple<PaintCase, Path>> {};

// One opaque, one half-transparent and one clear texel are probed for every case, so a wrong order
// of tinting, mixing and blending shows in at least one column. The tolerance of 2 absorbs the
// integer rounding.
TEST_P(ShaderPaintCaseTest, EachColumnShowsTheProgramsColourOverTheBackground) {
    const auto& [c, path] = GetParam();
    SoftwareRenderer renderer(kCanvasW, kCanvasH);
    draw(renderer, path, state(c.mode, c.overlay), c.premultiplied, c.color, c.opacity, kBackground);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(renderer.readPixel(columnX(i), kRowY),
                         expected(c.mode, c.overlay, kColumns[i], c.color, c.opacity, c.premultiplied, kBackground),
                         2));
    }
    // Outside the picture the background is untouched.
    EXPECT_EQ(renderer.readPixel(kLeft - 1, kRowY), kBackground);
    EXPECT_EQ(renderer.readPixel(columnX(0), kBottom - 1), kBackground);
}

// The shape rows leave the overlay empty because `expected` ignores it for that mode.
// "OverlayShadedStraightAlpha" mixes 200/255 of black, which keeps 55/255 of the picture: 200
// becomes 43 in the opaque column.
const PaintCase kPaintCases[] = {
    {"OverlayHalfRed", PaintMode::OVERLAY, {1.f, 0.f, 0.f, 0.5f}, {255, 255, 255}, 255, true},
    {"OverlayFullBlue", PaintMode::OVERLAY, {0.f, 0.f, 1.f, 1.f}, {255, 255, 255}, 255, true},
    {"OverlayDimTintedAndFaded", PaintMode::OVERLAY, {0.05f, 0.06f, 0.07f, 0.82f}, {255, 200, 100}, 160, true},
    {"OverlayShadedStraightAlpha", PaintMode::OVERLAY, {0.f, 0.f, 0.f, 200.f / 255.f}, {255, 255, 255}, 255, false},
    {"ShapeBadge", PaintMode::SHAPE, {}, {202, 180, 154}, 255, true},
    {"ShapeFaded", PaintMode::SHAPE, {}, {202, 180, 154}, 128, true},
    {"ShapeWhite", PaintMode::SHAPE, {}, {255, 255, 255}, 255, true},
    {"ShapeStraightAlpha", PaintMode::SHAPE, {}, {202, 180, 154}, 200, false},
};

// Eight cases times two paths give sixteen tests, named like "ShapeFaded_Quad". GoogleTest accepts
// only letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Programs, ShaderPaintCaseTest,
                         ::testing::Combine(::testing::ValuesIn(kPaintCases),
                                            ::testing::Values(Path::SPRITE_QUAD, Path::TRIANGLES)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Path::SPRITE_QUAD ? "_Quad" : "_Triangles");
                         });

TEST_F(ShaderPaintTest, AnOverlayKeepsThePicturesOutlineOnAClearCanvas) {
    SoftwareRenderer renderer(kCanvasW, kCanvasH);
    draw(renderer, Path::SPRITE_QUAD, state(PaintMode::OVERLAY, Vec4{1.f, 0.f, 0.f, 0.5f}), true, {255, 255, 255}, 255,
         rendertest::kClear);
    EXPECT_TRUE(near(renderer.readPixel(columnX(0), kRowY), {228, 50, 25, 255}, 1));  // halfway to red
    EXPECT_TRUE(near(renderer.readPixel(columnX(1), kRowY), {79, 45, 55, 128}, 1));   // the same, premultiplied
    // Where the picture is clear nothing is drawn, however strong the overlay.
    EXPECT_EQ(renderer.readPixel(columnX(2), kRowY), rendertest::kClear);
    // In a premultiplied framebuffer a pixel of alpha 0 must have no colour either. A pixel that
    // breaks this means the overlay was added without being scaled by the texel's alpha.
    EXPECT_EQ(rendertest::countPixels(renderer, [](int, int, const Color4B& p) { return p.a == 0 && p.r + p.g + p.b; }),
              0);
}

// A colour layer has no texture, so the vertex colour alone enters the maths. Green mixed halfway
// to red is (128, 128, 0), while the shape stays pure green although its state carries the same
// overlay uniform.
TEST_F(ShaderPaintTest, WithoutAPictureTheOverlayMixesTheColourAndTheShapeIsTheColour) {
    struct Case {
        PaintMode mode;
        Color4B expected;
    };
    for (const Case& c : {Case{PaintMode::OVERLAY, {128, 128, 0, 255}}, Case{PaintMode::SHAPE, {0, 255, 0, 255}}}) {
        auto* layer = engine::LayerColor::create({0, 255, 0, 255}, 16.f, 16.f);
        layer->setGLProgramState(state(c.mode, Vec4{1.f, 0.f, 0.f, 0.5f}));
        SoftwareRenderer renderer(kCanvasW, kCanvasH);
        rendertest::drawFrame(renderer, layer, kBackground);
        EXPECT_TRUE(near(renderer.readPixel(8, 8), c.expected, 1)) << static_cast<int>(c.mode);
        // The layer is 16 pixels wide, so x 20 lies beyond its right edge.
        EXPECT_EQ(renderer.readPixel(20, 8), kBackground);
    }
}

// --- programs that change nothing draw exactly as the default one ---------------------------------

TEST_F(ShaderPaintTest, NoOverlayStrengthAndUnknownProgramsDrawExactlyAsTheDefault) {
    // The custom program is registered by name because its state is looked up through the cache
    // below, as a node asking for a program by name would do.
    auto* cache = engine::GLProgramCache::getInstance();
    GLProgram* custom = program(PaintMode::TEXTURED);
    cache->addGLProgram(custom, "SomeOtherShader");
    struct Case {
        const char* name;
        GLProgramState* state;
    };
    // A strength of -3 has to count as none: put straight into the mixing formula it would push
    // colours away from red instead of leaving them alone.
    const Case cases[] = {
        {"overlay of no strength", state(PaintMode::OVERLAY, Vec4{1.f, 1.f, 1.f, 0.f})},
        {"overlay never set", state(PaintMode::OVERLAY, std::nullopt)},
        {"overlay strength below zero", state(PaintMode::OVERLAY, Vec4{1.f, 0.f, 0.f, -3.f})},
        {"a program of the game's own", GLProgramState::getOrCreateWithGLProgramName("SomeOtherShader")},
        {"a name the cache lacks", GLProgramState::getOrCreateWithGLProgramName("NotLoaded")},
        {"the default sprite program",
         GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP)},
    };
    for (bool premultiplied : {true, false}) {
        for (Path path : {Path::SPRITE_QUAD, Path::TRIANGLES}) {
            SoftwareRenderer reference(kCanvasW, kCanvasH);
            // A null program state stands for the default drawing. The reference is redrawn for
            // each alpha convention and path, because those change the blending and the
            // rasterising by themselves.
            draw(reference, path, nullptr, premultiplied, {230, 120, 60}, 190, kBackground);
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                SoftwareRenderer renderer(kCanvasW, kCanvasH);
                draw(renderer, path, c.state, premultiplied, {230, 120, 60}, 190, kBackground);
                // No tolerance here: the whole framebuffer has to match, so a program without
                // effect may not even round differently.
                EXPECT_TRUE(renderer.getPixels() == reference.getPixels());
            }
        }
    }
}

// Both states share one program, and the overlay colour belongs to the state. If it were kept per
// program, or both sprites were drawn with one state's value, the lower sprite would lose its red
// or the upper one would gain it.
TEST_F(ShaderPaintTest, EachNodeIsPaintedWithItsOwnOverlayColour) {
    GLProgram* overlay = program(PaintMode::OVERLAY);
    Sprite* red = picture(true, {255, 255, 255}, 255);
    Sprite* plain = picture(true, {255, 255, 255}, 255);
    red->setGLProgramState(GLProgramState::create(overlay));
    plain->setGLProgramState(GLProgramState::create(overlay));
    red->getGLProgramState()->setUniformVec4(GLProgram::UNIFORM_NAME_OVERLAY_COLOR, {1.f, 0.f, 0.f, 1.f});
    plain->getGLProgramState()->setUniformVec4(GLProgram::UNIFORM_NAME_OVERLAY_COLOR, {1.f, 0.f, 0.f, 0.f});
    // Moves the second picture up by its drawn height of 16, so the two touch without overlapping
    // and its probe row is y 32.
    plain->setPositionY(kBottom + kTexH * kScale);
    engine::Node* root = engine::Node::create();
    root->addChild(red);
    root->addChild(plain);
    SoftwareRenderer renderer(kCanvasW, kCanvasH);
    rendertest::drawFrame(renderer, root, kBackground);
    EXPECT_TRUE(near(renderer.readPixel(columnX(0), kRowY), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(near(renderer.readPixel(columnX(0), kRowY + kTexH * kScale), {200, 100, 50, 255}, 1));
}

}  // namespace
