// The board tutorials: the first field board's message, the first completed grass and wood
// challenges, the rake, long chains, the hoe on the last move and the sea board's island moves.

#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "engine/actions/Actions.h"
#include "modes/BoardInventoryNode.h"
#include "modes/BoardScene.h"
#include "modes/SeaBoard.h"
#include "modes/TimeFlowBar.h"
#include "notifications/TutorialScripts.h"
#include "profile/Profile.h"
#include "ui/popups/MessagePopup.h"

namespace tutorialscripts {
namespace {
constexpr int kGrassDialog = 5;
constexpr int kWoodDialog = 6;
constexpr int kRakeDialog = 7;
constexpr int kLongChainsDialog = 10;
constexpr int kHoeDialog = 11;
constexpr int kRake = 1003;

// Asks for the tutorial's message popup, queued when it cannot open now; OK finishes the type.
bool AskForMessage(SRScene* scene, SRPopupType popup, TutorialType type) {
    const bool opened = scene->TryToAddPopup(popup, new MessagePopupData([type] { FinishIfCurrent(type); }), true);
    return opened || scene->HasPopupInQueue(popup);
}

bool BoardFields(TutorialManager&, const TutorialManager::Scenes& scenes) {
    if (!scenes.board || !AskForMessage(scenes.board, kSRPopupTypeFieldTutorial, kTutorialBoardFields)) return false;
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    return true;
}

bool ChallengeCompletedGrass(TutorialManager& manager, const TutorialManager::Scenes&) {
    return manager.PlayDialogThen(kGrassDialog, [] { FinishIfCurrent(kTutorialChallengeCompletedGrass); });
}

bool ChallengeCompletedWood(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const TimeFlowBar* bar = scenes.board ? scenes.board->GetTimeFlowBar() : nullptr;
    if (!bar || bar->GetTimeLeft() <= 1) return false;
    return manager.PlayDialogThen(kWoodDialog, [] { FinishIfCurrent(kTutorialChallengeCompletedWood); });
}

BoardInventoryNode* RunningInventory() {
    const auto* board = dynamic_cast<BoardScene*>(SRScene::GetRunningSRScene());
    return board ? board->GetInventory() : nullptr;
}

bool BoardRake(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.board) return false;
    return manager.PlayDialogThen(kRakeDialog, [] {
        BoardInventoryNode* inventory = RunningInventory();
        // Left the board meanwhile: no hint, the next board scene plays the tutorial again.
        if (!inventory) return;
        inventory->SuggestUsingTool(kRake, [inventory](bool) {
            // The node is looked up again: the touch may come after its scene has gone.
            if (RunningInventory() != inventory) return;
            inventory->StopSuggesting();
            FinishIfCurrent(kTutorialBoardRake);
        });
    });
}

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

bool BoardSeaIslandMoves(TutorialManager&, const TutorialManager::Scenes& scenes) {
    if (!scenes.board || !AskForMessage(scenes.board, kSRPopupTypeSeaIslandMovesTutorial, kTutorialBoardSeaIslandMoves))
        return false;
    // The ship stays disabled: no later tutorial gives it back.
    if (auto* sea = dynamic_cast<SeaBoard*>(scenes.board->GetBoard())) sea->SetIsShipDisabled(true);
    return true;
}
}  // namespace

void AddBoardScripts(Table& table) {
    table[kTutorialBoardFields] = &BoardFields;
    table[kTutorialChallengeCompletedGrass] = &ChallengeCompletedGrass;
    table[kTutorialChallengeCompletedWood] = &ChallengeCompletedWood;
    table[kTutorialBoardRake] = &BoardRake;
    table[kTutorialBoardLongChains] = &BoardLongChains;
    table[kTutorialBoardLongChainsGrain] = &BoardLongChainsGrain;
    table[kTutorialBoardOneMoveLeftHoe] = &BoardOneMoveLeftHoe;
    table[kTutorialBoardSeaIslandMoves] = &BoardSeaIslandMoves;
}
}  // namespace tutorialscripts
