// The shop's three cells: when a tile is red, the ghost and the lock, the counts and their colours,
// the markers (new, coin, caravan, decoration corners), and the board's badges.

#include <gtest/gtest.h>

#include "data/CastleEntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "shop/CastleEntityTableCell.h"
#include "shop/EntityTableCell.h"
#include "shop/ResourceEntityTableCell.h"
#include "shop/ShopCellParts.h"
#include "shop/ShopTestSupport.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

namespace {

using engine::Size;
using engine::Vec2;
using namespace shoptest;

// Builds shop, board, castle and resource cells and asks their flags and child nodes directly,
// without drawing a picture. The tests set the shared definitions, holdings and profile first and
// then make a new cell, because what is checked is the look a cell takes when its definition is
// set. The fixture's helpers put entity cells into the scene, so timed effects can be followed by
// running the harness between checks. This edge of 127 returns as a literal in the expected
// positions, so the two must change together.
const Size kCell(127.f, 127.f);

// A null node or one that is not a sprite gives false, since the cast yields null for both. The
// match is against the frame the cache holds under the name.
bool Shows(engine::Node* node, const char* frame) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

/// The top-left corner frame of a tile panel.
bool TileIs(SRScale9Node* tile, const char* corner) {
    // A missing tile reads as a mismatch, so the calling expectation fails instead of
    // dereferencing null.
    if (!tile) return false;
    // The pieces sit two levels down, tile to batch to piece; a corner at another depth would not
    // be found.
    for (engine::Node* batch : tile->getChildren())
        for (engine::Node* piece : batch->getChildren())
            if (Shows(piece, corner)) return true;
    return false;
}

// Looks at direct children and not deeper; each comparison adds 0 or 1.
int CountTagged(engine::Node* node, int tag) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) n += child->getTag() == tag;
    return n;
}

class ShopCells : public ShopTest {
protected:
    // Cells of one test pile up at the same place in the scene, which does no harm here because
    // nodes are asked and no pixels.
    EntityTableCell* ShopCell(int id) {
        EntityTableCell* cell = EntityTableCell::createWithVillage(mpVillage, kCell, nullptr);
        mpScene->addChild(cell);
        cell->SetEntityDefinition(Entity(id));
        return cell;
    }
    // Made from the ruleset, with no village handed over, and otherwise set up in the same order
    // as a shop cell.
    EntityTableCell* BoardCell(int id) {
        EntityTableCell* cell = EntityTableCell::createForBoard(mpVillage->GetGameRuleset(), kCell, nullptr);
        mpScene->addChild(cell);
        cell->SetEntityDefinition(Entity(id));
        return cell;
    }
};

TEST_F(ShopCells, TheTileTurnsRedForWhatCannotBeHadNowAndOnlyMissingRequirementsGhostAndLock) {
    struct Case {
        const char* name;
        int requiredLevel;
        // Zero means there is no coin offer, not that the entity is free: with 1000 gold, price 0
        // and no wood the tile is still red.
        int price;
        int gold;
        int wood;
        bool red;
        // Stands for two things checked together, the faded substitute picture and the lock. A
        // ghosted case is red as well, but a red one need not be ghosted.
        bool ghost;
    };
    // The cottage costs its price in coins or one wood.
    const Case cases[] = {
        {"level below the required", 20, 100, 1000, 5, true, true},
        {"only unaffordable", 1, 100, 10, 0, true, false},
        {"price 0 and resources short", 1, 0, 1000, 0, true, false},
        {"payable in coins", 1, 100, 1000, 0, false, false},
        {"payable in wood", 1, 100, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityDefinition* cottage = Entity(kCottage);
        // Every round overwrites the level, the price and both holdings, so nothing carries over
        // from the case before.
        cottage->miRequiredLevel = c.requiredLevel;
        cottage->miBuyNowPrice = c.price;
        Profile::GetInstance()->Gold = c.gold;
        Hold(kGrain, c.wood);
        EntityTableCell* cell = ShopCell(kCottage);
        EXPECT_EQ(cell->IsRed(), c.red);
        EXPECT_TRUE(TileIs(cell->GetTile(), c.red ? "tile_02_01.png" : "tile_01_01.png"));
        // 127 less 3, which leaves 1.5 points free on each side when the tile is centred.
        EXPECT_EQ(cell->GetTile()->getContentSize(), Size(124.f, 124.f));
        EXPECT_EQ(cell->HasLocker(), c.ghost);
        ASSERT_NE(cell->GetPicture(), nullptr);
        // An ordinary picture is an EntityGraphicalRepresentation and the ghost is another kind of
        // node, so a failed cast is what marks the ghost.
        EXPECT_EQ(dynamic_cast<EntityGraphicalRepresentation*>(cell->GetPicture()) == nullptr, c.ghost);
        // Being unaffordable alone does not fade the picture: that case is red and keeps 229.
        EXPECT_EQ(cell->GetPicture()->getOpacity(), c.ghost ? 100 : 229);
        if (c.ghost) {
            engine::Node* lock = cell->getChildByTag(EntityTableCell::kLockerTag);
            const Size lockSize = lock->getContentSize();
            // Half the lock's size plus 6 points from the right and bottom edges: a lock of 20 x
            // 24 would stand at (111, 18).
            EXPECT_EQ(lock->getPosition(), Vec2(127.f - lockSize.width / 2.f - 6.f, lockSize.height / 2.f + 6.f));
        }
    }
}

TEST_F(ShopCells, MissingBuildingsOrInfluenceGhostThePictureAtTheLimitTheTileIsRedOnly) {
    Entity(kCottage)->mvRequiredEntities = {kBarn};
    EXPECT_TRUE(ShopCell(kCottage)->HasLocker()) << "a missing building";
    // Clears the missing barn before influence is tried; otherwise the cell would stay locked and
    // the last influence check could not pass.
    Plain(kCottage);
    Entity(kCottage)->mfRequiredInfluence = 40.f;
    Profile::GetInstance()->MaxInfluence = 39;
    EXPECT_TRUE(ShopCell(kCottage)->HasLocker()) << "influence short";
    // The bound is inclusive: 39 of 40 locks the cell, 40 of 40 does not.
    Profile::GetInstance()->MaxInfluence = 40;
    EXPECT_FALSE(ShopCell(kCottage)->HasLocker()) << "influence reached";
    Plain(kCottage);
    // Three is the cottage's limit here. Reaching it is not a missing requirement, so the tile
    // reddens without a lock.
    Own(kCottage, 3);
    EntityTableCell* full = ShopCell(kCottage);
    EXPECT_TRUE(full->IsRed());
    EXPECT_FALSE(full->HasLocker());
}

TEST_F(ShopCells, TheCountShowsFadedAtZeroAndGoldAtTheLimit) {
    struct Case {
        int owned;
        uint8_t opacity;
        engine::Color3B colour;
    };
    const Case cases[] = {{0, ShopCellParts::kEmptyCountOpacity, ShopCellParts::kCountColor},
                          {2, 255, ShopCellParts::kCountColor},
                          {3, 255, ShopCellParts::kCountAtLimitColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        // Sets the total and does not add to it: after the round with 2, the round with 3 must
        // read 3.
        Own(kWorker, c.owned);
        EntityTableCell* cell = ShopCell(kWorker);
        SRScaleBar* bar = cell->GetCountBar();
        ASSERT_NE(bar, nullptr);
        engine::Label* label = ShopCellParts::GetCountLabel(bar);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(c.owned));
        EXPECT_EQ(label->getOpacity(), c.opacity);
        EXPECT_EQ(label->getColor(), c.colour);
        // The bar grows with its text but keeps a least width: a label 15 wide gives 24, one 30
        // wide gives 34.
        EXPECT_FLOAT_EQ(bar->getContentSize().width, std::max(24.f, label->getContentSize().width + 4.f));
        // The position is the bar's left end, worked back from the right margin: a bar 24 wide
        // starts at 93, one 34 wide at 83, and both end at 117.
        EXPECT_EQ(bar->getPosition(), Vec2(127.f - 10.f - bar->getContentSize().width, 10.f));
        EXPECT_EQ(cell->IsRed(), c.owned == 3) << "a worker at its limit";
    }
}

TEST_F(ShopCells, TheCoinMarkerStandsOnlyOnWhatIsPricedInCurrencyAlone) {
    EntityDefinition* cottage = Entity(kCottage);
    cottage->miBuyNowPrice = 50;
    EXPECT_EQ(CountTagged(ShopCell(kCottage), EntityTableCell::kCoinTag), 0) << "priced in wood too";
    // With the resource prices gone, coins are the one way left to pay, which is when the marker
    // appears.
    cottage->mmPrices.clear();
    EntityTableCell* cell = ShopCell(kCottage);
    engine::Node* coin = cell->getChildByTag(EntityTableCell::kCoinTag);
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(Shows(coin, "gui_coins_02.png"));
    const Size size = coin->getContentSize();
    // Ten points clear of the left and bottom edges: a coin of 30 x 30 would have its middle at
    // (25, 25).
    EXPECT_EQ(coin->getPosition(), Vec2(size.width / 2.f + 10.f, size.height / 2.f + 10.f));
    cottage->miBuyNowPrice = 0;
    EXPECT_EQ(CountTagged(ShopCell(kCottage), EntityTableCell::kCoinTag), 0) << "no price";
}

TEST_F(ShopCells, SelectingAMarkedCellDropsTheMarkerOnce) {
    // Set before the cell is made, as the marker comes with the cell.
    Entity(kCottage)->mbNew = true;
    // Listening starts before the selection, so the one notification cannot be missed.
    Heard heard({kVRNEventNewMarkerRemoved});
    EntityTableCell* cell = ShopCell(kCottage);
    // Held, so that it can be asked after it flew off and its cell let it go.
    engine::RefPtr<engine::Sprite> marker(cell->GetNewMarker());
    ASSERT_NE(marker.get(), nullptr);
    EXPECT_TRUE(Shows(marker.get(), "gui_new.png"));
    // The anchor on the marker's top edge is the pivot, so it swings like something hung from the
    // cell's top.
    EXPECT_EQ(marker->getAnchorPoint(), Vec2(0.67f, 1.f));
    EXPECT_EQ(marker->getPosition(), Vec2(23.f, 127.f));
    // The starting angle is checked as a range, from 0 up to but not including 10.
    EXPECT_GE(marker->getRotation(), 0.f);
    EXPECT_LT(marker->getRotation(), 10.f);
    harness.runFor(1.2f);  // the first swing ends at -10 within a second
    // The tolerance takes anything from -20 to 0, enough to show that the marker has swung over to
    // the other side.
    EXPECT_NEAR(marker->getRotation(), -10.f, 10.f);

    cell->SetSelected(true);
    EXPECT_TRUE(cell->GetBorder()->isVisible());
    EXPECT_EQ(heard.Count(kVRNEventNewMarkerRemoved), 1);
    // The flag belongs to the shared definition, not to the cell, which is why the new cell at the
    // end of the test has no marker either.
    EXPECT_FALSE(Entity(kCottage)->mbNew);
    harness.runFor(0.3f);
    EXPECT_EQ(marker->getParent(), nullptr) << "it flew off and went";
    // A second selection must not report the removal again.
    cell->SetSelected(false);
    cell->SetSelected(true);
    EXPECT_EQ(heard.Count(kVRNEventNewMarkerRemoved), 1);
    EXPECT_EQ(ShopCell(kCottage)->GetNewMarker(), nullptr);
}

TEST_F(ShopCells, TheCaravanIconSaysWhetherCaravansHaveAWay) {
    // Added once and kept for both rounds; the road flag is what changes between the two cells.
    Entity(kBarn)->AddAction(ActionDesc{19, 0.f, 0.f});
    for (bool road : {true, false}) {
        mpVillage->mbEndCaravanOnRoad = road;
        EntityTableCell* cell = ShopCell(kBarn);
        bool found = false;
        // Frame, place and z-order must all hold for the same child; the result gathers over all
        // children, so their order does not matter.
        for (engine::Node* child : cell->getChildren())
            found |= Shows(child, road ? "gui_list_caravan_icon.png" : "gui_list_caravan_02_icon.png") &&
                     child->getPosition() == Vec2(6.f, 6.f) && child->getLocalZOrder() == 3;
        EXPECT_TRUE(found) << road;
    }
}

TEST_F(ShopCells, ShopPicturesFitOrFillAndKeepTheirMirror) {
    EntityTableCell* building = ShopCell(kCottage);
    const Size size = building->GetPicture()->getContentSize();
    // The box is 0.9 x 127 = 114.3 a side and the scale does not go above 1: a picture of 200 x
    // 100 gets 0.5715, one of 100 x 50 stays at 1.
    const float fit =
        std::min(std::min(size.width, 0.9f * 127.f) / size.width, std::min(size.height, 0.9f * 127.f) / size.height);
    EXPECT_FLOAT_EQ(building->GetPicture()->getScaleX(), fit);
    EntityTableCell* tool = ShopCell(kTool);
    const Size toolSize = tool->GetPicture()->getContentSize();
    // A tool takes the larger ratio and so covers the cell, and it may be enlarged: 100 x 70
    // against 139.7 gives about 1.996.
    EXPECT_FLOAT_EQ(tool->GetPicture()->getScaleX(),
                    std::max(1.1f * 127.f / toolSize.width, 1.1f * 127.f / toolSize.height));
    engine::Node* mirrored = engine::Node::create();
    mirrored->setContentSize(Size(400.f, 50.f));
    // A negative x scale is the mirror. Fitting must change the size and keep the sign: 114.3 /
    // 400 = 0.28575 becomes -0.28575 across and 0.28575 up.
    mirrored->setScaleX(-1.f);
    ShopCellParts::FitScale(mirrored, kCell);
    EXPECT_FLOAT_EQ(mirrored->getScaleX(), -0.9f * 127.f / 400.f);
    EXPECT_FLOAT_EQ(mirrored->getScaleY(), 0.9f * 127.f / 400.f);
}

TEST_F(ShopCells, OnTheBoardAToolNoneHeldShowsThePriceChargedAndTheUseBadge) {
    mpConfig->mfBoardToolPriceMultiplier = 1.25f;
    EntityDefinition* tool = Entity(kTool);
    tool->miBuyNowPrice = 30;
    tool->meCurrency = kCurrencyCoins;
    EntityTableCell* none = BoardCell(kTool);
    EXPECT_TRUE(none->IsRed());
    EXPECT_EQ(none->GetCountBar(), nullptr);
    // The price badge and the use badge share this tag, hence two; the loop below tells them apart
    // by the price badge's bottom-middle anchor.
    EXPECT_EQ(CountTagged(none, EntityTableCell::kCoinTag), 2);
    engine::Node* price = nullptr;
    engine::Node* use = nullptr;
    for (engine::Node* child : none->getChildren()) {
        if (child->getTag() != EntityTableCell::kCoinTag) continue;
        (child->getAnchorPoint() == Vec2(0.5f, 0.f) ? price : use) = child;
    }
    ASSERT_NE(price, nullptr);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(price->getPosition(), Vec2(127.f / 2.f, 6.f));
    EXPECT_FLOAT_EQ(price->getContentSize().width, 110.f);
    // 30 x 1.25 is 37.5: the board charges 38, and the badge says so.
    std::vector<std::string> texts;
    for (engine::Node* child : price->getChildren())
        for (engine::Node* part : child->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(part)) texts.push_back(label->getString());
    // Comparing the whole list also shows that the badge holds no second label.
    EXPECT_EQ(texts, std::vector<std::string>{"38"});
    EXPECT_EQ(use->getPosition(), Vec2(8.f, 127.f - 8.f));
    EXPECT_TRUE(use->isVisible());

    // One tool in hand swaps both badges for the count bar and takes the red away.
    Own(kTool, 1);
    EntityTableCell* one = BoardCell(kTool);
    EXPECT_FALSE(one->IsRed());
    EXPECT_EQ(CountTagged(one, EntityTableCell::kCoinTag), 0);
    ASSERT_NE(one->GetCountBar(), nullptr);
    EXPECT_EQ(ShopCellParts::GetCountLabel(one->GetCountBar())->getString(), "1");
    // The board uses a fixed scale, unlike the shop, where a tool's scale is worked out from its
    // picture's size.
    EXPECT_FLOAT_EQ(one->GetPicture()->getScaleX(), 0.9f);
    EXPECT_EQ(one->GetPicture()->getOpacity(), 229);

    // Back to none held, since the badges belong to that state; the missing currency then empties
    // the price badge and hides the use badge.
    Own(kTool, 0);
    tool->meCurrency = kCurrencyNone;
    EntityTableCell* free = BoardCell(kTool);
    for (engine::Node* child : free->getChildren()) {
        if (child->getTag() != EntityTableCell::kCoinTag) continue;
        if (child->getAnchorPoint() == Vec2(0.5f, 0.f))
            EXPECT_EQ(child->getChildrenCount(), 1u) << "the price badge's bar alone";
        else
            EXPECT_FALSE(child->isVisible()) << "no use badge without a currency";
    }
}

TEST_F(ShopCells, TheFingerFadesInOnceAndOut) {
    EntityTableCell* cell = ShopCell(kCottage);
    cell->SpawnFinger(true);
    // The second call finds a finger there and must not add another.
    cell->SpawnFinger(true);
    EXPECT_EQ(CountTagged(cell, EntityTableCell::kFingerTag), 1);
    engine::Node* finger = cell->getChildByTag(EntityTableCell::kFingerTag);
    EXPECT_EQ(finger->getPosition(), Vec2(127.f / 2.f, 127.f / 2.f));
    EXPECT_EQ(finger->getOpacity(), 0);
    harness.runFor(0.45f);
    EXPECT_EQ(finger->getOpacity(), 255);
    cell->RemoveFinger(true);
    // The finger counts as present until its fade ends, so a caller asking right after the removal
    // still sees it.
    EXPECT_TRUE(cell->HasFinger()) << "still fading";
    harness.runFor(0.25f);
    EXPECT_FALSE(cell->HasFinger());
    // Without the animation the finger is fully opaque at once, and its removal takes effect at
    // once too.
    cell->SpawnFinger(false);
    EXPECT_EQ(cell->getChildByTag(EntityTableCell::kFingerTag)->getOpacity(), 255);
    cell->RemoveFinger(false);
    EXPECT_FALSE(cell->HasFinger());
}

TEST_F(ShopCells, ADecorationWearsCornersThatSayWhetherItIsAffordable) {
    LandDefinition* land = mpConfig->GetLandDefinition(1);
    ASSERT_NE(land, nullptr);
    CastleEntityDefinition* castle = mpConfig->GetCastleDefinitionByID(1);
    CastleEntityDefinition* decoration = mpConfig->GetCastleDefinitionByID(2);
    ASSERT_TRUE(castle && decoration);
    // The rest of the test depends on entity 1 being a castle and entity 2 a decoration, so a
    // change in the sample data stops it here.
    ASSERT_TRUE(castle->mbCastle);
    ASSERT_FALSE(decoration->mbCastle);
    // The corners are children of the picture, not of the cell.
    auto corners = [](CastleEntityTableCell* cell, const char* frame) {
        int n = 0;
        for (engine::Node* child : cell->GetPicture()->getChildren()) n += Shows(child, frame);
        return n;
    };
    Profile::GetInstance()->Gold = 0;
    auto* poor = CastleEntityTableCell::create(land, kCell, nullptr);
    poor->SetEntity(decoration);
    EXPECT_FALSE(poor->IsAffordable());
    EXPECT_TRUE(TileIs(poor->GetTile(), "tile_02_01.png"));
    EXPECT_EQ(corners(poor, "shop_corner_02.png"), 4);

    // The gold and the spot's history are both in place before the second cell gets its
    // decoration.
    Profile::GetInstance()->Gold = 1000;
    land->GetLandSave()->addDecorToSpotHistory(1, castle->miID);  // what the tower stands on
    auto* rich = CastleEntityTableCell::create(land, kCell, nullptr);
    rich->SetEntity(decoration);
    EXPECT_TRUE(rich->IsAffordable());
    EXPECT_TRUE(TileIs(rich->GetTile(), "tile_01_01.png"));
    EXPECT_EQ(corners(rich, "shop_corner.png"), 4);
    const Size picture = rich->GetPicture()->getContentSize();
    std::vector<std::pair<Vec2, Vec2>> placed;
    for (engine::Node* child : rich->GetPicture()->getChildren())
        if (Shows(child, "shop_corner.png")) placed.push_back({child->getAnchorPoint(), child->getPosition()});
    // Each anchor matches its own corner, so the sprites lie inside the picture. The order counts
    // too: top left, top right, bottom left, bottom right.
    const std::vector<std::pair<Vec2, Vec2>> expected = {{Vec2(0, 1), Vec2(0, picture.height)},
                                                         {Vec2(1, 1), Vec2(picture.width, picture.height)},
                                                         {Vec2(0, 0), Vec2(0, 0)},
                                                         {Vec2(1, 0), Vec2(picture.width, 0)}};
    EXPECT_EQ(placed, expected);

    auto* building = CastleEntityTableCell::create(land, kCell, nullptr);
    building->SetEntity(castle);
    // The sum is zero only if the castle has corners of neither kind.
    EXPECT_EQ(corners(building, "shop_corner.png") + corners(building, "shop_corner_02.png"), 0);
    // The one castle comes from the spot history entry made above, and one is already its limit,
    // hence the limit colour.
    EXPECT_EQ(ShopCellParts::GetCountLabel(building->GetCountBar())->getString(), "1");
    EXPECT_EQ(ShopCellParts::GetCountLabel(building->GetCountBar())->getColor(), ShopCellParts::kCountAtLimitColor);
    EXPECT_EQ(ShopCellParts::GetCountLabel(rich->GetCountBar())->getOpacity(), ShopCellParts::kEmptyCountOpacity)
        << "none built";
}

TEST_F(ShopCells, AResourceIsRedWithNothingToSell) {
    ResourceDefinition* wood = mpConfig->GetResourceDefinition(kGrain);
    ASSERT_NE(wood, nullptr);
    struct Case {
        int held;
        int sellValue;
        bool red;
    };
    // Either zero is enough for red: five held at no value, or none held at a value of 4.
    const Case cases[] = {{5, 0, true}, {0, 4, true}, {5, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " at " << c.sellValue);
        Hold(kGrain, c.held);
        wood->miCurrentSellValue = c.sellValue;
        auto* cell = ResourceEntityTableCell::create(mpVillage, Size(95.f, 95.f), true, nullptr);
        cell->SetResourceDefinition(wood);
        EXPECT_EQ(cell->IsRed(), c.red);
        EXPECT_TRUE(TileIs(cell->GetTile(), c.red ? "tile_02_01.png" : "tile_01_01.png"));
        // The counter shows the amount held even on a red tile, as with 5 held at value 0.
        EXPECT_EQ(cell->GetCounter()->GetValue(), c.held);
        // Keeps the right margin of 10 within this smaller cell: a counter 30 wide would start at
        // 55.
        EXPECT_EQ(cell->GetCounter()->getPosition(),
                  Vec2(95.f - 10.f - cell->GetCounter()->getContentSize().width, 10.f));
    }
}

}  // namespace
