// Anti-aliased textures: bilinear sampling and coverage-based edges; every other texture is sampled
// at the nearest texel with hard edges, and both are exact when drawn unscaled at whole pixels.

#include <gtest/gtest.h>

#include <set>

#include "RenderTestSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/Screenshot.h"

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using rendertest::kBlack;
using rendertest::kWhite;

namespace {

class SmoothSamplingTest : public ::testing::Test {
protected:
    /// Black and white stripes two texels wide, 8 x 8.
    static engine::Texture2D* stripes(bool smooth) {
        engine::Texture2D* texture =
            rendertest::makeTexture(8, 8, [](int x, int) { return (x / 2) % 2 ? kWhite : kBlack; });
        if (smooth) texture->setAntiAliasTexParameters();
        return texture;
    }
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
        std::set<int> out;
        rendertest::countPixels(renderer, [&](int, int, const Color4B& c) {
            out.insert(c.r);
            return false;
        });
        return out;
    }

    testsupport::EngineHarness mHarness;
};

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
    EXPECT_GT(grey.size(), 4u);  // ramps between the stripes
    // Ramps rise from black to white across each stripe boundary, one step per pixel.
    EXPECT_LT(smooth->readPixel(20 + 6, 40).r, smooth->readPixel(20 + 7, 40).r);
    EXPECT_LT(smooth->readPixel(20 + 7, 40).r, smooth->readPixel(20 + 8, 40).r);
    // A stripe's middle keeps the texel's colour.
    EXPECT_EQ(smooth->readPixel(20 + 3, 40), kBlack);
    EXPECT_EQ(smooth->readPixel(20 + 12, 40), kWhite);
}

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
    rendertest::countPixels(*hard, [&](int, int, const Color4B& c) { return hardSum += c.r, false; });
    rendertest::countPixels(*soft, [&](int, int, const Color4B& c) { return softSum += c.r, false; });
    EXPECT_NEAR(softSum / 255.0, 32.0 * 32.0, 32.0);
    EXPECT_NEAR(hardSum / 255.0, 32.0 * 32.0, 32.0);
}

TEST_F(SmoothSamplingTest, AtlasPicturesAreSmoothAndOthersNot) {
    engine::FileUtils::getInstance()->addSearchPath(testsupport::fixturesDir());
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlases/sample_atlas.plist"));
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame("page_red.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->getTexture(), nullptr);
    EXPECT_TRUE(frame->getTexture()->isAntialiased());
    EXPECT_FALSE(stripes(false)->isAntialiased());
}

}  // namespace
