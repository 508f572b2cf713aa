/*
 * Tracks the caravan challenges, advances those of the active caravan's tier as game events
 * arrive, and stores their progress. Events enter through HandleCommonEvent, which hands the
 * gameplay ones to ProcessChallenge; there they become a challenge type, a value and an amount,
 * and SetChallengeFinished closes a challenge that has got there. The full list owns the records,
 * while the active list only borrows pointers from it. Challenges have to be added before Load
 * runs, because it looks up saved entries and the tier's challenges in the list already present.
 */
#include "challenges/CaravanChallengeManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "board/BoardEvents.h"
#include "board/GameRuleset.h"
#include "board/Puzzle.h"
#include "challenges/ChallengeDocument.h"
#include "challenges/ChallengeEvents.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/CaravanDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Log.h"
#include "profile/Profile.h"

namespace {

constexpr const char* kTag = "CaravanChallengeManager";
// These values of miState mean finished with the reward still open, and claimed. The 4 is also
// written to the document, so another number here would make Load take existing claims for
// unclaimed ones.
constexpr int kStateFinished = 3;
constexpr int kStateClaimed = 4;

}  // namespace

// Only the full list is deleted: mvActiveChallenges holds the same pointers, and deleting through
// it too would free a record twice.
CaravanChallengeManager::~CaravanChallengeManager() {
    for (ChallengeDefinition* challenge : mvChallenges) delete challenge;
}

// The list takes ownership of the record. The duplicate check compares pointers and not ids, so
// two records with one id can both be present; null is ignored.
void CaravanChallengeManager::AddNewChallenge(ChallengeDefinition* challenge) {
    if (challenge && std::find(mvChallenges.begin(), mvChallenges.end(), challenge) == mvChallenges.end())
        mvChallenges.push_back(challenge);
}

ChallengeDefinition* CaravanChallengeManager::GetChallenge(int id) const {
    auto found = std::find_if(mvChallenges.rbegin(), mvChallenges.rend(),
                              [id](const ChallengeDefinition* challenge) { return challenge->miID == id; });
    return found == mvChallenges.rend() ? nullptr : *found;
}

ChallengeDefinition* CaravanChallengeManager::GetChallenge(int index, ChallengeMode, int) const {
    return index >= 0 && index < static_cast<int>(mvActiveChallenges.size())
               ? mvActiveChallenges[static_cast<size_t>(index)]
               : nullptr;
}

std::vector<ChallengeDefinition*>* CaravanChallengeManager::GetActiveChallenges(ChallengeMode, int) {
    return &mvActiveChallenges;
}

void CaravanChallengeManager::RegisterCommonEvents() {
    for (VRNEventType type :
         {kVRNEventToolBought, kVRNEventToolBoughtGold, kVRNEventPlayerLeveledUp, kVRNEventToolUsed,
          kVRNEventPuzzlesCollected, kVRNEventPuzzleWasUnlocked, kVRNEventResourceHarvested, kVRNEventCaravanStart,
          kVRNEventCaravanArrivedSpot, kVRNEventForceCaravanChallengeFinish, kVRNEventResetOneMoveChallenges,
          kVRNEventResetOneYearChallenges, kVRNEventValidateEndYearChallenges, kVRNEventDefeatedPirate})
        registerListener(this, type);
}

bool CaravanChallengeManager::HandleCommonEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        case kVRNEventPuzzlesCollected: {
            const auto* collected = event->GetDataAs<PuzzlesCollectedData>();
            // Puzzles with the sea flag do not count for caravan challenges. No count changes
            // here, so the save is skipped as well.
            if (collected && collected->mbSeaFlag) break;
            ProcessChallenge(event);
            Save();
            break;
        }
        case kVRNEventToolBought:
        case kVRNEventToolBoughtGold:
        case kVRNEventPlayerLeveledUp:
        case kVRNEventToolUsed:
        case kVRNEventPuzzleWasUnlocked:
        case kVRNEventResourceHarvested:
        case kVRNEventDefeatedPirate:
            ProcessChallenge(event);
            Save();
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
        case kVRNEventCaravanStart: {
            const auto* start = event->GetDataAs<VRNEventData<CaravanDefinition*>>();
            // The order matters: the reset works on the active list, so the tier has to be
            // activated first. An event without a caravan keeps the old caravan and list, but
            // still saves.
            if (start && start->value) {
                mpActiveCaravan = start->value;
                ActivateTier(mpActiveCaravan->miChallengeTier, true);
                ResetActiveChallengesProgress();
                if (mpActiveCaravan->mpGameRuleset) mpActiveCaravan->mpGameRuleset->SetActivePuzzlesFromPreset();
            }
            Save();
            break;
        }
        case kVRNEventCaravanArrivedSpot:
            // The saved ActiveDefinition becomes -1, so Load activates no tier after a restart,
            // while in the running game the old list still counts progress.
            mpActiveCaravan = nullptr;
            Save();
            break;
        case kVRNEventForceCaravanChallengeFinish: {
            const auto* finish = event->GetDataAs<VRNEventData<ChallengeDefinition*>>();
            if (finish && finish->value) SetChallengeFinished(finish->value);
            Save();
            break;
        }
        default:
            break;
    }
    return false;
}

// The list is rebuilt from scratch, so a repeated call leaves no duplicates, and a tier without
// challenges gives an empty list. Load passes false for `notify` so that a restart does not
// announce known challenges as new.
void CaravanChallengeManager::ActivateTier(int tierId, bool notify) {
    mvActiveChallenges.clear();
    for (ChallengeDefinition* challenge : mvChallenges) {
        if (challenge->miTier != tierId) continue;
        mvActiveChallenges.push_back(challenge);
        if (notify) sendEvent(new VRNEventNewChallenge(challenge->miID));
    }
}

void CaravanChallengeManager::ResetActiveChallengesProgress() {
    for (ChallengeDefinition* challenge : mvActiveChallenges) challenge->Reset();
}

// The fields are set before the event goes out, so its handlers already see a finished challenge
// with a full count. An earlier finish is not checked for here; Increase and FinishFirstEqual test
// mbFinished beforehand so that they do not send the event twice.
void CaravanChallengeManager::SetChallengeFinished(ChallengeDefinition* challenge) {
    challenge->SetCurrentObjectiveCount(challenge->miObjectiveCount);
    challenge->mbFinished = true;
    challenge->miState = kStateFinished;
    sendEvent(new VRNEventChallengeCompleted(challenge->miID));
}

void CaravanChallengeManager::Increase(ChallengeType type, int objectiveId, int amount) {
    // By index: a handler of event 155 may change the list during the walk.
    for (size_t i = 0; i < mvActiveChallenges.size(); ++i) {
        ChallengeDefinition* challenge = mvActiveChallenges[i];
        // Finished challenges are passed over, so further progress neither raises their count nor
        // completes them again. The walk goes on after a match, as one event may advance several
        // challenges.
        if (challenge->meChallengeType != type || challenge->mbFinished || !MatchesObjective(challenge, objectiveId))
            continue;
        if (challenge->ChangeCurrentObjectiveCount(amount)) SetChallengeFinished(challenge);
    }
}

// Serves challenges whose target is one exact value kept in miObjectiveCount. A level event of 12
// finishes the first open challenge of type 16 with a count of 12; a second such challenge stays
// open, and so does one with 13.
void CaravanChallengeManager::FinishFirstEqual(ChallengeType type, int value) {
    for (size_t i = 0; i < mvActiveChallenges.size(); ++i) {
        ChallengeDefinition* challenge = mvActiveChallenges[i];
        if (challenge->meChallengeType != type || challenge->mbFinished || challenge->miObjectiveID != -1 ||
            challenge->miObjectiveCount != value)
            continue;
        challenge->SetCurrentObjectiveCount(value);
        SetChallengeFinished(challenge);
        return;
    }
}

void CaravanChallengeManager::ProcessChallenge(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventPuzzlesCollected: {
            const auto* collected = event->GetDataAs<PuzzlesCollectedData>();
            if (!collected) return;
            for (ChallengeType type : {0, 1, 2})
                for (size_t i = 0; i < mvActiveChallenges.size(); ++i) {
                    ChallengeDefinition* challenge = mvActiveChallenges[i];
                    if (challenge->meChallengeType != type) continue;
                    for (const Puzzle* puzzle : collected->mvPuzzles) {
                        // Stops at the puzzle that finishes the challenge: at 3 of 5 with four
                        // matching puzzles, the second completes it and the other two no longer
                        // count for it.
                        if (challenge->mbFinished) break;
                        if (puzzle && MatchesObjective(challenge, puzzle->GetPuzzleID()) &&
                            challenge->ChangeCurrentObjectiveCount(1))
                            SetChallengeFinished(challenge);
                    }
                }
            for (const Puzzle* puzzle : collected->mvPuzzles) {
                const PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
                // Type 25 is fed from two places: here by 1 for each pirate puzzle in the group,
                // and by the defeated pirate event below.
                if (kind && kind->IsPirate()) Increase(25, -1, 1);
            }
            return;
        }
        case kVRNEventToolBought:
        case kVRNEventToolBoughtGold: {
            const auto* tool = event->GetDataAs<VRNEventData<EntityDefinition*>>();
            if (tool && tool->value) Increase(12, tool->value->miID, 1);
            return;
        }
        case kVRNEventPlayerLeveledUp:
            if (const auto* level = event->GetDataAs<VRNEventData<int>>()) FinishFirstEqual(16, level->value);
            return;
        case kVRNEventToolUsed: {
            // The board sends the tool's entity id with its mode.
            const auto* tool = event->GetDataAs<ActionIntIntData>();
            const Config* config = Config::GetInstance();
            // This event brings only an id, unlike a purchase, which carries the definition. An id
            // unknown to Config counts for nothing.
            const EntityDefinition* entity = tool && config ? config->GetEntityDefinition(tool->miFirst) : nullptr;
            if (entity) Increase(9, entity->miID, 1);
            return;
        }
        case kVRNEventPuzzleWasUnlocked:
            // For type 4, miObjectiveCount identifies the puzzle to unlock and is not a number of
            // puzzles, hence the test for equality.
            if (const auto* puzzle = event->GetDataAs<VRNEventData<int>>()) FinishFirstEqual(4, puzzle->value);
            return;
        case kVRNEventResourceHarvested:
            // The first number is matched against the objective and the second is the amount: a
            // harvest of 3 adds 3 to the open matching challenges of types 5, 6 and 7.
            if (const auto* harvest = event->GetDataAs<ActionIntIntData>())
                for (ChallengeType type : {5, 6, 7}) Increase(type, harvest->miFirst, harvest->miSecond);
            return;
        case kVRNEventDefeatedPirate:
            Increase(25, -1, 1);
            return;
        default:
            return;
    }
}

void CaravanChallengeManager::ResetChallenges(std::span<const ChallengeType> types) {
    ResetUnfinished(mvActiveChallenges, types);
}

void CaravanChallengeManager::FinishEndOfYearChallenges() {
    for (size_t i = 0; i < mvActiveChallenges.size(); ++i) {
        ChallengeDefinition* challenge = mvActiveChallenges[i];
        if (FinishesAtYearEnd(challenge)) SetChallengeFinished(challenge);
    }
}

void CaravanChallengeManager::SetChallengeClaimed(ChallengeDefinition* challenge) {
    // A second claim (a second press, a notice after a restart) would pay the reward again.
    if (!challenge || challenge->miState == kStateClaimed) return;
    // The state changes before the search below, so this challenge no longer counts as waiting.
    // With two finished challenges, the first claim leaves the almanac's flag on and the second
    // turns it off.
    challenge->miState = kStateClaimed;
    const bool waiting = std::any_of(mvActiveChallenges.begin(), mvActiveChallenges.end(),
                                     [](const auto* c) { return c->mbFinished && c->miState != kStateClaimed; });
    sendEvent(new VRNEvent("Caravan challenge claimed", kVRNEventCaravanChallengeClaimed));
    if (Profile* profile = Profile::GetInstance())
        profile->SetAlmanacTabAs(kAlmanacModeChallenges, kAlmanacFlagToCollect, waiting, true);
    Save();
}

int CaravanChallengeManager::GetCompletedChallengesCount() const {
    return static_cast<int>(std::count_if(mvActiveChallenges.begin(), mvActiveChallenges.end(),
                                          [](const ChallengeDefinition* c) { return c->mbFinished; }));
}

bool CaravanChallengeManager::AreAllChallengesCompleted() const {
    // all_of is true for an empty range, so without the first test a caravan with no challenges
    // would count as completed.
    return !mvActiveChallenges.empty() && std::all_of(mvActiveChallenges.begin(), mvActiveChallenges.end(),
                                                      [](const ChallengeDefinition* c) { return c->mbFinished; });
}

// ---- the document ----

int CaravanChallengeManager::Save() {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    rapidjson::Value challenges(rapidjson::kArrayType);
    // The full list is written, not just the active one, so the counts of other tiers are kept
    // too.
    for (const ChallengeDefinition* challenge : mvChallenges) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("ID", challenge->miID, allocator);
        entry.AddMember("CurrentCount", challenge->miCurrentCount, allocator);
        // Only a claim is kept: every other state follows from the count.
        if (challenge->miState == kStateClaimed) entry.AddMember("State", kStateClaimed, allocator);
        // PushBack and AddMember move a value and leave null behind, so an entry must be complete
        // before it is handed on. The same holds for the array and the caravan object below.
        challenges.PushBack(entry, allocator);
    }
    rapidjson::Value caravan(rapidjson::kObjectType);
    caravan.AddMember("CaravanChallenges", challenges, allocator);
    caravan.AddMember("ActiveDefinition", mpActiveCaravan ? mpActiveCaravan->miID : -1, allocator);
    document.AddMember("Caravan", caravan, allocator);
    ChallengeDocument::Write(kDocumentName, document, kTag);
    return 0;
}

int CaravanChallengeManager::Load() {
    // Reading again would replace progress made since then with the saved counts. The early
    // returns below leave mbLoaded false, so a later call tries again.
    if (mbLoaded) return 0;
    rapidjson::Document document;
    if (const int read = ChallengeDocument::Read(kDocumentName, document, kTag)) return read;
    const rapidjson::Value* caravan = ChallengeDocument::ObjectMember(document, "Caravan");
    if (!caravan) return ChallengeDocument::SetAsideShape(kDocumentName, "\"Caravan\"", "an object", kTag);
    // A missing array is accepted and simply brings no counts; only a member of another type sets
    // the document aside.
    if (const auto found = caravan->FindMember("CaravanChallenges");
        found != caravan->MemberEnd() && !found->value.IsArray())
        return ChallengeDocument::SetAsideShape(kDocumentName, "\"Caravan\".\"CaravanChallenges\"", "an array", kTag);
    mvActiveChallenges.clear();
    ChallengeDocument::Notes notes(kDocumentName, kTag);
    int activeId = -1;
    if (caravan && ChallengeDocument::IntMember(*caravan, "ActiveDefinition", activeId) && activeId != -1) {
        const Config* config = Config::GetInstance();
        // An id that Config does not know leaves no active caravan and an empty active list, yet
        // the counts below are still loaded.
        mpActiveCaravan = config ? config->GetCaravanDefinition(activeId) : nullptr;
        if (mpActiveCaravan) ActivateTier(mpActiveCaravan->miChallengeTier, false);
    }
    if (const rapidjson::Value* challenges =
            caravan ? ChallengeDocument::ArrayMember(*caravan, "CaravanChallenges") : nullptr) {
        std::set<const ChallengeDefinition*> loaded;
        for (rapidjson::SizeType i = 0; i < challenges->Size(); ++i) {
            const rapidjson::Value& entry = (*challenges)[i];
            const std::string place = "CaravanChallenges[" + std::to_string(i) + "]";
            int id = 0;
            int count = 0;
            ChallengeDefinition* challenge = nullptr;
            if (!ChallengeDocument::IntMember(entry, "ID", id) ||
                !ChallengeDocument::IntMember(entry, "CurrentCount", count) || !(challenge = GetChallenge(id))) {
                notes.Add("skipped: no integer ID and CurrentCount of a challenge", place);
                continue;
            }
            // A damaged document may list a challenge twice: its first entry holds, as a later one
            // would leave a claimed state beside another count.
            if (!loaded.insert(challenge).second) {
                notes.Add("skipped: the challenge is listed already", place);
                continue;
            }
            // A count past the objective would never equal it (the challenge could not finish).
            const int held = std::clamp(count, 0, std::max(challenge->miObjectiveCount, 0));
            if (held != count) notes.Add("with a CurrentCount outside 0..its objective, held there", place);
            count = held;
            challenge->miCurrentCount = count;
            if (count != challenge->miObjectiveCount) continue;
            challenge->mbFinished = true;
            int state = 0;
            // The fields are set directly and not through SetChallengeFinished, so loading sends
            // no completion event. A missing State, or one other than 4, leaves the reward open to
            // be claimed.
            challenge->miState = ChallengeDocument::IntMember(entry, "State", state) && state == kStateClaimed
                                     ? kStateClaimed
                                     : kStateFinished;
        }
    }
    mbLoaded = true;
    return 0;
}
