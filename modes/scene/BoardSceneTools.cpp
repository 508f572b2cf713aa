// The board scene's tool use: whether a tool can act, reading and running its actions, paying for
// it once it has acted, and the banner that slides in while it works.

#include <algorithm>
#include <climits>
#include <vector>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/GameRuleset.h"
#include "board/Puzzle.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionDesc.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/BoardSceneEvents.h"
#include "modes/scene/TimeFlowBar.h"
#include "notifications/ToolNotification.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

namespace {

constexpr float kBannerSlideSeconds = 0.2f;

// Takes the raw float parameter, so a caller can hand over mfParam1 or mfParam2 as it stands. The
// result is null without a Config, so callers test it before use.
PuzzleDefinition* ActiveTileOfGroup(float group) {
    Config* config = Config::GetInstance();
    return config ? config->GetGlobalPuzzleDefinitionFromGroup(ActionWholeParameter(group)) : nullptr;
}

bool MayBeTargetOf(const Puzzle* puzzle, int actionType) {
    return puzzle && puzzle->GetDefinition() &&
           puzzle->GetDefinition()->CanBeTargetOfToolAction(static_cast<VRNEventType>(actionType));
}

// Tiles join the tool's collection list once, however many of its actions name them.
bool JoinAll(std::vector<Puzzle*>& list, const std::vector<Puzzle*>& tiles) {
    for (Puzzle* tile : tiles)
        if (std::find(list.begin(), list.end(), tile) == list.end()) list.push_back(tile);
    // Reports whether there were tiles to join, not whether the list grew. With A already in the
    // list, joining {A} again leaves one A and still returns true, so the second action counts as
    // having found its target.
    return !tiles.empty();
}

}  // namespace

// Tests each of the tool's actions against the board and changes nothing. Actions marked as
// required must all pass; the others are alternatives, of which one is enough.
bool BoardScene::CanUseTool(EntityDefinition* tool, bool withStateCheck) const {
    if (!tool || !mpBoard || mpBoard->IsCollectingFreePuzzles()) return false;
    // Two tool states are accepted beside waiting for input, whereas UseTool starts from waiting
    // alone. Passing false skips this test only.
    if (withStateCheck) {
        const BoardState state = mpBoard->GetState();
        if (state != BOARD_STATE_WAITING_FOR_INPUT && state != BOARD_STATE_USING_TOOL &&
            state != BOARD_STATE_TOOL_FIRING)
            return false;
    }
    // Without this exit a tool with no actions would pass, because every starts true and the loop
    // would never clear it.
    if (tool->mvActions.empty()) return false;
    Config* config = Config::GetInstance();
    TimeFlowBar* bar = mpTimeFlowBar ? mpTimeFlowBar : TimeFlowBar::mpInstance;
    const bool sea = meMode == kBoardModeSea;
    bool any = false;
    bool required = true;
    bool every = true;
    for (const ActionDesc& action : tool->mvActions) {
        const int p1 = ActionWholeParameter(action.mfParam1);
        // Both flags restart for each action. A type the switch doesn't know keeps false in both,
        // so it counts as an alternative that failed.
        bool isRequired = false;
        bool test = false;
        switch (action.miType) {
            case 14: {
                PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(p1) : nullptr;
                // The kind must be the one its own group currently resolves to, must accept this
                // action, and must be present on the board.
                test = kind && ActiveTileOfGroup(static_cast<float>(kind->GetGroup())) == kind &&
                       kind->CanBeTargetOfToolAction(static_cast<VRNEventType>(14)) && mpBoard->HasPuzzleWithID(p1);
                break;
            }
            case 15:
                isRequired = true;
                test = mpBoard->GetFactory() && mpBoard->GetFactory()->GetSpawningMode() == SPAWNING_MODE_RANDOM;
                break;
            case 16: {
                PuzzleDefinition* from = ActiveTileOfGroup(action.mfParam1);
                test = from && ActiveTileOfGroup(action.mfParam2) &&
                       from->CanBeTargetOfToolAction(static_cast<VRNEventType>(16)) &&
                       mpBoard->HasPuzzleWithID(from->GetPuzzleID());
                break;
            }
            case 20:
                // The bar has to hold at least the full cost. With no bar at all the test fails.
                test = bar && static_cast<float>(bar->GetTime()) >= action.mfParam1;
                break;
            case 21:
                isRequired = true;
                test = mpBoard->CanStepBack();
                break;
            case 37:
                isRequired = true;
                test = sea && mpBoard->IsMapPresent() && !mpBoard->IsChestPresent() && mpBoard->GetChestLevel() == p1;
                break;
            case 38:
                isRequired = true;
                // On the sea a chest alone will do; in other modes a map must be on the board too.
                // The chest level has to match in both cases.
                test = mpBoard->IsChestPresent() && (sea || mpBoard->IsMapPresent()) && mpBoard->GetChestLevel() == p1;
                break;
            case 44:
                // A parameter of -1 names no group, so there is nothing to look for yet. UseTool
                // hands such an action to the board as the awaiting one.
                if (p1 == -1) {
                    test = true;
                } else {
                    const std::vector<Puzzle*> group = mpBoard->GetAllPuzzlesOfGroup(p1, true);
                    test =
                        std::any_of(group.begin(), group.end(), [](Puzzle* tile) { return MayBeTargetOf(tile, 44); });
                }
                break;
            case 45:
                isRequired = true;
                // Only the sea asks for an island move, and there a missing bar fails the test. In
                // other modes it is enough that neither map nor chest is on the board.
                test = (!sea || (bar && bar->GetIslandMovesLeft() >= 1)) && !mpBoard->IsMapPresent() &&
                       !mpBoard->IsChestPresent();
                break;
            case 58:
                test = mpBoard->HasPuzzleWithType(p1);
                break;
            case 59:
                test = sea;
                break;
            case 60:
            case 62:
                test = true;
                break;
            case 61:
                test = !mpBoard->GetAllPuzzlesOfGroup(p1, true).empty();
                break;
            case 73:
                test = mpBoard->HasPuzzlesInBackground(p1);
                break;
            default:
                break;
        }
        if (isRequired)
            required = required && test;
        else
            any = any || test;
        every = every && test;
    }
    // The first half is needed for tools made up of required actions only: any stays false for
    // them, so required && any could never pass. With one required action passing and two
    // alternatives of which one fails, every is false but the second half still gives true.
    return every || (required && any);
}

// Works in two passes: it first reads the actions, gathering tiles and queueing the rest, then
// runs the queue. Nothing is charged here directly; the charge is made in
// CurrentToolCompletedItsActions.
void BoardScene::UseTool(EntityDefinition* tool, const engine::Vec2& point) {
    Profile* profile = Profile::GetInstance();
    if (!tool || !mpBoard || !profile || profile->GetToolQuantity(tool->miID) < 1) return;
    if (mpBoard->GetState() != BOARD_STATE_WAITING_FOR_INPUT) return;
    // Set before any action runs, because the completion step takes the tool from this member and
    // not from a parameter.
    mpCurrentTool = tool;
    if (mpToolNotification) mpToolNotification->SetTool(tool->msGraphicName + ".png");
    mpBoard->ChangeState(BOARD_STATE_USING_TOOL);

    std::vector<Puzzle*> list;
    std::vector<ActionDesc*> queue;
    // Holds a single action, so if a tool has several that wait, the last one read is kept.
    ActionDesc* awaiting = nullptr;
    mbPuzzlesTargeted = false;
    mbNoPuzzleWork = true;
    bool acted = false;
    // Does nothing for an empty search, so an action that finds no tiles neither marks the tool as
    // having acted nor as working on puzzles.
    auto targeted = [&](bool joined) {
        if (!joined) return;
        mbPuzzlesTargeted = true;
        mbNoPuzzleWork = false;
        acted = true;
    };
    for (ActionDesc& action : tool->mvActions) {
        const int p1 = ActionWholeParameter(action.mfParam1);
        switch (action.miType) {
            case 14:
                targeted(JoinAll(list, mpBoard->GetAllPuzzlesByID(p1)));
                break;
            case 44:
                if (p1 == -1) {
                    mbNoPuzzleWork = false;
                    awaiting = &action;
                } else {
                    targeted(JoinAll(list, mpBoard->GetAllPuzzlesOfGroup(p1, false)));
                }
                break;
            case 60:
            case 61:
            case 62:
                mbNoPuzzleWork = false;
                awaiting = &action;
                break;
            case 73:
                targeted(JoinAll(list, mpBoard->GetPuzzlesInBackground(p1)));
                break;
            case 15:
                // Checked again at the moment of use. In another spawning mode the action is
                // dropped and doesn't count as acting.
                if (mpBoard->GetFactory() && mpBoard->GetFactory()->GetSpawningMode() == SPAWNING_MODE_RANDOM) {
                    queue.push_back(&action);
                    acted = true;
                }
                break;
            case 16:
                // Unlike the types queued below, this one counts as puzzle work, so mbToolInUse
                // will be true while it runs.
                queue.push_back(&action);
                mbNoPuzzleWork = false;
                acted = true;
                break;
            case 20:
            case 21:
            case 37:
            case 38:
            case 45:
            case 58:
            case 59:
                queue.push_back(&action);
                acted = true;
                break;
            default:
                break;
        }
    }
    sendEvent(new VRNEventCleanInfoNode());
    // Must come after the first pass, which settles mbNoPuzzleWork, and before the queue runs.
    mpBoard->mbToolInUse = !mbNoPuzzleWork;
    // Running the queue only now gives RunAction the final mbPuzzlesTargeted. A type 15 action
    // listed before a type 14 one still sees that tiles were targeted.
    for (ActionDesc* action : queue) RunAction(*action);
    mbPuzzlesTargeted = false;

    if (acted) {
        // The list may be empty here, for instance when the tool only steps the board back.
        mpBoard->ActualCollection(&list, 0, false);
        // With an action still awaiting, this branch neither shows the banner nor runs the
        // completion step, so mpCurrentTool stays set for later.
        if (awaiting) {
            mpBoard->SetAwaitingAction(awaiting);
        } else {
            ShowToolNotification();
            CurrentToolCompletedItsActions(point);
        }
    } else if (awaiting) {
        mpBoard->SetAwaitingAction(awaiting);
    } else {
        mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    }
    sendEvent(new VRNEventResetOneMoveChallenges());

    if (Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
            const bool royalQuest = mpRuleset && mpRuleset->GetRulesetType() == kRulesetRoyalQuest;
            analytics->SendFuseboxxEvent(new FuseboxxEventToolUsed(tool->msName, mbToolBoughtOnBoard, royalQuest,
                                                                   mbToolBoughtOnBoard && royalQuest));
        }
    // Cleared after the event has read it, so one purchase is reported with one use.
    mbToolBoughtOnBoard = false;
}

// Carries out one queued action. Types that only collect tiles or wait for a target are not
// handled here and fall through to default.
void BoardScene::RunAction(ActionDesc& action) {
    if (!mpBoard) return;
    TimeFlowBar* bar = mpTimeFlowBar ? mpTimeFlowBar : TimeFlowBar::mpInstance;
    const int p1 = ActionWholeParameter(action.mfParam1);
    const int p2 = ActionWholeParameter(action.mfParam2);
    switch (action.miType) {
        case 15:
            // The last argument is true only when no tiles were targeted in this use of the tool,
            // which is why UseTool resets mbPuzzlesTargeted after the queue and not before.
            if (PuzzleDefinition* kind = ActiveTileOfGroup(action.mfParam1))
                mpBoard->SetNextSpawn(SPAWNING_MODE_FORCED_ONCE, kind->GetPuzzleID(), !mbPuzzlesTargeted);
            break;
        case 16: {
            PuzzleDefinition* from = ActiveTileOfGroup(action.mfParam1);
            PuzzleDefinition* to = ActiveTileOfGroup(action.mfParam2);
            if (from && to) mpBoard->SwitchIDs(from->GetPuzzleID(), to->GetPuzzleID());
            break;
        }
        case 20:
            if (meMode != kBoardModeMine) break;
            // Takes off no more than the bar holds: with a parameter of 30 and a time of 12 the
            // indicator moves by -12.
            if (bar) bar->MoveIndicator(-std::min(p1, bar->GetTime()), false);
            mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
            break;
        case 21:
            mpBoard->StepBack();
            break;
        case 37:
            mpBoard->ForceSpawnChest(p1);
            break;
        case 38:
            mpBoard->ForceOpenChest();
            break;
        case 45:
            mpBoard->ForceSpawnMap(p1);
            break;
        case 58:
            mpBoard->SwitchTypes(p1, p2);
            break;
        case 59:
            // The first parameter picks what is given back: 1 changes the island moves, 0 moves
            // the indicator, and any other value only returns the board to waiting. The second is
            // the amount, so 5 is passed on as -5.
            if (bar && p1 == 1) bar->HandleSeaIslandMove(-p2);
            if (bar && p1 == 0) bar->MoveIndicator(-p2, true);
            mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
            break;
        default:
            break;
    }
}

void BoardScene::CurrentToolCompletedItsActions(const engine::Vec2& point) {
    if (mpBoard) mpBoard->mbToolInUse = false;
    EntityDefinition* tool = mpCurrentTool;
    // Once the tool has been completed mpCurrentTool is null, so a repeated call stops here and
    // cannot charge a second time.
    if (!tool) return;
    if (tool->miSoundID > 0)
        if (AudioManager* audio = AudioManager::GetInstance())
            audio->PlaySoundFile(static_cast<SoundName>(tool->miSoundID));
    const int experience = tool->GetExperienceGained();
    if (experience > 0 && mpRuleset && mpRuleset->mbGrantsExperience) {
        IncreaseExpGained(experience);
        SpawnExpirienceDrop(experience, engine::Vec2(mfBannerShownX, mfBannerY));
    }
    if (tool->IsUniqueTool()) {
        // A zero point means the caller gave no position; the stored target point is used instead
        // and then cleared, so it can't leak into the next tool.
        const engine::Vec2 at = point == engine::Vec2::ZERO ? mvToolTargetPoint : point;
        if (VRNParticleGenerator* particles = VRNParticleGenerator::GetInstance())
            for (const char* file : {"Particles/mine_rune_02_particle.plist", "Particles/coin_01_particle.plist"})
                if (VRNParticle* system = particles->GetParticleWithFile(file)) {
                    // No pointer to the system is kept, so it has to remove itself when it
                    // finishes.
                    system->setAutoRemoveOnFinish(true);
                    system->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                    system->setPosition(convertToNodeSpace(at));
                    addChild(system, INT_MAX);
                }
        mvToolTargetPoint = engine::Vec2::ZERO;
    }
    Profile* profile = Profile::GetInstance();
    // One unit is taken before the inventory refresh, the event and the save below, so all of them
    // work with the reduced quantity.
    if (profile) profile->ChangeToolQuantity(tool->miID, -1);
    if (mpInventory) mpInventory->RefreshList();
    sendEvent(new VRNEventToolUsed(tool->miID, static_cast<int>(meMode)));
    CloudSaveManager* saves = CloudSaveManager::GetInstance();
    // Opened before both saves and closed after them, so profile and village go into one cloud
    // transaction.
    if (saves) saves->startTransaction();
    if (profile) profile->SaveProfile();
    if (mpVillage) mpVillage->Save();
    if (saves) saves->finishTransaction();
    mpCurrentTool = nullptr;
    // The banner stays for one second and then slides for 0.2, so it is gone about 1.2 seconds
    // after completion.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.f), engine::CallFunc::create([this]() { HideToolNotification(); })}));
}

void BoardScene::ShowToolNotification() {
    if (!mpToolNotification) return;
    // Stops a slide still in progress, which would otherwise go on moving the banner against this
    // one.
    mpToolNotification->stopAllActions();
    mpToolNotification->runAction(engine::EaseSineOut::create(
        engine::MoveTo::create(kBannerSlideSeconds, engine::Vec2(mfBannerShownX, mpToolNotification->getPositionY()))));
}

void BoardScene::HideToolNotification() {
    if (!mpToolNotification) return;
    // Puts the centre half a banner width past the right edge. In a window 1000 wide, a banner of
    // 300 goes to 1150 and, anchored at its centre, is just out of view.
    const float hiddenX =
        engine::Director::getInstance()->getWinSize().width + mpToolNotification->getContentSize().width / 2.f;
    mpToolNotification->stopAllActions();
    mpToolNotification->runAction(engine::EaseSineIn::create(
        engine::MoveTo::create(kBannerSlideSeconds, engine::Vec2(hiddenX, mpToolNotification->getPositionY()))));
}
