// The nine-slice sprite: corners keep their pixels, edges and centre stretch, drawn through the
// software renderer.

#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"

using engine::Color4B;
using engine::EditBox;
using engine::Rect;
using engine::Scale9Sprite;
using engine::Size;
using engine::Vec2;
using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;

namespace {

// The test library builds a new fixture object for each test, so each one gets its own harness.
// The helpers give every piece a colour by kind, which lets a single pixel tell whether a corner,
// an edge or the centre drew it.
class Scale9SpriteTest : public ::testing::Test {
protected:
    /// 30 x 30: blue 10 x 10 corners, red edges, green centre.
    static engine::SpriteFrame* panelFrame() {
        engine::Texture2D* texture = rendertest::makeTexture(30, 30, [](int x, int y) {
            // Columns 0 to 9 and 20 to 29 count as edge, and rows likewise. Both true gives a
            // corner, exactly one an edge piece, neither the centre: (5, 25) is blue, (5, 15) red
            // and (15, 15) green.
            const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            return edgeX && edgeY ? kBlue : (edgeX || edgeY ? kRed : kGreen);
        });
        return engine::SpriteFrame::createWithTexture(texture, Rect(0, 0, 30, 30));
    }
    static Scale9Sprite* panel(const Size& size) {
        // The inset rectangle is the stretching centre in frame pixels; the 10 pixels left on each
        // side of it become the caps.
        Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(panelFrame(), Rect(10, 10, 10, 10));
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_NE(sprite, nullptr);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        // With the bottom-left anchor, a canvas coordinate is the panel's own coordinate plus 10.
        sprite->setPosition(10.f, 10.f);
        sprite->setContentSize(size);
        return sprite;
    }

    testsupport::EngineHarness mHarness;
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    Scale9Sprite* sprite = panel(Size(120.f, 60.f));
    EXPECT_EQ(sprite->getContentSize(), Size(120.f, 60.f));
    EXPECT_EQ(sprite->getOriginalSize(), Size(30.f, 30.f));
    auto renderer = testsupport::screenshotNode(sprite, 160, 100, "scale9_panel");
    struct Probe {
        int x, y;
        Color4B colour;
    };
    // Canvas x, y from the bottom-left; the panel covers 10..130 x 10..70.
    const Probe probes[] = {{11, 11, kBlue},  {19, 19, kBlue},   {21, 15, kRed},    {70, 15, kRed},   {15, 40, kRed},
                            {70, 40, kGreen}, {30, 30, kGreen},  {110, 50, kGreen}, {125, 65, kBlue}, {125, 40, kRed},
                            {9, 40, kBlack},  {131, 40, kBlack}, {70, 71, kBlack}};
    // Several probes sit close to a boundary: (19, 19) is the last pixel of the lower left corner,
    // (21, 15) lies just past that cap, and x 9, x 131 and y 71 are just off the panel.
    for (const Probe& p : probes) EXPECT_EQ(renderer->readPixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    // Ten blue pixels in each corner of a bottom row.
    int blue = 0;
    // Row 12 is the panel's own row 2, so blue belongs at x 10..19 and 120..129. A corner that
    // stretched with the panel would push the count above 20.
    for (int x = 0; x < 160; ++x) blue += renderer->readPixel(x, 12) == kBlue ? 1 : 0;
    EXPECT_EQ(blue, 20);
}

TEST_F(Scale9SpriteTest, ABoxSmallerThanTheCapsShrinksThemAndDropsTheCentre) {
    // The caps want 10 + 10 = 20 across but get 12, so no width remains for the centre. The height
    // of 40 still leaves 20 for the side edges. The panel covers x 10..22.
    Scale9Sprite* sprite = panel(Size(12.f, 40.f));
    auto renderer = testsupport::screenshotNode(sprite, 40, 60, "scale9_narrow");
    EXPECT_EQ(renderer->readPixel(12, 12), kBlue);
    EXPECT_EQ(renderer->readPixel(20, 30), kRed);  // the left and right edges meet
    // The whole canvas is counted, since a thin sliver of the centre could slip between single
    // probes.
    EXPECT_EQ(rendertest::countPixels(*renderer, [](int, int, const Color4B& c) { return c == kGreen; }), 0);
    EXPECT_EQ(renderer->readPixel(22, 30), kBlack);
}

TEST_F(Scale9SpriteTest, DefaultInsetsAreTheMiddleThirdAndColourTintsEveryPiece) {
    // Without insets the 30 pixel frame is split in three both ways, which gives a centre that
    // starts at 10 and is 10 wide.
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(panelFrame());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getCapInsets(), Rect(10, 10, 10, 10));
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setContentSize(Size(90.f, 90.f));
    sprite->setColor(engine::Color3B(0, 0, 0));
    // The canvas is white here because the tint turns the pieces black: on a black canvas a piece
    // that was not drawn would pass too.
    auto renderer = testsupport::screenshotNode(sprite, 100, 100, "scale9_tinted", Color4B(255, 255, 255, 255));
    EXPECT_EQ(renderer->readPixel(5, 5), kBlack);
    EXPECT_EQ(renderer->readPixel(45, 45), kBlack);
    EXPECT_EQ(renderer->readPixel(85, 85), kBlack);
}

TEST_F(Scale9SpriteTest, FramesByNameAndTheEditBoxBackground) {
    // The capture has to exist before the failing lookup, which must return null and mention the
    // missing name exactly once.
    testsupport::LogCapture log(testsupport::LogTag::Prefix);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no_such_panel.png"), nullptr);
    EXPECT_EQ(log.count("no_such_panel.png"), 1u);

    engine::SpriteFrameCache::getInstance()->addSpriteFrame(panelFrame(), "test_panel.png");
    Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("test_panel.png");
    ASSERT_NE(background, nullptr);
    // The box resizes the background it is given, from the frame's 30 x 30 to its own 200 x 40.
    EditBox* box = EditBox::create(Size(200.f, 40.f), background);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(background->getContentSize(), Size(200.f, 40.f));
    box->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    auto renderer = testsupport::screenshotNode(box, 220, 60, "scale9_edit_box");
    EXPECT_EQ(renderer->readPixel(2, 2), kBlue);
    EXPECT_EQ(renderer->readPixel(197, 37), kBlue);
    EXPECT_EQ(renderer->readPixel(100, 3), kRed);
    EXPECT_EQ(renderer->readPixel(201, 20), kBlack);
}

// An anti-aliased panel placed between pixels or scaled like a growing popup: inside its outline
// every pixel is exactly one of the three colours of its pieces (no background through a seam, no
// colour bled in from a neighbouring piece), and its outer edge stays soft.
TEST_F(Scale9SpriteTest, SmoothPanelsHaveNoSeamsAndNoBleedingBetweenPieces) {
    struct Case {
        const char* name;
        Vec2 position;
        float scale;
    } cases[] = {
        {"scale9_smooth_fractional", {10.4f, 10.6f}, 1.f},
        {"scale9_smooth_grown", {10.f, 10.f}, 1.05f},
        {"scale9_smooth_grown_fractional", {10.4f, 10.6f}, 1.05f},
        {"scale9_smooth_shrunk", {12.3f, 11.7f}, 0.93f},
    };
    for (const Case& c : cases) {
        engine::SpriteFrame* frame = panelFrame();
        // Smooth sampling blends neighbouring texels, which is what could carry one piece's colour
        // into the next. The frame is made anew for each case, so the setting is applied to that
        // case's own texture.
        frame->getTexture()->setAntiAliasTexParameters();
        Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setContentSize(Size(200.f, 100.f));
        sprite->setPosition(c.position);
        sprite->setScale(c.scale);
        // On a fully transparent canvas a gap between pieces shows up as a colour that is none of
        // the three, and a partly covered border pixel keeps an alpha between 0 and 255.
        auto renderer = testsupport::screenshotNode(sprite, 240, 140, c.name, Color4B(0, 0, 0, 0));
        const float x0 = c.position.x, y0 = c.position.y;
        const float x1 = x0 + 200.f * c.scale, y1 = y0 + 100.f * c.scale;
        int inside = 0, wrong = 0, softEdge = 0;
        rendertest::countPixels(*renderer, [&](int x, int y, const Color4B& colour) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            // Pixels are judged by their centres, and a margin of one pixel keeps the soft outline
            // out of the strict colour check.
            if (cx > x0 + 1.f && cx < x1 - 1.f && cy > y0 + 1.f && cy < y1 - 1.f) {
                ++inside;
                // The increment comes last but one in the condition, so it counts just the bad
                // pixels; after the third they are still counted but no longer printed.
                if (colour != kRed && colour != kGreen && colour != kBlue && ++wrong <= 3)
                    ADD_FAILURE() << c.name << ": " << colour << " at " << x << ", " << y;
            } else if (colour.a > 0 && colour.a < 255) {
                ++softEdge;
            }
            // The counting helper serves as a plain loop over the pixels here, so its own result
            // is unused.
            return false;
        });
        EXPECT_EQ(wrong, 0) << c.name;
        // A lower bound on the pixels checked, so that a panel drawn nowhere or an empty scan
        // cannot pass. At scale 1 it is 196 * 96 * 0.95, about 17875.
        EXPECT_GT(inside, static_cast<int>(196 * 96 * c.scale * c.scale * 0.95f)) << c.name;
        // Between pixels the outline is anti-aliased.
        if (x0 != std::floor(x0)) {
            // The outline is about 600 pixels long at scale 1, so 200 is a loose minimum. The case
            // at (10, 10) is left out because its sides fall on whole pixels: 10 + 210 = 220 and
            // 10 + 105 = 115.
            EXPECT_GT(softEdge, 200) << c.name;
        }
    }
}

}  // namespace
