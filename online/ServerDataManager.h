#pragma once
// The one cache of what the game knows from its REST server: the player's server id and name, the
// friends' ids, their kingdoms and quests, the own quest, the presents and the server's clock. Every
// refresh goes through ServerManager, is rate-limited per kind (a forced one is not), replaces the
// cached copy on a good reply ("code" 200 with the expected member) and is announced on the bus with
// a VRNEventData<bool> success flag; a callback, when given, gets the same flag. A refresh skipped by
// its rate limit is silent.
//
// It also keeps the queue of royal-quest changes that must reach the server across failures and
// restarts (ServerDataManagerQueue.cpp): saved as a cache document after every change, sent one at a
// time in order, dropped once the server answered, retried after a delay when no answer came.
// Main thread only; created on first use.

#include <rapidjson/document.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventType.h"
#include "online/ServerKingdomData.h"
#include "online/ServerPresentData.h"
#include "online/ServerQuestData.h"

namespace engine {
class Node;
}
class ServerResponseData;

class ServerDataManager : public VRNEventListener {
public:
    using Callback = std::function<void(bool)>;
    using ResponseCallback = std::function<void(ServerResponseData*)>;

    static constexpr const char* kDocumentName = "serverDataCache.vrn";

    /// One queued royal-quest request. Equality leaves the callback out; the callback is not saved.
    class ServerQuery {
    public:
        enum QueryType : int32_t {
            kUpdateProgress = 0,
            kAbandon = 1,
            kFinish = 2,
            kCollectReward = 3,
        };

        ServerQuery() = default;
        /// Reads one element of the document.
        explicit ServerQuery(const rapidjson::Value& value) { Deserialize(value); }

        static ServerQuery createForQuestUpdateProgress(const std::string& userId, const std::string& questId,
                                                        int32_t progress, ResponseCallback callback);
        static ServerQuery createForQuestAbandon(const std::string& userId, const std::string& questId,
                                                 ResponseCallback callback);
        static ServerQuery createForQuestFinish(const std::string& userId, const std::string& questId,
                                                ResponseCallback callback);
        static ServerQuery createForQuestCollectReward(const std::string& userId, const std::string& questId,
                                                       ResponseCallback callback);

        /// Each member optional and type-tested; a missing or mistyped one keeps the field.
        void Deserialize(const rapidjson::Value& value);
        /// "Type", "UserID", "QuestID", "QuestProgress", in this order.
        void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;

        bool operator==(const ServerQuery& other) const {
            return Type == other.Type && QuestProgress == other.QuestProgress && UserID == other.UserID &&
                   QuestID == other.QuestID;
        }

        int32_t Type = -1;
        std::string UserID;
        std::string QuestID;
        /// Only type 0 reports one; -1 for the others.
        int32_t QuestProgress = -1;
        ResponseCallback callback;
    };

    /// Created on first use: the scheduling node, the saved queue loaded, the events subscribed,
    /// and the loaded queue on its way. Later calls subscribe it again to a bus made since.
    static ServerDataManager* GetInstance();
    /// Destroys the instance; a reply still due afterwards does nothing. The next GetInstance makes
    /// a fresh one.
    static void Cleanup();

    ~ServerDataManager() override;
    ServerDataManager(const ServerDataManager&) = delete;
    ServerDataManager& operator=(const ServerDataManager&) = delete;

    /// Kinds: 187 (scene changed) and 102 (popup destroyed); never claims an event.
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    // Refreshes.
    /// After the server accepted the log-in (force true): the friends' ids, the own quest and the
    /// presents. Without force only until the friends' ids were cached once; never while the client
    /// is not authenticated.
    void cacheBasicData(bool force);
    /// The friends' ids; when they changed and `refreshOthers`, the data that depends on them.
    void refreshFriendsList(bool force, bool refreshOthers, Callback callback);
    void refreshDataLeaderboards(bool force, Callback callback);
    void refreshDataFriendsRoyalQuests(bool force, Callback callback);
    void refreshDataUserRoyalQuest(bool force, Callback callback);
    void refreshDataUserPresents(bool force, Callback callback);
    void refreshServerTime(bool force, Callback callback);
    /// Uploads the player's kingdom summary: at once when the score changed since the last upload,
    /// else once per kingdom delay (or forced). The reply is only logged.
    void sendCurrentUserKingdomData(bool force);

    // Getters: what is cached now; a refresh they start completes later (listen for its event).
    std::string getUserID() const { return msUserID; }
    void setUserID(const std::string& userId) { msUserID = userId; }
    std::string getUserName() const { return msUserName; }
    void setUserName(const std::string& name) { msUserName = name; }
    const std::vector<std::string>& getFriendsIDs() const { return mvFriendsIDs; }
    /// With `refresh`, a non-forced refresh first.
    const std::vector<ServerKingdomData>& getFriendsKingdomData(bool refresh);
    /// The first friends' kingdom of that "UserID", or null.
    const ServerKingdomData* getKingdomDataForFriend(const std::string& userId);
    /// The player's own record from the save, or null before the profile and achievements exist.
    std::unique_ptr<ServerKingdomData> createKingdomDataForCurrentUser() const;
    const std::vector<ServerQuestData>& getFriendsQuestsData();
    /// The first friends' quest whose owner has that id (quests without an owner passed over), or null.
    const ServerQuestData* getQuestDataStartedByFriend(const std::string& userId);
    /// Null when the player started none.
    const ServerQuestData* getQuestDataStartedByCurrentUser();
    const std::vector<ServerPresentData>& getPresents();
    const ServerPresentData* getPresentData(const std::string& targetUserId, const std::string& senderUserId,
                                            bool ambassadorReply);
    /// Drops a present the server has taken (deleted) from the cached list, so that a refresh that
    /// fails afterwards cannot offer it again.
    void forgetPresent(const std::string& presentId);
    /// Seconds as the server reports them; 0 until known. With `refresh`, a non-forced refresh first.
    int64_t getServerTime(bool refresh);
    void clearDataUserRoyalQuest();
    void clearDataFriendsRoyalQuests();

    // The queue of quest requests (ServerDataManagerQueue.cpp). `queued` false sends the request
    // at once beside the queue, with no saving and no retry.
    void questUpdateProgress(const std::string& userId, const std::string& questId, int32_t progress,
                             ResponseCallback callback, bool queued);
    void questAbandon(const std::string& userId, const std::string& questId, ResponseCallback callback, bool queued);
    void questFinish(const std::string& userId, const std::string& questId, ResponseCallback callback, bool queued);
    void questCollectReward(const std::string& userId, const std::string& questId, ResponseCallback callback,
                            bool queued);
    /// Whether an equal request waits in the queue (the one in flight included).
    bool isQuestUpdateProgressCached(const std::string& userId, const std::string& questId, int32_t progress) const;
    bool isQuestAbandonCached(const std::string& userId, const std::string& questId) const;
    bool isQuestFinishCached(const std::string& userId, const std::string& questId) const;
    bool isQuestCollectRewardCached(const std::string& userId, const std::string& questId) const;
    /// Sends the queue now. `callback` hears once: true when every queued request was answered,
    /// false at the first attempt without a reply, and false when a later synchronisation replaces it.
    void forceSynchronizeQueriesCache(Callback callback);
    /// The send step: the first request goes out unless one is in flight.
    void refreshQueriesCache();
    /// Empties the queue, cancels the retry and forgets the request in flight (its late reply only
    /// reaches its own callback).
    void clearQueriesCache();
    /// Writes the queue document; always 0.
    int Save();
    /// Reads the queue document: 0 read, 1 none, 3 not JSON (set aside; the queue starts empty).
    int Load();
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    void Deserialize(const rapidjson::Value& value);

    // In declaration order.
    /// Retained for the manager's life; the queue's retry timer runs on it.
    engine::Node* mpSchedulingNode = nullptr;
    // Last refreshes, in seconds of TimeManager::getTimestamp (64 bits: no wrap when a delay is added).
    int64_t miLastFriendsListRefresh = 0;
    int64_t miLastKingdomUpload = 0;
    int64_t miLastLeaderboardsRefresh = 0;
    int64_t miLastUserQuestRefresh = 0;
    int64_t miLastFriendsQuestsRefresh = 0;
    int64_t miLastPresentsRefresh = 0;
    int64_t miLastServerTimeRefresh = 0;
    bool mbBasicDataCached = false;
    /// A queued request is in flight.
    bool mbSendingQuery = false;
    std::vector<ServerKingdomData> mvFriendsKingdomData;
    std::vector<ServerPresentData> mvPresents;
    /// The caller of the pending forced synchronisation.
    Callback mSynchronizeCallback;
    bool mbRetryTimerArmed = false;
    std::string msUserID;
    std::string msUserName;
    std::unique_ptr<ServerQuestData> mpUserQuest;
    /// Sorted by byte order, without duplicates.
    std::vector<std::string> mvFriendsIDs;
    std::vector<ServerQuestData> mvFriendsQuests;
    int32_t miLastUploadedScore = -1;
    int64_t miServerTime = 0;
    /// Answered from the front in constant time, however long the queue.
    std::deque<ServerQuery> mvQueuedQueries;
    /// The most requests the queue keeps: past it the oldest progress reports go (never a finish,
    /// collect or abandon).
    static constexpr size_t kMaxQueuedQueries = 4096;

private:
    ServerDataManager();
    /// What construction leaves to after the instance is set: load, subscribe, send.
    void Start();
    bool IsRegisteredWithCurrentBus() const;
    /// False (and nothing changed) while `last` + `delay` is ahead of now; else `last` becomes now.
    static bool PassRateLimit(int64_t& last, int delay, bool force);
    static void Announce(VRNEventType type, bool success, const Callback& callback);
    /// One refresh: the rate limit, a failure at once when not `ready`, else `send` with a handler
    /// that announces whether the reply was good and `store` took it.
    void Refresh(int64_t& last, int delay, bool force, bool ready, VRNEventType event, Callback callback,
                 const std::function<void(ResponseCallback)>& send,
                 std::function<bool(ServerDataManager&, ServerResponseData&)> store);
    /// The friends' ids from every social network, asked of the server.
    void QueryFriendsIds(std::function<void(ServerResponseData*)> handler);
    /// The reply's users' ids, sorted and without duplicates.
    static std::vector<std::string> FriendsIdsOf(const ServerResponseData& reply);
    /// Hands one query to the client for its type; false for a type without a query.
    static bool SendQuery(const ServerQuery& query, ResponseCallback callback);
    void OnQueryReply(const ServerQuery& query, uint64_t generation, ServerResponseData* reply);
    void ArmRetryTimer();
    void CancelRetryTimer();
    /// Takes the pending synchronisation's caller out and tells it whether the queue emptied.
    void FinishSynchronization();
    void Enqueue(ServerQuery query, bool queued);
    /// The queue without repeats: a progress report folds into the one of its quest still waiting
    /// (no other request of that quest between them), a request already waiting is not added again,
    /// and past the bound the oldest waiting progress reports go; one line for what changed.
    void CompactQueue(const char* when);
    static ResponseCallback BothCallbacks(ResponseCallback first, ResponseCallback second);
    /// The document after an answered request: while a drain runs, once an eighth of what was last
    /// written is answered, and when the queue is empty, so that draining stays linear in its length.
    void SaveAfterReply();
    bool IsCached(const ServerQuery& query) const;

    /// Replies hold a weak copy: once the manager is gone (the pointer in it null) they do nothing.
    std::shared_ptr<ServerDataManager*> mpGuard;
    /// Bumped by clearQueriesCache: a reply of an earlier queue only calls back.
    uint64_t miQueueGeneration = 0;
    /// The queue's length at its last write, and the requests answered since.
    size_t miQueueLengthWritten = 0;
    size_t miAnsweredSinceWrite = 0;

    static ServerDataManager* spInstance;
};
