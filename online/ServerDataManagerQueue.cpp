// ServerDataManager's queue of royal-quest requests and its document.

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "online/ServerDataManager.h"
#include "online/ServerJson.h"
#include "online/ServerManager.h"
#include "online/ServerResponseData.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"

namespace {
constexpr const char* kTag = "ServerDataManager";
// Names the retry's schedule on mpSchedulingNode. ArmRetryTimer and CancelRetryTimer must use the
// same key, or the cancel would miss the timer.
constexpr const char* kRetryKey = "ServerDataManager.retryQueue";
// Member of the saved document that holds the queue. Serialize and Deserialize share it, so a
// changed name would make queues saved under the old one load as empty.
constexpr const char* kQueueKey = "QueuedQueriesCache";
}  // namespace

// --- ServerQuery ----------------------------------------------------------------------------------------

namespace {
// Shared by the four factories, so that a request to be queued and one built only for a lookup get
// their fields filled alike and compare equal.
ServerDataManager::ServerQuery makeQuery(int32_t type, const std::string& userId, const std::string& questId,
                                         int32_t progress, ServerDataManager::ResponseCallback callback) {
    ServerDataManager::ServerQuery query;
    query.Type = type;
    query.UserID = userId;
    query.QuestID = questId;
    query.QuestProgress = progress;
    query.callback = std::move(callback);
    return query;
}
}  // namespace

ServerDataManager::ServerQuery ServerDataManager::ServerQuery::createForQuestUpdateProgress(const std::string& userId,
                                                                                            const std::string& questId,
                                                                                            int32_t progress,
                                                                                            ResponseCallback callback) {
    return makeQuery(kUpdateProgress, userId, questId, progress, std::move(callback));
}

ServerDataManager::ServerQuery ServerDataManager::ServerQuery::createForQuestAbandon(const std::string& userId,
                                                                                     const std::string& questId,
                                                                                     ResponseCallback callback) {
    // The -1 takes part in operator==. The lookup in isQuestAbandonCached builds its query through
    // this same factory, so both sides carry -1 and match.
    return makeQuery(kAbandon, userId, questId, -1, std::move(callback));
}

ServerDataManager::ServerQuery ServerDataManager::ServerQuery::createForQuestFinish(const std::string& userId,
                                                                                    const std::string& questId,
                                                                                    ResponseCallback callback) {
    return makeQuery(kFinish, userId, questId, -1, std::move(callback));
}

ServerDataManager::ServerQuery ServerDataManager::ServerQuery::createForQuestCollectReward(const std::string& userId,
                                                                                           const std::string& questId,
                                                                                           ResponseCallback callback) {
    return makeQuery(kCollectReward, userId, questId, -1, std::move(callback));
}

// Runs on a query that still has its defaults, so an element without a readable "Type" keeps -1.
// It is loaded all the same, and refreshQueriesCache drops it when it reaches the front.
void ServerDataManager::ServerQuery::Deserialize(const rapidjson::Value& value) {
    serverjson::readInt(value, "Type", Type);
    serverjson::readString(value, "UserID", UserID);
    serverjson::readString(value, "QuestID", QuestID);
    serverjson::readInt(value, "QuestProgress", QuestProgress);
}

void ServerDataManager::ServerQuery::Serialize(rapidjson::Value& object,
                                               rapidjson::Document::AllocatorType& allocator) const {
    object.AddMember("Type", Type, allocator);
    // The constructor that takes an allocator copies the bytes into the document, which therefore
    // does not depend on this query staying alive. The explicit length keeps an id whole even with
    // a null character inside.
    object.AddMember("UserID",
                     rapidjson::Value(UserID.data(), static_cast<rapidjson::SizeType>(UserID.size()), allocator),
                     allocator);
    object.AddMember("QuestID",
                     rapidjson::Value(QuestID.data(), static_cast<rapidjson::SizeType>(QuestID.size()), allocator),
                     allocator);
    object.AddMember("QuestProgress", QuestProgress, allocator);
}

// --- queuing ------------------------------------------------------------------------------------------

bool ServerDataManager::SendQuery(const ServerQuery& query, ResponseCallback callback) {
    ServerManager* client = ServerManager::GetInstance();
    switch (query.Type) {
        case ServerQuery::kUpdateProgress:
            client->queryUpdateQuestProgress(query.UserID, query.QuestID, query.QuestProgress, callback);
            return true;
        case ServerQuery::kAbandon:
            client->queryAbandonQuest(query.UserID, query.QuestID, callback);
            return true;
        case ServerQuery::kFinish:
            client->queryFinishQuest(query.UserID, query.QuestID, callback);
            return true;
        case ServerQuery::kCollectReward:
            client->queryCollectQuestReward(query.UserID, query.QuestID, callback);
            return true;
        default:
            // The callback is not called here, so a caller waiting for a reply would wait for
            // good. refreshQueriesCache therefore checks the type before it marks a request as in
            // flight.
            return false;
    }
}

void ServerDataManager::Enqueue(ServerQuery query, bool queued) {
    if (!queued) {
        // The callback goes straight to the client: the queue, its document and mbSendingQuery
        // stay untouched, so this request may overtake queued ones of the same quest.
        SendQuery(query, query.callback);
        return;
    }
    // A progress report supersedes the one of its quest still waiting behind no other request of
    // that quest (the one in flight is left as it was sent).
    if (query.Type == ServerQuery::kUpdateProgress) {
        // The front is skipped while in flight. OnQueryReply compares it with the copy that was
        // sent, so a changed QuestProgress would make that test fail and the answered request
        // would stay queued.
        const size_t first = mbSendingQuery ? 1 : 0;
        // Searches from the newest to the oldest. With three requests and the front in flight, i
        // takes 2 and then 1; the decrement happens after the comparison, so the unsigned index
        // does not wrap at 0.
        for (size_t i = mvQueuedQueries.size(); i-- > first;) {
            ServerQuery& waiting = mvQueuedQueries[i];
            if (waiting.UserID != query.UserID || waiting.QuestID != query.QuestID) continue;
            // Folding across a finish, abandon or collect would move the new progress ahead of
            // that request. With progress 3 and then a finish waiting, a report of 5 is appended
            // behind the finish instead.
            if (waiting.Type != ServerQuery::kUpdateProgress) break;
            // The report keeps its place in the queue and only its value changes: a waiting 3
            // becomes 5, and 3 is not sent. The newest value wins even when it is lower.
            waiting.QuestProgress = query.QuestProgress;
            waiting.callback = BothCallbacks(std::move(waiting.callback), std::move(query.callback));
            Save();
            refreshQueriesCache();
            return;
        }
    }
    mvQueuedQueries.push_back(std::move(query));
    // Reached with 4097 requests. The new request is already in the queue, so it is subject to the
    // same merging and dropping as the older ones.
    if (mvQueuedQueries.size() > kMaxQueuedQueries) CompactQueue("queued");
    // Saved before sending, so that the request is in the document before the client gets it.
    Save();
    refreshQueriesCache();
}

// Used when two progress reports become one request: after 3 is folded into 5, both callers get
// the reply to the request that carried 5, the earlier caller first. Repeated folding nests the
// pairs and keeps that order.
ServerDataManager::ResponseCallback ServerDataManager::BothCallbacks(ResponseCallback first, ResponseCallback second) {
    if (!first) return second;
    if (!second) return first;
    return [first = std::move(first), second = std::move(second)](ServerResponseData* reply) {
        first(reply);
        second(reply);
    };
}

// Works in two passes: the first folds superseded reports into `kept`, the second drops old
// reports if that is still too long. For one quest, progress 3, progress 5, finish, progress 7
// becomes progress 5, finish, progress 7. The order of the remaining requests does not change.
void ServerDataManager::CompactQueue(const char* when) {
    // 1 when the front is in flight. Both passes leave that request as it was sent, because
    // OnQueryReply has to recognise it at the front.
    const size_t first = mbSendingQuery && !mvQueuedQueries.empty() ? 1 : 0;
    std::deque<ServerQuery> kept;
    // The quest's waiting progress report, while no other request of that quest follows it.
    std::unordered_map<std::string, size_t> waiting;
    size_t merged = 0;
    for (size_t i = 0; i < mvQueuedQueries.size(); ++i) {
        ServerQuery& query = mvQueuedQueries[i];
        // Not entered in `waiting`, so a later report of the same quest is kept as its own request
        // instead of being folded into the one already sent.
        if (i < first) {
            kept.push_back(std::move(query));
            continue;
        }
        std::string quest = query.UserID;
        // The separator keeps different pairs apart: without it, user "ab" with quest "c" and user
        // "a" with quest "bc" would share one key.
        quest.push_back('\0');
        quest += query.QuestID;
        if (query.Type != ServerQuery::kUpdateProgress) {
            // A later report of this quest must stay behind this request, so the earlier report
            // can no longer take it in.
            waiting.erase(quest);
            kept.push_back(std::move(query));
            continue;
        }
        auto found = waiting.find(quest);
        if (found == waiting.end()) {
            // The size before the push is the index the report is about to get. It stays valid
            // through this loop because `kept` only grows at its end.
            waiting.emplace(std::move(quest), kept.size());
            kept.push_back(std::move(query));
            continue;
        }
        ServerQuery& earlier = kept[found->second];
        earlier.QuestProgress = query.QuestProgress;
        earlier.callback = BothCallbacks(std::move(earlier.callback), std::move(query.callback));
        ++merged;
    }
    // Past the bound the oldest progress reports go: each is superseded by the quest's finish or
    // next report, where a finish, collect or abandon would be lost for good.
    size_t excess = kept.size() > kMaxQueuedQueries ? kept.size() - kMaxQueuedQueries : 0;
    size_t dropped = 0;
    if (excess > 0) {
        std::deque<ServerQuery> bounded;
        for (size_t i = 0; i < kept.size(); ++i) {
            if (i >= first && excess > 0 && kept[i].Type == ServerQuery::kUpdateProgress) {
                --excess;
                ++dropped;
                continue;
            }
            bounded.push_back(std::move(kept[i]));
        }
        kept.swap(bounded);
    }
    mvQueuedQueries.swap(kept);
    if (dropped > 0)
        ENGINE_ERROR(
            kTag,
            "ServerDataManager %s (%s): %zu progress reports merged, %zu oldest dropped past the bound of %zu; "
            "%zu requests kept",
            kDocumentName, when, merged, dropped, kMaxQueuedQueries, mvQueuedQueries.size());
    else if (merged > 0)
        ENGINE_WARN(kTag, "ServerDataManager %s (%s): %zu superseded progress reports merged; %zu requests kept",
                    kDocumentName, when, merged, mvQueuedQueries.size());
}

// Also called for a dropped request of unknown type, which counts as answered. Until the next
// write the document still lists the requests counted here, so a restart in between sends them
// again.
void ServerDataManager::SaveAfterReply() {
    ++miAnsweredSinceWrite;
    // With 80 requests at the last write, the document is written after 10 answers, then at 70
    // after 8. Up to 15 the division gives at most 1, so each answer writes. The written length
    // starts at 0, so the first answer after a start that has not saved yet writes too.
    if (mvQueuedQueries.empty() || miAnsweredSinceWrite >= std::max<size_t>(1, miQueueLengthWritten / 8)) Save();
}

void ServerDataManager::questUpdateProgress(const std::string& userId, const std::string& questId, int32_t progress,
                                            ResponseCallback callback, bool queued) {
    Enqueue(ServerQuery::createForQuestUpdateProgress(userId, questId, progress, std::move(callback)), queued);
}

void ServerDataManager::questAbandon(const std::string& userId, const std::string& questId, ResponseCallback callback,
                                     bool queued) {
    Enqueue(ServerQuery::createForQuestAbandon(userId, questId, std::move(callback)), queued);
}

void ServerDataManager::questFinish(const std::string& userId, const std::string& questId, ResponseCallback callback,
                                    bool queued) {
    Enqueue(ServerQuery::createForQuestFinish(userId, questId, std::move(callback)), queued);
}

void ServerDataManager::questCollectReward(const std::string& userId, const std::string& questId,
                                           ResponseCallback callback, bool queued) {
    Enqueue(ServerQuery::createForQuestCollectReward(userId, questId, std::move(callback)), queued);
}

bool ServerDataManager::IsCached(const ServerQuery& query) const {
    // Scans the whole queue from the front. The null callback of the lookup query does not matter,
    // because operator== ignores callbacks.
    return std::find(mvQueuedQueries.begin(), mvQueuedQueries.end(), query) != mvQueuedQueries.end();
}

bool ServerDataManager::isQuestUpdateProgressCached(const std::string& userId, const std::string& questId,
                                                    int32_t progress) const {
    // The progress must match exactly. Once a waiting report of 3 has been folded into 5, asking
    // for 3 gives false and asking for 5 gives true.
    return IsCached(ServerQuery::createForQuestUpdateProgress(userId, questId, progress, nullptr));
}

bool ServerDataManager::isQuestAbandonCached(const std::string& userId, const std::string& questId) const {
    return IsCached(ServerQuery::createForQuestAbandon(userId, questId, nullptr));
}

bool ServerDataManager::isQuestFinishCached(const std::string& userId, const std::string& questId) const {
    return IsCached(ServerQuery::createForQuestFinish(userId, questId, nullptr));
}

bool ServerDataManager::isQuestCollectRewardCached(const std::string& userId, const std::string& questId) const {
    return IsCached(ServerQuery::createForQuestCollectReward(userId, questId, nullptr));
}

// --- sending ------------------------------------------------------------------------------------------

void ServerDataManager::refreshQueriesCache() {
    // A saved query of a type without a request is dropped, so that the ones behind it move.
    while (true) {
        ENGINE_LOG(kTag, "ServerDataManager::refreshQueriesCache cacheSize=%lu",
                   static_cast<unsigned long>(mvQueuedQueries.size()));
        // Checked before the in-flight flag, so a synchronisation asked for with nothing queued is
        // answered true at once.
        if (mvQueuedQueries.empty()) {
            FinishSynchronization();
            return;
        }
        // The reply to the request in flight calls this method again through OnQueryReply, so the
        // queue moves on without a second request going out beside it.
        if (mbSendingQuery) return;
        const int32_t type = mvQueuedQueries.front().Type;
        if (type >= ServerQuery::kUpdateProgress && type <= ServerQuery::kCollectReward) break;
        ENGINE_ERROR(kTag, "ServerDataManager::refreshQueriesCache %s: dropped a query of unknown type %d",
                     kDocumentName, static_cast<int>(type));
        mvQueuedQueries.pop_front();
        SaveAfterReply();
    }
    // This attempt takes the place of the pending retry. A request queued during the retry delay
    // therefore sends the front at once instead of waiting the delay out.
    CancelRetryTimer();
    // Set before the call: if the reply came within SendQuery, OnQueryReply would clear the flag,
    // and setting it afterwards would block the queue.
    mbSendingQuery = true;
    // A copy, since the queue may be cleared or reloaded before the reply comes. The request
    // itself stays at the front until it is answered, and so stays in the saved document.
    const ServerQuery query = mvQueuedQueries.front();
    std::weak_ptr<ServerDataManager*> guard = mpGuard;
    const uint64_t generation = miQueueGeneration;
    SendQuery(query, [guard, query, generation](ServerResponseData* reply) {
        // The lock keeps the shared pointer cell alive through the callback, even if the manager
        // is destroyed in it, so the second test of *self can still read it.
        auto self = guard.lock();
        if (!self || !*self) return;
        // Called on each attempt: with null when no reply came, and again after a retry, so a
        // caller can hear null several times before the answer. The request is still at the front
        // and marked in flight here, so what the callback queues lines up behind it.
        if (query.callback) query.callback(reply);
        // The caller may have ended the manager.
        if (*self) (*self)->OnQueryReply(query, generation, reply);
    });
}

void ServerDataManager::OnQueryReply(const ServerQuery& query, uint64_t generation, ServerResponseData* reply) {
    // A reply to a queue cleared since only reaches its caller: the queue now holds other requests.
    if (generation != miQueueGeneration) return;
    mbSendingQuery = false;
    if (reply) {
        ENGINE_LOG(kTag, "ServerDataManager::refreshQueriesCache callback data.code=%i", static_cast<int>(reply->code));
        // An answer of whatever code removes the request; only a missing reply keeps it. The
        // comparison covers a queue replaced by Load in the meantime, whose front may be another
        // request.
        if (!mvQueuedQueries.empty() && mvQueuedQueries.front() == query) {
            mvQueuedQueries.pop_front();
            SaveAfterReply();
        }
        refreshQueriesCache();
        return;
    }
    ENGINE_LOG(kTag, "ServerDataManager::refreshQueriesCache callback data=nullptr");
    // The drain pauses: what was answered is no longer stored as waiting.
    if (miAnsweredSinceWrite > 0) Save();
    ArmRetryTimer();
    // The unanswered request is still queued, so the caller hears false. This comes last because
    // the caller may start a new synchronisation, which cancels the timer just armed, or destroy
    // the manager.
    if (mSynchronizeCallback) FinishSynchronization();
}

void ServerDataManager::ArmRetryTimer() {
    CancelRetryTimer();
    // Without a node no retry is scheduled, and the queue waits for the next request or forced
    // synchronisation.
    if (!mpSchedulingNode) return;
    mbRetryTimerArmed = true;
    mpSchedulingNode->scheduleOnce(
        [this](float) {
            // Cleared first, so that CancelRetryTimer, reached through refreshQueriesCache, does
            // not unschedule a timer that is already firing.
            mbRetryTimerArmed = false;
            refreshQueriesCache();
        },
        static_cast<float>(Config::GetServerQueriesQueueRefreshDelay()), kRetryKey);
}

void ServerDataManager::CancelRetryTimer() {
    if (!mbRetryTimerArmed) return;
    mbRetryTimerArmed = false;
    if (mpSchedulingNode) mpSchedulingNode->unschedule(kRetryKey);
}

void ServerDataManager::FinishSynchronization() {
    if (!mSynchronizeCallback) return;
    Callback caller = std::move(mSynchronizeCallback);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly. Doing
    // so before the call lets the caller register a new synchronisation from inside its callback.
    mSynchronizeCallback = nullptr;
    caller(mvQueuedQueries.empty());
}

void ServerDataManager::forceSynchronizeQueriesCache(Callback callback) {
    // One caller is answered: an earlier one still waiting hears false.
    if (mSynchronizeCallback) {
        Callback earlier = std::move(mSynchronizeCallback);
        mSynchronizeCallback = nullptr;
        earlier(false);
    }
    mSynchronizeCallback = std::move(callback);
    // With a request in flight nothing is sent here, and the callback waits for the outcome of the
    // running drain. With an empty queue it is called before this method returns.
    refreshQueriesCache();
}

void ServerDataManager::clearQueriesCache() {
    ENGINE_LOG(kTag, "ServerDataManager::clearQueriesCache");
    mvQueuedQueries.clear();
    CancelRetryTimer();
    mbSendingQuery = false;
    // A request still in flight carries the old number, so its reply cannot clear the flag of, or
    // remove, a request queued from now on.
    ++miQueueGeneration;
}

// --- document -----------------------------------------------------------------------------------------

void ServerDataManager::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const {
    rapidjson::Value queries(rapidjson::kArrayType);
    queries.Reserve(static_cast<rapidjson::SizeType>(mvQueuedQueries.size()), allocator);
    for (const ServerQuery& query : mvQueuedQueries) {
        rapidjson::Value entry(rapidjson::kObjectType);
        query.Serialize(entry, allocator);
        // PushBack moves the entry into the array and leaves it null, which is why each query gets
        // a fresh object.
        queries.PushBack(entry, allocator);
    }
    // StringRef stores only the pointer to the key, which is fine for a constant that outlives the
    // document.
    object.AddMember(rapidjson::StringRef(kQueueKey), queries, allocator);
}

void ServerDataManager::Deserialize(const rapidjson::Value& value) {
    mvQueuedQueries.clear();
    const rapidjson::Value* queries = serverjson::member(value, kQueueKey);
    if (!queries || !queries->IsArray()) return;
    for (const rapidjson::Value& entry : queries->GetArray())
        if (entry.IsObject()) mvQueuedQueries.emplace_back(entry);
    // Applies the merging and the bound to the stored requests as well, so a document longer than
    // the limit is cut down before sending.
    CompactQueue("loaded");
}

int ServerDataManager::Save() {
    rapidjson::Document document(rapidjson::kObjectType);
    Serialize(document, document.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    document.Accept(writer);
    if (CloudSaveManager* store = CloudSaveManager::GetInstance())
        store->writeCache(kDocumentName, buffer.GetString(), static_cast<int64_t>(buffer.GetSize()), false);
    // The new base for the one-eighth rule in SaveAfterReply. Both counters are reset on each
    // save, including those made when a request is queued.
    miQueueLengthWritten = mvQueuedQueries.size();
    miAnsweredSinceWrite = 0;
    return 0;
}

int ServerDataManager::Load() {
    // Done before the early returns, so a missing or unreadable document leaves an empty queue,
    // not the previous one.
    mvQueuedQueries.clear();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 1;
    std::string text = store->readCache(kDocumentName);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (text.empty()) return 1;
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        ENGINE_ERROR(kTag, "ServerDataManager::Load %s: not JSON (offset %zu)", kDocumentName,
                     document.GetErrorOffset());
        // The next save would overwrite the requests it may still hold.
        SetAside::SetAsideDocument(*store, kDocumentName, true, "does not parse");
        return 3;
    }
    Deserialize(document);
    return 0;
}
