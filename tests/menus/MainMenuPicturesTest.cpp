// What a player sees of the title scene: the fresh menu, a returning player's menu and the intro.

#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "harness/Screenshot.h"
#include "menus/MenuTestSupport.h"
#include "profile/ChooseSexPopup.h"
#include "ui/RibbonLabel.h"

namespace {

using engine::Rect;
using engine::Vec2;
using menutest::MenuTest;

class MainMenuPicturesTest : public MenuTest {
protected:
    // The box a node's content covers on screen.
    static Rect WorldBox(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace(Vec2(0.f, 0.f));
        const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    static bool Inside(const Rect& inner, const Rect& outer) {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    }
    // A plate of the title animation on screen: two mirrored halves of `half` meeting at `seam`
    // (the animation's own space, as the bundled file draws them).
    static Rect Plate(MainMenuScene* menu, Vec2 seam, engine::Size half) {
        const Vec2 corner =
            menu->GetMenuAnimation()->convertToWorldSpace(Vec2(seam.x - half.width, seam.y - half.height / 2));
        return Rect(corner.x, corner.y, 2 * half.width, half.height);
    }
    // Whether the picture has, inside `box`, a pixel that is near white (text).
    static bool HasWhiteText(const engine::SoftwareRenderer& picture, const Rect& box) {
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                const engine::Color4B p = picture.readPixel(x, y);
                if (p.r > 235 && p.g > 235 && p.b > 235) return true;
            }
        return false;
    }
    static bool Differs(const engine::Color4B& a, const engine::Color4B& b) {
        return a.r != b.r || a.g != b.g || a.b != b.b;
    }
    // The backdrop's colour, beside the plates.
    static engine::Color4B Backdrop(const engine::SoftwareRenderer& picture) { return picture.readPixel(512, 20); }
};

TEST_F(MainMenuPicturesTest, FreshMenuHasItsButtonsOnThePlatesAndNoLevel) {
    LoadPlayer();
    MainMenuScene* menu = ShowMenu();
    auto picture = testsupport::screenshotRunningScene("main_menu_fresh");
    ASSERT_NE(picture, nullptr);
    const Rect options = Plate(menu, {300, 90}, {94, 73});
    const Rect start = Plate(menu, {724, 90}, {94, 73});
    EXPECT_TRUE(Inside(WorldBox(menu->GetStartLabel()), start));
    EXPECT_TRUE(Inside(WorldBox(menu->GetOptionsLabel()), options));
    EXPECT_TRUE(HasWhiteText(*picture, WorldBox(menu->GetStartLabel())));
    EXPECT_TRUE(HasWhiteText(*picture, WorldBox(menu->GetOptionsLabel())));
    EXPECT_FALSE(menu->GetLevelLabel()->isVisible());
    EXPECT_FALSE(HasWhiteText(*picture, Plate(menu, {512, 90}, {113, 80}))) << "no level when fresh";
    // The welcome is printed between the ribbon's pieces.
    const Rect ribbon = Plate(menu, {512, 300}, {309, 103});
    EXPECT_TRUE(HasWhiteText(*picture, Rect(ribbon.origin.x, ribbon.origin.y + 5, ribbon.size.width, 93)));
    // No cross-promotion below level 5: its corner shows the backdrop.
    const Rect banner = WorldBox(menu->GetQMPButton());
    EXPECT_FALSE(Differs(picture->readPixel(static_cast<int>(banner.getMidX()), static_cast<int>(banner.getMidY())),
                         picture->readPixel(5, 5)));
}

TEST_F(MainMenuPicturesTest, ReturningPlayerSeesKingdomLevelAndCrossPromotion) {
    LoadPlayer(5, "Riverhold");
    MainMenuScene* menu = ShowMenu();
    auto picture = testsupport::screenshotRunningScene("main_menu_existing");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(Inside(WorldBox(menu->GetStartLabel()), Plate(menu, {724, 90}, {94, 73})));
    EXPECT_TRUE(Inside(WorldBox(menu->GetOptionsLabel()), Plate(menu, {300, 90}, {94, 73})));
    const Rect level = Plate(menu, {512, 90}, {113, 80});
    EXPECT_TRUE(Inside(WorldBox(menu->GetLevelLabel()), level));
    EXPECT_TRUE(HasWhiteText(*picture, level));
    // The invisible kingdom-name button over the ribbon leaves the plates' items to their taps.
    const Rect name = WorldBox(menu->GetKingdomNameButton());
    for (engine::Node* item :
         {static_cast<engine::Node*>(menu->GetStartItem()), static_cast<engine::Node*>(menu->GetOptionsItem())})
        EXPECT_FALSE(name.intersectsRect(WorldBox(item)));
    const Rect banner = WorldBox(menu->GetQMPButton());
    // 35 points from the corner, at its unpulsed size.
    const engine::Size size = menu->GetQMPButton()->getContentSize();
    EXPECT_EQ(menu->GetQMPButton()->getPosition(), Vec2(35.f + size.width / 2.f, 35.f + size.height / 2.f));
    EXPECT_TRUE(Differs(picture->readPixel(static_cast<int>(banner.getMidX()), static_cast<int>(banner.getMidY())),
                        Backdrop(*picture)));
}

TEST_F(MainMenuPicturesTest, IntroShowsItsTextOnTheRibbonAndTheRaisedSkip) {
    LoadPlayer();
    MainMenuScene* menu = ShowMenu();
    menu->onStartClick();
    mHarness->runFor(0.5f);
    auto* choice = dynamic_cast<ChooseSexPopup*>(menu->GetPopupFromStack(kSRPopupTypeChooseSex));
    ASSERT_NE(choice, nullptr);
    choice->MaleCallback();
    while (!menu->IsIntroPlaying()) mHarness->step();
    mHarness->runFor(5.f);
    auto picture = testsupport::screenshotRunningScene("main_menu_intro");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(menu->GetKingdomNameRibbon()->getLabel()->getString(),
              LocalisationManager::GetInstance()->GetValue("intro_01"));
    // The ribbon has dropped to the bottom for the intro: its text is drawn between its quads.
    const Rect ribbon = Plate(menu, {512, 60}, {309, 103});
    EXPECT_TRUE(HasWhiteText(*picture, Rect(ribbon.origin.x, ribbon.origin.y + 5, ribbon.size.width, 93)));
    EXPECT_FALSE(menu->GetStartItem()->isVisible());
    // The skip sign hangs 0.6 of its height above its hidden place, its label on screen.
    engine::Sprite* sign = menu->GetSkipBackground();
    const float height = sign->getContentSize().height;
    EXPECT_NEAR(sign->getPositionY(), -height + 0.6f * height, 1e-3f);
    const Rect skip = WorldBox(menu->GetSkipLabel());
    EXPECT_GT(skip.getMinY(), 0.f);
    EXPECT_TRUE(Differs(picture->readPixel(static_cast<int>(skip.getMidX()), 5), Backdrop(*picture)));
}

}  // namespace
