/*
 * Tests a bar that shows a mine's moves as a row of tiles with marker pairs at the tier borders.
 * The fixture puts a MineData into the ruleset and builds the bar from it; the tests then start a
 * fill or a tier skip, let the harness run and read the bar's state. An accepted call changes the
 * logical values at once and the picture over time, and until that ends the bar is busy and
 * refuses further calls. Tests therefore run the harness between two accepted calls.
 */
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "core/localisation/LocalisationManager.h"
#include "data/MineData.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "modes/entry/MineMovesBar.h"
#include "profile/Profile.h"
#include "ui/SRScaleBar.h"

namespace {

using boardtest::SampleWorld;

class MineMovesBarTest : public ::testing::Test {
protected:
    // The profile and the localisation are created before the bar, and TearDown() removes them
    // after the bar's scene has gone.
    void SetUp() override {
        Profile::Create();
        LocalisationManager::Create();
        mpScene = engine::Scene::create();
        mWorld.Harness().runScene(mpScene);
        mWorld.Harness().step();
        for (int tier = 0; tier < 4; ++tier) mMine.miTierLength[tier] = 10;
        // Tiers 1 and 2 are unlocked, tier 3 is not, and tier 0 needs no flag here. The last tier
        // that can be reached is therefore 2.
        mMine.mbTierUnlocked[1] = mMine.mbTierUnlocked[2] = 1;
        mMine.miMoves = 40;
        mWorld.Ruleset()->mpMineData = &mMine;
        mpBar = MineMovesBar::create(mWorld.Ruleset(), 420.f);
        ASSERT_NE(mpBar, nullptr);
        mpBar->setPosition(100.f, 300.f);
        mpScene->addChild(mpBar);
    }
    void TearDown() override {
        // The ruleset points at a member of this fixture. mMine is declared after mWorld and so is
        // destroyed first; clearing the pointer keeps the ruleset from outliving what it points
        // to.
        mWorld.Ruleset()->mpMineData = nullptr;
        // Replacing the scene lets go of the one holding the bar. The two steps carry this out
        // while the localisation and the profile still exist.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
        LocalisationManager::Cleanup();
        Profile::Cleanup();
    }
    SampleWorld mWorld;
    MineData mMine;
    engine::Scene* mpScene = nullptr;
    MineMovesBar* mpBar = nullptr;
};

TEST_F(MineMovesBarTest, TilesAndMarkerPairsFollowTheUnlockedTiers) {
    EXPECT_EQ(mpBar->GetTiles().size(), 4u);
    // Forty moves at ten a tile make four tiles. Tiers 1 and 2 begin at tiles 1 and 2 and get a
    // marker pair each; 4 is the end of the bar and gets none.
    EXPECT_EQ(mpBar->GetTierStarts(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(mpBar->GetUpperMarkers().size(), 2u);
    EXPECT_EQ(mpBar->GetLowerMarkers().size(), 2u);
    EXPECT_GT(mpBar->GetUpperMarkers()[0]->getPositionY(), mpBar->GetLowerMarkers()[0]->getPositionY());
    EXPECT_TRUE(mpBar->CanChangeToNextTier());
}

TEST_F(MineMovesBarTest, FillsAreRefusedWhileBusyWhenFullOrWorthNothingAndStopAtTheCapacity) {
    EXPECT_FALSE(mpBar->TryToAddMoves(0));
    EXPECT_FALSE(mpBar->TryToAddMoves(-3));
    EXPECT_FALSE(mpBar->IsBusy());
    EXPECT_TRUE(mpBar->TryToAddMoves(15));
    EXPECT_TRUE(mpBar->IsBusy());
    EXPECT_FALSE(mpBar->TryToAddMoves(5));
    // The count jumps to 15 as soon as the fill is accepted, while the tiles still have to catch
    // up. Once they have, 15 shows as one full tile and one half full.
    EXPECT_FLOAT_EQ(mpBar->GetMoves(), 15.f);
    mWorld.Harness().runFor(0.3f);
    EXPECT_FALSE(mpBar->IsBusy());
    EXPECT_FLOAT_EQ(mpBar->GetTiles()[0]->GetFillPercentage(), 100.f);
    EXPECT_FLOAT_EQ(mpBar->GetTiles()[1]->GetFillPercentage(), 50.f);
    EXPECT_EQ(mpBar->GetValueLabel()->getString(), "15");

    // Only 25 of these 100 moves fit on top of the 15. The call still succeeds and stops at 40;
    // the next one adds nothing and is refused.
    EXPECT_TRUE(mpBar->TryToAddMoves(100));
    EXPECT_FLOAT_EQ(mpBar->GetMoves(), 40.f);
    mWorld.Harness().runFor(0.5f);
    for (MineMovesTile* tile : mpBar->GetTiles()) EXPECT_FLOAT_EQ(tile->GetFillPercentage(), 100.f);
    EXPECT_FALSE(mpBar->TryToAddMoves(10));
    EXPECT_FLOAT_EQ(mpBar->GetMoves(), 40.f);
}

TEST_F(MineMovesBarTest, TheCounterChangesItsPictureAtTenMoves) {
    // Reads the frame anew at each call, since the picture may have changed after a fill.
    auto frame = [&] { return mpBar->GetCounterBar()->GetMiddle()->getSpriteFrame(); };
    auto* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(frame(), cache->getSpriteFrameByName("move_counter_02.png"));
    ASSERT_TRUE(mpBar->TryToAddMoves(5));
    mWorld.Harness().runFor(0.2f);
    EXPECT_EQ(frame(), cache->getSpriteFrameByName("move_counter_02.png"));
    // 5 + 10 = 15 takes the count past ten, so the counter must now use its other picture.
    ASSERT_TRUE(mpBar->TryToAddMoves(10));
    mWorld.Harness().runFor(0.2f);
    EXPECT_EQ(frame(), cache->getSpriteFrameByName("move_counter_04.png"));
    EXPECT_EQ(mpBar->GetValueLabel()->getString(), "15");
}

TEST_F(MineMovesBarTest, TheBarShowsItsFilledTilesAndMarkers) {
    // 25 moves fill two tiles, half of the third and none of the fourth. The half-filled one is
    // left out of the colour checks.
    ASSERT_TRUE(mpBar->TryToAddMoves(25));
    mWorld.Harness().runFor(0.5f);
    auto picture = testsupport::screenshotRunningScene("mine_moves_bar");
    // The first two tiles are filled, the fourth empty.
    auto centre = [&](engine::Node* node) {
        // World coordinates serve directly as pixel positions in the picture.
        const engine::Vec2 p = node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2.f, node->getContentSize().height / 2.f));
        return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const engine::Color4B filled = centre(mpBar->GetTiles()[0]);
    EXPECT_EQ(centre(mpBar->GetTiles()[1]), filled);
    EXPECT_NE(centre(mpBar->GetTiles()[3]), filled);
}

}  // namespace

namespace {

TEST_F(MineMovesBarTest, ATierSkipShiftsThePairsAndSwapsTheTierIcon) {
    // Four tiers over three tiles: the fourth tier's pair comes into view with the skip.
    mMine.mbTierUnlocked[3] = 1;
    mMine.miMoves = 30;
    // A second bar is needed because the fixture's was built before tier 3 was unlocked and the
    // moves were cut to 30.
    MineMovesBar* bar = MineMovesBar::create(mWorld.Ruleset(), 420.f);
    mpScene->addChild(bar);
    ASSERT_EQ(bar->GetUpperMarkers().size(), 2u);
    const float w = bar->GetTiles().front()->getContentSize().width;
    const float second = bar->GetUpperMarkers()[1]->getPositionX();
    engine::Node* icon = bar->GetCurrentTierIcon();
    icon->retain();  // to see it leave after the bar removes it
    ASSERT_TRUE(bar->TryToChangeToNextTier());
    EXPECT_EQ(bar->GetCurrentTier(), 1);
    EXPECT_FALSE(bar->TryToChangeToNextTier());  // busy
    EXPECT_FALSE(bar->TryToAddMoves(10));
    // The third pair exists as soon as the skip is accepted, and the starts already count from the
    // new first tile: tier 1 now begins at 0. The markers themselves are still moving.
    ASSERT_EQ(bar->GetUpperMarkers().size(), 3u);
    EXPECT_EQ(bar->GetTierStarts(), (std::vector<int>{0, 1, 2, 3}));
    mWorld.Harness().runFor(0.2f);
    EXPECT_NE(icon->getParent(), nullptr);
    mWorld.Harness().runFor(0.1f);
    EXPECT_EQ(icon->getParent(), nullptr);
    icon->release();
    // The first pair belongs to the tier that is now at the bar's left edge, so it is hidden. The
    // second has moved left by one tile width.
    EXPECT_FALSE(bar->GetUpperMarkers()[0]->isVisible());
    mWorld.Harness().runFor(0.5f);
    EXPECT_NEAR(bar->GetUpperMarkers()[1]->getPositionX(), second - w, 0.01f);
    EXPECT_FALSE(bar->IsBusy());
    EXPECT_FLOAT_EQ(bar->GetCurrentTierIcon()->getScale(), 1.f);
    EXPECT_TRUE(bar->CanChangeToNextTier());
}

TEST_F(MineMovesBarTest, TheLastUnlockedTierCannotBeSkipped) {
    ASSERT_TRUE(mpBar->TryToChangeToNextTier());
    // A full second lets the skip finish; a bar that is still busy would refuse the next one.
    mWorld.Harness().runFor(1.f);
    ASSERT_TRUE(mpBar->TryToChangeToNextTier());
    mWorld.Harness().runFor(1.f);
    EXPECT_EQ(mpBar->GetCurrentTier(), 2);
    EXPECT_FALSE(mpBar->CanChangeToNextTier());
    EXPECT_FALSE(mpBar->TryToChangeToNextTier());
}

}  // namespace
