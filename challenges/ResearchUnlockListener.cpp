/*
 * Turns board events into changes of the profile's research values. HandleEvent sorts the events:
 * collected tiles count only while the listener is switched on, but unlocked tiles are handled at
 * any time. Both handlers change the profile first and save it at most once per event, and they do
 * nothing when the event's data or the profile is missing.
 */
#include "challenges/ResearchUnlockListener.h"

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "profile/Profile.h"

ResearchUnlockListener* ResearchUnlockListener::create() {
    auto* listener = new ResearchUnlockListener();
    listener->InitListener();
    return listener;
}

bool ResearchUnlockListener::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventSetResearchListenerActive:
            if (const auto* flag = event->GetDataAs<VRNEventData<bool>>()) mbActive = flag->value;
            break;
        case kVRNEventPuzzlesCollected:
            // The flag starts false, so collections are ignored until an event switches it on.
            if (mbActive) OnPuzzlesCollected(event);
            break;
        case kVRNEventPuzzleWasUnlocked:
            OnPuzzleUnlocked(event);
            break;
        default:
            break;
    }
    return false;
}

void ResearchUnlockListener::OnPuzzlesCollected(const VRNEvent* event) {
    const auto* data = event->GetDataAs<PuzzlesCollectedData>();
    Profile* profile = Profile::GetInstance();
    if (!data || !profile) return;
    bool advanced = false;
    for (Puzzle* puzzle : data->mvPuzzles) {
        PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
        // Read per tile: a tile that completes the research ends the count for the rest of the chain.
        if (!kind || profile->GetPuzzleResearchStatus(kind) != kResearchStatusResearching) continue;
        profile->IncreasePuzzleResearchProgress(kind, 1);
        advanced = true;
    }
    // One save covers the whole chain: three researched tiles among five add 3 and save once, and
    // a chain with none saves nothing.
    if (advanced) profile->SaveProfile();
}

void ResearchUnlockListener::OnPuzzleUnlocked(const VRNEvent* event) {
    const auto* data = event->GetDataAs<VRNEventData<PUZZLE_ID>>();
    const Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    if (!data || !config || !profile) return;
    const PuzzleDefinition* unlocked = config->GetGlobalPuzzleDefinition(data->value);
    if (!unlocked) return;
    bool cleared = false;
    // The call stands left of the || on purpose: the other way round, the first cleared source
    // would keep the remaining ones from being cleared.
    for (PUZZLE_ID source : unlocked->GetUnlockedBy())
        cleared = profile->ClearLongChainToUnlockPuzzle(source) || cleared;
    if (cleared) profile->SaveProfile();
}

void ResearchUnlockListener::RegisterEvents() {
    registerListener(this, kVRNEventPuzzlesCollected);
    registerListener(this, kVRNEventSetResearchListenerActive);
    registerListener(this, kVRNEventPuzzleWasUnlocked);
}
