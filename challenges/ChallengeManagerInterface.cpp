/*
 * Gates a challenge manager's events by whether it is the active one, and completes the list of
 * collected tiles before the manager sees it. HandleEvent deals with the activation event itself,
 * drops what an inactive manager may not hear and passes the rest to the subclass's
 * HandleCommonEvent. RegisterEvents subscribes to the activation event before the subclass adds
 * its own.
 */
#include "challenges/ChallengeManagerInterface.h"

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/PuzzleDefinition.h"

namespace {

// A tile that cannot lie in the background layer may have a swamp under it, cleared with it.
Puzzle* BackgroundUnder(const Puzzle* puzzle) {
    const PuzzleDefinition* definition = puzzle ? puzzle->GetDefinition() : nullptr;
    if (!definition || definition->CanBeBackgroundPuzzle()) return nullptr;
    return puzzle->mpPairedPuzzle;
}

void AppendBackgroundPuzzles(PuzzlesCollectedData& collected) {
    if (collected.mbBackgroundAppended) return;
    // The flag travels with the event's data, so a second call for the same event leaves the list
    // alone and no background is counted twice.
    collected.mbBackgroundAppended = true;
    // Gathered apart first, because inserting into mvPuzzles inside the loop would invalidate the
    // iterators it runs on.
    std::vector<Puzzle*> backgrounds;
    for (const Puzzle* puzzle : collected.mvPuzzles)
        if (Puzzle* background = BackgroundUnder(puzzle)) backgrounds.push_back(background);
    collected.mvPuzzles.insert(collected.mvPuzzles.end(), backgrounds.begin(), backgrounds.end());
}

}  // namespace

bool ChallengeManagerInterface::CanEventBeHandledWhileInactive(VRNEventType type) {
    switch (type) {
        case kVRNEventActivateChallanges:
        case kVRNEventChangeChallangeTier:
        case kVRNEventEnableRoyalQuestsByLevel:
        case kVRNEventEnableEndlessChallengeTier:
        case kVRNEventFriendsRoyalQuestsRefreshed:
        case kVRNEventUserRoyalQuestRefreshed:
        case kVRNEventValidateGenericChallenges:
        case kVRNEventServerTimeRefreshed:
            return true;
        default:
            return false;
    }
}

bool ChallengeManagerInterface::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    if (event->GetType() == kVRNEventActivateGivenChallengeManager) {
        const auto* payload = event->GetDataAs<VRNEventData<int>>();
        if (!payload) return false;
        // Naming the manager that is active already does not run OnManagerActivated again.
        const bool wasActive = mbActive;
        mbActive = payload->value == GetChallengeManagerType();
        if (mbActive && !wasActive) OnManagerActivated();
        return false;
    }
    if (!mbActive && !CanEventBeHandledWhileInactive(event->GetType())) return false;
    if (event->GetType() == kVRNEventPuzzlesCollected)
        if (auto* collected = event->GetDataAs<PuzzlesCollectedData>()) AppendBackgroundPuzzles(*collected);
    return HandleCommonEvent(event);
}

void ChallengeManagerInterface::RegisterEvents() {
    registerListener(this, kVRNEventActivateGivenChallengeManager);
    RegisterCommonEvents();
}
