// Anti-aliased textures: bilinear sampling and coverage-based edges; every other texture is sampled
// at the nearest texel with hard edges, and both are exact when drawn unscaled at whole pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/Screenshot.h"

using engine::Color4B;
using engine::SoftwareRenderer;
using engine::Sprite;
using engine::Vec2;
using rendertest::kBlack;
using rendertest::kWhite;

namespace {

class SmoothSamplingTest : public ::testing::Test {
protected:
    /// Black and white stripes two texels wide, 8 x 8.
    static engine::Texture2D* stripes(bool smooth) {
        // Columns 0, 1, 4 and 5 are black and 2, 3, 6 and 7 white. Inside a stripe two
        // neighbouring texels are equal, so even a blended sample there is pure black or white.
        engine::Texture2D* texture =
            rendertest::makeTexture(8, 8, [](int x, int) { return (x / 2) % 2 ? kWhite : kBlack; });
        if (smooth) texture->setAntiAliasTexParameters();
        return texture;
    }
    // Position and turn both refer to the bottom-left corner, which stays at (20, 20) whatever the
    // scale or rotation.
    static Sprite* place(engine::Texture2D* texture, float scale, float rotation) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(20.f, 20.f);
        sprite->setScale(scale);
        sprite->setRotation(rotation);
        return sprite;
    }
    /// The distinct grey levels of the red channel on the canvas.
    static std::set<int> levels(const engine::SoftwareRenderer& renderer) {
        // `countPixels` serves as a plain loop over the canvas here: the callback collects the
        // value and returns false, and the count is ignored.
        std::set<int> out;
        rendertest::countPixels(renderer, [&](int, int, const Color4B& c) {
            out.insert(c.r);
            return false;
        });
        return out;
    }

    testsupport::EngineHarness mHarness;
};

// Unscaled at a whole position, every pixel centre falls on a texel centre. Bilinear weights then
// pick a single texel and edge coverage is full, so both kinds must agree byte for byte. The blue
// background differs from both stripe colours, which makes the edges at x 19 and 28 checkable.
TEST_F(SmoothSamplingTest, UnscaledAtWholePixelsBothAreExact) {
    auto nearest = testsupport::screenshotNode(place(stripes(false), 1.f, 0.f), 60, 60, "sampling_exact_nearest",
                                               Color4B(0, 0, 255, 255));
    auto smooth = testsupport::screenshotNode(place(stripes(true), 1.f, 0.f), 60, 60, "sampling_exact_smooth",
                                              Color4B(0, 0, 255, 255));
    EXPECT_TRUE(nearest->getPixels() == smooth->getPixels());
    EXPECT_EQ(smooth->readPixel(20, 20), kBlack);
    EXPECT_EQ(smooth->readPixel(22, 27), kWhite);
    EXPECT_EQ(smooth->readPixel(19, 20), Color4B(0, 0, 255, 255));
    EXPECT_EQ(smooth->readPixel(28, 20), Color4B(0, 0, 255, 255));
}

TEST_F(SmoothSamplingTest, ScaledUpSmoothTexturesBlendNeighbouringTexels) {
    auto nearest = testsupport::screenshotNode(place(stripes(false), 4.f, 0.f), 80, 80, "sampling_scaled_nearest");
    EXPECT_EQ(levels(*nearest), (std::set<int>{0, 255}));
    auto smooth = testsupport::screenshotNode(place(stripes(true), 4.f, 0.f), 80, 80, "sampling_scaled_smooth");
    const std::set<int> grey = levels(*smooth);
    // Pure black and white make two levels. At four times the size, each boundary adds a ramp of
    // about four pixels between them.
    EXPECT_GT(grey.size(), 4u);  // ramps between the stripes
    // Ramps rise from black to white across each stripe boundary, one step per pixel.
    EXPECT_LT(smooth->readPixel(20 + 6, 40).r, smooth->readPixel(20 + 7, 40).r);
    // Pixel 7 has its centre at texel position 7.5 / 4 = 1.875, which is 0.375 of the way from the
    // centre of black texel 1 to that of white texel 2. Pixel 8 is at 0.625, and pixel 6 at 0.125.
    EXPECT_LT(smooth->readPixel(20 + 7, 40).r, smooth->readPixel(20 + 8, 40).r);
    // A stripe's middle keeps the texel's colour.
    EXPECT_EQ(smooth->readPixel(20 + 3, 40), kBlack);
    // Pixel 12 samples at 3.125, between the centres of texels 2 and 3. Both are white, so
    // blending changes nothing.
    EXPECT_EQ(smooth->readPixel(20 + 12, 40), kWhite);
}

// An all-white texture rules out blending between texels as a source of grey, so any level between
// 0 and 255 must come from edge coverage.
TEST_F(SmoothSamplingTest, TurnedSmoothSpritesGetSoftEdgesAndOthersHardOnes) {
    auto white = [](bool smooth) {
        engine::Texture2D* texture = rendertest::makeTexture(16, 16, [](int, int) { return kWhite; });
        if (smooth) texture->setAntiAliasTexParameters();
        return texture;
    };
    auto hard = testsupport::screenshotNode(place(white(false), 2.f, 30.f), 80, 80, "edges_hard");
    EXPECT_EQ(levels(*hard), (std::set<int>{0, 255}));
    auto soft = testsupport::screenshotNode(place(white(true), 2.f, 30.f), 80, 80, "edges_soft");
    EXPECT_GT(levels(*soft).size(), 10u);
    // The same area, give or take the edge pixels' fractions.
    int hardSum = 0, softSum = 0;
    // The comma expression adds the red value and then returns false, so this sums brightness
    // instead of counting pixels.
    rendertest::countPixels(*hard, [&](int, int, const Color4B& c) { return hardSum += c.r, false; });
    rendertest::countPixels(*soft, [&](int, int, const Color4B& c) { return softSum += c.r, false; });
    // Dividing by 255 turns the sum into an area in pixels: a 16 x 16 picture at scale 2 covers
    // 1024. The turned square stays inside the 80 x 80 canvas, so none of that area is cut off.
    EXPECT_NEAR(softSum / 255.0, 32.0 * 32.0, 32.0);
    EXPECT_NEAR(hardSum / 255.0, 32.0 * 32.0, 32.0);
}

// Loading the atlas has to switch anti-aliasing on by itself, while a texture built directly stays
// on nearest sampling. The search path comes first because the atlas is named relative to it.
TEST_F(SmoothSamplingTest, AtlasPicturesAreSmoothAndOthersNot) {
    engine::FileUtils::getInstance()->addSearchPath(testsupport::fixturesDir());
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlases/sample_atlas.plist"));
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame("page_red.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->getTexture(), nullptr);
    EXPECT_TRUE(frame->getTexture()->isAntialiased());
    EXPECT_FALSE(stripes(false)->isAntialiased());
}

// Edge cases of the sample area and the mapping, each drawn through the vector spans and pixel by
// pixel: a sample area one column wide at the texture's left edge (the vector path reads texel
// pairs, and must not step before the column), and a mapping so stretched that its positions leave
// the fixed-point range (sampled in float, clamped to the last column).
TEST_F(SmoothSamplingTest, NarrowSampleAreasAndHugeMappingsSampleInsideTheTexture) {
    // Blue acts as the alarm colour: red and the black background have no blue, so a single sample
    // that strays into a neighbouring column shows up in that channel.
    auto columns = [](int x, int) { return x == 0 ? rendertest::kRed : x == 7 ? kWhite : rendertest::kBlue; };
    engine::Texture2D* texture = rendertest::makeTexture(8, 8, columns);
    texture->setAntiAliasTexParameters();
    auto draw = [&](bool vector, float u1, bool firstColumn) {
        // The switch is static and so shared by every renderer. It is set before drawing and put
        // back to true afterwards, or later tests would run on the scalar path.
        engine::SoftwareRenderer::setVectorSmoothSpans(vector);
        SoftwareRenderer renderer(60, 40);
        renderer.clear(kBlack);
        engine::QuadCommand quad;
        quad.texture = texture;
        quad.blend = engine::BlendFunc::ALPHA_PREMULTIPLIED;
        const Vec2 at[4] = {{5.3f, 4.6f}, {7.1f, 35.2f}, {53.9f, 33.4f}, {52.1f, 2.8f}};  // turned a little
        // A `u1` of 5000 spreads 5000 * 8 = 40000 texels over some 47 pixels, so practically the
        // whole quad lies past the last column and must come out white.
        const float uv[4][2] = {{0.f, 1.f}, {0.f, 0.f}, {u1, 0.f}, {u1, 1.f}};
        for (int i = 0; i < 4; ++i) {
            quad.corners[i].position = at[i];
            quad.corners[i].color = kWhite;
            quad.corners[i].u = uv[i][0], quad.corners[i].v = uv[i][1];
        }
        if (firstColumn) {
            // The rectangle runs from u 0 to 0.125, one column of the eight, over the full height.
            // The quad still maps u from 0 to 1, so most pixels ask for texels outside it and have
            // to be clamped to red.
            const float rect[4] = {0.f, 0.f, 0.125f, 1.f};
            std::copy(std::begin(rect), std::end(rect), std::begin(quad.sampleRect));
        }
        renderer.drawQuad(quad);
        renderer.render();
        engine::SoftwareRenderer::setVectorSmoothSpans(true);
        return renderer.getPixels();
    };
    struct Case {
        const char* name;
        float u1;
        bool firstColumn;
        Color4B inside;  ///< the colour of the quad's inner pixels
    };
    const Case cases[] = {{"first column stretched", 1.f, true, rendertest::kRed},
                          {"mapping past the fixed-point range", 5000.f, false, kWhite}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> vector = draw(true, c.u1, c.firstColumn), scalar = draw(false, c.u1, c.firstColumn);
        EXPECT_TRUE(vector == scalar) << c.name;
        int inside = 0, blue = 0;
        for (size_t i = 0; i < scalar.size(); i += 4) {
            inside += Color4B(scalar[i], scalar[i + 1], scalar[i + 2], scalar[i + 3]) == c.inside;
            blue += scalar[i + 2] != 0;
        }
        // The quad's area is about 1435 pixels. The limit leaves room for the partly covered
        // pixels along its edges, which don't have the exact colour.
        EXPECT_GT(inside, 1200) << c.name;  // about 47 x 30 inner pixels
        if (c.firstColumn) {
            EXPECT_EQ(blue, 0) << c.name << ": a sample outside the first column";
        }
    }
}

// Random quads, triangles and pieces on anti-aliased textures, over random backgrounds, drawn once
// through the vector spans and once pixel by pixel: the pictures must be the same to the bit.
TEST_F(SmoothSamplingTest, VectorSpansGiveTheScalarPathsPixels) {
    if (!engine::SoftwareRenderer::hasVectorSmoothSpans()) GTEST_SKIP() << "no vector spans on this processor";
    // A fixed seed repeats the same shapes on each run, so a shape number in a failure can be
    // reproduced. Adding or removing a call to `next` changes everything drawn after it.
    unsigned seed = 31;
    auto next = [&seed](unsigned range) {
        // Unsigned overflow wraps, which the generator relies on. The shift drops the lowest bits,
        // which repeat after short cycles. `range` must not be 0.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    auto unit = [&] { return static_cast<float>(next(10001)) / 10000.f; };
    constexpr int kFrame = 72;
    // Raw premultiplied texels: runs of clear and opaque between partial ones.
    const int tw = 13 + static_cast<int>(next(20)), th = 9 + static_cast<int>(next(20));
    std::vector<uint8_t> texels(static_cast<size_t>(tw) * th * 4);
    for (int i = 0; i < tw * th; ++i) {
        // Of every twenty texels five are clear, five opaque and ten random, so spans keep
        // crossing between these kinds.
        const unsigned kind = (i / 5) % 4;
        const auto a = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : next(256));
        // Colour is drawn from 0 to `a`, as premultiplied data requires: no channel may exceed its
        // alpha, and a clear texel is all zero.
        for (int c = 0; c < 3; ++c) texels[i * 4 + c] = static_cast<uint8_t>(a ? next(a + 1u) : 0);
        texels[i * 4 + 3] = a;
    }
    engine::Texture2D texture;
    texture.initWithData(texels.data(), tw, th, true);
    texture.setAntiAliasTexParameters();

    const engine::BlendFunc blends[] = {engine::BlendFunc::ALPHA_PREMULTIPLIED,
                                        engine::BlendFunc::ALPHA_NON_PREMULTIPLIED};
    int differing = 0, painted = 0;
    for (int shape = 0; shape < 300; ++shape) {
        engine::QuadCommand quad;
        quad.texture = &texture;
        quad.blend = blends[next(2)];
        const float angle = unit() * 6.2831853f, scale = 0.3f + unit() * 4.f, stretch = 0.5f + unit() * 1.5f;
        const float w = static_cast<float>(tw) * scale, h = static_cast<float>(th) * scale * stretch;
        const Vec2 centre(8.f + unit() * (kFrame - 16), 8.f + unit() * (kFrame - 16));
        const float ca = std::cos(angle), sa = std::sin(angle);
        const Vec2 local[4] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
        // A part of the texture, sometimes the whole.
        const float u0 = next(3) ? 0.f : unit() * 0.4f, u1 = next(3) ? 1.f : 0.6f + unit() * 0.4f;
        // A range starts at 0.4 at the latest and ends at 0.6 at the earliest, so it is never
        // empty or reversed.
        const float v0 = next(3) ? 0.f : unit() * 0.4f, v1 = next(3) ? 1.f : 0.6f + unit() * 0.4f;
        const float uv[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        const bool tinted = next(2) == 0, faded = next(4) == 0;
        const engine::Color4B colour = tinted ? engine::Color4B(static_cast<uint8_t>(next(256)), 200, 255, 255)
                                              : engine::Color4B(255, 255, 255, 255);
        for (int i = 0; i < 4; ++i) {
            Vec2 p = local[i];
            if (next(8) == 0) p = p + Vec2(unit() * 3.f, unit() * 3.f);  // not a parallelogram: two triangles
            // The corner is turned about the quad's own centre first and moved into place
            // afterwards. Large quads may reach past the frame, which exercises clipping at its
            // borders too.
            quad.corners[i].position = centre + Vec2(p.x * ca - p.y * sa, p.x * sa + p.y * ca);
            quad.corners[i].color = faded ? engine::Color4B(90, 60, 30, 120) : colour;
            quad.corners[i].u = uv[i][0];
            quad.corners[i].v = uv[i][1];
        }
        quad.hardEdges = static_cast<uint8_t>(next(16));
        if (next(2)) {
            quad.sampleRect[0] = u0, quad.sampleRect[1] = v0, quad.sampleRect[2] = u1, quad.sampleRect[3] = v1;
        }
        std::vector<uint8_t> background(static_cast<size_t>(kFrame) * kFrame * 4);
        // Alpha is random as well, so a background colour may exceed its alpha, and both paths
        // must treat even those bytes alike.
        for (auto& byte : background) byte = static_cast<uint8_t>(next(256));
        const bool clipped = next(4) == 0;
        // All random choices are made before this lambda. A call to `next` inside it would give
        // the two runs different pictures.
        auto draw = [&](bool vector) {
            engine::SoftwareRenderer::setVectorSmoothSpans(vector);
            SoftwareRenderer renderer(kFrame, kFrame);
            renderer.getPixels() = background;
            if (clipped) {
                // A round-ish mask: a turned square stencil.
                renderer.beginStencil();
                engine::QuadCommand stencil;
                const Vec2 at[4] = {{36, 4}, {4, 36}, {36, 68}, {68, 36}};
                for (int i = 0; i < 4; ++i) stencil.corners[i].position = at[i], stencil.corners[i].color = kWhite;
                renderer.drawQuad(stencil);
                renderer.endStencil(1.f, false);
            }
            renderer.drawQuad(quad);
            if (clipped) renderer.popStencil();
            renderer.render();
            // The pair holds its own copy of the pixels, since the renderer ends with the lambda.
            return std::make_pair(renderer.getPixels(), renderer.getPixelsWritten());
        };
        const auto [vector, vectorCount] = draw(true);
        const auto [scalar, scalarCount] = draw(false);
        engine::SoftwareRenderer::setVectorSmoothSpans(true);
        // The count catches what the bytes can't: a pixel written by one path only, with the
        // colour it already had.
        EXPECT_EQ(vectorCount, scalarCount) << "shape " << shape;
        painted += static_cast<int>(scalarCount);
        for (size_t i = 0; i < vector.size(); i += 4) {
            if (std::memcmp(&vector[i], &scalar[i], 4) == 0) continue;
            // Only the first five differences are reported in detail; the rest are still counted
            // for the check at the end.
            if (++differing <= 5)
                ADD_FAILURE() << "shape " << shape << " pixel " << (i / 4) % kFrame << "," << (i / 4) / kFrame
                              << ": vector " << Color4B(vector[i], vector[i + 1], vector[i + 2], vector[i + 3])
                              << ", scalar " << Color4B(scalar[i], scalar[i + 1], scalar[i + 2], scalar[i + 3]);
        }
    }
    EXPECT_EQ(differing, 0);
    // Guards against an empty success: if the shapes missed the frame or were all clipped away,
    // both paths would agree without painting anything.
    EXPECT_GT(painted, 100000);
}

}  // namespace
