/*
 * Keeps the rules of a shared quest: its JSON form, questions about progress and state, and the
 * joining of two copies. The goal is not part of the record; it is looked up in the Config by
 * definition id each time, so answers that depend on it need a Config. User lookups scan the
 * participant list and return pointers into it. The setters change participants only, and
 * RefreshQuestState has to run afterwards for progress to finish the quest.
 */
#include "online/ServerQuestData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "challenges/ChallengeManager.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "online/ServerJson.h"
#include "quests/RoyalQuestDefinition.h"

using namespace serverjson;

ServerQuestParticipantData::ServerQuestParticipantData(std::string userId, bool isOwner, int32_t questProgress,
                                                       bool progressUpdated, bool rewardCollected,
                                                       const ServerKingdomData& kingdomData)
    : UserID(std::move(userId)),
      IsOwner(isOwner),
      QuestProgress(questProgress),
      ProgressUpdated(progressUpdated),
      RewardCollected(rewardCollected),
      KingdomData(kingdomData) {}

// A null kingdom becomes a default one; otherwise it is copied, and the caller keeps the pointer.
ServerQuestParticipantData::ServerQuestParticipantData(std::string userId, bool isOwner, int32_t questProgress,
                                                       bool progressUpdated, bool rewardCollected,
                                                       const ServerKingdomData* kingdomData)
    : ServerQuestParticipantData(std::move(userId), isOwner, questProgress, progressUpdated, rewardCollected,
                                 kingdomData ? *kingdomData : ServerKingdomData()) {}

ServerQuestParticipantData ServerQuestParticipantData::createFromJson(const rapidjson::Value& value) {
    return fromJson<ServerQuestParticipantData>(value);
}

void ServerQuestParticipantData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readString(value, "UserID", UserID);
    readBool(value, "IsOwner", IsOwner);
    readInt(value, "QuestProgress", QuestProgress);
    readBool(value, "ProgressUpdated", ProgressUpdated);
    readBool(value, "RewardCollected", RewardCollected);
    // Present at all, even null: the kingdom is read afresh, so a non-object leaves a default one.
    if (const rapidjson::Value* kingdom = member(value, "KingdomData"))
        KingdomData = ServerKingdomData::createFromJson(*kingdom);
}

void ServerQuestParticipantData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    if (!object.IsObject()) return;
    addString(object, "UserID", UserID, allocator);
    addBool(object, "IsOwner", IsOwner, allocator);
    addInt(object, "QuestProgress", QuestProgress, allocator);
    addBool(object, "ProgressUpdated", ProgressUpdated, allocator);
    addBool(object, "RewardCollected", RewardCollected, allocator);
    // Built with the object's own allocator, because rapidjson needs nested values to share the
    // memory of the document they join.
    rapidjson::Value kingdom = recordObject(KingdomData, allocator);
    addValue(object, "KingdomData", kingdom, allocator);
}

// Joins two copies of one participant: the higher progress, and each flag set if either copy has
// it. Id, ownership and kingdom come from the first copy alone, so the argument order matters.
// Progress 3 and 5 with only the first marked as updated gives 5, marked as updated.
void ServerQuestParticipantData::Merge(const ServerQuestParticipantData& first,
                                       const ServerQuestParticipantData& second) {
    // Completed before the assignment, so either argument may be this record itself.
    ServerQuestParticipantData merged(first.UserID, first.IsOwner, std::max(first.QuestProgress, second.QuestProgress),
                                      first.ProgressUpdated || second.ProgressUpdated,
                                      first.RewardCollected || second.RewardCollected, first.KingdomData);
    *this = std::move(merged);
}

std::unique_ptr<ServerQuestParticipantData> ServerQuestParticipantData::createFakeData(bool isOwner,
                                                                                       bool progressUpdated,
                                                                                       bool rewardCollected) {
    return std::make_unique<ServerQuestParticipantData>(std::to_string(lrand48() % 1000), isOwner, -1, progressUpdated,
                                                        rewardCollected, ServerKingdomData());
}

ServerQuestData::ServerQuestData(std::string questId, int32_t questDefinitionId, ServerQuestState questState,
                                 std::vector<ServerQuestParticipantData> participants)
    : QuestID(std::move(questId)),
      QuestDefinitionID(questDefinitionId),
      QuestState(questState),
      Participants(std::move(participants)) {}

ServerQuestData ServerQuestData::createFromJson(const rapidjson::Value& value) {
    return fromJson<ServerQuestData>(value);
}

void ServerQuestData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readString(value, "QuestID", QuestID);
    readInt(value, "QuestDefinitionID", QuestDefinitionID);
    // Starts from the current state, so a read that leaves the variable alone keeps it.
    int32_t state = QuestState;
    readInt(value, "QuestState", state);
    QuestState = static_cast<ServerQuestState>(state);
    readRecords(value, "Participants", Participants);
}

void ServerQuestData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    if (!object.IsObject()) return;
    // Fields at their unset value are left out, so a quest with nothing but an id writes QuestID
    // alone.
    if (!QuestID.empty()) addString(object, "QuestID", QuestID, allocator);
    if (QuestDefinitionID != UNDEFINED_QUEST_DEFINITION_ID)
        addInt(object, "QuestDefinitionID", QuestDefinitionID, allocator);
    if (QuestState != kServerQuestStateNotSet) addInt(object, "QuestState", QuestState, allocator);
    if (!Participants.empty()) addRecords(object, "Participants", Participants, allocator);
}

// The pointers lead into Participants: edits through them change the quest, and they are invalid
// once the list reallocates or is replaced.
std::vector<ServerQuestParticipantData*> ServerQuestData::GetParticipants() {
    std::vector<ServerQuestParticipantData*> list;
    list.reserve(Participants.size());
    for (ServerQuestParticipantData& p : Participants) list.push_back(&p);
    return list;
}

// Groups participants into places, highest progress first, with ties sharing a place: 5, 9, 5
// gives the 9 alone, then both 5s. No participants means no places.
std::vector<std::vector<ServerQuestParticipantData*>> ServerQuestData::GetParticipatsSortedByProgress() {
    std::vector<ServerQuestParticipantData*> sorted = GetParticipants();
    // Stable, so equal progress keeps list order and the podium repeats.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ServerQuestParticipantData* a, const ServerQuestParticipantData* b) {
                         return a->QuestProgress > b->QuestProgress;
                     });
    std::vector<std::vector<ServerQuestParticipantData*>> places;
    for (size_t i = 0; i < sorted.size(); ++i) {
        // The test for the first entry must come first: it keeps i - 1 in range and ensures that
        // places.back() exists.
        if (i == 0 || sorted[i]->QuestProgress != sorted[i - 1]->QuestProgress) places.emplace_back();
        places.back().push_back(sorted[i]);
    }
    return places;
}

const ServerQuestParticipantData* ServerQuestData::GetOwnerData() const {
    for (const ServerQuestParticipantData& p : Participants)
        if (p.IsOwner) return &p;
    return nullptr;
}

ServerQuestParticipantData* ServerQuestData::GetOwnerData() {
    // The const overload does the search; the cast is valid because this object is not const.
    return const_cast<ServerQuestParticipantData*>(std::as_const(*this).GetOwnerData());
}

// The first match wins. With a duplicated id the later entries are not seen here, while the
// setters below change every match.
const ServerQuestParticipantData* ServerQuestData::GetParticipantData(const std::string& userId) const {
    for (const ServerQuestParticipantData& p : Participants)
        if (p.UserID == userId) return &p;
    return nullptr;
}

ServerQuestParticipantData* ServerQuestData::GetParticipantData(const std::string& userId) {
    return const_cast<ServerQuestParticipantData*>(std::as_const(*this).GetParticipantData(userId));
}

bool ServerQuestData::HasUserPlayedThisQuest(const std::string& userId) const {
    const ServerQuestParticipantData* p = GetParticipantData(userId);
    return p && p->ProgressUpdated;
}

// False also for a user who already has a place, so it does not by itself mean that the quest is
// full.
bool ServerQuestData::GetHasFreeSpotForUser(const std::string& userId) const {
    if (Participants.size() >= static_cast<size_t>(MAX_USERS_PER_QUEST)) return false;
    return GetParticipantData(userId) == nullptr;
}

// An id already listed keeps its old entry unchanged. The size limit is not checked here;
// GetHasFreeSpotForUser answers that. Adding may reallocate the list and invalidate pointers taken
// from it.
void ServerQuestData::AddQuestParticipant(const ServerQuestParticipantData& participant) {
    if (GetParticipantData(participant.UserID)) return;
    Participants.push_back(participant);
}

// The amount is a step, possibly negative, not a new total. The sum is formed in 64 bits and
// clamped, since signed 32-bit overflow is undefined: 2147483647 plus 5 stays 2147483647.
void ServerQuestData::ChangeProgressForUser(const std::string& userId, int32_t amount) {
    for (ServerQuestParticipantData& p : Participants)
        if (p.UserID == userId)
            p.QuestProgress =
                static_cast<int32_t>(std::clamp<int64_t>(int64_t{p.QuestProgress} + amount, INT32_MIN, INT32_MAX));
}

void ServerQuestData::SetProgressUpdatedForUser(const std::string& userId, bool flag) {
    for (ServerQuestParticipantData& p : Participants)
        if (p.UserID == userId) p.ProgressUpdated = flag;
}

void ServerQuestData::SetRewardCollectedForUser(const std::string& userId, bool flag) {
    for (ServerQuestParticipantData& p : Participants)
        if (p.UserID == userId) p.RewardCollected = flag;
}

// Negative progress counts too, so -1 and 5 give 4.
int32_t ServerQuestData::CalculateTotalProgress() const {
    int64_t sum = 0;
    for (const ServerQuestParticipantData& p : Participants) sum += p.QuestProgress;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Null when the Config, the definition or its goal is missing. Callers then report -1, keep the
// state or deny success.
const ChallengeDefinition* ServerQuestData::FindGoal() const {
    const Config* config = Config::GetInstance();
    const RoyalQuestDefinition* definition = config ? config->GetRoyalQuestDefinitionByID(QuestDefinitionID) : nullptr;
    return definition ? definition->mpGoalChallenge : nullptr;
}

// One user's share of the whole goal in percent, rounded up: 1 of 3 gives 34. It is not capped at
// 100, so 10 of 5 gives 200. An unknown user gives -1, as does a missing goal.
int32_t ServerQuestData::CalculateParticipantProgress(const std::string& userId) const {
    const ServerQuestParticipantData* p = GetParticipantData(userId);
    if (!p) return -1;
    const ChallengeDefinition* goal = FindGoal();
    // A goal of 0 has no finite share; it reads as a missing goal.
    if (!goal || goal->miObjectiveCount == 0) return -1;
    // Single precision on purpose: 3 of 5 is 61, as the quest screens have always shown it.
    const float share = static_cast<float>(p->QuestProgress) / static_cast<float>(goal->miObjectiveCount);
    const float percent = std::ceil(share * 100.f);
    // Converting a float outside the int range is undefined, so both ends are caught before the
    // cast.
    if (percent >= 2147483648.f) return INT32_MAX;
    if (percent <= -2147483648.f) return INT32_MIN;
    return static_cast<int32_t>(percent);
}

// Finishes a running quest once the combined progress reaches the goal, or once
// MAX_USERS_PER_QUEST participants have reported, whether or not the goal was met. Other states
// never change here.
void ServerQuestData::RefreshQuestState() {
    if (QuestState != kServerQuestStateRunning) return;
    const ChallengeDefinition* goal = FindGoal();
    // Without a goal the quest keeps running, even if everyone has reported.
    if (!goal) return;
    int64_t sum = 0;
    int reported = 0;
    for (const ServerQuestParticipantData& p : Participants) {
        sum += p.QuestProgress;
        if (p.ProgressUpdated) ++reported;
    }
    if (sum >= goal->miObjectiveCount || reported > MAX_USERS_PER_QUEST - 1) QuestState = kServerQuestStateFinished;
}

// Finished here means ended, so an abandoned quest counts as well.
bool ServerQuestData::IsQuestFinished() const {
    return QuestState == kServerQuestStateFinished || QuestState == kServerQuestStateAbandoned;
}

// A quest can finish short of its goal when all places have reported, so the total is checked
// again: 4 and 5 towards a goal of 10 is no success.
bool ServerQuestData::IsQuestFinishedWithSuccess() const {
    if (QuestState != kServerQuestStateFinished) return false;
    const ChallengeDefinition* goal = FindGoal();
    return goal && CalculateTotalProgress() >= goal->miObjectiveCount;
}

namespace {
/// Which of two different quests the player's copy follows: the one he still has to play, then the
/// one whose reward he still has to take.
bool PickFirstOfDifferentQuests(const ServerQuestData& first, const ServerQuestData& second) {
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    const std::string user = challenges ? challenges->GetUserIDForRoyalQuests() : std::string();
    const ServerQuestParticipantData* p1 = first.GetParticipantData(user);
    const ServerQuestParticipantData* p2 = second.GetParticipantData(user);
    // The order of the tests is the priority, and the first quest leads within each pair. If the
    // first is finished with its reward waiting but the second is running and unplayed, the second
    // is picked.
    if (first.QuestState == kServerQuestStateRunning && p1 && !p1->ProgressUpdated) return true;
    if (second.QuestState == kServerQuestStateRunning && p2 && !p2->ProgressUpdated) return false;
    if (first.QuestState == kServerQuestStateFinished && p1 && !p1->RewardCollected) return true;
    if (second.QuestState == kServerQuestStateFinished && p2 && !p2->RewardCollected) return false;
    if (first.QuestState == kServerQuestStateAbandoned && p1 && !p1->RewardCollected) return true;
    // A waiting reward picks the second quest; a collected one falls back to the first, as does
    // every case not matched above.
    if (second.QuestState == kServerQuestStateAbandoned && p2) return p2->RewardCollected;
    return true;
}
}  // namespace

// Two different non-empty ids mean different quests, and one is taken whole. With equal ids, or an
// id missing, the copies are joined field by field.
void ServerQuestData::Merge(const ServerQuestData& first, const ServerQuestData& second) {
    if (!first.QuestID.empty() && !second.QuestID.empty() && first.QuestID != second.QuestID) {
        // Copied before the assignment, because either argument may be this object.
        ServerQuestData picked = PickFirstOfDifferentQuests(first, second) ? first : second;
        *this = std::move(picked);
        return;
    }
    ServerQuestData merged;
    merged.QuestID = first.QuestID.empty() ? second.QuestID : first.QuestID;
    merged.QuestDefinitionID =
        first.QuestDefinitionID == UNDEFINED_QUEST_DEFINITION_ID ? second.QuestDefinitionID : first.QuestDefinitionID;
    // Finished beats every other state; otherwise the larger enum value wins, so the numeric order
    // of the states matters.
    merged.QuestState = first.QuestState == kServerQuestStateFinished || second.QuestState == kServerQuestStateFinished
                            ? kServerQuestStateFinished
                            : std::max(first.QuestState, second.QuestState);
    // The longer list leads and is looked up in the second copy, so a longer second copy is taken
    // as it is (the first copy's flags of a shared participant are then not merged in).
    const ServerQuestData& leading = second.Participants.size() > first.Participants.size() ? second : first;
    // The result has the leading list's participants in their order; on equal length the first
    // copy leads. A user with 3 there and 5 in the second copy ends with 5.
    for (const ServerQuestParticipantData& p : leading.Participants) {
        if (const ServerQuestParticipantData* other = second.GetParticipantData(p.UserID)) {
            ServerQuestParticipantData both;
            both.Merge(p, *other);
            merged.Participants.push_back(std::move(both));
        } else {
            merged.Participants.push_back(p);
        }
    }
    *this = std::move(merged);
}

// A given list is copied, even an empty one; null asks for made-up participants instead.
std::unique_ptr<ServerQuestData> ServerQuestData::createFakeData(
    int32_t questDefinitionId, ServerQuestState state, const std::vector<ServerQuestParticipantData>* participants) {
    auto quest = std::make_unique<ServerQuestData>();
    quest->QuestID = std::to_string(lrand48() % 1000);
    quest->QuestDefinitionID = questDefinitionId;
    quest->QuestState = state;
    if (participants) {
        quest->Participants = *participants;
        return quest;
    }
    // The remainder is 0 to 2, so there are two to four participants, the first of them the owner.
    const long count = 2 + lrand48() % 3;
    for (long i = 0; i < count; ++i)
        quest->Participants.push_back(*ServerQuestParticipantData::createFakeData(i == 0, true, true));
    return quest;
}

ServerManipulateQuestData ServerManipulateQuestData::createFromJson(const rapidjson::Value& value) {
    return fromJson<ServerManipulateQuestData>(value);
}

void ServerManipulateQuestData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readString(value, "UserID", UserID);
    readString(value, "QuestID", QuestID);
    readInt(value, "QuestProgress", QuestProgress);
    readInt(value, "QuestDefinitionID", QuestDefinitionID);
}

// Empty strings and -1 count as unset and are left out, so a progress of 0 is still written.
void ServerManipulateQuestData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    if (!object.IsObject()) return;
    if (!UserID.empty()) addString(object, "UserID", UserID, allocator);
    if (!QuestID.empty()) addString(object, "QuestID", QuestID, allocator);
    if (QuestProgress != -1) addInt(object, "QuestProgress", QuestProgress, allocator);
    if (QuestDefinitionID != -1) addInt(object, "QuestDefinitionID", QuestDefinitionID, allocator);
}
