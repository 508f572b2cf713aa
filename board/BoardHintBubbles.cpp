// The hint bubbles above the finger while a chain is traced: what the chain makes or still needs.

#include <algorithm>

#include "board/Board.h"
#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/NextCollectibleBubble.h"

namespace {

// Picks and refreshes the one bubble that tells the player what the traced chain gives or still
// lacks. ManageNextPuzzleBubble takes the first case that fits: morpher chain, map or chest chain,
// chain below its minimum group, ordinary chain. A one-second timer leads to a separate bubble
// with the requirements. Both roads first ask CanShowNextCollectibleBubble, which is more than a
// query: it also raises and lowers mbMinGroupBubble, and ManageNextPuzzleBubble reads that flag
// afterwards, so the question has to come first.
void PlayOnce(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), false, 0.f, 1.f);
}

// The member pointer lets one loop serve IsMorpher, IsMap and IsGas. A tile without a definition
// never matches, and an empty chain gives false.
bool HasKindWhere(const std::vector<Puzzle*>& chain, bool (PuzzleDefinition::*test)() const) {
    return std::any_of(chain.begin(), chain.end(),
                       [test](const Puzzle* p) { return p->GetDefinition() && (p->GetDefinition()->*test)(); });
}

}  // namespace

// Restarts the one-second wait on each call, so the requirements appear only after a second
// without another call. Nothing is started while that bubble is already up.
void Board::StartTimerForNextCollectibleRequirements() {
    NextCollectibleBubble* current = mpScene ? mpScene->GetCurrentNextCollectibleBubble() : nullptr;
    if (current && current->GetType() == kBubbleNextLevelRequirements) return;
    // The tag keeps at most one timer pending; without this stop, an earlier one would still fire
    // and cut the new wait short.
    stopActionByTag(kNextCollectibleTimerTag);
    engine::Action* timer = engine::Sequence::create(
        {engine::DelayTime::create(1.f),
         engine::CallFunc::create([this]() { TrySpawnNextCollectibleRequirementsCallback(); })});
    timer->setTag(kNextCollectibleTimerTag);
    runAction(timer);
}

// Runs a second after it was scheduled, so it looks at the chain and the finger as they are now. A
// chain emptied meanwhile is refused by CanShowNextCollectibleBubble, and a counter bubble already
// on screen is left in place.
void Board::TrySpawnNextCollectibleRequirementsCallback() {
    if (!mpScene) return;
    PUZZLE_ID kind = GetChainType(mvChain);
    NextCollectibleBubble* current = mpScene->GetCurrentNextCollectibleBubble();
    if (!CanShowNextCollectibleBubble(kBubbleNextLevelRequirements) || (current && current->IsCounterBubble())) return;
    if (NextCollectibleBubble* bubble = NextCollectibleBubble::create(mpScene, kind, kBubbleNextLevelRequirements))
        mpScene->AddNewNextCollectibleBubble(bubble, convertToWorldSpace(mvTouchPoint));
}

void Board::TryToRemoveNextCollectibleRequirements() {
    NextCollectibleBubble* current = mpScene ? mpScene->GetCurrentNextCollectibleBubble() : nullptr;
    if (current && current->GetType() == kBubbleNextLevelRequirements) mpScene->RemoveCurrentNextCollectibleBubble();
}

// Tells whether the chain deserves a bubble of the given type. Map and chest chains always do;
// others need a next level that is unlocked and in the mode's preset, a morpher, or a minimum
// group still to be reached.
bool Board::CanShowNextCollectibleBubble(int type) {
    if (mvChain.empty()) return false;
    const PuzzleDefinition* first = mvChain.front()->GetDefinition();
    if (mbMapChain || (first && first->IsChest())) return true;
    PUZZLE_ID kind = GetChainType(mvChain);
    bool worth = false;
    if (kind != 0 && mpRuleset && mpRuleset->IsNextSpawnUnlockedForMode(meMode)) {
        // Active gas in a chain has no next level to advertise when the ruleset does not allow
        // active gas, so such a chain does not count as worth a bubble here.
        bool blockedGas = kind == 36 && !mpRuleset->mbActiveGasAllowed &&
                          std::any_of(mvChain.begin(), mvChain.end(), [](const Puzzle* p) { return p->IsActive(); });
        Config* config = Config::GetInstance();
        const PuzzleDefinition* definition = config ? config->GetGlobalPuzzleDefinition(kind) : nullptr;
        if (!blockedGas && definition) {
            auto active = mpRuleset->GetActivePuzzleDefinitionsForMode(meMode);
            worth = IsNextPuzzleGroupInPreset(definition->GetNextGroup(), active) ||
                    IsNextPuzzleGroupInPreset(definition->GetAltNextGroup(), active);
        }
    }
    const int length = static_cast<int>(mvChain.size());
    const int minimum = mvChain.front()->GetMinGroup();
    // Morphers, maps and gas follow rules of their own, so a chain holding one of them never
    // raises the minimum group hint.
    const bool plain = !HasKindWhere(mvChain, &PuzzleDefinition::IsMorpher) &&
                       !HasKindWhere(mvChain, &PuzzleDefinition::IsMap) &&
                       !HasKindWhere(mvChain, &PuzzleDefinition::IsGas);
    if (!mbMinGroupBubble) {
        // A minimum above three is announced from the first tile. With a minimum of 4, lengths 1
        // to 3 qualify, and reaching 4 clears the flag below. A minimum of three or less is
        // announced only at length 2, and only if no move can be made from the first tile; that
        // costly search stands last so the cheap tests can spare it.
        if (length < minimum && minimum > 3 && plain) {
            worth = true;
            mbMinGroupBubble = true;
        } else if (length == 2 && length < minimum && plain && !IsAnyMovePossibleForStartingPuzzle(mvChain.front())) {
            worth = true;
            mbMinGroupBubble = true;
        }
    } else if (length >= minimum) {
        mbMinGroupBubble = false;
    }
    if (type == kBubbleNextLevelRequirements) return worth || mbMorpherChain;
    // A single tile gets no next-level counter, while the requirements type above may show for it.
    if (type == kBubbleNextLevel) return mbMorpherChain || (worth && length > 1);
    return worth;
}

void Board::ManageNextPuzzleBubble(const engine::Vec2& point) {
    if (!mpScene) return;
    const engine::Vec2 world = convertToWorldSpace(point);
    PUZZLE_ID kind = GetChainType(mvChain);
    if (!CanShowNextCollectibleBubble(kBubbleNextLevel)) {
        mpScene->RemoveCurrentNextCollectibleBubble();
        return;
    }
    const int length = static_cast<int>(mvChain.size());
    NextCollectibleBubble* current = mpScene->GetCurrentNextCollectibleBubble();

    if (mbMorpherChain) {
        engine::log("Board", engine::LogLevel::Debug, "Morpher chain");
        auto morpher = std::find_if(mvChain.begin(), mvChain.end(), [](const Puzzle* p) {
            return p->GetDefinition() && p->GetDefinition()->IsMorpher();
        });
        if (morpher == mvChain.end()) return;
        // A morpher without a registry entry ends the update here, with the bubble on screen left
        // untouched.
        auto found = mmMorpherRegistry.find((*morpher)->GetPuzzleID());
        if (found == mmMorpherRegistry.end() || !found->second) return;
        // The morpher takes a place in the chain too, hence the extra one. With miRequiredChain 3,
        // need is 4, and a chain of two tiles shows 2 still to go.
        const int need = found->second->miRequiredChain + 1;
        // Read before the bubble is removed. It limits the sound to the step from waiting to
        // ready, since the bubble is rebuilt on each call.
        bool wasWaiting = current && current->GetType() == kBubbleMorpher;
        if (current) mpScene->RemoveCurrentNextCollectibleBubble();
        NextCollectibleBubbleType type = length >= need ? kBubbleMorpherReady : kBubbleMorpher;
        if (wasWaiting && length >= need) PlayOnce(92);
        if (NextCollectibleBubble* bubble =
                NextCollectibleBubble::create(mpScene, found->second, (*morpher)->GetPuzzleID(), type)) {
            bubble->SetNextCollectibleCounter(need - length);
            mpScene->AddNewNextCollectibleBubble(bubble, world);
        }
        return;
    }

    const PuzzleDefinition* first = mvChain.front()->GetDefinition();
    // A pirate among the active obstacles switches the chest case off: a map or chest chain then
    // falls through to the later cases, and a newly made bubble shows the pirate's kind.
    const bool pirateAround = std::any_of(mvActiveObstacles.begin(), mvActiveObstacles.end(), [](const Puzzle* p) {
        return p->GetDefinition() && p->GetDefinition()->IsPirate();
    });
    if ((mbMapChain || (first && first->IsChest())) && !pirateAround) {
        // The first tile alone shows what the chest asks for; from the second tile on, a counter
        // bubble takes over and is updated in place.
        if (length == 1) {
            mpScene->RemoveCurrentNextCollectibleBubble();
            if (NextCollectibleBubble* bubble =
                    NextCollectibleBubble::create(mpScene, mpChest, kind, kBubbleChestRequirements))
                mpScene->AddNewNextCollectibleBubble(bubble, world);
            return;
        }
        if (!current || !current->IsCounterBubble()) {
            mpScene->RemoveCurrentNextCollectibleBubble();
            current = NextCollectibleBubble::create(mpScene, mpChest, kind, kBubbleChest);
            if (!current) return;
            mpScene->AddNewNextCollectibleBubble(current, world);
        }
        // Must be read before ShowOpenedChest or ShowPadlock changes the picture.
        bool wasOpen = current->IsShowingOpenedChest();
        if (AreMapChainRequirementsMet()) {
            current->ShowOpenedChest();
            // The sea board plays it only at its exact count; that is the sea mode's to add.
            PlayOnce(120);
            return;
        }
        auto chest = std::find_if(mvChain.begin(), mvChain.end(),
                                  [](const Puzzle* p) { return p->GetDefinition() && p->GetDefinition()->IsChest(); });
        if (chest != mvChain.end()) {
            current->ShowPadlock();
            // The padlock sounds when the chest is the tile at the chain's end, or when the bubble
            // showed an open chest until now, as after the chain lost a tile it needed.
            if (*chest == mvChain.back() || wasOpen) PlayOnce(121);
            return;
        }
        const int required = mpChest ? mpChest->miChainExtra : 0;
        // The map itself is not one of the required tiles, so one is added back. With 3 required,
        // a chain of two shows 3 - 2 + 1 = 2, a chain of four shows 0, and longer ones stay at 0.
        current->SetNextCollectibleCounter(std::max(0, required - length + 1));
        return;
    }

    if (mbMinGroupBubble) {
        mpScene->RemoveCurrentNextCollectibleBubble();
        if (NextCollectibleBubble* bubble =
                NextCollectibleBubble::create(mpScene, mvChain.front()->GetPuzzleID(), kBubbleMinimumGroup))
            mpScene->AddNewNextCollectibleBubble(bubble, world);
        return;
    }
    if (current && current->IsRequirementsBubble()) {
        mpScene->RemoveCurrentNextCollectibleBubble();
        // Cleared so that the code below makes a fresh bubble and does not touch the one just
        // removed.
        current = nullptr;
    }
    // A kind without a positive count per next-level tile has no counter to show.
    auto perTile = [this](PUZZLE_ID id) { return std::max(1, GetNextPuzzleCountForPuzzle(id)); };
    if (current) {
        if (current->GetType() == kBubbleNextLevel || current->GetType() == kBubbleTelescope) {
            // Whole division: with 3 tiles per next-level tile, a chain of 7 counts 2 and the
            // leftover tile adds nothing.
            current->SetNextCollectibleCounter(length / perTile(kind));
            mpScene->SetPositionForNextCollectibleBubble(world);
        }
        return;
    }
    if (pirateAround)
        for (const Puzzle* obstacle : mvActiveObstacles)
            if (obstacle->GetDefinition() && obstacle->GetDefinition()->IsPirate()) {
                kind = obstacle->GetPuzzleID();
                break;
            }
    NextCollectibleBubbleType type = meMode == kBoardModeSea ? kBubbleTelescope : kBubbleNextLevel;
    if (NextCollectibleBubble* bubble = NextCollectibleBubble::create(mpScene, kind, type)) {
        mpScene->AddNewNextCollectibleBubble(bubble, world);
        bubble->SetNextCollectibleCounter(length / perTile(kind));
    }
}
