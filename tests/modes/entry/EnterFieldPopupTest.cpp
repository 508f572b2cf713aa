// The field entry popup over a real village: held prices and the doubling tool on every way the
// popup ends, entering the field, the layout of its buttons and rows, its tutorials and analytics,
// and the choose-tile popup it opens; with pictures of both.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "core/SceneTestSupport.h"
#include "core/TimeTestSupport.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "data/DataFile.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/AnalyticsLines.h"
#include "harness/EngineHarness.h"
#include "harness/EventLog.h"
#include "harness/Screenshot.h"
#include "menus/TopBar.h"
#include "modes/EntryPopupTestSupport.h"
#include "modes/entry/ChoosePuzzlePopup.h"
#include "modes/entry/EnterFieldPopup.h"
#include "modes/scene/BoardScene.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "village/VillageSceneSupport.h"

namespace {

using engine::Rect;
using engine::Vec2;
using entrytest::CountNear;
using entrytest::Shows;
using entrytest::WorldBox;
using entrytest::WorldCentre;

constexpr int kDoublingCost = 5;  // the sample world's magic-fields cost, doubling the moves
// Coins that village 2 asks for entering its field. A purse of 100 therefore ends at 80, and the
// shortage test starts with 19.
constexpr int kVillage2Price = 20;

// Fixture for the popup opened from a village. Tests that loop over cases share one profile and
// one world, so each turn sets its own purse and leaves the scene before the next turn.
class FieldEntry : public entrytest::EntryWorld {
protected:
    /// Village `id` on screen and, on it, the popup as the village asks for it.
    EnterFieldPopup* Open(int id, bool entity131 = false) {
        // The fixture keeps its own hold on the village scene. A test that wants the scene
        // destroyed must reset mpScene as well as replace the running scene.
        mpScene = world.Open(id);
        if (!mpScene) return nullptr;
        harness.runScene(mpScene.get());
        harness.runFor(0.5f);
        // The entity is placed before the popup is asked for, because the popup has its doubling
        // button or lacks it from the moment it opens.
        if (entity131) world.Village(id)->SetEntitiesQuantities({{EnterFieldPopup::kDoublingEntityID, 1}});
        return AskFor<EnterFieldPopup>(kSRPopupTypeEnterField, id);
    }
    // Reaches the farm data through the ruleset. The tests read the multiplier written on entering
    // from miSeasonChoice of this object.
    FarmData* Farm(int id) const { return world.Village(id)->GetGameRuleset()->mpFarmData; }
    static Profile* Player() { return Profile::GetInstance(); }
    static std::string TopBarRunes() {
        // Without a top bar or its counter the result is an empty string, so a comparison with an
        // expected number fails instead of crashing.
        return TopBar::spInstance && TopBar::spInstance->GetRunesCounter()
                   ? TopBar::spInstance->GetRunesCounter()->getString()
                   : "";
    }
    /// The button of the first farm tile (the wheat group's).
    static engine::MenuItemSprite* WheatButton(EnterFieldPopup* popup) {
        // Gives null when there are no rows or the first one is empty, so callers assert on it.
        // Fetch the button again after a tile was exchanged: the swap puts a different node in its
        // place.
        if (popup->GetRowMenus().empty() || popup->GetRowMenus()[0]->getChildren().empty()) return nullptr;
        return dynamic_cast<engine::MenuItemSprite*>(popup->GetRowMenus()[0]->getChildren()[0]);
    }
};

// Buying the doubling only holds the runes. With 12 runes and a cost of 5, the pending change is
// -5 and the spendable value 7, and closing sets them back to 0 and 12.
TEST_F(FieldEntry, RunesForDoublingAreHeldUntilClosingReleasesThem) {
    Player()->SetRunes(12);
    EnterFieldPopup* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetDoublingButton(), nullptr);
    harness.runFor(1.f);
    EXPECT_EQ(TopBarRunes(), "12");
    // Read before the purchase, so that the label can be compared with twice the undoubled length.
    const int year = Farm(2)->GetYearTime();
    popup->BuyForRunesCallback();
    EXPECT_EQ(popup->GetHeldRunePrice(), kDoublingCost);
    EXPECT_EQ(Player()->PendingRunesChange, -kDoublingCost);
    EXPECT_EQ(Player()->GetCurrencyValue(kCurrencyRunes), 12 - kDoublingCost);
    EXPECT_FALSE(popup->GetDoublingButton()->isEnabled());
    EXPECT_EQ(popup->GetDoublingButton()->GetColor(), kButtonBGColor5);
    // The profile's values change within the call, while the counter and the label are read only
    // after the popup and the top bar have had time to run.
    harness.runFor(1.5f);
    EXPECT_EQ(TopBarRunes(), "7");
    EXPECT_EQ(popup->GetMovesLabel()->getString(), std::to_string(year * 2));
    EXPECT_FALSE(popup->GetX2Icon()->isVisible());
    EXPECT_TRUE(popup->GetBadge()->isVisible());
    EXPECT_EQ(popup->GetBadge()->getPosition(), popup->GetCalendar()->getPosition());

    // The hold ends inside this call. That the popup has left the stack is looked for only after
    // more time has run.
    popup->CloseCallback();
    EXPECT_EQ(Player()->PendingRunesChange, 0);
    EXPECT_EQ(Player()->GetCurrencyValue(kCurrencyRunes), 12);
    harness.runFor(1.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeEnterField), nullptr);
    EXPECT_EQ(TopBarRunes(), "12");
}

// Entering turns the held runes into a real charge and takes the coins. With doubling the purse
// goes from 100 coins and 12 runes to 80 and 7, without it to 80 and 12.
TEST_F(FieldEntry, EnteringChargesEachPriceOnceWritesTheMultiplierAndLeavesForTheField) {
    struct Case {
        bool doubling;
        int multiplier, gold, runes;
    };
    for (const Case& c :
         {Case{true, 2, 100 - kVillage2Price, 12 - kDoublingCost}, Case{false, 1, 100 - kVillage2Price, 12}}) {
        SCOPED_TRACE(c.doubling);
        Player()->SetGold(100);
        Player()->SetRunes(12);
        // A value that neither case expects, so a multiplier that was never written would show.
        // The case without doubling must write 1 and not leave the 7.
        Farm(2)->miSeasonChoice = 7;
        EnterFieldPopup* popup = Open(2);
        ASSERT_NE(popup, nullptr);
        if (c.doubling) popup->BuyForRunesCallback();
        popup->BuyForMoneyCallback();
        EXPECT_EQ(Player()->PendingRunesChange, 0);
        EXPECT_EQ(Player()->Gold, c.gold);
        EXPECT_EQ(Player()->GetCurrencyValue(kCurrencyRunes), c.runes);
        EXPECT_EQ(Farm(2)->miSeasonChoice, c.multiplier);
        // Time for the way to the board. The balances are compared before and after it, because
        // the popup goes away in between and must not release a price that was already paid.
        harness.runFor(2.f);
        // Nothing is charged or given back again on the way out.
        EXPECT_EQ(Player()->Gold, c.gold);
        EXPECT_EQ(Player()->GetCurrencyValue(kCurrencyRunes), c.runes);
        auto* board = dynamic_cast<BoardScene*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetBoardMode(), kBoardModeField);
        EXPECT_EQ(board->GetEnteredFrom(), kSceneTypeVillage);
        // The board is replaced by an empty scene before the next case opens the village again.
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
    }
}

// The same popup over a scene that is not a village. The board then gets kSceneTypeNone as the
// place it was entered from, where the village passes kSceneTypeVillage.
TEST_F(FieldEntry, FromAnotherSceneTheDirectorFadesToTheFieldWithNoSceneType) {
    Player()->SetGold(100);
    auto* scene = scenetest::TestScene::create(kSceneTypeKingdom);
    harness.runScene(scene);
    harness.runFor(0.2f);
    // The popup is added by hand with village 2 as its data, since no village scene is there to
    // ask for it.
    scene->TryToAddPopup(kSRPopupTypeEnterField, new VillagePopupData(0, world.Village(2), false), false);
    auto* popup = dynamic_cast<EnterFieldPopup*>(scene->GetPopupFromStack(kSRPopupTypeEnterField));
    ASSERT_NE(popup, nullptr);
    harness.runFor(0.4f);
    popup->BuyForMoneyCallback();
    harness.runFor(2.f);
    auto* board = dynamic_cast<BoardScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetEnteredFrom(), kSceneTypeNone);
    EXPECT_EQ(Player()->Gold, 100 - kVillage2Price);
}

// Both purses are one short of the price, 19 coins and 4 runes, which tests the limit itself. A
// refused purchase must leave the multiplier, the pending change and the buttons as they were.
TEST_F(FieldEntry, AShortageAsksForMoreAndHoldsNothing) {
    Player()->SetGold(kVillage2Price - 1);
    Player()->SetRunes(kDoublingCost - 1);
    EnterFieldPopup* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    popup->BuyForRunesCallback();
    EXPECT_EQ(Player()->PendingRunesChange, 0);
    EXPECT_EQ(popup->GetChosenMultiplier(), 1);
    EXPECT_TRUE(popup->GetDoublingButton()->isEnabled());
    EXPECT_NE(mpScene->GetPopupFromStack(kSRPopupTypeConfirmation), nullptr);  // the question for more runes
    // The question about runes is taken away so that the attempt to pay in coins starts from the
    // field popup again.
    mpScene->TryToDestroyPopup(kSRPopupTypeConfirmation);
    harness.runFor(0.5f);
    // Marks the field so that a refused entry can be told from one that wrote a multiplier of 1.
    Farm(2)->miSeasonChoice = 7;
    popup->BuyForMoneyCallback();
    harness.runFor(1.5f);
    EXPECT_EQ(Player()->Gold, kVillage2Price - 1);
    EXPECT_EQ(Farm(2)->miSeasonChoice, 7);
    // A refused entry neither changes the scene nor closes the popup, so the player can still act
    // on it.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), mpScene.get());
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeEnterField), popup);
}

// Unlike runes, which are only held, a tool leaves the profile as soon as it is used. Each way of
// ending the popup without entering must therefore give it back.
TEST_F(FieldEntry, TheDoublingToolIsTakenAtOnceAndComesBackOnEveryEndButEntering) {
    enum End { kClose, kRemovedWithPopups, kSceneReplaced, kEnter };
    for (End end : {kClose, kRemovedWithPopups, kSceneReplaced, kEnter}) {
        SCOPED_TRACE(end);
        // Two tools tell the outcomes apart: using one leaves 1, giving it back makes 2 again, and
        // giving it back twice would make 3.
        Player()->SetToolQuantity(EnterFieldPopup::kDoublingToolID, 2);
        Player()->SetGold(100);
        EnterFieldPopup* popup = Open(2);
        ASSERT_NE(popup, nullptr);
        SRButton* doubling = popup->GetDoublingButton();
        ASSERT_NE(doubling, nullptr);
        ASSERT_NE(doubling->GetLabel(), nullptr);
        // With a tool in stock the button offers its use and shows the counter, and the counter is
        // hidden once the tool was taken.
        EXPECT_EQ(doubling->GetLabel()->getString(), "Use");
        EXPECT_EQ(doubling->GetColor(), kButtonBGColor2);
        ASSERT_NE(popup->GetToolCounter(), nullptr);
        EXPECT_TRUE(popup->GetToolCounter()->isVisible());
        popup->BuyForToolsCallback();
        EXPECT_EQ(Player()->GetToolQuantity(EnterFieldPopup::kDoublingToolID), 1);
        EXPECT_FALSE(popup->GetToolCounter()->isVisible());
        EXPECT_EQ(popup->GetChosenMultiplier(), 2);
        switch (end) {
            case kClose:
                popup->CloseCallback();
                break;
            case kRemovedWithPopups:
                // The popup goes without its close callback here, so the tool has to come back by
                // another path than a tap on the close button.
                mpScene->RemoveAllPopups();
                break;
            case kSceneReplaced:
                // The whole scene goes with the popup still on it. Replacing it is not enough
                // while the fixture holds the village, hence the reset after the step.
                harness.runScene(engine::Scene::create());
                harness.step(0.f);
                mpScene.reset();  // the village goes as the director lets it go
                break;
            case kEnter:
                popup->BuyForMoneyCallback();
                break;
        }
        harness.runFor(2.f);
        // Only entering uses the tool up. The other three ends bring the quantity back to 2.
        EXPECT_EQ(Player()->GetToolQuantity(EnterFieldPopup::kDoublingToolID), end == kEnter ? 1 : 2);
        EXPECT_EQ(Player()->PendingRunesChange, 0);
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
    }
}

// The counterpart for runes of the replaced scene above: no callback of the popup is called, and
// the pending change of -5 must still go back to 0.
TEST_F(FieldEntry, AHeldRunePriceIsReleasedWhenTheSceneGoesFirst) {
    Player()->SetRunes(12);
    EnterFieldPopup* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    popup->BuyForRunesCallback();
    ASSERT_EQ(Player()->PendingRunesChange, -kDoublingCost);
    harness.runScene(engine::Scene::create());
    harness.runFor(0.5f);
    // Gives up the fixture's hold on the village. Until then the scene and its popup stay alive
    // although another scene runs, so the release is checked only afterwards.
    mpScene.reset();
    harness.step(0.f);
    EXPECT_EQ(Player()->PendingRunesChange, 0);
    EXPECT_EQ(Player()->GetCurrencyValue(kCurrencyRunes), 12);
}

// The first village has the doubling only when the entity stands in it. The badge and the x2 icon
// are missing together with the button, so code that uses them must expect null.
TEST_F(FieldEntry, TheFirstVillageWithoutEntity131HasNoDoublingAndCentresTheEnterButton) {
    EnterFieldPopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetDoublingButton(), nullptr);
    EXPECT_EQ(popup->GetBadge(), nullptr);
    EXPECT_EQ(popup->GetX2Icon(), nullptr);
    // The button stands 2.5 points left of the popup's middle when it has the line to itself.
    EXPECT_FLOAT_EQ(popup->GetEnterButton()->getPositionX(), EnterFieldPopup::kWidth / 2.f - 2.5f);
    const float height = popup->GetEnterButton()->getContentSize().height;
    // The height is half the button plus 50 points, so a button 80 points high would stand at 90.
    EXPECT_FLOAT_EQ(popup->GetEnterButton()->getPositionY(), height / 2.f + 50.f);
    // The calendar stands 10 points right of the enter button's edge.
    EXPECT_FLOAT_EQ(
        popup->GetCalendar()->getPositionX(),
        popup->GetEnterButton()->getPositionX() + popup->GetEnterButton()->getContentSize().width / 2.f + 10.f);

    // With the entity the first village doubles too.
    harness.runScene(engine::Scene::create());
    // The first popup and its village are off the screen before the village is opened again, this
    // time with the entity.
    harness.step(0.f);
    popup = Open(1, true);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetDoublingButton(), nullptr);
    const float width = popup->GetDoublingButton()->getContentSize().width;
    // The anchor is at the right end, so 287 is the button's right edge and a wider button grows
    // to the left, away from the enter button.
    EXPECT_FLOAT_EQ(popup->GetDoublingButton()->getPositionX(), 287.f);
    EXPECT_EQ(popup->GetDoublingButton()->getAnchorPoint(), Vec2(1.f, 0.5f));
    // Half the width is added to 380, which keeps the distance to the doubling button the same for
    // every width of the enter button.
    EXPECT_FLOAT_EQ(popup->GetEnterButton()->getPositionX(),
                    popup->GetEnterButton()->getContentSize().width / 2.f + 380.f);
    // The badge moves with the button's width: for a width of 200 it stands at 287 + 30 = 317.
    EXPECT_FLOAT_EQ(popup->GetBadge()->getPositionX(), 287.f + 0.15f * width);
}

// A new row begins after five tiles or when the next resource's order is not above the last one's.
// Orders 2, 1, 3, 4 give a row of one and a row of three.
TEST_F(FieldEntry, RowsBreakAtFiveAndWhereTheResourceLevelDoesNotRise) {
    // The sample field grows wheat (Grain, order 2), grass (Hay, 1), flowers (3) and saplings (4):
    // the wheat stands alone, the rest rise.
    EnterFieldPopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetRowMenus().size(), 2u);
    EXPECT_EQ(popup->GetRowMenus()[0]->getChildrenCount(), 1u);
    EXPECT_EQ(popup->GetRowMenus()[1]->getChildrenCount(), 3u);
    // The active tiles are one flat list, independent of how the buttons are divided into rows.
    EXPECT_EQ(popup->GetInitialActiveTiles(), (std::vector<PUZZLE_ID>{1, 2, 3, 4}));
    for (engine::Menu* menu : popup->GetRowMenus()) {
        engine::Node* row = menu->getParent();
        EXPECT_EQ(row->getTag(), EnterFieldPopup::kRowTag);
        // Rows of different length share the panel's centre line, so a single tile stands in the
        // middle and not at the left.
        EXPECT_FLOAT_EQ(WorldCentre(row).x, WorldCentre(popup->GetPanel()).x);
    }
    EXPECT_FLOAT_EQ(popup->GetRowMenus()[0]->getParent()->getPositionY(), 254.f);
    // Each row lies one tile of 116 points and a gap of 10 below the one before: 254 - 126 = 128.
    EXPECT_FLOAT_EQ(popup->GetRowMenus()[1]->getParent()->getPositionY(), 254.f - 116.f - 10.f);
    harness.runScene(engine::Scene::create());
    harness.step(0.f);

    // Six farm resources of rising level: a row of five, then one. A sixth farm kind comes from
    // the first mine kind's group made to grow a field resource of the highest level.
    Config* config = world.mpConfig;
    entrytest::ReloadPuzzlesWith(config, {{6, 13, "6"}});
    // The resource has to count as a field resource before the popup opens, or it would not be
    // among the six farm resources expected below.
    config->GetResourceDefinition(6)->meResourceMode = kBoardModeField;
    config->GetResourceDefinition(6)->miProducingGroup = 110;
    // Indexed by resource id, so entry 0 is a filler. Resource 2, the Grain, gets order 1 here
    // where the sample world gives it 2. The wheat then starts a rising run instead of standing
    // alone.
    const int orders[] = {0, 2, 1, 3, 4, 5, 6};
    for (int id = 1; id <= 6; ++id) config->GetResourceDefinition(id)->miOrder = orders[id];
    config->GetResourceDefinition(1)->miOrder = 2;
    config->GetResourceDefinition(2)->miOrder = 1;
    GameRuleset* ruleset = world.Village(2)->GetGameRuleset();
    // Tiles 5 and 6 are added to the field preset of village 2 before opening, so that its popup
    // finds six resources.
    ruleset->GetBoardPresetForBoardMode(kBoardModeField)->insert(boardtest::Entry(5, 0.1f));
    ruleset->GetBoardPresetForBoardMode(kBoardModeField)->insert(boardtest::Entry(6, 0.1f));
    popup = Open(2);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetFarmResources().size(), 6u);
    ASSERT_EQ(popup->GetRowMenus().size(), 2u);
    // The orders rise from 1 to 6 without a break, so only the limit of five ends the first row.
    EXPECT_EQ(popup->GetRowMenus()[0]->getChildrenCount(), 5u);
    EXPECT_EQ(popup->GetRowMenus()[1]->getChildrenCount(), 1u);
    engine::Node* first = popup->GetRowMenus()[0]->getParent();
    // Five tiles and the four gaps of 8 points between them, 580 + 32 = 612, with no margin at the
    // ends.
    EXPECT_FLOAT_EQ(first->getContentSize().width, 5 * 116.f + 4 * 8.f);
}

// Two separate questions decide a button's look: whether its group offers another tile, which sets
// the border and whether it can be tapped, and whether its resource is unlocked, which sets the
// tile's picture.
TEST_F(FieldEntry, TileButtonsShowWhetherTheGroupCanChangeAndWhetherTheResourceIsKnown) {
    // Flowers' resource stays locked; the grass group offers only its active tile; the wheat group
    // offers golden wheat too.
    Player()->UnlockedResources.erase(3);
    EnterFieldPopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetRowMenus().size(), 2u);
    // Row and place within it. The grass is the first and the flowers the second tile of the
    // second row.
    auto button = [&](size_t row, size_t index) {
        return dynamic_cast<engine::MenuItemSprite*>(popup->GetRowMenus()[row]->getChildren()[index]);
    };
    engine::MenuItemSprite* wheat = button(0, 0);
    engine::MenuItemSprite* grass = button(1, 0);
    engine::MenuItemSprite* flowers = button(1, 1);
    ASSERT_TRUE(wheat && grass && flowers);
    EXPECT_TRUE(wheat->isEnabled());
    // Border 30 marks a tile that can be exchanged and border 31 one that cannot. The check below
    // makes sure the grass does not carry both.
    EXPECT_TRUE(Shows(wheat->getNormalImage(), "tile_border_30.png"));
    EXPECT_EQ(wheat->getContentSize(), engine::Size(116.f, 116.f));
    EXPECT_FALSE(grass->isEnabled());
    EXPECT_TRUE(Shows(grass->getNormalImage(), "tile_border_31.png"));
    EXPECT_FALSE(Shows(grass->getNormalImage(), "tile_border_30.png"));
    EXPECT_FALSE(flowers->isEnabled());
    EXPECT_TRUE(Shows(flowers->getNormalImage(), "tile_border_31.png"));
    // The locked resource's tile is a silhouette in the panel's colour.
    const engine::Sprite* silhouette = nullptr;
    // Searches the direct children of the button's picture by frame name, because the tile lies
    // over the border as a sprite of its own.
    for (engine::Node* child : flowers->getNormalImage()->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && Shows(sprite, "flower.png"))
            silhouette = sprite;
    ASSERT_NE(silhouette, nullptr);
    ASSERT_NE(silhouette->getGLProgramState(), nullptr);
    // The silhouette comes from the sprite's shader and colour and not from another picture: the
    // frame is still flower.png.
    EXPECT_EQ(silhouette->getGLProgramState()->getProgramName(), "ShapeShader");
    EXPECT_EQ(silhouette->getColor(), engine::Color3B(195, 171, 140));
}

// A tile changed outside the popup becomes the new starting point, so both lists take 49. A choice
// made in the popup itself changes only the current list.
TEST_F(FieldEntry, AnAlmanacChangeRebuildsTheRowsFromTheActiveTiles) {
    EnterFieldPopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    world.mpConfig->GetPuzzleGroupByID(100)->SetActivePuzzle(49);
    // Setting the group's tile does not go through the popup, so the event is sent by hand to make
    // it rebuild.
    sendEvent(new VRNEvent("ActivePuzzleChanged", kVRNEventActivePuzzleChanged));
    EXPECT_EQ(popup->GetInitialActiveTiles(), (std::vector<PUZZLE_ID>{49, 2, 3, 4}));
    EXPECT_EQ(popup->GetCurrentActiveTiles(), (std::vector<PUZZLE_ID>{49, 2, 3, 4}));
    // Counts the rows by their tag on the panel. Old rows left beside the new ones would give more
    // than two.
    int rows = 0;
    for (engine::Node* child : popup->GetPanel()->getChildren()) rows += child->getTag() == EnterFieldPopup::kRowTag;
    EXPECT_EQ(rows, 2);
    ASSERT_NE(WheatButton(popup), nullptr);
    EXPECT_TRUE(Shows(WheatButton(popup)->getNormalImage(), "wheat_golden.png"));
}

// Tutorial 10 needs enough runes for the doubling, and 29 needs goods worth the missing coins.
// Tutorial 50 comes once 29 was played and coins and goods are still short, but not in the first
// village.
TEST_F(FieldEntry, TutorialsAskedForByTheVillageAndThePurse) {
    struct Case {
        const char* name;
        int village;
        bool entity131;
        int runes, gold;
        std::vector<int> played;
        int resources;  // Grain units in the village
        int playerVillage;
        std::vector<int> expected;
    };
    // The values sit on either side of each limit: 5 runes pay for the doubling and 4 do not, and
    // 100 units of Grain cover the 20 coins where a single unit does not.
    const std::vector<Case> cases = {
        {"runes for the doubling", 2, true, 5, 100, {}, 0, 2, {10}},
        {"runes short, coins enough", 2, true, 4, 100, {}, 0, 2, {}},
        {"cash-in covers the price", 2, false, 0, 0, {}, 100, 2, {29}},
        {"cash-in short of the price", 2, false, 0, 0, {}, 1, 2, {}},
        {"29 played: go sell elsewhere", 2, false, 0, 0, {29}, 0, 2, {50}},
        {"29 played, first village", 1, false, 0, 0, {29}, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The played types come from the manager's document, as on a later start.
        std::string plays;
        // Builds the list of pairs of type and count. For {29} it gives "[29, 1]", and a second
        // type 50 would make it "[29, 1], [50, 1]".
        for (int type : c.played) plays += (plays.empty() ? "[" : ", [") + std::to_string(type) + ", 1]";
        const std::string document = "{\"mmTutorialPlaysCounts\": [" + plays + "]}";
        // The order matters: the old manager goes first, then the document is written, and only
        // then is a new manager created that starts from these counts.
        TutorialManager::Cleanup();
        CloudSaveManager::GetInstance()->writeSave(TutorialManager::kDocumentName, document.c_str(), -1, false);
        TutorialManager* tutorials = TutorialManager::Create();
        Player()->SetRunes(c.runes);
        Player()->SetGold(c.gold);
        Player()->CurrentVillage = c.playerVillage;
        VillageDefinition* village = world.Village(c.village);
        // Set in every case, also to 0, because goods from the case before would otherwise still
        // count towards the price.
        village->SetResourceQuantity(2, c.resources, false, false);
        if (c.village == 2) village->SetVillageState(1);
        // Gives the first village a price of 20 as well, so that an empty purse is short there too
        // and the lack of tutorial 50 comes from the village.
        if (c.village == 1) world.mpConfig->GetVillageDefinition(1)->GetFarmData()->miEnterPrice = 20;
        EnterFieldPopup* popup = Open(c.village, c.entity131);
        ASSERT_NE(popup, nullptr);
        // The village asks for tutorials of its own as it enters; the popup's are 10, 29 and 50.
        // Asked for: waiting in the queue, playing, or (a dialog with nothing to show) played already.
        std::vector<int> asked;
        const std::vector<TutorialType>& queue = tutorials->GetQueue();
        for (TutorialType type :
             {static_cast<TutorialType>(10), static_cast<TutorialType>(29), static_cast<TutorialType>(50)}) {
            // A tutorial that the document already lists as played must not count as asked for
            // now. In the cases with 29 played, this keeps 29 out of the result.
            const bool before = std::find(c.played.begin(), c.played.end(), type) != c.played.end();
            if (std::find(queue.begin(), queue.end(), type) != queue.end() || tutorials->GetCurrentTutorial() == type ||
                (!before && tutorials->wasTutorialAlreadyPlayed(type)))
                asked.push_back(type);
        }
        // The types are probed in the order 10, 29, 50, so the expected lists must be written in
        // that order too.
        EXPECT_EQ(asked, c.expected);
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
    }
}

// While the suggestion stands, the finger points at the doubling and entering is blocked. Choosing
// the runes unblocks it and moves the finger on to the enter button.
TEST_F(FieldEntry, SuggestingRunesHoldsTheEnterButtonUntilTheRunesAreChosen) {
    Player()->SetRunes(12);
    Player()->SetGold(100);
    EnterFieldPopup* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    std::vector<bool> answers;
    // Collects each answer, so the final check covers both the value and that the callback ran
    // exactly once.
    popup->SuggestUsingRunes([&answers](bool done) { answers.push_back(done); });
    ASSERT_NE(popup->GetFinger(), nullptr);
    EXPECT_EQ(popup->GetFinger()->getPosition(), popup->GetDoublingButton()->getPosition());
    EXPECT_FALSE(popup->GetEnterButton()->isEnabled());
    popup->BuyForRunesCallback();
    EXPECT_TRUE(popup->GetEnterButton()->isEnabled());
    ASSERT_NE(popup->GetFinger(), nullptr);
    EXPECT_EQ(popup->GetFinger()->getPosition(), popup->GetEnterButton()->getPosition());
    // Closing answers false although the runes had been chosen: the suggestion counts as followed
    // only beyond this point.
    popup->CloseCallback();
    harness.runFor(0.5f);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// Calls the sending step directly, without entering the field, so the events can be compared
// without a change of scene.
TEST_F(FieldEntry, AnalyticsReportTheExchangedTileAndTheDoubling) {
    Fuseboxx::Create();
    auto* sdk = new FuseboxxImplementationTest();
    Fuseboxx::GetInstance()->SetImplementation(sdk);
    Player()->SetRunes(12);
    Player()->SetGold(100);
    // The tiles of the last visit. The exchange is found against this list: 49 is not in it, so
    // the wheat tile counts as changed.
    Player()->PreviousActiveFarmPuzzles = {1, 2, 3, 4};
    EnterFieldPopup* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    // Goes through the exchange without a tap in the choose-tile popup: the group gets its new
    // tile, the click names the old tile and its button, and the refresh names the new one.
    world.mpConfig->GetPuzzleGroupByID(100)->SetActivePuzzle(49);
    popup->PuzzleButtonClicked(world.mpConfig->GetGlobalPuzzleDefinition(1), WheatButton(popup));
    popup->RefreshActiveButton(world.mpConfig->GetGlobalPuzzleDefinition(49));
    popup->BuyForRunesCallback();
    popup->SendDataToFlurry();
    // Event 12 is sent three times, for the group, the tile and the village. Event 31 marks the
    // tile's first exchange, and 36 reports the doubling, where "2" is the village and not the
    // multiplier.
    const std::vector<std::pair<int, std::string>> expected = {
        {12, "puzzle_group_100"}, {12, "puzzle_name_49"}, {12, "2"}, {31, "puzzle_name_49"}, {36, "2"}};
    // The village's own tutorials report their ends beside: only the popup's events count here.
    std::vector<std::pair<int, std::string>> sent = sdk->GetSentEvents();
    // The events left keep their order, so the comparison still covers the sequence in which the
    // popup sends them.
    sent.erase(std::remove_if(sent.begin(), sent.end(),
                              [](const auto& event) { return event.first == kFuseboxxEventTutorialCompleted; }),
               sent.end());
    EXPECT_EQ(sent, expected);
    const std::vector<PUZZLE_ID>& current = popup->GetCurrentActiveTiles();
    // Sending also stores the current tiles as those of the last visit, so the same exchange is
    // not new the next time. The copy is needed because the two lists have different element
    // types.
    EXPECT_EQ(Player()->PreviousActiveFarmPuzzles, std::vector<int32_t>(current.begin(), current.end()));
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current[0], 49);
    EXPECT_TRUE(Player()->WasPuzzleChanged(49));
}

// Entering reports each exchanged tile under its group, name and village, the first exchange of
// a tile once more, and the doubling with what it cost; variables as the player's state gives them.
TEST_F(FieldEntry, EnteringReportsTheExchangeAndTheDoublingWithTheirVariables) {
    struct Case {
        const char* name;
        bool tool;
        bool inAlmanac;  // the tile was made active in the almanac before the popup opened
        std::vector<std::string> expected;
    };
    // The order of the cases matters. Both use one profile, and the first marks tile 49 as
    // changed, which is why the second expects no event 31. The reported balance is 12 in both,
    // the runes before the price is taken.
    const std::vector<Case> cases = {
        {"runes, first exchange",
         false,
         false,
         {"12 Puzzle changed / Group name = puzzle_group_100; Researched 1",
          "12 Puzzle changed / Puzzle name = puzzle_name_49; In almanac 0; Researched 1",
          "12 Puzzle changed / Village ID = 2; Researched 1",
          "31 Puzzle changed first time / Puzzle name = puzzle_name_49; Player level 6; Researched 1",
          "36 Farm Double Moves / Village ID = 2; Closed village 0; Cost runes 5; Free tool 0; Level 6; Runes "
          "balance 12"}},
        {"tool, exchanged before, in the almanac",
         true,
         true,
         {"12 Puzzle changed / Group name = puzzle_group_100; Researched 1",
          "12 Puzzle changed / Puzzle name = puzzle_name_49; In almanac 1; Researched 1",
          "12 Puzzle changed / Village ID = 2; Researched 1",
          "36 Farm Double Moves / Village ID = 2; Closed village 0; Cost runes 0; Free tool 1; Level 6; Runes "
          "balance 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fuseboxx::Create();
        auto* sdk = new FuseboxxImplementationTest();
        Fuseboxx::GetInstance()->SetImplementation(sdk);
        Player()->SetRunes(12);
        Player()->SetGold(100);
        // A tool is in stock in both cases. The one called for runes must still report a cost of 5
        // and no free tool, so the report follows the way the player paid.
        Player()->SetToolQuantity(EnterFieldPopup::kDoublingToolID, 1);
        Player()->PreviousActiveFarmPuzzles = {1, 2, 3, 4};
        // In the almanac case the village already opens with 49. The popup then sees no exchange
        // of its own, and only the difference from the last visit's tiles leads to the report.
        const PUZZLE_ID opening = c.inAlmanac ? 49 : 1;
        world.mpConfig->GetPuzzleGroupByID(100)->SetActivePuzzle(opening);
        // The village's stored tiles have to agree with the group's active tile before opening, or
        // the popup would start from two different states.
        world.Village(2)->mvActivePuzzles = {opening, 2, 3, 4};
        EnterFieldPopup* popup = Open(2);
        ASSERT_NE(popup, nullptr);
        Player()->Level = 6;
        // Reports sent while the village and the popup opened lie before this index and are left
        // out of the comparison.
        const size_t first = sdk->GetReports().size();
        if (!c.inAlmanac) {
            world.mpConfig->GetPuzzleGroupByID(100)->SetActivePuzzle(49);
            popup->PuzzleButtonClicked(world.mpConfig->GetGlobalPuzzleDefinition(1), WheatButton(popup));
            popup->RefreshActiveButton(world.mpConfig->GetGlobalPuzzleDefinition(49));
        }
        if (c.tool)
            popup->BuyForToolsCallback();
        else
            popup->BuyForRunesCallback();
        // Entering sends the reports within this call, so the lines are read before any more time
        // runs.
        popup->BuyForMoneyCallback();
        std::vector<std::string> lines = testsupport::AnalyticsLines(*sdk, first, {false});
        // The number at the start of a line is the event's, so this drops event 49 and keeps the
        // lines that merely name tile 49.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.rfind("49 ", 0) == 0; }),
                    lines.end());
        EXPECT_EQ(lines, c.expected);
        harness.runFor(2.f);
        LeaveVillage();
        // Analytics go last, after the village has been left. The next case creates them anew, and
        // sdk must not be used beyond this point.
        Fuseboxx::Cleanup();
    }
}

// ---- the choose-tile popup from the field popup ------------------------------------------------

TEST_F(FieldEntry, ChoosingAnotherMemberMakesItActiveAndSwapsTheFieldButton) {
    EnterFieldPopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    // Listens for this one event only, so the totals of 0 and 1 below count changes of a group's
    // active tile and nothing else.
    EventLog changes({kVRNEventActivePuzzleInGroupChanged});
    engine::MenuItemSprite* wheat = WheatButton(popup);
    ASSERT_NE(wheat, nullptr);

    // The current member: the popup closes and the group stays.
    popup->PuzzleButtonClicked(world.mpConfig->GetGlobalPuzzleDefinition(1), wheat);
    auto* choose = dynamic_cast<ChoosePuzzlePopup*>(mpScene->GetPopupFromStack(kSRPopupTypeChoosePuzzle));
    ASSERT_NE(choose, nullptr);
    harness.runFor(0.4f);
    ASSERT_EQ(choose->GetTiles().size(), 2u);
    // The first of the two tiles is the current one, tile 1. Choosing it again only closes the
    // popup and sends no event.
    choose->PuzzleButtonClicked(choose->GetButtonFor(choose->GetTiles()[0]), choose->GetTiles()[0]);
    harness.runFor(0.4f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeChoosePuzzle), nullptr);
    EXPECT_EQ(world.mpConfig->GetPuzzleGroupByID(100)->GetActivePuzzle(), 1);
    EXPECT_EQ(changes.total(), 0);

    // Another member: the group's active tile, one 145, the field popup's button swapped.
    popup->PuzzleButtonClicked(world.mpConfig->GetGlobalPuzzleDefinition(1), wheat);
    choose = dynamic_cast<ChoosePuzzlePopup*>(mpScene->GetPopupFromStack(kSRPopupTypeChoosePuzzle));
    ASSERT_NE(choose, nullptr);
    harness.runFor(0.4f);
    PuzzleDefinition* golden = world.mpConfig->GetGlobalPuzzleDefinition(49);
    choose->PuzzleButtonClicked(choose->GetButtonFor(golden), golden);
    // The group, the event and the field popup's list change within the click. The closing and the
    // swap of the button take time and are checked further down.
    EXPECT_EQ(world.mpConfig->GetPuzzleGroupByID(100)->GetActivePuzzle(), 49);
    EXPECT_EQ(changes.total(), 1);
    EXPECT_EQ(popup->GetCurrentActiveTiles(), (std::vector<PUZZLE_ID>{49, 2, 3, 4}));
    // The starting list keeps tile 1, so the popup still knows what the field grew when it opened.
    EXPECT_EQ(popup->GetInitialActiveTiles(), (std::vector<PUZZLE_ID>{1, 2, 3, 4}));
    harness.runFor(0.6f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeChoosePuzzle), nullptr);
    engine::MenuItemSprite* swapped = WheatButton(popup);
    ASSERT_NE(swapped, nullptr);
    // The old pointer is compared only as an address, since its button may be gone by now.
    EXPECT_NE(swapped, wheat);
    EXPECT_TRUE(swapped->isVisible());
    // The new button must have ended its appearance at full size, and the menu must hold it alone,
    // without the old one beside it.
    EXPECT_FLOAT_EQ(swapped->getScale(), 1.f);
    EXPECT_TRUE(Shows(swapped->getNormalImage(), "wheat_golden.png"));
    EXPECT_EQ(popup->GetRowMenus()[0]->getChildrenCount(), 1u);

    // Closing stores the village's active tiles.
    popup->CloseCallback();
    // The choice reaches the village's own list on closing, also when the field was not entered.
    const auto& stored = world.Village(1)->mvActivePuzzles;
    EXPECT_NE(std::find(stored.begin(), stored.end(), 49), stored.end());
}

TEST_F(FieldEntry, PicturesOfTheFieldPopupAndItsChoiceOfTile) {
    Player()->SetRunes(12);
    EnterFieldPopup* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    // Lets the opening movement end, since the picture and the boxes measured below must belong to
    // the same state.
    harness.runFor(1.f);
    auto picture = testsupport::screenshotRunningScene("field_entry_popup");
    ASSERT_TRUE(picture);
    // The coin price is written in white on the enter button, the year's length in brown on the calendar.
    SRButton* enter = popup->GetEnterButton();
    ASSERT_NE(enter->GetLabel(), nullptr);
    EXPECT_EQ(enter->GetLabel()->getString(), std::to_string(kVillage2Price));
    // Asks for more than 20 matching pixels rather than exact ones, because smoothed letters have
    // only some pixels in the pure colour.
    EXPECT_GT(CountNear(*picture, WorldBox(enter->GetLabel()), engine::Color3B(255, 255, 255)), 20);
    // Before doubling the number has a space on each side. After doubling it is the bare number,
    // as the test of the held runes expects.
    EXPECT_EQ(popup->GetMovesLabel()->getString(), " " + std::to_string(Farm(2)->GetYearTime()) + " ");
    EXPECT_GT(CountNear(*picture, WorldBox(popup->GetMovesLabel()), engine::Color3B(110, 77, 56), 30), 20);
    // The badge overlaps the doubling button's right end.
    const Rect badge = WorldBox(popup->GetBadge());
    const Rect doubling = WorldBox(popup->GetDoublingButton());
    EXPECT_TRUE(doubling.intersectsRect(badge));
    // The badge's centre lies beyond the button's right end, so its middle pixel shows the badge
    // over the panel and not over the button.
    EXPECT_GT(badge.getMidX(), doubling.getMaxX());
    const engine::Color4B badgeMiddle =
        picture->readPixel(static_cast<int>(badge.getMidX()), static_cast<int>(badge.getMidY()));
    const Rect bar = WorldBox(popup->GetDoublingButton());
    // Taken 30 points in from the left end, well away from the badge, and compared with the
    // badge's middle to show that both were drawn.
    const engine::Color4B barLeft =
        picture->readPixel(static_cast<int>(bar.getMinX() + 30.f), static_cast<int>(bar.getMidY()));
    EXPECT_NE(badgeMiddle, barLeft);
    // Both rows are centred on the panel.
    for (engine::Menu* menu : popup->GetRowMenus())
        EXPECT_NEAR(WorldCentre(menu->getParent()).x, WorldCentre(popup->GetPanel()).x, 0.5f);

    // The choice of tile below the wheat button, its triangle pointing up at the button.
    popup->PuzzleButtonClicked(world.mpConfig->GetGlobalPuzzleDefinition(1), WheatButton(popup));
    auto* choose = dynamic_cast<ChoosePuzzlePopup*>(mpScene->GetPopupFromStack(kSRPopupTypeChoosePuzzle));
    ASSERT_NE(choose, nullptr);
    harness.runFor(0.5f);
    auto second = testsupport::screenshotRunningScene("choose_tile_popup");
    ASSERT_TRUE(second);
    const Vec2 button = WorldCentre(WheatButton(popup));
    ASSERT_NE(choose->GetArrow(), nullptr);
    EXPECT_TRUE(choose->GetArrow()->isFlippedY());
    EXPECT_NEAR(WorldCentre(choose->GetArrow()).x, button.x, 0.5f);
    // The arrow lies above the popup's frame, and the whole popup ends below the wheat button,
    // with half a point allowed for rounding.
    EXPECT_GT(WorldCentre(choose->GetArrow()).y, WorldBox(choose->GetFramePanel()).getMaxY());
    EXPECT_LE(WorldBox(choose).getMaxY(), WorldBox(WheatButton(popup)).getMinY() + 0.5f);
    // The tick: a third of the current tile's button right of and below its centre.
    engine::MenuItemSprite* current = choose->GetButtonFor(choose->GetTiles()[0]);
    const engine::Size size = current->getContentSize();
    // The tick and the button may have different parents, so both points are turned into world
    // coordinates before their distance is taken.
    const Vec2 tick = choose->GetTick()->convertToWorldSpace(choose->GetTick()->getAnchorPointInPoints());
    const Vec2 centre = current->getParent()->convertToWorldSpace(current->getPosition());
    EXPECT_NEAR(tick.x - centre.x, size.width / 3.f, 0.5f);
    // The y axis points up, so a tick below the centre has a negative distance. For a button 80
    // points high that is about -26.7.
    EXPECT_NEAR(tick.y - centre.y, -size.height / 3.f, 0.5f);
    // Two tiles fit on one page, so neither arrow has anywhere to lead.
    EXPECT_FALSE(choose->GetLeftButton()->isVisible());
    EXPECT_FALSE(choose->GetRightButton()->isVisible());
    // The arrow's placeholder shows in the gap between the button and the panel.
    const Rect arrow = WorldBox(choose->GetArrow());
    const engine::Color4B arrowPixel =
        second->readPixel(static_cast<int>(arrow.getMidX()), static_cast<int>(arrow.getMidY()));
    // Taken in the same column as the arrow's pixel, so the two samples differ only in height.
    const engine::Color4B panelPixel = second->readPixel(
        static_cast<int>(arrow.getMidX()), static_cast<int>(WorldBox(choose->GetContentPanel()).getMidY()));
    EXPECT_NE(arrowPixel, panelPixel);
}

// ---- the choose-tile popup's list and pages, on groups of its own ------------------------------

const char* const kPuzzleHeader =
    "id,board_mode,group,type,name,png,seasonal_graphics,sounds,particles,connected_groups,min_group,next_group,"
    "next_count,resource,resource_count,level,gold,next_exp,free_collections,jump_probability,exp,chest_level,"
    "chance_to_unlock_puzzle,unlocks_puzzle,runes,in_almanac,rare,unlock_type,unlock_value,research_time,"
    "research_prices,almanac_order,connected_puzzles,unlock_actions,special_properties,descriptions,animation,"
    "speed_up_price,alt_next_group,unlock_method,navigable\n";

/// One field tile of `group`: researchable when `research` is above 0 (with a price, so that
/// unlocking starts nothing), listed by `order`.
std::string TileRow(int id, int group, int order, int research = 0) {
    std::ostringstream row;
    // The cells follow kPuzzleHeader column by column, 41 in all, so a column added there needs a
    // cell here. TileRow(332, 330, 2, 5) gives a research time of 5, the price "2;10" and the
    // almanac order 2.
    row << id << ",1," << group << ",1,n" << id << ",wheat.png,0,0,-1,-1,3,-1,0,-1,-1,1,0,2,0,0,1,-1,0,-1,0,1,0,1,0,"
        << research << "," << (research > 0 ? "2;10" : "-1") << "," << order << ",-1,-1,-1,d,0,0,0,7,0\n";
    return row.str();
}

// Fixture for the choose-tile popup alone, over a plain test scene with tiles of its own. No
// village or field popup stands behind it, so the tests see just its list, pages and buttons.
class ChooseTile : public ::testing::Test {
protected:
    ChooseTile() {
        VRNEventManager::Create();
        mpConfig = Config::Create();
        std::string text = kPuzzleHeader;
        // Group 300: twelve members listed in reverse of their ids' order. Group 320: three.
        // Group 330: a plain one, a researchable one not started, one under research.
        for (int i = 0; i < 12; ++i) text += TileRow(301 + i, 300, 12 - i);
        for (int i = 0; i < 3; ++i) text += TileRow(321 + i, 320, i);
        text += TileRow(331, 330, 1) + TileRow(332, 330, 2, 5) + TileRow(333, 330, 3, 5) + TileRow(334, 330, 4);
        // The table is read from the text built above, and the path only serves as its name.
        DataFile file("Config/puzzle_def.csv", text, CellRule::kCollapseRuns);
        mpConfig->NewLoadPuzzleDefinitions(file);
        LocalisationManager::Create();
        Profile::Create();
        Profile* profile = Profile::GetInstance();
        for (int id = 301; id <= 312; ++id) profile->UnlockedPuzzles.insert(id);
        for (int id : {321, 322, 323, 331, 332, 333}) profile->UnlockedPuzzles.insert(id);  // 334 stays locked
        // Tile 333 counts as under research, while 332 has a research time too but was never
        // started. The two differ in nothing else that decides the listing.
        profile->SetPuzzleResearchStatus(333, kResearchStatusResearching);
        for (const char* atlas : {"Atlases/gui.plist", "Atlases/puzzles.plist", "Atlases/Animations_Shine.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        mpScene = scenetest::TestScene::create(kSceneTypeKingdom);
        harness.runScene(mpScene);
    }
    ~ChooseTile() override {
        // The scene goes before the managers it may still use, and these are then cleaned up in
        // the reverse order of their creation.
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        Profile::Cleanup();
        LocalisationManager::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    ChoosePuzzlePopup* Create(PUZZLE_ID current) {
        auto* popup =
            ChoosePuzzlePopup::create(mpScene, nullptr, mpConfig->GetGlobalPuzzleDefinition(current), nullptr);
        // Creation may give null, so the popup is added only when there is one, and the tests
        // assert on the result.
        if (popup) mpScene->addChild(popup);
        return popup;
    }
    static std::vector<PUZZLE_ID> Ids(const ChoosePuzzlePopup* popup) {
        std::vector<PUZZLE_ID> ids;
        for (const PuzzleDefinition* tile : popup->GetTiles()) ids.push_back(tile->GetPuzzleID());
        return ids;
    }

    // Declared first, so the engine is ready before the constructor's body runs and goes only
    // after the destructor's body is done.
    testsupport::EngineHarness harness;
    Config* mpConfig = nullptr;
    scenetest::TestScene* mpScene = nullptr;
};

TEST_F(ChooseTile, ThreeMembersMakeOneRowOfThreeWithoutShiftButtons) {
    ChoosePuzzlePopup* popup = Create(322);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Ids(popup), (std::vector<PUZZLE_ID>{321, 322, 323}));
    ASSERT_EQ(popup->GetRowMenus().size(), 1u);
    EXPECT_EQ(popup->GetRowMenus()[0]->getChildrenCount(), 3u);
    const engine::Size content = popup->GetContentPanel()->getContentSize();
    // Three tiles of 80 points with four gaps of 14, one at each end as well: 56 + 240 = 296. The
    // popup adds 40 to each dimension, which makes 336 by 140.
    EXPECT_FLOAT_EQ(content.width, 4 * 14.f + 3 * 80.f);
    EXPECT_FLOAT_EQ(content.height, 80.f + 20.f);
    EXPECT_EQ(popup->getContentSize(), engine::Size(content.width + 40.f, content.height + 40.f));
    EXPECT_FALSE(popup->GetLeftButton()->isVisible());
    EXPECT_FALSE(popup->GetRightButton()->isVisible());
    EXPECT_EQ(popup->GetFirstShown(), 0);
}

// Orders run from 12 for tile 301 down to 1 for 312, so 302 has order 11 and index 10. A page
// holds ten tiles, and the popup opens on the second.
TEST_F(ChooseTile, TwelveMembersOpenOnThePageOfTheCurrentOneAndPageOncePerMove) {
    // 302 is listed eleventh (orders run backwards).
    ChoosePuzzlePopup* popup = Create(302);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetTiles().size(), 12u);
    EXPECT_EQ(popup->GetTiles()[10]->GetPuzzleID(), 302);
    // Two rows of five on the first page and one row of two on the second.
    EXPECT_EQ(popup->GetRowMenus().size(), 3u);
    const float width = popup->GetContentPanel()->getContentSize().width;
    EXPECT_EQ(popup->GetFirstShown(), 10);
    // The pages lie side by side on one strip, and showing the second moves it left by the width
    // of the content panel.
    EXPECT_FLOAT_EQ(popup->GetPageStrip()->getPositionX(), -width);
    EXPECT_TRUE(popup->GetLeftButton()->isVisible());
    EXPECT_FALSE(popup->GetRightButton()->isVisible());
    popup->ShiftPuzzles(true);  // no page to the right
    EXPECT_FALSE(popup->IsShifting());
    // Two quick taps on the left arrow move one page.
    popup->ShiftPuzzles(false);
    // This call comes while the first shift is still running and is ignored.
    popup->ShiftPuzzles(false);
    harness.runFor(0.5f);
    EXPECT_EQ(popup->GetFirstShown(), 0);
    EXPECT_FLOAT_EQ(popup->GetPageStrip()->getPositionX(), 0.f);
    EXPECT_FALSE(popup->GetLeftButton()->isVisible());
    EXPECT_TRUE(popup->GetRightButton()->isVisible());
    // The first page holds the first ten: rows of five side by side with the second page.
    for (int i = 0; i < 10; ++i) {
        const Vec2 centre = WorldCentre(popup->GetButtonFor(popup->GetTiles()[i]));
        const Rect window = WorldBox(popup->GetContentPanel());
        // The content panel is the window onto the strip: a button belongs to the shown page when
        // its centre lies inside.
        EXPECT_TRUE(window.containsPoint(centre)) << i;
    }
}

// Locked tiles are not listed even when one of them is the current tile. There is then nothing to
// mark, so the tick is hidden and the first page shows.
TEST_F(ChooseTile, ACurrentTileThatIsNotListedOpensTheFirstPage) {
    // Ten listed: the eleventh and twelfth locked, the current one among them.
    Profile::GetInstance()->UnlockedPuzzles.erase(311);
    Profile::GetInstance()->UnlockedPuzzles.erase(312);
    ChoosePuzzlePopup* popup = Create(311);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTiles().size(), 10u);
    EXPECT_EQ(popup->GetFirstShown(), 0);
    EXPECT_FLOAT_EQ(popup->GetPageStrip()->getPositionX(), 0.f);
    EXPECT_FALSE(popup->GetTick()->isVisible());
}

TEST_F(ChooseTile, ResearchDecidesWhichMembersAreListedAndTheRunningOneAnimates) {
    ChoosePuzzlePopup* popup = Create(331);
    ASSERT_NE(popup, nullptr);
    // Tile 331 needs no research, and 333 is being researched, so both are listed. Tile 332 has
    // not been started and 334 is locked, so both stay out.
    EXPECT_EQ(Ids(popup), (std::vector<PUZZLE_ID>{331, 333}));
    engine::MenuItemSprite* running = popup->GetButtonFor(mpConfig->GetGlobalPuzzleDefinition(333));
    engine::MenuItemSprite* plain = popup->GetButtonFor(mpConfig->GetGlobalPuzzleDefinition(331));
    ASSERT_TRUE(running && plain);
    // Looks only at the direct children of the picture, where the popup puts the animation of a
    // running research.
    auto animated = [](engine::Node* image) {
        for (engine::Node* child : image->getChildren())
            if (dynamic_cast<engine::AnimationNode*>(child)) return true;
        return false;
    };
    EXPECT_TRUE(animated(running->getNormalImage()));
    // The pressed picture has an animation of its own, so the effect does not vanish while the
    // button is held.
    EXPECT_TRUE(animated(running->getSelectedImage()));
    EXPECT_FALSE(animated(plain->getNormalImage()));
}

TEST_F(ChooseTile, ATapOutsideTheTilesClosesAndAButtonOfAnotherPageCountsAsOutside) {
    ChoosePuzzlePopup* popup = Create(312);  // listed first: the first page shows
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetFirstShown(), 0);
    // With 312 current the first page shows, and index 10 is tile 302 on the second page.
    PuzzleDefinition* eleventh = popup->GetTiles()[10];
    const PUZZLE_ID before = mpConfig->GetPuzzleGroupByID(300)->GetActivePuzzle();
    // The button exists but lies outside the shown page, so the click changes neither the group's
    // active tile nor the popup's current one.
    popup->PuzzleButtonClicked(popup->GetButtonFor(eleventh), eleventh);
    EXPECT_EQ(mpConfig->GetPuzzleGroupByID(300)->GetActivePuzzle(), before);
    EXPECT_EQ(popup->GetCurrentTile()->GetPuzzleID(), 312);
    // The popup claims the touch whatever it hits, and does so here even without a touch or an
    // event.
    EXPECT_TRUE(popup->onTouchBegan(nullptr, nullptr));
}

}  // namespace
