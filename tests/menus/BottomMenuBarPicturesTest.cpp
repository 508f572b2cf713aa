// What a player sees of the bottom bar: the village, kingdom and board bars with their dimmed,
// switched and badged buttons, and the village bar under an entry popup with only the almanac and
// the store drawn above its shadow.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "tests/menus/BottomBarTestSupport.h"

namespace {

using bottombartest::BottomBarTest;

const engine::Color4B kGround(96, 142, 88, 255);

/// The inside colour of a frame's placeholder picture: its look's colour, else its middle.
engine::Color4B FrameFill(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame || !frame->getTexture()) return {};
    const engine::Texture2D* texture = frame->getTexture();
    if (texture->getPlaceholderLook().hasColor) return texture->getPlaceholderLook().color;
    return texture->getPixel(texture->getPixelsWide() / 2, texture->getPixelsHigh() / 2);
}

int Distance(const engine::Color4B& a, const engine::Color4B& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// The pixel at a node's point, given in the node's own box (0..1 each way).
engine::Color4B At(const engine::SoftwareRenderer& picture, const engine::Node* node, float ax, float ay) {
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 p = node->convertToWorldSpace(engine::Vec2(size.width * ax, size.height * ay));
    return picture.readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

class BottomBarPictureTest : public BottomBarTest {
protected:
    BottomBarPictureTest() {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        scene()->addChild(engine::LayerColor::create(kGround, win.width, win.height), -1);
    }
    /// The button's normal frame seen at its centre, exactly when `exact`, else within a pulse's blur.
    static void ExpectFrameAt(const engine::SoftwareRenderer& picture, BottomBarButtonSprite* button,
                              const std::string& frame) {
        EXPECT_TRUE(testsupport::showsFrame(At(picture, button, 0.5f, 0.5f), frame, 6));
    }
};

}  // namespace

TEST_F(BottomBarPictureTest, VillageBarShowsEnabledDimmedSwitchedAndBadgedButtons) {
    mpVillage->SetResourceQuantity(2, 999, false, false);
    mpVillage->PreprocessEntities();
    profile()->UnlockedAlmanacTabs[kAlmanacModeAchievements][kAlmanacFlagUnlocked] = true;
    profile()->SetRetainCountForAlmanacMode(kAlmanacModeAchievements, 1, -1);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    bar->SwitchButton(bar->GetStoreButton(), true);
    bar->GetBuildingsButton()->stopActionByTag(BottomMenuBar::kPulseTag);
    bar->GetBuildingsButton()->setScale(1.f);
    Settle(0.4f);
    auto picture = testsupport::screenshotRunningScene("bottom_bar_village");

    // Each button's frame at its x: the enabled buildings and the almanac in their own colour.
    ExpectFrameAt(*picture, bar->GetBuildingsButton(), "menu_ico_buildings_01.png");
    ExpectFrameAt(*picture, bar->GetShareButton(), "menu_ico_share_01.png");
    // Nothing to hire, no tools, no market yet: dimmed, the ground showing through.
    for (auto [button, frame] : {std::pair{bar->GetWorkersButton(), "menu_ico_workers_01.png"},
                                 std::pair{bar->GetToolsButton(), "menu_ico_tools_01.png"},
                                 std::pair{bar->GetMarketButton(), "menu_ico_market_01.png"}}) {
        // Below the mark, on the shape's own colour.
        const engine::Color4B seen = At(*picture, button, 0.5f, 0.2f);
        EXPECT_LT(Distance(seen, kGround), Distance(FrameFill(frame), kGround)) << frame << ": paler";
        EXPECT_GT(Distance(seen, kGround), 10) << frame << ": still drawn";
    }
    // The switched store: its second frame, drawn at 0.8, the ground at its unscaled edge.
    BottomBarButtonSprite* store = bar->GetStoreButton();
    ExpectFrameAt(*picture, store, "menu_ico_store_02.png");
    auto unscaled = [&](float ax) {
        const engine::Vec2 p = store->getParent()->convertToWorldSpace(
            store->getPosition() + engine::Vec2((ax - 0.5f) * store->getContentSize().width, 0.f));
        return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_EQ(unscaled(0.05f), kGround);
    EXPECT_NE(unscaled(0.15f), kGround);
    // The almanac's badge at (0.3, 0.68) of its button.
    BottomBarButtonSprite* almanac = bar->GetAlmanacButton();
    EXPECT_TRUE(testsupport::showsFrame(At(*picture, almanac, 0.3f, 0.68f), "gui_almanac_notification_01.png"));
    EXPECT_TRUE(testsupport::showsFrame(At(*picture, almanac, 0.7f, 0.3f), "almanac_ico_01.png", 6));
}

TEST_F(BottomBarPictureTest, KingdomBarShowsTheCastleBesideTheAlmanac) {
    LandSave* save = land()->GetLandSave();
    save->addUnlockedEntity(1);
    save->SetCastleShopEnabled(true);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeKingdom);
    Settle(0.4f);
    auto picture = testsupport::screenshotRunningScene("bottom_bar_kingdom");
    ExpectFrameAt(*picture, bar->GetCastleButton(), "menu_ico_castle_01.png");
    ExpectFrameAt(*picture, bar->GetAlmanacButton(), "almanac_ico_01.png");
    ExpectFrameAt(*picture, bar->GetStoreButton(), "menu_ico_store_01.png");
    ExpectFrameAt(*picture, bar->GetShareButton(), "menu_ico_share_01.png");
    const float w = engine::Director::getInstance()->getWinSize().width;
    EXPECT_EQ(picture->readPixel(static_cast<int>(w / 2.f), 45), kGround) << "no shop buttons";
}

TEST_F(BottomBarPictureTest, BoardBarShowsTheAlmanacAlone) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeBoard);
    Settle(0.4f);
    auto picture = testsupport::screenshotRunningScene("bottom_bar_board");
    ExpectFrameAt(*picture, bar->GetAlmanacButton(), "almanac_ico_01.png");
    const float w = engine::Director::getInstance()->getWinSize().width;
    for (float x : {w / 2.f - 180.f, w / 2.f, w / 2.f + 180.f, w - 50.f})
        EXPECT_EQ(picture->readPixel(static_cast<int>(x), 45), kGround) << x;
}

TEST_F(BottomBarPictureTest, OverAnEntryPopupOnlyTheAlmanacAndTheStoreStayAboveTheShadow) {
    mpVillage->SetResourceQuantity(2, 999, false, false);
    mpVillage->PreprocessEntities();
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    Settle(0.4f);
    auto before = testsupport::screenshotRunningScene("bottom_bar_before_entry");
    Push(kSRPopupTypeEnterField, true, true);
    Settle(0.4f);
    auto picture = testsupport::screenshotRunningScene("bottom_bar_over_entry");

    EXPECT_EQ(bar->GetEnabledButtonsMask(), 96);
    ExpectFrameAt(*picture, bar->GetAlmanacButton(), "almanac_ico_01.png");
    ExpectFrameAt(*picture, bar->GetStoreButton(), "menu_ico_store_01.png");
    // The shop buttons lie under the shadow, dimmed: darker than they were.
    for (BottomBarButtonSprite* button : {bar->GetBuildingsButton(), bar->GetMarketButton()}) {
        const engine::Color4B was = At(*before, button, 0.5f, 0.5f);
        const engine::Color4B now = At(*picture, button, 0.5f, 0.5f);
        EXPECT_LT(now.r + now.g + now.b, was.r + was.g + was.b);
    }
    const engine::Color4B ground = picture->readPixel(5, 400);
    EXPECT_LT(ground.g, kGround.g) << "the shadow covers the ground";
}
