// The profile's tiles, resources and research.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "almanac/PuzzleDiscoveryPopup.h"
#include "challenges/ChallengeManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "profile/Profile.h"
#include "profile/PuzzleResearchedData.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Records which tiles and resources are unlocked, how far each tile's research has come and how
// many long chains were made with it, in sets and maps keyed by id. Unlocking a tile can bring its
// resource and unlocking a resource can bring its tile; the flags on the two methods keep them
// from calling each other in a circle. Research status and research progress are separate maps,
// and IncreasePuzzleResearchProgress is where progress turns into a completed status. Tile
// definitions are looked up on demand and may be null, so an id can be recorded even when the data
// does not know it.
PuzzleDefinition* definitionOf(int puzzleId) {
    const Config* config = Config::GetInstance();
    return config ? config->GetGlobalPuzzleDefinition(puzzleId) : nullptr;
}

}  // namespace

bool Profile::AddUnlockedPuzzle(int puzzleId, bool withResource) {
    const bool isNew = UnlockedPuzzles.insert(puzzleId).second;
    PuzzleDefinition* puzzle = definitionOf(puzzleId);
    // Runs before the check for a new tile, so a tile unlocked earlier without its resource can
    // still bring it in on a later call. -1 means the tile has no resource.
    if (withResource && puzzle && puzzle->GetResource() != -1) {
        UnlockedResources.insert(puzzle->GetResource());
        VisibleResources.insert(puzzle->GetResource());
    }
    // Beyond this point things happen once per tile: unlock actions, skipped challenges, the event
    // and the start of research are not repeated for a tile already in the set.
    if (!isNew) return false;
    if (puzzle) {
        for (const ActionDesc& action : puzzle->GetUnlockActions())
            ActionConductor::GetInstance()->RunActionByIDWithParameters(action.miType, action.mfParam1, action.mfParam2,
                                                                        CurrentVillageDefinition);
    }
    if (ChallengeManager* challenges = ChallengeManager::GetInstance())
        challenges->MarkChallengesWithUnlockPuzzleRewardAsToBeSkipped(puzzleId);
    sendEvent(new VRNEvent("Puzzle Selected", kVRNEventPuzzleWasUnlocked, new VRNEventData<PUZZLE_ID>(puzzleId)));
    // A researchable tile without a research price has nothing to be paid for, so its research
    // starts here at progress 0. One with a price keeps its status for now.
    if (puzzle && puzzle->CanBeResearched() && puzzle->GetResearchPrices().empty()) {
        SetPuzzleResearchStatus(puzzleId, kResearchStatusResearching);
        SetPuzzleResearchProgress(puzzleId, 0);
        sendEvent(new VRNEvent("research status changed", kVRNEventResearchStatusChanged,
                               new VRNEventData<PuzzleDefinition*>(puzzle)));
    }
    return true;
}

bool Profile::IsPuzzleUnlocked(int puzzleId) const { return UnlockedPuzzles.count(puzzleId) != 0; }

// The two counts treat unknown ids differently. Of five unlocked tiles, one undefined and one
// outside the almanac, the plain count is 5 and the almanac count 3.
int Profile::GetUnlockedPuzzlesCount(bool onlyInAlmanac) const {
    if (!onlyInAlmanac) return static_cast<int>(UnlockedPuzzles.size());
    int count = 0;
    for (int puzzleId : UnlockedPuzzles)
        if (const PuzzleDefinition* puzzle = definitionOf(puzzleId); puzzle && puzzle->IsInAlmanac()) ++count;
    return count;
}

// Type 4 is what counts as an animal here. A tile without a definition has no type and is left
// out.
int Profile::GetUnlockedAnimalPuzzlesCount() const {
    int count = 0;
    for (int puzzleId : UnlockedPuzzles)
        if (const PuzzleDefinition* puzzle = definitionOf(puzzleId); puzzle && puzzle->GetPuzzleType() == 4) ++count;
    return count;
}

// Types 1 to 3 count as plants: unlocked tiles of types 1, 3, 4 and 5 give 2 here and 1 in the
// animal count.
int Profile::GetUnlockedPlantPuzzlesCount() const {
    int count = 0;
    for (int puzzleId : UnlockedPuzzles) {
        const PuzzleDefinition* puzzle = definitionOf(puzzleId);
        if (puzzle && puzzle->GetPuzzleType() >= 1 && puzzle->GetPuzzleType() <= 3) ++count;
    }
    return count;
}

// The tile-discovery popup unlocks the tile at its tap; with no scene to show it the tile is
// unlocked at once, as a popup that dies untapped would.
void Profile::UnlockPuzzle(int puzzleId) {
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!scene) {
        PuzzleDiscoveryPopup::UnlockUnshownTile(definitionOf(puzzleId), kPuzzleDiscoveryPopupModeGiven,
                                                "no scene to show it");
        return;
    }
    // On this path the method itself does not add the tile, so callers cannot count on
    // IsPuzzleUnlocked being true when it returns.
    scene->TryToAddPopup(
        kSRPopupTypePuzzleDiscovery,
        new PuzzleDiscoveryPopupData(definitionOf(puzzleId), kPuzzleDiscoveryPopupModeGiven, 0, "Challenge"), true);
}

void Profile::SetPuzzleChanged(int puzzleId) { ChangedPuzzles.insert(puzzleId); }

bool Profile::WasPuzzleChanged(int puzzleId) const { return ChangedPuzzles.count(puzzleId) != 0; }

bool Profile::AddUnlockedResource(int resourceId, bool withTile) {
    if (resourceId == -1) return false;
    const bool isNew = UnlockedResources.insert(resourceId).second;
    VisibleResources.insert(resourceId);
    const Config* config = Config::GetInstance();
    // Done even when the resource was known before, so a missing tile is made up for. The false
    // keeps AddUnlockedPuzzle from handling the resource a second time. The return value speaks of
    // the resource, not of the tile.
    if (withTile && config) {
        if (const ResourceDefinition* resource = config->GetResourceDefinition(resourceId))
            AddUnlockedPuzzle(resource->GetMyPuzzleID(), false);
    }
    return isNew;
}

bool Profile::IsResourceUnlocked(int resourceId) const { return UnlockedResources.count(resourceId) != 0; }

// Shows a resource in prices without unlocking it. The reverse does not occur in the unlocking
// methods here, which insert into both sets.
void Profile::AddResourceVisibleInPrice(int resourceId) { VisibleResources.insert(resourceId); }

bool Profile::IsResourceVisibleInPrice(int resourceId) const { return VisibleResources.count(resourceId) != 0; }

bool Profile::AddCompletedUnlockPuzzleChallenge(int puzzleId) {
    // -1 stands for no tile and is refused, so it never enters the set through here. For other ids
    // true means this was the first completion.
    if (puzzleId == -1) return false;
    return CompletedUnlockPuzzleChallenges.insert(puzzleId).second;
}

bool Profile::IsUnlockPuzzleChallengeCompleted(int puzzleId) const {
    return CompletedUnlockPuzzleChallenges.count(puzzleId) != 0;
}

void Profile::SetPuzzleResearchStatus(int puzzleId, ResearchStatus status) { ResearchedPuzzles[puzzleId] = status; }

void Profile::SetPuzzleResearchStatus(const PuzzleDefinition* puzzle, ResearchStatus status) {
    if (puzzle) SetPuzzleResearchStatus(puzzle->GetPuzzleID(), status);
}

void Profile::SetPuzzleResearchProgress(int puzzleId, int progress) { PuzzleResearchProgress[puzzleId] = progress; }

void Profile::SetPuzzleResearchProgress(const PuzzleDefinition* puzzle, int progress) {
    if (puzzle) SetPuzzleResearchProgress(puzzle->GetPuzzleID(), progress);
}

ResearchStatus Profile::GetPuzzleResearchStatus(int puzzleId) const {
    auto it = ResearchedPuzzles.find(puzzleId);
    return it == ResearchedPuzzles.end() ? kResearchStatusNotStarted : it->second;
}

ResearchStatus Profile::GetPuzzleResearchStatus(const PuzzleDefinition* puzzle) const {
    return puzzle ? GetPuzzleResearchStatus(puzzle->GetPuzzleID()) : kResearchStatusNotStarted;
}

// -1 means there is no progress entry, which differs from 0, a research that has started and
// gathered nothing.
int Profile::GetPuzzleResearchProgress(int puzzleId) const {
    auto it = PuzzleResearchProgress.find(puzzleId);
    return it == PuzzleResearchProgress.end() ? -1 : it->second;
}

int Profile::GetPuzzleResearchProgress(const PuzzleDefinition* puzzle) const {
    return puzzle ? GetPuzzleResearchProgress(puzzle->GetPuzzleID()) : -1;
}

void Profile::IncreasePuzzleResearchProgress(PuzzleDefinition* puzzle, int amount) {
    if (!puzzle) return;
    const PUZZLE_ID id = puzzle->GetPuzzleID();
    // Keeps an existing entry and starts a missing one at 0, so the first amount is not added to
    // the -1 that the getter reports. The sum is made in 64 bits and held to the int range instead
    // of overflowing.
    auto progress = PuzzleResearchProgress.emplace(id, 0).first;
    progress->second =
        static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(progress->second) + amount, INT32_MIN, INT32_MAX));
    // With a threshold of 50, progress 45 plus 10 gives 55 and completes the research; another 10
    // gives 65 and stops at the status check below.
    if (progress->second < puzzle->GetResearchThreshold()) return;
    // A tile completes its research once: later tiles of its kind add progress and nothing more.
    if (GetPuzzleResearchStatus(id) == kResearchStatusResearched) return;
    // Set before the events go out, so a listener that asks for the status finds it researched,
    // and a nested call cannot complete the tile twice. The profile is saved on completion; plain
    // progress returns earlier without a save.
    SetPuzzleResearchStatus(id, kResearchStatusResearched);
    sendEvent(
        new VRNEvent("Puzzle research completed", kVRNEventResearchComplete, new PuzzleResearchedData(id, false)));
    sendEvent(new VRNEvent("research status changed", kVRNEventResearchStatusChanged,
                           new VRNEventData<PuzzleDefinition*>(puzzle)));
    SaveProfile();
}

void Profile::AddLongChainToUnlockPuzzle(int puzzleId, int count) {
    // A tile without a counter gets one starting at 0, and the sum stops at the int limits.
    int& counter = LongChainsCounters[puzzleId];
    counter = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(counter) + count, INT32_MIN, INT32_MAX));
}

bool Profile::ShouldPuzzleUnlockSomethingFromLongChainsHistory(int puzzleId) const {
    auto it = LongChainsCounters.find(puzzleId);
    // No counter means no, even for a tile whose requirement is 0. With a requirement of 3, a
    // counter of 2 says no and 3 says yes.
    if (it == LongChainsCounters.end()) return false;
    // Without a definition the tile names nothing to unlock.
    const PuzzleDefinition* puzzle = definitionOf(puzzleId);
    return puzzle && it->second >= puzzle->GetLongChainsToUnlock();
}

// Removes the counter instead of setting it to 0, so the check above says no until a new chain is
// added. Returns whether there was one.
bool Profile::ClearLongChainToUnlockPuzzle(int puzzleId) { return LongChainsCounters.erase(puzzleId) != 0; }

int Profile::GetLongChainCountForPuzzle(int puzzleId) const {
    auto it = LongChainsCounters.find(puzzleId);
    return it == LongChainsCounters.end() ? 0 : it->second;
}
