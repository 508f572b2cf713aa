// What a player sees of the base popup: a titled panel with the standard close button over a scene
// with its bars and the shadow overlay, then a second popup stacked over the first.

#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"

namespace {

// A base popup as popup classes build it: a panel, a title and the standard close button.
class TitledPopup : public scenetest::TestPopup {
public:
    static TitledPopup* create(SRScene* scene, SRPopupType type, const engine::Size& size, const char* title) {
        auto* popup = new TitledPopup(scene, type);
        popup->init();
        popup->setContentSize(size);
        popup->addChild(SRGUIBackground::create(size, false));
        auto* label = engine::Label::createWithSystemFont(title, "bold", 30.f);
        label->setPosition(size.width / 2.f, size.height - 40.f);
        popup->addChild(label, 1);
        popup->mpClose = popup->CreateStandardCloseButton();
        auto* menu = engine::Menu::create();
        menu->setPosition(0.f, 0.f);
        menu->addChild(popup->mpClose);
        popup->addChild(menu, 2);
        popup->autorelease();
        return popup;
    }
    SRButton* mpClose = nullptr;

private:
    TitledPopup(SRScene* scene, SRPopupType type) : TestPopup(scene, type) {}
};

const engine::Color4B kGround(96, 142, 88, 255);

bool Darker(const engine::Color4B& seen, const engine::Color4B& base) {
    return seen.r < base.r && seen.g < base.g && seen.b <= base.b;
}

}  // namespace

TEST(SRPopupPicture, TitledPopupWithCloseButtonOverBarsAndShadowThenASecondPopup) {
    scenetest::SceneFixture fixture;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
    scenetest::TestScene* scene = fixture.scene();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    scene->addChild(engine::LayerColor::create(kGround, win.width, win.height), -1);
    scene->AddTopBar(kTopBarModeVillage, nullptr);
    scene->AddBottomMenuBar(kBottomMenuBarModeVillage, nullptr, nullptr);

    scene->mmBuilders[kSRPopupTypeOptions] = [](scenetest::TestScene* s, PopupData*) -> SRPopup* {
        SRPopup* popup = TitledPopup::create(s, kSRPopupTypeOptions, engine::Size(520.f, 380.f), "Options");
        popup->mbUsesShadow = true;
        return popup;
    };
    scene->mmBuilders[kSRPopupTypeConfirmation] = [](scenetest::TestScene* s, PopupData*) -> SRPopup* {
        SRPopup* popup = TitledPopup::create(s, kSRPopupTypeConfirmation, engine::Size(360.f, 240.f), "Are you sure?");
        popup->mbUsesShadow = true;
        return popup;
    };
    // The bars as drawn without a shadow, for the comparison below.
    const engine::Color4B topBarAlone =
        testsupport::screenshotRunningScene("core_bars_alone")->readPixel(20, static_cast<int>(win.height) - 10);
    ASSERT_TRUE(scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false));
    auto* first = dynamic_cast<TitledPopup*>(scene->GetTopmostPopup());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->mpClose, nullptr);
    EXPECT_EQ(first->mpClose->getPosition(), engine::Vec2(507.f, 367.f));
    fixture.harness().runFor(0.3f);

    auto one = testsupport::screenshotRunningScene("core_popup_over_bars");
    const int cx = static_cast<int>(win.width / 2.f);
    const int cy = static_cast<int>(win.height / 2.f);
    // The shadow darkens the ground and both bars, and leaves the panel as drawn.
    const engine::Color4B ground = one->readPixel(20, cy);
    EXPECT_TRUE(Darker(ground, kGround)) << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
    EXPECT_NEAR(ground.g, kGround.g / 2, 3);
    const engine::Color4B topBar = one->readPixel(20, static_cast<int>(win.height) - 10);
    EXPECT_TRUE(Darker(topBar, topBarAlone));
    const engine::Color4B panel = one->readPixel(cx, cy);
    EXPECT_NE(panel, ground);
    // The close button sits in the panel's top-right corner: its pixels differ from the panel's.
    const int closeX = cx - 260 + 507;
    const int closeY = cy - 190 + 367;
    EXPECT_NE(one->readPixel(closeX, closeY), panel);

    ASSERT_TRUE(scene->TryToAddPopup(kSRPopupTypeConfirmation, nullptr, false));
    fixture.harness().runFor(0.3f);
    auto two = testsupport::screenshotRunningScene("core_popup_stacked");
    // The overlay moved above the first popup: its visible edge is darker now, the second's centre is not.
    const engine::Color4B firstEdge = two->readPixel(cx - 240, cy);
    EXPECT_TRUE(Darker(firstEdge, one->readPixel(cx - 240, cy)));
    EXPECT_EQ(two->readPixel(20, cy), ground) << "one overlay: the ground is not darkened twice";
    EXPECT_EQ(scene->GetShadowOverlay()->getLocalZOrder(), scene->GetTopmostPopup()->getLocalZOrder() - 1);
}
