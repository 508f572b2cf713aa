// The mine and cave entry popups over a real village: coins and runes held until entering and
// released on every other end, feeding with food, the tier changes, entering with its events, the
// cave's one offer, and pictures of both.

#include <gtest/gtest.h>

#include "board/GameRuleset.h"
#include "core/SceneTestSupport.h"
#include "data/MineData.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "harness/AnalyticsLines.h"
#include "harness/Screenshot.h"
#include "menus/TopBar.h"
#include "modes/EntryPopupTestSupport.h"
#include "modes/entry/EnterCavePopup.h"
#include "modes/entry/EnterMinePopup.h"
#include "modes/entry/MineMovesBar.h"
#include "modes/scene/BoardScene.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"

namespace {

using entrytest::WorldBox;
using entrytest::WorldCentre;

// The expected amounts below are written as multiples of these two, so they must match what the
// loaded configuration gives village 1. With 30 and 2, twenty moves hold 60 coins and two tier
// changes hold 2 + 4 = 6 runes.
constexpr int kTenMovesPrice = 30;  // village 1's price of ten moves
constexpr int kTierCost = 2;        // and its tier-change cost
// Resource ids. The popup also uses them as child tags, so the same number finds a kind's stock in
// the village, its food button and its white bar.
constexpr int kGrain = 2, kWood = 4;

// Opens the mine popup over village 1 and gives the tests a way to its widgets. The tests call the
// popup's callbacks directly instead of sending touches, so a check of isEnabled is separate from
// what the callback itself accepts or refuses.
class MineEntry : public entrytest::EntryWorld {
protected:
    // Returns the live mine data of the village's ruleset, not a copy. What a test writes here is
    // what the popup reads, so tests set it before they open the popup.
    MineData* Mine() const { return world.Village(1)->GetGameRuleset()->mpMineData; }
    EnterMinePopup* Open() { return OpenPopup<EnterMinePopup>(kSRPopupTypeEnterMine, 1); }
    /// Lets the bar finish animating the last change.
    void Settle() { harness.runFor(1.5f); }
    // Reads the text the player sees, not the purse behind it. Without a top bar it gives an empty
    // string, so the comparison fails as an ordinary expectation instead of dereferencing null.
    static std::string TopBarCoins() {
        return TopBar::spInstance && TopBar::spInstance->GetCoinsCounter()
                   ? TopBar::spInstance->GetCoinsCounter()->getString()
                   : "";
    }
    // Looks the button up by tag on every call. The popup puts a new button in place when a kind
    // runs out, so a pointer kept from earlier may no longer be the one on screen. The result is
    // null if there is no such child or it is of another type.
    static engine::MenuItemSprite* FoodButton(EnterMinePopup* popup, int resource) {
        return dynamic_cast<engine::MenuItemSprite*>(popup->GetFoodMenu()->getChildByTag(resource));
    }
    // Returns -1 when the button has no counter, which keeps a missing counter apart from one that
    // shows 0.
    static int Counter(engine::MenuItemSprite* item) {
        auto* counter = dynamic_cast<SRCounter*>(item->getNormalImage()->getChildByTag(GUINodes::kResourceCounterTag));
        return counter ? counter->GetValue() : -1;
    }
    // Null means that no bar was made for the kind. A bar that exists but is hidden is still
    // returned, and the feeding test relies on that difference.
    engine::Node* WhiteBar(EnterMinePopup* popup, int resource) const {
        return popup->GetFoodPanel()->getChildByTag(resource + EnterMinePopup::kWhiteBarTagOffset);
    }
};

// Follows a hold through its whole life: the coins move into PendingGoldChange as a negative
// amount, the purse and the top bar show them as gone, and closing drops the hold without a
// charge. From 100 coins, two purchases leave 40 to spend, and closing brings back 100.
TEST_F(MineEntry, TenMovesTwiceThenClosingLeavesTheCoinsAsTheyWere) {
    Player()->SetGold(100);
    EnterMinePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    harness.runFor(1.f);
    EXPECT_EQ(TopBarCoins(), "100");
    EXPECT_FALSE(popup->GetEnterButton()->isEnabled());
    EXPECT_EQ(popup->GetEnterButton()->GetColor(), kButtonBGColor5);
    popup->Add10MovesCallback(nullptr);
    popup->Add10MovesCallback(nullptr);  // refused: the bar still animates the first ten
    // Checked before the bar settles. It reads 30 and not 60, which shows that the refused second
    // call took no coins either.
    EXPECT_EQ(popup->GetCoinsHeld(), kTenMovesPrice);
    Settle();
    EXPECT_TRUE(popup->GetEnterButton()->isEnabled());
    EXPECT_EQ(popup->GetEnterButton()->GetColor(), kButtonBGColor2);
    popup->Add10MovesCallback(nullptr);
    Settle();
    EXPECT_EQ(popup->GetCoinsHeld(), 2 * kTenMovesPrice);
    EXPECT_EQ(Player()->PendingGoldChange, -2 * kTenMovesPrice);
    // GetCurrencyValue already counts the pending change: 100 - 60 = 40.
    EXPECT_EQ(Player()->GetCurrencyValue(kCurrencyCoins), 100 - 2 * kTenMovesPrice);
    EXPECT_EQ(TopBarCoins(), std::to_string(100 - 2 * kTenMovesPrice));
    EXPECT_FLOAT_EQ(popup->GetMovesBar()->GetMoves(), 20.f);
    popup->CloseCallback(nullptr);
    // The hold is released within the callback itself. The top bar's text and the popup stack are
    // checked later, after the harness has run for a while.
    EXPECT_EQ(Player()->PendingGoldChange, 0);
    EXPECT_EQ(Player()->Gold, 100);
    harness.runFor(1.5f);
    EXPECT_EQ(TopBarCoins(), "100");
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeEnterMine), nullptr);
}

TEST_F(MineEntry, ShortOfCoinsNothingIsHeld) {
    // One coin short, 29 against a price of 30, so this tests the exact edge of the price check.
    Player()->SetGold(kTenMovesPrice - 1);
    EnterMinePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->Add10MovesCallback(nullptr);
    EXPECT_EQ(popup->GetCoinsHeld(), 0);
    EXPECT_EQ(Player()->PendingGoldChange, 0);
    EXPECT_FLOAT_EQ(popup->GetMovesBar()->GetMoves(), 0.f);
}

// The price of the nth change is n times the base cost: 2, then 4, then 6. Two changes therefore
// hold 2 + 4 = 6 runes, which is the 3 * kTierCost expected below.
TEST_F(MineEntry, TierChangesCostOneMoreTimeTheCostEach) {
    struct Case {
        int tiers;
        bool buttonAfterTwo;
    };
    // With three tiers open, two changes reach the last one and the button hides. With four open,
    // one tier is left, so the button stays and asks 3 * 2 = 6.
    for (const Case& c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.tiers);
        Player()->SetRunes(20);
        Mine()->miTierLength[3] = 8;
        // Writes all three flags, locked ones included, because the mine data outlives the popup
        // and the second case would otherwise inherit the first one's. Tier 0 is left alone.
        for (int tier = 1; tier < 4; ++tier) Mine()->mbTierUnlocked[tier] = tier < c.tiers ? 1 : 0;
        EnterMinePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->GetTierButton()->isVisible());
        EXPECT_EQ(popup->GetTierChangePrice(), kTierCost);
        popup->ChangeTierCallback(nullptr);
        Settle();
        popup->ChangeTierCallback(nullptr);
        Settle();
        ASSERT_EQ(popup->GetTierChanges().size(), 2u);
        EXPECT_EQ(popup->GetTierChanges()[0].second, kTierCost);
        EXPECT_EQ(popup->GetTierChanges()[1].second, 2 * kTierCost);
        // The pairs hold the tier counted from 1, then the price paid. GetChosenTier counts from
        // 0, so the second change is recorded as tier 3 while the bar reports 2.
        EXPECT_EQ(popup->GetTierChanges()[0].first, 2);
        EXPECT_EQ(popup->GetTierChanges()[1].first, 3);
        EXPECT_EQ(popup->GetRunesHeld(), 3 * kTierCost);
        EXPECT_EQ(Player()->PendingRunesChange, -3 * kTierCost);
        EXPECT_EQ(popup->GetMovesBar()->GetChosenTier(), 2);
        EXPECT_EQ(popup->GetTierButton()->isVisible(), c.buttonAfterTwo);
        if (c.buttonAfterTwo) {
            EXPECT_EQ(popup->GetTierChangePrice(), 3 * kTierCost);
        }
        // The popup is not closed first: the scene goes away with the runes still held, and that
        // alone must give them back.
        LeaveVillage();
        EXPECT_EQ(Player()->PendingRunesChange, 0);  // released with the scene
        EXPECT_EQ(Player()->GetCurrencyValue(kCurrencyRunes), 20);
    }
}

// Each ten moves reports the coins as they stood before it; entering reports the last tier bought,
// with the local level as it is (the moves report floors it at 0).
TEST_F(MineEntry, AnalyticsReportTheTenMovesAndTheTierFromThePurse) {
    struct Case {
        int level, villageIncrease, movesLocal, tierLocal;
    };
    // Level less the village increase gives the local level. 7 - 3 = 4 is the same in both
    // reports, while 2 - 5 = -3 appears as 0 in the moves report and as -3 in the tier report.
    for (const Case& c : {Case{7, 3, 4, 4}, Case{2, 5, 0, -3}}) {
        SCOPED_TRACE(c.level);
        Fuseboxx::Create();
        auto* sdk = new FuseboxxImplementationTest();
        // The recording implementation is installed before the popup opens, and Cleanup ends each
        // pass, so the next case starts with its own Fuseboxx and an empty record.
        Fuseboxx::GetInstance()->SetImplementation(sdk);
        Player()->SetGold(100);
        Player()->SetRunes(20);
        for (int tier = 1; tier < 4; ++tier) Mine()->mbTierUnlocked[tier] = tier < 3 ? 1 : 0;
        EnterMinePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        Player()->Level = c.level;
        Player()->ActiveVillageLevelIncrease = c.villageIncrease;
        // Remembers how many reports exist already, so that those sent up to this point stay out
        // of the comparison.
        const size_t first = sdk->GetReports().size();
        popup->Add10MovesCallback(nullptr);
        Settle();
        popup->Add10MovesCallback(nullptr);
        Settle();
        popup->ChangeTierCallback(nullptr);
        Settle();
        popup->ChangeTierCallback(nullptr);
        Settle();
        popup->GoToMineCallback(nullptr);
        // Builds the expected moves report for a given balance. The two purchases report 100 and
        // then 70, as the second one sees the coins held by the first as spent.
        const auto moves = [&](int balance) {
            return "9 Mine entry moves / Village ID = 1; Closed village 0; Coins balance " + std::to_string(balance) +
                   "; Cost coins " + std::to_string(kTenMovesPrice) + "; Level " + std::to_string(c.level) +
                   "; Local level " + std::to_string(c.movesLocal);
        };
        // Two tier changes for 2 and 4 runes: the last price, and the purse after the charge plus it.
        const std::string tier = "10 Mine entry tier / Village ID = 1; Closed village 0; Level " +
                                 std::to_string(c.level) + "; Local level " + std::to_string(c.tierLocal) +
                                 "; Runes balance " + std::to_string(4 + 20 - 3 * kTierCost) +
                                 "; Runes spent 4; Tier 3";
        // Three reports for four purchases: each ten moves sends its own, while the two tier
        // changes share one, sent on entering. Its balance is 20 - 6 + 4 = 18, the runes that
        // stood before the last change.
        EXPECT_EQ(testsupport::AnalyticsLines(*sdk, first, {false}),
                  (std::vector<std::string>{moves(100), moves(100 - kTenMovesPrice), tier}));
        harness.runFor(2.f);
        LeaveVillage();
        Fuseboxx::Cleanup();
    }
}

// When either of these two popups closes, the mine popup must start over: holds released, tier
// changes forgotten and the moves bar back at zero, with the popup still open.
TEST_F(MineEntry, TheStoreOrTheAlmanacClosingOverItResetsThePopup) {
    for (SRPopupType over : {kSRPopupTypeInApps, kSRPopupTypeAlmanac}) {
        SCOPED_TRACE(over);
        Player()->SetGold(100);
        Player()->SetRunes(20);
        // Opens a second tier, so that there is a tier change to buy and the reset has runes to
        // release as well as coins.
        Mine()->mbTierUnlocked[1] = 1;
        EnterMinePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        popup->Add10MovesCallback(nullptr);
        Settle();
        popup->ChangeTierCallback(nullptr);
        Settle();
        // These two are assertions because the zeros expected after the event would prove nothing
        // if nothing had been held before it.
        ASSERT_EQ(Player()->PendingGoldChange, -kTenMovesPrice);
        ASSERT_EQ(Player()->PendingRunesChange, -kTierCost);
        engine::RefPtr<SRPopup> store(scenetest::TestPopup::create(mpScene.get(), over));
        sendEvent(new VRNEvent("PopupWillHide", kVRNEventPopupWillHide, new VRNEventData<SRPopup*>(store.get())));
        EXPECT_EQ(Player()->PendingGoldChange, 0);
        EXPECT_EQ(Player()->PendingRunesChange, 0);
        EXPECT_EQ(popup->GetCoinsHeld(), 0);
        EXPECT_EQ(popup->GetRunesHeld(), 0);
        EXPECT_TRUE(popup->GetTierChanges().empty());
        // The bar is fetched again after the reset and tested for null before use, so the test
        // does not depend on the reset keeping the same bar object.
        ASSERT_NE(popup->GetMovesBar(), nullptr);
        EXPECT_FLOAT_EQ(popup->GetMovesBar()->GetMoves(), 0.f);
        EXPECT_EQ(popup->GetMovesBar()->GetChosenTier(), 0);
        EXPECT_EQ(Player()->Gold, 100);
        LeaveVillage();
    }
}

// Three units of grain give 2 moves each, so the bar stops at 6. The village's stock stays at 3
// throughout, because feeding counts down only the popup's own possible count.
TEST_F(MineEntry, FoodFeedsUntilItRunsOutAndAnEmptyKindIsDisabledWithoutBar) {
    VillageDefinition* village = world.Village(1);
    village->SetResourceQuantity(kGrain, 3, false, false);
    village->SetResourceQuantity(kWood, 0, false, false);
    EnterMinePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetFoodPanel(), nullptr);
    engine::MenuItemSprite* grain = FoodButton(popup, kGrain);
    engine::MenuItemSprite* wood = FoodButton(popup, kWood);
    ASSERT_TRUE(grain && wood);
    EXPECT_TRUE(grain->isEnabled());
    EXPECT_NE(WhiteBar(popup, kGrain), nullptr);
    EXPECT_FALSE(wood->isEnabled());
    EXPECT_EQ(WhiteBar(popup, kWood), nullptr);
    EXPECT_EQ(Counter(grain), 3);

    // A long press calls every frame; the bar takes food only between its animations.
    for (int frame = 0; frame < 300; ++frame) {
        // The button is looked up on every frame, as it is replaced once the grain runs out. The
        // isEnabled check stops the presses at that point.
        if (engine::MenuItemSprite* item = FoodButton(popup, kGrain); item && item->isEnabled())
            popup->BuyMineMovesCallback(item);
        harness.step();
    }
    EXPECT_EQ(popup->GetPossibleResourceCount(kGrain), 0);
    EXPECT_FLOAT_EQ(popup->GetMovesBar()->GetMoves(), 6.f);
    engine::MenuItemSprite* emptied = FoodButton(popup, kGrain);
    ASSERT_NE(emptied, nullptr);
    // Compares addresses only. The old pointer must not be dereferenced here, since the popup has
    // already put another button in its place.
    EXPECT_NE(emptied, grain);
    EXPECT_FALSE(emptied->isEnabled());
    EXPECT_EQ(Counter(emptied), 0);
    // A kind that was fed down to zero keeps its bar, hidden, while a kind that was empty at
    // opening never got one. That is why wood is checked for null and grain for visibility.
    ASSERT_NE(WhiteBar(popup, kGrain), nullptr);
    EXPECT_FALSE(WhiteBar(popup, kGrain)->isVisible());
    EXPECT_EQ(popup->GetUsedFood(), (std::set<int>{kGrain}));
    // Nothing leaves the village before entering.
    EXPECT_EQ(village->GetResourceQuantity(kGrain), 3);
    // 6 moves are still short of the 10 needed to enter.
    EXPECT_FALSE(popup->GetEnterButton()->isEnabled());
}

// Grain is fed until the bar is full, with more in stock than it can take. The leftover shows that
// feeding stops there, and that the buttons are disabled by the full bar and not by an empty
// stock.
TEST_F(MineEntry, AFullBarDisablesTheFoodAndTheTenMoves) {
    world.Village(1)->SetResourceQuantity(kGrain, 20, false, false);
    EnterMinePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The frame limit only keeps a bar that never fills from looping forever; the assertion after
    // the loop then reports it.
    for (int frame = 0; frame < 900 && !popup->GetMovesBar()->IsFull(); ++frame) {
        if (engine::MenuItemSprite* item = FoodButton(popup, kGrain); item && item->isEnabled())
            popup->BuyMineMovesCallback(item);
        harness.step();
    }
    ASSERT_TRUE(popup->GetMovesBar()->IsFull());
    EXPECT_FLOAT_EQ(popup->GetMovesBar()->GetMoves(), popup->GetMovesBar()->GetMaxMoves());
    // 13 units fill the bar. At 2 moves a unit, 12 units give 24 and are not enough, and 7 of the
    // 20 remain.
    EXPECT_EQ(popup->GetPossibleResourceCount(kGrain), 20 - 13);
    for (engine::MenuItemSprite* button : popup->GetFoodButtons()) EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(popup->GetTenMovesButton()->isEnabled());
    EXPECT_EQ(popup->GetTenMovesButton()->GetColor(), kButtonBGColor5);
    EXPECT_TRUE(popup->GetEnterButton()->isEnabled());
}

// Sets up a village in which eight kinds count as food, one unit of each, so a test can choose
// between using all of them and leaving one out.
class MineEntering : public MineEntry {
protected:
    /// Eight food kinds: the mine kinds' groups grow resources 6-10 too, and resources 1-8 feed.
    MineEntering() {
        entrytest::ReloadPuzzlesWith(world.mpConfig, {{6, 13, "6"}, {7, 13, "7"}, {8, 13, "8"}});
        for (int id = 1; id <= 10; ++id) {
            ResourceDefinition* resource = world.mpConfig->GetResourceDefinition(id);
            // A mine value above 0 makes a resource food, worth that many moves a unit. Ids 9 and
            // 10 get 0 and so stay out of the food menu although they are in stock.
            resource->miMineValue = id <= 8 ? 2 : 0;
            world.Village(1)->SetResourceQuantity(id, 1, false, false);
        }
        world.mpConfig->GetResourceDefinition(6)->miProducingGroup = 110;
        world.mpConfig->GetResourceDefinition(7)->miProducingGroup = 111;
        world.mpConfig->GetResourceDefinition(8)->miProducingGroup = 112;
        // The reload leaves the groups without active tiles; each takes its first kind.
        for (int group : {100, 101, 102, 103, 104, 110, 111, 112, 113, 114})
            world.mpConfig->GetPuzzleGroupByID(group)->SetActivePuzzle(PuzzleGroup::GetBasePuzzleID(group));
    }
    /// One unit of each of the first `kinds` food kinds.
    void Feed(EnterMinePopup* popup, size_t kinds) {
        // The button list is read again on each pass, because every kind has a single unit here
        // and feeding it replaces its button. Settle is needed between kinds, as the bar refuses
        // food while it animates.
        for (size_t k = 0; k < kinds && k < popup->GetFoodButtons().size(); ++k) {
            popup->BuyMineMovesCallback(popup->GetFoodButtons()[k]);
            Settle();
        }
    }
};

// Entering sends the event for using every food kind first, and only if none was left out, then
// the moves, then the tier. Eight kinds give 16 moves and all three events; seven give 14 moves
// and the last two.
TEST_F(MineEntering, AllEightFoodKindsSend182Then183And184) {
    struct Case {
        size_t kinds;
        std::vector<int> events;
    };
    for (const Case& c : {Case{8, {182, 183, 184}}, Case{7, {183, 184}}}) {
        SCOPED_TRACE(c.kinds);
        // Restocks the village, since entering in the previous case took the food out of it.
        for (int id = 1; id <= 8; ++id) world.Village(1)->SetResourceQuantity(id, 1, false, false);
        Player()->SetGold(100);
        // Values that entering cannot produce here, so the later checks show that both fields were
        // really written. The starting tier becomes 0 because no tier change was bought.
        Mine()->miEntryMoves = 99;
        Mine()->miStartingTier = 3;
        EnterMinePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->GetFoodButtons().size(), 8u);
        entrytest::EventLog log(
            {kVRNEventUsedAllTypesOfFoodWhenEnteringMine, kVRNEventMineMovesSet, kVRNEventReachedMineTier});
        Feed(popup, c.kinds);
        const int moves = static_cast<int>(2 * c.kinds);
        EXPECT_FLOAT_EQ(popup->GetMovesBar()->GetMoves(), static_cast<float>(moves));
        popup->GoToMineCallback(nullptr);
        EXPECT_EQ(log.Types(), c.events);
        EXPECT_EQ(log.mvEvents[log.mvEvents.size() - 2].second, moves);
        // The event carries the tier counted from 1, while GetReachedTier counts from 0. The popup
        // is read here before the harness runs on, since the board then replaces the scene that
        // holds it.
        EXPECT_EQ(log.mvEvents.back().second, popup->GetMovesBar()->GetReachedTier() + 1);
        EXPECT_EQ(Mine()->miEntryMoves, moves);
        EXPECT_EQ(Mine()->miStartingTier, 0);
        // The food used leaves the village; coins were not used.
        EXPECT_EQ(world.Village(1)->GetResourceQuantity(popup->GetFoodButtons()[0]->getTag()), 0);
        EXPECT_EQ(Player()->Gold, 100);
        harness.runFor(2.f);
        auto* board = dynamic_cast<BoardScene*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetBoardMode(), kBoardModeMine);
        LeaveVillage();
    }
}

// The first attempt, with no moves, must leave the scene, the events and the mine data untouched.
// The second, with ten bought moves and one tier change, turns the holds into real charges.
TEST_F(MineEntry, BelowTenMovesEnteringDoesNothingAndEnteringChargesTheHolds) {
    Player()->SetGold(100);
    Player()->SetRunes(20);
    Mine()->mbTierUnlocked[1] = 1;
    // A marker value: it must survive the refused attempt and become 10 after the accepted one.
    Mine()->miEntryMoves = 55;
    EnterMinePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    entrytest::EventLog log({kVRNEventMineMovesSet, kVRNEventReachedMineTier});
    popup->GoToMineCallback(nullptr);
    harness.runFor(1.f);
    EXPECT_TRUE(log.mvEvents.empty());
    EXPECT_EQ(Mine()->miEntryMoves, 55);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), mpScene.get());

    popup->Add10MovesCallback(nullptr);
    Settle();
    popup->ChangeTierCallback(nullptr);
    Settle();
    popup->GoToMineCallback(nullptr);
    // Pending amounts back at 0 could also mean a release, so the purse is checked with them: 100
    // - 30 = 70 coins and 20 - 2 = 18 runes show that the holds were charged.
    EXPECT_EQ(Player()->PendingGoldChange, 0);
    EXPECT_EQ(Player()->PendingRunesChange, 0);
    EXPECT_EQ(Player()->Gold, 100 - kTenMovesPrice);
    EXPECT_EQ(Player()->GetCurrencyValue(kCurrencyRunes), 20 - kTierCost);
    EXPECT_EQ(Mine()->miEntryMoves, 10);
    EXPECT_EQ(Mine()->miStartingTier, 1);
    harness.runFor(2.f);
    // Leaving the village does not give the charged amounts back.
    EXPECT_EQ(Player()->Gold, 100 - kTenMovesPrice);
    EXPECT_EQ(Player()->GetCurrencyValue(kCurrencyRunes), 20 - kTierCost);
}

TEST_F(MineEntry, PictureOfTheMinePopup) {
    world.Village(1)->SetResourceQuantity(kGrain, 4, false, false);
    world.Village(1)->SetResourceQuantity(kWood, 0, false, false);
    EnterMinePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    harness.runFor(1.f);
    auto picture = testsupport::screenshotRunningScene("mine_entry_popup");
    ASSERT_TRUE(picture);
    // Food on the four-wide grid, 159 points apart, the white bar under the stocked kind only.
    ASSERT_EQ(popup->GetFoodButtons().size(), 2u);
    const engine::Vec2 first = WorldCentre(popup->GetFoodButtons()[0]);
    const engine::Vec2 second = WorldCentre(popup->GetFoodButtons()[1]);
    EXPECT_NEAR(second.x - first.x, 159.f, 0.5f);
    EXPECT_NEAR(second.y, first.y, 0.5f);
    engine::Node* bar = WhiteBar(popup, kGrain);
    ASSERT_NE(bar, nullptr);
    const engine::Rect barBox = WorldBox(bar);
    // The y axis points up, so the bar's middle must lie below the button's lower edge, with 4
    // points of overlap allowed.
    EXPECT_LT(barBox.getMidY(), WorldBox(FoodButton(popup, kGrain)).getMinY() + 4.f);
    EXPECT_NEAR(barBox.getMidX(), WorldCentre(FoodButton(popup, kGrain)).x, 0.5f);
    EXPECT_EQ(WhiteBar(popup, kWood), nullptr);
    // The pale bar shows under the grain and nothing of the kind under the wood.
    const engine::Color4B pale =
        picture->readPixel(static_cast<int>(barBox.getMinX() + 3.f), static_cast<int>(barBox.getMidY()));
    const engine::Rect woodBox = WorldBox(FoodButton(popup, kWood));
    // Samples the same spot relative to the wood button as the pale pixel has to the grain button:
    // the bar's offset from its button plus 3 points, at the same height. The two colours are then
    // comparable.
    const engine::Color4B belowWood = picture->readPixel(
        static_cast<int>(woodBox.getMinX() + 3.f + (barBox.getMinX() - WorldBox(FoodButton(popup, kGrain)).getMinX())),
        static_cast<int>(barBox.getMidY()));
    EXPECT_NE(pale, belowWood);
    // The enter button in the inactive colour below 10 moves, in the go colour after.
    const engine::Vec2 enter = WorldCentre(popup->GetEnterButton());
    const engine::Rect enterBox = WorldBox(popup->GetEnterButton());
    const engine::Color4B inactive =
        picture->readPixel(static_cast<int>(enterBox.getMinX() + 5.f), static_cast<int>(enter.y));
    // The coins arrive only now, after the first picture, so the two pictures differ by the ten
    // moves bought between them. The button box measured earlier is used for both samples.
    Player()->SetGold(100);
    popup->Add10MovesCallback(nullptr);
    Settle();
    auto after = testsupport::screenshotRunningScene("mine_entry_popup_ready");
    ASSERT_TRUE(after);
    const engine::Color4B active =
        after->readPixel(static_cast<int>(enterBox.getMinX() + 5.f), static_cast<int>(enter.y));
    EXPECT_NE(inactive, active);
}

// ---- the cave ------------------------------------------------------------------------------------

class CaveEntry : public entrytest::EntryWorld {
protected:
    MineData* Mine() const { return world.Village(1)->GetGameRuleset()->mpMineData; }
};

TEST_F(CaveEntry, TutorialModeCannotBeClosedAndPointsAtThePayButton) {
    // The last argument switches tutorial mode on. The same popup is opened without it further
    // down as the counterpart.
    EnterCavePopup* popup = OpenPopup<EnterCavePopup>(kSRPopupTypeEnterCave, 1, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsTutorialMode());
    EXPECT_FALSE(popup->GetCloseButton()->isEnabled());
    ASSERT_NE(popup->GetFinger(), nullptr);
    EXPECT_EQ(popup->GetFinger()->getParent(), popup->GetPayButton());
    // Leaving the village ends the first popup, so the pointer is assigned anew before it is used
    // again.
    LeaveVillage();
    popup = OpenPopup<EnterCavePopup>(kSRPopupTypeEnterCave, 1, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetCloseButton()->isEnabled());
    EXPECT_EQ(popup->GetFinger(), nullptr);
    EXPECT_FLOAT_EQ(popup->getContentSize().width, 300.f);
    // The width is fixed, but the height follows the text: its own height plus 256 points.
    EXPECT_FLOAT_EQ(popup->getContentSize().height, popup->GetText()->getContentSize().height + 256.f);
}

// Runs the purchase with and without mine data. Without it there is no price to take and nowhere
// to write, so the coins stay at 100, but the same two events are sent and the board still opens.
TEST_F(CaveEntry, PayingWritesTenMovesFromTheFirstTierAndSaysSo) {
    for (bool mineData : {true, false}) {
        SCOPED_TRACE(mineData);
        Player()->SetGold(100);
        MineData* mine = Mine();
        mine->miEntryMoves = 40;
        mine->miStartingTier = 2;
        GameRuleset* ruleset = world.Village(1)->GetGameRuleset();
        VillageDefinition* village = world.Village(1);
        // The village holds a mine data pointer of its own beside the ruleset's. Both are saved
        // and cleared, as clearing one would leave the other to be found.
        MineData* villageMine = village->mpMineData;
        if (!mineData) {
            ruleset->mpMineData = nullptr;
            village->mpMineData = nullptr;
        }
        EnterCavePopup* popup = OpenPopup<EnterCavePopup>(kSRPopupTypeEnterCave, 1, false);
        ASSERT_NE(popup, nullptr);
        entrytest::EventLog log({kVRNEventMineMovesSet, kVRNEventReachedMineTier});
        popup->BuyForMoneyCallback();
        // The moves come first, then the tier, which the cave sends as 0 for the first tier; the
        // mine popup sends its reached tier plus one.
        EXPECT_EQ(log.mvEvents,
                  (std::vector<std::pair<int, int>>{{kVRNEventMineMovesSet, 10}, {kVRNEventReachedMineTier, 0}}));
        EXPECT_EQ(Player()->Gold, mineData ? 100 - kTenMovesPrice : 100);
        // Both pointers go back before the harness runs on, so the board opens with its mine data
        // in both cases. The saved pointer also allows the check that 40 and 2 were left as they
        // were.
        ruleset->mpMineData = mine;
        village->mpMineData = villageMine;
        EXPECT_EQ(mine->miEntryMoves, mineData ? 10 : 40);
        EXPECT_EQ(mine->miStartingTier, mineData ? 0 : 2);
        harness.runFor(2.f);
        EXPECT_NE(dynamic_cast<BoardScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
        LeaveVillage();
    }
}

TEST_F(CaveEntry, ShortOfCoinsTheCaveStaysAndNothingIsSent) {
    Player()->SetGold(kTenMovesPrice - 1);
    EnterCavePopup* popup = OpenPopup<EnterCavePopup>(kSRPopupTypeEnterCave, 1, false);
    ASSERT_NE(popup, nullptr);
    entrytest::EventLog log({kVRNEventMineMovesSet, kVRNEventReachedMineTier});
    popup->BuyForMoneyCallback();
    harness.runFor(1.f);
    EXPECT_TRUE(log.mvEvents.empty());
    EXPECT_EQ(Player()->Gold, kTenMovesPrice - 1);
    // Compares with the pointer from opening, so a popup that closed and opened again as a new
    // object would not pass unnoticed.
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeEnterCave), popup);
}

TEST_F(CaveEntry, PictureOfTheCavePopup) {
    Player()->SetGold(100);
    EnterCavePopup* popup = OpenPopup<EnterCavePopup>(kSRPopupTypeEnterCave, 1, true);
    ASSERT_NE(popup, nullptr);
    harness.runFor(1.f);
    auto picture = testsupport::screenshotRunningScene("cave_entry_popup");
    ASSERT_TRUE(picture);
    ASSERT_NE(popup->GetPayButton()->GetLabel(), nullptr);
    EXPECT_EQ(popup->GetPayButton()->GetLabel()->getString(), std::to_string(kTenMovesPrice));
    // The string check alone would pass for a label that is never drawn, so white must also be
    // found in the picture within the label's box.
    EXPECT_GT(
        entrytest::CountNear(*picture, WorldBox(popup->GetPayButton()->GetLabel()), engine::Color3B(255, 255, 255)),
        20);
    // The text in brown above the pay button, the picture above the text, inside the popup.
    ASSERT_NE(popup->GetPicture(), nullptr);
    const engine::Rect text = WorldBox(popup->GetText());
    EXPECT_GT(entrytest::CountNear(*picture, text, engine::Color3B(99, 63, 39), 30), 50);
    // The picture's lower edge is compared with the middle of the text box, so it may overlap the
    // upper half of that box.
    EXPECT_GE(WorldBox(popup->GetPicture()).getMinY(), text.getMidY());
    EXPECT_LE(WorldBox(popup->GetPicture()).getMaxY(), WorldBox(popup).getMaxY());
    // One point of overlap is allowed between the text and the pay button below it.
    EXPECT_GE(text.getMinY(), WorldBox(popup->GetPayButton()).getMaxY() - 1.f);
}

}  // namespace
