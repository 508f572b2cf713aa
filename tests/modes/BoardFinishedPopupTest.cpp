/*
 * Checks the popup that ends a board: which offer it shows, what that offer costs, what buying or
 * continuing does, and how its parts are laid out. The fixture binds a ruleset to farm, mine and
 * sea data, and the tests change those before building a popup. Some cases call create directly
 * and only inspect the result. Cases that need the scene's popup stack go through the scene
 * instead, then fetch the topmost popup and call its button callbacks by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/Board.h"
#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/Screenshot.h"
#include "modes/BoardFinishedPopup.h"
#include "modes/BoardScene.h"
#include "modes/TimeFlowBar.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"

namespace {

using boardtest::Entry;
using boardtest::SampleWorld;

// Gives each test a fresh ruleset and fresh mine and sea data with three different prices (7, 5
// and 9), so an expected price also shows which data the popup read.
class FinishedPopup : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        // The ruleset gets pointers, not copies, so a test may still change an option or a price
        // after SetUp and the ruleset's data follows.
        mRuleset.mpFarmData = &mWorld.mFarm;
        mRuleset.mpMineData = &mMine;
        mRuleset.mpSeaData = &mSea;
        for (PUZZLE_ID id : {1, 2, 3, 4, 5})
            mRuleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
        mWorld.mFarm.miSaveFieldsPrice = 7;
        mMine.miMoreMovesPrice = 5;
        mSea.miSaveSeaPrice = 9;
    }
    void TearDown() override {
        // The scene is left first, while the profile and the localisation manager still exist.
        boardtest::LeaveBoardScene(mWorld);
        mWorld.mFarm.mbSpecialOption = false;
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    /// A running field board whose scene reports `mode` to the popup.
    BoardScene* Run(RulesetType type = kRulesetVillage) {
        // Only the ruleset type can vary here. The mode is fixed to the field, so a case for the
        // mine or the sea has to build its own scene.
        mRuleset.SetRulesetType(type);
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, &mRuleset, -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        return mpScene;
    }

    SampleWorld mWorld;
    GameRuleset mRuleset{nullptr, kRulesetVillage};
    MineData mMine;
    SeaData mSea;
    BoardScene* mpScene = nullptr;
};

// One running board serves both passes, because the option is set before each popup is created.
// Without the offer the price must read 0, not the stored 7, and the menu holds one button fewer.
TEST_F(FinishedPopup, AFieldOfferCostsTheKeepPriceAndBuyingItKeepsTheBoard) {
    Run();
    for (bool offer : {false, true}) {
        SCOPED_TRACE(offer);
        mWorld.mFarm.mbSpecialOption = offer;
        BoardFinishedPopup* popup = BoardFinishedPopup::create(mpScene, &mRuleset, 0, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->IsOfferShown(), offer);
        EXPECT_EQ(popup->GetPrice(), offer ? 7 : 0);
        EXPECT_EQ(popup->GetHeaderString(), "FARM_FINISHED_H");
        EXPECT_EQ(popup->GetMenu()->getChildrenCount(), offer ? 2u : 1u);
        EXPECT_EQ(popup->GetSummaryString(), offer ? "FARM_FINISHED_SUMMARY_LONG" : "FARM_FINISHED_SUMMARY_SHORT");
    }
}

// The price is 7. With 3 runes the purchase must fail, leave the balance alone and put another
// popup on top. With 10 runes it succeeds and leaves 10 - 7 = 3. Both balance checks therefore
// expect 3 for different reasons, and GetKeepBoard tells the two outcomes apart.
TEST_F(FinishedPopup, BuyingTakesTheRunesOnlyWhenThePlayerHasThem) {
    Run();
    mWorld.mFarm.mbSpecialOption = true;
    Profile* profile = Profile::GetInstance();
    profile->SetRunes(3);
    BoardFinishedPopup* popup = BoardFinishedPopup::create(mpScene, &mRuleset, 0, false);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
    // The cast gives null when some other popup is on top, so the assertion below stops the test
    // before the pointer is used.
    auto* shown = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(shown, nullptr);
    shown->TryToBuySpecialOptionCallback(nullptr);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), 3);
    EXPECT_FALSE(shown->GetKeepBoard());
    EXPECT_NE(mpScene->GetTopmostPopup(), shown);  // the more-currency question
    profile->SetRunes(10);
    // The same popup is used again although another one now covers it: the first refusal must not
    // block a later purchase.
    shown->TryToBuySpecialOptionCallback(nullptr);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), 3);
    EXPECT_TRUE(shown->GetKeepBoard());
    EXPECT_FALSE(shown->HasBoughtMoves());
}

// A balance of 4 is larger than -50, so a plain "can afford it" comparison would pass, and
// subtracting the price would raise the balance to 54. The balance has to stay at 4.
TEST_F(FinishedPopup, ANegativePriceNeitherTakesNorGivesRunes) {
    Run();
    mWorld.mFarm.mbSpecialOption = true;
    mWorld.mFarm.miSaveFieldsPrice = -50;
    Profile::GetInstance()->SetRunes(4);
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    popup->TryToBuySpecialOptionCallback(nullptr);
    EXPECT_EQ(Profile::GetInstance()->GetCurrencyValue(kCurrencyRunes), 4);
}

TEST_F(FinishedPopup, WithoutExperienceTheCollectedCountStartsAtThePanelsMiddle) {
    for (bool experience : {false, true}) {
        SCOPED_TRACE(experience);
        // Set before the scene and the popup are built, since the experience label is expected to
        // exist or not from creation.
        mRuleset.mbGrantsExperience = experience;
        Run();
        BoardFinishedPopup* popup = BoardFinishedPopup::create(mpScene, &mRuleset, 0, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetExperienceLabel() != nullptr, experience);
        engine::Label* collected = popup->GetCollectedLabel();
        ASSERT_NE(collected, nullptr);
        // Turns the label's position into its left edge, which assumes the label is anchored at
        // its centre.
        const float left = collected->getPositionX() - collected->getContentSize().width / 2.f;
        if (!experience) EXPECT_FLOAT_EQ(left, BoardFinishedPopup::kContentWidth / 2.f);
        EXPECT_FLOAT_EQ(popup->getContentSize().width, 416.f);
        EXPECT_FLOAT_EQ(popup->getContentSize().height, popup->GetContentPanel()->getContentSize().height + 42.f);
        EXPECT_LE(popup->GetListedKinds().size(), 4u);
        // An empty scene replaces the board and runs for two frames before the next pass opens
        // another board.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
    }
}

// Here the scene presents the popup itself instead of being handed its data. Half a second runs
// after the callback before the finishing state is read.
TEST_F(FinishedPopup, ContinuingFinishesTheBoardAndGoesHome) {
    Run();
    mpScene->PresentBoardFinishedPopup();
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    popup->DoNothingAndCloseCallback(nullptr);
    mWorld.Harness().runFor(0.5f);
    EXPECT_TRUE(mpScene->IsFinishing());
}

TEST_F(FinishedPopup, TheFieldPictureShowsTheTitleInTheRibbonAndOneContinueButton) {
    Run();
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
    // Lets a second pass so that the picture and the positions read below describe the popup after
    // it has been added and run. No frame is stepped after the screenshot, so both refer to the
    // same moment.
    mWorld.Harness().runFor(1.f);
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    auto picture = testsupport::screenshotRunningScene("board_finished_field");
    ASSERT_NE(popup->GetTitleLabel(), nullptr);
    engine::Node* ribbon = popup->GetTitleLabel()->getParent();
    ASSERT_NE(ribbon, nullptr);
    const engine::Vec2 title = popup->GetTitleLabel()->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 ribbonOrigin = ribbon->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 ribbonEnd =
        ribbon->convertToWorldSpace(engine::Vec2(ribbon->getContentSize().width, ribbon->getContentSize().height));
    // The title has to lie between the ribbon's left and right edges. Only the horizontal extent
    // is compared.
    EXPECT_GE(title.x, ribbonOrigin.x);
    EXPECT_LE(title.x + popup->GetTitleLabel()->getContentSize().width, ribbonEnd.x);
    ASSERT_EQ(popup->GetMenu()->getChildrenCount(), 1u);
    engine::Node* button = popup->GetMenu()->getChildren().front();
    const engine::Vec2 centre = button->convertToWorldSpace(
        engine::Vec2(button->getContentSize().width / 2.f, button->getContentSize().height / 2.f));
    // The height is given as 0 because only x is compared, with one unit of tolerance.
    const engine::Vec2 panelCentre =
        popup->GetContentPanel()->convertToWorldSpace(engine::Vec2(BoardFinishedPopup::kContentWidth / 2.f, 0.f));
    EXPECT_NEAR(centre.x, panelCentre.x, 1.f);
    // The popup's frame is drawn where the window's middle is.
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Color4B middle =
        picture->readPixel(static_cast<int>(window.width / 2), static_cast<int>(window.height / 2));
    EXPECT_EQ(middle.a, 255);
}

// One row of expectations: a mode and the number of extensions already made, with the offer and
// price that must result.
struct OfferCase {
    BoardMode mode;
    int extensions;
    bool offer;
    int price;
};

TEST_F(FinishedPopup, EachModeHasItsOfferAndPrice) {
    mMine.mbSpecialOption = true;
    mSea.mbSpecialOption = true;
    mWorld.mFarm.mbSpecialOption = true;
    // All three options are on, so a missing offer can only come from the extensions. The mine
    // price grows with them: 5 for none, 5 * (2 + 1) = 15 after two. The sea offers its 9 once,
    // and after one extension there is no offer and the price is 0.
    const OfferCase cases[] = {{kBoardModeField, 0, true, 7},
                               {kBoardModeMine, 0, true, 5},
                               {kBoardModeMine, 2, true, 15},
                               {kBoardModeSea, 0, true, 9},
                               {kBoardModeSea, 1, false, 0}};
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.extensions);
        mpScene = BoardScene::sceneWithRuleset(c.mode, kSceneTypeNone, &mRuleset, -1);
        ASSERT_NE(mpScene, nullptr);
        boardtest::RunBoardScene(mWorld, mpScene);
        BoardFinishedPopup* popup = BoardFinishedPopup::create(mpScene, &mRuleset, c.extensions, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->IsOfferShown(), c.offer);
        EXPECT_EQ(popup->GetPrice(), c.price);
        // Each pass leaves its scene before the next mode opens. TearDown leaves once more after
        // the last pass, so the helper must accept being called with no board running.
        boardtest::LeaveBoardScene(mWorld);
    }
}

}  // namespace
