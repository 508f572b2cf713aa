// The ribbon label: its texture growing with the 394 cap, redrawn only when something changed
// (counted), the cross-fade, opacity on the quads, and its two quads checked by pixels.

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "harness/Screenshot.h"
#include "ui/RibbonLabel.h"
#include "ui/WidgetTestSupport.h"

using engine::Vec2;

namespace {

class RibbonLabelTest : public widgettest::WidgetTest {
protected:
    /// One frame drawn through a software renderer, as the host draws it.
    void drawnFrame() {
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(&renderer);
        harness.step(1.f / 60.f);
        director->setRenderer(nullptr);
    }
    /// One frame, then a picture of it saved under `name`.
    std::unique_ptr<engine::SoftwareRenderer> picturedFrame(const std::string& name) {
        harness.step(1.f / 60.f);
        return testsupport::screenshotRunningScene(name);
    }
    engine::SoftwareRenderer renderer{1024, 768};
    static std::string longText() { return "The very long name of a kingdom that goes on and on past the banner"; }
};

TEST_F(RibbonLabelTest, TextIsCappedAt394AndTheTextureOnlyGrows) {
    RibbonLabel* ribbon = RibbonLabel::create(300, 60);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FLOAT_EQ(ribbon->getTextureWidth(), 300.f);
    ribbon->setText(longText(), kFontConfigBold30);
    ASSERT_GT(ribbon->getLabel()->getContentSize().width, 394.f);
    EXPECT_FLOAT_EQ(ribbon->getLabelWidth(), 394.f);
    EXPECT_FLOAT_EQ(ribbon->getTextureWidth(), 394.f);
    EXPECT_EQ(ribbon->getRenderTexture()->getPixelsWide(), 394);
    // The quads keep their corners: the wider texture is squeezed into 300.
    EXPECT_EQ(ribbon->getRightCommand().corners[3].position, Vec2(300, 0));

    ribbon->setText("Short", kFontConfigBold30);
    EXPECT_FLOAT_EQ(ribbon->getLabel()->getScale(), 1.f);
    EXPECT_FLOAT_EQ(ribbon->getTextureWidth(), 394.f);  // never shrinks
    ribbon->resetQuadsCoords();
    EXPECT_EQ(ribbon->getRightCommand().corners[3].position, Vec2(394, 0));
}

TEST_F(RibbonLabelTest, TheTextureIsDrawnOnlyWhenSomethingChanged) {
    RibbonLabel* ribbon = RibbonLabel::create(300, 60);
    ribbon->setPosition(200, 300);
    scene->addChild(ribbon);
    ribbon->setText("Stonerill", kFontConfigBold30);
    harness.runFor(0.5f);  // headless frames draw nothing
    EXPECT_EQ(ribbon->getTextureRenderCount(), 0);
    drawnFrame();
    EXPECT_EQ(ribbon->getTextureRenderCount(), 1);
    drawnFrame();
    drawnFrame();
    EXPECT_EQ(ribbon->getTextureRenderCount(), 1);
    ribbon->setColor(engine::Color3B(250, 220, 120));
    ribbon->setQuadLeft(Vec2(0, 10), Vec2(0, 70), Vec2(150, 0), Vec2(150, 60));
    drawnFrame();
    EXPECT_EQ(ribbon->getTextureRenderCount(), 2);  // two changes, one redraw
    ribbon->setText("Stonerill", kFontConfigBold30);
    drawnFrame();
    EXPECT_EQ(ribbon->getTextureRenderCount(), 3);
    ribbon->setVisible(false);
    ribbon->setText("Hidden", kFontConfigBold30);
    drawnFrame();
    EXPECT_EQ(ribbon->getTextureRenderCount(), 3);  // an invisible ribbon draws nothing
}

TEST_F(RibbonLabelTest, CrossFadeRedrawsEveryFrameUntilItEnds) {
    RibbonLabel* ribbon = RibbonLabel::create(300, 60);
    scene->addChild(ribbon);
    ribbon->setText("Spring", kFontConfigBold30);
    drawnFrame();
    engine::Label* first = ribbon->getLabel();
    engine::RefPtr<engine::Label> keepFirst(first);
    ribbon->setTextWithFade("Summer", kFontConfigBold30);
    EXPECT_EQ(ribbon->getOldLabel(), first);
    EXPECT_EQ(ribbon->getLabel()->getOpacity(), 0);
    const int before = ribbon->getTextureRenderCount();
    for (int i = 0; i < 32; ++i) drawnFrame();
    EXPECT_EQ(ribbon->getTextureRenderCount(), before + 32);
    EXPECT_EQ(ribbon->getOldLabel(), nullptr);  // gone after 0.5 s
    EXPECT_EQ(first->getParent(), nullptr);

    // Again within 0.5 s: the label still fading out goes at once, the one fading in fades out.
    engine::Label* second = ribbon->getLabel();
    engine::RefPtr<engine::Label> keepSecond(second);
    ribbon->setTextWithFade("Autumn", kFontConfigBold30);
    engine::Label* third = ribbon->getLabel();
    ribbon->setTextWithFade("Winter", kFontConfigBold30);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(ribbon->getOldLabel(), third);
    for (int i = 0; i < 70; ++i) drawnFrame();
    EXPECT_EQ(ribbon->getLabel()->getString(), "Winter");
    EXPECT_EQ(ribbon->getLabel()->getOpacity(), 255);
    const int settled = ribbon->getTextureRenderCount();
    drawnFrame();
    EXPECT_EQ(ribbon->getTextureRenderCount(), settled);  // on demand again

    // setText during a fade removes the fading label at once and reuses the current one.
    ribbon->setTextWithFade("Spring", kFontConfigBold30);
    engine::Label* current = ribbon->getLabel();
    ribbon->setText("Spring again", kFontConfigBold30);
    EXPECT_EQ(ribbon->getOldLabel(), nullptr);
    EXPECT_EQ(ribbon->getLabel(), current);
}

// A cross-faded line wider than the ribbon is shrunk whole, clear of the ribbon's ends, not squeezed
// into a wider texture; a short one keeps its size.
TEST_F(RibbonLabelTest, ACrossFadedLongLineShrinksInsideTheRibbonsEnds) {
    RibbonLabel* ribbon = RibbonLabel::create(300, 60);
    scene->addChild(ribbon);
    ribbon->setTextWithFade("Long ago the valley of Stonerill lay in ruins.", kFontConfigBold30);
    EXPECT_FLOAT_EQ(ribbon->getTextureWidth(), 300.f);
    EXPECT_NEAR(ribbon->getLabelWidth(), 300.f * (1.f - 2.f * RibbonLabel::kEndMargin), 0.5f);
    EXPECT_FLOAT_EQ(ribbon->getLabel()->getScaleX(), ribbon->getLabel()->getScaleY());
    ribbon->setTextWithFade("Hi", kFontConfigBold30);
    EXPECT_FLOAT_EQ(ribbon->getLabel()->getScale(), 1.f);
}

TEST_F(RibbonLabelTest, TwoQuadsShowTheTwoHalvesOfTheText) {
    engine::Director::getInstance()->getRunningScene()->addChild(
        engine::LayerColor::create(engine::Color4B(20, 20, 20, 255)), -1);
    RibbonLabel* flat = RibbonLabel::create(300, 60);
    flat->setPosition(100, 500);
    flat->setText("MMMMMMMMMM", kFontConfigBold30);
    scene->addChild(flat);
    RibbonLabel* bent = RibbonLabel::create(300, 60);
    bent->setPosition(100, 200);
    bent->setText("MMMMMMMMMM", kFontConfigBold30);
    // The right half lifted by 100: its text moves up with it.
    bent->setQuadRight(Vec2(150, 100), Vec2(150, 160), Vec2(300, 100), Vec2(300, 160));
    scene->addChild(bent);
    auto picture = picturedFrame("ui_ribbon_quads");

    auto inked = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += picture->readPixel(x, y).r > 128;
        return count;
    };
    const int flatLeft = inked(100, 500, 250, 560);
    const int flatRight = inked(250, 500, 400, 560);
    EXPECT_GT(flatLeft, 200);
    EXPECT_GT(flatRight, 200);
    EXPECT_EQ(inked(100, 440, 400, 500), 0);  // nothing below the flat ribbon
    // The bent ribbon: the left half in place, the right half drawn 100 higher and not in place.
    EXPECT_NEAR(inked(100, 200, 250, 260), flatLeft, flatLeft / 10);
    EXPECT_EQ(inked(250, 200, 400, 260), 0);
    EXPECT_NEAR(inked(250, 300, 400, 360), flatRight, flatRight / 10);

    // Opacity 0 makes both quads transparent while the labels keep theirs.
    flat->setOpacity(0);
    bent->setOpacity(0);
    auto faded = picturedFrame("ui_ribbon_faded");
    int lit = 0;
    for (int y = 200; y < 560; ++y)
        for (int x = 100; x < 400; ++x) lit += faded->readPixel(x, y).r > 128;
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(flat->getLabel()->getOpacity(), 255);
    for (const engine::Vertex& corner : flat->getLeftCommand().corners) EXPECT_EQ(corner.color.a, 0);
}

}  // namespace
