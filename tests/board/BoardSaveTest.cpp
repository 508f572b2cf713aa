/*
 * Checks how a board is written to and read from a JSON text, and how a running board uses two
 * such saves, current and previous, to undo a move or come back after a restart. The first two
 * tests work on BoardSave alone: its member order, its round trip and its tolerance of odd input.
 * The SavedField tests drive a real 6 by 6 field board by simulated touches, where a return to the
 * waiting state captures the board and leaving it starts a move. They then compare tile kinds,
 * profile balances and the documents held by CloudSaveManager. A restart is imitated by building a
 * new scene and board over the same stored documents and the same profile.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <utility>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardSave.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "core/helpers/JSONHelper.h"
#include "core/startup/Loading.h"
#include "data/EntityDefinition.h"
#include "data/InAppDefinition.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "modes/field/FarmBoard.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

using boardtest::SampleWorld;

// Builds a save with a recognisable value in most of its members, so that one lost or exchanged on
// the way through the text shows up. The last two assignments go to members that must not reach
// the text, which lets the reader side prove their absence.
BoardSave FullSave() {
    BoardSave save(false, false);
    save.mbCleared = false;
    // The flags alternate, so a reader that exchanged two neighbouring ones would change the
    // rewritten text. The second record gives its first member alone and leaves the others at
    // their defaults.
    save.mvPuzzles = {{1, true, false, true, false, true, false, true, false, 3, 2}, {2}};
    save.mvPresents = {{245, 1, 2}};
    save.mvBackgroundPuzzles = {{263, 3, 4}};
    // Keys are listed in descending order here and in the tools map below; std::map sorts them,
    // which is what the test of ascending output relies on.
    save.mmFreeMovesDone = {{5, 1}, {2, -1}};
    save.mmToolsQuantities = {{1039, 2}, {1002, 7}};
    save.miGold = 120;
    save.miRunes = 9;
    save.miMoves = 4;
    save.mvSeasonsLengths = {5, 5, 6, 6};
    save.mTreasure = {104, -1, 7, true, false};
    save.meSpawningMode = 1;
    save.meSpawningType = 3;
    save.mShip = {2, 3, 4, 23};
    save.mvInAppDefinitions = {23, 31};
    save.mmPuzzleCooldownMap = {{4, 2}};
    save.mbMorpherSpawned = true;  // memory only
    save.miGoldSpentOnTools = 30;  // memory only
    return save;
}

// Fixes the exact text of a save that is not cleared: which members it has, their order, the
// spelling of their keys and the indentation. It then reads the text back and writes it again,
// expecting the same characters.
TEST(BoardSaveDocument, MembersInTheirOrderAndAscendingMaps) {
    std::string text = FullSave().ToText();
    rapidjson::Document document;
    document.Parse(text.c_str());
    ASSERT_TRUE(document.IsObject());
    // The sequence is part of the format here: the loop below compares names by position, so a
    // member added to or moved within the written document needs the same change in this list.
    const char* order[] = {"mbCleared",
                           "mbPreviousMove",
                           "mbBonusIslandSpawned",
                           "mbBonusIslandJustSpawned",
                           "mvPuzzles",
                           "mvPresents",
                           "mvBackgroundPuzzles",
                           "mmFreeMovesDone",
                           "mmPuzzlesFreeMoves",
                           "miGold",
                           "miRunes",
                           "miMoves",
                           "miMaxMoves",
                           "miMaxMineMoves",
                           "miIslandMoves",
                           "miMaxIslandMoves",
                           "miMovesMultiplier",
                           "miMineMovesExtensions",
                           "miExperienceGained",
                           "miPuzzlesCollected",
                           "mvSeasonsLengths",
                           "mvSeasonsIndices",
                           "miCurrentSeason",
                           "mmToolsQuantities",
                           "mmCollectiblesQuantities",
                           "mmResourcesQuantities",
                           "mmResearchProgress",
                           "mmPuzzleCooldownMap",
                           "mTreasure",
                           "mmMorphers",
                           "meSpawningMode",
                           "meSpawningType",
                           "meQueuedChest",
                           "mShip",
                           "mvInAppDefinitions"};
    // Must be fatal: the loop indexes the list of 35 names by member position, and a 36th member
    // would read past its end.
    ASSERT_EQ(document.MemberCount(), 35u);
    size_t i = 0;
    // as_const selects the const iterators of the document, since the loop only reads names.
    for (auto it = std::as_const(document).MemberBegin(); it != std::as_const(document).MemberEnd(); ++it, ++i)
        EXPECT_STREQ(it->name.GetString(), order[i]);
    EXPECT_EQ(document["mmToolsQuantities"][0][0].GetInt(), 1002);  // ascending keys
    EXPECT_EQ(document["mmFreeMovesDone"][0][0].GetInt(), 2);
    // The two kinds of record spell the same idea differently, puzzleID for background puzzles and
    // puzzleId for presents. Keys are case sensitive, so unifying them would make existing
    // documents unreadable for one of the two.
    EXPECT_TRUE(document["mvBackgroundPuzzles"][0].HasMember("puzzleID"));
    EXPECT_TRUE(document["mvPresents"][0].HasMember("puzzleId"));
    EXPECT_NE(text.find("\n    \"mbPreviousMove\""), std::string::npos) << "four-space pretty print";
    EXPECT_EQ(JSONHelper::stringify(document, nullptr, true), text) << "the pretty print of the document's own tree";

    // The round trip. Equal text proves the written members came back; the checks after it cover
    // what text equality cannot show, namely that the memory-only members are at their defaults
    // although FullSave set them to true and 30.
    BoardSave back(false, false);
    ASSERT_EQ(back.FromText(text, "test"), 0);
    EXPECT_FALSE(back.mbCleared);
    EXPECT_EQ(back.ToText(), text);
    EXPECT_FALSE(back.mbMorpherSpawned);
    EXPECT_EQ(back.miGoldSpentOnTools, 0);
    EXPECT_TRUE(back.mvChainCells.empty());
    EXPECT_EQ(back.mvPuzzles[0].obstacleCounter, 3);
    EXPECT_TRUE(back.mvPuzzles[0].isResultOfLongChain);
}

// A cleared save writes nothing but its flag. The table then feeds FromText with incomplete,
// mistyped and broken texts and checks both the returned code and what is left in the save.
TEST(BoardSaveDocument, ClearedAndTolerantReading) {
    BoardSave cleared(true, false);
    EXPECT_EQ(cleared.ToText(), "{\n    \"mbCleared\": true\n}");
    // One input with its expected outcome. The result is 0 when the text parses to an object, even
    // if members in it are unusable, 1 for an empty text and 3 for a text that does not parse or
    // whose root is not an object.
    struct Case {
        const char* name;
        const char* text;
        int result;
        std::function<void(const BoardSave&)> check;
    };
    // Two rules run through the cases: a save counts as cleared unless the text holds mbCleared as
    // a real boolean false, and a member of the wrong type is skipped without failing the rest.
    // The 64-bit case belongs to the second rule: 5000000000 is above the int limit of 2147483647,
    // so miGold stays 0 instead of being cut to some other number.
    const Case cases[] = {
        {"no cleared flag", R"({"miGold": 5})", 0,
         [](const BoardSave& s) {
             EXPECT_TRUE(s.mbCleared);
             // Without the flag the other members are not taken over either: the text says 5, the
             // save keeps 0.
             EXPECT_EQ(s.miGold, 0);
         }},
        {"cleared not a boolean", R"({"mbCleared": 0, "miGold": 5})", 0,
         [](const BoardSave& s) { EXPECT_TRUE(s.mbCleared); }},
        {"type errors keep values", R"({"mbCleared": false, "miGold": 12.5, "miRunes": "12", "miMoves": 3})", 0,
         [](const BoardSave& s) {
             // 12.5 is not an integer and "12" is a string, so both members keep 0, while the
             // valid miMoves after them is still read as 3.
             EXPECT_EQ(s.miGold, 0);
             EXPECT_EQ(s.miRunes, 0);
             EXPECT_EQ(s.miMoves, 3);
         }},
        {"first pair wins", R"({"mbCleared": false, "mmToolsQuantities": [[1039, 2], [1039, 5], [7]]})", 0,
         [](const BoardSave& s) {
             // Of the three entries the first sets 1039 to 2, the second repeats the key and is
             // ignored, and the third has a key without a value and is dropped.
             EXPECT_EQ(s.mmToolsQuantities, (std::map<int, int>{{1039, 2}}));
         }},
        {"a number among the records", R"({"mbCleared": false, "mvPuzzles": [{"puzzleId": 4}, 9]})", 0,
         [](const BoardSave& s) {
             // The stray 9 still takes its place in the list as a default record, so the size
             // stays 2. Skipping it would shift later records to other cells, as a puzzle's
             // position in the list tells its cell.
             ASSERT_EQ(s.mvPuzzles.size(), 2u);
             EXPECT_EQ(s.mvPuzzles[0].puzzleId, 4);
             EXPECT_EQ(s.mvPuzzles[1].puzzleId, 0);
         }},
        {"puzzleId is not puzzleID", R"({"mbCleared": false, "mvBackgroundPuzzles": [{"puzzleId": 263}]})", 0,
         [](const BoardSave& s) { EXPECT_EQ(s.mvBackgroundPuzzles.at(0).puzzleID, 0); }},
        {"a 64-bit number", R"({"mbCleared": false, "miGold": 5000000000})", 0,
         [](const BoardSave& s) { EXPECT_EQ(s.miGold, 0); }},
        {"not JSON", "{\"mbCleared\": fal", 3, [](const BoardSave& s) { EXPECT_TRUE(s.mbCleared); }},
        {"a root that is not an object", "[1, 2]", 3, [](const BoardSave& s) { EXPECT_TRUE(s.mbCleared); }},
        {"empty", "", 1, [](const BoardSave& s) { EXPECT_TRUE(s.mbCleared); }},
    };
    testsupport::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new save for each case, so that no value read by one case can satisfy the check of
        // another.
        BoardSave save(false, false);
        EXPECT_EQ(save.FromText(c.text, "Board/currBoard.vrn"), c.result);
        c.check(save);
    }
    // The name is made of the save ID and the number of the board mode, so boards with the same ID
    // but different modes get separate documents: field gives the ending 1, sea the ending 3.
    EXPECT_EQ(BoardSave::GetNextYearDocumentName(kBoardModeField, 12), "Board/board_12_1.vrn");
    EXPECT_EQ(BoardSave::GetNextYearDocumentName(kBoardModeSea, 999999999), "Board/board_999999999_3.vrn");
}

// Fixture with a live field board on the sample world. It starts with the board waiting for input,
// and its helpers read the grid, play a move by touch and rebuild the board for restart tests.
class SavedField : public ::testing::Test {
protected:
    // The save flag is raised before the profile and the board come into being. Entering the
    // started state last brings the board to its first wait, on which the tests depend.
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        Build();
        mpBoard->ChangeState(BOARD_STATE_STARTED);
    }
    // Both the profile and the save flag are global state, so they are put back here to keep one
    // test from influencing the next.
    void TearDown() override {
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    // Makes a new scene and board and points both members at them, leaving stored documents and
    // the profile alone. That is why a second call stands for a restart. Board, factory or save
    // pointers fetched before the call still refer to the former board and must be fetched again.
    void Build() {
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = mpScene->GetBoard();
    }
    // Takes a snapshot of the grid as 36 kinds, column by column, with -1 for an empty cell. The
    // cell in column 2, row 3 lands at index 2 * 6 + 3 = 15. The order matters, since tests
    // compare this list index by index with mvPuzzles of a save.
    std::vector<PUZZLE_ID> Kinds() {
        std::vector<PUZZLE_ID> kinds;
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                kinds.push_back(mpBoard->GetPuzzle(c, r) ? mpBoard->GetPuzzle(c, r)->GetPuzzleID() : -1);
        return kinds;
    }
    // Collects a chain found on the board and lets the board return to waiting.
    void PlayOneChain() {
        // Tries the cells in turn as the start of a chain and extends it by the first legal move
        // offered until it has three tiles. There is no backtracking: a start that gets stuck at
        // one or two tiles is given up for the next cell.
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) {
                std::vector<Puzzle*> chain = {mpBoard->GetPuzzle(column, row)};
                while (chain.size() < 3) {
                    auto moves = mpBoard->GetAllLegalMovesForChain(chain);
                    if (moves.empty()) break;
                    chain.push_back(moves.front().front());
                }
                if (chain.size() < 3) continue;
                // The chain is played as a finger would do it: down on the first tile, a move to
                // each further one, up on the last. Positions are converted to world space because
                // the touch helpers do not know the board's own coordinates.
                testsupport::touchDown(mpBoard->convertToWorldSpace(chain[0]->GetTruePosition()));
                for (size_t i = 1; i < chain.size(); ++i)
                    testsupport::touchMove(mpBoard->convertToWorldSpace(chain[i]->GetTruePosition()));
                testsupport::touchUp(mpBoard->convertToWorldSpace(chain.back()->GetTruePosition()));
                // Collecting and refilling take simulated time. The 1.5 seconds must be enough for
                // the board to wait again, because that return is what captures the new grid and
                // makes the former one the previous save.
                mWorld.Harness().runFor(1.5f);
                // A fatal failure in a helper ends the helper, not the test calling it, so checks
                // that follow in the test still run after this one fails.
                ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
                // One chain per call: without the return the search would go on and play further
                // moves on the refilled board.
                return;
            }
        FAIL() << "no chain of three on the board";
    }
    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
};

// Follows the pair of saves over two moves. After the first, the save that was current is the
// previous one and still holds the grid from before the move; after the second, the pending popup
// has made undoing impossible.
TEST_F(SavedField, EachWaitCapturesAndSwapsTheSaves) {
    ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    BoardSave* first = mpBoard->GetCurrentSave();
    EXPECT_FALSE(first->mbCleared);
    EXPECT_EQ(first->mvPuzzles.size(), 36u);
    std::vector<PUZZLE_ID> beforeMove = Kinds();
    PlayOneChain();
    EXPECT_EQ(mpBoard->GetPreviousSave(), first);  // the objects swapped
    EXPECT_TRUE(mpBoard->GetPreviousSave()->mbPreviousMove);
    EXPECT_FALSE(mpBoard->GetCurrentSave()->mbPreviousMove);
    // Compares with the snapshot taken before the move, so a capture that wrote the new grid into
    // both saves would be caught.
    for (size_t i = 0; i < 36; ++i) EXPECT_EQ(mpBoard->GetPreviousSave()->mvPuzzles[i].puzzleId, beforeMove[i]);
    EXPECT_FALSE(CloudSaveManager::GetInstance()->readSave("Board/currBoard.vrn").empty());
    EXPECT_FALSE(CloudSaveManager::GetInstance()->readSave("Board/prevBoard.vrn").empty());
    // A popup during the move clears the previous save at the next capture: that move cannot be undone.
    mpBoard->mbPopupOrResearchPending = true;
    PlayOneChain();
    EXPECT_TRUE(mpBoard->GetPreviousSave()->mbCleared);
    EXPECT_FALSE(mpBoard->CanStepBack());
}

TEST_F(SavedField, StepBackOncePerMoveKeepingThePrice) {
    Profile* profile = Profile::GetInstance();
    profile->SetGold(200);
    // SetGold comes after the board's first capture, so the state is entered again to record 200
    // coins as the balance before the move.
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);  // the capture before the move sees the coins
    std::vector<PUZZLE_ID> beforeMove = Kinds();
    PlayOneChain();
    EXPECT_TRUE(mpBoard->CanStepBack());
    // The step-back tool bought for 30 coins through the profile, as the inventory buys it.
    EntityDefinition* tool = Config::GetInstance()->GetToolDefinition(1039);
    ASSERT_NE(tool, nullptr);
    tool->miBuyNowPrice = 30;
    tool->meCurrency = kCurrencyCoins;
    // Takes 200 coins down to 170. The step back has to leave this alone: 200 afterwards would
    // mean the price was refunded, 140 that it was charged twice.
    ASSERT_TRUE(profile->ChargeCurrencyForEntityPurchase(tool, 30, "board inventory"));
    mpBoard->mbStepBackBought = true;
    mpBoard->ChangeState(BOARD_STATE_USING_TOOL);
    int restored = 0;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++restored;
        return false;
    });
    registerListener(&listener, kVRNEventPuzzlesMovesRestored);
    int balancesShown = 0;
    // Counts the top bar updates that are animated and carry exactly this set of parts; other
    // updates add 0. The test on data comes first, so an event without that payload is not
    // dereferenced.
    VRNEventListenerFunctional topBar([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        auto* data = event->GetDataAs<UpdateTopBarData>();
        balancesShown += data && data->miParts == 97 && data->mbAnimated;
        return false;
    });
    registerListener(&topBar, kVRNEventUpdateTopBar);
    ASSERT_TRUE(mpBoard->StepBack());
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(balancesShown, 1);  // coins, runes and influence shown anew
    EXPECT_EQ(Kinds(), beforeMove);
    EXPECT_EQ(profile->GetCurrencyValue(1), 170);  // charged once, by the purchase
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_FALSE(mpBoard->CanStepBack());  // one step back per move
    // A refused step back must also be free of side effects, hence the balance is checked once
    // more after it.
    EXPECT_FALSE(mpBoard->StepBack());
    EXPECT_EQ(profile->GetCurrencyValue(1), 170);
}

// The step back is stored with the board it restores: a restart finds that board and no step
// back left, with the step-back tool in use (no capture at the wait) as without it.
TEST_F(SavedField, AStepBackIsStoredSoARestartOffersNoSecondOne) {
    // Both passes share one fixture, so the second one starts from the board that the first pass
    // rebuilt as its restart.
    for (bool toolInUse : {false, true}) {
        SCOPED_TRACE(toolInUse ? "tool in use" : "no tool");
        mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
        const std::vector<PUZZLE_ID> beforeMove = Kinds();
        PlayOneChain();
        // Makes the later comparisons meaningful: if the move had left the grid as it was, a step
        // back that did nothing would pass too.
        ASSERT_NE(Kinds(), beforeMove);
        // Set just around StepBack, because it is the wait entered from there whose capture the
        // flag holds back. The stored documents must be right in both passes.
        mpBoard->mbToolInUse = toolInUse;
        ASSERT_TRUE(mpBoard->StepBack());
        mpBoard->mbToolInUse = false;
        ASSERT_EQ(Kinds(), beforeMove);

        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // Filled from the stored texts and not from the board's own save objects, since the store
        // is all that a restarted board has to go on.
        BoardSave previous(false, false), current(false, false);
        ASSERT_EQ(previous.FromText(store->readSave("Board/prevBoard.vrn"), "Board/prevBoard.vrn"), 0);
        ASSERT_EQ(current.FromText(store->readSave("Board/currBoard.vrn"), "Board/currBoard.vrn"), 0);
        EXPECT_TRUE(previous.mbCleared) << "the previous-move board is used up";
        ASSERT_EQ(current.mvPuzzles.size(), 36u);
        for (size_t i = 0; i < 36; ++i) EXPECT_EQ(current.mvPuzzles[i].puzzleId, beforeMove[i]) << i;

        // The restart: a new board on what is stored.
        Build();
        mpBoard->ChangeState(BOARD_STATE_STARTED);
        mWorld.Harness().runFor(1.5f);
        EXPECT_EQ(Kinds(), beforeMove);
        EXPECT_FALSE(mpBoard->CanStepBack());
        EXPECT_FALSE(mpBoard->StepBack());
        EXPECT_EQ(Kinds(), beforeMove);
    }
}

// Coins and tools the player gets while the board waits are not the move's: a step back keeps them
// and takes back only what the move itself gained or spent.
TEST_F(SavedField, StepBackNeverTakesBackWhatWasBoughtBetweenMoves) {
    Profile* profile = Profile::GetInstance();
    InAppDefinition pack(901, kInAppModeCurrencyPack, 0, {}, 0, {BonusDesc{1, 500, 1}}, "0.99", 0, "", true, false,
                         false, false, "", {}, {}, "", "pack.500", "");
    profile->SetGold(100);
    profile->SetToolQuantity(1002, 1);
    // Captures 100 coins and one tool. The pack then brings 600 coins and the grant four tools,
    // all while the board is still waiting, so 600 and 4 are the values the step back has to end
    // with.
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    profile->HandleInAppTransaction(true, false, false, &pack, "tx-500");
    profile->SetToolQuantity(1002, 4);  // three more granted
    ASSERT_EQ(profile->GetCurrencyValue(1), 600);
    PlayOneChain();
    ASSERT_TRUE(mpBoard->StepBack());
    EXPECT_EQ(profile->GetCurrencyValue(1), 600);
    EXPECT_EQ(profile->GetToolQuantity(1002), 4);
    // A tool used from the wait is the move's own spending: the step back gives it back.
    mpBoard->ChangeState(BOARD_STATE_USING_TOOL);
    profile->ChangeToolQuantity(1002, -1);
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    ASSERT_TRUE(mpBoard->StepBack());
    EXPECT_EQ(profile->GetToolQuantity(1002), 4);
    // Bought after the move and before the step back: kept too.
    PlayOneChain();
    profile->HandleInAppTransaction(true, false, false, &pack, "tx-501");
    ASSERT_TRUE(mpBoard->StepBack());
    // 600 coins before the move plus the second pack of 500, bought when the move was already
    // over.
    EXPECT_EQ(profile->GetCurrencyValue(1), 1100);
    EXPECT_EQ(profile->GetToolQuantity(1002), 4);
}

// Coins, runes and a tool changed by the move itself (while its chain is collected) go back to
// what they were; what changed after the move, before the step back, stays: gains, losses, none.
TEST_F(SavedField, AStepBackUndoesTheBalancesTheMoveChangedAndKeepsLaterChanges) {
    // Differences applied during the move and after it. In the third case the coins go from 200 to
    // 240 in the move and to 215 afterwards; the step back removes the 40 and leaves 175, which is
    // 200 - 25. Runes end at 53 and tools at 4, as the move did not touch them.
    struct Case {
        int moveCoins, moveRunes, moveTools;
        int laterCoins, laterRunes, laterTools;
    } cases[] = {
        {40, 5, -1, 0, 0, 0},   {-30, -4, 2, 0, 0, 0}, {40, 0, 0, -25, 3, 1},
        {0, 6, -1, 100, -2, 0}, {0, 0, 0, 15, 0, -1},  {-30, 5, 1, -30, -5, 2},
    };
    Profile* profile = Profile::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.moveCoins << "/" << c.moveRunes << "/" << c.moveTools
                                        << ", later " << c.laterCoins << "/" << c.laterRunes << "/" << c.laterTools);
        // The starting balances are set anew for each case, so the results of one do not add up
        // into the next.
        profile->SetGold(200);
        profile->SetRunes(50);
        profile->SetToolQuantity(1002, 3);
        mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);  // the capture before the move
        // Lets the changes be applied once per chain, however often the event arrives while the
        // chain is collected.
        bool paid = false;
        VRNEventListenerFunctional duringMove([&](VRNEventListenerFunctional*, const VRNEvent*) {
            if (paid) return false;
            paid = true;
            profile->SetGold(profile->GetCurrencyValue(1) + c.moveCoins);
            profile->SetRunes(profile->GetCurrencyValue(2) + c.moveRunes);
            profile->ChangeToolQuantity(1002, c.moveTools);
            return false;
        });
        registerListener(&duringMove, kVRNEventPuzzlesCollected);
        PlayOneChain();
        // The listener is a local of this pass and captures others by reference, so it is taken
        // off before they go out of scope.
        removeListener(&duringMove);
        // Without this check a chain that never sent the event would leave the move's part of the
        // case untested.
        ASSERT_TRUE(paid);
        ASSERT_EQ(profile->GetCurrencyValue(1), 200 + c.moveCoins);
        profile->SetGold(profile->GetCurrencyValue(1) + c.laterCoins);
        profile->SetRunes(profile->GetCurrencyValue(2) + c.laterRunes);
        profile->ChangeToolQuantity(1002, c.laterTools);
        ASSERT_TRUE(mpBoard->StepBack());
        EXPECT_EQ(profile->GetCurrencyValue(1), 200 + c.laterCoins);
        EXPECT_EQ(profile->GetCurrencyValue(2), 50 + c.laterRunes);
        EXPECT_EQ(profile->GetToolQuantity(1002), 3 + c.laterTools);
    }
}

// Background tiles have to survive a step back in two places: on the board itself and in the
// document stored by it.
TEST_F(SavedField, AStepBackWritesItsSwampsWithTheBoard) {
    auto* field = static_cast<FarmBoard*>(mpBoard);
    for (auto [column, row] : {std::pair{1, 1}, std::pair{4, 3}})
        field->ProcessBackgroundPuzzle(mWorld.Tile(263), mpBoard->GetPuzzle(column, row), 0.f);
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    ASSERT_EQ(mpBoard->GetCurrentSave()->mvBackgroundPuzzles.size(), 2u);
    PlayOneChain();
    ASSERT_TRUE(mpBoard->StepBack());
    EXPECT_EQ(field->GetPuzzlesInBackground(263).size(), 2u);
    BoardSave written(false, false);
    ASSERT_EQ(written.FromText(CloudSaveManager::GetInstance()->readSave("Board/currBoard.vrn"), "Board/currBoard.vrn"),
              0);
    ASSERT_EQ(written.mvBackgroundPuzzles.size(), 2u);
    // Collected into a set, because the cells matter here and the order of the records does not.
    std::set<std::pair<int, int>> cells;
    for (const auto& swamp : written.mvBackgroundPuzzles) cells.insert({swamp.column, swamp.row});
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{1, 1}, {4, 3}}));
}

TEST_F(SavedField, AStaleSaveOfAnotherBoardIsNeverStepBackInto) {
    // A board built over saves of another grid size: the fill clears them.
    BoardSave stale(false, false);
    // Only 20 puzzles where this board has 36 cells: the save is not cleared, so its size is what
    // must rule it out.
    stale.mbCleared = false;
    stale.mvPuzzles.resize(20);
    // Stored before Build, since a board takes its saves from the store when it is built. The
    // assertion after it confirms that this one was really picked up.
    CloudSaveManager::GetInstance()->writeSave("Board/prevBoard.vrn", stale.ToText().c_str(), -1, false);
    Build();
    ASSERT_FALSE(mpBoard->GetPreviousSave()->mbCleared);
    EXPECT_FALSE(mpBoard->CanStepBack());  // not 36 cells
    mpBoard->StartFillBoard();
    EXPECT_TRUE(mpBoard->GetPreviousSave()->mbCleared);
    EXPECT_TRUE(mpBoard->GetCurrentSave()->mbCleared);
}

// Restores a board after a restart and checks that the first wait does not write again. Such a
// capture would push the restored grid into the saves without a move having been made.
TEST_F(SavedField, ARestartRestoresTheSameGridAndKeepsItsSavesAtTheFirstWait) {
    PlayOneChain();
    PlayOneChain();
    std::vector<PUZZLE_ID> grid = Kinds();
    std::map<PUZZLE_ID, int> collected = mpScene->GetCollectibles();
    Profile* profile = Profile::GetInstance();
    // Set after the last capture, so 321 differs from the balance of the move; a restore that took
    // coins from the board's document would overwrite it.
    profile->SetGold(321);
    profile->SaveProfile();
    std::string current = CloudSaveManager::GetInstance()->readSave("Board/currBoard.vrn");
    // Tear the scene down and build it again as a restart would; the board reads its saves.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The empty scene gets two steps to replace the old one before Build sets up the next.
    mWorld.Harness().step();
    mWorld.Harness().step();
    Build();
    ASSERT_TRUE(mpBoard->CanRestoreFromStateSave());
    // Restoring comes before the started state: the board must have its tiles when it goes on to
    // its first wait.
    mpBoard->RestoreFromStateSave(nullptr);
    EXPECT_EQ(Kinds(), grid);
    EXPECT_EQ(mpScene->GetCollectibles(), collected);
    EXPECT_EQ(profile->GetCurrencyValue(1), 321);  // balances are the profile's own
    mpBoard->ChangeState(BOARD_STATE_STARTED);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(CloudSaveManager::GetInstance()->readSave("Board/currBoard.vrn"), current) << "no save at the first wait";
    EXPECT_TRUE(mpBoard->mbSavingEnabled);
    // The next move saves again, and it can be stepped back.
    PlayOneChain();
    EXPECT_NE(CloudSaveManager::GetInstance()->readSave("Board/currBoard.vrn"), current);
    EXPECT_TRUE(mpBoard->StepBack());
    // The grid before the third chain is the restored one, so the step back leads to it.
    EXPECT_EQ(Kinds(), grid);
}

// A bar that reports what it was given and takes what a restore puts back.
class RecordingBar : public TimeFlowBar {
public:
    int GetTime() const override { return miTime; }
    int GetMaxTime() const override { return miMax; }
    int GetCurrentSeason() const override { return miSeason; }
    int GetIslandMoves() const override { return miIsland; }
    int GetMaxIslandMoves() const override { return miMaxIsland; }
    int GetMovesMultiplier() const override { return miMultiplier; }
    std::vector<int> GetSeasonsLengths() const override { return mvLengths; }
    std::vector<int> GetSeasonsIndices() const override { return mvIndices; }
    void ShowNextSpawnNode(PUZZLE_ID kind) override { miHint = kind; }
    void HideNextPuzzleInfo() override { miHint = 0; }
    void Reset(int moves, int maxMoves, int maxMineMoves, int islandMoves, int maxIslandMoves, int multiplier,
               const std::vector<int>& lengths, const std::vector<int>& indices, int season) override {
        miTime = moves;
        miMax = maxMoves;
        miMaxMine = maxMineMoves;
        miIsland = islandMoves;
        miMaxIsland = maxIslandMoves;
        miMultiplier = multiplier;
        mvLengths = lengths;
        mvIndices = indices;
        miSeason = season;
        // Counts the calls, so a test can tell a single restore from a repeated one.
        ++miResets;
    }
    int miTime = 0, miMax = 0, miMaxMine = 0, miIsland = 0, miMaxIsland = 0, miMultiplier = 0, miSeason = 0;
    int miResets = 0;
    // Starts at -1, which neither call sets by itself: 0 means the hint was hidden, a kind means
    // it was shown, and -1 that the bar was not told anything.
    PUZZLE_ID miHint = -1;
    std::vector<int> mvLengths, mvIndices;
};

// The written document with the two members that belong to the save object rather than to the
// board (which of the two documents it is, and the products bought while it was current).
rapidjson::Document BoardMembers(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    document.RemoveMember("mbPreviousMove");
    document.RemoveMember("mvInAppDefinitions");
    // Comparing parsed documents instead of texts ignores member order and spacing, while the
    // order inside arrays still counts.
    return document;
}

// Fills the bar, scene, factory and board with distinct values, captures them, restores them into
// new objects and captures again. Comparing the two documents covers members that have no check of
// their own.
TEST_F(SavedField, ARestartRestoresEveryMemberItsCaptureWrote) {
    auto* bar = new RecordingBar();
    bar->autorelease();
    // The test keeps its own reference, because autorelease gives up the first one when a frame
    // ends and mpInstance is a plain pointer. The release further down balances it.
    bar->retain();
    TimeFlowBar::mpInstance = bar;
    // Four of 20 moves, island moves 2 of 5, multiplier 3. The indices are the running starts of
    // four seasons of length 5: 0, 5, 10 and 15.
    bar->Reset(4, 20, 0, 2, 5, 3, {5, 5, 5, 5}, {0, 5, 10, 15}, 2);
    // A ruleset board has no village: its collected tiles and resources are not the board's to keep
    // (the village's round trip is the scene's case).
    mpScene->SetResourcesQuantities({{3, 7}, {5, 1}});
    mpScene->SetSpentOnTools(40, 6);
    mpScene->SetMovesExtensions(2);
    mpScene->IncreaseExpGained(17);
    mpScene->SetPuzzlesCollected(33);
    mpScene->SetCollectiblesQuantities({{1, 2}, {4, 9}});
    mpBoard->GetFactory()->SetSpawningMode(SPAWNING_MODE_FORCED_ALWAYS, 3);
    mpBoard->CooldownPuzzle(2, 4);
    static_cast<FarmBoard*>(mpBoard)->ProcessBackgroundPuzzle(mWorld.Tile(263), mpBoard->GetPuzzle(2, 3), 0.f);
    mpBoard->SetMapChestTreasureDefinitions(1);
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    // A collection in play, as a chest of a collection item would hold it.
    BoardSave* current = mpBoard->GetCurrentSave();
    current->mTreasure.collectionDefinitionId = 1;
    // Writes the edited save directly. Going through another wait would capture the board afresh
    // and could replace the collection just set. The text read next is the reference for the final
    // comparison, so it has to include this edit.
    current->Save();
    const std::string written = CloudSaveManager::GetInstance()->readSave("Board/currBoard.vrn");
    EXPECT_TRUE(current->mmResourcesQuantities.empty());
    EXPECT_EQ(current->miExperienceGained, 17);
    EXPECT_EQ(current->miIslandMoves, 2);
    EXPECT_EQ(current->mvSeasonsIndices, (std::vector<int>{0, 5, 10, 15}));
    EXPECT_EQ(current->meSpawningMode, SPAWNING_MODE_FORCED_ALWAYS);
    EXPECT_EQ(current->miGoldSpentOnTools, 40);  // kept in memory only
    std::vector<PUZZLE_ID> grid = Kinds();

    // The restart: a new scene, board and bar read the documents back.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    mWorld.Harness().step();
    mWorld.Harness().step();
    bar->release();
    mWorld.Harness().step();
    auto* fresh = new RecordingBar();
    fresh->autorelease();
    fresh->retain();
    Build();
    // The new bar must be in place before the restore, which hands the moves and seasons to
    // whatever mpInstance points at.
    TimeFlowBar::mpInstance = fresh;
    ASSERT_TRUE(mpBoard->CanRestoreFromStateSave());
    mpBoard->RestoreFromStateSave(nullptr);
    EXPECT_EQ(Kinds(), grid);
    EXPECT_EQ(fresh->miResets, 1);
    EXPECT_EQ(fresh->miIsland, 2);
    EXPECT_EQ(fresh->miMaxIsland, 5);
    EXPECT_EQ(fresh->miMultiplier, 3);
    EXPECT_EQ(fresh->mvLengths, (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(mpScene->GetExpGained(), 17);
    EXPECT_EQ(mpScene->GetPuzzlesCollected(), 33);
    EXPECT_EQ(mpScene->GetMovesExtensions(), 2);
    EXPECT_TRUE(mpScene->GetResourceCounters().empty());
    EXPECT_EQ(mpBoard->GetFactory()->GetSpawningMode(), SPAWNING_MODE_FORCED_ALWAYS);
    EXPECT_EQ(mpBoard->GetFactory()->GetCurrentPuzzleID(), 3);
    EXPECT_EQ(fresh->miHint, 0);  // a kind forced for every request shows no next-tile hint
    // Captured again, the restored board writes the same document.
    mpBoard->SaveCurrentState();
    EXPECT_EQ(BoardMembers(CloudSaveManager::GetInstance()->readSave("Board/currBoard.vrn")), BoardMembers(written));
    fresh->release();
    mWorld.Harness().step();
}

// The forced kind is used up by the refill, so undoing the move has to bring back the factory's
// mode as well as the tiles. Otherwise the player would lose the forced tile by stepping back.
TEST_F(SavedField, AStepBackPutsBackTheFactorysSpawningMode) {
    auto* bar = new RecordingBar();
    bar->autorelease();
    bar->retain();
    TimeFlowBar::mpInstance = bar;
    bar->Reset(0, 20, 0, 0, 0, 0, {}, {}, 1);
    mpBoard->GetFactory()->SetSpawningMode(SPAWNING_MODE_FORCED_ONCE, 4);
    // Records the forced mode and kind 4 in the current save; the chain then turns that save into
    // the previous one, from which the step back reads.
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    PlayOneChain();
    ASSERT_EQ(mpBoard->GetFactory()->GetSpawningMode(), SPAWNING_MODE_RANDOM);  // the refill took the forced tile
    ASSERT_TRUE(mpBoard->StepBack());
    EXPECT_EQ(mpBoard->GetFactory()->GetSpawningMode(), SPAWNING_MODE_FORCED_ONCE);
    EXPECT_EQ(mpBoard->GetFactory()->GetCurrentPuzzleID(), 4);
    EXPECT_EQ(bar->miHint, 4);  // the bar announces the forced tile again
    bar->release();
    mWorld.Harness().step();
}

// Keeps a board under its mode and save ID, changes the ruleset's entries and restores the kept
// grid on a new board. The kept document stays available until it is cleared explicitly.
TEST_F(SavedField, AKeptBoardComesBackWithTheActiveMembersOfItsLines) {
    mpBoard->GetCurrentSave()->SaveForNextYear(kBoardModeField, mpScene->GetSaveID());
    std::vector<PUZZLE_ID> grid = Kinds();
    // Wheat's line now has its second stage active on the field.
    auto* farm = mWorld.Ruleset()->GetBoardPresetForBoardMode(kBoardModeField);
    // The preset holds raw pointers, and clear would drop them without freeing the entries, so
    // they are deleted first. Nothing may use the preset between the two steps.
    for (PuzzleInfo* entry : *farm) delete entry;
    farm->clear();
    farm->insert(boardtest::Entry(2, 0.5f));
    farm->insert(boardtest::Entry(3, 0.5f));
    PuzzleInfo* wheatLine = boardtest::Entry(1, 0.5f);
    wheatLine->mbActive = false;
    farm->insert(wheatLine);
    Config::GetInstance()->GetPuzzleGroupByID(100)->SetActivePuzzle(1);
    Build();
    ASSERT_TRUE(mpBoard->CanRestoreForNextYear());
    ASSERT_TRUE(mpBoard->RestoreForNextYear());
    EXPECT_EQ(Kinds(), grid);  // same active members: the same kinds
    // The kept document brings a grid but no move leading to it, so there is nothing to undo.
    EXPECT_FALSE(mpBoard->CanStepBack());
    mpBoard->ClearNextYearSave();
    EXPECT_FALSE(mpBoard->CanRestoreForNextYear());
    Build();
    EXPECT_FALSE(mpBoard->RestoreForNextYear());  // nothing kept: the caller fills a new board
}

}  // namespace
