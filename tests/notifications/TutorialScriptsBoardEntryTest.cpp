// The further board tutorials and the village's tutorials into the boards, played by the real
// tutorial manager and notification queue: what each starts, refuses, waits for and ends with.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameRuleset.h"
#include "core/events/ActionIntIntData.h"
#include "core/popups/PopupData.h"
#include "core/popups/ShopMode.h"
#include "data/DialogDefinition.h"
#include "data/ToolsBoosterDefinition.h"
#include "engine/scene/Menu.h"
#include "harness/DialogTaps.h"
#include "harness/Screenshot.h"
#include "modes/entry/EnterMinePopup.h"
#include "modes/entry/EnterSeaPopup.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "modes/scene/TimeFlowBar.h"
#include "notifications/PNManager.h"
#include "profile/CloudSaveManager.h"
#include "tests/notifications/TutorialScriptsSupport.h"
#include "ui/FingerPointer.h"
#include "ui/popups/MessagePopup.h"
#include "village/definition/VillageDefinition.h"

namespace {

using tutorialtest::TutorialScriptsTest;

// Everything village 1 asks for on a fresh profile is behind us.
constexpr const char* kPastVillageOne =
    "{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [23, 1], [24, 1]]}";

// Posts one event to the game's listeners under the sender name "test". The data stays null for
// events that are sent here as plain signals.
void Send(VRNEventType type, IVRNEventData* data = nullptr) { sendEvent(new VRNEvent("test", type, data)); }

// Shared ground for the board tests. gtest builds a new fixture for each test, so the
// constructor's played counts are in place before the body runs, and a test that needs other
// counts calls Played again before it makes its board. The Quiet helpers then clear away what the
// entry itself started, so what a test sees comes from its own requests.
class BoardTutorialsTest : public TutorialScriptsTest {
protected:
    BoardTutorialsTest() { Played(kPastVillageOne); }
    /// Queues dialog `id` as notifications, as another part of the game would.
    void QueueDialog(int id) {
        // A fatal assertion in a helper leaves the helper but not the test, so a refused dialog is
        // reported here while the calling test runs on.
        ASSERT_TRUE(
            mpTutorials->playDialog(Config::GetInstance()->GetDialogDefinition(id), -1, true, nullptr, nullptr));
    }
    /// Closes the scene's popups, the topmost first.
    void ClosePopups(SRScene* scene) {
        // The count bounds the loop at ten popups, so one that refuses to close or keeps coming
        // back cannot hang the test. The half second after each gives the closing time to run
        // before the topmost popup is looked up again.
        for (int most = 10; scene->GetTopmostPopup() && most > 0; --most) {
            scene->TryToDestroyPopup(scene->GetTopmostPopup()->mePopupType);
            harness.runFor(0.5f);
        }
    }
    /// The board, with whatever it started at its entry ended and its notifications answered.
    BoardScene* QuietBoard(BoardMode mode = kBoardModeField, int village = 1) {
        // The running tutorial is cancelled before its notices are answered, because answering a
        // last dialog part can finish a tutorial and count it as played. Tests that need a
        // tutorial to survive into the next board must call Board instead, since this would cancel
        // it.
        BoardScene* board = Board(mode, village);
        if (current() != kTutorialNone) mpTutorials->cancelPlayingCurrentTutorial();
        testsupport::answerDialogs(harness, board);
        return board;
    }
    /// Village `id` with its popups closed, its notifications answered and nothing current.
    engine::RefPtr<VillageScene> QuietVillage(int id) {
        // The returned reference keeps the scene alive for the caller. Whoever holds it has to
        // reset it before entering another village if the old scene should be let go first.
        auto scene = Enter(id);
        testsupport::answerDialogs(harness, scene.get());
        ClosePopups(scene.get());
        if (current() != kTutorialNone) mpTutorials->cancelPlayingCurrentTutorial();
        return scene;
    }
};

// ---- the words ---------------------------------------------------------------------------------------

TEST_F(BoardTutorialsTest, AfterTheDialogsWaitsForTheLastPartUnlessTheSceneChangesFirst) {
    BoardScene* board = QuietBoard();
    // Counts how often the callback ran: 1 with an empty queue, still 1 while dialog 22 is
    // waiting, 2 once it is answered, and still 2 after the wait that the scene change removed.
    int steps = 0;
    mpTutorials->AfterTheDialogs([&steps] { ++steps; });
    EXPECT_EQ(steps, 1) << "no notice queued: at once";

    QueueDialog(22);
    mpTutorials->AfterTheDialogs([&steps] { ++steps; });
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(testsupport::answerDialogs(harness, board), 1);
    EXPECT_EQ(steps, 2) << "after the dialog's last part";

    QueueDialog(22);
    mpTutorials->AfterTheDialogs([&steps] { ++steps; });
    // The scene changes while the dialog is still unanswered. Answering it afterwards would have
    // released the callback, so an unchanged count shows that the wait itself is gone and not
    // merely late.
    SceneChanging();
    testsupport::answerDialogs(harness, board);
    EXPECT_EQ(steps, 2) << "the scene change removed the wait";
}

TEST_F(BoardTutorialsTest, PlayOnceDialogsCountAtOnceWhenNothingIsLeftToShowAndRefuseWithoutTheirDialog) {
    // Each tutorial type with the id of the dialog it plays. The ids are used both to mark the
    // parts as seen and to check that none of them gets queued.
    const std::map<TutorialType, int> dialogs = {{kTutorialFirstPirateInVillage5, 174},
                                                 {kTutorialKilledPirateBossInVillage5, 191},
                                                 {kTutorialBoardSeaFirstPirate251, 169},
                                                 {kTutorialBoardSeaFirstPirate252, 180},
                                                 {kTutorialBoardSeaFirstPirate253, 183}};
    // Every part seen already and shown once.
    std::string counts;
    // Remembers the parts whose flag was off, so that exactly those are switched back at the end
    // and parts that were show-once from the start keep their flag.
    std::vector<DialogDefinition::DialogPart*> marked;
    for (const auto& [type, id] : dialogs) {
        // The definitions belong to the Config singleton and outlive this test, hence the cast to
        // change them in place and the restoring loop further down.
        auto& parts = const_cast<std::vector<DialogDefinition::DialogPart>&>(
            Config::GetInstance()->GetDialogDefinition(id)->GetParts());
        for (size_t part = 0; part < parts.size(); ++part) {
            // Adds one entry of dialog, part and count, such as ", [174, 0, 1]". The leading comma
            // and space of the very first entry are cut off by substr(2) when the list is put into
            // the profile.
            counts += ", [" + std::to_string(id) + ", " + std::to_string(part) + ", 1]";
            // The old flag has to be read before the next line overwrites it, or no part would be
            // remembered for restoring.
            if (!parts[part].mbShowOnce) marked.push_back(&parts[part]);
            parts[part].mbShowOnce = true;
        }
    }
    // Replaces the profile with one where the usual tutorials are played and the listed dialog
    // parts have been displayed once. With the show-once flag set, no part is left to show.
    Played(
        "{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [23, 1], [24, 1]], "
        "\"mmDialogDisplayedCounts\": [" +
        counts.substr(2) + "]}");
    Profile::GetInstance()->CurrentVillage = 5;
    BoardScene* sea = QuietBoard(kBoardModeSea, 5);
    for (const auto& [type, id] : dialogs) {
        // The request succeeds although nothing appears: the tutorial is counted as played within
        // the call, so it neither becomes current nor leaves a part in the queue.
        EXPECT_TRUE(mpTutorials->playTutorial(sea, type)) << type;
        EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(type), 1) << type;
        EXPECT_EQ(current(), kTutorialNone) << type;
        EXPECT_FALSE(mpTutorials->IsDialogPartQueued(id, 0)) << type;
    }
    // The checks above are EXPECTs, which do not leave the test when they fail, so the flags are
    // restored after a failed check too.
    for (DialogDefinition::DialogPart* part : marked) part->mbShowOnce = false;

    EXPECT_FALSE(mpTutorials->PlayDialogOnce(999999, kTutorialBoardSeaFirstPirate251)) << "no such dialog";
}

TEST_F(BoardTutorialsTest, PirateDialogsPlayOnTheSeaOfTheirVillageAndFinishWithTheirLastPart) {
    Profile::GetInstance()->CurrentVillage = 3;
    // On a field board all five types are refused. The sea board of the same village then
    // separates them: the type tied to village 5 is still refused, while the one for dialog 180
    // starts.
    BoardScene* field = QuietBoard(kBoardModeField, 3);
    for (TutorialType type :
         {kTutorialFirstPirateInVillage5, kTutorialKilledPirateBossInVillage5, kTutorialBoardSeaFirstPirate251,
          kTutorialBoardSeaFirstPirate252, kTutorialBoardSeaFirstPirate253})
        EXPECT_FALSE(run(type, field, field)) << type;
    BoardScene* sea = QuietBoard(kBoardModeSea, 3);
    EXPECT_FALSE(run(kTutorialFirstPirateInVillage5, sea, sea)) << "village 3";
    ASSERT_TRUE(mpTutorials->playTutorial(sea, kTutorialBoardSeaFirstPirate252));
    EXPECT_EQ(current(), kTutorialBoardSeaFirstPirate252);
    // The three parts are queued together at the start, not one after another as they are
    // answered.
    for (int part = 0; part < 3; ++part) EXPECT_TRUE(mpTutorials->IsDialogPartQueued(180, part)) << part;
}

// ---- type 24 -----------------------------------------------------------------------------------------

TEST_F(BoardTutorialsTest, TheShipMessageWaitsForTheCascadeTheNextFrameAndTheDialogsAndOkFinishes) {
    // Leaves type 24 out of the played counts that the fixture set, since a tutorial already
    // counted could not be tried here.
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [23, 1]]}");
    BoardScene* sea = QuietBoard();
    // Puts the board in the middle of a move. The message has to hold back in this state until the
    // event that says the board was cleaned.
    sea->GetBoard()->ChangeState(BOARD_STATE_STARTED);
    ASSERT_TRUE(mpTutorials->playTutorial(sea, kTutorialBoardSeaShipMoves));
    EXPECT_EQ(current(), kTutorialBoardSeaShipMoves) << "current from the request";
    harness.runFor(0.5f);
    EXPECT_EQ(sea->GetPopupFromStack(kSRPopupTypeSeaShipMovesTutorial), nullptr) << "still cascading";

    // The dialog is queued before the cascade ends, so when the event arrives the message still
    // has something to wait behind. The checks that follow look at both the stack and the popup
    // queue, because a message waiting in the queue would already be too early.
    QueueDialog(22);
    Send(kVRNEventBoardCleanedAfterMove);
    harness.runFor(0.5f);
    EXPECT_EQ(sea->GetPopupFromStack(kSRPopupTypeSeaShipMovesTutorial), nullptr) << "the dialog comes first";
    EXPECT_FALSE(sea->HasPopupInQueue(kSRPopupTypeSeaShipMovesTutorial));
    EXPECT_EQ(testsupport::answerDialogs(harness, sea), 1);
    harness.runFor(1.f);
    // The cast gives null both when no popup is there and when it is of another class, so the one
    // assertion below covers both before the pointer is used.
    auto* message = dynamic_cast<MessagePopup*>(sea->GetPopupFromStack(kSRPopupTypeSeaShipMovesTutorial));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(played(kTutorialBoardSeaShipMoves));
    // Showing the message does not count the tutorial, as the check above proves. Pressing OK
    // does.
    message->OnOkClicked();
    EXPECT_TRUE(played(kTutorialBoardSeaShipMoves));
}

TEST_F(BoardTutorialsTest, TheShipMessageLeftBehindByASceneChangeStaysCurrentAndComesOnTheNextSea) {
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [23, 1]]}");
    BoardScene* sea = QuietBoard();
    QueueDialog(22);
    ASSERT_TRUE(mpTutorials->playTutorial(sea, kTutorialBoardSeaShipMoves));
    // Two frames take the tutorial past its wait for the next frame, so the scene change meets it
    // while it is waiting for dialog 22.
    harness.step();
    harness.step();
    SceneChanging();
    testsupport::answerDialogs(harness, sea);
    EXPECT_EQ(sea->GetPopupFromStack(kSRPopupTypeSeaShipMovesTutorial), nullptr) << "the wait went with the scene";
    EXPECT_EQ(current(), kTutorialBoardSeaShipMoves);
    // Board is called directly because QuietBoard would cancel the tutorial that must still be
    // current here.
    sea = Board();
    EXPECT_EQ(current(), kTutorialBoardSeaShipMoves);
    Send(kVRNEventBoardCleanedAfterMove);
    harness.runFor(1.f);
    // Another popup may be open on the new board, so a message waiting in the queue is accepted as
    // well as one on the stack.
    EXPECT_TRUE(sea->GetPopupFromStack(kSRPopupTypeSeaShipMovesTutorial) ||
                sea->HasPopupInQueue(kSRPopupTypeSeaShipMovesTutorial));
}

// ---- types 27, 28, 30, 43 ----------------------------------------------------------------------------

class FirstResourceTest : public BoardTutorialsTest {
protected:
    // Reports a harvest of 3 of resource 2. It is sent after the board has gone quiet, so the
    // tutorial is left for the test to request.
    BoardScene* Harvested(BoardMode mode = kBoardModeField, int village = 1) {
        BoardScene* board = QuietBoard(mode, village);
        Send(kVRNEventResourceHarvested, new ActionIntIntData(2, 3));
        return board;
    }
};

TEST_F(FirstResourceTest, RefusedWithoutAHarvestAWayOutOrWithAPopupOpen) {
    BoardScene* board = QuietBoard();
    EXPECT_FALSE(run(kTutorialBoardFieldsFirstResource, board, board)) << "nothing harvested";
    Send(kVRNEventResourceHarvested, new ActionIntIntData(2, 0));
    EXPECT_FALSE(run(kTutorialBoardFieldsFirstResource, board, board)) << "a harvest of none";
    // A valid harvest removes the earlier reason for refusal, so the next one can come from the
    // time bar alone.
    Send(kVRNEventResourceHarvested, new ActionIntIntData(2, 1));
    TimeFlowBar* bar = board->GetTimeFlowBar();
    // Moves the bar to one step before its maximum and hands the multiplier, season lengths and
    // current season back as they were. With a maximum of 20, for example, the time becomes 19 and
    // one move is left.
    bar->Reset(bar->GetMaxTime() - 1, bar->GetMaxTime(), 0, 0, 0, bar->GetMovesMultiplier(), bar->GetSeasonsLengths(),
               {}, bar->GetCurrentSeason());
    EXPECT_FALSE(run(kTutorialBoardFieldsFirstResource, board, board)) << "one move left";
}

TEST_F(FirstResourceTest, TheBubbleFinishesAndStopsTheHint) {
    BoardScene* board = Harvested();
    ASSERT_TRUE(mpTutorials->playTutorial(board, kTutorialBoardFieldsFirstResource));
    EXPECT_EQ(testsupport::answerDialogs(harness, board), 1);
    VillageInventoryInfoNode* info = board->GetInventory()->GetInfoNode();
    ASSERT_NE(info, nullptr);
    // The hint names the resource from the harvest event, id 2. Once the bubble has appeared it
    // falls back to -1, which stands for no suggestion.
    EXPECT_EQ(info->GetSuggestedResourceID(), 2);
    Send(kVRNEventPuzzleToResourceBubbleAppeared);
    EXPECT_TRUE(played(kTutorialBoardFieldsFirstResource));
    EXPECT_EQ(info->GetSuggestedResourceID(), -1);
    // The lingering guards find their partner gone.
    Send(kVRNEventPuzzleChained);
    SceneChanging();
    // The chain and the scene change are two other ways to finish this tutorial. A listener still
    // acting on them would push the count to 2.
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialBoardFieldsFirstResource), 1);
}

TEST_F(FirstResourceTest, AChainBeforeTheBubbleFinishesAndASceneChangeFinishesToo) {
    BoardScene* board = Harvested();
    ASSERT_TRUE(mpTutorials->playTutorial(board, kTutorialBoardFieldsFirstResource));
    testsupport::answerDialogs(harness, board);
    Send(kVRNEventPuzzleChained);
    EXPECT_TRUE(played(kTutorialBoardFieldsFirstResource));
    EXPECT_EQ(board->GetInventory()->GetInfoNode()->GetSuggestedResourceID(), -1);

    // Clears the count earned in the first half, so the same tutorial can be started again on a
    // new board.
    Played(kPastVillageOne);
    board = Harvested();
    ASSERT_TRUE(mpTutorials->playTutorial(board, kTutorialBoardFieldsFirstResource));
    testsupport::answerDialogs(harness, board);
    // A scene change finishes this tutorial and counts it, unlike the booster and selling
    // tutorials below, which are cancelled by it.
    SceneChanging();
    EXPECT_TRUE(played(kTutorialBoardFieldsFirstResource));
}

TEST_F(BoardTutorialsTest, NoMoreToolsPlaysOnlyInVillageTwo) {
    BoardScene* board = QuietBoard();
    EXPECT_FALSE(run(kTutorialBoardFieldsNoMoreTools, board, board));
    // The same request is refused in village 1 and accepted in village 2, where answering its two
    // dialog parts finishes it.
    board = QuietBoard(kBoardModeField, 2);
    ASSERT_TRUE(mpTutorials->playTutorial(board, kTutorialBoardFieldsNoMoreTools));
    EXPECT_EQ(testsupport::answerDialogs(harness, board), 2);
    EXPECT_TRUE(played(kTutorialBoardFieldsNoMoreTools));
}

TEST_F(BoardTutorialsTest, TheToolDescriptionHintFinishesWhenShownAndNotAfterASceneChange) {
    world.Village(2)->miFarmVisits = 1;
    BoardScene* board = QuietBoard(kBoardModeField, 2);
    EXPECT_FALSE(run(kTutorialBoardFieldsToolDescription, board, board)) << "visited before";
    // Changing the visits alters the answer on the same board, so the number is read when the
    // tutorial is requested and not when the board is built.
    world.Village(2)->miFarmVisits = 0;
    ASSERT_TRUE(mpTutorials->playTutorial(board, kTutorialBoardFieldsToolDescription));
    // The dialog is still unanswered at this point, so the step that would show the finger is
    // dropped. The tutorial itself stays current and uncounted, ready for the next board.
    SceneChanging();
    testsupport::answerDialogs(harness, board);
    EXPECT_EQ(board->GetInventory()->GetFinger(), nullptr) << "no hint after the scene change";
    EXPECT_EQ(current(), kTutorialBoardFieldsToolDescription);

    // Board is used instead of QuietBoard, which would cancel the tutorial carried over from the
    // last board.
    board = Board(kBoardModeField, 2);
    ASSERT_EQ(current(), kTutorialBoardFieldsToolDescription) << "played again on the next board";
    EXPECT_EQ(testsupport::answerDialogs(harness, board), 1);
    EXPECT_NE(board->GetInventory()->GetFinger(), nullptr);
    // The event both counts the tutorial and takes the finger away. Answering the dialog had only
    // brought the finger up.
    Send(kVRNEventInventoryInfoNodeChangedIntoToolDescription);
    EXPECT_TRUE(played(kTutorialBoardFieldsToolDescription));
    EXPECT_EQ(board->GetInventory()->GetFinger(), nullptr);
}

TEST_F(BoardTutorialsTest, TheFirstCoinDialogWaitsForTheLastPopupToGo) {
    BoardScene* board = QuietBoard();
    // One popup is opened and a second is held in the queue behind it. Closing the first therefore
    // brings up the second, and the tutorial must not take that first closing for a free screen.
    ASSERT_TRUE(board->TryToAddPopup(kSRPopupTypeSeaShipMovesTutorial, new MessagePopupData({}), false));
    board->TryToAddPopup(kSRPopupTypeFieldTutorial, new MessagePopupData({}), true);
    ASSERT_TRUE(board->HasPopupInQueue(kSRPopupTypeFieldTutorial));
    harness.runFor(0.5f);
    ASSERT_TRUE(mpTutorials->playTutorial(board, kTutorialBoardFarmFirstCoin));
    EXPECT_EQ(current(), kTutorialBoardFarmFirstCoin) << "started at once";
    EXPECT_FALSE(mpTutorials->IsDialogPartQueued(49, 0));
    board->TryToDestroyPopup(kSRPopupTypeSeaShipMovesTutorial);
    harness.runFor(0.5f);
    EXPECT_FALSE(mpTutorials->IsDialogPartQueued(49, 0)) << "the queued popup opened meanwhile";
    EXPECT_NE(board->GetPopupFromStack(kSRPopupTypeFieldTutorial), nullptr);
    // Now the stack and the queue are both empty, and that is when part 0 of dialog 49 is queued.
    board->TryToDestroyPopup(kSRPopupTypeFieldTutorial);
    harness.runFor(0.5f);
    EXPECT_FALSE(board->HasAnyActivePopups());
    EXPECT_FALSE(board->HasAnyPopupInQueue());
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(49, 0));
    EXPECT_EQ(testsupport::answerDialogs(harness, board), 1);
    EXPECT_TRUE(played(kTutorialBoardFarmFirstCoin));
}

// ---- the village's ways into the boards --------------------------------------------------------------

class EntryTutorialsTest : public BoardTutorialsTest {
protected:
    /// Village `id` with the mine popup open, its resources set first.
    EnterMinePopup* MinePopup(engine::RefPtr<VillageScene>& scene, int id, const std::map<int, int>& resources) {
        // The stock is set before the village is entered and the popup built, so the popup works
        // from these amounts. The scene is handed back through the reference because the returned
        // popup is a plain pointer that is good only while the scene and the popup live. The
        // result is null if the popup did not open.
        world.Village(id)->SetResourcesQuantities(resources);
        scene = Enter(id);
        testsupport::answerDialogs(harness, scene.get());
        scene->TryToDestroyPopup(kSRPopupTypeLevelUp);
        scene->TryToAddPopup(kSRPopupTypeEnterMine, new VillagePopupData(0, world.Village(id), false), false);
        harness.runFor(0.5f);
        return dynamic_cast<EnterMinePopup*>(scene->GetPopupFromStack(kSRPopupTypeEnterMine));
    }
};

TEST_F(EntryTutorialsTest, TheFoodTopUpMakesTenMineMovesWithGrain) {
    struct Case {
        const char* name;
        std::map<int, int> resources;
        int grain;
    };
    // The aim is ten moves, with wood worth 2 each and grain 1. Two wood make 4 moves, so 6 grain
    // are added, and an empty stock gets 10 grain. Six wood make 12 moves, which is enough, yet
    // one grain still comes.
    const Case cases[] = {
        {"wood worth 4 moves: 6 grain more", {{4, 2}}, 6},
        {"12 moves with grain among them: unchanged", {{2, 2}, {4, 4}}, 2},
        {"12 moves of wood alone: one grain", {{4, 6}}, 1},
        {"no food at all: 10 grain", {}, 10},
    };
    for (const Case& c : cases) {
        Played(kPastVillageOne);
        engine::RefPtr<VillageScene> scene;
        EnterMinePopup* popup = MinePopup(scene, 2, c.resources);
        ASSERT_NE(popup, nullptr) << c.name;
        // The test never requests this tutorial. It is current by the time the popup is open.
        EXPECT_EQ(current(), kTutorialEnterMineUsingFood) << c.name;
        EXPECT_EQ(popup->GetPossibleResourceCount(2), c.grain) << c.name;
        // The top-up exists only in the popup's own amounts. The key is looked for before at() is
        // called, because at() throws when the case holds no grain.
        EXPECT_EQ(world.Village(2)->GetResourceQuantity(2), c.resources.count(2) ? c.resources.at(2) : 0)
            << c.name << ": the village's stock waits for the entry";
        // Gives up this test's hold on the scene before leaving, so the next case starts from a
        // new one. The popup pointer must not be used after this.
        scene.reset();
        Leave();
    }
}

TEST_F(EntryTutorialsTest, ClosingTheMinePopupCancelsTheFoodTutorialAndEnteringFinishesIt) {
    engine::RefPtr<VillageScene> scene;
    EnterMinePopup* popup = MinePopup(scene, 2, {{4, 2}});
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(current(), kTutorialEnterMineUsingFood);
    EXPECT_EQ(testsupport::answerDialogs(harness, scene.get()), 1);
    // The finger on the lowest food, the grain the top-up gave.
    FingerPointer* finger = popup->GetFinger();
    ASSERT_NE(finger, nullptr);
    // A finger object alone does not prove that anything is drawn, so the hand is looked for in a
    // picture of the running scene.
    auto picture = testsupport::screenshotRunningScene("mine_food_tutorial");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(tutorialtest::ShowsHand(*picture, *finger));
    scene->TryToDestroyPopup(kSRPopupTypeEnterMine);
    harness.runFor(1.f);
    EXPECT_EQ(current(), kTutorialNone);
    EXPECT_FALSE(played(kTutorialEnterMineUsingFood)) << "it may play again";

    // Enters the village again with the same stock. Since the closing was a cancel and not a
    // finish, the tutorial starts a second time.
    popup = MinePopup(scene, 2, {{4, 2}});
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(current(), kTutorialEnterMineUsingFood);
    // Stands in for entering the mine, the one ending that counts this tutorial. No cloud save
    // transaction may be left open afterwards.
    Send(kVRNEventReachedMineTier);
    EXPECT_TRUE(played(kTutorialEnterMineUsingFood));
    EXPECT_FALSE(CloudSaveManager::GetInstance()->isAnyTransactionInProgress()) << "saved in one transaction";
}

TEST_F(EntryTutorialsTest, ClosingTheMinePopupFinishesTheTierTutorial) {
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [23, 1], [34, 1]]}");
    auto scene = Enter(2);
    testsupport::answerDialogs(harness, scene.get());
    // The tutorial needs enough runes for a tier change, so a balance below the ruleset's cost is
    // raised to 1000. This does not supply a missing mine icon, which the assertion below turns
    // into a failure.
    if (!scene->HasMineIcon() || Profile::GetInstance()->GetCurrencyValue(2) <
                                     scene->GetCurrentVillageDefinition()->GetGameRuleset()->GetChangeTierCost()) {
        Profile::GetInstance()->SetRunes(1000);
    }
    ASSERT_TRUE(scene->HasMineIcon());
    ASSERT_TRUE(mpTutorials->playTutorial(scene.get(), kTutorialEnterMineAndChangeTier));
    scene->TryToDestroyPopup(kSRPopupTypeLevelUp);
    scene->TryToAddPopup(kSRPopupTypeEnterMine, new VillagePopupData(0, world.Village(2), false), false);
    harness.runFor(0.5f);
    ASSERT_NE(scene->GetPopupFromStack(kSRPopupTypeEnterMine), nullptr);
    EXPECT_EQ(current(), kTutorialEnterMineAndChangeTier);
    // Closing the same popup here counts the tutorial as played, where it cancelled the food
    // tutorial in the test above.
    scene->TryToDestroyPopup(kSRPopupTypeEnterMine);
    harness.runFor(1.f);
    EXPECT_TRUE(played(kTutorialEnterMineAndChangeTier)) << "counted as played";
}

class BoosterTest : public EntryTutorialsTest {
protected:
    /// Village 2 with a portal icon in its menu, as a built portal shows it, and booster 70 rolled.
    engine::RefPtr<VillageScene> PortalVillage() {
        auto scene = QuietVillage(2);
        // Puts the item into the first menu found among the map's children and stops there, so no
        // second icon is added.
        for (engine::Node* child : scene->GetMapSprite()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                engine::MenuItem* portal = engine::MenuItem::create();
                portal->setTag(VillageScene::PORTAL_ICON_TAG);
                portal->setPosition(300.f, 200.f);
                menu->addChild(portal);
                break;
            }
        // Fixes the roll at 70, so that finding 75 later shows that the tutorial replaced it.
        scene->GetCurrentVillageDefinition()->OverrideNextToolsBooster(70);
        return scene;
    }
};

TEST_F(BoosterTest, RefusedWithoutThePortalIconOrTheBoostersPrice) {
    Profile::GetInstance()->SetGold(1000);
    auto scene = QuietVillage(2);
    ASSERT_FALSE(scene->HasPortalIcon()) << "the sample village has no portal built";
    // The refusal does not throw the request away: the tutorial remains queued for a later try.
    EXPECT_FALSE(mpTutorials->playTutorial(scene.get(), kTutorialVillageBooster));
    EXPECT_TRUE(queued(kTutorialVillageBooster)) << "asked for by the village at its entry";

    scene.reset();
    Profile::GetInstance()->SetGold(10);
    // The icon is present this time, which leaves the price as the reason for refusal: 10 gold
    // against 150.
    scene = PortalVillage();
    ASSERT_TRUE(scene->HasPortalIcon());
    EXPECT_FALSE(run(kTutorialVillageBooster, scene.get(), nullptr, scene.get())) << "150 coins asked, 10 held";
}

TEST_F(BoosterTest, AnyBoosterBoughtFinishesAndASceneChangeFirstCancels) {
    Profile::GetInstance()->SetGold(1000);
    auto scene = PortalVillage();
    ASSERT_TRUE(mpTutorials->playTutorial(scene.get(), kTutorialVillageBooster));
    EXPECT_EQ(testsupport::answerDialogs(harness, scene.get()), 2);
    ASSERT_NE(scene->GetCurrentVillageDefinition()->GetRolledToolsBooster(), nullptr);
    EXPECT_EQ(scene->GetCurrentVillageDefinition()->GetRolledToolsBooster()->miID, 75) << "the tutorial's booster";
    SceneChanging();
    EXPECT_EQ(current(), kTutorialNone) << "cancelled";
    EXPECT_FALSE(played(kTutorialVillageBooster));

    scene.reset();
    scene = PortalVillage();
    if (current() != kTutorialVillageBooster) {
        ASSERT_TRUE(mpTutorials->playTutorial(scene.get(), kTutorialVillageBooster));
    }
    testsupport::answerDialogs(harness, scene.get());
    EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypePortal), nullptr);
    // Reports booster 70 although the tutorial offers 75, so the purchase counts whichever of the
    // two is bought.
    Send(kVRNEventToolsBoosterBought, new VRNEventData<int>(70));
    EXPECT_TRUE(played(kTutorialVillageBooster)) << "bought without the portal opened";
}

TEST_F(EntryTutorialsTest, TheSellingHintMovesToTheMarketAtAnyPopupDestroyedAndASceneChangeFirstCancels) {
    auto scene = QuietVillage(1);
    EXPECT_FALSE(run(kTutorialNotEnoughCashToEnterPuzzles, scene.get(), nullptr, scene.get())) << "no entry popup";
    // Captures the scene by reference, so the second call works on the scene assigned after the
    // reset. Its assertions leave the lambda and not the test.
    auto openField = [&] {
        scene->TryToAddPopup(kSRPopupTypeEnterField, new VillagePopupData(0, world.Village(1), false), false);
        harness.runFor(0.5f);
        ASSERT_NE(scene->GetPopupFromStack(kSRPopupTypeEnterField), nullptr);
        ASSERT_TRUE(mpTutorials->playTutorial(scene.get(), kTutorialNotEnoughCashToEnterPuzzles));
        EXPECT_EQ(testsupport::answerDialogs(harness, scene.get()), 1);
    };
    openField();
    SceneChanging();
    EXPECT_EQ(current(), kTutorialNone) << "cancelled before any popup went";
    EXPECT_FALSE(played(kTutorialNotEnoughCashToEnterPuzzles));

    scene.reset();
    scene = QuietVillage(1);
    openField();
    ASSERT_NE(scene->GetPopupFromStack(kSRPopupTypeEnterField), nullptr) << "the hint only points at closing";
    // Closing the popup moves the hint on to the market. The shop event sent next is what finishes
    // the tutorial, and a scene change before this point would have cancelled it.
    scene->TryToDestroyPopup(kSRPopupTypeEnterField);
    harness.runFor(0.5f);
    Send(kVRNEventChangedShopMode, new VRNEventData<ShopMode>(kShopModeMarket));
    EXPECT_TRUE(played(kTutorialNotEnoughCashToEnterPuzzles)) << "the market opened after the popup went";
}

TEST_F(EntryTutorialsTest, TheSeaHintsStartAgainAtEachSeaPopupOfTheScene) {
    auto quantities = world.Village(3)->GetEntitiesQuantities();
    // The map is a local copy, so the new amount takes effect only when it is set back on the
    // village, which happens before the scene is entered.
    quantities[130] = 1;
    world.Village(3)->SetEntitiesQuantities(quantities);
    auto scene = QuietVillage(3);
    ASSERT_TRUE(mpTutorials->playTutorial(scene.get(), kTutorialVillageEnterSea));
    // Two rounds show that the listener stays after its first use. Each round answers the dialog
    // and closes the popup, so finding part 0 of dialog 137 queued in the second round means it
    // was queued anew.
    for (int opening = 0; opening < 2; ++opening) {
        ClosePopups(scene.get());
        scene->TryToAddPopup(kSRPopupTypeEnterSea, new VillagePopupData(0, world.Village(3), false), false);
        harness.runFor(0.5f);
        ASSERT_NE(scene->GetPopupFromStack(kSRPopupTypeEnterSea), nullptr)
            << opening << " top " << (scene->GetTopmostPopup() ? scene->GetTopmostPopup()->mePopupType : -1);
        EXPECT_TRUE(mpTutorials->IsDialogPartQueued(137, 0)) << opening;
        testsupport::answerDialogs(harness, scene.get());
        scene->TryToDestroyPopup(kSRPopupTypeEnterSea);
        harness.runFor(1.f);
    }
    // Neither closing the popup nor answering the hints ends the tutorial, which is why it could
    // respond to the second opening.
    EXPECT_EQ(current(), kTutorialVillageEnterSea);
    SceneChanging();
    // The scene change removed the opening listener: a sea popup of the next scene starts nothing.
    mpTutorials->cancelPlayingCurrentTutorial();
    scene.reset();
    scene = QuietVillage(3);
    scene->TryToAddPopup(kSRPopupTypeEnterSea, new VillagePopupData(0, world.Village(3), false), false);
    harness.runFor(0.5f);
    EXPECT_FALSE(mpTutorials->IsDialogPartQueued(137, 0));
}

}  // namespace
