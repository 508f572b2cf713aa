// What the player sees of the shop's cells and of the entity pane, drawn by the software renderer:
// shop_cells.png holds each kind of cell in its states, shop_entity_pane.png a building with three
// missing requirements and its influence beside a tool at its limit; shop_buildings.png,
// shop_market.png and shop_castles.png the shop popup on three of its pages; store_rows.png the
// store's rows (a sale, the best offer, a bought unlock, a bundle, one waiting for the store, and the
// purchase confirmation's).

#include <gtest/gtest.h>

#include <array>

#include "data/CastleEntityDefinition.h"
#include "data/DataFile.h"
#include "data/InAppDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextCheck.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "shop/CastleEntityTableCell.h"
#include "shop/EntityTableCell.h"
#include "shop/InAppTableCell.h"
#include "shop/ResourceEntityTableCell.h"
#include "shop/ResourceInfoNode.h"
#include "shop/ShopCellParts.h"
#include "shop/ShopPopup.h"
#include "shop/ShopTableRow.h"
#include "shop/ShopTestSupport.h"
#include "shop/VillageEntityInfoNode.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"

namespace {

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using namespace shoptest;

Color4B TexturePixel(const std::string& frame, float fx, float fy) {
    engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    engine::Texture2D* texture = found ? found->getTexture() : nullptr;
    if (!texture) return Color4B::TRANSPARENT;
    return texture->getPixel(static_cast<int>(fx * static_cast<float>(texture->getPixelsWide() - 1)),
                             static_cast<int>(fy * static_cast<float>(texture->getPixelsHigh() - 1)));
}
/// The frame's colour at a point of its own, counted from its bottom-left corner as the screen is.
Color4B FramePoint(const std::string& frame, int x, int y) {
    engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    engine::Texture2D* texture = found ? found->getTexture() : nullptr;
    if (!texture) return Color4B::TRANSPARENT;
    return texture->getPixel(x, texture->getPixelsHigh() - 1 - y);
}
/// A tile's rim: the corner frame's left edge.
Color4B Rim(const char* frame) { return TexturePixel(frame, 0.f, 0.5f); }
Color4B Centre(const char* frame) { return TexturePixel(frame, 0.5f, 0.5f); }

bool Near(const Color4B& a, const Color4B& b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// The running scene drawn once more with the text check: what a player cannot read, apart from the
/// counts of none, which are faded on purpose.
std::string Unreadable() {
    std::string lines;
    for (const engine::TextCheck::Finding& finding : testsupport::textCheckRunningScene())
        if (finding.covered || (finding.text != "0" && finding.text.rfind("0/", 0) != 0))
            lines += engine::TextCheck::describe(finding) + "\n";
    return lines;
}

class ShopPictures : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        auto* backdrop = engine::LayerColor::create(Color4B(46, 70, 96, 255), 1024.f, 768.f);
        mpScene->addChild(backdrop, -10);
    }
    Color4B At(const engine::SoftwareRenderer& picture, const Vec2& p) const {
        return picture.readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    template <typename Cell>
    Cell* Place(Cell* cell, int column, int row) {
        cell->setPosition(20.f + 140.f * static_cast<float>(column), 768.f - 160.f - 150.f * static_cast<float>(row));
        mpScene->addChild(cell);
        return cell;
    }
    EntityTableCell* ShopCell(int id, int column, int row) {
        EntityTableCell* cell = EntityTableCell::createWithVillage(mpVillage, Size(127.f, 127.f), nullptr);
        cell->SetEntityDefinition(Entity(id));
        return Place(cell, column, row);
    }
};

TEST_F(ShopPictures, TheCellsShowTheirStatesAtAGlance) {
    Own(kCottage, 1);
    EntityTableCell* normal = ShopCell(kCottage, 0, 0);
    Profile::GetInstance()->Gold = 10;
    EntityTableCell* red = ShopCell(kCottage, 1, 0);
    Entity(kBarn)->miRequiredLevel = 40;
    EntityTableCell* locked = ShopCell(kBarn, 2, 0);
    Profile::GetInstance()->Gold = 1000;
    Entity(kCottage)->mmPrices.clear();
    Entity(kCottage)->miBuyNowPrice = 50;
    Entity(kCottage)->mbNew = true;
    EntityTableCell* marked = ShopCell(kCottage, 3, 0);
    Own(kWorker, 3);
    EntityTableCell* full = ShopCell(kWorker, 4, 0);
    full->SetSelected(true);
    Entity(kTool)->AddAction(ActionDesc{19, 0.f, 0.f});
    ShopCell(kTool, 5, 0);

    GameRuleset* ruleset = mpVillage->GetGameRuleset();
    auto* none = Place(EntityTableCell::createForBoard(ruleset, Size(127.f, 127.f), nullptr), 0, 1);
    none->SetEntityDefinition(Entity(kTool));
    Own(kTool, 2);
    auto* held = Place(EntityTableCell::createForBoard(ruleset, Size(127.f, 127.f), nullptr), 1, 1);
    held->SetEntityDefinition(Entity(kTool));

    LandDefinition* land = mpConfig->GetLandDefinition(1);
    land->GetLandSave()->addDecorToSpotHistory(1, 1);
    auto* castle = Place(CastleEntityTableCell::create(land, Size(127.f, 127.f), nullptr), 2, 1);
    castle->SetEntity(mpConfig->GetCastleDefinitionByID(1));
    auto* decoration = Place(CastleEntityTableCell::create(land, Size(127.f, 127.f), nullptr), 3, 1);
    decoration->SetEntity(mpConfig->GetCastleDefinitionByID(2));
    Profile::GetInstance()->Gold = 0;
    auto* poorDecoration = Place(CastleEntityTableCell::create(land, Size(127.f, 127.f), nullptr), 4, 1);
    poorDecoration->SetEntity(mpConfig->GetCastleDefinitionByID(2));

    ResourceDefinition* grain = mpConfig->GetResourceDefinition(kGrain);
    grain->miCurrentSellValue = 5;
    Hold(kGrain, 7);
    auto* stock = Place(ResourceEntityTableCell::create(mpVillage, Size(95.f, 95.f), true, nullptr), 0, 2);
    stock->SetResourceDefinition(grain);
    grain->miCurrentSellValue = 0;
    auto* unsellable = Place(ResourceEntityTableCell::create(mpVillage, Size(95.f, 95.f), true, nullptr), 1, 2);
    unsellable->SetResourceDefinition(grain);
    harness.runFor(0.5f);

    auto picture = testsupport::screenshotRunningScene("shop_cells");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Unreadable(), "");
    // The tile's rim 1.5 points inside the cell, with the backdrop at the cell's very edge.
    auto rim = [&](engine::Node* cell) { return At(*picture, cell->convertToWorldSpace(Vec2(2.5f, 50.5f))); };
    auto edge = [&](engine::Node* cell) { return At(*picture, cell->convertToWorldSpace(Vec2(0.5f, 50.5f))); };
    for (engine::Node* cell : {static_cast<engine::Node*>(normal), static_cast<engine::Node*>(marked),
                               static_cast<engine::Node*>(held), static_cast<engine::Node*>(castle),
                               static_cast<engine::Node*>(decoration), static_cast<engine::Node*>(stock)}) {
        EXPECT_TRUE(Near(rim(cell), Rim("tile_01_01.png"))) << int(rim(cell).r) << "," << int(rim(cell).g);
        EXPECT_TRUE(Near(edge(cell), Color4B(46, 70, 96, 255)));
    }
    for (engine::Node* cell :
         {static_cast<engine::Node*>(red), static_cast<engine::Node*>(locked), static_cast<engine::Node*>(none),
          static_cast<engine::Node*>(poorDecoration), static_cast<engine::Node*>(unsellable)})
        EXPECT_TRUE(Near(rim(cell), Rim("tile_02_01.png"))) << int(rim(cell).r) << "," << int(rim(cell).g);
    // The selected cell's border runs along its very edge.
    EXPECT_TRUE(Near(edge(full), Rim("tile_border_01.png")));
    EXPECT_FALSE(Near(Rim("tile_border_01.png"), Rim("tile_01_01.png"), 60));
    EXPECT_FALSE(Near(Rim("tile_02_01.png"), Rim("tile_01_01.png"), 60));

    // The lock's body and the coin marker's disc where they stand.
    engine::Node* lock = locked->getChildByTag(EntityTableCell::kLockerTag);
    ASSERT_NE(lock, nullptr);
    const Color4B body = FramePoint("gui_locked.png", 6, 8);
    EXPECT_TRUE(Near(At(*picture, lock->convertToWorldSpace(Vec2(6.5f, 8.5f))), body));
    EXPECT_FALSE(Near(At(*picture, locked->convertToWorldSpace(Vec2(127.f - 3.f, 14.f))), body)) << "6 points in";
    engine::Node* coin = marked->getChildByTag(EntityTableCell::kCoinTag);
    ASSERT_NE(coin, nullptr);
    const Size coinSize = coin->getContentSize();
    const int cx = static_cast<int>(coinSize.width / 2.f);
    const int cy = static_cast<int>(coinSize.height * 0.8f);
    EXPECT_TRUE(Near(At(*picture, coin->convertToWorldSpace(Vec2(cx + 0.5f, cy + 0.5f))),
                     FramePoint("gui_coins_02.png", cx, cy)));
    EXPECT_EQ(coin->getPosition(), Vec2(coinSize.width / 2.f + 10.f, coinSize.height / 2.f + 10.f));
    // The count bar's dark body at (w - 10 - bar width, 10), 2 points in.
    for (EntityTableCell* cell : {normal, full, held}) {
        SRScaleBar* bar = cell->GetCountBar();
        ASSERT_NE(bar, nullptr);
        const Vec2 corner = cell->convertToWorldSpace(Vec2(127.f - 10.f - bar->getContentSize().width, 10.f));
        EXPECT_TRUE(Near(At(*picture, corner + Vec2(6.5f, 12.5f)), Centre("tile_counter_02.png")));
        EXPECT_FALSE(Near(At(*picture, corner + Vec2(-2.5f, 12.5f)), Centre("tile_counter_02.png")));
    }
}

TEST_F(ShopPictures, ThePaneShowsWhatIsMissingAndMirrorsItsButtons) {
    // A building waiting on three buildings and 40 influence, priced in grain and flowers.
    EntityDefinition* cottage = Entity(kCottage);
    cottage->mfRequiredInfluence = 40.f;
    cottage->mmPrices = {{kGrain, 4}, {3, 2}};
    const int ids[] = {kBarn, 66, 75};
    const char* names[] = {"the old barn", "the great hall of the guild", "the tall tower"};
    for (int i = 0; i < 3; ++i) {
        Plain(ids[i])->msName = names[i];
        cottage->mvRequiredEntities.push_back(ids[i]);
    }
    Hold(kGrain, 1);
    Hold(3, 5);
    auto* building = VillageEntityInfoNode::create(
        mpVillage, cottage, [] {}, [] {}, Size(398.f, 464.f));
    building->setPosition(40.f, 200.f);
    mpScene->addChild(building);
    Own(kTool, 3);
    Entity(kTool)->mmPrices = {{kGrain, 4}, {3, 2}};
    Profile::GetInstance()->InAppsUnlocked = true;
    auto* tool = VillageEntityInfoNode::create(
        mpVillage, Entity(kTool), [] {}, [] {}, Size(398.f, 464.f));
    tool->setPosition(560.f, 200.f);
    mpScene->addChild(tool);
    harness.runFor(0.2f);

    auto picture = testsupport::screenshotRunningScene("shop_entity_pane");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Unreadable(), "");
    const Color4B missing(255, 42, 0, 255);
    // The first missing name starts beside the caption, on the caption's line.
    engine::Label* caption = building->GetCaption();
    ASSERT_NE(caption, nullptr);
    const Vec2 captionTop = building->convertToWorldSpace(Vec2(17.f, 80.f));
    int red = 0;
    int brown = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 2; y < 20; ++y) {
            const Color4B beside = At(*picture, captionTop + Vec2(caption->getContentSize().width + x, -y));
            red += Near(beside, missing, 40);
            const Color4B under = At(*picture, captionTop + Vec2(x * caption->getContentSize().width / 120.f, -y));
            brown += Near(under, Color4B(99, 63, 39, 255), 40);
        }
    EXPECT_GT(red, 20) << "red text beside the caption";
    EXPECT_GT(brown, 20) << "the caption itself in brown";
    EXPECT_EQ(red > 0 && brown > 0, true);
    ASSERT_NE(building->GetOverflowLine(), nullptr);
    ASSERT_NE(building->GetInfluenceNode(), nullptr);

    // A decoration shows its message instead of its prices; the tool's counters sit on their slots,
    // 18 points above each slot's foot.
    EXPECT_TRUE(building->GetLockOverlay()->isVisible());
    ASSERT_EQ(tool->GetPriceNodes().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        engine::Node* node = tool->GetPriceNodes()[i];
        EXPECT_EQ(node->getPosition(), tool->GetCellPositions()[i]);
        SRCounter* counter = nullptr;
        for (engine::Node* child : node->getChildren())
            if (auto* found = dynamic_cast<SRCounter*>(child)) counter = found;
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->getPosition(), Vec2(39.f, 18.f));
        // Grain is short (1 of 4): the short kind's frame; flowers are held (5 of 2).
        const char* frame = i == 0 ? "counter_bg_11.png" : "counter_bg_09.png";
        const Vec2 piece = counter->GetLeft()->convertToWorldSpace(Vec2(4.5f, 4.5f));
        EXPECT_TRUE(Near(At(*picture, piece), FramePoint(frame, 4, 4))) << i;
    }

    // The build and buy buttons mirror each other about the pane's middle, their bars drawn there.
    SRButton* build = building->GetBuildButton();
    SRButton* buy = building->GetBuyButton();
    ASSERT_TRUE(build->isVisible() == false && buy->isVisible() == false) << "nothing to press while waiting";
    const float buildLeft = build->getPositionX() - build->getContentSize().width / 2.f;
    const float buyRight = buy->getPositionX() + buy->getContentSize().width / 2.f;
    EXPECT_FLOAT_EQ(398.f - buyRight, buildLeft + 6.f);
    SRButton* more = tool->GetBuyMoreButton();
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->isVisible());
    const Vec2 moreCentre = more->convertToWorldSpace(Vec2(more->getContentSize().width / 2.f, 6.f));
    EXPECT_FALSE(Near(At(*picture, moreCentre), Color4B(46, 70, 96, 255))) << "the buy-more bar is drawn";
    engine::Label* count = ShopCellParts::GetCountLabel(tool->GetCountBar());
    EXPECT_EQ(count->getString(), "3/3");
}

/// The shop popup on a scene of the base kind over a plain backdrop.
class ShopPopupPictures : public ShopPictures {
protected:
    void SetUp() override {
        ShopPictures::SetUp();
        mpShopScene = scenetest::TestScene::create(kSceneTypeVillage);
        mpShopScene->addChild(engine::LayerColor::create(Color4B(46, 70, 96, 255), 1024.f, 768.f), -10);
        harness.runScene(mpShopScene);
        harness.step();
        Profile* profile = Profile::GetInstance();
        profile->UnlockTool(kTool);
        for (int id : {kCottage, kBarn}) mpVillage->UnlockEntity(Entity(id));
        mpVillage->PreprocessEntities();
    }
    ShopPopup* Open(ShopMode mode) {
        mpShopScene->TryToAddPopup(kSRPopupTypeVillageShop, new VillageShopPopupData(mode, -1), false);
        harness.runFor(0.5f);
        return dynamic_cast<ShopPopup*>(mpShopScene->GetPopupFromStack(kSRPopupTypeVillageShop));
    }
    /// The frame, the list panel with its watermark, the cells' tiles, the selection and the pane.
    void CheckLayout(const engine::SoftwareRenderer& picture, ShopPopup* shop, float listWidth, float paneWidth) {
        const Size win = engine::Director::getInstance()->getWinSize();
        const Vec2 centre(win.width * 0.5f, win.height * 0.52f);
        const Color4B backdrop(46, 70, 96, 255);
        // The frame's 873 x 490 around the centre: its rim just inside, the backdrop just outside.
        for (const Vec2& inside : {Vec2(centre.x - 436.f, centre.y), Vec2(centre.x + 435.f, centre.y),
                                   Vec2(centre.x, centre.y - 244.f), Vec2(centre.x, centre.y + 244.f)})
            EXPECT_FALSE(Near(At(picture, inside), backdrop, 20)) << inside.x << "," << inside.y;
        for (const Vec2& outside : {Vec2(centre.x - 439.f, centre.y), Vec2(centre.x + 439.f, centre.y),
                                    Vec2(centre.x, centre.y - 248.f), Vec2(centre.x, centre.y + 248.f)})
            EXPECT_TRUE(Near(At(picture, outside), backdrop)) << outside.x << "," << outside.y;
        // The list panel at (13, 13) inside the frame, its watermark at its middle.
        const Vec2 origin = shop->convertToWorldSpace(Vec2::ZERO);
        EXPECT_EQ(shop->GetListPanel()->getContentSize().width, listWidth);
        // The watermark, 271 high and as wide, at the panel's middle: its lower part, below the rows.
        const Vec2 middle = origin + Vec2(13.f + listWidth * 0.5f, 13.f + 232.f);
        const Color4B mark = At(picture, middle + Vec2(0.f, -120.f));
        EXPECT_FALSE(Near(mark, At(picture, origin + Vec2(13.f + 8.f, 13.f + 112.f)), 10)) << "the plain panel";
        for (float dx : {-125.f, 125.f}) EXPECT_TRUE(Near(At(picture, middle + Vec2(dx, -120.f)), mark, 10)) << dx;
        for (float dx : {-145.f, 145.f}) EXPECT_FALSE(Near(At(picture, middle + Vec2(dx, -120.f)), mark, 10)) << dx;
        EXPECT_FALSE(Near(At(picture, middle + Vec2(0.f, -145.f)), mark, 10));
        // Each shown cell's tile in its slot; the selected one's border on its edge.
        auto* row = dynamic_cast<ShopTableRow*>(shop->GetTableView()->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        int shown = 0;
        for (TableCell* cell : row->GetCells()) {
            if (!cell->isVisible()) continue;
            ++shown;
            bool red = false;
            if (auto* entity = dynamic_cast<EntityTableCell*>(cell)) red = entity->IsRed();
            if (auto* resource = dynamic_cast<ResourceEntityTableCell*>(cell)) red = resource->IsRed();
            if (auto* castle = dynamic_cast<CastleEntityTableCell*>(cell)) red = !castle->IsAffordable();
            const Color4B rim = At(picture, cell->convertToWorldSpace(Vec2(2.5f, 50.5f)));
            if (cell->GetSelected()) {
                // The selection border lies over the tile's rim.
                EXPECT_TRUE(Near(rim, Rim("tile_border_01.png"))) << int(rim.r) << "," << int(rim.g);
                continue;
            }
            EXPECT_TRUE(Near(rim, Rim(red ? "tile_02_01.png" : "tile_01_01.png")))
                << int(rim.r) << "," << int(rim.g) << " at " << cell->convertToWorldSpace(Vec2(2.5f, 50.5f)).x << ","
                << cell->convertToWorldSpace(Vec2(2.5f, 50.5f)).y << " red " << red;
            const Color4B edge = At(picture, cell->convertToWorldSpace(Vec2(0.5f, 50.5f)));
            EXPECT_EQ(Near(edge, Rim("tile_border_01.png")), cell->GetSelected()) << shown;
        }
        EXPECT_GE(shown, 1);
        EXPECT_TRUE(row->GetCells()[0]->GetSelected());
        // The pane at (860 - its width, 13), its title's text on its top bar.
        InfoNode* pane = shop->GetInfoNode();
        EXPECT_EQ(pane->getPosition(), Vec2(860.f - paneWidth, 13.f));
        ASSERT_NE(pane->GetTitle(), nullptr);
        EXPECT_FALSE(pane->GetTitle()->getString().empty());
        EXPECT_NE(pane->GetTitle()->getString(), "EMPTY");
        const engine::Rect title = ShopCellParts::WorldBox(pane->GetTitle());
        const engine::Rect box = ShopCellParts::WorldBox(pane);
        EXPECT_TRUE(box.containsPoint(Vec2(title.getMinX(), title.getMidY())));
        EXPECT_TRUE(box.containsPoint(Vec2(title.getMaxX(), title.getMidY())));
        EXPECT_EQ(Unreadable(), "");
    }

    scenetest::TestScene* mpShopScene = nullptr;
};

TEST_F(ShopPopupPictures, TheBuildingsPage) {
    ShopPopup* shop = Open(kShopModeBuildings);
    ASSERT_NE(shop, nullptr);
    auto picture = testsupport::screenshotRunningScene("shop_buildings");
    ASSERT_NE(picture, nullptr);
    CheckLayout(*picture, shop, 440.f, 398.f);
}

TEST_F(ShopPopupPictures, TheMarketPageWithItsSellButton) {
    Profile* profile = Profile::GetInstance();
    ResourceDefinition* grain = mpConfig->GetResourceDefinition(kGrain);
    profile->UnlockedResources.insert(kGrain);
    grain->miMarketValue = 20;
    grain->miCurrentSellValue = 5;
    for (int held : {4, 0}) {
        SCOPED_TRACE(held);
        Hold(kGrain, held);
        ShopPopup* shop = Open(kShopModeMarket);
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(shop->GetEntry(0), grain) << "the one unlocked resource with a price";
        auto picture = testsupport::screenshotRunningScene(held ? "shop_market" : "shop_market_none");
        ASSERT_NE(picture, nullptr);
        CheckLayout(*picture, shop, 553.f, 263.f);
        auto* pane = dynamic_cast<ResourceInfoNode*>(shop->GetInfoNode());
        ASSERT_NE(pane, nullptr);
        SRButton* sell = pane->GetSellButton();
        ASSERT_NE(sell, nullptr);
        EXPECT_EQ(sell->GetColor(), held ? kButtonBGColor2 : kButtonBGColor5);
        shop->CloseShop();
        harness.runFor(0.5f);
    }
}

TEST_F(ShopPopupPictures, TheCastlesPage) {
    LandDefinition* land = mpConfig->GetLandDefinition(1);
    Profile::GetInstance()->CurrentLandDefinition = land;
    land->GetLandSave()->addUnlockedEntity(1);
    land->GetLandSave()->addUnlockedEntity(2);
    ShopPopup* shop = Open(kShopModeCastles);
    ASSERT_NE(shop, nullptr);
    auto picture = testsupport::screenshotRunningScene("shop_castles");
    ASSERT_NE(picture, nullptr);
    CheckLayout(*picture, shop, 440.f, 398.f);
}

// The amount, its description and the button stand one over the other: between the amount's dark ink
// and the description's a pixel row without text, and nothing of either on the button's top edge.
TEST_F(ShopPictures, AStoreRowsAmountStandsClearOfItsDescription) {
    mpConfig->UnlockInAppsForVillageID(3);
    auto* panel = engine::LayerColor::create(Color4B(240, 226, 196, 255), 984.f, 730.f);
    panel->setPosition(20.f, 20.f);
    mpScene->addChild(panel, -5);
    const Size cell(366.f, 144.f);
    // The like row's short text in the largest font; the sale row's long one, wrapped.
    struct Case {
        int id;
        float x;
    };
    const std::array<Case, 3> cases = {Case{22, 50.f}, Case{36, 470.f}, Case{31, 50.f}};
    std::vector<InAppTableCell*> rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        InAppTableCell* row = InAppTableCell::create(mpConfig->GetInAppsDefinition(cases[i].id), cell,
                                                     kInAppStoreStateReady, 1.f, kFontConfigRegular30, nullptr);
        ASSERT_NE(row, nullptr) << cases[i].id;
        row->setPosition(cases[i].x, i < 2 ? 570.f : 395.f);
        mpScene->addChild(row);
        rows.push_back(row);
    }
    harness.runFor(0.3f);
    auto picture = testsupport::screenshotRunningScene("store_rows_amounts");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Unreadable(), "");
    for (size_t i = 0; i < rows.size(); ++i) {
        InAppTableCell* row = rows[i];
        const engine::Rect text = row->GetDescriptionLabel()->getBoundingBox();
        const Vec2 left = row->convertToWorldSpace(Vec2(text.getMinX(), 0.f));
        const Vec2 right = row->convertToWorldSpace(Vec2(text.getMaxX(), 0.f));
        const float buttonTop =
            row->convertToWorldSpace(Vec2(0.f, InAppTableCell::BUTTON_MARGIN + InAppTableCell::BUTTON_SIZE.height)).y;
        const float rowTop = row->convertToWorldSpace(Vec2(0.f, cell.height)).y;
        // Runs of pixel rows holding the texts' dark ink, from the button up to the row's top; a run
        // counts apart from the one below when three clear rows part them (one is a touch).
        int runs = 0;
        int clear = 3;
        for (int y = static_cast<int>(buttonTop) + 1; y < static_cast<int>(rowTop) - 6; ++y) {
            bool dark = false;
            for (int x = static_cast<int>(left.x); x <= static_cast<int>(right.x) && !dark; ++x) {
                const Color4B p = picture->readPixel(x, y);
                dark = (p.r + p.g + p.b) / 3 < 150;
            }
            if (dark && clear >= 3) ++runs;
            clear = dark ? 0 : clear + 1;
        }
        EXPECT_GE(runs, 2) << "in-app " << cases[i].id << ": the amount runs into its description";
    }
}

TEST_F(ShopPictures, StoreRowsTellSalesBadgesAndStatesApart) {
    mpConfig->UnlockInAppsForVillageID(3);  // village 3 has every sample offer, the coin sale too
    Profile::GetInstance()->RegisterNonConsumableIAPPurchase(10);
    // The store popup's parchment behind the rows.
    auto* panel = engine::LayerColor::create(Color4B(240, 226, 196, 255), 984.f, 730.f);
    panel->setPosition(20.f, 20.f);
    mpScene->addChild(panel, -5);
    const Size cell(366.f, 144.f);
    auto place = [&](InAppTableCell* row, float x, float y) {
        EXPECT_NE(row, nullptr);
        if (!row) return row;
        row->setPosition(x, y);
        mpScene->addChild(row);
        return row;
    };
    auto entry = [&](int id) { return mpConfig->GetInAppsDefinition(id); };
    const FontConfigType font = kFontConfigRegular30;
    // The sample world's bundles are off sale; this one shows the bundles' sale look.
    entry(40)->miSale = 25;
    InAppTableCell* sale =
        place(InAppTableCell::create(entry(36), cell, kInAppStoreStateReady, 1.f, font, nullptr), 50.f, 570.f);
    InAppTableCell* best =
        place(InAppTableCell::create(entry(2), cell, kInAppStoreStateReady, 1.f, font, nullptr), 470.f, 570.f);
    InAppTableCell* bought =
        place(InAppTableNonRewardCell::create(entry(10), cell, kInAppStoreStateReady, 1.f, font, nullptr), 50.f, 395.f);
    InAppTableCell* waiting =
        place(InAppTableCell::create(entry(35), cell, kInAppStoreStateConnecting, 1.f, font, nullptr), 470.f, 395.f);
    InAppTableCell* bundle =
        place(InAppTableBundleCell::create(entry(40), Size(739.f, 144.f), kInAppStoreStateReady, 1.f, font, nullptr),
              50.f, 220.f);
    InAppTableCell* confirmation =
        place(InAppTableCell::create(entry(1), cell, kInAppStoreStateConfirmation, 1.f, font, nullptr), 50.f, 45.f);
    ASSERT_TRUE(sale && best && bought && waiting && bundle && confirmation);
    harness.runFor(0.3f);

    auto picture = testsupport::screenshotRunningScene("store_rows");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Unreadable(), "");

    // The price button's right end, 11 points into the button, in the colour of its case.
    struct Case {
        InAppTableCell* row;
        ButtonBGColor color;
    };
    for (const Case& c : {Case{sale, kButtonBGColor3}, Case{best, kButtonBGColor8}, Case{bought, kButtonBGColor5},
                          Case{waiting, kButtonBGColor2}, Case{bundle, kButtonBGColor3}}) {
        const float w = c.row->getContentSize().width;
        EXPECT_EQ(c.row->GetButton()->getPosition(), Vec2(w - 8.f - 91.f, 31.f + 8.f));
        EXPECT_EQ(c.row->GetButtonColor(), c.color);
        const char* end = nullptr;
        const char* middle = nullptr;
        ASSERT_TRUE(GetButtonBGColorFrames(c.color, &end, &middle));
        EXPECT_TRUE(testsupport::showsFrame(At(*picture, c.row->convertToWorldSpace(Vec2(w - 8.f - 11.f, 39.f))), end))
            << c.color;
    }
    // No button where the confirmation's would be.
    const char* plainEnd = nullptr;
    const char* plainMiddle = nullptr;
    ASSERT_TRUE(GetButtonBGColorFrames(kButtonBGColor2, &plainEnd, &plainMiddle));
    EXPECT_EQ(confirmation->GetButton(), nullptr);
    for (float x : {366.f - 8.f - 182.f + 11.f, 366.f - 8.f - 91.f, 366.f - 8.f - 11.f})
        EXPECT_FALSE(
            testsupport::showsFrame(At(*picture, confirmation->convertToWorldSpace(Vec2(x, 20.f))), plainEnd, 6))
            << x;

    // The sale badge hangs over the row's top-left corner: its red above the row and left of it.
    auto badgeAt = [&](float x0, float x1, float y0, float y1) {
        int count = 0;
        for (float x = x0; x < x1; x += 1.f)
            for (float y = y0; y < y1; y += 1.f)
                count += Near(At(*picture, Vec2(x + 0.5f, y + 0.5f)), FramePoint("store_badge_ico_01.png", 32, 50), 20);
        return count;
    };
    const Vec2 corner = sale->convertToWorldSpace(Vec2(0.f, 144.f));
    EXPECT_GT(badgeAt(corner.x + 4.f, corner.x + 40.f, corner.y + 1.f, corner.y + 12.f), 20) << "above the row";
    EXPECT_GT(badgeAt(corner.x - 10.f, corner.x, corner.y - 40.f, corner.y - 4.f), 20) << "left of the row";
    EXPECT_EQ(badgeAt(corner.x - 40.f, corner.x - 14.f, corner.y - 40.f, corner.y + 14.f), 0) << "and no further";

    // The badge's "30%", the former price on the price drop and the prices on the buttons.
    auto shown = [&](engine::Node* under, const std::string& text) {
        std::vector<engine::Node*> stack{under};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == text)
                return label->isVisible();
            for (engine::Node* child : node->getChildren()) stack.push_back(child);
        }
        return false;
    };
    EXPECT_TRUE(shown(sale->GetBadge(), "30%"));
    ASSERT_TRUE(sale->IsPriceDropShown());
    EXPECT_TRUE(shown(sale->GetPriceDrop(), "1.99 $"));
    EXPECT_TRUE(shown(sale->GetButton(), "1.49 $"));
    EXPECT_TRUE(shown(best->GetButton(), "4.99 $"));
    EXPECT_TRUE(shown(bought->GetButton(), "Bought"));
    // The price drop's tag shows left of the sale's button, beside its price.
    engine::Node* drop = sale->GetPriceDrop();
    EXPECT_TRUE(Near(At(*picture, drop->convertToWorldSpace(Vec2(133.5f, 44.5f))),
                     FramePoint("store_price_drop_01.png", 133, 44), 20));

    // The wheel turns on the waiting row's button, over the bar's middle.
    engine::Node* loading = waiting->GetButtonContent();
    ASSERT_NE(loading, nullptr);
    auto* wheel = dynamic_cast<engine::AnimationNode*>(loading->getChildren().front());
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->isPlaying());
    const Vec2 middleOfButton = waiting->convertToWorldSpace(waiting->GetButton()->getPosition());
    const char* waitingEnd = nullptr;
    const char* waitingMiddle = nullptr;
    ASSERT_TRUE(GetButtonBGColorFrames(kButtonBGColor2, &waitingEnd, &waitingMiddle));
    EXPECT_FALSE(testsupport::showsFrame(At(*picture, middleOfButton + Vec2(0.5f, 0.5f)), waitingMiddle, 6));
    EXPECT_TRUE(testsupport::showsFrame(At(*picture, middleOfButton + Vec2(-60.5f, 0.5f)), waitingMiddle));
    EXPECT_TRUE(waiting->GetBadge() != nullptr);

    // Sale badge, popular badge and price drop differ in colour at their middles, and from the glow.
    const Color4B middles[] = {FramePoint("store_badge_ico_01.png", 32, 32),
                               FramePoint("store_badge_ico_02.png", 32, 32),
                               FramePoint("store_price_drop_01.png", 70, 25), FramePoint("stor_glow_01.png", 32, 32),
                               FramePoint("tile_border_18.png", 8, 8)};
    for (size_t i = 0; i < std::size(middles); ++i)
        for (size_t j = i + 1; j < std::size(middles); ++j) EXPECT_FALSE(Near(middles[i], middles[j], 60)) << i << j;
}

}  // namespace
