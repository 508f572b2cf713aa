// One sheet of every primitive widget in its main states, drawn through the software renderer
// into the test-output folder ("ui_widget_sheet.png"), with pixel facts on its geometry.

#include <gtest/gtest.h>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/Screenshot.h"
#include "ui/PopupTab.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRDecoratedLabel.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRRepetitiveBar.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/TimerLabel.h"
#include "ui/VRNToggle.h"
#include "ui/WidgetTestSupport.h"

using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

const engine::Color4B kBackground(30, 30, 36, 255);

class WidgetSheetTest : public widgettest::WidgetTest {
protected:
    engine::Node* place(engine::Node* node, float x, float y) {
        node->setPosition(x, y);
        root->addChild(node);
        return node;
    }
    /// Drawn columns of `row` within [from, to): first and last that differ from the background.
    std::pair<int, int> drawn(const engine::SoftwareRenderer& renderer, int row, int from, int to) const {
        int first = -1, last = -1;
        for (int x = from; x < to; ++x) {
            if (renderer.readPixel(x, row) == kBackground) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }

    engine::Node* root = engine::Node::create();
};

TEST_F(WidgetSheetTest, EveryWidgetInItsMainStates) {
    // Buttons: the twelve colours, then every content form.
    std::vector<SRButton*> colours;
    for (int color = 0; color < kButtonBGColorCount; ++color) {
        SRButton* button = SRButton::create(static_cast<ButtonBGColor>(color), "", "Go", nullptr, 0.f);
        place(button, 50.f + 80.f * color, 730.f);
        colours.push_back(button);
    }
    place(SRButton::create(kButtonBGColor4, "x_icon.png", "", nullptr, 0.f), 50.f, 650.f);
    SRButton* price = SRButton::create(kButtonBGColor3, "gui_coins_02.png", "250", nullptr, 0.f);
    place(price, 190.f, 650.f);
    place(SRButton::create(kButtonBGColor2, "", "Fixed 200", nullptr, 200.f), 400.f, 650.f);
    SRButton* switched = SRButton::create(kButtonBGColor1, "gui_rune_02.png", "12", nullptr, 0.f);
    switched->SetIsSwitchedOn(true);
    place(switched, 620.f, 650.f);
    place(SRButton::create(kButtonBGColor5, "", "Not yet", nullptr, 0.f), 800.f, 650.f);

    // Scale bars at their minimum, a middle and a large width; repetitive bars of 0, 1 and 8 tiles.
    SRScaleBar* minimum = SRScaleBar::create(kButtonBGColor0, 0.f);
    place(minimum, 20.f, 560.f);
    SRScaleBar* middle = SRScaleBar::create(kButtonBGColor6, 150.f);
    place(middle, 90.f, 560.f);
    SRScaleBar* large = SRScaleBar::create(kButtonBGColor8, 400.f);
    place(large, 270.f, 560.f);
    int x = 700;
    for (float width : {0.f, 56.f, 140.f}) {
        SRRepetitiveBar* bar =
            SRRepetitiveBar::create("button_04_01.png", "button_04_02.png", "button_04_01.png", width);
        place(bar, static_cast<float>(x), 560.f);
        x += static_cast<int>(bar->getContentSize().width) + 16;
    }

    // Panels small and large, a tile border without centre, the inner background, a heading.
    SRScale9Node* smallPanel = SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png", Size());
    place(smallPanel, 20.f, 400.f);
    place(SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png", Size(200, 120)), 80.f, 400.f);
    place(SRScale9Node::create("tile_border_01.png", "tile_border_02.png", "", Size(100, 100)), 300.f, 400.f);
    place(SRGUIBackground::create(Size(240, 140), true), 420.f, 400.f);
    place(SRGUIBackground::create(Size(160, 140), false), 680.f, 400.f);
    place(
        SRDecoratedLabel::create("text_decoration.png", "Market", engine::Color3B(99, 63, 39), kFontConfigBold24, 8.f),
        800.f, 480.f);

    // Counters, timers, toggles and tabs.
    SRCounter* counter = SRCounter::create(3, SRCounter::kCounterBackgroundPlain);
    place(counter, 20.f, 330.f);
    place(SRCounter::create(123456, SRCounter::kCounterBackground1), 70.f, 330.f);
    place(SRCounter::create(std::string("NEW"), SRCounter::kCounterBackground2), 180.f, 330.f);
    place(SRCounter::create(9, SRCounter::kCounterBackgroundTile), 250.f, 330.f);
    place(TimerLabel::create(kFontConfigBold24, 3725.5f, kTimerLabelModeClock, 0), 320.f, 330.f);
    place(TimerLabel::create(kFontConfigBold24, 90000.f, kTimerLabelModeCount, 86400), 470.f, 330.f);
    VRNToggle* off = VRNToggle::createWithSprites(Sprite::createWithSpriteFrameName("options_uncheck_icon.png"),
                                                  Sprite::createWithSpriteFrameName("options_check_icon.png"), nullptr);
    place(off, 540.f, 320.f);
    VRNToggle* on = VRNToggle::createWithSprites(Sprite::createWithSpriteFrameName("options_uncheck_icon.png"),
                                                 Sprite::createWithSpriteFrameName("options_check_icon.png"), nullptr);
    on->setOn(true);
    place(on, 600.f, 320.f);
    for (bool active : {false, true}) {
        PopupTab* tab = PopupTab::createWithSpriteFrameName("book_tab_04.png");
        tab->SetIcon("book_tab_icon_08.png");
        tab->SetActive(active);
        place(tab, active ? 850.f : 720.f, 340.f);
    }

    auto renderer = testsupport::screenshotNode(root, 1024, 768, "ui_widget_sheet", kBackground);

    // A bar draws exactly its laid-out width, at its minimum as at larger widths.
    for (SRScaleBar* bar : {minimum, middle, large}) {
        auto columns = drawn(*renderer, 560 + 31, static_cast<int>(bar->getPositionX()) - 2,
                             static_cast<int>(bar->getPositionX() + bar->getContentSize().width) + 2);
        EXPECT_EQ(columns.first, static_cast<int>(bar->getPositionX()));
        EXPECT_EQ(columns.second + 1, static_cast<int>(bar->getPositionX() + bar->getContentSize().width));
    }
    // A button's bar spans the button: centred on its position, as wide as its content size.
    SRButton* go = colours[2];
    int half = static_cast<int>(go->getContentSize().width / 2.f);
    auto goColumns = drawn(*renderer, 730, static_cast<int>(go->getPositionX()) - half - 3,
                           static_cast<int>(go->getPositionX()) + half + 3);
    // Its width is fractional (a text's width plus margins): the drawn pixels round it.
    EXPECT_NEAR(goColumns.second - goColumns.first + 1, go->getContentSize().width, 1.f);
    // The badge is as wide as its two ends.
    auto badge = drawn(*renderer, 330, 10, 60);
    EXPECT_EQ(badge.second - badge.first + 1, static_cast<int>(counter->getContentSize().width));
    // The panel at its minimum size shows its four corners, each in its own corner.
    const Size panel = smallPanel->getContentSize();
    EXPECT_EQ(panel, Size(36.f, 36.f));
    for (Vec2 inside : {Vec2(5, 5), Vec2(30, 5), Vec2(5, 30), Vec2(30, 30)})
        EXPECT_TRUE(
            testsupport::showsFrame(renderer->readPixel(20 + int(inside.x), 400 + int(inside.y)), "tile_01_01.png", 0));
    EXPECT_EQ(renderer->readPixel(19, 400), kBackground);
    EXPECT_EQ(renderer->readPixel(20 + 36, 400 + 36), kBackground);
    // The border without centre leaves the inside open.
    EXPECT_EQ(renderer->readPixel(350, 450), kBackground);
}

}  // namespace
