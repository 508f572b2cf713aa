// The first village and board tutorials played by the real tutorial manager in the sample world's
// village 1 and its boards: what each script starts, refuses, queues and finishes, and what the
// player sees of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/DialogTaps.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "modes/entry/EnterFieldPopup.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/TimeFlowBar.h"
#include "modes/sea/SeaBoard.h"
#include "notifications/TutorialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "tests/notifications/TutorialScriptsSupport.h"
#include "ui/FingerPointer.h"
#include "ui/popups/MessagePopup.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {
using tutorialtest::TutorialScriptsTest;

/// Keeps the tier and flag of every event 35.
class TierLog : public VRNEventListener {
public:
    // Listens from its construction on, so what was sent earlier is not in the list. The test
    // creates it just before the tap and can then expect exactly one entry.
    TierLog() { RegisterEvents(); }
    void RegisterEvents() override { registerListener(this, kVRNEventChangeChallangeTier); }
    bool HandleEvent(const VRNEvent* event) override {
        // An event whose data is not a Vec2 is skipped instead of being read wrongly. The tier is
        // in x and the flag in y, so (1001, 1) is tier 1001 with the flag set.
        if (const auto* data = event->GetDataAs<VRNEventData<engine::Vec2>>()) mvTiers.push_back(data->value);
        return false;
    }
    std::vector<engine::Vec2> mvTiers;
};

// ---- village scripts ---------------------------------------------------------------------------------

TEST_F(TutorialScriptsTest, TheBoatWaitsForItsTapAcrossVisitsThenCollectsEnablesTheTierSavesAndFinishes) {
    auto scene = Enter(1);
    EXPECT_EQ(current(), kTutorialVillageShipBonusDrop) << "a fresh profile plays its first tutorial";
    ASSERT_NE(Finger(*scene), nullptr);

    // Left without a tap: current still, and the hint again in the next visit.
    scene.reset();
    // The old handle was released first; otherwise the first village would live on until the
    // second had finished its entry.
    scene = Enter(1);
    EXPECT_EQ(current(), kTutorialVillageShipBonusDrop);
    EXPECT_FALSE(played(kTutorialVillageShipBonusDrop));
    ASSERT_NE(Finger(*scene), nullptr);

    TierLog tiers;
    EntityGraphicalRepresentation* boat = Building(*scene, 120);
    ASSERT_NE(boat, nullptr);
    // The amount before the tap is the base of the later check, so the test holds whatever the
    // profile starts with: from 0 rakes it expects 2, from 3 it expects 5.
    const int rakes = Profile::GetInstance()->GetToolQuantity(1003);
    const engine::Rect box = boat->getBoundingBox();
    // The boat's box is in the map sprite's coordinates, and the tap needs world ones, hence the
    // conversion of the box's middle.
    testsupport::tap(scene->GetMapSprite()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY())));
    harness.runFor(3.f);
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialVillageShipBonusDrop), 1);
    ASSERT_EQ(tiers.mvTiers.size(), 1u);
    EXPECT_EQ(tiers.mvTiers[0], engine::Vec2(1001.f, 1.f));
    EXPECT_EQ(Profile::GetInstance()->GetToolQuantity(1003), rakes + 2) << "the boat's drops are collected";
    // Checked after three seconds of running, so a cloud transaction begun by the tutorial must
    // have ended by then and not stay open.
    EXPECT_FALSE(CloudSaveManager::GetInstance()->isAnyTransactionInProgress());

    // The build hint follows from the queue, saved as it starts, and ends, counted, with the scene.
    EXPECT_EQ(current(), kTutorialVillageBuildCamp);
    EXPECT_NE(villagetest::VillageWorld::Stored(TutorialManager::kDocumentName).find("\"meCurrentTutorial\": 2"),
              std::string::npos);
    // The event alone ends and counts the build hint. The boat's tutorial behaves the other way:
    // leaving the village kept it current and uncounted.
    SceneChanging();
    EXPECT_TRUE(played(kTutorialVillageBuildCamp));
}

TEST_F(TutorialScriptsTest, PictureTheFingerOnTheBoat) {
    auto scene = Enter(1, 2.f);
    auto* finger = dynamic_cast<FingerPointer*>(Finger(*scene));
    ASSERT_NE(finger, nullptr);
    EntityGraphicalRepresentation* boat = Building(*scene, 120);
    ASSERT_NE(boat, nullptr);
    auto picture = testsupport::screenshotRunningScene("village_tutorial_ship");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(tutorialtest::ShowsHand(*picture, *finger));
    // The finger stands on the boat's slot.
    const MapSlotDefinition* slot = nullptr;
    // The slot is found by the building's own pointer, which matches the boat tapped on even if
    // another slot should hold the same entity.
    for (const auto& [id, candidate] : scene->GetSlotsByID())
        if (candidate->mpBuilding == boat) slot = candidate;
    ASSERT_NE(slot, nullptr);
    const engine::Vec2 fingerInMap = finger->getPosition();
    // The finger may be off the slot by less than half the boat's width to either side, so under
    // 50 for a width of 100. Its height must lie between the slot's position and the boat's height
    // above it.
    EXPECT_LT(std::abs(fingerInMap.x - slot->mPosition.x), boat->getContentSize().width / 2);
    EXPECT_GT(fingerInMap.y, slot->mPosition.y);
    EXPECT_LT(fingerInMap.y, slot->mPosition.y + boat->getContentSize().height);
}

TEST_F(TutorialScriptsTest, EnterFields2WaitsForEnterFieldsAndTheSignpostForAVillageWithoutOne) {
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1]]}");
    auto scene = Enter(1);
    ASSERT_EQ(current(), kTutorialNone);
    mpTutorials->tryToPlayTutorial(scene.get(), kTutorialVillageEnterFields2);
    EXPECT_EQ(current(), kTutorialNone) << "type 3 not played yet";
    // A refused request is kept in the queue. This entry stays there to the end of the test, ahead
    // in time of the signpost's request.
    EXPECT_TRUE(queued(kTutorialVillageEnterFields2));

    VillageDefinition* village = scene->GetCurrentVillageDefinition();
    // This is a local copy: the village sees entity 169 come and go only through
    // SetEntitiesQuantities, which is why it is called after each change.
    auto quantities = village->GetEntitiesQuantities();
    quantities[169] = 1;
    village->SetEntitiesQuantities(quantities);
    // Returns true although nothing starts, because the request was queued; the checks on current
    // and queued tell what really happened.
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene.get(), kTutorialVillageSignpost));
    EXPECT_EQ(current(), kTutorialNone) << "the old signpost stands";
    EXPECT_TRUE(queued(kTutorialVillageSignpost));
    quantities.erase(169);
    village->SetEntitiesQuantities(quantities);
    // Two types wait now, and the one asked for first still cannot start. The call has to pass
    // over it and start the signpost, without dropping the blocked one from the queue.
    EXPECT_TRUE(mpTutorials->tryToPlayQueuedTutorial(scene.get()));
    EXPECT_EQ(current(), kTutorialVillageSignpost);
    EXPECT_TRUE(queued(kTutorialVillageEnterFields2)) << "still waiting for type 3";
}

// The signpost's tutorial ends with the village's rename, and only once the old signpost is built
// and pointed at: a rename before, or the kingdom's name, leaves it current.
TEST_F(TutorialScriptsTest, TheSignpostTutorialEndsWithTheVillagesRenameAfterTheSignpostIsBuilt) {
    struct Case {
        const char* name;
        bool bought;
        VRNEventType renamed;
        bool finished;
    };
    // Each of the first two cases lacks one condition, the built signpost or the right kind of
    // rename. Only the third has both, so a script that checked just one of them would fail here.
    for (const Case& c : std::vector<Case>{{"renamed before it is built", false, kVRNEventVillageNameChanged, false},
                                           {"the kingdom renamed", true, kVRNEventKingdomNameChanged, false},
                                           {"the village renamed", true, kVRNEventVillageNameChanged, true}}) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, so that neither a count nor a current tutorial from the
        // case before carries over.
        Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1]]}");
        auto scene = Enter(1);
        ASSERT_EQ(current(), kTutorialNone);
        ASSERT_TRUE(mpTutorials->playTutorial(scene.get(), kTutorialVillageSignpost));
        ASSERT_EQ(current(), kTutorialVillageSignpost);
        EntityDefinition* signpost = Config::GetInstance()->GetEntityDefinition(169);
        ASSERT_NE(signpost, nullptr);
        // The building is reported by the event that ends the build mode, with the signpost's
        // definition as its data; nothing is really built in the village.
        if (c.bought)
            sendEvent(new VRNEvent("built", kVRNEventBuildModeEnded, new VRNEventData<EntityDefinition*>(signpost)));
        harness.runFor(0.5f);
        EXPECT_EQ(current(), kTutorialVillageSignpost) << "the building alone ends nothing";
        sendEvent(new VRNEvent("renamed", c.renamed));
        harness.runFor(0.5f);
        EXPECT_EQ(played(kTutorialVillageSignpost), c.finished);
        EXPECT_EQ(current(), c.finished ? kTutorialNone : kTutorialVillageSignpost);
        // The handle goes before Leave so that the village is destroyed here, before the next case
        // replaces the manager.
        scene.reset();
        Leave();
    }
}

// Adds the opening of the field popup, which the rune tutorial needs on the scene before it can
// start.
class RuneFieldTest : public TutorialScriptsTest {
protected:
    // Removes a level-up popup first, so that it does not hold the field popup back. Gives null if
    // after half a second the popup is not in the stack, so callers check the result before they
    // go on.
    EnterFieldPopup* Open(VillageScene* scene) {
        scene->TryToDestroyPopup(kSRPopupTypeLevelUp);
        scene->TryToAddPopup(kSRPopupTypeEnterField, new VillagePopupData(0, world.Village(1), false), false);
        harness.runFor(0.5f);
        return dynamic_cast<EnterFieldPopup*>(scene->GetPopupFromStack(kSRPopupTypeEnterField));
    }
};

TEST_F(RuneFieldTest, ADialogEndingAfterThePopupClosedLeavesItCurrentWithoutAHint) {
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1]]}");
    auto scene = Enter(1);
    EXPECT_FALSE(mpTutorials->playTutorial(scene.get(), kTutorialVillageEnterFieldsForRune)) << "no field popup";
    ASSERT_NE(Open(scene.get()), nullptr);
    ASSERT_TRUE(mpTutorials->playTutorial(scene.get(), kTutorialVillageEnterFieldsForRune));
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(8, 0));
    // The popup is closed while the dialog is still waiting, before there is a hint. Closing it
    // therefore cancels nothing, and the dialog's end later finds no popup to show a hint on.
    scene->TryToDestroyPopup(kSRPopupTypeEnterField);
    harness.runFor(0.5f);
    // The dialog outlives the popup and is still answered once, yet its end neither finishes nor
    // cancels the tutorial.
    EXPECT_EQ(testsupport::answerDialogs(harness, scene.get()), 1);
    EXPECT_EQ(current(), kTutorialVillageEnterFieldsForRune);
    EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypeEnterField), nullptr);
}

TEST_F(RuneFieldTest, TheDeclinedRuneHintCancels) {
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1]]}");
    auto scene = Enter(1);
    EnterFieldPopup* popup = Open(scene.get());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(mpTutorials->playTutorial(scene.get(), kTutorialVillageEnterFieldsForRune));
    // Here the dialog is answered while the popup is open, so the hint is already waiting when the
    // popup goes. That order is the whole difference from the test above, where the tutorial stays
    // current.
    EXPECT_EQ(testsupport::answerDialogs(harness, scene.get()), 1);
    EXPECT_EQ(current(), kTutorialVillageEnterFieldsForRune) << "the hint waits for the runes";
    scene->TryToDestroyPopup(kSRPopupTypeEnterField);
    harness.runFor(0.5f);
    EXPECT_EQ(current(), kTutorialNone);
    // A cancel differs from a finish, which would count the type, and from a refusal, which would
    // queue it: neither trace is left.
    EXPECT_FALSE(played(kTutorialVillageEnterFieldsForRune));
    EXPECT_FALSE(queued(kTutorialVillageEnterFieldsForRune));
}

// ---- board scripts -----------------------------------------------------------------------------------

TEST_F(TutorialScriptsTest, TheFieldMessageQueuesBehindItsPopupAndOkFinishesThenLongChainsCountsOneFrameLater) {
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1]]}");
    BoardScene* board = Board();
    ASSERT_EQ(current(), kTutorialBoardFields);
    auto* message = dynamic_cast<MessagePopup*>(board->GetPopupFromStack(kSRPopupTypeFieldTutorial));
    ASSERT_NE(message, nullptr);
    // Asked again while its popup stands: queued behind it, and the script starts.
    EXPECT_TRUE(run(kTutorialBoardFields, board, board));
    EXPECT_TRUE(board->HasPopupInQueue(kSRPopupTypeFieldTutorial));
    EXPECT_TRUE(run(kTutorialBoardSeaIslandMoves, board, board)) << "a field board: no ship to touch";

    // Calls the button's handler directly, so the result does not depend on where the button is
    // drawn.
    message->OnOkClicked();
    EXPECT_TRUE(played(kTutorialBoardFields));
    EXPECT_EQ(current(), kTutorialNone);
    // Long chains shows nothing and counts one frame after its start.
    ASSERT_TRUE(mpTutorials->playTutorial(board, kTutorialBoardLongChains));
    EXPECT_EQ(current(), kTutorialBoardLongChains);
    EXPECT_FALSE(played(kTutorialBoardLongChains));
    // Right after the start the type is current but not counted. Two steps are run to be past the
    // frame in which the count is made.
    harness.step();
    harness.step();
    EXPECT_TRUE(played(kTutorialBoardLongChains));
    EXPECT_EQ(current(), kTutorialNone);
}

TEST_F(TutorialScriptsTest, TheSeaMessageAsksForItsPopupAndDisablesTheShipForGood) {
    // Three island moves are what matters here: the board can be played without the ship, so the
    // script may disable it. With none, as in the next test, the ship stays enabled.
    BoardScene* board = SeaBoardWithCargo(5, 3);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(current(), kTutorialBoardSeaIslandMoves);
    auto* sea = dynamic_cast<SeaBoard*>(board->GetBoard());
    ASSERT_NE(sea, nullptr);
    EXPECT_TRUE(sea->IsShipDisabled());
    // Either place will do, since the popup may have to wait behind another one; the test only
    // asks that it was requested.
    EXPECT_TRUE(board->GetPopupFromStack(kSRPopupTypeSeaIslandMovesTutorial) ||
                board->HasPopupInQueue(kSRPopupTypeSeaIslandMovesTutorial));
    // Finished through the manager, without the popup's button, to show that the end of the
    // tutorial itself does not enable the ship again.
    mpTutorials->finishPlayingCurrentTutorial();
    EXPECT_TRUE(sea->IsShipDisabled()) << "no script gives the ship back";
}

TEST_F(TutorialScriptsTest, TheSeaMessageLeavesTheShipToABoardWithNoIslandMove) {
    // Cargo for the ship only: the ship is the board's only move.
    BoardScene* board = SeaBoardWithCargo(5, 0);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(current(), kTutorialBoardSeaIslandMoves);
    auto* sea = dynamic_cast<SeaBoard*>(board->GetBoard());
    ASSERT_NE(sea, nullptr);
    // The precondition of the case: with no island move to make, disabling the ship would leave
    // the player without any move.
    ASSERT_FALSE(sea->CanPerformIslandMoves(nullptr));
    EXPECT_FALSE(sea->IsShipDisabled());
    // The board must be ready for a move, not merely have its ship enabled, or the player would
    // still be stuck behind the message.
    EXPECT_EQ(sea->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    mpTutorials->finishPlayingCurrentTutorial();
    EXPECT_FALSE(sea->IsShipDisabled());
}

TEST_F(TutorialScriptsTest, DialogScriptsRefuseWithoutTheirDialogOrBoard) {
    // With these four types counted and no rake in the inventory, the board's entry starts
    // nothing, so the refusals below are not caused by another tutorial being current.
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1]]}");
    BoardScene* board = Board();
    ASSERT_EQ(current(), kTutorialNone);
    // Every part of dialog 5 waits already: nothing is queued, the type is.
    ASSERT_TRUE(mpTutorials->playDialog(Config::GetInstance()->GetDialogDefinition(5), -1, true, nullptr, nullptr));
    // True stands for a queued request here; the script itself had no dialog part left to add.
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(board, kTutorialChallengeCompletedGrass));
    EXPECT_EQ(current(), kTutorialNone);
    EXPECT_TRUE(queued(kTutorialChallengeCompletedGrass));
    // The wood dialog needs more than one move left.
    TimeFlowBar* bar = board->GetTimeFlowBar();
    ASSERT_NE(bar, nullptr);
    // Leaves exactly one move, the highest number at which the wood dialog still refuses: with a
    // maximum of 10, 9 are used up.
    bar->Reset(bar->GetMaxTime() - 1, bar->GetMaxTime(), 0, 0, 0, bar->GetMovesMultiplier(), bar->GetSeasonsLengths(),
               {}, bar->GetCurrentSeason());
    ASSERT_EQ(bar->GetTimeLeft(), 1);
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(board, kTutorialChallengeCompletedWood));
    EXPECT_EQ(current(), kTutorialNone);
    EXPECT_TRUE(queued(kTutorialChallengeCompletedWood));
    // Off a board, the board's dialogs refuse.
    board = nullptr;
    auto scene = Enter(1);
    // The scripts are called directly with a village but no board in their context, so each false
    // comes from the script and not from the manager's queue or counts.
    for (TutorialType type : {kTutorialChallengeCompletedWood, kTutorialBoardRake, kTutorialBoardLongChainsGrain,
                              kTutorialBoardOneMoveLeftHoe, kTutorialBoardFields, kTutorialBoardSeaIslandMoves})
        EXPECT_FALSE(run(type, scene.get(), nullptr, scene.get())) << type;
}

TEST_F(TutorialScriptsTest, TheRakeDialogEndingOffTheBoardShowsNoHintAndTheNextBoardPlaysItAgain) {
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1]]}");
    // The tool has to be unlocked and held for the rake's tutorial to start at the entry. The test
    // above enters a board with the same played counts but without this, and nothing starts.
    Profile::GetInstance()->UnlockTool(1003);
    Profile::GetInstance()->ChangeToolQuantity(1003, 1);
    BoardScene* board = Board();
    ASSERT_EQ(current(), kTutorialBoardRake);
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(7, 0));
    // Entering the village turns the current tutorial back into a queued one, which is what lets
    // the next board start it again.
    auto scene = Enter(1);
    EXPECT_EQ(current(), kTutorialNone) << "refused outside a board";
    EXPECT_TRUE(queued(kTutorialBoardRake));
    // The rake's dialog may still be waiting from the board. Answering it here must not count the
    // tutorial, because its hint was never shown.
    testsupport::answerDialogs(harness, scene.get());
    EXPECT_FALSE(played(kTutorialBoardRake));

    board = Board();
    ASSERT_EQ(current(), kTutorialBoardRake);
    // The dialog is played once more on the new board, exactly once, so nothing of the first
    // visit's is left beside it. Only its end puts the finger on the rake.
    EXPECT_EQ(testsupport::answerDialogs(harness, board), 1);
    BoardInventoryNode* inventory = board->GetInventory();
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(inventory->GetFinger(), nullptr) << "the finger on the rake";
    auto picture = testsupport::screenshotRunningScene("board_tutorial_rake");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(tutorialtest::ShowsHand(*picture, *inventory->GetFinger()));
}

TEST_F(TutorialScriptsTest, TheFieldTutorialAskedInVillageTwoStartsLaterInVillageOne) {
    // Village 2's own dialog on levelling is behind the player.
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [55, 1]]}");
    // A village other than 1 makes the manager keep the request instead of starting it, although
    // it returns true.
    auto scene = Enter(2);
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene.get(), kTutorialBoardFields));
    EXPECT_EQ(current(), kTutorialNone);
    EXPECT_TRUE(queued(kTutorialBoardFields));
    // Board's defaults are a field board of village 1. Nothing is asked for again here, so the
    // tutorial that starts must come from the queue or the entry's own request.
    BoardScene* board = Board();
    EXPECT_EQ(current(), kTutorialBoardFields);
    EXPECT_NE(board->GetPopupFromStack(kSRPopupTypeFieldTutorial), nullptr);
}

}  // namespace
