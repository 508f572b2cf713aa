// The push button: its width and margin rules per content form, its looks, label shadows per
// colour, the currency helpers, and the click sound before the owner's function on real touches.

#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "ui/SRButton.h"
#include "ui/SRScaleBar.h"
#include "ui/WidgetTestSupport.h"

using engine::Size;
using engine::Vec2;

namespace {

// Builds buttons and compares what their getters report with widths, positions and colours worked
// out by hand, then drives some of them with simulated touches. Tests about layout and looks
// mostly read a freshly created button that is in no scene. Touch tests pass the button through
// show(), which puts it in a menu, and touch the point it returns. The click sound and the
// functions made by recorder() append to the same record, so comparing that whole list checks the
// order of the calls and that nothing extra was called.
class SRButtonTest : public widgettest::WidgetTest {
protected:
    /// The button in a menu at the window's centre, visited once so that it takes touches.
    Vec2 show(SRButton* button) {
        engine::Menu* menu = engine::Menu::create(button, nullptr);
        scene->addChild(menu);
        frame();
        // Conversion starts from the button's own bottom-left corner, so its middle is half its
        // size: y is 31 for a height of 62.
        return button->convertToWorldSpace(
            Vec2(button->getContentSize().width / 2.f, button->getContentSize().height / 2.f));
    }
    // The returned function keeps this fixture and the bare name pointer, so the text must outlive
    // the button; the string literals passed here do. The name is stored when the function runs,
    // not when it is made.
    SRButton::Callback recorder(const char* name) {
        return [this, name](engine::Ref*) { record.push_back(name); };
    }
    // Measures with the button's own label factory, so the expected widths follow the font in use
    // instead of fixed numbers.
    static float labelWidth(const char* text) { return SRButton::CreateButtonLabel(text)->getContentSize().width; }
};

TEST_F(SRButtonTest, WidthFollowsTheContentOrStaysAsAsked) {
    const float ends = 44.f;  // the two end pieces of every colour
    const float text = labelWidth("Build");
    const float price = labelWidth("250");
    // The expected width is the one before the minimum of 44 for the end pieces is applied. The
    // last field says whether a later SetMargin may change the width.
    struct Case {
        const char* name;
        const char* frame;
        const char* text;
        float width;
        float expected;
        bool takesMargin;
    };
    // The 30 in the sums is the default margin of 15 on both sides. An icon alone gives 34 + 30 =
    // 64; text with an icon adds a gap of 4 and the 36 of the coin. A negative width is fitted to
    // the content like 0, but then stays fixed like a positive one.
    const Case cases[] = {
        {"text, width 0", "", "Build", 0.f, text + 30.f, true},
        {"text, width 200", "", "Build", 200.f, 200.f, false},
        {"text, negative width", "", "Build", -1.f, text + 30.f, false},
        {"text wider than the width", "", "A text much wider than its button", 60.f, 60.f, false},
        {"icon only", "x_icon.png", "", 0.f, 34.f + 30.f, true},
        {"text and icon", "gui_coins_02.png", "250", 0.f, price + 4.f + 36.f + 30.f, true},
        {"no content", "", "", 0.f, ends, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SRButton* button = SRButton::create(kButtonBGColor2, c.frame, c.text, nullptr, c.width);
        ASSERT_NE(button, nullptr);
        // However narrow the content, the two end pieces must fit side by side, hence the lower
        // limit of 44.
        EXPECT_FLOAT_EQ(button->getContentSize().width, std::max(ends, c.expected));
        EXPECT_FLOAT_EQ(button->getContentSize().height, 62.f);
        EXPECT_EQ(button->GetNormalNode()->getContentSize(), button->getContentSize());
        EXPECT_EQ(button->GetPressedNode()->getContentSize(), button->getContentSize());
        EXPECT_FLOAT_EQ(button->GetBackground()->getContentSize().width, button->getContentSize().width);

        // A new colour keeps the width.
        button->SetNewBGColor(kButtonBGColor3);
        // A different colour brings new bars, so they have to be stretched to the button's present
        // width again, in both looks.
        EXPECT_FLOAT_EQ(button->GetBackground()->getContentSize().width, button->getContentSize().width);
        EXPECT_FLOAT_EQ(button->GetPressedBackground()->getContentSize().width, button->getContentSize().width);

        // Only a button created with width 0 takes a new margin.
        float before = button->getContentSize().width;
        button->SetMargin(40.f);
        // The content's own width leaves out the margin, so the new total can be worked out from
        // it.
        engine::Node* content = button->GetNormalNode()->getChildByTag(SRButton::kContentTag);
        // The margin counts on both sides: the icon of 34 becomes 34 + 80 = 114, up from 64.
        float widened = std::max(ends, content->getContentSize().width + 80.f);
        EXPECT_FLOAT_EQ(button->getContentSize().width, c.takesMargin ? widened : before);
        EXPECT_FLOAT_EQ(button->GetBackground()->getContentSize().width, button->getContentSize().width);
        // One point serves for three checks because a look is as large as the button: the
        // content's place in the look and the look's place in the button are both half of that
        // size.
        Vec2 centre(button->getContentSize().width / 2.f, 31.f);
        EXPECT_EQ(content->getPosition(), centre);
        EXPECT_EQ(button->GetNormalNode()->getPosition(), centre);
        EXPECT_EQ(button->GetPressedNode()->getPosition(), centre);
    }
}

TEST_F(SRButtonTest, MarginClampsAtZeroAndIgnoresTheSameValue) {
    SRButton* button = SRButton::create(kButtonBGColor2, "", "Go on", nullptr, 0.f);
    ASSERT_NE(button, nullptr);
    const float text = button->GetLabel()->getContentSize().width;
    // A negative margin would make the button narrower than its text; it counts as 0, so the width
    // is the text alone or 44, whichever is larger.
    button->SetMargin(-10.f);
    EXPECT_FLOAT_EQ(button->GetMargin(), 0.f);
    EXPECT_FLOAT_EQ(button->getContentSize().width, std::max(44.f, text));
    button->SetMargin(15.f);
    // The minimum of 44 is left out here, so the text has to be at least 14 points wide for this
    // sum to hold.
    EXPECT_FLOAT_EQ(button->getContentSize().width, text + 30.f);
}

TEST_F(SRButtonTest, TextAndIconRowPutsTheIconFivePointsAfterTheText) {
    SRButton* button = SRButton::create(kButtonBGColor3, "gui_coins_02.png", "250", nullptr, 0.f);
    ASSERT_NE(button, nullptr);
    // With both text and icon, the tagged content is a row node that holds the two. With one of
    // them, it is that label or sprite itself.
    engine::Node* row = button->GetNormalNode()->getChildByTag(SRButton::kContentTag);
    ASSERT_NE(row, nullptr);
    engine::Label* label = button->GetLabel();
    engine::Sprite* icon = button->GetSprite();
    // The positions below are measured inside the row, so they mean nothing unless both parts are
    // its direct children.
    ASSERT_EQ(label->getParent(), row);
    ASSERT_EQ(icon->getParent(), row);
    const float labelWidth = label->getContentSize().width;
    // The taller part sets the row's height, and both parts are placed at half of it.
    const float height = std::max(36.f, label->getContentSize().height);
    EXPECT_EQ(row->getContentSize(), Size(36.f + 4.f + labelWidth, height));
    EXPECT_EQ(label->getPosition(), Vec2(0.f, height / 2.f));
    // The row's width counts 4 points between the parts while the icon starts 5 after the text.
    // Both numbers are pinned, so changing one calls for a look at the other.
    EXPECT_EQ(icon->getPosition(), Vec2(labelWidth + 5.f, height / 2.f));
    // With this anchor the icon's x position is its left edge, which is what the 5 points are
    // measured to.
    EXPECT_EQ(icon->getAnchorPoint(), Vec2(0.f, 0.5f));
    EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(row->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // The pressed look is its own copy.
    EXPECT_EQ(button->GetPressedLabel()->getParent(), button->GetPressedNode()->getChildByTag(SRButton::kContentTag));
    // The pressed look is shrunk by scale alone; its content size stays that of the button.
    EXPECT_FLOAT_EQ(button->GetPressedNode()->getScale(), 0.9f);
    EXPECT_EQ(button->GetLabel()->getSystemFontName(), "bold");
    EXPECT_FLOAT_EQ(button->GetLabel()->getSystemFontSize(), 30.f);
}

TEST_F(SRButtonTest, LabelShadowsFollowTheColour) {
    struct Case {
        ButtonBGColor color;
        bool shadow;
        engine::Color4B shade;
    };
    // Filler for colours without a shadow: the loop moves on before it reads the shade.
    const engine::Color4B none;
    // Colours 1, 2, 3, 5 and 7 carry a shadow. Colour 5 uses a faint black with alpha 50, the
    // others an opaque shade.
    const Case cases[] = {
        {kButtonBGColor0, false, none},
        {kButtonBGColor1, true, {53, 148, 157, 255}},
        {kButtonBGColor2, true, {131, 145, 9, 255}},
        {kButtonBGColor3, true, {182, 113, 14, 255}},
        {kButtonBGColor4, false, none},
        {kButtonBGColor5, true, {0, 0, 0, 50}},
        {kButtonBGColor6, false, none},
        {kButtonBGColor7, true, {213, 154, 14, 255}},
        {kButtonBGColor8, false, none},
        {kButtonBGColor9, false, none},
        {kButtonBGColor10, false, none},
        {kButtonBGColor11, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.color));
        SRButton* button = SRButton::create(c.color, "", "Text", nullptr, 0.f);
        ASSERT_NE(button, nullptr);
        for (engine::Label* label : {button->GetLabel(), button->GetPressedLabel()}) {
            EXPECT_EQ(label->isShadowEnabled(), c.shadow);
            if (!c.shadow) continue;
            EXPECT_EQ(label->getShadowColor(), c.shade);
            // With y pointing up, this offset drops the shadow to the right and down.
            EXPECT_EQ(label->getShadowOffset(), Size(2.f, -2.f));
            EXPECT_EQ(label->getShadowBlurRadius(), 0);
        }
    }
    SRButton* button = SRButton::create(kButtonBGColor2, "", "Text", nullptr, 0.f);
    // Kept to compare addresses, not to be used after the colour changes, when the button has let
    // go of this bar.
    SRScaleBar* bar = button->GetBackground();
    button->SetNewBGColor(kButtonBGColor2);  // the same colour: the bars stay
    EXPECT_EQ(button->GetBackground(), bar);
    button->SetNewBGColor(kButtonBGColor4);
    EXPECT_NE(button->GetBackground(), bar);
    // The label outlives the colour change, so a shadow set for the old colour has to be switched
    // off on it.
    EXPECT_FALSE(button->GetLabel()->isShadowEnabled());
    EXPECT_EQ(button->GetBackground()->getParent(), button->GetNormalNode());
    // The negative order draws the bar behind the content of the same look.
    EXPECT_EQ(button->GetBackground()->getLocalZOrder(), -1);
    EXPECT_EQ(button->GetBackground()->getPosition(), button->GetPressedBackground()->getPosition());
    button->SetNewBGColor(kButtonBGColor7);
    EXPECT_EQ(button->GetPressedLabel()->getShadowColor(), engine::Color4B(213, 154, 14, 255));
}

TEST_F(SRButtonTest, CurrencyHelpers) {
    struct Case {
        int currency;
        ButtonBGColor color;
        const char* icon;
        const char* bigIcon;
        engine::Color4B shadow;
    };
    // Values that are no known currency fall back to colour 4 and to empty icon names, yet to the
    // shadow shade of the coins.
    const Case cases[] = {
        {1, kButtonBGColor3, "gui_coins_02.png", "gui_coins.png", {182, 113, 14, 255}},
        {2, kButtonBGColor1, "gui_rune_02.png", "gui_rune.png", {53, 148, 157, 255}},
        {3, kButtonBGColor7, "gui_influence_02.png", "gui_influence.png", {213, 154, 14, 255}},
        {0, kButtonBGColor4, "", "", {182, 113, 14, 255}},
        {5, kButtonBGColor4, "", "", {182, 113, 14, 255}},
        {-1, kButtonBGColor4, "", "", {182, 113, 14, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        auto currency = static_cast<CurrencyType>(c.currency);
        EXPECT_EQ(SRButton::GetButtonColorForCurrency(currency), c.color);
        EXPECT_EQ(SRButton::GetIconForCurrency(currency), c.icon);
        EXPECT_EQ(SRButton::GetBigIconForCurrency(currency), c.bigIcon);
        EXPECT_EQ(SRButton::GetShadowColorForCurrency(currency), c.shadow);
    }
}

TEST_F(SRButtonTest, APressPlaysTheClickBeforeTheOwnersFunction) {
    SRButton* button = SRButton::create(kButtonBGColor2, "", "Build", recorder("callback"), 0.f);
    Vec2 centre = show(button);
    testsupport::touchDown(centre);
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(button->GetPressedNode()->isVisible());
    EXPECT_FALSE(button->GetNormalNode()->isVisible());
    // Touching down changes the look and nothing else; sound and function wait for the release.
    EXPECT_TRUE(record.empty());
    testsupport::touchUp(centre);
    EXPECT_EQ(record, (std::vector<std::string>{widgettest::kClick, "callback"}));
    EXPECT_TRUE(button->GetNormalNode()->isVisible());

    // A replaced function is wrapped too.
    record.clear();
    // Without the wrapping in SetCallback, the record would hold "second" alone.
    button->SetCallback(recorder("second"));
    testsupport::tap(centre);
    EXPECT_EQ(record, (std::vector<std::string>{widgettest::kClick, "second"}));
}

TEST_F(SRButtonTest, AButtonWithoutAFunctionStillClicksAndADisabledOneDoesNothing) {
    SRButton* silent = SRButton::create(kButtonBGColor4, "x_icon.png", "", nullptr, 0.f);
    Vec2 centre = show(silent);
    testsupport::tap(centre);
    EXPECT_EQ(record, std::vector<std::string>{widgettest::kClick});

    record.clear();
    silent->setEnabled(false);
    testsupport::tap(centre);
    EXPECT_TRUE(record.empty());
    EXPECT_TRUE(silent->GetNormalNode()->isVisible());  // no disabled look

    // A touch that leaves the button before it ends presses nothing.
    silent->setEnabled(true);
    // The button is 34 + 30 = 64 wide, so 300 points from its centre is far outside. It has to be
    // enabled again first, or an empty record would prove nothing about leaving it.
    testsupport::touchDown(centre);
    testsupport::touchMove(centre + Vec2(300.f, 0.f));
    testsupport::touchUp(centre + Vec2(300.f, 0.f));
    EXPECT_TRUE(record.empty());
}

TEST_F(SRButtonTest, OtherMenusWrapTheirCallbacksWithTheClick) {
    auto wrapped = SRButton::CreateMenuCallbackWithSound(recorder("item"));
    wrapped(nullptr);
    EXPECT_EQ(record, (std::vector<std::string>{widgettest::kClick, "item"}));
    record.clear();
    // An empty function must be skipped after the click, since calling one would throw or crash.
    SRButton::CreateMenuCallbackWithSound(nullptr)(nullptr);
    EXPECT_EQ(record, std::vector<std::string>{widgettest::kClick});
}

TEST_F(SRButtonTest, SwitchedOnLooksPressed) {
    SRButton* button = SRButton::create(kButtonBGColor2, "", "Tab", nullptr, 0.f);
    button->SetIsSwitchedOn(true);
    EXPECT_FLOAT_EQ(button->GetNormalNode()->getScale(), 0.9f);
    // A marker that neither state uses: if the repeated call applied the look again, the scale
    // would go back to 0.9.
    button->GetNormalNode()->setScale(0.5f);
    button->SetIsSwitchedOn(true);  // unchanged state: nothing happens
    EXPECT_FLOAT_EQ(button->GetNormalNode()->getScale(), 0.5f);
    button->SetIsSwitchedOn(false);
    EXPECT_FLOAT_EQ(button->GetNormalNode()->getScale(), 1.f);
    EXPECT_FALSE(button->IsSwitchedOn());
}

TEST_F(SRButtonTest, OpacityReachesEveryPart) {
    SRButton* button = SRButton::create(kButtonBGColor3, "gui_coins_02.png", "250", nullptr, 0.f);
    button->setOpacity(100);
    // The list type is spelled out because the pointers differ in type and a plain braced list
    // could not deduce one.
    for (engine::Node* part : std::initializer_list<engine::Node*>{
             button->GetNormalNode(), button->GetPressedNode(), button->GetLabel(), button->GetPressedLabel(),
             button->GetSprite(), button->GetPressedSprite(), button->GetBackground()->GetMiddle(),
             button->GetPressedBackground()->GetLeft()})
        EXPECT_EQ(part->getOpacity(), 100);
    EXPECT_EQ(button->getOpacity(), 100);
}

TEST_F(SRButtonTest, NewContentReplacesBothLooksAndForgetsTheOldText) {
    SRButton* button = SRButton::create(kButtonBGColor2, "gui_coins_02.png", "250", nullptr, 0.f);
    // Being in the scene keeps the button alive through the frames below, which empty the pool.
    show(button);
    Size size = button->getContentSize();
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("x_icon.png");
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("x_icon.png");
    // Two sprites are needed, as a node can have one parent at a time.
    button->SetNewContent(normal, pressed);
    EXPECT_EQ(button->GetNormalNode()->getChildByTag(SRButton::kContentTag), normal);
    EXPECT_EQ(button->GetPressedNode()->getChildByTag(SRButton::kContentTag), pressed);
    EXPECT_EQ(normal->getPosition(), Vec2(size.width / 2.f, size.height / 2.f));
    EXPECT_EQ(normal->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // New content does not fit the button again, although it was created with width 0; a fitted
    // one would be 34 + 30 = 64 wide.
    EXPECT_EQ(button->getContentSize(), size);
    frame();  // the old row is freed with the frame's pool
    EXPECT_EQ(button->GetLabel(), nullptr);
    EXPECT_EQ(button->GetSprite(), nullptr);
    // These touched the freed row before; now they pass it by.
    button->SetString("300");
    button->setOpacity(50);
    button->SetNewBGColor(kButtonBGColor4);
    // Content handed in from outside keeps its own opacity; the button's 50 does not reach it.
    EXPECT_EQ(normal->getOpacity(), 255);

    // The same nodes again stay in place.
    button->SetNewContent(normal, pressed);
    frame();
    EXPECT_EQ(button->GetNormalNode()->getChildByTag(SRButton::kContentTag), normal);
    EXPECT_EQ(normal->getParent(), button->GetNormalNode());
}

TEST_F(SRButtonTest, StringChangesBothLabelsWithoutNewLayout) {
    SRButton* button = SRButton::create(kButtonBGColor2, "", "Go", nullptr, 0.f);
    float width = button->getContentSize().width;
    button->SetString("A much longer text");
    EXPECT_EQ(button->GetLabel()->getString(), "A much longer text");
    EXPECT_EQ(button->GetPressedLabel()->getString(), "A much longer text");
    // The width stays as it was fitted to "Go", so a longer text can run past the button.
    EXPECT_FLOAT_EQ(button->getContentSize().width, width);
}

TEST_F(SRButtonTest, ResizeMovesTheLooksButKeepsTheBars) {
    SRButton* button = SRButton::create(kButtonBGColor2, "", "Go", nullptr, 120.f);
    button->Resize(Size(200.f, 80.f));
    EXPECT_EQ(button->getContentSize(), Size(200.f, 80.f));
    EXPECT_EQ(button->GetNormalNode()->getPosition(), Vec2(100.f, 40.f));
    EXPECT_EQ(button->GetPressedNode()->getPosition(), Vec2(100.f, 40.f));
    // The looks stay 120 by 62, centred in 200 by 80, which leaves 40 points free at the left and
    // right and 9 above and below.
    EXPECT_FLOAT_EQ(button->GetBackground()->getContentSize().width, 120.f);
    EXPECT_EQ(button->GetNormalNode()->getContentSize(), Size(120.f, 62.f));
}

TEST_F(SRButtonTest, EmptyButtonIsLoggedAndAColourOutsideTheTableHasNoBar) {
    // The capture has to exist before the button does, because the message is logged during
    // creation.
    testsupport::LogCapture log;
    SRButton* empty = SRButton::create(kButtonBGColor2, "", "", nullptr, 0.f);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(log.contains("You didn't add any content to this button!"));
    ASSERT_NE(empty->GetLabel(), nullptr);  // two empty labels
    EXPECT_EQ(empty->GetLabel()->getString(), "");

    // The colours end at 11, so 12 is the first value past them.
    SRButton* odd = SRButton::create(static_cast<ButtonBGColor>(12), "", "Odd", nullptr, 100.f);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetBackground(), nullptr);
    EXPECT_FLOAT_EQ(odd->getContentSize().width, 100.f);
    // Neither call has an expectation after it: the test is that both cope with a button that has
    // no bars.
    odd->setOpacity(10);
    odd->SetMargin(5.f);

    // An icon that no atlas lists leaves a text button.
    SRButton* missing = SRButton::create(kButtonBGColor2, "no_such_icon.png", "Go", nullptr, 0.f);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetSprite(), nullptr);
    // The fallback is a plain text button, so the label itself is the content and no row is built.
    EXPECT_EQ(missing->GetNormalNode()->getChildByTag(SRButton::kContentTag), missing->GetLabel());
    EXPECT_TRUE(log.contains("no_such_icon.png"));
}

}  // namespace
