/*
 * Keeps the device's side of the royal quests: progress records, the daily join count, the
 * definitions on offer and the list of quests the player can enter. Events drive it: collected
 * puzzles add progress to records still being played, leaving the board closes them and sends the
 * result, and refresh events copy the server client's quests. ProcessQuestsAvailableForUser then
 * merges those copies with the local records. Starting, joining, collecting and abandoning each
 * replace the record of the quest's owner and rebuild the active goals. Save writes the lasting
 * part as one JSON document; once Load has read it, further calls do nothing.
 */
#include "quests/RoyalQuestsManager.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <random>

#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/Puzzle.h"
#include "challenges/ChallengeManager.h"
#include "core/events/ActionIntBoolData.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "notifications/NotificationEvents.h"
#include "online/ServerDataManager.h"
#include "online/ServerManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestProgressData.h"

namespace {
constexpr const char* kTag = "RoyalQuestsManager";

// Without a server client the time is 0, which is never later than a stored reset time, so it
// triggers no daily reset.
uint64_t ServerTime(bool refresh) {
    ServerDataManager* server = ServerDataManager::GetInstance();
    return server ? server->getServerTime(refresh) : 0;
}

// Null without a config. Code that reads a definition's fields tests for null first, and a new
// caller must do the same.
RoyalQuestDefinition* DefinitionOf(const ServerQuestData& quest) {
    const Config* config = Config::GetInstance();
    return config ? config->GetRoyalQuestDefinitionByID(quest.QuestDefinitionID) : nullptr;
}

// Abandoned counts as ended too, so such a quest is announced and sorted with the finished ones;
// success is asked separately through IsQuestFinishedWithSuccess.
bool IsFinishedState(ServerQuestState state) {
    return state == kServerQuestStateFinished || state == kServerQuestStateAbandoned;
}

// The result is a pointer, not a copy: do not keep it past the quest or past a change of its
// participants. It is null for a quest without an owner.
const std::string* OwnerID(const ServerQuestData& quest) {
    const ServerQuestParticipantData* owner = quest.GetOwnerData();
    return owner ? &owner->UserID : nullptr;
}

// A participant who has not taken the quest's reward yet.
bool TakesPartUncollected(const ServerQuestData& quest, const std::string& userId) {
    // A user outside the quest gives false as well, so one test drops both strangers' quests and
    // collected ones.
    const ServerQuestParticipantData* participant = quest.GetParticipantData(userId);
    return participant && !participant->RewardCollected;
}

// The server's side goes first, the local one second. The result is built in a fresh value, so it
// may be assigned over one of the inputs, as TryToAddDataToAvailableQuests does.
ServerQuestData Merged(const ServerQuestData& server, const ServerQuestData& local) {
    ServerQuestData merged;
    merged.Merge(server, local);
    return merged;
}
}  // namespace

// One cache for the whole class: GetCachedData makes it on first use, and ClearCachedData, which
// the manager's destructor also calls, deletes it.
RoyalQuestsManager::RoyalQuestsCachedData* RoyalQuestsManager::mpInstance = nullptr;

RoyalQuestsManager::RoyalQuestsCachedData::~RoyalQuestsCachedData() { delete mpServerQuestData; }

// Takes ownership of the quest and frees the one held before; null just empties the cache. Setting
// the held pointer again must do nothing, or the quest would be deleted and then kept as a
// dangling pointer.
void RoyalQuestsManager::RoyalQuestsCachedData::SetServerQuestData(ServerQuestData* quest) {
    if (quest == mpServerQuestData) return;
    delete mpServerQuestData;
    mpServerQuestData = quest;
}

// The links are cleared before the deletes, while both goal lists can still be searched. Only
// links to goals held here are cleared; a definition pointing to some other goal keeps it.
RoyalQuestsManager::~RoyalQuestsManager() {
    // The definitions outlive the hub; a goal that goes with it must not be taken for one later.
    if (const Config* config = Config::GetInstance())
        for (const auto& [level, quests] : config->GetRoyalQuestsByLevelMap())
            for (RoyalQuestDefinition* quest : quests)
                if (std::find(mvChallenges.begin(), mvChallenges.end(), quest->mpGoalChallenge) != mvChallenges.end() ||
                    std::find(mvUnusedChallenges.begin(), mvUnusedChallenges.end(), quest->mpGoalChallenge) !=
                        mvUnusedChallenges.end())
                    quest->mpGoalChallenge = nullptr;
    // AddNewChallenge puts a goal into exactly one of these two lists, so no goal is deleted
    // twice.
    for (ChallengeDefinition* challenge : mvChallenges) delete challenge;
    for (ChallengeDefinition* challenge : mvUnusedChallenges) delete challenge;
    for (RoyalQuestProgressData* progress : mvRoyalQuestsProgress) delete progress;
    ClearCachedData();
    delete mpQuestDataStartedByCurrentUser;
}

// The ChallengeManager hands out the manager, so callers get null while that hub does not exist.
RoyalQuestsManager* RoyalQuestsManager::GetInstance() {
    ChallengeManager* hub = ChallengeManager::GetInstance();
    return hub ? hub->GetRoyalQuestsManager() : nullptr;
}

// The reference ends with the next ClearCachedData; ask again instead of keeping it.
RoyalQuestsManager::RoyalQuestsCachedData& RoyalQuestsManager::GetCachedData() {
    if (!mpInstance) mpInstance = new RoyalQuestsCachedData();
    return *mpInstance;
}

void RoyalQuestsManager::ClearCachedData() {
    delete mpInstance;
    mpInstance = nullptr;
}

// Ordering by id instead of by address gives a set the same walking order in each run, and makes
// two definitions with equal ids count as one. Neither pointer may be null.
bool RoyalQuestsManager::ByDefinitionID::operator()(const RoyalQuestDefinition* a,
                                                    const RoyalQuestDefinition* b) const {
    return a->miID < b->miID;
}

// Takes ownership of the goal. The first goal of a tier is listed; a later one takes over the
// definition's link but is not listed. With goals A and then B for the same tier, mvChallenges
// holds A while mpGoalChallenge points to B.
void RoyalQuestsManager::AddNewChallenge(ChallengeDefinition* challenge) {
    if (!challenge) return;
    // The same pointer given twice is ignored; a second entry would be deleted twice in the
    // destructor.
    if (std::find(mvChallenges.begin(), mvChallenges.end(), challenge) != mvChallenges.end() ||
        std::find(mvUnusedChallenges.begin(), mvUnusedChallenges.end(), challenge) != mvUnusedChallenges.end())
        return;
    const Config* config = Config::GetInstance();
    RoyalQuestDefinition* quest = config ? config->GetRoyalQuestByChallengeTier(challenge->miTier) : nullptr;
    if (quest) {
        // Read before the link is overwritten, because it decides which list the goal goes into.
        const bool first = !quest->mpGoalChallenge;
        quest->mpGoalChallenge = challenge;
        if (first) {
            mvChallenges.push_back(challenge);
            return;
        }
    }
    // No tier takes it, or it is a later goal of its tier: nobody lists it, but it is deleted with
    // the manager all the same.
    mvUnusedChallenges.push_back(challenge);
}

// Searches the listed goals only, so a goal kept in mvUnusedChallenges is not found by its id.
ChallengeDefinition* RoyalQuestsManager::GetChallenge(int id) const {
    auto found = std::find_if(mvChallenges.begin(), mvChallenges.end(),
                              [id](const ChallengeDefinition* challenge) { return challenge->miID == id; });
    return found == mvChallenges.end() ? nullptr : *found;
}

// The index follows the order in which the listed goals were added; the mode and the last argument
// play no part. An index out of range gives null.
ChallengeDefinition* RoyalQuestsManager::GetChallenge(int index, ChallengeMode, int) const {
    return index >= 0 && index < static_cast<int>(mvChallenges.size()) ? mvChallenges[static_cast<size_t>(index)]
                                                                       : nullptr;
}

// Hands out the manager's own vector, unfiltered by the arguments. FillActiveChallengesVector
// clears and refills it, so iterators into it do not outlast a change of the records.
std::vector<ChallengeDefinition*>* RoyalQuestsManager::GetActiveChallenges(ChallengeMode, int) {
    return &mvActiveChallenges;
}

// Each type registered here needs its case in HandleCommonEvent; without one the event falls to
// the default and has no effect.
void RoyalQuestsManager::RegisterCommonEvents() {
    for (VRNEventType type : {kVRNEventChangeChallangeTier, kVRNEventPuzzlesCollected, kVRNEventPuzzleBoardExited,
                              kVRNEventUserRoyalQuestRefreshed, kVRNEventFriendsRoyalQuestsRefreshed,
                              kVRNEventEnableRoyalQuestsByLevel, kVRNEventServerTimeRefreshed})
        registerListener(this, type);
}

// The result is false whether or not the event was handled here.
bool RoyalQuestsManager::HandleCommonEvent(const VRNEvent* event) {
    if (!event) return false;
    // An event without a bool payload counts as failed, so the refreshes that ask this run only on
    // a reported success.
    const auto succeeded = [event] {
        const auto* success = event->GetDataAs<VRNEventData<bool>>();
        return success && success->value;
    };
    switch (event->GetType()) {
        case kVRNEventChangeChallangeTier:
            // In the payload x is the tier and y a switch: (3, 1) enables tier 3, while (3, 0)
            // does nothing, as this event never takes a tier away.
            if (const auto* tier = event->GetDataAs<VRNEventData<engine::Vec2>>(); tier && tier->value.y != 0.f)
                EnableChallengeTier(static_cast<int>(tier->value.x));
            break;
        case kVRNEventEnableRoyalQuestsByLevel:
            if (const auto* level = event->GetDataAs<ActionIntBoolData>())
                EnableChallengesByLevel(level->miValue, level->mbFlag);
            break;
        case kVRNEventPuzzlesCollected:
            ProcessChallenge(event);
            break;
        case kVRNEventPuzzleBoardExited:
            UserFinishedPlayingOnBoard();
            break;
        case kVRNEventFriendsRoyalQuestsRefreshed:
            if (succeeded()) RefreshFriendsQuestsData();
            break;
        case kVRNEventUserRoyalQuestRefreshed:
            if (const auto* success = event->GetDataAs<VRNEventData<bool>>()) {
                // The refresh clears the valid flag, so the flag must be set after it. A failed
                // answer also clears the flag but keeps the copy of the quest held so far.
                if (success->value) RefreshQuestDataStartedByCurrentUser();
                mbIsQuestStartedByCurrentUserValid = success->value;
            }
            break;
        case kVRNEventServerTimeRefreshed:
            // This also closes the circle of the daily timer: the ping it forces ends in this
            // event, which resets the count if due and schedules the next ping.
            if (succeeded()) ResetQuestsJoinedDailyIfPossible();
            break;
        default:
            break;
    }
    return false;
}

// Falls back to the user who last started or joined a quest, a name that Save keeps, so records
// can be matched before the server client knows its user. Empty when neither is known.
std::string RoyalQuestsManager::GetUserIDForRoyalQuests() const {
    ServerDataManager* server = ServerDataManager::GetInstance();
    if (server && !server->getUserID().empty()) return server->getUserID();
    return msLastPlayingUserID;
}

int RoyalQuestsManager::GetPriceForMoreQuestsPerDay() const {
    const Config* config = Config::GetInstance();
    return config ? config->GetPriceForMoreQuestsPerDay() : 0;
}

// Without a config the maximum is 0, and GetQuestsLeftToJoinThisDayCount then leaves no joins.
int RoyalQuestsManager::GetMaximumQuestsPerDayCount() const {
    const Config* config = Config::GetInstance();
    return config ? config->GetMaximumQuestsPerDayCount() : 0;
}

// Works once until the next daily reset, which clears the flag. The count goes back to 0, so the
// full allowance is open again: with a maximum of 5 and 5 joined, 5 are left. No price is taken
// here; true tells the caller that the joins were granted.
bool RoyalQuestsManager::BuyMoreQuestsPerDay() {
    if (mbBoughtMoreQuestsPerDay) return false;
    miQuestsJoinedDailyCount = 0;
    sendEvent(new VRNEvent("VRNEventResetedQuestsJoinedDaily", kVRNEventResetedQuestsJoinedDaily));
    mbBoughtMoreQuestsPerDay = true;
    return true;
}

// With recompute the server time is read with a refresh and the next reset is planned from it.
// Without it, only the count and the bought flag are cleared and the planned time stays.
void RoyalQuestsManager::ResetQuestsJoinedDailyCount(bool recompute) {
    ResetQuestsJoinedDailyCountAt(recompute, recompute ? ServerTime(true) : 0);
}

// The time comes in as an argument so that a caller that has just compared it with the planned
// reset plans the next one from the same moment.
void RoyalQuestsManager::ResetQuestsJoinedDailyCountAt(bool recompute, uint64_t now) {
    miQuestsJoinedDailyCount = 0;
    mbBoughtMoreQuestsPerDay = false;
    if (recompute) muNextRefreshTime = NextResetAfter(now);
    sendEvent(new VRNEvent("VRNEventResetedQuestsJoinedDaily", kVRNEventResetedQuestsJoinedDaily));
}

// Integer division cuts the time down to the start of its day; the next day's start plus the reset
// offset follows. With a day of 86400 and an offset of 3600, a time of 100000 gives 86400 + 86400
// + 3600 = 176400.
uint64_t RoyalQuestsManager::NextResetAfter(uint64_t now) {
    const uint64_t day = SECONDS_IN_SINGLE_DAY;
    const uint64_t next = now / day * day + day + RESET_TIME_IN_SECONDS;
    // The result must lie after the given time, or ResetQuestsJoinedDailyIfPossible would return
    // before it schedules its timer.
    return next > now ? next : next + day;
}

// Plans the next reset without touching the count or the bought flag.
void RoyalQuestsManager::CalculateNextResetTime() { muNextRefreshTime = NextResetAfter(ServerTime(true)); }

// Past the planned time it clears the count and plans anew; in both cases it then schedules a ping
// for the seconds that remain. Planned for 1000, a time of 940 resets nothing and gives a delay of
// 60. A planned time of 0 counts as passed as soon as the server time is above 0.
void RoyalQuestsManager::ResetQuestsJoinedDailyIfPossible() {
    const uint64_t now = ServerTime(false);
    if (now > muNextRefreshTime) ResetQuestsJoinedDailyCountAt(true, now);
    // The subtraction below is unsigned, so a planned time already passed would wrap to a huge
    // delay. With both times at 0, as without a server client, no timer is set.
    if (muNextRefreshTime <= now) return;
    const uint64_t delay = muNextRefreshTime - now;
    engine::log(kTag, engine::LogLevel::Debug, "Scheduling timer for %i seconds", static_cast<int>(delay));
    TimeManager* time = TimeManager::getInstance();
    if (!time) return;
    // The action holds no manager: the ping it forces is answered by whichever manager listens then.
    time->ScheduleNonPersistentAction(kDailyResetActionTag, static_cast<float>(delay), [] {
        if (ServerDataManager* server = ServerDataManager::GetInstance()) server->refreshServerTime(true, nullptr);
    });
}

// Keeps the ids ascending and free of duplicates, which the binary search in
// WasQuestDefinitionUsed needs. Adding 5 to {2, 9} gives {2, 5, 9}; adding 9 changes nothing.
void RoyalQuestsManager::AddUsedQuestDefinitionID(int id) {
    auto at = std::lower_bound(mvUsedQuestsIDs.begin(), mvUsedQuestsIDs.end(), id);
    if (at == mvUsedQuestsIDs.end() || *at != id) mvUsedQuestsIDs.insert(at, id);
}

// Returns 0 when the document was written, 1 without a store or when the store refuses. Load looks
// for the same names and types, so both must change together. The enabled quests, the ids seen on
// the list and the notifications marked for deletion are not written and start anew with each
// manager.
int RoyalQuestsManager::Save() {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    rapidjson::Value quests(rapidjson::kObjectType);

    rapidjson::Value progress(rapidjson::kArrayType);
    for (const RoyalQuestProgressData* record : mvRoyalQuestsProgress) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("UserID", rapidjson::Value(record->UserID.c_str(), allocator), allocator);
        entry.AddMember("HasFinishedPlaying", record->HasFinishedPlaying, allocator);
        // Optional: a record without it charges on the next entry, as before the member existed.
        if (!record->ChargedQuestID.empty())
            entry.AddMember("ChargedQuestID", rapidjson::Value(record->ChargedQuestID.c_str(), allocator), allocator);
        // A record without a quest copy still writes an empty object, because Load drops an entry
        // that lacks this member.
        rapidjson::Value quest(rapidjson::kObjectType);
        if (record->ServerQuestData) record->ServerQuestData->Serialize(quest, allocator);
        // In rapidjson AddMember and PushBack move the value and leave the source null, which is
        // why the quest and the entry are built anew for each record.
        entry.AddMember("ServerQuestData", quest, allocator);
        progress.PushBack(entry, allocator);
    }
    quests.AddMember("RoyalQuestsProgress", progress, allocator);

    rapidjson::Value rolled(rapidjson::kArrayType);
    for (int id : mvRolledQuestsToBeStarted) rolled.PushBack(id, allocator);
    quests.AddMember("RolledQuestsToBeStarted", rolled, allocator);
    rapidjson::Value used(rapidjson::kArrayType);
    for (int id : mvUsedQuestsIDs) used.PushBack(id, allocator);
    quests.AddMember("UsedQuestsIDs", used, allocator);
    rapidjson::Value seen(rapidjson::kArrayType);
    for (const std::string& id : msSeenQuestsNotifications)
        seen.PushBack(rapidjson::Value(id.c_str(), allocator), allocator);
    quests.AddMember("SeenQuestsNotifications", seen, allocator);
    quests.AddMember("QuestsJoinedDailyCount", miQuestsJoinedDailyCount, allocator);
    quests.AddMember("BoughtMoreQuestsPerDay", mbBoughtMoreQuestsPerDay, allocator);
    quests.AddMember("LastPlayingUserID", rapidjson::Value(msLastPlayingUserID.c_str(), allocator), allocator);
    // Load accepts this member only as an unsigned 64-bit number; the cast settles which rapidjson
    // overload is taken.
    quests.AddMember("NextRefreshTime", static_cast<uint64_t>(muNextRefreshTime), allocator);
    document.AddMember("RoyalQuests", quests, allocator);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    document.Accept(writer);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    return store && store->writeCache(kDocumentName, buffer.GetString(), static_cast<int64_t>(buffer.GetSize()), false)
               ? 0
               : 1;
}

// Returns 0 when the state was read now or earlier, 1 without a store or a text, and 3 when the
// document was set aside. Only a success sets mbLoaded, so a failed call can be repeated. What is
// read replaces the records and lists held before.
int RoyalQuestsManager::Load() {
    if (mbLoaded) return 0;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 1;
    // Zero bytes at the end are cut off first, so a text made of nothing else counts as missing
    // and gives 1, instead of being set aside as unreadable.
    std::string text = store->readCache(kDocumentName);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (text.empty()) return 1;
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        ENGINE_ERROR(kTag, "RoyalQuestsManager::Load %s: not a JSON object (offset %zu)", kDocumentName,
                     document.GetErrorOffset());
        // The next Save would overwrite the progress records it may still hold.
        SetAside::SetAsideDocument(*store, kDocumentName, true, "does not parse");
        return 3;
    }
    // Gives the lookup below an object to search when the root member is missing or of another
    // type; such a document is refused before any state is read from it.
    const rapidjson::Value empty(rapidjson::kObjectType);
    auto member = document.FindMember("RoyalQuests");
    const rapidjson::Value& quests = member != document.MemberEnd() && member->value.IsObject() ? member->value : empty;
    auto find = [&quests](const char* key) -> const rapidjson::Value* {
        auto found = quests.FindMember(key);
        return found == quests.MemberEnd() ? nullptr : &found->value;
    };
    // Another shape is set aside as a text that does not parse: the next Save would write over it.
    std::string wrong;
    // The shape is checked before any member is touched, so a refused document leaves the
    // manager's state as it was. The first mismatch found is the one logged.
    if (member == document.MemberEnd() || !member->value.IsObject()) wrong = "\"RoyalQuests\" is not an object";
    // A list that is absent passes and simply ends up empty; only one that is present with another
    // type is refused. The single values are not checked here: one of a wrong type is skipped when
    // it is read.
    for (const char* list :
         {"RoyalQuestsProgress", "RolledQuestsToBeStarted", "UsedQuestsIDs", "SeenQuestsNotifications"})
        if (const rapidjson::Value* value = find(list); wrong.empty() && value && !value->IsArray())
            wrong = std::string("\"RoyalQuests\".\"") + list + "\" is not an array";
    if (!wrong.empty()) {
        ENGINE_ERROR(kTag, "RoyalQuestsManager::Load %s: %s; the document is set aside", kDocumentName, wrong.c_str());
        SetAside::SetAsideDocument(*store, kDocumentName, true, "not of the shape written");
        return 3;
    }

    // The records are owned, so they are freed before the list is emptied. Pointers to them
    // obtained before this call no longer hold.
    for (RoyalQuestProgressData* record : mvRoyalQuestsProgress) delete record;
    mvRoyalQuestsProgress.clear();
    if (const rapidjson::Value* progress = find("RoyalQuestsProgress"); progress && progress->IsArray()) {
        for (const rapidjson::Value& entry : progress->GetArray()) {
            if (!entry.IsObject()) continue;
            auto user = entry.FindMember("UserID");
            auto finished = entry.FindMember("HasFinishedPlaying");
            auto quest = entry.FindMember("ServerQuestData");
            // One entry of the wrong shape is skipped and the others still load. ChargedQuestID is
            // not among the required members and stays empty when absent.
            if (user == entry.MemberEnd() || !user->value.IsString() || finished == entry.MemberEnd() ||
                !finished->value.IsBool() || quest == entry.MemberEnd() || !quest->value.IsObject())
                continue;
            const ServerQuestData data = ServerQuestData::createFromJson(quest->value);
            // The record makes its own deep copy, so the quest read here may go at the end of this
            // turn.
            auto* record = new RoyalQuestProgressData(user->value.GetString(), &data);
            record->HasFinishedPlaying = finished->value.GetBool();
            if (auto charged = entry.FindMember("ChargedQuestID");
                charged != entry.MemberEnd() && charged->value.IsString())
                record->ChargedQuestID = charged->value.GetString();
            mvRoyalQuestsProgress.push_back(record);
        }
    }
    // The rolled offers keep their saved order. The used ids go through AddUsedQuestDefinitionID
    // instead, so they come out sorted and without duplicates whatever order the document has.
    mvRolledQuestsToBeStarted.clear();
    if (const rapidjson::Value* rolled = find("RolledQuestsToBeStarted"); rolled && rolled->IsArray())
        for (const rapidjson::Value& id : rolled->GetArray())
            if (id.IsInt()) mvRolledQuestsToBeStarted.push_back(id.GetInt());
    mvUsedQuestsIDs.clear();
    if (const rapidjson::Value* used = find("UsedQuestsIDs"); used && used->IsArray())
        for (const rapidjson::Value& id : used->GetArray())
            if (id.IsInt()) AddUsedQuestDefinitionID(id.GetInt());
    msSeenQuestsNotifications.clear();
    if (const rapidjson::Value* seen = find("SeenQuestsNotifications"); seen && seen->IsArray())
        for (const rapidjson::Value& id : seen->GetArray())
            if (id.IsString()) msSeenQuestsNotifications.insert(id.GetString());
    if (const rapidjson::Value* user = find("LastPlayingUserID"); user && user->IsString())
        msLastPlayingUserID = user->GetString();
    if (const rapidjson::Value* count = find("QuestsJoinedDailyCount"); count && count->IsInt()) {
        // A count of quests joined today: never negative (that would grant joins never bought).
        miQuestsJoinedDailyCount = std::max(count->GetInt(), 0);
        if (count->GetInt() < 0)
            ENGINE_ERROR(kTag, "RoyalQuestsManager::Load %s: \"QuestsJoinedDailyCount\" %d is negative; 0 taken",
                         kDocumentName, count->GetInt());
    }
    if (const rapidjson::Value* bought = find("BoughtMoreQuestsPerDay"); bought && bought->IsBool())
        mbBoughtMoreQuestsPerDay = bought->GetBool();
    // A missing or negative value fails this test and leaves the planned time as it was.
    if (const rapidjson::Value* next = find("NextRefreshTime"); next && next->IsUint64())
        muNextRefreshTime = next->GetUint64();
    mbLoaded = true;
    // The active goals are not saved but derived from the records, so they must be rebuilt. A goal
    // not yet linked to its definition is left out until a later refill.
    FillActiveChallengesVector();
    return 0;
}

// ---- availability ----

void RoyalQuestsManager::EnableChallengeTier(int tier) {
    const Config* config = Config::GetInstance();
    RoyalQuestDefinition* quest = config ? config->GetRoyalQuestByChallengeTier(tier) : nullptr;
    // A definition marked disabled never enters the set by this path, and one already in it is not
    // added again.
    if (quest && !quest->mbDisabled) msEnabledRoyalQuests.insert(quest);
}

void RoyalQuestsManager::EnableChallengesByLevel(int level, bool enable) {
    const Config* config = Config::GetInstance();
    if (!config) return;
    for (RoyalQuestDefinition* quest : config->GetRoyalQuestsByLevel(level)) {
        // A disabled definition takes the other branch even when its level is being enabled, so it
        // is also removed if it was in the set before.
        if (enable && !quest->mbDisabled)
            msEnabledRoyalQuests.insert(quest);
        else
            msEnabledRoyalQuests.erase(quest);
    }
}

std::vector<RoyalQuestDefinition*> RoyalQuestsManager::GetEnabledRoyalQuests() const {
    return {msEnabledRoyalQuests.begin(), msEnabledRoyalQuests.end()};
}

// ---- offers and marks ----

bool RoyalQuestsManager::WasQuestDefinitionUsed(int id) const {
    // Relies on the ascending order that AddUsedQuestDefinitionID keeps; an id appended directly
    // could be missed.
    return std::binary_search(mvUsedQuestsIDs.begin(), mvUsedQuestsIDs.end(), id);
}

// From here on AnnounceFinishedQuest stays silent about this quest. The mark outlives the program
// only once Save has run.
void RoyalQuestsManager::AddSeenQuestNotification(std::string questId) {
    msSeenQuestsNotifications.insert(std::move(questId));
}

bool RoyalQuestsManager::WasQuestNotificationSeen(std::string questId) const {
    return msSeenQuestsNotifications.count(questId) > 0;
}

// Only notes the id; the seen mark stays in force until RemoveAllMarkedQuestNotifications erases
// the noted ones together.
void RoyalQuestsManager::MarkQuestNotificationAsToBeDeleted(std::string questId) {
    msNotificationsToBeDeleted.insert(std::move(questId));
}

void RoyalQuestsManager::RemoveAllMarkedQuestNotifications() {
    // With its seen mark gone, a quest that has ended and whose reward is still open can be
    // announced again. An id that was never seen erases nothing.
    for (const std::string& id : msNotificationsToBeDeleted) msSeenQuestsNotifications.erase(id);
    msNotificationsToBeDeleted.clear();
}

std::vector<RoyalQuestDefinition*> RoyalQuestsManager::GetRolledQuestsToBeStarted() const {
    std::vector<RoyalQuestDefinition*> rolled;
    const Config* config = Config::GetInstance();
    if (!config) return rolled;
    // An id the config no longer knows is passed over, so the result can be shorter than the
    // stored roll; the order stays.
    for (int id : mvRolledQuestsToBeStarted)
        if (RoyalQuestDefinition* quest = config->GetRoyalQuestDefinitionByID(id)) rolled.push_back(quest);
    return rolled;
}

// Deals offers so that levels mix: shuffled groups, one per level, give one definition each in
// turn. Unused definitions are preferred, and used ones fill only a shortfall. Groups {a, b, c}
// and {d} with 3 wanted give a, d, b.
void RoyalQuestsManager::RerollQuestsToBeStarted(int count) {
    mvRolledQuestsToBeStarted.clear();
    // No more than the enabled definitions can be dealt: a count of 5 with 3 enabled becomes 3,
    // and a negative count becomes 0.
    int wanted = std::max(0, std::min(count, static_cast<int>(msEnabledRoyalQuests.size())));

    // Groups by level in the order their levels first appear; a used definition still opens its
    // level's group.
    std::vector<int> levels;
    std::vector<std::vector<RoyalQuestDefinition*>> groups;
    // The two vectors run in step: groups[i] belongs to levels[i]. A call that opens a new group
    // can move the others in memory, so a reference returned here must not be used after the next
    // call.
    const auto groupOf = [&levels, &groups](int level) -> std::vector<RoyalQuestDefinition*>& {
        auto at = std::find(levels.begin(), levels.end(), level);
        if (at != levels.end()) return groups[static_cast<size_t>(at - levels.begin())];
        levels.push_back(level);
        return groups.emplace_back();
    };
    int fresh = 0;
    for (RoyalQuestDefinition* quest : msEnabledRoyalQuests) {
        std::vector<RoyalQuestDefinition*>& group = groupOf(quest->miLevel);
        if (WasQuestDefinitionUsed(quest->miID)) continue;
        group.push_back(quest);
        ++fresh;
    }
    std::mt19937& shuffler = BoardRandom::Twister();
    // Shuffled before used definitions are appended, so within a level the unused ones stay in
    // front.
    for (auto& group : groups) std::shuffle(group.begin(), group.end(), shuffler);

    // When 5 are wanted and 3 are unused, 2 used definitions are drawn at random. All unused ones
    // are then dealt as well, since the groups hold no more than is wanted.
    if (fresh < wanted) {
        int shortfall = wanted - fresh;
        // A copy is shuffled because the member itself must stay sorted for the binary search.
        std::vector<int> used = mvUsedQuestsIDs;
        std::shuffle(used.begin(), used.end(), shuffler);
        const Config* config = Config::GetInstance();
        for (int id : used) {
            if (shortfall == 0) break;
            RoyalQuestDefinition* quest = config ? config->GetRoyalQuestDefinitionByID(id) : nullptr;
            // Used ids that are unknown or not enabled now are passed over and do not lessen the
            // shortfall.
            if (!quest || !msEnabledRoyalQuests.count(quest)) continue;
            groupOf(quest->miLevel).push_back(quest);
            --shortfall;
        }
        // If the used ones do not suffice, the target drops to what the groups hold: 5 wanted with
        // 3 unused and 1 used leaves a shortfall of 1, so 4 are dealt.
        wanted = std::max(0, wanted - shortfall);
        // The pool of used definitions starts again.
        mvUsedQuestsIDs.clear();
    }
    // From here the groups no longer match the order of their levels, so groupOf must not be
    // called any more.
    std::shuffle(groups.begin(), groups.end(), shuffler);

    std::vector<size_t> cursors(groups.size(), 0);
    // A round in which each group is exhausted deals nothing and ends the loop, even if fewer than
    // wanted were found.
    bool dealt = true;
    while (static_cast<int>(mvRolledQuestsToBeStarted.size()) < wanted && dealt) {
        dealt = false;
        for (size_t i = 0; i < groups.size() && static_cast<int>(mvRolledQuestsToBeStarted.size()) < wanted; ++i) {
            if (cursors[i] >= groups[i].size()) continue;
            mvRolledQuestsToBeStarted.push_back(groups[i][cursors[i]++]->miID);
            dealt = true;
        }
    }
}

// Save does not write these ids, so with a new manager each quest counts as not yet seen on the
// list.
void RoyalQuestsManager::AddQuestSeenOnTheList(std::string questId) {
    msQuestsSeenOnTheList.insert(std::move(questId));
}

bool RoyalQuestsManager::WasQuestSeenOnTheList(std::string questId) const {
    return msQuestsSeenOnTheList.count(questId) > 0;
}

void RoyalQuestsManager::GetDifferenceInQuests(const std::vector<ServerQuestData>&, const std::vector<ServerQuestData>&,
                                               std::vector<ServerQuestData>&) const {}

// Stays at 0 when more were joined than the config now allows: a maximum of 3 with 5 joined gives
// 0, not -2.
int RoyalQuestsManager::GetQuestsLeftToJoinThisDayCount() const {
    return std::max(0, GetMaximumQuestsPerDayCount() - miQuestsJoinedDailyCount);
}

// ---- the server's quests ----

void RoyalQuestsManager::AnnounceFinishedQuest(const ServerQuestData& quest) const {
    // Speaks only to a participant whose reward is still open, about a quest that has ended and is
    // not marked seen. It does not set that mark itself, so until someone calls
    // AddSeenQuestNotification each refresh can announce the quest again.
    if (!TakesPartUncollected(quest, GetUserIDForRoyalQuests()) || WasQuestNotificationSeen(quest.QuestID) ||
        !IsFinishedState(quest.QuestState))
        return;
    sendEvent(new VRNEvent("FriendFinishedRoyalQuest", kVRNEventFriendFinishedRoyalQuestNotification,
                           new RoyalQuestFinishedData(quest.QuestID, quest.IsQuestFinishedWithSuccess())));
}

// Replaces the held copy with what the server client has cached, or with null when it has nothing.
// The valid flag stays false after a direct call; only HandleCommonEvent sets it, from the success
// of the answer.
void RoyalQuestsManager::RefreshQuestDataStartedByCurrentUser() {
    mbIsQuestStartedByCurrentUserValid = false;
    delete mpQuestDataStartedByCurrentUser;
    mpQuestDataStartedByCurrentUser = nullptr;
    ServerDataManager* server = ServerDataManager::GetInstance();
    const ServerQuestData* cached = server ? server->getQuestDataStartedByCurrentUser() : nullptr;
    if (!cached) return;
    mpQuestDataStartedByCurrentUser = new ServerQuestData(*cached);
    // Processing comes first because it refreshes the state in this copy: a quest that turns
    // finished here is announced in the same pass.
    ProcessServerQuestData(*mpQuestDataStartedByCurrentUser);
    AnnounceFinishedQuest(*mpQuestDataStartedByCurrentUser);
}

void RoyalQuestsManager::RefreshFriendsQuestsData() {
    // Emptied before the client is looked up, so without one the old friends' quests do not
    // linger.
    mvFriendsQuestsData.clear();
    ServerDataManager* server = ServerDataManager::GetInstance();
    if (!server) return;
    // A copy: the announcement's listeners may refresh the server client's list.
    const std::vector<ServerQuestData> cached = server->getFriendsQuestsData();
    for (const ServerQuestData& quest : cached) {
        // The reference is used only within this turn, since the next emplace_back may move the
        // elements.
        ServerQuestData& copy = mvFriendsQuestsData.emplace_back(quest);
        ProcessServerQuestData(copy);
        // A friend's quest is announced once the server reports it finished, not on the local guess.
        AnnounceFinishedQuest(quest);
    }
}

// Returns whether the quest has ended. The state before the refresh is kept to tell a change from
// an old end: a copy that came in finished or abandoned sends nothing, while one that the refresh
// turns to finished asks the server to finish it.
bool RoyalQuestsManager::ProcessServerQuestData(ServerQuestData& quest) {
    const ServerQuestState before = quest.QuestState;
    quest.RefreshQuestState();
    if (IsFinishedState(before)) return true;
    if (quest.QuestState != kServerQuestStateFinished) return false;
    ServerManager::GetInstance()->queryFinishQuest(GetUserIDForRoyalQuests(), quest.QuestID, nullptr);
    return true;
}

// Rebuilds the list from the copies already held and starts no refresh, so fresh data must be
// fetched beforehand. The player's own place is always filled, with an empty quest when there is
// nothing to show; so the list is never empty after this call. Pointers into the old list are
// invalid afterwards.
void RoyalQuestsManager::ProcessQuestsAvailableForUser() {
    mvQuestsAvailableForUser.clear();
    const std::string player = GetUserIDForRoyalQuests();
    const ServerQuestData own = mpQuestDataStartedByCurrentUser ? *mpQuestDataStartedByCurrentUser : ServerQuestData();

    if (const RoyalQuestProgressData* record = GetRoyalQuestProgressDataByOwnerID(player);
        record && record->ServerQuestData) {
        ServerQuestData merged = Merged(own, *record->ServerQuestData);
        // The server answered and knows no quest of the player's: the local record is not shown.
        if (own.QuestID.empty() && mbIsQuestStartedByCurrentUserValid) merged = own;
        // Compares the server's view with the merged one, so an end or a collected reward known
        // only to the device is sent again.
        ResendServerRequestIfNeeded(own, merged);
        mvQuestsAvailableForUser.push_back(TakesPartUncollected(merged, player) ? merged : ServerQuestData());
    } else {
        mvQuestsAvailableForUser.push_back(TakesPartUncollected(own, player) ? own : ServerQuestData());
    }

    for (const ServerQuestData& quest : mvFriendsQuestsData) {
        const RoyalQuestDefinition* definition = DefinitionOf(quest);
        const ServerQuestParticipantData* owner = quest.GetOwnerData();
        // A friend's quest needs a goal known here and an owner whose progress was reported.
        // UserFinishedPlayingOnBoard sets that flag when a player leaves the board, so a quest
        // whose owner is still on the first board is not offered.
        if (!definition || !definition->mpGoalChallenge || !owner || !owner->ProgressUpdated) continue;
        ServerQuestData candidate = quest;
        if (const RoyalQuestProgressData* record = GetRoyalQuestProgressDataByOwnerID(owner->UserID);
            record && record->ServerQuestData) {
            // The local record can be ahead of the server, for instance with a reward collected
            // here, so the decision below must be made on the merged quest.
            candidate = Merged(quest, *record->ServerQuestData);
            ResendServerRequestIfNeeded(quest, candidate);
        }
        // A participant keeps the quest until the reward is collected, even after it has ended.
        // Anyone else sees it only while it runs and has a free spot.
        const bool joins = candidate.GetParticipantData(player) ? TakesPartUncollected(candidate, player)
                                                                : candidate.QuestState == kServerQuestStateRunning &&
                                                                      candidate.GetHasFreeSpotForUser(player);
        if (joins) TryToAddDataToAvailableQuests(candidate);
    }
    std::sort(mvQuestsAvailableForUser.begin(), mvQuestsAvailableForUser.end(),
              [this](const ServerQuestData& a, const ServerQuestData& b) { return compareRoyalQuestData(a, b); });
}

// Keeps one entry per owner: a quest already listed by id is dropped, and another quest of a
// listed owner is merged into that entry instead of being appended. A missing owner is treated as
// an empty owner id.
void RoyalQuestsManager::TryToAddDataToAvailableQuests(const ServerQuestData& quest) {
    const std::string* ownerId = OwnerID(quest);
    const std::string owner = ownerId ? *ownerId : std::string();
    bool merged = false;
    for (ServerQuestData& entry : mvQuestsAvailableForUser) {
        if (entry.QuestID == quest.QuestID) return;
        const std::string* entryOwner = OwnerID(entry);
        if (entryOwner && *entryOwner == owner) {
            entry = Merged(entry, quest);
            merged = true;
        }
    }
    if (!merged) mvQuestsAvailableForUser.push_back(quest);
}

// Repeats requests that seem not to have reached the server, judged by comparing the two copies. A
// request still waiting in the client's cache is not sent again, so calling this at each rebuild
// of the list does not pile up duplicates.
void RoyalQuestsManager::ResendServerRequestIfNeeded(const ServerQuestData& server, const ServerQuestData& local) {
    ServerDataManager* cache = ServerDataManager::GetInstance();
    if (!cache) return;
    const std::string player = GetUserIDForRoyalQuests();
    const std::string& questId = local.QuestID;
    // Finish and abandon are repeated only while the server still shows the quest running; the
    // reward check below does not depend on that state.
    if (server.QuestState == kServerQuestStateRunning) {
        if (local.QuestState == kServerQuestStateFinished) {
            if (!cache->isQuestFinishCached(player, questId)) cache->questFinish(player, questId, nullptr, true);
        } else if (local.QuestState == kServerQuestStateAbandoned) {
            if (!cache->isQuestAbandonCached(player, questId)) cache->questAbandon(player, questId, nullptr, true);
        }
    }
    const ServerQuestParticipantData* mine = local.GetParticipantData(player);
    const ServerQuestParticipantData* theirs = server.GetParticipantData(player);
    // Both copies must list the player. If the server does not know the player as a participant,
    // no reward is asked for.
    if (mine && theirs && mine->RewardCollected && !theirs->RewardCollected &&
        !cache->isQuestCollectRewardCached(player, questId))
        cache->questCollectReward(player, questId, nullptr, true);
}

// Order of the list: quests without an owner, the player's own, those with an empty owner id,
// successful ones, others that have ended, those with a free spot, then by quest id. Each step
// decides only where the two sides differ, which gives std::sort the strict ordering it requires.
bool RoyalQuestsManager::compareRoyalQuestData(const ServerQuestData& a, const ServerQuestData& b) const {
    const std::string* ownerA = OwnerID(a);
    const std::string* ownerB = OwnerID(b);
    // Two quests without an owner compare as equal, since both directions give false; answering
    // true for both would break the sort.
    if (!ownerA || !ownerB) return !ownerA && ownerB;
    const std::string player = GetUserIDForRoyalQuests();
    const bool playerA = *ownerA == player, playerB = *ownerB == player;
    if (playerA != playerB) return playerA;
    if (ownerA->empty() != ownerB->empty()) return ownerA->empty();
    const bool successA = a.IsQuestFinishedWithSuccess(), successB = b.IsQuestFinishedWithSuccess();
    if (successA != successB) return successA;
    const bool finishedA = IsFinishedState(a.QuestState), finishedB = IsFinishedState(b.QuestState);
    if (finishedA != finishedB) return finishedA;
    const bool spotA = a.GetHasFreeSpotForUser(player), spotB = b.GetHasFreeSpotForUser(player);
    if (spotA != spotB) return spotA;
    // The id settles ties, so quests alike in all else keep the same order at each rebuild.
    return a.QuestID < b.QuestID;
}

ServerQuestData* RoyalQuestsManager::GetEligibleQuestFromAvailableList(
    const std::function<bool(const ServerQuestData&)>& predicate) {
    // Picks at random among the listed quests that are unfinished, have a free spot for the player
    // and meet the predicate; null when there is none. The pointer leads into
    // mvQuestsAvailableForUser and holds only until that list is next rebuilt.
    const std::string player = GetUserIDForRoyalQuests();
    std::vector<ServerQuestData*> eligible;
    for (ServerQuestData& quest : mvQuestsAvailableForUser)
        if (!quest.IsQuestFinished() && quest.GetHasFreeSpotForUser(player) && predicate(quest))
            eligible.push_back(&quest);
    if (eligible.empty()) return nullptr;
    // The empty case has returned already, so the modulo never divides by zero, and lrand48 gives
    // no negative numbers that the cast could turn into huge ones.
    return eligible[static_cast<size_t>(lrand48()) % eligible.size()];
}

ServerQuestData* RoyalQuestsManager::GetRandomQuestAlmostFinished() {
    return GetEligibleQuestFromAvailableList([](const ServerQuestData& quest) {
        // A definition whose tier's goal never came, or a goal of no count, has no share to reach.
        const RoyalQuestDefinition* definition = DefinitionOf(quest);
        const ChallengeDefinition* goal = definition ? definition->mpGoalChallenge : nullptr;
        if (!goal || goal->miObjectiveCount <= 0) return false;
        // In single precision, as the share is given: 16 of 20 reaches 0.8.
        float progress = 0.f;
        for (const ServerQuestParticipantData& participant : quest.Participants)
            progress += static_cast<float>(participant.QuestProgress);
        return progress / static_cast<float>(goal->miObjectiveCount) >= ALMOST_FINISHED_QUEST_COMPLETION_PERCENTAGE;
    });
}

ServerQuestData* RoyalQuestsManager::GetRandomQuestOneSpotLeft() {
    return GetEligibleQuestFromAvailableList([](const ServerQuestData& quest) {
        // If the maximum were 4, a quest with exactly 3 participants would match; one with 2 would
        // not.
        return DefinitionOf(quest) &&
               quest.Participants.size() == static_cast<size_t>(ServerQuestData::MAX_USERS_PER_QUEST - 1);
    });
}

ServerQuestData* RoyalQuestsManager::GetRandomQuestNotSeenOnTheList() {
    // Compares with the ids noted by AddQuestSeenOnTheList, so a quest drops out of this choice
    // once the list has shown it.
    return GetEligibleQuestFromAvailableList([this](const ServerQuestData& quest) {
        return DefinitionOf(quest) && !msQuestsSeenOnTheList.count(quest.QuestID);
    });
}

// ---- life cycle ----

RoyalQuestProgressData* RoyalQuestsManager::ReplaceProgressRecord(const std::string& userId,
                                                                  const ServerQuestData& quest, bool finished) {
    // Keeps one record per owner: whatever quest the owner's old record held, it goes. A record
    // charged for "q1" stays charged when "q1" replaces it and starts uncharged when "q2" does, so
    // the mark must be read before the removal. The list owns the returned record.
    std::string charged;
    if (const std::string* owner = OwnerID(quest)) {
        // The same quest keeps the mark that its price was taken.
        if (const RoyalQuestProgressData* old = GetRoyalQuestProgressDataByOwnerID(*owner);
            old && old->ServerQuestData && old->ServerQuestData->QuestID == quest.QuestID)
            charged = old->ChargedQuestID;
        // Frees the old record together with its quest copy. Were the argument that very copy, the
        // new record below would be built from freed memory.
        RemoveRoyalQuestProgressDataByOwnerID(*owner);
    }
    auto* record = new RoyalQuestProgressData(userId, &quest);
    record->HasFinishedPlaying = finished;
    record->ChargedQuestID = std::move(charged);
    mvRoyalQuestsProgress.push_back(record);
    return record;
}

// Each operation copies the quest first: it may be the copy of the record it replaces.

void RoyalQuestsManager::StartRoyalQuest(std::string userId, ServerQuestData* given) {
    if (!given) return;
    const ServerQuestData quest = *given;
    // Marks the definition as used, so that the next reroll prefers others.
    AddUsedQuestDefinitionID(quest.QuestDefinitionID);
    msLastPlayingUserID = userId;
    // Until the next answer, the server's silence must not hide the new quest: with the flag left
    // true and no server copy held, ProcessQuestsAvailableForUser would show an empty quest
    // instead of this record.
    mbIsQuestStartedByCurrentUserValid = false;
    // Both the held copy and the client's cached one may describe an earlier quest. If no copy is
    // held none is made here, and the new record alone carries the quest.
    if (mpQuestDataStartedByCurrentUser) {
        if (ServerDataManager* server = ServerDataManager::GetInstance()) server->clearDataUserRoyalQuest();
        *mpQuestDataStartedByCurrentUser = quest;
    }
    ReplaceProgressRecord(userId, quest, false);
    FillActiveChallengesVector();
}

void RoyalQuestsManager::JoinFriendsRoyalQuest(std::string userId, ServerQuestData* given) {
    if (!given) return;
    const ServerQuestData quest = *given;
    // Unlike a start, joining neither marks the definition as used nor touches the copy of the
    // player's own quest.
    msLastPlayingUserID = userId;
    ReplaceProgressRecord(userId, quest, false);
    FillActiveChallengesVector();
}

void RoyalQuestsManager::CollectRewardFromQuest(std::string userId, const ServerQuestData& given) {
    const ServerQuestData quest = given;
    // The new record was built from a quest, so its copy is not null. It stays in the list as
    // collected, which lets ResendServerRequestIfNeeded ask for the reward again if the server
    // does not show it; no request is sent here.
    ReplaceProgressRecord(userId, quest, true)->ServerQuestData->SetRewardCollectedForUser(userId, true);
    FillActiveChallengesVector();
    // The second number is 1 for a quest that succeeded and 0 otherwise.
    sendEvent(new VRNEvent("RoyalQuestFinished", kVRNEventRoyalQuestFinished,
                           new ActionIntIntData(quest.QuestDefinitionID, quest.IsQuestFinishedWithSuccess() ? 1 : 0)));
}

void RoyalQuestsManager::AbandonQuest(std::string userId, const ServerQuestData& given) {
    const ServerQuestData quest = given;
    // The record is kept, closed and abandoned, so that a later rebuild of the list can repeat the
    // request if the server still shows the quest running.
    ReplaceProgressRecord(userId, quest, true)->ServerQuestData->QuestState = kServerQuestStateAbandoned;
    FillActiveChallengesVector();
}

void RoyalQuestsManager::UserFinishedPlayingOnBoard() {
    for (RoyalQuestProgressData* record : mvRoyalQuestsProgress) {
        // Records closed earlier are passed over, so leaving another board does not send their
        // progress again.
        if (record->HasFinishedPlaying) continue;
        // Set before the quest copy is looked at, so a record without one is closed as well.
        record->HasFinishedPlaying = true;
        ServerQuestData* quest = record->ServerQuestData;
        if (!quest) continue;
        quest->SetProgressUpdatedForUser(record->UserID, true);
        quest->RefreshQuestState();
        const ServerQuestParticipantData* participant = quest->GetParticipantData(record->UserID);
        // The user may be missing from the quest's participants; the record is then closed, but
        // there is no progress to send.
        if (!participant) continue;
        if (ServerDataManager* server = ServerDataManager::GetInstance())
            server->questUpdateProgress(GetUserIDForRoyalQuests(), quest->QuestID, participant->QuestProgress, nullptr,
                                        true);
    }
    // By now each record is closed, so this leaves no active goals until a quest is started or
    // joined.
    FillActiveChallengesVector();
}

void RoyalQuestsManager::ProcessChallenge(const VRNEvent* event) {
    const auto* collected = event->GetDataAs<PuzzlesCollectedData>();
    // The sea sets its flag for chains drawn without the ship, which carry no quest progress.
    if (!collected || collected->mbSeaFlag || collected->mvPuzzles.empty()) return;
    // Collected puzzles count only for goals whose challenge type is 2.
    IncreaseRoyalQuestProgress(2, collected->mvPuzzles);
}

// Adds to each record still being played whose goal is of the given type. The count is not capped
// at the goal here, and nothing is saved or sent; the server hears of it in
// UserFinishedPlayingOnBoard.
void RoyalQuestsManager::IncreaseRoyalQuestProgress(ChallengeType type, const std::vector<Puzzle*>& puzzles) {
    if (puzzles.empty()) return;
    for (RoyalQuestProgressData* record : mvRoyalQuestsProgress) {
        if (record->HasFinishedPlaying || !record->ServerQuestData) continue;
        const RoyalQuestDefinition* definition = DefinitionOf(*record->ServerQuestData);
        const ChallengeDefinition* goal = definition ? definition->mpGoalChallenge : nullptr;
        if (!goal || goal->meChallengeType != type) continue;
        for (const Puzzle* puzzle : puzzles) {
            if (!puzzle) continue;
            // Each matching puzzle adds 1: for objective 7, a chain of 7, 7 and 3 adds 2. A goal
            // with objective -1 takes any puzzle, provided its type allows having no objective.
            if ((goal->CanAcceptNoObjectiveID() && goal->miObjectiveID == -1) ||
                puzzle->GetPuzzleID() == goal->miObjectiveID)
                record->ChangeCurrentlyPlayingUserProgress(1);
        }
    }
}

// Derives the active goals from the records. It must run after any change to the list, to a closed
// flag or to a quest's state, or mvActiveChallenges would keep goals of quests no longer played.
void RoyalQuestsManager::FillActiveChallengesVector() {
    mvActiveChallenges.clear();
    for (const RoyalQuestProgressData* record : mvRoyalQuestsProgress) {
        if (record->HasFinishedPlaying || !record->ServerQuestData) continue;
        const ServerQuestState state = record->ServerQuestData->QuestState;
        // 0 also arrives from the server for a running quest.
        if (state != 0 && state != kServerQuestStateRunning) continue;
        const RoyalQuestDefinition* definition = DefinitionOf(*record->ServerQuestData);
        if (definition && definition->mpGoalChallenge) mvActiveChallenges.push_back(definition->mpGoalChallenge);
    }
}

// Removes at most one record, the last of that owner, while GetRoyalQuestProgressDataByOwnerID
// finds the first; the two agree as long as an owner has a single record. The id is taken by
// value, so it stays valid even if it came from the record deleted here.
void RoyalQuestsManager::RemoveRoyalQuestProgressDataByOwnerID(std::string ownerId) {
    for (auto it = mvRoyalQuestsProgress.rbegin(); it != mvRoyalQuestsProgress.rend(); ++it) {
        const ServerQuestData* quest = (*it)->ServerQuestData;
        const std::string* owner = quest ? OwnerID(*quest) : nullptr;
        if (!owner || *owner != ownerId) continue;
        delete *it;
        // The base of a reverse iterator lies one past its element, so the iterator is advanced
        // first. For the last of three records, base() is the end, while next(it).base() is the
        // element at index 2.
        mvRoyalQuestsProgress.erase(std::next(it).base());
        return;
    }
}

// ---- queries ----

RoyalQuestProgressData* RoyalQuestsManager::GetRoyalQuestProgressDataByOwnerID(std::string ownerId) const {
    // A record without a quest copy, or whose quest has no owner, cannot be found this way.
    for (RoyalQuestProgressData* record : mvRoyalQuestsProgress) {
        const std::string* owner = record->ServerQuestData ? OwnerID(*record->ServerQuestData) : nullptr;
        if (owner && *owner == ownerId) return record;
    }
    return nullptr;
}

RoyalQuestProgressData* RoyalQuestsManager::GetCurrentPlayedRoyalQuestProgressData() const {
    // A record whose definition the config does not know is passed over, so a later one can still
    // be found.
    for (RoyalQuestProgressData* record : mvRoyalQuestsProgress)
        if (!record->HasFinishedPlaying && record->ServerQuestData && DefinitionOf(*record->ServerQuestData))
            return record;
    return nullptr;
}

RoyalQuestDefinition* RoyalQuestsManager::GetCurrentlyPlayedRoyalQuest() const {
    const RoyalQuestProgressData* record = GetCurrentPlayedRoyalQuestProgressData();
    // The lookup returns only records that have a quest copy, so the pointer needs no test of its
    // own here.
    return record ? DefinitionOf(*record->ServerQuestData) : nullptr;
}

int RoyalQuestsManager::GetCurrentlyPlayerRoyalQuestRelativeProgress() const {
    const std::string player = GetUserIDForRoyalQuests();
    // Gives the player's own share, not the quest's total, from the first open record in which the
    // player takes part. The 0 below therefore also stands for no such record.
    for (const RoyalQuestProgressData* record : mvRoyalQuestsProgress) {
        if (record->HasFinishedPlaying || !record->ServerQuestData) continue;
        if (const ServerQuestParticipantData* participant = record->ServerQuestData->GetParticipantData(player))
            return participant->QuestProgress;
    }
    return 0;
}

// Looks in the open local records first, as they hold progress the server has not been told yet,
// then in the client's copy of the player's quest and last among the friends' quests; the first
// match wins. A result of -1 means that no quest has this goal, as distinct from a progress of 0.
int RoyalQuestsManager::GetActiveChallengeProgress(int challengeId) const {
    const auto hasGoal = [challengeId](const ServerQuestData& quest) {
        const RoyalQuestDefinition* definition = DefinitionOf(quest);
        return definition && definition->mpGoalChallenge && definition->mpGoalChallenge->miID == challengeId;
    };
    for (const RoyalQuestProgressData* record : mvRoyalQuestsProgress)
        if (!record->HasFinishedPlaying && record->ServerQuestData && hasGoal(*record->ServerQuestData))
            return record->ServerQuestData->CalculateTotalProgress();
    // The server client's cache as it stands: a board's panel asks every frame and must not
    // start refreshes.
    const ServerDataManager* server = ServerDataManager::GetInstance();
    if (!server) return -1;
    if (server->mpUserQuest && hasGoal(*server->mpUserQuest)) return server->mpUserQuest->CalculateTotalProgress();
    for (const ServerQuestData& quest : server->mvFriendsQuests)
        if (hasGoal(quest)) return quest.CalculateTotalProgress();
    return -1;
}
