/*
 * Puts the tool panel on a board scene and checks which tools it lists, how it lays them out, and
 * when a touch selects, uses, buys, refuses or cancels a tool. A test prepares the tool
 * definitions first, then opens the field with the tools' ids, and after that sets quantities and
 * taps cells by their place in the list. An event log is created just before the action it is to
 * observe. Outcomes are read from the scene's current tool, the board's state, the profile's
 * currencies and quantities, and the logged events.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/AwaitingAction.h"
#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "core/popups/SRPopupType.h"
#include "data/CurrencyType.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "modes/BoardInventoryTestSupport.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "modes/scene/BoardSceneEvents.h"
#include "ui/FingerPointer.h"

namespace {

using inventorytest::EventLog;
using inventorytest::InventoryFixture;
using testsupport::touchDown;
using testsupport::touchUp;

// Adds the two steps many tests share. Cells are numbered row by row with two to a row, so index 3
// is the right cell of the second row.
class Inventory : public InventoryFixture {
protected:
    /// Five tools on the field (1002 made a tool of every mode), 1080 of the sea among them.
    void OpenFiveTools() {
        // Changed before the field opens, because the panel picks its tools by mode while it is
        // built.
        Tool(1002)->meBoardMode = kBoardModeAny;
        OpenField({1002, 1003, 1018, 1039, 1080, 1098});
    }
    // A press of 0.1 s stays well below the 0.5 s from which a touch only shows the description.
    // The step after the release lets its effects run before the caller checks them.
    void Tap(int index) {
        touchDown(CellCentre(index));
        mWorld.Harness().runFor(0.1f);
        touchUp(CellCentre(index));
        mWorld.Harness().step();
    }
};

TEST_F(Inventory, ListsTheModesToolsTwoToARowTopDown) {
    OpenFiveTools();
    const auto& tools = mpInventory->GetTools();
    ASSERT_EQ(tools.size(), 5u);
    const int expected[] = {1002, 1003, 1018, 1039, 1098};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(tools[i]->miID, expected[i]) << "a sea tool is not listed on the field";
    engine::TableView* list = mpInventory->GetToolListView();
    // Five tools at two to a row need three rows, the last one half empty.
    EXPECT_EQ(list->getNumberOfCells(), 3);
    for (int row = 0; row < 3; ++row) {
        ASSERT_NE(Row(row), nullptr) << row;
        // Falling z orders place each row beneath the one above it, and likewise the right cell
        // beneath the left one.
        EXPECT_EQ(Row(row)->getLocalZOrder(), -row);
        // The rows run down from the top of the list.
        if (row > 0) {
            EXPECT_LT(Row(row)->convertToWorldSpace({0, 0}).y, Row(row - 1)->convertToWorldSpace({0, 0}).y);
        }
    }
    for (int index = 0; index < 5; ++index) {
        EntityTableCell* cell = Cell(index);
        ASSERT_NE(cell, nullptr) << index;
        // The right cell starts at 3 + 127 + 6 = 136, which leaves a gap of 6 between the two.
        EXPECT_EQ(cell->getPosition(), engine::Vec2(index % 2 ? 136.f : 3.f, 3.f));
        EXPECT_EQ(cell->getLocalZOrder(), -(index % 2));
        EXPECT_EQ(cell->getContentSize(), engine::Size(127.f, 127.f));
        EXPECT_EQ(cell->GetEntityDefinition(), tools[static_cast<size_t>(index)]);
    }
    EXPECT_EQ(Row(2)->getChildByTag(BoardInventoryNode::kFirstCellTag + 1), nullptr);
    // The panel's layout: the info node on top, the list in the inner panel.
    const engine::Size size = mpInventory->getContentSize();
    VillageInventoryInfoNode* info = mpInventory->GetInfoNode();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getContentSize(), engine::Size(size.width - 20.f, 128.f));
    EXPECT_EQ(info->getPosition(), engine::Vec2(10.f, size.height - 138.f));
    // The info node's lower edge is at height - 138 and the list ends at height - 150, so 12
    // points stay free between them.
    EXPECT_EQ(list->getViewSize(), engine::Size(size.width - 46.f, size.height - 150.f));
    EXPECT_EQ(list->getPosition(), engine::Vec2(13.f, 0.f));

    // A touch on the empty half of the last row unmarks the selection and selects nothing.
    touchDown(CellCentre(1));
    EXPECT_EQ(mpInventory->GetSelectedCell(), Cell(1));
    EXPECT_TRUE(Cell(1)->GetSelected());
    // Cancelled instead of released, so the press does not count as a tap that uses the tool.
    testsupport::touchCancel(CellCentre(1));
    // One column, 136 - 3 = 133, to the right of the fifth cell, where a sixth would stand.
    const engine::Vec2 emptyHalf = CellCentre(4) + engine::Vec2(133.f, 0.f);
    touchDown(emptyHalf);
    EXPECT_EQ(mpInventory->GetSelectedCell(), nullptr);
    EXPECT_FALSE(Cell(1)->GetSelected());
    touchUp(emptyHalf);
    mWorld.Harness().step();
    EXPECT_EQ(mpScene->GetCurrentTool(), nullptr);
}

TEST_F(Inventory, AnotherModesToolIsNotListedAndModeZeroIsListedEverywhere) {
    GameRuleset* ruleset = mWorld.Ruleset();
    for (int id : {1002, 1003, 1018, 1039, 1080, 1098}) Profile::GetInstance()->UnlockTool(id);
    // The unlocks and this flag are in place before the tools are preprocessed, and the scenes
    // below are all built from that one ruleset.
    ruleset->mbAllToolsOffered = true;
    ruleset->PreprocessToolsEntities();
    struct Case {
        BoardMode mode;
        std::vector<int> listed;
    };
    // 1039 is of mode 0, 1002 of the mine, 1080 of the sea, the others of the field.
    const Case cases[] = {
        {kBoardModeField, {1003, 1018, 1039, 1098}}, {kBoardModeMine, {1002, 1039}}, {kBoardModeSea, {1039, 1080}}};
    for (const Case& c : cases) {
        // The scene is built but not run; its inventory has the list as soon as it exists.
        BoardScene* scene = BoardScene::sceneWithRuleset(c.mode, kSceneTypeNone, ruleset, -1);
        ASSERT_NE(scene, nullptr);
        std::vector<int> ids;
        for (EntityDefinition* tool : scene->GetInventory()->GetTools()) ids.push_back(tool->miID);
        EXPECT_EQ(ids, c.listed) << "mode " << c.mode;
    }
}

// The same touch serves two purposes, told apart by its length: the description comes with the
// press, the use with an early release.
TEST_F(Inventory, APressShowsTheDescriptionAndOnlyAShortOneUsesTheTool) {
    MakeUsable(1039);
    OpenField({1039});
    Profile::GetInstance()->SetToolQuantity(1039, 2);
    EventLog log({kVRNEventChangeInventoryNodeToToolDescription});
    // Held past 0.5 s: the description only.
    touchDown(CellCentre(0));
    // Logged before any time has passed, so the press itself sends the description and not the
    // release.
    ASSERT_EQ(log.mvDescriptions.size(), 1u);
    EXPECT_EQ(log.mvDescriptions[0].first, Tool(1039));
    EXPECT_FLOAT_EQ(log.mvDescriptions[0].second, 0.2f);
    mWorld.Harness().runFor(0.6f);
    touchUp(CellCentre(0));
    mWorld.Harness().step();
    EXPECT_EQ(mpScene->GetCurrentTool(), nullptr);
    // Released at 0.4 s: a tap, which uses the tool.
    touchDown(CellCentre(0));
    // Together with the 0.6 s above this brackets the limit of 0.5 s from both sides.
    mWorld.Harness().runFor(0.4f);
    touchUp(CellCentre(0));
    mWorld.Harness().step();
    EXPECT_EQ(mpScene->GetCurrentTool(), Tool(1039));
    EXPECT_EQ(Plays(87), 0);
}

TEST_F(Inventory, ATapWhileATargetIsAwaitedCancelsOnlyOnTheWaitingToolsCell) {
    MakeUsable(1003);
    MakeUsable(1018);
    OpenField({1003, 1018});
    Profile::GetInstance()->SetToolQuantity(1003, 1);
    Profile::GetInstance()->SetToolQuantity(1018, 1);
    Tap(0);
    ASSERT_EQ(mpScene->GetCurrentTool(), Tool(1003));
    Board* board = mpScene->GetBoard();
    ASSERT_NE(board->GetAwaitingAction(), nullptr);  // the switch waits for its two picks
    ASSERT_EQ(board->GetState(), BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL);
    // Created after the first tap, so the description that tap asked for is not among the entries
    // counted below.
    EventLog log({kVRNEventChangeInventoryNodeToToolDescription});

    Tap(1);  // another tool's cell
    EXPECT_NE(board->GetAwaitingAction(), nullptr);
    EXPECT_EQ(board->GetState(), BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL);
    ASSERT_EQ(log.mvDescriptions.size(), 1u);
    // The tap on 1018 shows the description of 1003 once more, now with 0 instead of the 0.2 an
    // ordinary press sends.
    EXPECT_EQ(log.mvDescriptions[0].first, Tool(1003)) << "the selection does not move while a target is awaited";
    EXPECT_FLOAT_EQ(log.mvDescriptions[0].second, 0.f);

    // The waiting tool's own cell takes the tool back. The board returns to waiting for input and
    // the quantity stays 1, since the use was never completed.
    Tap(0);
    EXPECT_EQ(board->GetAwaitingAction(), nullptr);
    EXPECT_EQ(board->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(Profile::GetInstance()->GetToolQuantity(1003), 1) << "a cancelled tool is not used up";
    EXPECT_EQ(Plays(87), 0);
}

// Separates two reasons for nothing happening. A tool that is refused raises the count of 87
// whatever the board is doing; an accepted tool tapped while another is at work is ignored without
// it.
TEST_F(Inventory, TapsThatDoNotUseATool) {
    MakeUsable(1003);
    OpenField({1003, 1018});  // 1018 has nothing to do on the board
    Profile::GetInstance()->SetToolQuantity(1003, 1);
    Profile::GetInstance()->SetToolQuantity(1018, 1);
    Board* board = mpScene->GetBoard();
    struct Case {
        const char* name;
        int index;
        BoardState state;
        int refusals;
    };
    const Case cases[] = {
        {"a refused tool", 1, BOARD_STATE_WAITING_FOR_INPUT, 1},
        {"a refused tool while refilling", 1, BOARD_STATE_SPAWNING_NEW_PUZZLES, 1},
        {"an accepted tool while a tool works", 0, BOARD_STATE_USING_TOOL, 0},
        {"an accepted tool while a tool fires", 0, BOARD_STATE_TOOL_FIRING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->ChangeState(c.state);
        // The count runs on through all the cases, so only the difference over one tap is
        // compared.
        const int before = Plays(87);
        Tap(c.index);
        EXPECT_EQ(Plays(87) - before, c.refusals);
        EXPECT_EQ(mpScene->GetCurrentTool(), nullptr);
        // Each case starts from the ordinary waiting state, whatever state the one before forced
        // on the board.
        board->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    }
    // A refused tool gets the lock; the coin badge goes when none is held.
    EXPECT_NE(Cell(1)->getChildByTag(EntityTableCell::kLockerTag), nullptr);
    EXPECT_EQ(Cell(0)->getChildByTag(EntityTableCell::kLockerTag), nullptr);
}

TEST_F(Inventory, ALockedToolNoneHeldLosesItsCoinBadge) {
    MakeUsable(1003);
    OpenField({1003, 1018});
    // Neither tool is held. The usable one can be bought and carries the coin, the refused one
    // shows the lock in its place.
    EXPECT_NE(Cell(0)->getChildByTag(EntityTableCell::kCoinTag), nullptr);
    EXPECT_EQ(Cell(1)->getChildByTag(EntityTableCell::kCoinTag), nullptr);
    EXPECT_NE(Cell(1)->getChildByTag(EntityTableCell::kLockerTag), nullptr);
}

TEST_F(Inventory, AnInstantPurchaseChargesThePriceTimesTheFactorRoundedUp) {
    MakeUsable(1003);
    MakeUsable(1039);
    Tool(1003)->miBuyNowPrice = 30;
    Tool(1003)->meCurrency = kCurrencyCoins;
    Config::GetInstance()->mfBoardToolPriceMultiplier = 1.25f;
    OpenField({1003, 1039});
    Profile* profile = Profile::GetInstance();
    // Brings the balance to exactly 100 whatever it was before, by adding the difference, which
    // may be negative.
    profile->IncreaseCurrencyBy(kCurrencyCoins, 100 - profile->GetCurrencyValue(kCurrencyCoins), "test");
    EventLog log({kVRNEventToolBoughtGold});
    Tap(0);
    // 30 × 1.25 = 37.5 is rounded up to 38, and 100 - 38 leaves 62.
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyCoins), 62);
    EXPECT_EQ(profile->GetToolQuantity(1003), 1);
    ASSERT_EQ(log.mvBought.size(), 1u);
    EXPECT_EQ(log.mvBought[0].mpTool, Tool(1003));
    EXPECT_TRUE(log.mvBought[0].mbBoughtOnBoard);
    // Buying and using are one tap: the tool is already the current one, and the quantity is still
    // 1 because its picks are outstanding.
    EXPECT_EQ(mpScene->GetCurrentTool(), Tool(1003));
    EXPECT_FALSE(mpScene->GetBoard()->mbStepBackBought);

    // The step-back tool (of runes) bought this way marks the board, once the first tool, which
    // waits for its picks, is taken back.
    mpScene->GetBoard()->CancelAwaitingAction();
    profile->IncreaseCurrencyBy(kCurrencyRunes, 10, "test");
    const int runes = profile->GetCurrencyValue(kCurrencyRunes);
    Tap(1);
    // The factor of 1.25 applies to runes as well: a whole price of 5 gives 6.25, rounded up to 7.
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), runes - 7);
    EXPECT_EQ(profile->GetToolQuantity(1039), 1);
    EXPECT_TRUE(mpScene->GetBoard()->mbStepBackBought);
}

TEST_F(Inventory, TooLittleCurrencyAsksForMoreAndChangesNothing) {
    MakeUsable(1003);
    OpenField({1003});
    Profile* profile = Profile::GetInstance();
    // Leaves exactly 3 coins, too few for the tool, so the purchase has to stop before anything is
    // taken or handed out.
    profile->IncreaseCurrencyBy(kCurrencyCoins, 3 - profile->GetCurrencyValue(kCurrencyCoins), "test");
    EventLog log({kVRNEventToolBoughtGold});
    testsupport::LogCapture logs;
    Tap(0);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyCoins), 3);
    EXPECT_EQ(profile->GetToolQuantity(1003), 0);
    EXPECT_TRUE(log.mvBought.empty());
    EXPECT_EQ(mpScene->GetCurrentTool(), nullptr);
    EXPECT_EQ(mpScene->GetBoard()->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    // The shop's coins tab is asked for (the shop popup itself is not built yet).
    EXPECT_TRUE(logs.contains("popup type 10 was not built") || mpScene->GetPopupFromStack(kSRPopupTypeInApps))
        << logs.all();
}

TEST_F(Inventory, APurchaseKeepsTheListsScrollPosition) {
    for (int id : {1003, 1018, 1039, 1098}) MakeUsable(id);
    OpenField({1003, 1018, 1039, 1098});
    // A short panel of the same scene, so that its two rows scroll.
    BoardInventoryNode* panel =
        BoardInventoryNode::createWithRuleset(mpScene, engine::Size(351.f, 150.f + 160.f), mWorld.Ruleset());
    ASSERT_NE(panel, nullptr);
    mpScene->addChild(panel, 50);
    mWorld.Harness().step();
    engine::TableView* list = panel->GetToolListView();
    // 60 points from one end of the range, and short of the other, so a reload that jumped to
    // either end would be noticed.
    const engine::Vec2 scrolled = list->minContainerOffset() + engine::Vec2(0.f, 60.f);
    list->setContentOffset(scrolled);
    Profile* profile = Profile::GetInstance();
    profile->IncreaseCurrencyBy(kCurrencyCoins, 500, "test");
    profile->IncreaseCurrencyBy(kCurrencyRunes, 500, "test");
    engine::TableViewCell* row = list->cellAtIndex(1);
    ASSERT_NE(row, nullptr);
    // The three calls follow the order of a real touch: highlight selects the cell, touched
    // accepts the tap, and the end of the touch completes it. The point (60, 60) lies in the row's
    // left cell, which for the second row is the third tool, 1039.
    panel->tableCellHighlight(list, row, engine::Vec2(60.f, 60.f));
    panel->tableCellTouched(list, row, engine::Vec2(60.f, 60.f));
    panel->viewHandledOnTouchEndedEvent();
    EXPECT_EQ(profile->GetToolQuantity(1039), 1);
    // The purchase changes the quantity and with it the cells, yet the offset must come out
    // exactly as it was set.
    EXPECT_EQ(list->getContentOffset(), scrolled);
}

TEST_F(Inventory, TheFlyingTilesHandOverToTheBackpackAfterTheFirstOfAChainOrTheLastOfATool) {
    OpenField({1039});
    std::vector<Puzzle*> tiles;
    for (int i = 0; i < 7; ++i) tiles.push_back(mWorld.Tile(1));
    for (bool chain : {true, false}) {
        SCOPED_TRACE(chain ? "a chain of seven" : "a tool collecting seven");
        // A new log for each round, so the counts start at zero again. The same seven tiles serve
        // both rounds.
        EventLog log({kVRNEventAllFlyingPuzzlesDestroyed});
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(tiles, chain, false)));
        std::vector<int> after;
        for (Puzzle* tile : tiles) {
            sendEvent(new VRNEventPuzzleDestroyed(tile));
            // Notes the running total after each tile, so the sequence shows at which one the
            // event was sent: 1 from the first tile on for a chain, 0 until the seventh for a
            // tool. It also shows that it is not sent twice.
            after.push_back(log.Count(kVRNEventAllFlyingPuzzlesDestroyed));
        }
        if (chain)
            EXPECT_EQ(after, std::vector<int>({1, 1, 1, 1, 1, 1, 1}));
        else
            EXPECT_EQ(after, std::vector<int>({0, 0, 0, 0, 0, 0, 1}));
        EXPECT_EQ(mpInventory->GetSelectedIndex(), BoardInventoryNode::kNoSelection);
    }
}

// The callback gets one answer per suggestion: true when the tool is used, false when the panel
// goes before that.
TEST_F(Inventory, ASuggestionPutsTheFingerOnTheToolAndHearsItsUse) {
    MakeUsable(1003);
    MakeUsable(1039);
    OpenField({1003, 1039});
    Profile::GetInstance()->SetToolQuantity(1039, 1);
    std::vector<bool> answers;
    mpInventory->SuggestUsingTool(1039, [&](bool used) { answers.push_back(used); });
    ASSERT_NE(mpInventory->GetFinger(), nullptr);
    EXPECT_EQ(mpInventory->GetFinger()->getParent(), Cell(1));
    // A reload rebuilds the cells; the finger follows its tool.
    mpInventory->RefreshList();
    // Cell(1) is looked up again here, so this compares with the cell in place after the reload.
    EXPECT_EQ(mpInventory->GetFinger()->getParent(), Cell(1));
    Tap(1);
    EXPECT_EQ(answers, std::vector<bool>({true}));
    // Takes the finger away without another answer, as the suggestion has already been answered;
    // the final comparison would show an extra entry.
    mpInventory->StopSuggesting();
    EXPECT_EQ(mpInventory->GetFinger(), nullptr);
    // A suggestion still running when the panel goes hears false.
    mpInventory->SuggestSeeingToolsDescription(1003, [&](bool used) { answers.push_back(used); });
    // The scene is left inside the test because the callback writes to a local vector, which has
    // to exist when the panel gives its last answer.
    boardtest::LeaveBoardScene(mWorld);
    EXPECT_EQ(answers, std::vector<bool>({true, false}));
}

}  // namespace
