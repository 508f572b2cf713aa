// The board tutorials: the first field board's message, the first completed grass and wood
// challenges, the rake, long chains, the hoe on the last move, the sea board's island and ship
// moves, the first resource, the tools, the first coin and the pirates. A step that runs later
// acts on its board only while no scene change has come since it was set up.

#include "board/Board.h"
#include "board/BoardState.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "engine/actions/Actions.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/TimeFlowBar.h"
#include "modes/sea/SeaBoard.h"
#include "notifications/TutorialScripts.h"
#include "profile/Profile.h"
#include "ui/popups/MessagePopup.h"
#include "village/definition/VillageDefinition.h"

namespace tutorialscripts {
namespace {
// Tests whether the moment for a tutorial has come, starts its dialog, popup, hint or wait, and
// leaves the finishing to a later callback. A script whose conditions do not hold returns false
// before it shows anything. Callbacks that need the board again either carry its pointer together
// with the scene-change count and pass both through SameBoard, or look the running scene up
// afresh. Where a wait must not outlive its scene, a second wait on the scene change removes it by
// its handle. AddBoardScripts enters the functions in the table by tutorial type, which is how
// code outside reaches them.
constexpr int kGrassDialog = 5;
constexpr int kWoodDialog = 6;
constexpr int kRakeDialog = 7;
constexpr int kLongChainsDialog = 10;
constexpr int kHoeDialog = 11;
constexpr int kRake = 1003;
constexpr int kFirstResourceDialog = 22;
constexpr int kNoMoreToolsDialog = 115;
constexpr int kToolDescriptionDialog = 116;
constexpr int kFirstCoinDialog = 49;
constexpr int kToolsVillage = 2;
constexpr int kPiratesVillage = 5;

// Asks for the tutorial's message popup, queued when it cannot open now; OK finishes the type.
bool AskForMessage(SRScene* scene, SRPopupType popup, TutorialType type) {
    const bool opened = scene->TryToAddPopup(popup, new MessagePopupData([type] { FinishIfCurrent(type); }), true);
    // A queued message counts as asked for: its OK callback is already attached and finishes the
    // type whenever the popup gets its turn. Testing the first result alone would report failure
    // for a message that is still to come.
    return opened || scene->HasPopupInQueue(popup);
}

bool BoardFields(TutorialManager&, const TutorialManager::Scenes& scenes) {
    if (!scenes.board || !AskForMessage(scenes.board, kSRPopupTypeFieldTutorial, kTutorialBoardFields)) return false;
    // Reached only when the message has opened or is queued, so a refused popup causes no save.
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    return true;
}

// Has no condition of its own on the scene or the board; the result is whatever PlayDialogThen
// reports.
bool ChallengeCompletedGrass(TutorialManager& manager, const TutorialManager::Scenes&) {
    return manager.PlayDialogThen(kGrassDialog, [] { FinishIfCurrent(kTutorialChallengeCompletedGrass); });
}

bool ChallengeCompletedWood(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const TimeFlowBar* bar = scenes.board ? scenes.board->GetTimeFlowBar() : nullptr;
    // The dialog needs at least 2 left on the bar: with 2 it plays, with 1 or 0 the script returns
    // false. A scene without a board or without a bar is refused by the same line.
    if (!bar || bar->GetTimeLeft() <= 1) return false;
    return manager.PlayDialogThen(kWoodDialog, [] { FinishIfCurrent(kTutorialChallengeCompletedWood); });
}

// Gives null when the running scene is not a board, so callers can use it both to fetch the
// inventory and to ask whether the player is still on a board.
BoardInventoryNode* RunningInventory() {
    const auto* board = dynamic_cast<BoardScene*>(SRScene::GetRunningSRScene());
    return board ? board->GetInventory() : nullptr;
}

// Runs in three stages: the dialog, then a hint on the rake, then the touch that finishes the
// type. If the board is left before the touch, nothing here finishes it.
bool BoardRake(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.board) return false;
    return manager.PlayDialogThen(kRakeDialog, [] {
        BoardInventoryNode* inventory = RunningInventory();
        // Left the board meanwhile: no hint, the next board scene plays the tutorial again.
        if (!inventory) return;
        // The callback ignores its bool, so either value ends the hint and finishes the tutorial.
        inventory->SuggestUsingTool(kRake, [inventory](bool) {
            // The node is looked up again: the touch may come after its scene has gone.
            if (RunningInventory() != inventory) return;
            inventory->StopSuggesting();
            FinishIfCurrent(kTutorialBoardRake);
        });
    });
}

// Shows nothing: the type is finished by an action on the scene, after this call has returned
// true. The zero delay puts the finish in the scene's action processing instead of inside the
// script's own start.
bool BoardLongChains(TutorialManager&, const TutorialManager::Scenes& scenes) {
    if (scenes.scene)
        scenes.scene->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.f), engine::CallFunc::create([] { FinishIfCurrent(kTutorialBoardLongChains); }),
            nullptr));
    return true;
}

bool BoardLongChainsGrain(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.board) return false;
    return manager.PlayDialogThen(kLongChainsDialog, [] { FinishIfCurrent(kTutorialBoardLongChainsGrain); });
}

bool BoardOneMoveLeftHoe(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.board) return false;
    return manager.PlayDialogThen(kHoeDialog, [] { FinishIfCurrent(kTutorialBoardOneMoveLeftHoe); });
}

// The message comes first and the ship is touched only once it has opened or is queued. A refused
// message therefore leaves the ship as it was.
bool BoardSeaIslandMoves(TutorialManager&, const TutorialManager::Scenes& scenes) {
    if (!scenes.board || !AskForMessage(scenes.board, kSRPopupTypeSeaIslandMovesTutorial, kTutorialBoardSeaIslandMoves))
        return false;
    // The ship stays disabled until an island chain is collected: no later tutorial gives it back.
    // A board with no island move to make keeps its ship, which is then its only move.
    if (auto* sea = dynamic_cast<SeaBoard*>(scenes.board->GetBoard()); sea && sea->CanPerformIslandMoves(nullptr))
        sea->SetIsShipDisabled(true);
    return true;
}
// The board a step set up in `changes` acts on: null once the scene has changed (a board asks for
// its tutorials while it enters, before it is the running scene).
BoardScene* SameBoard(BoardScene* board, int32_t changes) {
    // Compares counts and never reads through the pointer, so it can be asked about a board that
    // no longer exists. With a count of 7 at set-up, a call at 7 gives the board back and a call
    // at 8 gives null, whichever scene is running by then.
    return changes == TutorialManager::SceneChanges() ? board : nullptr;
}

// Returns true before any message is visible. The path is: board ready for input, one step of the
// scene's actions, the dialogs over, then the popup. The board may go away between these stages,
// so both lambdas check the count again instead of relying on an earlier check.
bool BoardSeaShipMoves(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    BoardScene* board = scenes.board;
    if (!board) return false;
    const int32_t changes = TutorialManager::SceneChanges();
    auto message = [board, changes] {
        if (BoardScene* same = SameBoard(board, changes))
            same->TryToAddPopup(kSRPopupTypeSeaShipMovesTutorial,
                                new MessagePopupData([] { FinishIfCurrent(kTutorialBoardSeaShipMoves); }), true);
    };
    // A frame later, so that the move's own notices are queued before the message waits for them.
    auto nextFrame = [board, changes, message] {
        // The action is run by the board itself, so the board has to be checked before the call,
        // not only inside the delayed function.
        if (BoardScene* same = SameBoard(board, changes))
            same->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.f), engine::CallFunc::create([message] {
                                             // AfterTheDialogs receives the message as a callback,
                                             // and that callback makes its own SameBoard check
                                             // because a scene change may come while dialogs are
                                             // still playing.
                                             if (TutorialManager* tutorials = TutorialManager::GetInstance())
                                                 tutorials->AfterTheDialogs(message);
                                         }),
                                         nullptr));
    };
    const Board* cells = board->GetBoard();
    // A board already waiting for input has no move in progress, so there may be no clean-up event
    // to wait for and the step starts at once. In any other state, or with no board object, the
    // event starts it.
    if (cells && cells->GetState() == BOARD_STATE_WAITING_FOR_INPUT) {
        nextFrame();
    } else {
        manager.Wait({kVRNEventBoardCleanedAfterMove}, [nextFrame](const VRNEvent*) {
            nextFrame();
            // True ends the wait, so later moves do not ask for the message again.
            return true;
        });
    }
    return true;
}

// Plays the dialog, then points at the resource harvested last, and finishes on whichever comes
// first: the bubble appearing, a puzzle being chained or the scene changing.
bool BoardFieldsFirstResource(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    BoardScene* board = scenes.board;
    if (!board || board->HasAnyActivePopups()) return false;
    const TimeFlowBar* bar = board->GetTimeFlowBar();
    // The same limit as in the wood challenge, written the other way round: 2 left is enough, 1 is
    // not.
    if (!bar || bar->GetTimeLeft() < 2) return false;
    if (!board->GetBoard() || board->GetBoard()->HasAnyRecentlyDiscoveredPuzzles()) return false;
    const int resource = board->GetLastHarvestedResource();
    // -1 means that there is no harvested resource to point at. The value is read before the
    // dialog and captured, so the hint names the resource that was current when the tutorial
    // started.
    if (resource == -1) return false;
    const int32_t changes = TutorialManager::SceneChanges();
    return manager.PlayDialogThen(kFirstResourceDialog, [board, changes, resource] {
        TutorialManager* tutorials = TutorialManager::GetInstance();
        BoardScene* same = SameBoard(board, changes);
        VillageInventoryInfoNode* info = same && same->GetInventory() ? same->GetInventory()->GetInfoNode() : nullptr;
        // Another kind of inventory: the dialog was all, and the tutorial stays current.
        if (!tutorials || !info) return;
        info->SuggestTouchingResource(resource);
        // Looks the info node up again through the board on each call instead of keeping the
        // pointer found above. After a scene change it does nothing.
        auto stopHint = [board, changes] {
            BoardScene* still = SameBoard(board, changes);
            if (VillageInventoryInfoNode* node =
                    still && still->GetInventory() ? still->GetInventory()->GetInfoNode() : nullptr)
                node->StopSuggestingTouchingResource();
        };
        // This handle also serves as the mark that the tutorial is still open. The two waits below
        // finish the type only if they are the ones to remove it, so one ending cannot be followed
        // by a second.
        TutorialListener::Handle bubble =
            tutorials->Wait({kVRNEventPuzzleToResourceBubbleAppeared}, [stopHint](const VRNEvent*) {
                stopHint();
                FinishIfCurrent(kTutorialBoardFieldsFirstResource);
                return true;
            });
        tutorials->Wait({kVRNEventPuzzleChained}, [bubble, stopHint](const VRNEvent*) {
            // If the bubble came first, its wait has already ended and the removal fails, so this
            // wait just ends. Otherwise the chain takes over the bubble's work: it stops the hint
            // and finishes the type.
            if (TutorialManager::RemoveIfRegistered(bubble)) {
                stopHint();
                FinishIfCurrent(kTutorialBoardFieldsFirstResource);
            }
            return true;
        });
        tutorials->Wait({kVRNEventSceneChanging}, [bubble](const VRNEvent*) {
            // Leaving the scene also counts as finishing, but stopHint is not called, as the hint
            // belongs to the scene being left.
            if (TutorialManager::RemoveIfRegistered(bubble)) FinishIfCurrent(kTutorialBoardFieldsFirstResource);
            return true;
        });
    });
}

// Asks the scene, not the board, for its village, so this is not limited to board scenes. A scene
// with no village definition is refused.
bool BoardFieldsNoMoreTools(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const VillageDefinition* village = scenes.scene ? scenes.scene->GetCurrentVillageDefinition() : nullptr;
    if (!village || village->GetVillageID() != kToolsVillage) return false;
    return manager.PlayDialogThen(kNoMoreToolsDialog, [] { FinishIfCurrent(kTutorialBoardFieldsNoMoreTools); });
}

bool BoardFieldsToolDescription(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    BoardScene* board = scenes.board;
    const VillageDefinition* village = board ? board->GetCurrentVillageDefinition() : nullptr;
    // Needs a farm visit count of exactly 0 in village 2; a count of 1 already returns false.
    if (!village || village->GetVillageID() != kToolsVillage || village->miFarmVisits != 0) return false;
    const int32_t changes = TutorialManager::SceneChanges();
    return manager.PlayDialogThen(kToolDescriptionDialog, [board, changes] {
        TutorialManager* tutorials = TutorialManager::GetInstance();
        BoardScene* same = SameBoard(board, changes);
        BoardInventoryNode* inventory = same ? same->GetInventory() : nullptr;
        // The dialog ended in another scene: no hint, the tutorial stays current.
        if (!tutorials || !inventory) return;
        // The callback is empty on purpose of the flow below: touching the hint finishes nothing,
        // and the type ends only when the info node has changed into the tool's description.
        inventory->SuggestSeeingToolsDescription(kRake, [](bool) {});
        TutorialListener::Handle described =
            tutorials->Wait({kVRNEventInventoryInfoNodeChangedIntoToolDescription}, [board, changes](const VRNEvent*) {
                // Only the hint depends on the board being the same; the type is finished either
                // way.
                if (BoardScene* still = SameBoard(board, changes))
                    if (BoardInventoryNode* node = still->GetInventory()) node->StopSuggesting();
                FinishIfCurrent(kTutorialBoardFieldsToolDescription);
                return true;
            });
        tutorials->Wait({kVRNEventSceneChanging}, [described](const VRNEvent*) {
            // Unlike the first resource tutorial, a scene change here drops the wait without
            // finishing, so the tutorial stays current.
            TutorialManager::RemoveIfRegistered(described);
            return true;
        });
    });
}

// Shared by the immediate path and the delayed one, so both play the same dialog and finish the
// same type.
bool PlayFirstCoinDialog(TutorialManager& manager) {
    return manager.PlayDialogThen(kFirstCoinDialog, [] { FinishIfCurrent(kTutorialBoardFarmFirstCoin); });
}

bool BoardFarmFirstCoin(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.scene) return false;
    if (!scenes.scene->HasAnyActivePopups() && !scenes.scene->HasAnyPopupInQueue()) return PlayFirstCoinDialog(manager);
    // The dialog waits for the last popup to go.
    TutorialListener::Handle destroyed = manager.Wait({kVRNEventPopupDestroyed}, [](const VRNEvent*) {
        const SRScene* running = SRScene::GetRunningSRScene();
        if (running && (running->HasAnyActivePopups() || running->HasAnyPopupInQueue())) return false;
        if (TutorialManager* tutorials = TutorialManager::GetInstance()) PlayFirstCoinDialog(*tutorials);
        return true;
    });
    // Without this removal the wait would live on into the next scene, and a popup destroyed there
    // would start the coin dialog.
    manager.Wait({kVRNEventSceneChanging}, [destroyed](const VRNEvent*) {
        TutorialManager::RemoveIfRegistered(destroyed);
        return true;
    });
    return true;
}

bool OnSea(const TutorialManager::Scenes& scenes) {
    return scenes.board && scenes.board->GetBoardMode() == kBoardModeSea;
}

// Reads the village from the profile, while the tool tutorials read it from the scene's
// definition. A missing profile counts as being elsewhere.
bool InPiratesVillage() {
    const Profile* profile = Profile::GetInstance();
    return profile && profile->CurrentVillage == kPiratesVillage;
}

bool FirstPirateInVillage5(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    // The dialog call stands last, so short-circuiting keeps it from running unless the village
    // and the sea board both match.
    return InPiratesVillage() && OnSea(scenes) && manager.PlayDialogOnce(174, kTutorialFirstPirateInVillage5);
}

// Accepts a board of any mode in village 5, whereas the first pirate there needs the sea board.
bool KilledPirateBossInVillage5(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    return InPiratesVillage() && scenes.board && manager.PlayDialogOnce(191, kTutorialKilledPirateBossInVillage5);
}

// This script and the two after it check the sea board but not the village; they differ in dialog
// and type.
bool BoardSeaFirstPirate251(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    return OnSea(scenes) && manager.PlayDialogOnce(169, kTutorialBoardSeaFirstPirate251);
}

bool BoardSeaFirstPirate252(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    return OnSea(scenes) && manager.PlayDialogOnce(180, kTutorialBoardSeaFirstPirate252);
}

bool BoardSeaFirstPirate253(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    return OnSea(scenes) && manager.PlayDialogOnce(183, kTutorialBoardSeaFirstPirate253);
}
}  // namespace

// Assigns by key, so the order of the lines does not matter and filling the table twice gives the
// same entries. A script left out here is never reached, since the functions are local to this
// namespace block.
void AddBoardScripts(Table& table) {
    table[kTutorialBoardFields] = &BoardFields;
    table[kTutorialChallengeCompletedGrass] = &ChallengeCompletedGrass;
    table[kTutorialChallengeCompletedWood] = &ChallengeCompletedWood;
    table[kTutorialBoardRake] = &BoardRake;
    table[kTutorialBoardLongChains] = &BoardLongChains;
    table[kTutorialBoardLongChainsGrain] = &BoardLongChainsGrain;
    table[kTutorialBoardOneMoveLeftHoe] = &BoardOneMoveLeftHoe;
    table[kTutorialBoardSeaIslandMoves] = &BoardSeaIslandMoves;
    table[kTutorialBoardSeaShipMoves] = &BoardSeaShipMoves;
    table[kTutorialBoardFieldsFirstResource] = &BoardFieldsFirstResource;
    table[kTutorialBoardFieldsNoMoreTools] = &BoardFieldsNoMoreTools;
    table[kTutorialBoardFieldsToolDescription] = &BoardFieldsToolDescription;
    table[kTutorialBoardFarmFirstCoin] = &BoardFarmFirstCoin;
    table[kTutorialFirstPirateInVillage5] = &FirstPirateInVillage5;
    table[kTutorialKilledPirateBossInVillage5] = &KilledPirateBossInVillage5;
    table[kTutorialBoardSeaFirstPirate251] = &BoardSeaFirstPirate251;
    table[kTutorialBoardSeaFirstPirate252] = &BoardSeaFirstPirate252;
    table[kTutorialBoardSeaFirstPirate253] = &BoardSeaFirstPirate253;
}
}  // namespace tutorialscripts
