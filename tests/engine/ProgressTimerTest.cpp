// Progress timers: which part of the sprite a bar or a radial sweep shows, and the actions that move it.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/actions/ActionProgressTimer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"

using engine::Color3B;
using engine::Color4B;
using engine::ProgressFromTo;
using engine::ProgressTimer;
using engine::ProgressTo;
using engine::SoftwareRenderer;
using engine::Sprite;
using engine::Vec2;
using rendertest::kBlack;
using rendertest::kWhite;

namespace {

constexpr int kSide = 40;  // the sprite covers [10, 50) x [10, 50) of a 60 x 60 picture

class ProgressTimerTest : public ::testing::Test {
protected:
    ProgressTimer* makeTimer() {
        Sprite* sprite =
            Sprite::createWithTexture(rendertest::makeTexture(kSide, kSide, [](int, int) { return kWhite; }));
        ProgressTimer* timer = ProgressTimer::create(sprite);
        timer->setPosition(30.f, 30.f);
        return timer;
    }
    /// Whether the sprite shows at a point given in the sprite's unit square.
    bool shows(float s, float t) const {
        return mRenderer.readPixel(10 + static_cast<int>(s * kSide), 10 + static_cast<int>(t * kSide)) == kWhite;
    }
    int shown() const {
        return rendertest::countPixels(mRenderer, [](int, int, const Color4B& c) { return c == kWhite; });
    }

    testsupport::EngineHarness mHarness{{60.f, 60.f}, {60.f, 60.f}};
    SoftwareRenderer mRenderer{60, 60};
};

struct CoverageCase {
    const char* name;
    ProgressTimer::Type type;
    Vec2 midpoint;
    Vec2 rate;
    bool reverse;
    float percentage;
    int expectedPixels;
    std::vector<Vec2> shownPoints;
    std::vector<Vec2> hiddenPoints;
};

void PrintTo(const CoverageCase& c, std::ostream* out) { *out << c.name; }

class ProgressCoverageTest : public ProgressTimerTest, public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(ProgressCoverageTest, ShowsTheExpectedPartOfTheSprite) {
    const CoverageCase& c = GetParam();
    ProgressTimer* timer = makeTimer();
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    timer->setPercentage(c.percentage);
    rendertest::drawFrame(mRenderer, timer);
    EXPECT_NEAR(shown(), c.expectedPixels, kSide) << c.name;
    for (const Vec2& p : c.shownPoints) EXPECT_TRUE(shows(p.x, p.y)) << c.name << " at " << p.x << "," << p.y;
    for (const Vec2& p : c.hiddenPoints) EXPECT_FALSE(shows(p.x, p.y)) << c.name << " at " << p.x << "," << p.y;
    EXPECT_EQ(
        rendertest::countPixels(mRenderer, [](int, int, const Color4B& px) { return px != kWhite && px != kBlack; }),
        0);
}

using Type = ProgressTimer::Type;
constexpr int kAll = kSide * kSide;
const std::vector<Vec2> kLeft{{0.1f, 0.5f}, {0.4f, 0.1f}, {0.4f, 0.9f}};
const std::vector<Vec2> kRight{{0.9f, 0.5f}, {0.6f, 0.1f}, {0.6f, 0.9f}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ProgressCoverageTest,
    ::testing::Values(
        CoverageCase{"bar_from_left_half", Type::BAR, {0.f, 0.5f}, {1.f, 0.f}, false, 50.f, kAll / 2, kLeft, kRight},
        CoverageCase{"bar_from_left_reversed", Type::BAR, {0.f, 0.5f}, {1.f, 0.f}, true, 50.f, kAll / 2, kRight, kLeft},
        CoverageCase{"bar_from_bottom_quarter",
                     Type::BAR,
                     {0.5f, 0.f},
                     {0.f, 1.f},
                     false,
                     25.f,
                     kAll / 4,
                     {{0.1f, 0.1f}, {0.9f, 0.2f}},
                     {{0.5f, 0.3f}, {0.5f, 0.9f}}},
        CoverageCase{"bar_from_centre_both_axes",
                     Type::BAR,
                     {0.5f, 0.5f},
                     {1.f, 1.f},
                     false,
                     50.f,
                     kAll / 4,
                     {{0.5f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.7f}},
                     {{0.2f, 0.5f}, {0.5f, 0.8f}}},
        CoverageCase{"bar_full", Type::BAR, {0.f, 0.5f}, {1.f, 0.f}, false, 100.f, kAll, kLeft, {}},
        CoverageCase{"bar_clamped_above", Type::BAR, {0.f, 0.5f}, {1.f, 0.f}, false, 250.f, kAll, kRight, {}},
        CoverageCase{"bar_clamped_below", Type::BAR, {0.f, 0.5f}, {1.f, 0.f}, false, -20.f, 0, {}, kLeft},
        CoverageCase{"radial_half", Type::RADIAL, {0.5f, 0.5f}, {1.f, 1.f}, false, 50.f, kAll / 2, kRight, kLeft},
        CoverageCase{"radial_quarter",
                     Type::RADIAL,
                     {0.5f, 0.5f},
                     {1.f, 1.f},
                     false,
                     25.f,
                     kAll / 4,
                     {{0.7f, 0.7f}, {0.55f, 0.95f}},
                     {{0.3f, 0.7f}, {0.7f, 0.3f}, {0.3f, 0.3f}}},
        CoverageCase{
            "radial_half_reversed", Type::RADIAL, {0.5f, 0.5f}, {1.f, 1.f}, true, 50.f, kAll / 2, kLeft, kRight},
        CoverageCase{"radial_eighth_reversed",
                     Type::RADIAL,
                     {0.5f, 0.5f},
                     {1.f, 1.f},
                     true,
                     12.5f,
                     kAll / 8,
                     {{0.4f, 0.9f}},
                     {{0.6f, 0.9f}, {0.1f, 0.6f}}},
        CoverageCase{"radial_three_quarters_off_centre",
                     Type::RADIAL,
                     {0.25f, 0.5f},
                     {1.f, 1.f},
                     false,
                     75.f,
                     kAll * 7 / 8,
                     {{0.9f, 0.9f}, {0.5f, 0.1f}, {0.1f, 0.1f}},
                     {{0.1f, 0.9f}}},
        CoverageCase{"radial_full", Type::RADIAL, {0.5f, 0.5f}, {1.f, 1.f}, false, 100.f, kAll, kLeft, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTimerTest, SettersClampAndTheTimerTakesTheSpritesSize) {
    ProgressTimer* timer = makeTimer();
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getContentSize(), engine::Size(kSide, kSide));
    timer->setPercentage(140.f);
    EXPECT_EQ(timer->getPercentage(), 100.f);
    timer->setPercentage(-3.f);
    EXPECT_EQ(timer->getPercentage(), 0.f);
    timer->setPercentage(std::nanf(""));
    EXPECT_EQ(timer->getPercentage(), 0.f);
    timer->setMidpoint(Vec2(-1.f, 2.f));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.f, 1.f));
    timer->setBarChangeRate(Vec2(3.f, -1.f));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1.f, 0.f));
}

TEST_F(ProgressTimerTest, TheTimersColourAndOpacityTintTheSprite) {
    ProgressTimer* timer = makeTimer();
    timer->setType(ProgressTimer::Type::BAR);
    timer->setPercentage(100.f);
    timer->setColor(Color3B(163, 136, 109));
    rendertest::drawFrame(mRenderer, timer);
    EXPECT_TRUE(rendertest::near(mRenderer.readPixel(30, 30), Color4B(163, 136, 109, 255), 1));
    timer->setOpacity(100);
    rendertest::drawFrame(mRenderer, timer);
    EXPECT_TRUE(rendertest::near(mRenderer.readPixel(30, 30), Color4B(64, 53, 43, 255), 1));
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentageOverTheirDuration) {
    auto* scene = engine::Scene::create();
    ProgressTimer* timer = makeTimer();
    timer->setPercentage(20.f);
    scene->addChild(timer);
    mHarness.runScene(scene);
    timer->runAction(ProgressTo::create(1.f, 80.f));
    mHarness.step(0.125f);  // the start frame: the first step advances by 0
    mHarness.runFor(0.5f, 0.125f);
    EXPECT_NEAR(timer->getPercentage(), 50.f, 1e-3f);
    mHarness.runFor(0.5f, 0.125f);
    EXPECT_NEAR(timer->getPercentage(), 80.f, 1e-3f);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);

    engine::RefPtr<ProgressFromTo> there = ProgressFromTo::create(2.f, 100.f, 0.f);
    timer->runAction(there->reverse());
    mHarness.step(0.25f);
    mHarness.runFor(0.5f, 0.25f);
    EXPECT_NEAR(timer->getPercentage(), 25.f, 1e-3f);
    timer->stopAllActions();
    timer->runAction(there->clone());
    mHarness.step(1.5f);
    mHarness.step(1.5f);
    EXPECT_NEAR(timer->getPercentage(), 25.f, 1e-3f);
    EXPECT_EQ(ProgressTo::create(1.f, 5.f)->reverse(), nullptr);
}

}  // namespace
