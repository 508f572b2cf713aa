// What a player sees of the title scene: the fresh menu, a returning player's menu and the intro.

#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "harness/Screenshot.h"
#include "menus/MenuTestSupport.h"
#include "ui/RibbonLabel.h"

namespace {

using menutest::MenuTest;

class MainMenuPicturesTest : public MenuTest {
protected:
    // The world box of a node's content.
    static engine::Rect WorldBox(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
};

TEST_F(MainMenuPicturesTest, Fresh) {
    LoadPlayer();
    MainMenuScene* menu = ShowMenu();
    auto picture = testsupport::screenshotRunningScene("main_menu_fresh");
    ASSERT_NE(picture, nullptr);
    (void)menu;
}

TEST_F(MainMenuPicturesTest, Existing) {
    LoadPlayer(5, "Riverhold");
    MainMenuScene* menu = ShowMenu();
    auto picture = testsupport::screenshotRunningScene("main_menu_existing");
    ASSERT_NE(picture, nullptr);
    (void)menu;
}

}  // namespace
