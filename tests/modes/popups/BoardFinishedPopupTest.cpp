/*
 * Checks the popup that ends a board, from its offer, price and texts to what buying or declining
 * does to the purse, the move bar, the board and the analytics. A shared fixture links one ruleset
 * to farm, mine and sea data that it owns, so a test sets flags, prices and presets first, then
 * builds a board scene, then the popup. Some tests build the popup on its own and read its fields.
 * Others push it through the scene's popup stack and call the button callbacks directly, because
 * closing, refusing and resuming play need the scene. The picture tests also run the popup for a
 * second before they measure world positions and read pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "board/Board.h"
#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "board/Puzzle.h"
#include "challenges/CollectionDefinition.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/AnalyticsLines.h"
#include "harness/Screenshot.h"
#include "modes/popups/BoardFinishedPopup.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/TimeFlowBar.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {

using boardtest::Entry;
using boardtest::SampleWorld;

// Fixture owning the rules data and the profile and localisation singletons around each test. No
// offer is switched on in SetUp, so a test that wants one sets mbSpecialOption on the farm, mine
// or sea data itself, before the popup is created.
class FinishedPopup : public ::testing::Test {
protected:
    // The ruleset gets raw pointers to the fixture's own data, so a test can change a price or a
    // flag through mMine, mSea or mWorld.mFarm without touching the ruleset again.
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        mRuleset.mpFarmData = &mWorld.mFarm;
        mRuleset.mpMineData = &mMine;
        mRuleset.mpSeaData = &mSea;
        // Five kinds at 0.2 each share the whole chance of 1. Only the field's preset is filled
        // here; a test that needs mine or sea tiles adds its own.
        for (PUZZLE_ID id : {1, 2, 3, 4, 5})
            mRuleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
        // The three base prices differ (7, 5 and 9), so a popup that read the price of the wrong
        // mode would show a wrong number instead of passing by chance.
        mWorld.mFarm.miSaveFieldsPrice = 7;
        mMine.miMoreMovesPrice = 5;
        mSea.miSaveSeaPrice = 9;
        // A voyage with moves to make, so that the sea's bar does not end the board at once.
        mSea.miShipMoves = 10;
        mSea.miIslandMoves = 5;
    }
    // The board scene goes first, while the ruleset data, the localisation and the profile it
    // works with still exist. Several tests have already left their scene by then, so
    // LeaveBoardScene has to accept a second call.
    void TearDown() override {
        boardtest::LeaveBoardScene(mWorld);
        mWorld.mFarm.mbSpecialOption = false;
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    /// Mine tiles, a mine of four tiers of 10 moves, 40 in all, entered with 10.
    void PrepareMine() {
        for (PUZZLE_ID id : {6, 7, 8, 9, 10})
            mRuleset.GetBoardPresetForBoardMode(kBoardModeMine)->insert(Entry(id, 0.2f));
        // Keeps the tiers and the total in step: four tiers of 10 make the 40 of miMoves. Changing
        // one number means changing the other.
        for (int& length : mMine.miTierLength) length = 10;
        mMine.miMoves = 40;
        mMine.miEntryMoves = 10;
        // Comes after the inserts above, since the active puzzles are taken from the preset as it
        // stands at this call.
        mRuleset.SetActivePuzzlesFromPreset();
    }
    /// A running field board whose scene reports `mode` to the popup.
    BoardScene* Run(RulesetType type = kRulesetVillage) {
        // The type has to be set before the scene is built from the ruleset. The scene is also
        // kept in mpScene, so most tests ignore the return value.
        mRuleset.SetRulesetType(type);
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, &mRuleset, -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        return mpScene;
    }

    SampleWorld mWorld;
    // Built with a null first argument, so the boards here have no village; the analytics tests
    // rely on that when they expect village 0 and a caravan.
    GameRuleset mRuleset{nullptr, kRulesetVillage};
    MineData mMine;
    SeaData mSea;
    // Null until Run or a test builds a scene, and replaced for each new board. It is a plain
    // pointer that the fixture does not delete, so it must not be used after LeaveBoardScene until
    // a new scene is assigned.
    BoardScene* mpScene = nullptr;
};

// The farm's flag alone separates the two passes. With it the popup has the price of 7 from SetUp,
// two buttons and the long summary; without it the price reads 0, one button remains and the
// summary is the short one. The header stays the same in both.
TEST_F(FinishedPopup, AFieldOfferCostsTheKeepPriceAndBuyingItKeepsTheBoard) {
    Run();
    for (bool offer : {false, true}) {
        SCOPED_TRACE(offer);
        mWorld.mFarm.mbSpecialOption = offer;
        // Created without being added to the scene, so the checks see what construction alone
        // produces, with no opening animation or popup stack involved.
        BoardFinishedPopup* popup = BoardFinishedPopup::create(mpScene, &mRuleset, 0, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->IsOfferShown(), offer);
        EXPECT_EQ(popup->GetPrice(), offer ? 7 : 0);
        EXPECT_EQ(popup->GetHeaderString(), "FARM_FINISHED_H");
        EXPECT_EQ(popup->GetMenu()->getChildrenCount(), offer ? 2u : 1u);
        EXPECT_EQ(popup->GetSummaryString(), offer ? "FARM_FINISHED_SUMMARY_LONG" : "FARM_FINISHED_SUMMARY_SHORT");
    }
}

// Tries the same purchase twice on one popup, first with 3 runes against a price of 7, then with
// 10, to show that a refusal leaves the popup usable for a later attempt.
TEST_F(FinishedPopup, BuyingTakesTheRunesOnlyWhenThePlayerHasThem) {
    Run();
    mWorld.mFarm.mbSpecialOption = true;
    Profile* profile = Profile::GetInstance();
    profile->SetRunes(3);
    BoardFinishedPopup* popup = BoardFinishedPopup::create(mpScene, &mRuleset, 0, false);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
    // TryToAddPopup only reports success, so the popup the scene built is fetched back from the
    // stack. The cast gives null if something else is on top, which the next check catches.
    auto* shown = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(shown, nullptr);
    // Stands in for a tap on the buy button. Three runes do not cover 7, so the purse stays at 3,
    // the board is not kept and another popup covers this one.
    shown->TryToBuySpecialOptionCallback(nullptr);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), 3);
    EXPECT_FALSE(shown->GetKeepBoard());
    EXPECT_NE(mpScene->GetTopmostPopup(), shown);  // the more-currency question
    // 10 - 7 leaves 3, the same amount as after the refusal above, so it is the keep flag that
    // tells a completed purchase from a second refusal.
    profile->SetRunes(10);
    shown->TryToBuySpecialOptionCallback(nullptr);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), 3);
    EXPECT_TRUE(shown->GetKeepBoard());
    // A field offer keeps the board and adds no moves; the two results have separate flags, and
    // the mine test below expects them the other way round.
    EXPECT_FALSE(shown->HasBoughtMoves());
}

// Subtracting a price of -50 from 4 runes would leave 54. The purse has to stay at 4, so a bad
// price in the data cannot hand out currency.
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
        // Set before Run, so that both the scene and the popup are built under the same rule.
        mRuleset.mbGrantsExperience = experience;
        Run();
        BoardFinishedPopup* popup = BoardFinishedPopup::create(mpScene, &mRuleset, 0, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetExperienceLabel() != nullptr, experience);
        engine::Label* collected = popup->GetCollectedLabel();
        ASSERT_NE(collected, nullptr);
        // Works out the label's left edge from its position, taking the position as the label's
        // middle. Without the experience label the collected text has to begin exactly at half the
        // content width.
        const float left = collected->getPositionX() - collected->getContentSize().width / 2.f;
        if (!experience) {
            EXPECT_FLOAT_EQ(left, BoardFinishedPopup::kContentWidth / 2.f);
        }
        // The outer width is fixed at 416 and the height follows the panel with 42 added, so the
        // frame grows with the content in both passes.
        EXPECT_FLOAT_EQ(popup->getContentSize().width, 416.f);
        EXPECT_FLOAT_EQ(popup->getContentSize().height, popup->GetContentPanel()->getContentSize().height + 42.f);
        EXPECT_LE(popup->GetListedKinds().size(), 4u);
        // Swaps in an empty scene and steps two frames, so the board of this pass is off the stage
        // before the next pass builds another from the same ruleset.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
    }
}

// Goes through the scene's own way of presenting the popup instead of adding it by hand, which
// also covers the link from closing the popup to finishing the board.
TEST_F(FinishedPopup, ContinuingFinishesTheBoardAndGoesHome) {
    Run();
    mpScene->PresentBoardFinishedPopup();
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    popup->DoNothingAndCloseCallback(nullptr);
    // Finishing is checked after half a second of frames, because the close runs over time and is
    // not complete when the callback returns.
    mWorld.Harness().runFor(0.5f);
    EXPECT_TRUE(mpScene->IsFinishing());
}

TEST_F(FinishedPopup, TheFieldPictureShowsTheTitleInTheRibbonAndOneContinueButton) {
    Run();
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
    // Lets the opening run out first; positions and pixels taken while the popup still moves would
    // not be its final ones.
    mWorld.Harness().runFor(1.f);
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    auto picture = testsupport::screenshotRunningScene("board_finished_field");
    ASSERT_NE(popup->GetTitleLabel(), nullptr);
    engine::Node* ribbon = popup->GetTitleLabel()->getParent();
    ASSERT_NE(ribbon, nullptr);
    // The local origin is a node's lower-left corner, so this and the ribbon's two converted
    // corners share one coordinate system and can be compared directly.
    const engine::Vec2 title = popup->GetTitleLabel()->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 ribbonOrigin = ribbon->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 ribbonEnd =
        ribbon->convertToWorldSpace(engine::Vec2(ribbon->getContentSize().width, ribbon->getContentSize().height));
    EXPECT_GE(title.x, ribbonOrigin.x);
    EXPECT_LE(title.x + popup->GetTitleLabel()->getContentSize().width, ribbonEnd.x);
    // No offer is switched on in this test, so the menu holds the continue button alone, and
    // front() is that button.
    ASSERT_EQ(popup->GetMenu()->getChildrenCount(), 1u);
    engine::Node* button = popup->GetMenu()->getChildren().front();
    const engine::Vec2 centre = button->convertToWorldSpace(
        engine::Vec2(button->getContentSize().width / 2.f, button->getContentSize().height / 2.f));
    const engine::Vec2 panelCentre =
        popup->GetContentPanel()->convertToWorldSpace(engine::Vec2(BoardFinishedPopup::kContentWidth / 2.f, 0.f));
    // Both points are horizontal middles in world space; the tolerance of 1 allows for rounding in
    // the layout.
    EXPECT_NEAR(centre.x, panelCentre.x, 1.f);
    // The popup's frame is drawn where the window's middle is.
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Color4B middle =
        picture->readPixel(static_cast<int>(window.width / 2), static_cast<int>(window.height / 2));
    EXPECT_EQ(middle.a, 255);
}

// One row of the offer table: the mode and the number of extensions already bought, then whether
// an offer is expected and at what price.
struct OfferCase {
    BoardMode mode;
    int extensions;
    bool offer;
    int price;
};

TEST_F(FinishedPopup, EachModeHasItsOfferAndPrice) {
    // All three flags are on, so a missing offer in the table can come only from the mode and the
    // extension count, not from a flag left off.
    mMine.mbSpecialOption = true;
    mSea.mbSpecialOption = true;
    mWorld.mFarm.mbSpecialOption = true;
    // The mine's price is its base times one more than the extensions bought: 5 * (0 + 1) = 5 and
    // 5 * (2 + 1) = 15. The sea can be saved at 9 with no extension behind it, but after one the
    // offer is gone and the price reads 0.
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
        // Each case leaves its board before the next scene is built, as the cases share one world
        // and one ruleset.
        boardtest::LeaveBoardScene(mWorld);
    }
}

// ---- buying more mine moves, short of runes, the listed kinds, analytics, pictures ----------------

TEST_F(FinishedPopup, BoughtMineMovesPutTheBoardBackInPlayInsteadOfFinishing) {
    mMine.mbSpecialOption = true;
    Config* config = Config::GetInstance();
    // The fixture neither creates nor cleans up the configuration, so a changed value would carry
    // over into later tests. It is remembered here and put back on the last line.
    const int configured = config->miCaravanReservedValue;
    config->miCaravanReservedValue = 3;  // the moves one mine extension adds
    // Has to run before the scene is built, since the board takes its tiles and moves from this
    // data.
    PrepareMine();
    mpScene = BoardScene::sceneWithRuleset(kBoardModeMine, kSceneTypeNone, &mRuleset, -1);
    ASSERT_NE(mpScene, nullptr);
    boardtest::RunBoardScene(mWorld, mpScene);
    TimeFlowBar* bar = mpScene->GetTimeFlowBar();
    ASSERT_NE(bar, nullptr);
    // Puts the indicator at the end of the bar, which stands for a mine with all its moves used.
    // The purchase is then measured as a step back from that end.
    bar->MoveIndicator(bar->GetMaxTime(), false);
    Board* board = mpScene->GetBoard();
    // Puts the board into the collecting phase of a finished board. The purchase must undo this,
    // or the board would not return to taking input.
    board->SetCollectingFreePuzzles(true);
    Profile* profile = Profile::GetInstance();
    profile->SetRunes(12);
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    // The open popup blocks notifications; the same question is asked again after it has closed,
    // when the answer has to change.
    EXPECT_FALSE(mpScene->CanShowNotifications());
    popup->TryToBuySpecialOptionCallback(nullptr);
    // 12 - 5 = 7 runes remain. The bar goes back by the 3 configured moves and the scene counts
    // one extension, both at once in the callback, before any frame runs.
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), 7);
    EXPECT_TRUE(popup->HasBoughtMoves());
    EXPECT_FALSE(popup->GetKeepBoard());
    EXPECT_EQ(bar->GetTime(), bar->GetMaxTime() - 3);
    EXPECT_EQ(mpScene->GetMovesExtensions(), 1);
    // Gives the popup time to close. The board must then be playable: no finish under way, no
    // collecting and the popup off the stack.
    mWorld.Harness().runFor(1.f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeBoardFinished), nullptr);
    EXPECT_FALSE(mpScene->IsFinishing());
    EXPECT_FALSE(board->IsCollectingFreePuzzles());
    EXPECT_TRUE(mpScene->CanShowNotifications());
    // With moves back the board went through 17 to the wait for the next chain.
    EXPECT_EQ(board->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    // The next extension costs twice the base price.
    BoardFinishedPopup* next = BoardFinishedPopup::create(mpScene, &mRuleset, mpScene->GetMovesExtensions(), false);
    ASSERT_NE(next, nullptr);
    // Uses the count the scene has just raised to 1, so the price is 5 * (1 + 1) = 10.
    EXPECT_EQ(next->GetPrice(), 10);
    config->miCaravanReservedValue = configured;
}

// The report of bought mine moves: the board's highest grown level (a coin's level does not count),
// the moves the configuration adds, the price and the purse as it stood plus the price.
TEST_F(FinishedPopup, BoughtMineMovesAreReportedOnceWithTheBoardAndThePurse) {
    mMine.mbSpecialOption = true;
    Config* config = Config::GetInstance();
    const int configured = config->miCaravanReservedValue;
    config->miCaravanReservedValue = 3;
    PrepareMine();
    auto* analytics = new FuseboxxImplementationTest();
    // The recording implementation goes in before the scene is built, so whatever the board
    // reports from its start on lands in it.
    Fuseboxx::Create()->SetImplementation(analytics);
    mpScene = BoardScene::sceneWithRuleset(kBoardModeMine, kSceneTypeNone, &mRuleset, -1);
    ASSERT_NE(mpScene, nullptr);
    boardtest::RunBoardScene(mWorld, mpScene);
    Board* board = mpScene->GetBoard();
    const PuzzleDefinition* grown = config->GetGlobalPuzzleDefinition(7);
    const PuzzleDefinition* coin = config->GetGlobalPuzzleDefinition(20);
    ASSERT_TRUE(grown && coin);
    // The coin needs a high level of its own, otherwise leaving it out of the highest level could
    // not be told from counting it.
    ASSERT_GT(coin->GetLevel(), 5);
    // Gives every occupied cell the same kind, so one known level is the highest on the board;
    // empty cells return null and are skipped. The single coin placed afterwards is the exception
    // that must not count.
    for (int column = 0; column < board->GetColumnsCount(); ++column)
        for (int row = 0; row < board->GetRowsCount(); ++row)
            if (Puzzle* tile = board->GetPuzzle(column, row)) tile->ChangeType(7);
    board->GetPuzzle(1, 1)->ChangeType(20);
    TimeFlowBar* bar = mpScene->GetTimeFlowBar();
    bar->MoveIndicator(bar->GetMaxTime(), false);
    Profile* profile = Profile::GetInstance();
    profile->SetRunes(12);
    // Together with the next line this gives the local level in the report: 8 - 5 = 3, while the
    // plain level stays 8.
    profile->Level = 8;
    profile->ActiveVillageLevelIncrease = 5;
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    // Remembers how many reports exist already, so the comparison covers what the purchase adds
    // and ignores those from the board's start.
    const size_t first = analytics->GetReports().size();
    popup->TryToBuySpecialOptionCallback(nullptr);
    mWorld.Harness().runFor(1.f);
    // The whole list is compared, so a second report would fail as well as a wrong one. The rune
    // balance of 17 is the purse of 12 before the purchase plus the price of 5, not the 7 that are
    // left.
    EXPECT_EQ(testsupport::AnalyticsLines(*analytics, first, {false}),
              (std::vector<std::string>{
                  "8 Mine extra moves / Village ID = 0; Closed village 0; Coin on map 0; Cost runes "
                  "5; Level 8; Local level 3; Map on map 0; Max resource level " +
                  std::to_string(grown->GetLevel()) + "; Number of moves 3; Rune balance 17; Rune on map 0"}));
    // The scene is left while the analytics singleton still exists, so nothing on the board
    // outlives what it reports to.
    boardtest::LeaveBoardScene(mWorld);
    Fuseboxx::Cleanup();
    config->miCaravanReservedValue = configured;
}

TEST_F(FinishedPopup, ShortOfRunesEveryModeAsksForMoreAndChangesNothing) {
    mMine.mbSpecialOption = true;
    mSea.mbSpecialOption = true;
    mWorld.mFarm.mbSpecialOption = true;
    for (BoardMode mode : {kBoardModeField, kBoardModeMine, kBoardModeSea}) {
        SCOPED_TRACE(mode);
        mpScene = BoardScene::sceneWithRuleset(mode, kSceneTypeNone, &mRuleset, -1);
        ASSERT_NE(mpScene, nullptr);
        boardtest::RunBoardScene(mWorld, mpScene);
        // A mode may have no move bar, in which case 0 is stored and the later comparison is
        // skipped.
        const int used = mpScene->GetTimeFlowBar() ? mpScene->GetTimeFlowBar()->GetTime() : 0;
        // Two runes are fewer than the lowest base price of 5, so one purse falls short in all
        // three modes; the check on GetPrice below guards this if the prices change.
        Profile::GetInstance()->SetRunes(2);
        ASSERT_TRUE(mpScene->TryToAddPopup(kSRPopupTypeBoardFinished,
                                           new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
        auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
        ASSERT_NE(popup, nullptr);
        ASSERT_GT(popup->GetPrice(), 2);
        popup->TryToBuySpecialOptionCallback(nullptr);
        EXPECT_EQ(Profile::GetInstance()->GetCurrencyValue(kCurrencyRunes), 2);
        EXPECT_FALSE(popup->GetKeepBoard());
        EXPECT_FALSE(popup->HasBoughtMoves());
        EXPECT_EQ(mpScene->GetMovesExtensions(), 0);
        if (mpScene->GetTimeFlowBar()) {
            EXPECT_EQ(mpScene->GetTimeFlowBar()->GetTime(), used);
        }
        // The question lies on top and the finished popup stays beneath it, the same object as
        // before, so the player comes back to the offer after answering.
        EXPECT_NE(dynamic_cast<ConfirmationPopup*>(mpScene->GetTopmostPopup()), nullptr);
        EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeBoardFinished), popup);
        boardtest::LeaveBoardScene(mWorld);
    }
}

/// Fills the board's cells with the kinds in turn.
void FillWith(Board* board, const std::vector<PUZZLE_ID>& kinds) {
    // Counts filled cells, not visited ones, as it rises only where a tile exists. With kinds {1,
    // 2, 3} the fourth tile gets 1 again, so the kinds stay evenly spread. The list must not be
    // empty, because its size is the divisor.
    size_t i = 0;
    for (int column = 0; column < board->GetColumnsCount(); ++column)
        for (int row = 0; row < board->GetRowsCount(); ++row)
            if (Puzzle* tile = board->GetPuzzle(column, row)) tile->ChangeType(kinds[i++ % kinds.size()]);
}

TEST_F(FinishedPopup, SixKindsListTheFourOfHighestLevelWithTheirCounts) {
    Run();
    // Levels 1, 2, 2, 3, 3 and 6.
    FillWith(mpScene->GetBoard(), {1, 41, 40, 46, 45, 20});
    BoardFinishedPopup* popup = BoardFinishedPopup::create(mpScene, &mRuleset, 0, false);
    ASSERT_NE(popup, nullptr);
    // Kind 20 leads with level 6, then come 45 and 46 with level 3, then 40 with level 2. Within a
    // level the lower id comes first, although 46 and 41 are dealt before 45 and 40. Kinds 41 and
    // 1 fall outside the four.
    EXPECT_EQ(popup->GetListedKinds(), (std::vector<PUZZLE_ID>{20, 45, 46, 40}));
}

TEST_F(FinishedPopup, AKeptFieldOrSeaIsReportedAndAnyOtherEndIsNot) {
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(analytics);
    struct KeepCase {
        BoardMode mode;
        bool keep;
        int type;  // 0: nothing sent
    };
    // The keep flag counts for the field and the sea only: a field that is not kept sends nothing,
    // and neither does a mine, even with the flag set.
    const KeepCase cases[] = {{kBoardModeField, true, kFuseboxxEventFarmSaved},
                              {kBoardModeSea, true, kFuseboxxEventSeaSaved},
                              {kBoardModeField, false, 0},
                              {kBoardModeMine, true, 0}};
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.keep);
        mpScene = BoardScene::sceneWithRuleset(c.mode, kSceneTypeNone, &mRuleset, -1);
        ASSERT_NE(mpScene, nullptr);
        boardtest::RunBoardScene(mWorld, mpScene);
        const size_t before = analytics->GetSentEvents().size();
        // Called directly, without a popup, so the report is shown to depend on the scene's finish
        // and not on the purchase.
        mpScene->Finish(c.keep, 7, false);
        const auto& sent = analytics->GetSentEvents();
        // Compares the growth of the list, as the recorder is shared by all four cases and keeps
        // the events of earlier ones.
        ASSERT_EQ(sent.size(), before + (c.type ? 1u : 0u));
        // Without a village the board is keyed by village 0.
        if (c.type) {
            EXPECT_EQ(sent.back(), std::make_pair(c.type, std::string("0")));
        }
        boardtest::LeaveBoardScene(mWorld);
    }
    Fuseboxx::Cleanup();
}

TEST_F(FinishedPopup, TheLastItemOfACollectionOnABoardReportsTheBoardThenTheName) {
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(analytics);
    const std::vector<int> ids = Config::GetInstance()->GetCollectionsIDs();
    ASSERT_FALSE(ids.empty());
    const CollectionDefinition* collection = Config::GetInstance()->GetCollectionDefinition(ids.front());
    ASSERT_NE(collection, nullptr);
    Profile* profile = Profile::GetInstance();
    profile->Level = 4;
    // A running board is needed before the items are found, since the first report names the board
    // on which the collection was completed.
    ASSERT_TRUE(Run());
    // Finds items 0 to 3 of five. The item with index 4 is set separately below, so the reports
    // can be tied to the last one.
    for (int item = 0; item < 4; ++item) profile->SetCollectionItemFound(collection->miID, item, true);
    EXPECT_TRUE(analytics->GetReports().empty()) << "four items complete nothing";
    profile->SetCollectionItemFound(collection->miID, 4, true);
    const auto& reports = analytics->GetReports();
    ASSERT_EQ(reports.size(), 2u);
    // A board without a village is a caravan's, and no village of it is finished.
    const std::map<std::string, int32_t> variables{{"Number of started villages", profile->GetStartedVillagesCount()},
                                                   {"Finished village", 0},
                                                   {"Caravan", 1},
                                                   {"Level", 4}};
    EXPECT_EQ(reports[0].miType, kFuseboxxEventCollectionCompleted);
    EXPECT_EQ(reports[0].msParameterName, "Board");
    EXPECT_EQ(reports[0].msParameterValue, mpScene->GetBoardName());
    // Both reports must carry the same variables; they differ in the parameter, first the board's
    // name and then the collection's.
    EXPECT_EQ(reports[0].mmVariables, variables);
    EXPECT_EQ(reports[1].msParameterName, "Collection name");
    EXPECT_EQ(reports[1].msParameterValue, collection->msName);
    EXPECT_EQ(reports[1].mmVariables, variables);
    Fuseboxx::Cleanup();
}

TEST_F(FinishedPopup, TheMineOfferPictureShowsSkipAndPriceThirtyApart) {
    mMine.mbSpecialOption = true;
    PrepareMine();
    mpScene = BoardScene::sceneWithRuleset(kBoardModeMine, kSceneTypeNone, &mRuleset, -1);
    ASSERT_NE(mpScene, nullptr);
    boardtest::RunBoardScene(mWorld, mpScene);
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
    mWorld.Harness().runFor(1.f);
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    auto picture = testsupport::screenshotRunningScene("board_finished_mine_offer");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(popup->GetMenu()->getChildrenCount(), 2u);
    // The children are in the order they were added: the skip button first, the priced button
    // second. The position check below confirms that this is also their order from left to right.
    engine::Node* skip = popup->GetMenu()->getChildren()[0];
    engine::Node* price = popup->GetMenu()->getChildren()[1];
    const engine::Vec2 skipLeft = skip->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 skipRight = skip->convertToWorldSpace(engine::Vec2(skip->getContentSize().width, 0.f));
    const engine::Vec2 priceLeft = price->convertToWorldSpace(engine::Vec2::ZERO);
    EXPECT_LT(skipLeft.x, priceLeft.x);
    // Measured from the right edge of the skip button to the left edge of the other, so the gap
    // does not depend on how wide either text makes its button.
    EXPECT_NEAR(priceLeft.x - skipRight.x, BoardFinishedPopup::kButtonGap, 0.5f);
    EXPECT_NEAR(skipLeft.y, priceLeft.y, 0.5f);
    // The pair is centred on the panel, and both buttons are drawn (opaque at their middles).
    const engine::Vec2 priceRight = price->convertToWorldSpace(engine::Vec2(price->getContentSize().width, 0.f));
    const engine::Vec2 panelCentre =
        popup->GetContentPanel()->convertToWorldSpace(engine::Vec2(BoardFinishedPopup::kContentWidth / 2.f, 0.f));
    // The middle between the pair's outer edges is compared with the panel's middle, which also
    // holds when the two buttons differ in width.
    EXPECT_NEAR((skipLeft.x + priceRight.x) / 2.f, panelCentre.x, 1.f);
    for (engine::Node* button : {skip, price}) {
        const engine::Vec2 middle = button->convertToWorldSpace(
            engine::Vec2(button->getContentSize().width / 2.f, button->getContentSize().height / 2.f));
        EXPECT_EQ(picture->readPixel(static_cast<int>(middle.x), static_cast<int>(middle.y)).a, 255);
    }
}

TEST_F(FinishedPopup, TheHighscorePictureShowsTheInfluenceBadgeAndFourBadgedIcons) {
    Run();
    FillWith(mpScene->GetBoard(), {1, 41, 40, 46, 45, 20});
    // The last argument of the data object, true here and false in the other tests, is what
    // selects the highscore header.
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, true), false));
    mWorld.Harness().runFor(1.f);
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    auto picture = testsupport::screenshotRunningScene("board_finished_highscore");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(popup->GetHeaderString(), "BOARD_FINISHED_HIGHSCORE");
    // The title sits inside the ribbon.
    ASSERT_NE(popup->GetTitleLabel(), nullptr);
    engine::Node* ribbon = popup->GetTitleLabel()->getParent();
    const engine::Vec2 title = popup->GetTitleLabel()->convertToWorldSpace(engine::Vec2::ZERO);
    EXPECT_GE(title.x, ribbon->convertToWorldSpace(engine::Vec2::ZERO).x);
    EXPECT_LE(title.x + popup->GetTitleLabel()->getContentSize().width,
              ribbon->convertToWorldSpace(engine::Vec2(ribbon->getContentSize().width, 0.f)).x);
    // The badge with the influence icon on it, drawn over the panel's top.
    engine::SpriteFrame* influenceFrame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("gui_influence.png");
    ASSERT_NE(influenceFrame, nullptr);
    // Finds the icon by its sprite frame, two levels below the content panel, because the popup
    // offers no accessor for it in this test. Comparing frame pointers works as both come from the
    // shared cache.
    engine::Sprite* influence = nullptr;
    for (engine::Node* child : popup->GetContentPanel()->getChildren())
        for (engine::Node* inner : child->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(inner);
                sprite && sprite->getSpriteFrame() == influenceFrame)
                influence = sprite;
    ASSERT_NE(influence, nullptr);
    const engine::Vec2 centre = influence->convertToWorldSpace(
        engine::Vec2(influence->getContentSize().width / 2.f, influence->getContentSize().height / 2.f));
    const engine::Color4B drawn = picture->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_EQ(drawn.a, 255);
    const engine::Vec2 panelTop = popup->GetContentPanel()->convertToWorldSpace(
        engine::Vec2(0.f, popup->GetContentPanel()->getContentSize().height));
    // The badge may overlap the panel's top edge or hang from it, but its middle must lie less
    // than 60 below that edge.
    EXPECT_GT(centre.y, panelTop.y - 60.f);
    // Four icons, each with its count badge at its bottom-right.
    ASSERT_EQ(popup->GetListedKinds().size(), 4u);
    for (PUZZLE_ID kind : popup->GetListedKinds()) {
        SCOPED_TRACE(kind);
        // Builds a fresh icon with a count of 6 for each listed kind, so the badge's place is
        // checked on the popup's own icon builder and not on the nodes already drawn.
        engine::Node* icon = popup->PreparePuzzleIcon(kind, 6);
        ASSERT_NE(icon, nullptr);
        SRCounter* badge = nullptr;
        for (engine::Node* child : icon->getChildren())
            if (auto* counter = dynamic_cast<SRCounter*>(child)) badge = counter;
        ASSERT_NE(badge, nullptr);
        EXPECT_FLOAT_EQ(badge->getPositionY(), 0.f);
        // The badge's right edge has to meet the icon's right edge whatever the badge's width,
        // which changes with the digits in it.
        EXPECT_FLOAT_EQ(badge->getPositionX() + badge->getContentSize().width, icon->getContentSize().width);
    }
}

// The sea's tiles are not those the rows are usually measured by: the score line still keeps clear of
// the row of icons, above it, whatever kinds the content holds.
TEST_F(FinishedPopup, TheSeaPictureShowsTheScoreLineClearOfTheIcons) {
    // SetUp fills the field's preset only, so the sea gets the same five kinds here, before the
    // active puzzles are taken from it.
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) mRuleset.GetBoardPresetForBoardMode(kBoardModeSea)->insert(Entry(id, 0.2f));
    mRuleset.SetActivePuzzlesFromPreset();
    mpScene = BoardScene::sceneWithRuleset(kBoardModeSea, kSceneTypeNone, &mRuleset, -1);
    ASSERT_NE(mpScene, nullptr);
    boardtest::RunBoardScene(mWorld, mpScene);
    FillWith(mpScene->GetBoard(), {1, 2, 3});
    ASSERT_TRUE(
        mpScene->TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(mpScene, &mRuleset, 0, false), false));
    mWorld.Harness().runFor(1.f);
    auto* popup = dynamic_cast<BoardFinishedPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetListedKinds().size(), 3u);
    auto picture = testsupport::screenshotRunningScene("board_finished_sea");
    ASSERT_NE(picture, nullptr);
    engine::Label* score = popup->GetCollectedLabel();
    ASSERT_NE(score, nullptr);
    // The icons are the nodes that carry a count badge; their drawn tops, in world space (y up).
    float iconsTop = -1e9f;
    engine::Vec2 iconCentre;
    // Looks three levels down for a count badge and treats its parent as an icon. The highest top
    // of the whole row is kept, while iconCentre ends up as the middle of the last icon found.
    for (engine::Node* child : popup->GetContentPanel()->getChildren())
        for (engine::Node* icon : child->getChildren())
            for (engine::Node* part : icon->getChildren())
                if (dynamic_cast<SRCounter*>(part)) {
                    const engine::Size size = icon->getContentSize();
                    iconsTop = std::max(iconsTop, icon->convertToWorldSpace(engine::Vec2(0.f, size.height)).y);
                    iconCentre = icon->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
                }
    // The start value is far below the screen, so it survives only if no icon was found; without
    // this check the comparison below would pass on an empty row.
    ASSERT_GT(iconsTop, -1e9f) << "a row of icons";
    const float scoreBottom = score->convertToWorldSpace(engine::Vec2::ZERO).y;
    EXPECT_GT(scoreBottom, iconsTop) << "the score line keeps clear of the icons";
    // In the picture the score line's height holds no icon's colour above the icon.
    const engine::Vec2 middle = score->convertToWorldSpace(
        engine::Vec2(score->getContentSize().width / 2.f, score->getContentSize().height / 2.f));
    const engine::Color4B tile = picture->readPixel(static_cast<int>(iconCentre.x), static_cast<int>(iconCentre.y));
    // Samples the same column twice, at the icon's middle and at the height of the score line.
    // Equal colours would mean that the icon reaches up into the text.
    EXPECT_NE(picture->readPixel(static_cast<int>(iconCentre.x), static_cast<int>(middle.y)), tile);
}

}  // namespace
