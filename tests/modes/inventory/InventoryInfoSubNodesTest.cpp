/*
 * Checks the three parts of the info node that deal with resources: the backpack, with an icon and
 * a badge for each resource of a board mode, and two progress counters for the tiles being
 * chained. Each is created directly, without the info node around it. The backpack takes its
 * resources and quantities from a sample village, while the counters are handed their values and
 * the number of tiles needed with each refresh. Layout is compared in numbers, and the drawing by
 * reading single pixels, for which positions in a node are first converted to world coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/BoardTestSupport.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "modes/ModesPixelSupport.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "profile/Profile.h"
#include "ui/SRCounter.h"
#include "village/definition/VillageDefinition.h"

namespace {

using modestest::FrameCentre;

using modestest::Near;

using boardtest::Entry;
using Backpack = VillageInventoryInfoNode::PseudoBackpack;
using Counter = VillageInventoryInfoNode::ResourceCounter;
using NextCounter = VillageInventoryInfoNode::NextPuzzleCounter;

// Provides a village whose ruleset decides what the backpack lists. A test may change that
// ruleset, as long as it does so before creating the backpack.
class SubNodes : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        // Loaded before any test creates its nodes, since those name their icons by sprite frame.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/resources.plist");
        mpVillage = modestest::SampleVillage();
        // The 7 that the backpack's badge has to show for resource 2.
        mpVillage->SetResourceQuantity(2, 7, false, false);
    }
    void TearDown() override {
        // The fixture owns the village and deletes it before the singletons set up ahead of it are
        // cleaned up.
        delete mpVillage;
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    boardtest::SampleWorld mWorld;
    VillageDefinition* mpVillage = nullptr;
};

TEST_F(SubNodes, TheBackpackShowsTheModesResourcesShadedUntilUnlocked) {
    Backpack* backpack = Backpack::create(mpVillage, kBoardModeField);
    ASSERT_NE(backpack, nullptr);
    // The field's five tiles yield five resources: one full row, in the resources' order, 13 apart.
    ASSERT_EQ(backpack->GetCounters().size(), 5u);
    // Tile kind 1 yields resource 2: the two number ranges differ, and the backpack can be asked
    // by either.
    PuzzleDefinition* wheat = Config::GetInstance()->GetGlobalPuzzleDefinition(1);
    engine::Node* counter = backpack->GetResourceCounterByResourceID(2);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(backpack->GetCounters().at(wheat), counter);
    // An icon of 56 at a scale of 0.52 is 29.12 wide, so five with four gaps of 13 come to 197.6.
    const float side = 56.f * 0.52f;
    EXPECT_FLOAT_EQ(backpack->getContentSize().width, 5.f * side + 4.f * 13.f) << "no gap after a full row";
    EXPECT_FLOAT_EQ(backpack->getContentSize().height, side);
    float last = -1.f;
    for (int resource = 1; resource <= 5; ++resource) {
        engine::Node* each = backpack->GetResourceCounterByResourceID(resource);
        ASSERT_NE(each, nullptr) << resource;
        EXPECT_GT(each->getPositionX(), last) << "resource " << resource << " follows the one before";
        last = each->getPositionX();
    }
    auto* icon = dynamic_cast<engine::Sprite*>(counter->getChildByTag(Backpack::kIconTag));
    auto* badge = dynamic_cast<SRCounter*>(counter->getChildByTag(Backpack::kBadgeTag));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(badge, nullptr);
    // The badge already carries the quantity while it is hidden, so unlocking only has to reveal
    // it.
    EXPECT_EQ(badge->GetValue(), 7);
    EXPECT_TRUE(icon->IsShaded()) << "grain is not unlocked yet";
    EXPECT_FALSE(badge->isVisible());
    backpack->setPosition(20.f, 20.f);
    auto shaded = testsupport::screenshotNode(backpack, 240, 60, "board_info_backpack_locked",
                                              engine::Color4B(200, 200, 200, 255));
    // The counter's position is given in its row, so it is the row that converts it to world
    // coordinates.
    const engine::Vec2 centre = counter->getParent()->convertToWorldSpace(counter->getPosition());
    // Black at 70 of 255 over the light ground, where the icon's shape covers it (left of the counter).
    const engine::Color4B expectedDark(200 * 185 / 255, 200 * 185 / 255, 200 * 185 / 255, 255);
    engine::Color4B dark = shaded->readPixel(static_cast<int>(centre.x) - 6, static_cast<int>(centre.y) + 11);
    // The icon's shape does not fill its square, so a fixed point could miss it. The search runs
    // from 14 pixels left of the centre up to the centre and stops at the first shaded pixel.
    for (int dx = -14; dx <= 0 && !Near(dark, expectedDark, 4); ++dx)
        dark = shaded->readPixel(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + 11);
    EXPECT_TRUE(Near(dark, expectedDark, 4)) << int(dark.r);
    backpack->HandlePuzzleUnlocked(wheat);
    EXPECT_FALSE(icon->IsShaded());
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(icon->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(icon->getOpacity(), 255);
    auto unlocked = testsupport::screenshotNode(backpack, 240, 60, "board_info_backpack");
    // The icon shows beside its badge, which keeps to the icon's lower-right corner.
    const engine::Rect box = icon->getBoundingBox();
    // The icon's upper half, clear of the badge in the lower-right corner, shows the icon's own
    // colours (drawn smooth and small, so some pixels are blends of them).
    int shown = 0;
    // Seven columns by four rows give 28 samples, of which four must show the icon. The low bar
    // allows for blended pixels and for spots the shape leaves open.
    for (float dx = 0.2f; dx < 0.85f; dx += 0.1f)
        for (float dy = 0.55f; dy < 0.9f; dy += 0.1f) {
            const engine::Vec2 at = counter->convertToWorldSpace(
                engine::Vec2(box.getMinX() + dx * box.size.width, box.getMinY() + dy * box.size.height));
            if (testsupport::showsFrame(unlocked->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                                        "resource_grain.png"))
                ++shown;
        }
    EXPECT_GE(shown, 4);
    const engine::Rect badgeBox = badge->getBoundingBox();
    EXPECT_LE(badgeBox.size.width, box.size.width * 0.7f);
    EXPECT_GE(badgeBox.getMinX(), box.getMinX());
    EXPECT_LE(badgeBox.getMaxX(), box.getMaxX());
    EXPECT_EQ(backpack->GetPuzzleRelatedToTouchedResource(centre), wheat);
    // Half the side is 14.56, so 40 above the centre is well outside the counter.
    EXPECT_EQ(backpack->GetPuzzleRelatedToTouchedResource(centre + engine::Vec2(0.f, 40.f)), nullptr);
    // Between two counters lies the gap: no resource.
    EXPECT_EQ(backpack->GetPuzzleRelatedToTouchedResource(centre + engine::Vec2(side / 2.f + 6.f, 0.f)), nullptr);
    EXPECT_EQ(backpack->GetResourceWorldPosition(2), centre);
    EXPECT_EQ(backpack->GetResourceWorldPosition(99), engine::Vec2::ZERO) << "no such resource";
}

TEST_F(SubNodes, SixResourcesFillARowOfFiveAndStartASecondWithItsTrailingGap) {
    // A sixth field tile, producing stone, joins the sample tiles for this case.
    const std::string sample =
        engine::FileUtils::getInstance()->getStringFromFile("Config/puzzle_def.csv") +
        "990,1,190,0,puzzle_name_6,stone.png,0,7,-1,-1,3,-1,0,6,10,1,0,2,0,0,1,-1,0,-1,0,1,0,1,0,0,-1,1,-1,-1,-1,"
        "puzzle_desc_6,0,0,0,1,0\n";
    DataFile file("Config/puzzle_def.csv", sample, CellRule::kCollapseRuns);
    // The order matters: the new tile has to be loaded and preprocessed before it enters the
    // preset, the preset has to be turned into the active tiles, and the backpack is created last
    // from those.
    Config::GetInstance()->NewLoadPuzzleDefinitions(file);
    Config::GetInstance()->PreprocessPuzzlesAndResourceDefinitions();
    mpVillage->GetGameRuleset()->GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(990, 0.1f));
    mpVillage->GetGameRuleset()->SetActivePuzzlesFromPreset();
    Backpack* backpack = Backpack::create(mpVillage, kBoardModeField);
    ASSERT_NE(backpack, nullptr);
    ASSERT_EQ(backpack->GetCounters().size(), 6u);
    ASSERT_EQ(backpack->getChildrenCount(), 2u) << "two rows";
    const float side = 56.f * 0.52f;
    EXPECT_FLOAT_EQ(backpack->getContentSize().width, 5.f * side + 4.f * 13.f) << "as wide as the full row";
    EXPECT_FLOAT_EQ(backpack->getContentSize().height, 2.f * side);
    engine::Node* upper = nullptr;
    engine::Node* lower = nullptr;
    // Rows are told apart by their number of children, not by their order: the one with five goes
    // to upper, the other to lower.
    for (engine::Node* row : backpack->getChildren()) (row->getChildrenCount() == 5u ? upper : lower) = row;
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    ASSERT_EQ(lower->getChildrenCount(), 1u);
    // The gap is left out only after a full row, so the single counter makes its row 29.12 + 13 =
    // 42.12 wide. The backpack's own width still comes from the full row.
    EXPECT_FLOAT_EQ(lower->getContentSize().width, side + 13.f) << "the last row keeps its trailing gap";
    EXPECT_FLOAT_EQ(upper->getContentSize().width, 5.f * side + 4.f * 13.f);
    EXPECT_FLOAT_EQ(upper->getPositionY(), side) << "rows from the top";
    EXPECT_FLOAT_EQ(lower->getPositionY(), 0.f);
    // Positions are centres, so the first counter of a row stands half a side in.
    EXPECT_FLOAT_EQ(lower->getChildren().front()->getPositionX(), side / 2.f) << "the sixth starts the lower row";
}

TEST_F(SubNodes, AResourceCounterShowsTheCountedAndTheProjectedTiles) {
    Counter* counter = Counter::create("resource_grain.png");
    ASSERT_NE(counter, nullptr);
    counter->Resize(engine::Size(310.f, 64.f));
    VillageInventoryInfoNode::ResourceCounterValues values;
    // The projected number includes the tiles already collected: 3 means one more than the 2, not
    // five in all. The label and the shaded bar use it, 3 of 5 being 60 %, while the main bar uses
    // the collected 2 for 40 %.
    values.collected = 2;
    values.projected = 3;
    values.resources = 4;
    counter->RefreshAllValues(values, 5);
    EXPECT_EQ(counter->GetLabel()->getString(), "3/5");
    EXPECT_FLOAT_EQ(counter->GetMainBar()->getPercentage(), 40.f);
    EXPECT_FLOAT_EQ(counter->GetShadedBar()->getPercentage(), 60.f);
    EXPECT_EQ(counter->GetBadge()->GetValue(), 4);
    // Zero tiles per resource must not be divided by; the bar then stays empty.
    counter->RefreshAllValues(values, 0);  // a kind without a count per resource fills nothing
    EXPECT_FLOAT_EQ(counter->GetMainBar()->getPercentage(), 0.f);
    // Restores the 40 and 60 % for the picture.
    counter->RefreshAllValues(values, 5);
    counter->setPosition(10.f, 10.f);
    auto picture = testsupport::screenshotNode(counter, 330, 84, "board_info_node", engine::Color4B(40, 40, 40, 255));
    // The main bar's fill at 20 % of its length, the shaded part at 50 %, empty past 60 %.
    engine::ProgressTimer* bar = counter->GetMainBar();
    const engine::Size length = bar->getContentSize();
    auto along = [&](float share) {
        const engine::Vec2 p = bar->convertToWorldSpace(engine::Vec2(length.width * share, length.height / 2.f));
        return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const engine::Color4B fill = FrameCentre("progress_bar_02.png");
    // The three samples fall on either side of the two limits: 20 % under the main bar, 50 %
    // between 40 and 60 where only the shaded bar reaches, and 80 % beyond both.
    EXPECT_TRUE(Near(along(0.2f), fill));
    EXPECT_FALSE(Near(along(0.5f), fill));
    EXPECT_FALSE(Near(along(0.5f), along(0.8f))) << "the projected part is lighter than the empty frame";
    // The icon right of the bar, at its scale for the height.
    EXPECT_FLOAT_EQ(counter->GetIcon()->getScale(), std::min(0.9f * 64.f / 56.f, 0.8f));
    EXPECT_GT(counter->GetIcon()->getPositionX(), counter->GetFrame()->getPositionX());
}

TEST_F(SubNodes, TheNextTileCounterShowsItsBadgeFromOneMadeTileOn) {
    NextCounter* counter = NextCounter::create("resource_grain.png", "resource_hay.png");
    ASSERT_NE(counter, nullptr);
    counter->Resize(engine::Size(310.f, 100.f));
    VillageInventoryInfoNode::NextPuzzleCounterValues values;
    values.collected = 1;
    values.projected = 3;
    counter->RefreshAllValues(values, 6);
    // As in the resource counter, the label and shaded bar follow the projected tiles: 3 of 6 is
    // 50 %.
    EXPECT_EQ(counter->GetLabel()->getString(), "3/6");
    EXPECT_FLOAT_EQ(counter->GetShadedBar()->getPercentage(), 50.f);
    // Nothing has been set for the tiles made so far, and at none the badge stays hidden instead
    // of showing a zero.
    EXPECT_FALSE(counter->GetBadge()->isVisible());
    values.made = 1;
    counter->RefreshAllValues(values, 6);
    EXPECT_TRUE(counter->GetBadge()->isVisible());
    EXPECT_EQ(counter->GetBadge()->GetValue(), 1);
    counter->RefreshAllValues(values, 0);
    EXPECT_FLOAT_EQ(counter->GetMainBar()->getPercentage(), 0.f);
}

}  // namespace
