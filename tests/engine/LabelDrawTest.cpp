// Labels drawn by the software renderer: ink inside the box, colours, shadow and outline layers,
// and one rasterisation per change.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"
#include "harness/EngineHarness.h"
#include "harness/Screenshot.h"

using engine::Color3B;
using engine::Color4B;
using engine::Label;
using engine::Rect;
using engine::SoftwareRenderer;
using engine::Vec2;
using rendertest::kBlack;

namespace {

// Draws each label into a small software frame and judges the result by its pixels. Expectations
// compare pixel positions with node coordinates directly, with y growing upwards in both.
class LabelDrawTest : public ::testing::Test {
protected:
    // The bottom-left anchor makes the position the corner of the label's box, so the box starts
    // at (20, 30). That margin leaves room for the shadows and outlines that reach beyond the
    // text.
    static Label* makeLabel(const std::string& text) {
        Label* label = Label::createWithSystemFont(text, "regular", 24.f);
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        label->setPosition(20.f, 30.f);
        return label;
    }
    /// Pixels that differ from the background, and their bounding box.
    static int ink(const SoftwareRenderer& renderer, const Color4B& background, Rect* box = nullptr) {
        // The minimums start above any coordinate of the frame and the maximums below, so the
        // first ink pixel sets all four.
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1, n = 0;
        for (int y = 0; y < renderer.getHeight(); ++y)
            for (int x = 0; x < renderer.getWidth(); ++x)
                if (renderer.readPixel(x, y) != background) {
                    ++n;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        // Both ends count as ink, hence the + 1: columns 20 to 24 are 5 wide. Without ink the
        // start values would give a meaningless box, so an empty one is returned.
        if (box) *box = n ? Rect(minX, minY, maxX - minX + 1, maxY - minY + 1) : Rect();
        return n;
    }

    // Declared before the renderer, so the engine is set up first and torn down last. The sizes
    // match the renderer's, which gives one pixel per unit.
    testsupport::EngineHarness mHarness{{300.f, 120.f}, {300.f, 120.f}};
    SoftwareRenderer mRenderer{300, 120};
};

TEST_F(LabelDrawTest, InkLiesInsideTheLabelsBoxInTheTextColour) {
    Label* label = makeLabel("Stonerill village");
    label->setTextColor(Color4B(255, 200, 0, 255));
    rendertest::drawFrame(mRenderer, label);
    Rect box;
    const int pixels = ink(mRenderer, kBlack, &box);
    const Rect bounds = label->getBoundingBox();
    EXPECT_GT(pixels, 400);
    // The label's box has fractional edges while ink covers whole pixels, so the box is widened to
    // whole pixels before comparing.
    EXPECT_GE(box.getMinX(), std::floor(bounds.getMinX()));
    EXPECT_GE(box.getMinY(), std::floor(bounds.getMinY()));
    EXPECT_LE(box.getMaxX(), std::ceil(bounds.getMaxX()));
    EXPECT_LE(box.getMaxY(), std::ceil(bounds.getMaxY()));
    EXPECT_GT(box.size.width, bounds.size.width * 0.9f);  // the text spans its box
    // Fully covered pixels show the text colour exactly.
    EXPECT_GT(
        rendertest::countPixels(mRenderer, [](int, int, const Color4B& c) { return c == Color4B(255, 200, 0, 255); }),
        100);
    // Neither the text colour nor the black background has any blue, so even the blended edge
    // pixels must have none.
    EXPECT_EQ(rendertest::countPixels(mRenderer, [](int, int, const Color4B& c) { return c.b != 0; }), 0);
}

TEST_F(LabelDrawTest, HangulAndHanDrawTheirGlyphsNotBoxes) {
    for (const char* text : {"안녕하세요", "村庄市场"}) {
        SCOPED_TRACE(text);
        Label* label = Label::createWithSystemFont(text, "bold", 32.f);
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        label->setPosition(10.f, 10.f);
        // The label is read again after the screenshot, so the test holds it until the end of the
        // loop body.
        label->retain();
        // The Hangul text starts with byte 0xEC in UTF-8 and the Han text does not; this picks a
        // separate screenshot name for each.
        auto renderer = testsupport::screenshotNode(label, 300, 80,
                                                    std::string("label_cjk_") + (text[0] == '\xec' ? "hangul" : "han"));
        // Every glyph puts ink inside its own box, and its strokes cross the box's middle: a
        // missing-glyph box would leave the middle empty.
        for (const auto& glyph : label->getGlyphs()) {
            // Glyph boxes are relative to the label's corner, which stands at (10, 10); adding
            // that gives frame coordinates.
            const Rect box(glyph.ink.origin + Vec2(10.f, 10.f), glyph.ink.size);
            EXPECT_GT(box.size.width, 10.f);
            int inside = 0, middle = 0;
            for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
                for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                    if (renderer->readPixel(x, y) == kBlack) continue;
                    ++inside;
                    // The middle is the central half in both directions: in a box 24 wide, the
                    // pixels less than 6 from its centre line.
                    if (std::abs(x - box.getMidX()) < box.size.width / 4 &&
                        std::abs(y - box.getMidY()) < box.size.height / 4)
                        ++middle;
                }
            EXPECT_GT(inside, 40);
            EXPECT_GT(middle, 0);
        }
        label->release();
    }
}

TEST_F(LabelDrawTest, NodeColourAndOpacityTintTheText) {
    Label* label = makeLabel("Tint");
    // The node colour multiplies the label's white default text, so fully covered pixels come out
    // as the node colour itself.
    label->setColor(Color3B(255, 0, 0));
    rendertest::drawFrame(mRenderer, label);
    EXPECT_GT(
        rendertest::countPixels(mRenderer, [](int, int, const Color4B& c) { return c == Color4B(255, 0, 0, 255); }),
        20);
    EXPECT_EQ(rendertest::countPixels(mRenderer, [](int, int, const Color4B& c) { return c.g != 0; }), 0);
    label->setOpacity(0);
    rendertest::drawFrame(mRenderer, label);
    // Also relies on each frame starting cleared, otherwise the red text of the frame before would
    // still count.
    EXPECT_EQ(ink(mRenderer, kBlack), 0);
}

TEST_F(LabelDrawTest, ShadowIsTheTextMovedByItsOffsetOutline_SurroundsIt) {
    // Grey rather than black, because the last label here has a black shadow, which could not be
    // told from a black background.
    const Color4B grey(90, 90, 90, 255);
    Label* plain = makeLabel("Shadow");
    rendertest::drawFrame(mRenderer, plain, grey);
    Rect plainBox;
    // The plain label is the yardstick: its ink count and box scale the limits below, so they
    // follow the font instead of being fixed pixel counts.
    const int plainInk = ink(mRenderer, grey, &plainBox);

    Label* shadowed = makeLabel("Shadow");
    shadowed->enableShadow(Color4B(0, 0, 255, 255), engine::Size(6.f, -9.f), 0);
    rendertest::drawFrame(mRenderer, shadowed, grey);
    Rect shadowBox;
    ink(mRenderer, grey, &shadowBox);
    // With no blur the shadow is an exact copy of the text, so the box grows by exactly the
    // offset: 9 down and 6 to the right. The top stays, since the unmoved text still reaches it.
    EXPECT_EQ(shadowBox.getMinY(), plainBox.getMinY() - 9);
    EXPECT_EQ(shadowBox.getMaxX(), plainBox.getMaxX() + 6);
    EXPECT_EQ(shadowBox.getMaxY(), plainBox.getMaxY());
    // The shadow is blue where the text does not cover it; the text stays white on top.
    EXPECT_GT(
        rendertest::countPixels(mRenderer, [](int, int, const Color4B& c) { return c == Color4B(0, 0, 255, 255); }),
        plainInk / 8);
    EXPECT_GT(rendertest::countPixels(mRenderer, [](int, int, const Color4B& c) { return c == rendertest::kWhite; }),
              plainInk / 4);

    Label* outlined = makeLabel("Shadow");
    outlined->enableOutline(Color4B(255, 0, 0, 255), 3);
    rendertest::drawFrame(mRenderer, outlined, grey);
    Rect outlineBox;
    const int outlineInk = ink(mRenderer, grey, &outlineBox);
    // An outline of 3 must add at least half the plain ink again: 400 plain pixels would require
    // more than 600.
    EXPECT_GT(outlineInk, plainInk * 3 / 2);
    EXPECT_GT(rendertest::countPixels(mRenderer, [](int, int, const Color4B& c) { return c == rendertest::kRed; }),
              plainInk / 2);

    Label* blurred = makeLabel("Shadow");
    blurred->enableShadow(Color4B(0, 0, 0, 255), engine::Size(0.f, -4.f), 3);
    rendertest::drawFrame(mRenderer, blurred, grey);
    Rect blurBox;
    ink(mRenderer, grey, &blurBox);
    // A sharp shadow would end exactly 4 below the text; ending lower can come only from the blur.
    EXPECT_LT(blurBox.getMinY(), plainBox.getMinY() - 4);  // the blur spreads beyond the offset
}

TEST_F(LabelDrawTest, TextIsRasterisedOncePerChange) {
    Label* label = makeLabel("Once");
    Rect covered;
    // Held, so that a new picture cannot take the old one's address.
    engine::RefPtr<engine::Texture2D> first = label->getInkTexture(&covered);
    ASSERT_NE(first.get(), nullptr);
    // With neither outline nor shadow the picture starts at the corner of the label's box.
    EXPECT_EQ(covered.origin, Vec2::ZERO);
    rendertest::drawFrame(mRenderer, label);
    rendertest::drawFrame(mRenderer, label);
    label->setColor(Color3B(10, 20, 30));  // tints the quad: no new picture
    rendertest::drawFrame(mRenderer, label);
    // Pointer equality is the test: two repeated frames and a tint have not replaced the picture.
    EXPECT_EQ(label->getInkTexture(), first.get());
    // Unlike the node colour, the text colour is part of the picture, so a new one is made, here
    // on request and without a frame in between.
    label->setTextColor(Color4B(0, 255, 0, 255));
    EXPECT_NE(label->getInkTexture(), first.get());
    engine::RefPtr<engine::Texture2D> second = label->getInkTexture();
    label->setString("Twice");
    rendertest::drawFrame(mRenderer, label);
    EXPECT_NE(label->getInkTexture(), second.get());
    label->setString("");
    // Empty text has no picture at all, and the frame after it must cope with the null.
    EXPECT_EQ(label->getInkTexture(), nullptr);
    rendertest::drawFrame(mRenderer, label);
    EXPECT_EQ(ink(mRenderer, kBlack), 0);
}

// Outlined and shadowed labels whose text changes draw from the glyph bitmap cache: FreeType
// renders each glyph once per face, size and effect, and the cached picture is the same.
TEST_F(LabelDrawTest, GlyphBitmapsAreCachedPerFaceSizeAndEffect) {
    Label* label = makeLabel("Level 12");
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    label->enableShadow(Color4B(0, 0, 0, 128), engine::Size(2.f, -2.f), 1);
    rendertest::drawFrame(mRenderer, label);
    // A copy, because the renderer's pixels are overwritten by the next frame.
    const std::vector<uint8_t> firstPicture = mRenderer.getPixels();
    engine::FontFace* face = engine::FontCache::getInstance()->getFace("regular");
    label->setString("Coins 7");
    rendertest::drawFrame(mRenderer, label);
    // Taken after both texts were drawn once, so the glyphs the loop needs have been rendered and
    // the count must stand still.
    const size_t rendered = face->getRenderCount();
    // Ends on the first text, because the last frame is compared with the first picture.
    for (const char* text : {"Level 12", "Coins 7", "Level 12"}) {
        label->setString(text);
        rendertest::drawFrame(mRenderer, label);
    }
    EXPECT_EQ(face->getRenderCount(), rendered);
    EXPECT_TRUE(mRenderer.getPixels() == firstPicture);
    // Another outline width or size is another effect.
    label->enableOutline(Color4B(0, 0, 0, 255), 3);
    rendertest::drawFrame(mRenderer, label);
    // The text is unchanged, so the extra renders come from the new outline width alone.
    EXPECT_GT(face->getRenderCount(), rendered);
}

}  // namespace
