#include "quests/RoyalQuestsManager.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>

#include "challenges/ChallengeManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "online/ServerDataManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"
#include "quests/RoyalQuestProgressData.h"

namespace {
constexpr const char* kTag = "RoyalQuestsManager";

uint64_t ServerTime(bool refresh) {
    ServerDataManager* server = ServerDataManager::GetInstance();
    return server ? server->getServerTime(refresh) : 0;
}
}  // namespace

RoyalQuestsManager::RoyalQuestsStandIn RoyalQuestsManager::sStandIn;
RoyalQuestsManager::RoyalQuestsCachedData* RoyalQuestsManager::mpInstance = nullptr;

RoyalQuestsManager::RoyalQuestsCachedData::~RoyalQuestsCachedData() { delete mpServerQuestData; }

void RoyalQuestsManager::RoyalQuestsCachedData::SetServerQuestData(ServerQuestData* quest) {
    if (quest == mpServerQuestData) return;
    delete mpServerQuestData;
    mpServerQuestData = quest;
}

RoyalQuestsManager::~RoyalQuestsManager() {
    for (ChallengeDefinition* challenge : mvChallenges) delete challenge;
    for (RoyalQuestProgressData* progress : mvRoyalQuestsProgress) delete progress;
    ClearCachedData();
    delete mpQuestDataStartedByCurrentUser;
}

RoyalQuestsManager* RoyalQuestsManager::GetInstance() {
    ChallengeManager* hub = ChallengeManager::GetInstance();
    return hub ? hub->GetRoyalQuestsManager() : nullptr;
}

RoyalQuestsManager::RoyalQuestsCachedData& RoyalQuestsManager::GetCachedData() {
    if (!mpInstance) mpInstance = new RoyalQuestsCachedData();
    return *mpInstance;
}

void RoyalQuestsManager::ClearCachedData() {
    delete mpInstance;
    mpInstance = nullptr;
}

void RoyalQuestsManager::AddNewChallenge(ChallengeDefinition* challenge) {
    if (challenge && std::find(mvChallenges.begin(), mvChallenges.end(), challenge) == mvChallenges.end())
        mvChallenges.push_back(challenge);
}

ChallengeDefinition* RoyalQuestsManager::GetChallenge(int id) const {
    auto found = std::find_if(mvChallenges.begin(), mvChallenges.end(),
                              [id](const ChallengeDefinition* challenge) { return challenge->miID == id; });
    return found == mvChallenges.end() ? nullptr : *found;
}

ChallengeDefinition* RoyalQuestsManager::GetChallenge(int index, ChallengeMode, int) const {
    return index >= 0 && index < static_cast<int>(mvActiveChallenges.size())
               ? mvActiveChallenges[static_cast<size_t>(index)]
               : nullptr;
}

std::vector<ChallengeDefinition*>* RoyalQuestsManager::GetActiveChallenges(ChallengeMode, int) {
    return &mvActiveChallenges;
}

void RoyalQuestsManager::RegisterCommonEvents() { registerListener(this, kVRNEventServerTimeRefreshed); }

bool RoyalQuestsManager::HandleCommonEvent(const VRNEvent* event) {
    if (event->GetType() == kVRNEventServerTimeRefreshed) {
        const auto* success = event->GetDataAs<VRNEventData<bool>>();
        if (success && success->value) ResetQuestsJoinedDailyIfPossible();
    }
    return false;
}

std::string RoyalQuestsManager::GetUserIDForRoyalQuests() const {
    ServerDataManager* server = ServerDataManager::GetInstance();
    if (server && !server->getUserID().empty()) return server->getUserID();
    return msLastPlayingUserID;
}

int RoyalQuestsManager::GetPriceForMoreQuestsPerDay() const {
    const Config* config = Config::GetInstance();
    return config ? config->GetPriceForMoreQuestsPerDay() : 0;
}

int RoyalQuestsManager::GetMaximumQuestsPerDayCount() const {
    const Config* config = Config::GetInstance();
    return config ? config->GetMaximumQuestsPerDayCount() : 0;
}

bool RoyalQuestsManager::BuyMoreQuestsPerDay() {
    if (mbBoughtMoreQuestsPerDay) return false;
    miQuestsJoinedDailyCount = 0;
    sendEvent(new VRNEvent("VRNEventResetedQuestsJoinedDaily", kVRNEventResetedQuestsJoinedDaily));
    mbBoughtMoreQuestsPerDay = true;
    return true;
}

void RoyalQuestsManager::ResetQuestsJoinedDailyCount(bool recompute) {
    ResetQuestsJoinedDailyCountAt(recompute, recompute ? ServerTime(true) : 0);
}

void RoyalQuestsManager::ResetQuestsJoinedDailyCountAt(bool recompute, uint64_t now) {
    miQuestsJoinedDailyCount = 0;
    mbBoughtMoreQuestsPerDay = false;
    if (recompute) muNextRefreshTime = NextResetAfter(now);
    sendEvent(new VRNEvent("VRNEventResetedQuestsJoinedDaily", kVRNEventResetedQuestsJoinedDaily));
}

uint64_t RoyalQuestsManager::NextResetAfter(uint64_t now) {
    const uint64_t day = SECONDS_IN_SINGLE_DAY;
    const uint64_t next = now / day * day + day + RESET_TIME_IN_SECONDS;
    return next > now ? next : next + day;
}

void RoyalQuestsManager::CalculateNextResetTime() { muNextRefreshTime = NextResetAfter(ServerTime(true)); }

void RoyalQuestsManager::ResetQuestsJoinedDailyIfPossible() {
    const uint64_t now = ServerTime(false);
    if (now > muNextRefreshTime) ResetQuestsJoinedDailyCountAt(true, now);
    if (muNextRefreshTime <= now) return;
    const uint64_t delay = muNextRefreshTime - now;
    ENGINE_LOG(kTag, "Scheduling timer for %i seconds", static_cast<int>(delay));
    TimeManager* time = TimeManager::getInstance();
    if (!time) return;
    // The action holds no manager: the ping it forces is answered by whichever manager listens then.
    time->ScheduleNonPersistentAction(kDailyResetActionTag, static_cast<float>(delay), [] {
        if (ServerDataManager* server = ServerDataManager::GetInstance()) server->refreshServerTime(true, nullptr);
    });
}

void RoyalQuestsManager::AddUsedQuestID(int id) {
    auto at = std::lower_bound(mvUsedQuestsIDs.begin(), mvUsedQuestsIDs.end(), id);
    if (at == mvUsedQuestsIDs.end() || *at != id) mvUsedQuestsIDs.insert(at, id);
}

int RoyalQuestsManager::Save() {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    rapidjson::Value quests(rapidjson::kObjectType);

    rapidjson::Value progress(rapidjson::kArrayType);
    for (const RoyalQuestProgressData* record : mvRoyalQuestsProgress) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("UserID", rapidjson::Value(record->UserID.c_str(), allocator), allocator);
        entry.AddMember("HasFinishedPlaying", record->HasFinishedPlaying, allocator);
        rapidjson::Value quest(rapidjson::kObjectType);
        if (record->ServerQuestData) record->ServerQuestData->Serialize(quest, allocator);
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

int RoyalQuestsManager::Load() {
    if (mbLoaded) return 0;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 1;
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
    const rapidjson::Value empty(rapidjson::kObjectType);
    auto member = document.FindMember("RoyalQuests");
    const rapidjson::Value& quests = member != document.MemberEnd() && member->value.IsObject() ? member->value : empty;
    auto find = [&quests](const char* key) -> const rapidjson::Value* {
        auto found = quests.FindMember(key);
        return found == quests.MemberEnd() ? nullptr : &found->value;
    };

    for (RoyalQuestProgressData* record : mvRoyalQuestsProgress) delete record;
    mvRoyalQuestsProgress.clear();
    if (const rapidjson::Value* progress = find("RoyalQuestsProgress"); progress && progress->IsArray()) {
        for (const rapidjson::Value& entry : progress->GetArray()) {
            if (!entry.IsObject()) continue;
            auto user = entry.FindMember("UserID");
            auto finished = entry.FindMember("HasFinishedPlaying");
            auto quest = entry.FindMember("ServerQuestData");
            if (user == entry.MemberEnd() || !user->value.IsString() || finished == entry.MemberEnd() ||
                !finished->value.IsBool() || quest == entry.MemberEnd() || !quest->value.IsObject())
                continue;
            const ServerQuestData data = ServerQuestData::createFromJson(quest->value);
            auto* record = new RoyalQuestProgressData(user->value.GetString(), &data);
            record->HasFinishedPlaying = finished->value.GetBool();
            mvRoyalQuestsProgress.push_back(record);
        }
    }
    mvRolledQuestsToBeStarted.clear();
    if (const rapidjson::Value* rolled = find("RolledQuestsToBeStarted"); rolled && rolled->IsArray())
        for (const rapidjson::Value& id : rolled->GetArray())
            if (id.IsInt()) mvRolledQuestsToBeStarted.push_back(id.GetInt());
    mvUsedQuestsIDs.clear();
    if (const rapidjson::Value* used = find("UsedQuestsIDs"); used && used->IsArray())
        for (const rapidjson::Value& id : used->GetArray())
            if (id.IsInt()) AddUsedQuestID(id.GetInt());
    msSeenQuestsNotifications.clear();
    if (const rapidjson::Value* seen = find("SeenQuestsNotifications"); seen && seen->IsArray())
        for (const rapidjson::Value& id : seen->GetArray())
            if (id.IsString()) msSeenQuestsNotifications.insert(id.GetString());
    if (const rapidjson::Value* user = find("LastPlayingUserID"); user && user->IsString())
        msLastPlayingUserID = user->GetString();
    if (const rapidjson::Value* count = find("QuestsJoinedDailyCount"); count && count->IsInt())
        miQuestsJoinedDailyCount = count->GetInt();
    if (const rapidjson::Value* bought = find("BoughtMoreQuestsPerDay"); bought && bought->IsBool())
        mbBoughtMoreQuestsPerDay = bought->GetBool();
    if (const rapidjson::Value* next = find("NextRefreshTime"); next && next->IsUint64())
        muNextRefreshTime = next->GetUint64();
    mbLoaded = true;
    return 0;
}

int RoyalQuestsManager::GetActiveChallengeProgress(int) const { return -1; }

void RoyalQuestsManager::StartRoyalQuest(std::string, ServerQuestData*) {}
void RoyalQuestsManager::JoinFriendsRoyalQuest(std::string, ServerQuestData*) {}
void RoyalQuestsManager::CollectRewardFromQuest(std::string, const ServerQuestData&) {}
void RoyalQuestsManager::AbandonQuest(std::string, const ServerQuestData&) {}
RoyalQuestProgressData* RoyalQuestsManager::GetRoyalQuestProgressDataByOwnerID(std::string) const { return nullptr; }
void RoyalQuestsManager::RemoveRoyalQuestProgressDataByOwnerID(std::string) {}
void RoyalQuestsManager::AddSeenQuestNotification(std::string) {}
void RoyalQuestsManager::MarkQuestNotificationAsToBeDeleted(std::string) {}
void RoyalQuestsManager::RerollQuestsToBeStarted(int) {}
void RoyalQuestsManager::AddQuestSeenOnTheList(std::string) {}
bool RoyalQuestsManager::WasQuestSeenOnTheList(std::string) const { return false; }
void RoyalQuestsManager::GetDifferenceInQuests(const std::vector<ServerQuestData>&, const std::vector<ServerQuestData>&,
                                               std::vector<ServerQuestData>&) const {}

int RoyalQuestsManager::GetQuestsLeftToJoinThisDayCount() const {
    return std::max(0, sStandIn.miQuestsLeftToJoinThisDay);
}
