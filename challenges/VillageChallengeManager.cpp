/*
 * Moves a village's challenges from tier to pool to active list, counts their progress from game
 * events, and finishes, claims, rerolls, saves and loads them. mmChallenges owns the definitions;
 * the tiers, the pool and the lists hold plain pointers to the same objects, so a state change
 * shows wherever a challenge is listed. ChangeVillage fills the tiers, EnableChallengeTier passes
 * story challenges to their list and generic ones to the pool, and ValidateGenericChallenges draws
 * from the pool into free slots. Events enter through HandleCommonEvent, and progress runs through
 * ProcessChallenge to ChangeChallengeCurrentObjective. A finished challenge stays on its list
 * until CollectChallengeReward moves it to the completed ones. Load needs a bound village and does
 * its work once per binding.
 */
#include "challenges/VillageChallengeManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/ChallengeEvents.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/PuzzleResearchedData.h"
#include "village/definition/VillageDefinition.h"
#include "village/trade/TradePort.h"

namespace {

constexpr const char* kTag = "VillageChallengeManager";
// The state numbers go into the saved document as "State" for generic rows, and ReadLists accepts
// 0 to 4, so renumbering them would change the meaning of existing saves.
constexpr int kStateInactive = 0;
constexpr int kStateActive = 1;
constexpr int kStateFinished = 3;
constexpr int kStateClaimed = 4;
constexpr int kPortalWorkerID = 2012;
constexpr int kInfluence = 3;
constexpr ChallengeMode kModeGeneric = 0;
constexpr ChallengeMode kModeStory = 1;

// The flag and the state must agree. A draw sets miState back to kStateActive, and a challenge
// whose mbFinished is still set then counts as unsettled, so the already-done check can finish it
// again.
bool IsSettled(const ChallengeDefinition* challenge) {
    return challenge->mbFinished && (challenge->miState == kStateFinished || challenge->miState == kStateClaimed);
}

// Removes the first match and leaves the definition itself alive, since mmChallenges owns it. An
// absent challenge is fine: one drawn from the profile's important queue need not be in the pool
// at all.
bool Erase(std::vector<ChallengeDefinition*>& list, const ChallengeDefinition* challenge) {
    auto found = std::find(list.begin(), list.end(), challenge);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

bool AnyFinished(const std::vector<ChallengeDefinition*>& list) {
    return std::any_of(list.begin(), list.end(), [](const ChallengeDefinition* c) { return c->mbFinished; });
}

int CountFinished(const std::vector<ChallengeDefinition*>& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const ChallengeDefinition* c) { return c->mbFinished; }));
}

// The sign test comes before the cast to size_t; without it an index of -1 would turn into a huge
// position.
ChallengeDefinition* At(const std::vector<ChallengeDefinition*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

// Events are created with new right at the call, and nothing here touches one after it has been
// handed over.
void Send(VRNEvent* event) { sendEvent(event); }

// One mark serves the generic and the story list together, so it may be cleared only after looking
// at both.
void SetCollectMark(bool value) {
    if (Profile* profile = Profile::GetInstance())
        profile->SetAlmanacTabAs(kAlmanacModeChallenges, kAlmanacFlagToCollect, value, true);
}

void ForgetNewlyUnlocked(int id, int villageId) {
    if (Profile* profile = Profile::GetInstance())
        profile->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeChallenges, id, true, villageId);
}

void MarkNewlyUnlocked(int id, int villageId) {
    if (Profile* profile = Profile::GetInstance())
        profile->AddNewlyUnlockedObjectToMap(kAlmanacModeChallenges, id, true, villageId);
}

// Without a profile no challenge counts as skip-listed.
bool IsSkipListed(int id) {
    const Profile* profile = Profile::GetInstance();
    return profile && profile->ShouldChallengeBeSkipped(id);
}

int Influence() {
    const Profile* profile = Profile::GetInstance();
    return profile ? profile->GetCurrencyValue(kInfluence) : 0;
}

// RapidJSON's FindMember needs an object, so the type is tested first. An array entry that is a
// bare number or string then reads as having no members.
const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// out is written only on success. A missing member, a string, a fraction such as 2.5 or a number
// too large for int all fail the same way.
bool IntMember(const rapidjson::Value& object, const char* name, int& out) {
    const rapidjson::Value* value = Member(object, name);
    if (!value || !value->IsInt()) return false;
    out = value->GetInt();
    return true;
}

// Missing, of another type and empty all give null, so callers pass over the section without
// telling these cases apart.
const rapidjson::Value* NonEmptyArray(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value && value->IsArray() && !value->Empty() ? value : nullptr;
}

}  // namespace

// The tiers, pool and lists hold the same pointers and must not delete them as well.
VillageChallengeManager::~VillageChallengeManager() {
    for (auto& entry : mmChallenges) delete entry.second;
}

// Strictly less, as std::sort requires. Rows with equal display priority may come out in any
// order, because std::sort is not stable.
bool VillageChallengeManager::compareDisplayPrioritySort(const ChallengeDefinition* a, const ChallengeDefinition* b) {
    return a->miDisplayPriority < b->miDisplayPriority;
}

// Lower values come first, so challenges whose miPriority was raised by a reroll move towards the
// back of the pool.
bool VillageChallengeManager::comparePrioritySort(const ChallengeDefinition* a, const ChallengeDefinition* b) {
    return a && b && a->miPriority < b->miPriority;
}

// emplace keeps the entry already stored under an id. A second definition with the same miID is
// not taken over, and ownership of it stays with the caller.
void VillageChallengeManager::AddNewChallenge(ChallengeDefinition* challenge) {
    if (challenge) mmChallenges.emplace(challenge->miID, challenge);
}

ChallengeDefinition* VillageChallengeManager::GetChallenge(int id) const {
    auto found = mmChallenges.find(id);
    return found == mmChallenges.end() ? nullptr : found->second;
}

// Here the first argument is a position in the displayed list, not an id as in the overload above.
// The last argument has no effect, and an unknown mode or a position out of range gives null.
ChallengeDefinition* VillageChallengeManager::GetChallenge(int index, ChallengeMode mode, int) const {
    if (mode == kModeStory) return At(mvStoryChallenges, index);
    if (mode == kModeGeneric) return At(mvGenericChallenges, index);
    return nullptr;
}

// Hands out the live list, not a copy, so draws, claims and rerolls change what the caller sees.
// Any mode other than generic gets the story list, unlike the lookup by position, which answers
// null for an unknown mode.
std::vector<ChallengeDefinition*>* VillageChallengeManager::GetActiveChallenges(ChallengeMode mode, int) {
    return mode == kModeGeneric ? &mvGenericChallenges : &mvStoryChallenges;
}

void VillageChallengeManager::ForceSetChallengesSeen() {
    for (const ChallengeDefinition* challenge : mvGenericChallenges) ForgetNewlyUnlocked(challenge->miID, -1);
}

// A new kind of progress needs its event type in this list as well as a case in ProcessChallenge;
// with the case alone, this registration would not bring the event in.
void VillageChallengeManager::RegisterCommonEvents() {
    for (VRNEventType type : {kVRNEventChangeChallangeTier,
                              kVRNEventActivateChallanges,
                              kVRNEventEnableEndlessChallengeTier,
                              kVRNEventAutocollectAllVillageChallenges,
                              kVRNEventRerollAllGenericChallenges,
                              kVRNEventDisableUnlockPuzzleChallenge,
                              kVRNEventResetOneMoveChallenges,
                              kVRNEventResetOneYearChallenges,
                              kVRNEventValidateEndYearChallenges,
                              kVRNEventValidateGenericChallenges,
                              kVRNEventChallengeCompleted,
                              kVRNEventBuildingBuilt,
                              kVRNEventWorkerBoughtResources,
                              kVRNEventToolBought,
                              kVRNEventWorkerBoughtGold,
                              kVRNEventToolBoughtGold,
                              kVRNEventPlayerLeveledUp,
                              kVRNEventBuildingPainted,
                              kVRNEventToolUsed,
                              kVRNEventPuzzlesCollected,
                              kVRNEventPuzzleWasUnlocked,
                              kVRNEventResourceHarvested,
                              kVRNEventResourceGathered,
                              kVRNEventPuzzleBoardFinished,
                              kVRNEventResourceSold,
                              kVRNEventResearchComplete,
                              kVRNEventInfluenceChanged,
                              kVRNEventDisableChallengesOnVillageDone,
                              kVRNEventToolsBoosterBought,
                              kVRNEventDefeatedPirate,
                              kVRNEventBuyTradeOffer})
        registerListener(this, type);
}

// The result is false on every path, whether or not the event was used. Progress events count only
// while mbSwitchedOn is set, but saving, collecting, rerolling and resetting work regardless of
// it.
bool VillageChallengeManager::HandleCommonEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        case kVRNEventActivateChallanges:
            // An event without a bool payload leaves the switch as it was and still refills the
            // generic slots.
            if (const auto* on = event->GetDataAs<VRNEventData<bool>>()) mbSwitchedOn = on->value;
            ValidateGenericChallenges();
            break;
        case kVRNEventChangeChallangeTier:
            // The payload packs two values into a vector: x is the tier id and y, when not zero,
            // means enable. So (3, 1) enables tier 3 and (3, 0) disables it.
            if (const auto* tier = event->GetDataAs<VRNEventData<engine::Vec2>>())
                EnableChallengeTier(static_cast<int>(tier->value.x), tier->value.y != 0.f);
            // Enabling a tier only puts generic challenges in the pool, and disabling one can
            // empty slots; this call fills the free slots in both cases.
            ValidateGenericChallenges();
            break;
        case kVRNEventPuzzlesCollected:
            // Saves only when a listed challenge matched, so collecting puzzles that concern no
            // challenge costs no write.
            if (mbSwitchedOn && ProcessChallenge(event)) SaveVillage();
            break;
        case kVRNEventChallengeCompleted:
            SaveVillage();
            break;
        case kVRNEventAutocollectAllVillageChallenges:
            AutocollectChallenges();
            break;
        case kVRNEventRerollAllGenericChallenges:
            RerollAllGenericChallenges();
            break;
        case kVRNEventDisableUnlockPuzzleChallenge:
            if (const auto* puzzle = event->GetDataAs<VRNEventData<int>>()) DisableUnlockPuzzleChallenge(puzzle->value);
            break;
        case kVRNEventResetOneMoveChallenges:
            ResetChallenges(kOneMoveTypes);
            break;
        case kVRNEventResetOneYearChallenges:
            ResetChallenges(kOneYearTypes);
            break;
        case kVRNEventValidateEndYearChallenges:
            FinishEndOfYearChallenges();
            break;
        case kVRNEventValidateGenericChallenges: {
            // The refill comes before the refresh notice, so that whoever redraws the list on that
            // notice finds the new rows.
            ValidateGenericChallenges();
            const auto* refresh = event->GetDataAs<VRNEventData<bool>>();
            if (refresh && refresh->value) Send(new VRNEventRefreshGenericChallenges());
            break;
        }
        case kVRNEventDisableChallengesOnVillageDone:
            DisableChallengesExceptActiveOnes();
            break;
        case kVRNEventEnableEndlessChallengeTier:
            break;
        default:
            if (mbSwitchedOn) ProcessChallenge(event);
            break;
    }
    return false;
}

void VillageChallengeManager::SaveVillage() {
    if (mpVillage) mpVillage->Save();
}

// ---- progress ----

bool VillageChallengeManager::ChangeChallengeCurrentObjective(ChallengeType type, int objectiveId, int amount,
                                                              Predicate predicate) {
    // matched reports that a listed challenge has this type and objective, even one already
    // finished that gets no further progress. It does not mean that something was completed;
    // completion is reported by the event below.
    bool matched = false;
    for (std::vector<ChallengeDefinition*>* list : {&mvGenericChallenges, &mvStoryChallenges}) {
        // By index: a handler of event 155 may change the list during the walk.
        for (size_t i = 0; i < list->size(); ++i) {
            ChallengeDefinition* challenge = (*list)[i];
            if (!challenge || challenge->meChallengeType != type) continue;
            if (!MatchesObjective(challenge, objectiveId)) continue;
            matched = true;
            if (challenge->mbFinished) continue;
            bool complete = false;
            switch (predicate) {
                case kIncrease:
                    complete = challenge->ChangeCurrentObjectiveCount(amount);
                    break;
                case kCompleteIfEqual:
                    // The count is stored only when the amount equals the objective. With an
                    // objective of 7, an amount of 5 or 9 leaves the stored count alone, and 7
                    // completes the challenge.
                    complete = amount == challenge->miObjectiveCount && challenge->SetCurrentObjectiveCount(amount);
                    break;
                case kSet:
                    complete = challenge->SetCurrentObjectiveCount(amount);
                    break;
            }
            if (!complete) continue;
            // The state changes before the notice goes out, so the save that HandleCommonEvent
            // makes on that notice contains the finished challenge.
            SetChallengeFinished(challenge);
            Send(new VRNEventChallengeCompleted(challenge->miID));
        }
    }
    return matched;
}

// Does nothing for a finished or claimed challenge, so a claimed one can't fall back to finished
// and be claimed twice. It sends no event; callers that want one send it themselves.
void VillageChallengeManager::SetChallengeFinished(ChallengeDefinition* challenge) {
    if (!challenge || IsSettled(challenge)) return;
    challenge->mbFinished = true;
    challenge->miState = kStateFinished;
    ForgetNewlyUnlocked(challenge->miID, -1);
    SetCollectMark(true);
}

// Turns each event into a challenge type number, an objective id and an amount. The id -1 is
// passed where the event names no particular object. The result is true when a listed challenge
// matched; a missing payload mostly ends in false.
bool VillageChallengeManager::ProcessChallenge(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventPuzzlesCollected: {
            const auto* collected = event->GetDataAs<PuzzlesCollectedData>();
            // Puzzles collected with mbSeaFlag set bring no progress here, not even to the pirate
            // count below.
            if (!collected || collected->mbSeaFlag) return false;
            bool matched = false;
            // Each puzzle is counted on its own for each of the three types, so four puzzles of
            // one id raise a matching challenge by 4. Using |= rather than || keeps the later
            // calls from being skipped after a first match.
            for (ChallengeType type : {0, 1, 2})
                for (const Puzzle* puzzle : collected->mvPuzzles)
                    if (puzzle) matched |= IncreaseChallengeCurrentObjective(type, puzzle->GetPuzzleID(), 1);
            for (const Puzzle* puzzle : collected->mvPuzzles) {
                const PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
                if (kind && kind->IsPirate()) matched |= IncreaseChallengeCurrentObjective(25, -1, 1);
            }
            return matched;
        }
        case kVRNEventWorkerBoughtResources:
        case kVRNEventWorkerBoughtGold: {
            const auto* worker = event->GetDataAs<VRNEventData<EntityDefinition*>>();
            if (!worker || !worker->value) return false;
            // The portal worker goes to type 20 first. Only when no type 20 challenge is listed
            // does the purchase fall through and count as an ordinary worker purchase of type 14.
            if (worker->value->miID == kPortalWorkerID && IncreaseChallengeCurrentObjective(20, -1, 1)) return true;
            return IncreaseChallengeCurrentObjective(14, worker->value->miID, 1);
        }
        case kVRNEventToolBought:
        case kVRNEventToolBoughtGold: {
            const auto* tool = event->GetDataAs<VRNEventData<EntityDefinition*>>();
            return tool && tool->value && IncreaseChallengeCurrentObjective(12, tool->value->miID, 1);
        }
        case kVRNEventResourceSold: {
            const auto* sold = event->GetDataAs<VRNEventData<ResourceDefinition*>>();
            if (!sold || !sold->value) return false;
            // A sale counts for types 8 and 24 alike. The first result is kept in a variable and
            // the second call stands left of the ||, so both calls run whatever the first one
            // answered.
            const bool sale = IncreaseChallengeCurrentObjective(8, sold->value->miResourceID, 1);
            return IncreaseChallengeCurrentObjective(24, sold->value->miResourceID, 1) || sale;
        }
        case kVRNEventPlayerLeveledUp: {
            const auto* level = event->GetDataAs<VRNEventData<int>>();
            // The new level must equal the objective for this event to complete the challenge. A
            // level already reached when the challenge becomes active is handled by
            // CheckIfChallengeIsAlreadyDone instead.
            return level && CompleteIfEqualToChallengeObjective(16, -1, level->value);
        }
        case kVRNEventBuildingPainted:
            return IncreaseChallengeCurrentObjective(15, -1, 1);
        case kVRNEventToolUsed: {
            // The board sends the tool's entity id with its mode.
            const auto* tool = event->GetDataAs<ActionIntIntData>();
            const Config* config = Config::GetInstance();
            const EntityDefinition* entity = tool && config ? config->GetEntityDefinition(tool->miFirst) : nullptr;
            return entity && IncreaseChallengeCurrentObjective(9, entity->miID, 1);
        }
        case kVRNEventPuzzleWasUnlocked: {
            const auto* puzzle = event->GetDataAs<VRNEventData<int>>();
            // For type 4 miObjectiveCount holds a puzzle id, not a quantity. Unlocking puzzle 12
            // completes the challenge whose objective count is 12.
            return puzzle && CompleteIfEqualToChallengeObjective(4, -1, puzzle->value);
        }
        case kVRNEventResourceHarvested: {
            const auto* harvest = event->GetDataAs<ActionIntIntData>();
            if (!harvest) return false;
            bool matched = false;
            // The harvested amount is added in one step: a harvest of 6 raises a matching
            // challenge by 6.
            for (ChallengeType type : {5, 6, 7})
                matched |= IncreaseChallengeCurrentObjective(type, harvest->miFirst, harvest->miSecond);
            return matched;
        }
        case kVRNEventResearchComplete: {
            // The event comes with one of two payloads, a PuzzleResearchedData or a plain puzzle
            // id; both lead to the same type 18 count.
            if (const auto* research = event->GetDataAs<PuzzleResearchedData>())
                return IncreaseChallengeCurrentObjective(18, research->miPuzzleID, 1);
            const auto* puzzle = event->GetDataAs<VRNEventData<int>>();
            return puzzle && IncreaseChallengeCurrentObjective(18, puzzle->value, 1);
        }
        case kVRNEventBuildingBuilt: {
            const auto* building = event->GetDataAs<VRNEventData<EntityDefinition*>>();
            return building && building->value && IncreaseChallengeCurrentObjective(13, building->value->miID, 1);
        }
        case kVRNEventPuzzleBoardFinished: {
            const auto* board = event->GetDataAs<ActionIntIntData>();
            if (!board) return false;
            // A second value of 4 counts for type 21 alone, with no objective id. Other finished
            // boards count for type 17, with the first value as the objective id.
            if (board->miSecond == 4) return IncreaseChallengeCurrentObjective(21, -1, 1);
            return IncreaseChallengeCurrentObjective(17, board->miFirst, 1);
        }
        case kVRNEventToolsBoosterBought:
            return IncreaseChallengeCurrentObjective(22, -1, 1);
        case kVRNEventInfluenceChanged:
            // The new total is read from the profile and replaces the stored count. The event's
            // payload only has to exist; its value is not used.
            return event->GetData() && SetChallengeCurrentObjective(19, -1, Influence());
        case kVRNEventBuyTradeOffer: {
            bool matched = IncreaseChallengeCurrentObjective(23, -1, 1);
            const auto* trade = event->GetDataAs<TradeOfferData>();
            // Type 23 counts each bought offer, while type 24 also needs the trade to belong to
            // the bound village and grows by the amount the player sold. Selling 10 of a resource
            // adds 1 to the first and 10 to the second.
            if (trade && trade->mpOffer && mpVillage && trade->miVillageID == mpVillage->GetVillageID())
                matched |= IncreaseChallengeCurrentObjective(24, trade->mpOffer->mSoldByPlayer.miValue,
                                                             trade->mpOffer->mSoldByPlayer.miAmount);
            return matched;
        }
        case kVRNEventDefeatedPirate:
            return IncreaseChallengeCurrentObjective(25, -1, 1);
        default:
            return false;
    }
}

void VillageChallengeManager::ResetChallenges(std::span<const ChallengeType> types) {
    ResetUnfinished(mvGenericChallenges, types);
    ResetUnfinished(mvStoryChallenges, types);
}

// Only finishes the challenges and sets the collect mark; no completion event goes out from here.
void VillageChallengeManager::FinishEndOfYearChallenges() {
    for (std::vector<ChallengeDefinition*>* list : {&mvGenericChallenges, &mvStoryChallenges})
        for (ChallengeDefinition* challenge : *list)
            if (FinishesAtYearEnd(challenge)) SetChallengeFinished(challenge);
}

// ---- the state check ----

bool VillageChallengeManager::ValidateWorkerChallengesForCurrentVillage(int workerId,
                                                                        const ChallengeDefinition* challenge) const {
    // True means the challenge can still go on, and it is also the answer whenever the question
    // does not apply: another challenge type, the portal worker, no village or an unknown entity.
    if (!challenge || challenge->meChallengeType != 14 || workerId == kPortalWorkerID || !mpVillage) return true;
    const Config* config = Config::GetInstance();
    if (!config || !config->GetEntityDefinition(workerId)) return true;
    // With an availability count of 5, owning 4 gives true and owning 5 gives false. Callers treat
    // false as done, since the village has reached its limit for that worker.
    return mpVillage->GetEntityQuantity(workerId) < mpVillage->GetEntityAvailabilityCount(workerId);
}

// Despite the const, this writes the current influence into the challenge's count; const covers
// only the manager. The result tells whether that count completes the challenge.
bool VillageChallengeManager::ValidateInfluenceChallenge(ChallengeDefinition* challenge) const {
    if (!challenge || challenge->meChallengeType != 19) return false;
    return challenge->SetCurrentObjectiveCount(Influence());
}

// Finishes a challenge whose goal was reached before it became active, and for some types brings
// its count up to the present value. It sends nothing, so callers compare miState afterwards to
// decide on a notice.
void VillageChallengeManager::CheckIfChallengeIsAlreadyDone(ChallengeDefinition* challenge) {
    if (!challenge || IsSettled(challenge)) return;
    const Profile* profile = Profile::GetInstance();
    bool done = false;
    switch (challenge->meChallengeType) {
        case 4:
            // The objective count is the puzzle id here too, matching the unlock event's handling.
            done = profile && profile->IsPuzzleUnlocked(challenge->miObjectiveCount);
            break;
        case 13:
            // Without a particular building there is nothing to look up in the village, so the
            // count gathered so far decides. With one, the number standing in the village replaces
            // the count.
            if (challenge->miObjectiveID == -1)
                done = challenge->miCurrentCount >= challenge->miObjectiveCount;
            else if (mpVillage)
                done = challenge->SetCurrentObjectiveCount(mpVillage->GetEntityQuantity(challenge->miObjectiveID));
            break;
        case 14:
        case 20:
            done = !ValidateWorkerChallengesForCurrentVillage(challenge->miObjectiveID, challenge);
            break;
        case 16:
            if (profile) done = challenge->SetCurrentObjectiveCount(profile->Level);
            break;
        case 18:
            done = profile && profile->GetPuzzleResearchStatus(challenge->miObjectiveID) == kResearchStatusResearched;
            break;
        case 19:
            done = ValidateInfluenceChallenge(challenge);
            break;
        default:
            break;
    }
    if (done) SetChallengeFinished(challenge);
}

void VillageChallengeManager::CheckActiveChallengesIfDone() {
    for (std::vector<ChallengeDefinition*>* list : {&mvGenericChallenges, &mvStoryChallenges})
        for (size_t i = 0; i < list->size(); ++i) {
            // The walk is by index and reads the size anew each turn, because a handler of the
            // notice sent below may claim a challenge and so change the list.
            ChallengeDefinition* challenge = (*list)[i];
            const int before = challenge->miState;
            CheckIfChallengeIsAlreadyDone(challenge);
            // Comparing with the state before the check announces a challenge only on the pass
            // that finishes it, not on each later pass.
            if (before != kStateFinished && challenge->miState == kStateFinished)
                Send(new VRNEventChallengeCompleted(challenge->miID));
        }
}

// ---- binding and tiers ----

void VillageChallengeManager::ChangeVillage(VillageDefinition* village) {
    // Binding the same village again, or one whose state is above 2, leaves everything as it is. A
    // null village is accepted and unbinds the current one.
    if (village == mpVillage || (village && village->GetVillageState() > 2)) return;
    // The lists below belong to the village left: it writes them back in its own saves.
    if (mpVillage) mpVillage->KeepChallengeLists(*this);
    mbLoaded = false;
    if (Profile* profile = Profile::GetInstance()) profile->LastAlmanacMode = kAlmanacModeChallenges;
    miRemainingStoryChallenges = 0;
    mpVillage = village;
    // Definitions are shared by all villages, so counts and flags left from the old village must
    // go before the new one's challenges are gathered. This has to run before mmTiers is cleared,
    // as it finds them through that table.
    for (auto& [tier, challenges] : mmTiers)
        for (ChallengeDefinition* challenge : challenges) {
            ForgetNewlyUnlocked(challenge->miID, -1);
            challenge->Reset();
            challenge->mbFinished = false;
        }
    mmTiers.clear();
    mvGenericChallenges.clear();
    mvEnabledPool.clear();
    mvStoryChallenges.clear();
    mvCompletedChallenges.clear();
    if (!village) return;
    for (auto& [id, challenge] : mmChallenges) {
        // A challenge available in village 0 is taken for whichever village is bound, beside those
        // available in this one.
        if (!challenge->IsAvailableInVillage(village->GetVillageID()) && !challenge->IsAvailableInVillage(0)) continue;
        std::vector<ChallengeDefinition*>& tier = mmTiers[challenge->miTier];
        if (std::find(tier.begin(), tier.end(), challenge) != tier.end()) continue;
        tier.push_back(challenge);
        // Counts the story challenges over all tiers, enabled or not. Claims, and claimed entries
        // read from a save, lower it from there.
        if (challenge->meChallengeMode == kModeStory) ++miRemainingStoryChallenges;
    }
}

// Disabling removes the tier's rows from both lists and the tier from the table. Enabling puts
// story challenges straight onto their list, with a notice, while generic ones wait in the pool
// until a draw picks them.
void VillageChallengeManager::EnableChallengeTier(int tierId, bool enable) {
    Profile* profile = Profile::GetInstance();
    const int villageId = mpVillage ? mpVillage->GetVillageID() : -1;
    auto tier = mmTiers.find(tierId);
    if (!enable) {
        if (tier != mmTiers.end()) mmTiers.erase(tier);
        // Each list is walked from the back, so erasing a row does not shift one that is still to
        // be visited.
        for (std::vector<ChallengeDefinition*>* list : {&mvStoryChallenges, &mvGenericChallenges})
            for (size_t i = list->size(); i-- > 0;) {
                ChallengeDefinition* challenge = (*list)[i];
                if (challenge->miTier != tierId) continue;
                challenge->mbEnabled = false;
                challenge->miState = kStateInactive;
                challenge->Reset();
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                ForgetNewlyUnlocked(challenge->miID, villageId);
            }
        return;
    }
    // The table has no such tier when the bound village has no challenges in it or when the tier
    // was disabled before. Its important challenges are then only queued in the profile, where a
    // later draw can find them.
    if (tier == mmTiers.end()) {
        if (!profile) return;
        for (auto& [id, challenge] : mmChallenges)
            if (challenge->miTier == tierId && challenge->mbImportant) profile->AddImportantChallengeToQueue(id);
        return;
    }
    // A copy: the events sent below may reach handlers that change the tier table.
    const std::vector<ChallengeDefinition*> challenges = tier->second;
    for (ChallengeDefinition* challenge : challenges) {
        // Claimed and skip-listed challenges stay out, so enabling a tier again can't offer a
        // reward twice.
        if (IsChallengeCompleted(challenge) || IsSkipListed(challenge->miID)) continue;
        if (challenge->meChallengeType == 21 && !SocialManager::IsAnySocialSupported()) continue;
        if (challenge->meChallengeMode == kModeStory) {
            if (IsInList(mvStoryChallenges, challenge)) continue;
            mvStoryChallenges.push_back(challenge);
            std::sort(mvStoryChallenges.begin(), mvStoryChallenges.end(), compareDisplayPrioritySort);
            challenge->miState = kStateActive;
            // The state is set to active first, and the check may turn it into finished. Exactly
            // one notice follows from that state: completed for a goal already met, otherwise new.
            CheckIfChallengeIsAlreadyDone(challenge);
            if (challenge->miState == kStateFinished)
                Send(new VRNEventChallengeCompleted(challenge->miID));
            else if (challenge->miState == kStateActive)
                Send(new VRNEventNewChallenge(challenge->miID));
            MarkNewlyUnlocked(challenge->miID, villageId);
            continue;
        }
        // In village state 2 only story challenges are activated; generic ones don't reach the
        // pool.
        if (mpVillage && mpVillage->GetVillageState() == 2) continue;
        if (IsInList(mvEnabledPool, challenge) || IsInList(mvGenericChallenges, challenge)) continue;
        mvEnabledPool.push_back(challenge);
        if (challenge->mbImportant && profile) profile->AddImportantChallengeToQueue(challenge->miID);
    }
}

// ---- draws ----

ChallengeDefinition* VillageChallengeManager::DrawNewGenericChallenge() {
    // An empty pool ends the draw even when important challenges are queued. The result is not
    // taken out of the pool here: each caller erases it, or the next draw could return it again.
    if (mvEnabledPool.empty()) return nullptr;
    if (Profile* profile = Profile::GetInstance()) {
        // A queued challenge that is active, claimed or skip-listed already would be a second row
        // of it (and a second reward), and a story one would stay on the generic list once
        // claimed: it is dropped from the queue and the draw goes on.
        while (ChallengeDefinition* important = profile->PopNextDoableImportantChallengeForVillage(mpVillage)) {
            if (important->meChallengeMode != kModeGeneric || IsInList(mvGenericChallenges, important) ||
                IsInList(mvStoryChallenges, important) || IsChallengeCompleted(important) ||
                IsSkipListed(important->miID))
                continue;
            return important;
        }
    }
    // Only the run at the front of the pool that shares the first entry's priority takes part.
    // With priorities 0, 0, 0, 1 there are three candidates, and the fourth entry waits until
    // those three are gone.
    const int first = mvEnabledPool.front()->miPriority;
    const auto end = std::find_if(mvEnabledPool.begin(), mvEnabledPool.end(),
                                  [first](const ChallengeDefinition* c) { return c->miPriority != first; });
    const int candidates = static_cast<int>(end - mvEnabledPool.begin());
    // (n - 1) in single precision, as the draw has always been made: the run's last entry comes
    // only when the value rounds up to 1.
    const float scaled = static_cast<float>(lrand48()) * 4.6566128730773926e-10f * static_cast<float>(candidates - 1);
    // The random factor lies between 0 and 1. With three candidates it is multiplied by 2 and cut
    // to a whole number, giving 0 or 1 and, at the very top, 2. A single candidate gives index 0.
    const int index = std::min(static_cast<int>(scaled), candidates - 1);
    return mvEnabledPool[static_cast<size_t>(index)];
}

// Adds rows until the list has the configured number plus the profile's extra slots: with 3 and 1
// and two rows present, it draws two. A list already longer than that is not cut, and an exhausted
// pool leaves slots free.
void VillageChallengeManager::ValidateGenericChallenges() {
    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    const size_t target = static_cast<size_t>(std::max(
        0, (config ? config->miGenericChallengesCount : 0) + (profile ? profile->ExtraGenericChallengeSlots : 0)));
    while (mvGenericChallenges.size() < target) {
        ChallengeDefinition* drawn = DrawNewGenericChallenge();
        if (!drawn) break;
        // The drawn challenge changes from pool to list before the next draw, which checks the
        // list and so can't take it again from the important queue.
        Erase(mvEnabledPool, drawn);
        mvGenericChallenges.push_back(drawn);
        drawn->miState = kStateActive;
        // A goal already met is marked finished at once. No notice is sent from this loop.
        CheckIfChallengeIsAlreadyDone(drawn);
        MarkNewlyUnlocked(drawn->miID, mpVillage ? mpVillage->GetVillageID() : -1);
    }
    std::sort(mvGenericChallenges.begin(), mvGenericChallenges.end(), compareDisplayPrioritySort);
}

void VillageChallengeManager::HandleChallengeBeingUnlocked(ChallengeDefinition* challenge) {
    // Stays quiet until the village's lists have been loaded or saved once, so that challenges put
    // in place during loading are not announced as new.
    if (!challenge || !mbLoaded) return;
    MarkNewlyUnlocked(challenge->miID, mpVillage ? mpVillage->GetVillageID() : -1);
    // Worker and influence goals may be met at the moment of activation, and then the completed
    // notice replaces the new one.
    if (!ValidateWorkerChallengesForCurrentVillage(challenge->miObjectiveID, challenge)) {
        SetChallengeFinished(challenge);
        Send(new VRNEventChallengeCompleted(challenge->miID));
    } else if (challenge->meChallengeType == 19 && ValidateInfluenceChallenge(challenge)) {
        SetChallengeFinished(challenge);
        Send(new VRNEventChallengeCompleted(challenge->miID));
    } else {
        Send(new VRNEventNewChallenge(challenge->miID));
    }
}

// Taking the challenge out of the pool and setting its state send no event, so
// CollectChallengeReward can do this before announcing the replacement.
void VillageChallengeManager::ActivateDrawn(ChallengeDefinition* challenge) {
    Erase(mvEnabledPool, challenge);
    challenge->miState = kStateActive;
    CheckIfChallengeIsAlreadyDone(challenge);
}

// ---- claims ----

void VillageChallengeManager::CollectChallengeReward(ChallengeDefinition* challenge) {
    // A second claim (a second press, a second notice) would list the challenge twice and lower
    // the remaining count again.
    if (!challenge || challenge->miState == kStateClaimed) return;
    Profile* profile = Profile::GetInstance();
    // One-time challenges are entered in the profile's skip list and saved at once. The profile is
    // shared by villages, so the challenge stays out of later tiers and draws elsewhere too.
    if (IsOneTimeChallenge(challenge) && profile) {
        profile->AddOneTimeChallengeToBeSkipped(challenge->miID);
        profile->SaveProfile();
    }
    // Set before the claim notice goes out: a handler that claims the same challenge again is
    // turned away by the test at the top.
    challenge->miState = kStateClaimed;
    Send(new VRNEventVillageChallengeClaimed(challenge->miID));
    if (challenge->meChallengeMode == kModeStory) {
        Erase(mvStoryChallenges, challenge);
        mvCompletedChallenges.push_back(challenge);
        --miRemainingStoryChallenges;
    } else {
        auto place = std::find(mvGenericChallenges.begin(), mvGenericChallenges.end(), challenge);
        if (place != mvGenericChallenges.end()) {
            // Recorded as completed before the draw, because the draw rejects completed challenges
            // from the important queue. Otherwise the challenge just claimed could come back as
            // its own replacement.
            mvCompletedChallenges.push_back(challenge);
            ChallengeDefinition* replacement = DrawNewGenericChallenge();
            // The draw may have changed nothing of the list, but find the place again to be sure.
            place = std::find(mvGenericChallenges.begin(), mvGenericChallenges.end(), challenge);
            if (!replacement) {
                mvGenericChallenges.erase(place);
            } else {
                // The replacement leaves the pool before its notice is sent, so a handler that
                // refills the generic list can't draw it from there a second time.
                ActivateDrawn(replacement);
                HandleChallengeBeingUnlocked(replacement);
                place = std::find(mvGenericChallenges.begin(), mvGenericChallenges.end(), challenge);
                // The replacement takes over the claimed row's position, so the other rows keep
                // their places. The position is searched again because the notice before it may
                // have changed the list.
                if (place != mvGenericChallenges.end()) *place = replacement;
            }
        }
    }
    ClearCollectMarkWhenNoneFinished();
}

// Tests mbFinished on both lists, so the mark stays as long as one more reward waits on either.
void VillageChallengeManager::ClearCollectMarkWhenNoneFinished() {
    if (!AnyFinished(mvGenericChallenges) && !AnyFinished(mvStoryChallenges)) SetCollectMark(false);
}

bool VillageChallengeManager::IsInList(const std::vector<ChallengeDefinition*>& list,
                                       const ChallengeDefinition* challenge) const {
    return std::find(list.begin(), list.end(), challenge) != list.end();
}

bool VillageChallengeManager::IsChallengeCompleted(const ChallengeDefinition* challenge) const {
    return IsInList(mvCompletedChallenges, challenge);
}

// Type 4 is completed by unlocking a puzzle and type 18 by research, things the profile records
// beyond a single village.
bool VillageChallengeManager::IsOneTimeChallenge(const ChallengeDefinition* challenge) {
    return challenge && (challenge->meChallengeType == 4 || challenge->meChallengeType == 18);
}

// ---- reroll ----

void VillageChallengeManager::ReturnGenericChallengesToEnabledPool(
    const std::vector<ChallengeDefinition*>& challenges) {
    for (ChallengeDefinition* challenge : challenges) {
        mvEnabledPool.push_back(challenge);
        // A higher priority number puts the returned challenges behind fresh ones, so the
        // following draws prefer what has not been shown lately.
        ++challenge->miPriority;
        challenge->Reset();
        challenge->miState = kStateInactive;
        ForgetNewlyUnlocked(challenge->miID, -1);
    }
    // The draw looks only at the front run of equal priority, so the pool must be in order again
    // after rows were appended to it.
    std::sort(mvEnabledPool.begin(), mvEnabledPool.end(), comparePrioritySort);
}

void VillageChallengeManager::RerollAllGenericChallenges() {
    // Holds the replaced rows until they go back to the pool. They also stay in
    // mvGenericChallenges until overwritten. Each is raised by one here and by one more on its
    // return, so a row of priority 0 goes back with 2.
    std::vector<ChallengeDefinition*> old;
    for (ChallengeDefinition* challenge : mvGenericChallenges) {
        ++challenge->miPriority;
        challenge->Reset();
        challenge->miState = kStateInactive;
        old.push_back(challenge);
    }
    for (size_t i = 0; i < mvGenericChallenges.size(); ++i) {
        ChallengeDefinition* drawn = nullptr;
        while (!drawn) {
            // The old rows return only when the pool runs dry. With three rows, two pool entries
            // and no queued important challenge, slots 0 and 1 take the entries, then all three
            // old rows go back and slot 2 draws one of them. Clearing old keeps them from being
            // returned twice.
            if (mvEnabledPool.empty()) {
                if (old.empty()) break;
                ReturnGenericChallengesToEnabledPool(old);
                old.clear();
            }
            drawn = DrawNewGenericChallenge();
        }
        if (!drawn) {
            // Nothing left to draw from: the positions without a draw go.
            mvGenericChallenges.resize(i);
            break;
        }
        Erase(mvEnabledPool, drawn);
        HandleChallengeBeingUnlocked(drawn);
        drawn->miState = kStateActive;
        CheckIfChallengeIsAlreadyDone(drawn);
        mvGenericChallenges[i] = drawn;
    }
    // When the pool was large enough, the replaced rows have not been returned yet and would be
    // lost to later draws without this.
    if (!old.empty()) ReturnGenericChallengesToEnabledPool(old);
    std::sort(mvGenericChallenges.begin(), mvGenericChallenges.end(), compareDisplayPrioritySort);
    Send(new VRNEventRefreshGenericChallenges());
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // The profile and the village are written inside one cloud save transaction, as the reroll
    // concerns both. Without a store the two saves still run.
    if (store) store->startTransaction();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    SaveVillage();
    if (store) store->finishTransaction();
}

// ---- autocollect, revalidation, unlock-tile removal ----

void VillageChallengeManager::AutocollectChallenges() {
    // Copies: each notice may claim its challenge at once.
    for (const std::vector<ChallengeDefinition*>& list : {mvGenericChallenges, mvStoryChallenges})
        for (const ChallengeDefinition* challenge : list)
            if (challenge->mbFinished) Send(new VRNEventAutocollectChallenge(challenge->miID));
}

// Takes skip-listed challenges off both lists and out of the pool, for example one-time challenges
// already claimed in another village. The collect mark is then worked out afresh, as a removed row
// may have been the one it stood for.
void VillageChallengeManager::ValidateChallenges() {
    for (std::vector<ChallengeDefinition*>* list : {&mvStoryChallenges, &mvEnabledPool, &mvGenericChallenges})
        for (size_t i = list->size(); i-- > 0;)
            if (IsSkipListed((*list)[i]->miID)) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    bool waiting = false;
    for (const std::vector<ChallengeDefinition*>* list : {&mvStoryChallenges, &mvGenericChallenges})
        waiting |= std::any_of(list->begin(), list->end(),
                               [](const ChallengeDefinition* c) { return c->miState == kStateFinished; });
    SetCollectMark(waiting);
}

void VillageChallengeManager::DisableUnlockPuzzleChallenge(int puzzleId) {
    const Profile* profile = Profile::GetInstance();
    if (profile && profile->IsUnlockPuzzleChallengeCompleted(puzzleId)) {
        const auto unlocking = [puzzleId](const ChallengeDefinition* c) {
            // As in the unlock event, the objective count of a type 4 challenge is compared as a
            // puzzle id.
            return c->meChallengeType == 4 && c->miObjectiveCount == puzzleId;
        };
        const auto removeFirst = [&unlocking](std::vector<ChallengeDefinition*>& list) {
            auto found = std::find_if(list.begin(), list.end(), unlocking);
            if (found != list.end()) list.erase(found);
        };
        // The tiers are cleaned as well as the pool and the generic list; otherwise enabling the
        // tier again would bring the challenge back.
        for (auto& [tier, challenges] : mmTiers) removeFirst(challenges);
        removeFirst(mvEnabledPool);
        removeFirst(mvGenericChallenges);
    }
    // Runs even when nothing was removed, and fills the slot if a generic row has just gone.
    ValidateGenericChallenges();
}

// ---- counts ----

int VillageChallengeManager::GetActiveChallengesCount(ChallengeMode mode) const {
    // While challenges are switched off the count is 0, although the lists keep their rows.
    if (!mbSwitchedOn) return 0;
    if (mode == kModeStory) return static_cast<int>(mvStoryChallenges.size());
    if (mode == kModeGeneric) return static_cast<int>(mvGenericChallenges.size());
    return 0;
}

// Counts finished rows still on the lists, that is, those waiting to be claimed; claimed ones have
// left them. kModeNone asks for both lists together.
int VillageChallengeManager::GetCompletedChallengeCount(ChallengeMode mode) const {
    if (mode == kModeGeneric) return CountFinished(mvGenericChallenges);
    if (mode == kModeStory) return CountFinished(mvStoryChallenges);
    if (mode == ChallengeDefinition::kModeNone)
        return CountFinished(mvGenericChallenges) + CountFinished(mvStoryChallenges);
    return 0;
}

std::vector<ChallengeDefinition*> VillageChallengeManager::GetCompletedGenericChallengesButNotCollected() const {
    std::vector<ChallengeDefinition*> waiting;
    for (ChallengeDefinition* challenge : mvGenericChallenges)
        if (challenge->mbFinished && challenge->miState == kStateFinished) waiting.push_back(challenge);
    return waiting;
}

// ---- the document ----

int VillageChallengeManager::Save(rapidjson::Value& object, rapidjson::Document& document) {
    // Only the bound village's own definition saves through here, and it does so before a load only
    // when it has no document: what is saved then is the binding's state.
    mbLoaded = true;
    auto& allocator = document.GetAllocator();
    if (!object.IsObject()) object.SetObject();
    // The values are bits, so they can be combined: kCount | kEnabled is 9 and writes CurrentCount
    // and Enabled, while 0 writes the ID alone.
    enum Field : int { kCount = 1, kPriority = 2, kState = 4, kEnabled = 8 };
    // One object per challenge of the list, with its "ID" and the fields asked for, in this order.
    const auto add = [&](const char* name, const std::vector<ChallengeDefinition*>& list, int fields) {
        rapidjson::Value array(rapidjson::kArrayType);
        for (const ChallengeDefinition* challenge : list) {
            rapidjson::Value entry(rapidjson::kObjectType);
            entry.AddMember("ID", challenge->miID, allocator);
            if (fields & kCount) entry.AddMember("CurrentCount", challenge->miCurrentCount, allocator);
            if (fields & kPriority) entry.AddMember("Priority", challenge->miPriority, allocator);
            if (fields & kState) entry.AddMember("State", challenge->miState, allocator);
            if (fields & kEnabled) entry.AddMember("Enabled", challenge->mbEnabled, allocator);
            array.PushBack(entry, allocator);
        }
        // StringRef keeps only a pointer to the name, which works because the callers below pass
        // string literals. AddMember appends without looking for an existing member, so object
        // should not hold these names yet.
        object.AddMember(rapidjson::StringRef(name), array, allocator);
    };
    // Story rows are saved without a state. ReadLists derives it from the count: active below the
    // objective, finished from the objective on.
    add("StoryChallenges", mvStoryChallenges, kCount | kEnabled);
    add("GenericChallenges", mvGenericChallenges, kCount | kPriority | kState | kEnabled);
    // Load takes only the priorities from this list, while BindAgain also uses it to put the
    // challenges back into the pool.
    add("EnabledGenericChallenges", mvEnabledPool, kPriority);
    add("CompletedChallenges", mvCompletedChallenges, 0);
    return 0;
}

int VillageChallengeManager::Load(const rapidjson::Value& object) {
    // Returns 3 when no village is bound and 0 otherwise. A repeated load is also answered with 0
    // but changes nothing, so progress made since the first one is not overwritten.
    if (!mpVillage) return 3;
    if (mbLoaded) return 0;
    mvCompletedChallenges.clear();
    // Rows drawn before the load return to the pool so that the saved list decides what is active.
    // ReadLists takes its rows out of the pool again.
    mvEnabledPool.insert(mvEnabledPool.end(), mvGenericChallenges.begin(), mvGenericChallenges.end());
    mvGenericChallenges.clear();
    ReadLists(object);
    // Comes after the saved rows are in place, so that only slots left free by them are filled
    // with new draws.
    ValidateGenericChallenges();
    SetCollectMark(false);
    // Sends completion notices, so it waits until the lists are complete; a handler that claims or
    // saves then works on the loaded state.
    CheckActiveChallengesIfDone();
    mbLoaded = true;
    return 0;
}

void VillageChallengeManager::BindAgain(VillageDefinition* village, const rapidjson::Value& lists) {
    ChangeVillage(village);
    // ChangeVillage can refuse a village and keep the former one bound. Going on would then load
    // this village's lists into the other one.
    if (!village || mpVillage != village) return;
    // A first load fills the pool from the tiers the village's actions enable; those ran once, so
    // the pool comes back from the kept list.
    if (const rapidjson::Value* pool = NonEmptyArray(lists, "EnabledGenericChallenges"))
        for (const rapidjson::Value& entry : pool->GetArray()) {
            int id = 0;
            if (!IntMember(entry, "ID", id)) continue;
            ChallengeDefinition* challenge = GetChallenge(id);
            if (challenge && challenge->meChallengeMode == kModeGeneric && !IsChallengeCompleted(challenge) &&
                !IsInList(mvEnabledPool, challenge))
                mvEnabledPool.push_back(challenge);
        }
    // After a real change mbLoaded is false and the lists are read. If the village was already
    // bound and loaded, this call returns without effect.
    Load(lists);
}

// The order of the sections matters: claimed challenges come first, so that later rows naming one
// of them can be rejected, and pool priorities come last, when it is settled which challenges are
// still in the pool.
void VillageChallengeManager::ReadLists(const rapidjson::Value& object) {
    const std::string document = VillageDefinition::GetDocumentName(mpVillage->GetVillageID());
    // A damaged document loads what is valid; each entry left out is logged with its place.
    const auto skip = [&document](const char* array, size_t index, const char* why) {
        ENGINE_ERROR(kTag, "%s: %s[%zu] skipped: %s", document.c_str(), array, index, why);
    };
    // The challenge an entry names, when it is of the array's mode and not claimed already.
    const auto lookUp = [&](const char* array, size_t index, int id, ChallengeMode mode) -> ChallengeDefinition* {
        ChallengeDefinition* challenge = GetChallenge(id);
        if (!challenge) {
            skip(array, index, "no challenge of this id");
            return nullptr;
        }
        if (challenge->meChallengeMode != mode) {
            skip(array, index, "a challenge of another mode");
            return nullptr;
        }
        if (IsChallengeCompleted(challenge)) {
            skip(array, index, "the challenge was claimed already");
            return nullptr;
        }
        return challenge;
    };
    const auto loadCount = [](ChallengeDefinition* challenge, int count) {
        challenge->miCurrentCount = count;
        // With an objective of 5, a saved count of 5 or more finishes the challenge and 4 leaves
        // its state alone. One that is already settled only gets its count, so a claimed row does
        // not become finished again.
        if (count < challenge->miObjectiveCount || IsSettled(challenge)) return;
        challenge->mbFinished = true;
        challenge->miState = kStateFinished;
        ForgetNewlyUnlocked(challenge->miID, -1);
        SetCollectMark(true);
    };

    if (const rapidjson::Value* completed = Member(object, "CompletedChallenges"); completed && completed->IsArray()) {
        for (rapidjson::SizeType i = 0; i < completed->Size(); ++i) {
            int id = 0;
            if (!IntMember((*completed)[i], "ID", id)) {
                skip("CompletedChallenges", i, "no integer ID");
                continue;
            }
            ChallengeDefinition* challenge = GetChallenge(id);
            if (!challenge) {
                skip("CompletedChallenges", i, "no challenge of this id");
                continue;
            }
            // A repeated id is passed over, because a second pass would lower the remaining story
            // count twice for one challenge.
            if (IsChallengeCompleted(challenge)) continue;
            mvCompletedChallenges.push_back(challenge);
            challenge->mbFinished = true;
            // Claimed, as in the run that saved it: a second claim (and what waits for a claimed
            // row) sees it so.
            challenge->miState = kStateClaimed;
            if (challenge->meChallengeMode == kModeStory) --miRemainingStoryChallenges;
            // Enabled tiers may have put the challenge into the pool or onto a list before the
            // load, from where it could be offered again.
            Erase(mvEnabledPool, challenge);
            Erase(mvStoryChallenges, challenge);
            Erase(mvGenericChallenges, challenge);
        }
    }
    if (const rapidjson::Value* story = NonEmptyArray(object, "StoryChallenges")) {
        for (rapidjson::SizeType i = 0; i < story->Size(); ++i) {
            const rapidjson::Value& entry = (*story)[i];
            int id = 0;
            int count = 0;
            // The row is checked in full before the challenge is touched, so a rejected row leaves
            // the challenge as the binding set it.
            if (!IntMember(entry, "ID", id) || !IntMember(entry, "CurrentCount", count) || count < 0) {
                skip("StoryChallenges", i, "ID or CurrentCount is not a count");
                continue;
            }
            ChallengeDefinition* challenge = lookUp("StoryChallenges", i, id, kModeStory);
            if (!challenge) continue;
            if (const rapidjson::Value* enabled = Member(entry, "Enabled"); enabled && enabled->IsBool())
                challenge->mbEnabled = enabled->GetBool();
            // The challenge is usually on the list already when its tier was enabled before the
            // load; the test also keeps a repeated entry from adding a second row.
            if (!IsInList(mvStoryChallenges, challenge)) mvStoryChallenges.push_back(challenge);
            // A story row on the list is active until it is finished.
            if (!challenge->mbFinished) challenge->miState = kStateActive;
            loadCount(challenge, count);
        }
        std::sort(mvStoryChallenges.begin(), mvStoryChallenges.end(), compareDisplayPrioritySort);
    }
    if (const rapidjson::Value* generic = NonEmptyArray(object, "GenericChallenges")) {
        for (rapidjson::SizeType i = 0; i < generic->Size(); ++i) {
            const rapidjson::Value& entry = (*generic)[i];
            int id = 0;
            int count = 0;
            int state = 0;
            int priority = 0;
            if (!IntMember(entry, "ID", id) || !IntMember(entry, "CurrentCount", count) ||
                !IntMember(entry, "State", state) || !IntMember(entry, "Priority", priority) || count < 0 ||
                state < 0 || state > kStateClaimed) {
                skip("GenericChallenges", i, "ID, CurrentCount, State or Priority out of range");
                continue;
            }
            ChallengeDefinition* challenge = lookUp("GenericChallenges", i, id, kModeGeneric);
            if (!challenge) continue;
            // Set before loadCount, which may replace it: a row saved as active with 5 of 5
            // becomes finished, while 3 of 5 stays active.
            challenge->miState = state;
            if (!IsInList(mvGenericChallenges, challenge)) mvGenericChallenges.push_back(challenge);
            loadCount(challenge, count);
            if (const rapidjson::Value* enabled = Member(entry, "Enabled"); enabled && enabled->IsBool())
                challenge->mbEnabled = enabled->GetBool();
            // An active challenge must not stay in the pool as well, or a later draw could give it
            // a second slot.
            Erase(mvEnabledPool, challenge);
        }
        std::sort(mvGenericChallenges.begin(), mvGenericChallenges.end(), compareDisplayPrioritySort);
    }
    if (const rapidjson::Value* pool = NonEmptyArray(object, "EnabledGenericChallenges")) {
        for (rapidjson::SizeType i = 0; i < pool->Size(); ++i) {
            int id = 0;
            int priority = 0;
            if (!IntMember((*pool)[i], "ID", id) || !IntMember((*pool)[i], "Priority", priority)) continue;
            ChallengeDefinition* challenge = GetChallenge(id);
            // Only challenges already in the pool take the saved priority. Other entries, and
            // malformed ones, are passed over here without a log line.
            if (challenge && IsInList(mvEnabledPool, challenge)) challenge->miPriority = priority;
        }
    }
}
