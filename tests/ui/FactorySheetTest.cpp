// One sheet of the shared factory's rows and tiles, a reward button and a resource counter, drawn
// through the software renderer into the test-output folder ("ui_factory_sheet.png"), with pixel
// facts on the tiles and the button.

#include <gtest/gtest.h>

#include "core/events/VRNEventManager.h"
#include "data/ResourceDefinition.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "harness/Screenshot.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "ui/ResourceCounter.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/WidgetTestSupport.h"

using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

const engine::Color4B kBackground(40, 34, 30, 255);

class FactorySheetTest : public widgettest::WidgetTest {
protected:
    FactorySheetTest() {
        VRNEventManager::Create();
        Profile::Create();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/resources.plist");
        wood.miResourceID = 4;
        wood.msIconName = "resource_wood.png";
        Profile::GetInstance()->UnlockedResources.insert(4);
    }
    ~FactorySheetTest() override {
        Profile::Cleanup();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        VRNEventManager::Cleanup();
    }
    engine::Node* place(engine::Node* node, float x, float y) {
        node->setPosition(x, y);
        root->addChild(node);
        return node;
    }
    ResourceDefinition wood;
    engine::Node* root = engine::Node::create();
};

TEST_F(FactorySheetTest, RowsTilesAndTheRewardButton) {
    // Resource tiles: plain, empty, locked, bordered and faded.
    SRScale9Node* plain = GUINodes::CreateResourceNode(&wood, 12, Size(90, 90), false, false, false);
    place(plain, 20, 650);
    place(GUINodes::CreateResourceNode(&wood, 0, Size(90, 90), false, false, false), 130, 650);
    place(GUINodes::CreateResourceNode(&wood, 5, Size(90, 90), false, false, true), 240, 650);
    place(GUINodes::CreateResourceNode(&wood, 5, Size(90, 90), true, true, false), 350, 650);

    // Prize and conversion rows, the wrapped label, the speech bubble and the sign-in look.
    place(GUINodes::CreateSmallPrizeContent(250, kCurrencyCoins), 520, 700);
    place(GUINodes::CreateBigPrizeContent(1200, kCurrencyRunes), 700, 700);
    place(GUINodes::CreateConversionNode(Sprite::createWithSpriteFrameName("resource_wood.png"), 10,
                                         Sprite::createWithSpriteFrameName("gui_coins.png"), 60, Size(300, 110),
                                         GUINodes::kConversionArrow),
          20, 500);
    place(GUINodes::CreateBrokenLabelWithIcon("Sell ten pieces of wood for sixty coins at the market",
                                              kFontConfigRegular20, 1, engine::Color3B(243, 231, 217),
                                              Sprite::createWithSpriteFrameName("gui_coins_02.png"), 260),
          360, 510);
    place(GUINodes::CreateSpeechBubble(260.f, true, 100.f), 700, 480);
    place(GUINodes::CreatePlayGameButtonNode("Sign in"), 860, 620);

    // A reward button and a resource counter.
    auto* coins = new RewardData();
    coins->meType = kRewardDataCoins;
    coins->miAmount = 50;
    auto* exp = new RewardData();
    exp->meType = kRewardDataExperience;
    exp->miAmount = 120;
    SRRewardButton* button =
        SRRewardButton::create(kButtonBGColor2, {coins, exp}, nullptr, "sheet", 0.f, 1.f, false, false);
    place(button, 200, 380);
    place(ResourceCounter::create(&wood, 3, 10, true), 420, 380);
    place(ResourceCounter::create(&wood, 12, 10, false), 500, 380);

    auto renderer = testsupport::screenshotNode(root, 1024, 768, "ui_factory_sheet", kBackground);

    // The plain tile's corners sit at its corners and its icon in its middle.
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(20 + 8, 650 + 8), "tile_01_01.png", 0));
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(20 + 81, 650 + 81), "tile_01_01.png", 0));
    EXPECT_EQ(renderer->readPixel(19, 650), kBackground);
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(20 + 45, 650 + 60), "resource_wood.png"));
    // The reward button's bar spans its width, centred on its position.
    const int half = static_cast<int>(button->getContentSize().width / 2.f);
    int first = -1, last = -1;
    for (int x = 200 - half - 4; x <= 200 + half + 4; ++x) {
        if (renderer->readPixel(x, 380 - 28) == kBackground) continue;
        if (first < 0) first = x;
        last = x;
    }
    EXPECT_NEAR(last - first + 1, button->getContentSize().width, 1.f);
}

}  // namespace
