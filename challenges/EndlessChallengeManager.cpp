/*
 * Runs the endless challenges of each village, one tier at a time. Game events arrive in
 * HandleCommonEvent, which switches tiers, resets challenges or passes the event to
 * ProcessChallenge to count progress in the current village's list. A challenge goes from active
 * to finished to claimed, and claiming takes it off the list, so an emptied list stands for a
 * completed tier. The definitions must be added before Load runs, because the document holds just
 * IDs and counts and Load looks the IDs up among them.
 */
#include "challenges/EndlessChallengeManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/ChallengeDocument.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Log.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

namespace {

constexpr const char* kTag = "EndlessChallengeManager";
// ChangeChallengeTier and Load set active, Finish sets finished, and SetChallengeClaimed sets
// claimed just before it erases the challenge from its list.
constexpr int kStateActive = 1;
constexpr int kStateFinished = 3;
constexpr int kStateClaimed = 4;

// True for an empty list as well. The tier checks rely on this, since claimed challenges leave the
// list and nothing remains to test once the last one is gone.
bool AllInState(const std::vector<ChallengeDefinition*>& list, int state) {
    return std::all_of(list.begin(), list.end(), [state](const ChallengeDefinition* c) { return c->miState == state; });
}

// Without a profile no challenge counts as skipped.
bool IsSkipListed(int id) {
    const Profile* profile = Profile::GetInstance();
    return profile && profile->ShouldChallengeBeSkipped(id);
}

}  // namespace

// The ID map owns the challenges. The village lists hold pointers to the same objects and must not
// delete them.
EndlessChallengeManager::~EndlessChallengeManager() {
    for (auto& entry : mmChallenges) delete entry.second;
}

bool EndlessChallengeManager::compareDisplayPrioritySortEndless(const ChallengeDefinition* a,
                                                                const ChallengeDefinition* b) {
    return a->miDisplayPriority < b->miDisplayPriority;
}

void EndlessChallengeManager::AddNewChallenge(ChallengeDefinition* challenge) {
    // The first challenge stored under an ID stays; emplace ignores a later one with the same ID.
    if (challenge) mmChallenges.emplace(challenge->miID, challenge);
}

ChallengeDefinition* EndlessChallengeManager::GetChallenge(int id) const {
    auto found = mmChallenges.find(id);
    return found == mmChallenges.end() ? nullptr : found->second;
}

const std::vector<ChallengeDefinition*>* EndlessChallengeManager::ListOf(int villageId) const {
    auto found = mmVillageChallenges.find(villageId);
    return found == mmVillageChallenges.end() ? nullptr : &found->second;
}

// Null without a profile, and also when the current village has never been given a list. Progress,
// claims and resets go through here, so they touch the current village alone.
std::vector<ChallengeDefinition*>* EndlessChallengeManager::CurrentList() {
    const Profile* profile = Profile::GetInstance();
    return profile ? GetActiveChallenges(2, profile->CurrentVillage) : nullptr;
}

// The index is a position in the village's list, which is sorted by display priority, and not a
// challenge ID. An index outside the list gives null.
ChallengeDefinition* EndlessChallengeManager::GetChallenge(int index, ChallengeMode, int villageId) const {
    const auto* list = ListOf(villageId);
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<size_t>(index)];
}

std::vector<ChallengeDefinition*>* EndlessChallengeManager::GetActiveChallenges(ChallengeMode, int villageId) {
    auto found = mmVillageChallenges.find(villageId);
    return found == mmVillageChallenges.end() ? nullptr : &found->second;
}

// Types registered here without a case of their own in HandleCommonEvent fall through to
// ProcessChallenge, so a new progress event needs an entry here and a case there.
void EndlessChallengeManager::RegisterCommonEvents() {
    for (VRNEventType type :
         {kVRNEventEnableEndlessChallengeTier, kVRNEventToolUsed, kVRNEventPuzzlesCollected, kVRNEventResourceHarvested,
          kVRNEventEnteredPuzzleBoard, kVRNEventDefeatedPirate, kVRNEventShowEndlessChallenges,
          kVRNEventResetOneMoveChallenges, kVRNEventResetOneYearChallenges, kVRNEventValidateEndYearChallenges})
        registerListener(this, type);
}

// Returns false on each path, whether or not the event changed anything.
bool EndlessChallengeManager::HandleCommonEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        case kVRNEventEnableEndlessChallengeTier:
            // The first number is the village ID and the second the tier ID. ChangeChallengeTier
            // saves by itself, so no Save follows here.
            if (const auto* tier = event->GetDataAs<ActionIntIntData>())
                ChangeChallengeTier(tier->miFirst, tier->miSecond);
            break;
        case kVRNEventShowEndlessChallenges:
            if (const auto* village = event->GetDataAs<VRNEventData<int>>())
                if (const auto* list = ListOf(village->value)) {
                    // A copy: a listener may change the list.
                    const std::vector<ChallengeDefinition*> shown = *list;
                    for (const ChallengeDefinition* challenge : shown)
                        sendEvent(new VRNEvent("New endless challenge", kVRNEventNewEndlessChallenge,
                                               new VRNEventData<int>(challenge->miID)));
                }
            break;
        case kVRNEventResetOneMoveChallenges:
            ResetChallenges(kOneMoveTypes);
            break;
        case kVRNEventResetOneYearChallenges:
            ResetChallenges(kOneYearTypes);
            Save();
            break;
        case kVRNEventValidateEndYearChallenges:
            FinishEndOfYearChallenges();
            Save();
            break;
        default:
            // Progress events can be frequent, so the document is written just when a challenge's
            // count was touched.
            if (ProcessChallenge(event)) Save();
            break;
    }
    return false;
}

// Sets both the flag and the state because they have different readers: the counting loops skip by
// mbFinished, while the tier checks compare miState. With notify false no completion event goes
// out, which loading and the end of the year use.
void EndlessChallengeManager::Finish(ChallengeDefinition* challenge, bool notify) {
    challenge->mbFinished = true;
    challenge->miState = kStateFinished;
    if (notify)
        sendEvent(new VRNEvent("Achievement event obstacle activated", kVRNEventChallengeCompleted,
                               new VRNEventData<int>(challenge->miID)));
}

// Adds the amount to each unfinished challenge of this type whose objective matches. The result is
// true as soon as one matched, even if none was finished, so that the caller saves partial
// progress too.
bool EndlessChallengeManager::IncreaseChallengeCurrentObjective(ChallengeType type, float objective, float amount) {
    std::vector<ChallengeDefinition*>* list = CurrentList();
    if (!list) return false;
    bool changed = false;
    // By index: a handler of event 155 may change the list during the walk.
    for (size_t i = 0; i < list->size(); ++i) {
        ChallengeDefinition* challenge = (*list)[i];
        if (challenge->mbFinished || challenge->meChallengeType != type ||
            !MatchesObjective(challenge, static_cast<int>(objective)))
            continue;
        changed = true;
        if (challenge->ChangeCurrentObjectiveCount(static_cast<int>(amount))) Finish(challenge, true);
    }
    return changed;
}

// Counts tile by tile, one for each match, so a chain of five matching tiles adds up to five to a
// challenge.
bool EndlessChallengeManager::IncreaseChallengeCurrentObjective(ChallengeType type, const PuzzlesCollectedData& tiles) {
    std::vector<ChallengeDefinition*>* list = CurrentList();
    if (!list) return false;
    bool changed = false;
    for (size_t i = 0; i < list->size(); ++i) {
        ChallengeDefinition* challenge = (*list)[i];
        if (challenge->mbFinished || challenge->meChallengeType != type) continue;
        for (const Puzzle* tile : tiles.mvPuzzles) {
            if (!tile || !MatchesObjective(challenge, tile->GetPuzzleID())) continue;
            changed = true;
            if (challenge->ChangeCurrentObjectiveCount(1)) {
                Finish(challenge, true);
                // Without this break the remaining tiles would go on counting and could finish the
                // challenge, and announce it, a second time.
                break;
            }
        }
    }
    return changed;
}

// Translates a game event into a challenge type, an objective and an amount. Returns whether any
// challenge moved; an event with missing data changes nothing.
bool EndlessChallengeManager::ProcessChallenge(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventPuzzlesCollected: {
            const auto* collected = event->GetDataAs<PuzzlesCollectedData>();
            if (!collected || collected->mbSeaFlag) return false;
            bool changed = false;
            // The |= evaluates its right side each time. A short-circuiting || would stop after
            // the first type that changed and leave the others uncounted.
            for (ChallengeType type : {0, 1, 2}) changed |= IncreaseChallengeCurrentObjective(type, *collected);
            for (const Puzzle* tile : collected->mvPuzzles) {
                const PuzzleDefinition* kind = tile ? tile->GetDefinition() : nullptr;
                // A collected pirate tile counts towards type 25 in addition to the tile types
                // above, with the same arguments as the defeated-pirate event.
                if (kind && kind->IsPirate()) changed |= IncreaseChallengeCurrentObjective(25, -1.f, 1.f);
            }
            return changed;
        }
        case kVRNEventToolUsed: {
            // The board sends the tool's entity id with its mode.
            const auto* tool = event->GetDataAs<ActionIntIntData>();
            const Config* config = Config::GetInstance();
            // The objective is the ID of the entity found in the config, so a tool the config
            // doesn't know counts for nothing.
            const EntityDefinition* entity = tool && config ? config->GetEntityDefinition(tool->miFirst) : nullptr;
            return entity && IncreaseChallengeCurrentObjective(9, static_cast<float>(entity->miID), 1.f);
        }
        case kVRNEventResourceHarvested: {
            const auto* harvest = event->GetDataAs<ActionIntIntData>();
            if (!harvest) return false;
            bool changed = false;
            // The first number selects the objective and the second is the amount: a harvest of
            // (7, 3) adds 3 to the challenges that match 7.
            for (ChallengeType type : {5, 6, 7})
                changed |= IncreaseChallengeCurrentObjective(type, static_cast<float>(harvest->miFirst),
                                                             static_cast<float>(harvest->miSecond));
            return changed;
        }
        case kVRNEventEnteredPuzzleBoard: {
            const auto* board = event->GetDataAs<VRNEventData<int>>();
            return board && IncreaseChallengeCurrentObjective(17, static_cast<float>(board->value), 1.f);
        }
        case kVRNEventDefeatedPirate:
            return IncreaseChallengeCurrentObjective(25, -1.f, 1.f);
        default:
            return false;
    }
}

// Gives the village the challenges of a new tier, provided there are candidates and its present
// list is finished or empty. Otherwise the list stays as it is and the reason is logged.
void EndlessChallengeManager::ChangeChallengeTier(int villageId, int tierId) {
    auto entry = mmVillageChallenges.find(villageId);
    // The village sends the tier in use again when it is entered: rows finished but not claimed
    // would otherwise leave the list unpaid and stay barred from later tiers.
    if (entry != mmVillageChallenges.end() && !entry->second.empty() && entry->second.front()->miTier == tierId) {
        Save();
        return;
    }
    std::vector<ChallengeDefinition*> candidates;
    for (auto& [id, challenge] : mmChallenges)
        if (challenge->miTier == tierId && !challenge->mbEnabled &&
            challenge->miCurrentCount < challenge->miObjectiveCount && !IsSkipListed(id))
            candidates.push_back(challenge);
    std::sort(candidates.begin(), candidates.end(), compareDisplayPrioritySortEndless);
    if (candidates.empty()) {
        ENGINE_LOG(kTag, "No challenges found for tier ID - %i and village ID - %i!", tierId, villageId);
    } else if (entry != mmVillageChallenges.end() && !AllInState(entry->second, kStateFinished)) {
        ENGINE_LOG(kTag, "Not all challenges have been finished from village ID - %i! You cannot change to new tier!",
                   villageId);
    } else {
        // The list receives a copy, and the loop below walks the local vector, so a listener that
        // alters the village's list doesn't disturb the walk.
        mmVillageChallenges[villageId] = candidates;
        for (ChallengeDefinition* challenge : candidates) {
            challenge->mbEnabled = true;
            challenge->mbActivationMark = true;
            challenge->mbFinished = false;
            challenge->miState = kStateActive;
            sendEvent(new VRNEvent("New endless challenge", kVRNEventNewEndlessChallenge,
                                   new VRNEventData<int>(challenge->miID)));
        }
    }
    Save();
}

// Changes the challenge only if it stands in the current village's list. The tier check and the
// save follow in either case.
void EndlessChallengeManager::SetChallengeClaimed(ChallengeDefinition* challenge) {
    if (!challenge) return;
    Profile* profile = Profile::GetInstance();
    const int villageId = profile ? profile->CurrentVillage : -1;
    if (std::vector<ChallengeDefinition*>* list = CurrentList()) {
        auto found = std::find(list->begin(), list->end(), challenge);
        if (found != list->end()) {
            // The count has to return to 0, or ChangeChallengeTier would reject the challenge as
            // already complete when its tier comes up again.
            challenge->miCurrentCount = 0;
            challenge->mbActivationMark = false;
            challenge->mbEnabled = false;
            challenge->miState = kStateClaimed;
            if (profile)
                profile->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeChallenges, challenge->miID, true, villageId);
            // Removes just the pointer; the definition itself stays in the ID map and can still be
            // found by ID.
            list->erase(found);
        }
    }
    CheckTierFinishConditions(villageId);
    Save();
}

// Announces that the tier is done once nothing unclaimed is left. An emptied list qualifies, but a
// village that never had a list doesn't, and neither event goes out unless the current village has
// an endless preset.
void EndlessChallengeManager::CheckTierFinishConditions(int villageId) {
    const auto* list = ListOf(villageId);
    const Profile* profile = Profile::GetInstance();
    const VillageDefinition* village = profile ? profile->CurrentVillageDefinition : nullptr;
    if (!list || !AllInState(*list, kStateClaimed) || !village || !village->mpEndlessPreset) return;
    sendEvent(new VRNEvent("VRNeventRefreshStoryChallenges ", kVRNEventRefreshStoryChallenges));
    sendEvent(new VRNEvent("EndlessChallengesInstructions", kVRNEventRefreshEndlessChallengesInstructions));
}

// Drops challenges that the profile now skips. If that empties the list, the tier counts as
// claimed and the refresh events follow.
void EndlessChallengeManager::ValidateChallenges(int villageId) {
    auto entry = mmVillageChallenges.find(villageId);
    if (entry != mmVillageChallenges.end())
        std::erase_if(entry->second, [](const ChallengeDefinition* c) { return IsSkipListed(c->miID); });
    CheckTierFinishConditions(villageId);
}

void EndlessChallengeManager::ResetChallenges(std::span<const ChallengeType> types) {
    if (const std::vector<ChallengeDefinition*>* list = CurrentList()) ResetUnfinished(*list, types);
}

// Finishes without completion events; HandleCommonEvent saves afterwards.
void EndlessChallengeManager::FinishEndOfYearChallenges() {
    if (std::vector<ChallengeDefinition*>* list = CurrentList())
        for (ChallengeDefinition* challenge : *list)
            if (FinishesAtYearEnd(challenge)) Finish(challenge, false);
}

// ChangeChallengeTier fills a list from a single tier, so the first challenge speaks for the rest.
// Once the last one is claimed the answer is -1, the same as for a village without a list.
int EndlessChallengeManager::GetCurrentTierIDForVillage(int villageId) const {
    const auto* list = ListOf(villageId);
    return list && !list->empty() ? list->front()->miTier : -1;
}

int EndlessChallengeManager::GetActiveChallengesCountForVillage(int villageId) const {
    const auto* list = ListOf(villageId);
    return list ? static_cast<int>(list->size()) : 0;
}

// Claimed challenges have left the list and don't count. If one of four is claimed and two more
// are finished, this gives 2 while the active count gives 3.
int EndlessChallengeManager::GetCompletedChallengesCountForVillage(int villageId) const {
    const auto* list = ListOf(villageId);
    if (!list) return 0;
    return static_cast<int>(
        std::count_if(list->begin(), list->end(), [](const ChallengeDefinition* c) { return c->mbFinished; }));
}

// An emptied list is both finished and claimed; a village with no list is neither.
bool EndlessChallengeManager::IsTierFinished(int villageId) const {
    const auto* list = ListOf(villageId);
    return list && AllInState(*list, kStateFinished);
}

bool EndlessChallengeManager::IsTierClaimed(int villageId) const {
    const auto* list = ListOf(villageId);
    return list && AllInState(*list, kStateClaimed);
}

// ---- the document ----

int EndlessChallengeManager::Save() {
    // States aren't written, since Load works them out from the count and the objective. A village
    // with an emptied list is still written, with an empty array, so after loading it keeps its
    // completed tier instead of looking like a village that never had one.
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    rapidjson::Value villages(rapidjson::kArrayType);
    for (const auto& [villageId, list] : mmVillageChallenges) {
        rapidjson::Value challenges(rapidjson::kArrayType);
        for (const ChallengeDefinition* challenge : list) {
            rapidjson::Value entry(rapidjson::kObjectType);
            entry.AddMember("ID", challenge->miID, allocator);
            entry.AddMember("CurrentCount", challenge->miCurrentCount, allocator);
            // PushBack and AddMember move the value and leave the source null, so each value must
            // be complete before it is handed over.
            challenges.PushBack(entry, allocator);
        }
        rapidjson::Value village(rapidjson::kObjectType);
        village.AddMember("ID", villageId, allocator);
        village.AddMember("Challenges", challenges, allocator);
        villages.PushBack(village, allocator);
    }
    rapidjson::Value endless(rapidjson::kObjectType);
    endless.AddMember("EndlessChallenges", villages, allocator);
    document.AddMember("EndlessVillages", endless, allocator);
    ChallengeDocument::Write(kDocumentName, document, kTag);
    return 0;
}

// Returns 0 on success or when already loaded. On failure mbLoaded stays false, so a later call
// reads the document again.
int EndlessChallengeManager::Load() {
    if (mbLoaded) return 0;
    rapidjson::Document document;
    if (const int read = ChallengeDocument::Read(kDocumentName, document, kTag)) return read;
    const rapidjson::Value* endless = ChallengeDocument::ObjectMember(document, "EndlessVillages");
    if (!endless) return ChallengeDocument::SetAsideShape(kDocumentName, "\"EndlessVillages\"", "an object", kTag);
    // A missing array is accepted and loads as no villages; one of the wrong type sets the
    // document aside. Both shape checks come before the clear below, so a rejected document leaves
    // the lists in memory untouched.
    if (const auto found = endless->FindMember("EndlessChallenges");
        found != endless->MemberEnd() && !found->value.IsArray())
        return ChallengeDocument::SetAsideShape(kDocumentName, "\"EndlessVillages\".\"EndlessChallenges\"", "an array",
                                                kTag);
    mmVillageChallenges.clear();
    ChallengeDocument::Notes notes(kDocumentName, kTag);
    const rapidjson::Value* villages = ChallengeDocument::ArrayMember(*endless, "EndlessChallenges");
    for (rapidjson::SizeType i = 0; villages && i < villages->Size(); ++i) {
        const rapidjson::Value& village = (*villages)[i];
        const std::string place = "EndlessChallenges[" + std::to_string(i) + "]";
        int villageId = 0;
        const rapidjson::Value* challenges = ChallengeDocument::ArrayMember(village, "Challenges");
        if (!ChallengeDocument::IntMember(village, "ID", villageId) || !challenges) {
            notes.Add("skipped: no integer ID and Challenges array", place);
            continue;
        }
        if (mmVillageChallenges.count(villageId)) {
            notes.Add("skipped: the village is listed already", place);
            continue;
        }
        std::vector<ChallengeDefinition*> list;
        std::set<const ChallengeDefinition*> loaded;
        for (rapidjson::SizeType j = 0; j < challenges->Size(); ++j) {
            const std::string inner = place + ".Challenges[" + std::to_string(j) + "]";
            int id = 0;
            int count = 0;
            ChallengeDefinition* challenge = nullptr;
            // The order matters: the lookup uses the ID that the first test has read. An ID with
            // no definition is noted and skipped, and the village's other challenges still load.
            if (!ChallengeDocument::IntMember((*challenges)[j], "ID", id) ||
                !ChallengeDocument::IntMember((*challenges)[j], "CurrentCount", count) ||
                !(challenge = GetChallenge(id))) {
                notes.Add("skipped: no integer ID and CurrentCount of a challenge", inner);
                continue;
            }
            // One challenge object holds one count: a second entry of it would overwrite the first
            // and stand twice in the list.
            if (!loaded.insert(challenge).second) {
                notes.Add("skipped: the challenge is listed already", inner);
                continue;
            }
            if (count < 0) {
                notes.Add("with a negative CurrentCount, held at 0", inner);
                count = 0;
            }
            challenge->mbEnabled = true;
            challenge->mbActivationMark = true;
            challenge->miState = kStateActive;
            challenge->miCurrentCount = count;
            // With an objective of 10, a stored 10 comes back as finished and a 9 as active. No
            // event is sent, because loading a finished challenge is not a new completion.
            if (count >= challenge->miObjectiveCount) Finish(challenge, false);
            list.push_back(challenge);
        }
        // The stored order isn't relied on; sorting restores the display order that lookups by
        // index follow. Challenges of equal priority have no guaranteed order among themselves.
        std::sort(list.begin(), list.end(), compareDisplayPrioritySortEndless);
        mmVillageChallenges.emplace(villageId, std::move(list));
    }
    mbLoaded = true;
    return 0;
}
