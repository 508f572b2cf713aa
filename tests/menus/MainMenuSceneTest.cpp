// The title menu once shown: its texts, where the animation puts the items, the corner buttons, the
// games-service button's rebuild and the back key.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/base/Application.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/MenuTestSupport.h"
#include "ui/RibbonLabel.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {

using engine::AnimationPartPlacement;
using engine::Vec2;
using menutest::MenuTest;

// One drawn instance with its corners from a bottom-left corner and a size.
AnimationPartPlacement Placed(float x, float y, float width, float height) {
    AnimationPartPlacement placed;
    // Corners run bottom left, top left, top right, bottom right. With a negative width the piece
    // is mirrored: x 818 and width -309 put corners 0 and 1 at 818 and corners 2 and 3 at 509, and
    // the size keeps its sign.
    placed.corners[0] = Vec2(x, y);
    placed.corners[1] = Vec2(x, y + height);
    placed.corners[2] = Vec2(x + width, y + height);
    placed.corners[3] = Vec2(x + width, y);
    placed.position = placed.corners[0];
    placed.size = engine::Size(width, height);
    return placed;
}

// Expected texts come from the same table the menu reads, so rewording an entry does not break the
// tests.
std::string Text(const char* key) { return LocalisationManager::GetInstance()->GetValue(key); }

// The tests load a profile first and then show the menu, since its texts, level and corner buttons
// follow from the profile. They read the scene's nodes directly, or call its handlers with made-up
// plates, key presses and events. The two conversions bring node positions and points of the
// animation to the same screen space, so that they can be compared whatever parent a node has.
class MainMenuSceneTest : public MenuTest {
protected:
    // Where a node's anchor point is on screen.
    static Vec2 World(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // A point of the menu animation's own space on screen.
    static Vec2 OnScreen(MainMenuScene* menu, const Vec2& point) {
        return menu->GetMenuAnimation()->convertToWorldSpace(point);
    }
};

TEST_F(MainMenuSceneTest, FreshAndReturningPlayersTexts) {
    LoadPlayer();
    MainMenuScene* fresh = ShowMenu();
    EXPECT_EQ(fresh->GetStartLabel()->getString(), Text("mm_start"));
    EXPECT_EQ(fresh->GetOptionsLabel()->getString(), Text("mm_options"));
    EXPECT_EQ(fresh->GetKingdomNameRibbon()->getLabel()->getString(), Text("mm_welcome"));
    EXPECT_FALSE(fresh->GetLevelLabel()->isVisible());
    EXPECT_TRUE(fresh->GetStartItem()->isVisible());
    EXPECT_FALSE(fresh->GetQMPButton()->isVisible()) << "level 1";

    Profile* profile = LoadPlayer(5, "Riverhold");
    MainMenuScene* back = ShowMenu();
    EXPECT_EQ(back->GetStartLabel()->getString(), Text("_continue"));
    EXPECT_EQ(back->GetKingdomNameRibbon()->getLabel()->getString(), "Riverhold");
    EXPECT_EQ(back->GetLevelLabel()->getString(), "LVL 5");
    EXPECT_TRUE(back->GetLevelLabel()->isVisible());
    EXPECT_EQ(back->GetMenuAnimation()->getCurrentSectionName(), "05");
    EXPECT_TRUE(back->GetQMPButton()->isVisible());
    EXPECT_EQ(back->GetQMPButton()->getOpacity(), 255) << "faded in";

    // The change to the live profile has no effect by itself here; the corner buttons are asked to
    // show again so that they weigh the new level.
    profile->Level = 4;
    back->ShowCornerButtons();
    EXPECT_FALSE(back->GetQMPButton()->isVisible()) << "the cross-promotion shows from level 5";
}

TEST_F(MainMenuSceneTest, BothItemsShareTheScaleOfTheWiderText) {
    LoadPlayer(3, "Riverhold");
    MainMenuScene* menu = ShowMenu();
    EXPECT_FLOAT_EQ(menu->GetStartItem()->getScale(), 1.f) << "short texts keep their size";
    const float options = menu->GetOptionsLabel()->getContentSize().width;
    // Makes sure that the options text needs no shrinking, so any scale below 1 found later on its
    // item comes from the start text.
    ASSERT_LT(options, 152.f);

    // A start text twice the limit of 152 points, from a text table of its own.
    engine::Label* probe = menu->GetStartLabel();
    // Wide letters go up to 280, then narrow ones creep past 304, twice the limit. The overshoot
    // must stay small: the last check wants a scale within 0.01 of 0.5, which allows a width of up
    // to about 310. The real start label does the measuring, so its own font counts.
    std::string wide = "W";
    while (probe->getContentSize().width < 280.f) probe->setString(wide += "W");
    while (probe->getContentSize().width < 304.f) probe->setString(wide += "i");
    const float width = probe->getContentSize().width;
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() + "Config");
    {
        // The bundled table is read while the usual search paths are still set. Only the line that
        // begins with the _continue key is replaced; the rest is copied, so the other texts stay
        // as they were.
        std::istringstream table(engine::FileUtils::getInstance()->getStringFromFile("Config/stringdb.csv"));
        std::ofstream out(dir.path() + "Config/stringdb.csv");
        for (std::string line; std::getline(table, line);)
            out << (line.rfind("_continue|", 0) == 0 ? "_continue|" + wide + "|||||||||||||||||||" : line) << "\n";
    }
    auto* files = engine::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    // The temporary folder comes first and supplies the changed table; everything else is still
    // found in the assets.
    files->setSearchPaths({dir.path(), testsupport::assetsDir()});
    // The table is held by the singleton, so it is thrown away and created again to read the
    // changed file before the labels are refreshed.
    LocalisationManager::Cleanup();
    LocalisationManager::Create();
    menu->RefreshLocalizedLabels();
    files->setSearchPaths(paths);

    EXPECT_EQ(menu->GetStartLabel()->getString(), wide);
    // The limit divided by the measured width: 304 gives 0.5. Both items must take it, although
    // the options text would fit at full size.
    const float scale = 152.f / width;
    EXPECT_NEAR(menu->GetStartItem()->getScale(), scale, 1e-4f);
    EXPECT_NEAR(menu->GetOptionsItem()->getScale(), scale, 1e-4f);
    EXPECT_NEAR(scale, 0.5f, 0.01f);
}

TEST_F(MainMenuSceneTest, ItemsFollowTheReportedPlatesWhereverTheClippingNodeIs) {
    LoadPlayer(5, "Riverhold");
    MainMenuScene* menu = ShowMenu();
    // Two halves for the options plate, then two for the start plate. The first pair meets at x
    // 100 + 94 = 194 with its middle at 40 + 36.5 = 76.5; the second meets at 694 with its middle
    // at 80.
    const std::vector<AnimationPartPlacement> plates = {Placed(100, 40, 94, 73), Placed(194, 40, 94, 73),
                                                        Placed(600, 50, 94, 60), Placed(694, 50, 94, 60)};
    // Two ribbon heights put the clipping node in two places, while the plates stay put and the
    // items must stay with them.
    for (float ribbonBottom : {120.f, 260.f}) {
        SCOPED_TRACE(ribbonBottom);
        // In the order the animation tells them: by the images' names.
        menu->OnLevelPlateDrawn({Placed(400, 30, 113, 80)});
        menu->OnRibbonDrawn({Placed(200, ribbonBottom, 309, 103), Placed(818, ribbonBottom, -309, 103)});
        // Comes after the ribbon, whose report moves the clipping node; the items are checked
        // against the position the node has by then.
        menu->OnPlatesDrawn(plates);
        const float bottom = menu->GetMenuAnimation()->getBoundingBox().origin.y;
        // A ribbon at 120 puts the node 180 below the animation's bottom edge, one at 260 puts it
        // 40 below.
        EXPECT_FLOAT_EQ(menu->GetClippingNode()->getPositionY(), bottom + ribbonBottom - 300.f);
        const Vec2 options = World(menu->GetOptionsItem());
        const Vec2 start = World(menu->GetStartItem());
        const Vec2 level = World(menu->GetLevelLabel());
        EXPECT_NEAR(options.x, OnScreen(menu, {194, 76.5f}).x, 1e-3f);
        EXPECT_NEAR(options.y, OnScreen(menu, {194, 76.5f}).y, 1e-3f);
        EXPECT_NEAR(start.x, OnScreen(menu, {694, 80}).x, 1e-3f);
        EXPECT_NEAR(start.y, OnScreen(menu, {694, 80}).y, 1e-3f);
        // The single plate piece starts at 400 and is 113 wide, so the label sits on its inner
        // edge at 513, and 63 percent up its height: 30 + 50.4 = 80.4.
        EXPECT_NEAR(level.x, OnScreen(menu, {513, 30 + 0.63f * 80}).x, 1e-3f);
        EXPECT_NEAR(level.y, OnScreen(menu, {513, 30 + 0.63f * 80}).y, 1e-3f);
        EXPECT_TRUE(menu->GetStartItem()->isVisible());
        EXPECT_TRUE(menu->GetLevelLabel()->isVisible());
    }
    // Half the ribbon piece plus 60 from its left edge: 200 + 154.5 + 60 = 414.5. The height is
    // that of the last round, 260.
    EXPECT_FLOAT_EQ(menu->GetKingdomNameButton()->getPositionX(), 200.f + 309.f / 2.f + 60.f);
    EXPECT_FLOAT_EQ(menu->GetKingdomNameButton()->getPositionY(), 260.f);

    // The ribbon's quads: inset by 5 at the outer ends, meeting at the middle of the pieces' inner edges.
    const auto& left = menu->GetKingdomNameRibbon()->getLeftCommand();
    const auto& right = menu->GetKingdomNameRibbon()->getRightCommand();
    EXPECT_EQ(left.corners[0].position, Vec2(200, 265));  // BL1 raised
    EXPECT_EQ(left.corners[1].position, Vec2(200, 368));  // TL1 raised
    EXPECT_EQ(left.corners[3].position, Vec2(509, 255));  // the inner bottom, lowered
    EXPECT_EQ(left.corners[2].position, Vec2(509, 358));  // the inner top, lowered
    EXPECT_EQ(right.corners[0].position, Vec2(509, 255));
    EXPECT_EQ(right.corners[3].position, Vec2(818, 265));  // BL2 (mirrored) raised
    EXPECT_EQ(right.corners[2].position, Vec2(818, 368));

    // Too few instances: hidden rather than read past the list.
    menu->OnPlatesDrawn({plates[0], plates[1]});
    EXPECT_FALSE(menu->GetStartItem()->isVisible());
    EXPECT_FALSE(menu->GetOptionsItem()->isVisible());
    menu->OnRibbonDrawn({Placed(200, 120, 309, 103)});
    EXPECT_FALSE(menu->GetKingdomNameRibbon()->isVisible());
    menu->OnLevelPlateDrawn({});
    EXPECT_FALSE(menu->GetLevelLabel()->isVisible());
    // The order of the reports follows the image names, so renaming an image could reorder them.
    // One side is a std::string so that the text is compared and not two pointers.
    EXPECT_LT(std::string(MainMenuScene::kLevelPlateImage), MainMenuScene::kRibbonImage);
    EXPECT_LT(std::string(MainMenuScene::kRibbonImage), MainMenuScene::kPlateImage) << "the plates are told last";
    menu->OnRibbonDrawn({});
    EXPECT_FALSE(menu->GetKingdomNameRibbon()->isVisible());
}

TEST_F(MainMenuSceneTest, TheGamesServiceButtonIsRebuiltOnSignOutWithItsOpacity) {
    LoadPlayer(5, "Riverhold");
    MainMenuScene* menu = ShowMenu();
    engine::MenuItemSprite* old = menu->GetGPGSButton();
    ASSERT_NE(old, nullptr);
    // A fade still running could overwrite the opacity set next. 77 is neither hidden nor full, so
    // it can only have been carried over from the old button.
    old->stopAllActions();
    old->setOpacity(77);
    sendEvent(new VRNEvent("Play games deauthenticated", kVRNEventPlayGamesDeauthenticated));
    engine::MenuItemSprite* rebuilt = menu->GetGPGSButton();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, old);
    EXPECT_EQ(rebuilt->getOpacity(), 77);
    EXPECT_EQ(rebuilt->getParent(), menu->GetSecondCornerMenu());
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size size = rebuilt->getContentSize();
    // The button's edge is 35 from the window's right side: with a window 1024 wide and a button
    // of 70, its centre is at 954.
    EXPECT_FLOAT_EQ(rebuilt->getPositionX(), win.width - 35.f - size.width / 2.f);
    EXPECT_FLOAT_EQ(rebuilt->getPositionY(), 35.f + size.height / 2.f);
    // The rebuilt button and one other; a third child would mean that the old one was left behind.
    EXPECT_EQ(menu->GetSecondCornerMenu()->getChildren().size(), 2u) << "the old button is gone";
}

TEST_F(MainMenuSceneTest, BackOnceWarnsTwiceWithinTwoSecondsQuits) {
    LoadPlayer(5, "Riverhold");
    MainMenuScene* menu = ShowMenu();
    const auto press = [menu] { menu->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr); };
    // Counts the recorded requests to finish, as the host layer in the tests notes the call and
    // the run goes on.
    const auto quits = [] {
        const auto& calls = engine::HostLayer::getCalls();
        return std::count(calls.begin(), calls.end(), "finishApplication");
    };
    press();
    ASSERT_EQ(AndroidWrapper::GetToasts().size(), 1u);
    EXPECT_EQ(AndroidWrapper::GetToasts()[0], Text("android_backtoquit"));
    // Just inside the two seconds, so the second press quits and adds no second toast.
    mHarness->runFor(1.9f);
    press();
    EXPECT_EQ(quits(), 1);
    EXPECT_EQ(AndroidWrapper::GetToasts().size(), 1u);

    // Lets the time of the earlier presses run out before both records are cleared, so the next
    // press counts as a first one.
    mHarness->runFor(2.5f);
    AndroidWrapper::ClearToasts();
    engine::HostLayer::clearCalls();
    press();
    // Just past the two seconds: the second press warns again, which makes two toasts and no quit.
    mHarness->runFor(2.1f);
    press();
    EXPECT_EQ(quits(), 0) << "the first press has expired";
    EXPECT_EQ(AndroidWrapper::GetToasts().size(), 2u);

    // With a popup open the key is its: the popup closes, no toast, no quit.
    mHarness->runFor(2.5f);
    AndroidWrapper::ClearToasts();
    ASSERT_TRUE(menu->TryToAddPopup(kSRPopupTypeConfirmation,
                                    new ConfirmationPopupData("t", "x", nullptr, nullptr, "", false, ""), false));
    mHarness->runFor(0.5f);
    press();
    // The second press arrives with no frame in between, while the popup is still going. It must
    // not reach the menu and count towards quitting.
    press();
    EXPECT_TRUE(AndroidWrapper::GetToasts().empty());
    EXPECT_EQ(quits(), 0);
    mHarness->runFor(0.5f);
    EXPECT_FALSE(menu->HasAnyActivePopups());
}

TEST_F(MainMenuSceneTest, TheBackKeyDoesNothingDuringTheChain) {
    MainMenuScene* menu = MainMenuScene::create(true);
    mHarness->runScene(menu);
    // Three presses in a row would be enough to warn and quit on a menu that is already shown.
    for (int press = 0; press < 3; ++press) menu->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    EXPECT_TRUE(AndroidWrapper::GetToasts().empty());
    EXPECT_TRUE(engine::HostLayer::getCalls().empty());
    EXPECT_NE(menu->GetPopupFromStack(kSRPopupTypeLoading), nullptr);
}

// The device's application, which opens links.
class StubApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(MainMenuSceneTest, TheCrossPromotionOpensItsStorePage) {
    // Lives for the whole test, because the click hands the link to the application and the test
    // then reads it back from this object.
    StubApplication application;
    LoadPlayer(5, "Riverhold");
    MainMenuScene* menu = ShowMenu();
    // The address is static and outlasts the scene, so it is kept here and put back at the end for
    // the other tests.
    const std::string before = MainMenuScene::GetCrossPromotionStoreURL();
    MainMenuScene::SetCrossPromotionStoreURL("market://details?id=example.other");
    menu->onQMPClicked();
    const auto& opened = application.getOpenedURLs();
    // Fatal, because reading the last element of an empty list is undefined.
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "market://details?id=example.other");
    MainMenuScene::SetCrossPromotionStoreURL(before);
}

TEST_F(MainMenuSceneTest, TheMenusFramesLeaveWithIt) {
    LoadPlayer(5, "Riverhold");
    ShowMenu();
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Shows that the frame was loaded at all; without this its absence later would prove nothing.
    EXPECT_TRUE(frames->hasSpriteFrame("cloudsbg.png"));
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The scene change takes effect with the next frames, so some must run before the old menu is
    // gone and its frames with it.
    mHarness->runFor(0.1f);
    EXPECT_FALSE(frames->hasSpriteFrame("cloudsbg.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("main_menu_01_94x73.png"));
}

}  // namespace
