/*
 * Keeps a local cache of what the game server knows about the player and friends, and refreshes it
 * at a limited rate. Getters hand out the cached values and may start a refresh whose reply
 * updates the cache later. Most refreshes go through Refresh, which checks the rate limit, sends
 * the query, stores a good reply and announces the result by event and callback. The friend ids
 * come first in the flow, since leaderboards and friends' quests are queried with them. Reply
 * handlers that touch the cache hold a weak guard, so a reply arriving after Cleanup is ignored.
 */
#include "online/ServerDataManager.h"

#include <algorithm>
#include <utility>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/SRPopupType.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "online/ServerManager.h"
#include "online/ServerResponseData.h"
#include "platform/games/GameCenterManager.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/social/FacebookManager.h"
#include "ui/popups/SRPopup.h"

ServerDataManager* ServerDataManager::spInstance = nullptr;

namespace {
constexpr const char* kTag = "ServerDataManager";

// Accepts a null reply as a failure. Only 200 counts: 201 fails here too, and cacheBasicData tests
// for it separately.
bool isGood(const ServerResponseData* reply) { return reply && reply->code == 200; }
}  // namespace

ServerDataManager* ServerDataManager::GetInstance() {
    if (!spInstance) {
        spInstance = new ServerDataManager();
        // After the instance is set: what the start sends may ask for it again.
        spInstance->Start();
    } else if (!spInstance->IsRegisteredWithCurrentBus()) {
        // The dynamic teardown replaces the bus; the cache lives on and joins the new one.
        spInstance->RegisterEvents();
    }
    return spInstance;
}

bool ServerDataManager::IsRegisteredWithCurrentBus() const {
    VRNEventManager* bus = VRNEventManager::Manager();
    // Answering false here would send GetInstance into RegisterEvents with no bus to register on.
    if (!bus) return true;  // nothing to join yet
    // One event type can stand for both, because RegisterEvents adds the two together.
    const std::vector<VRNEventListener*> listeners = bus->GetListeners(kVRNEventSceneChanged);
    return std::find(listeners.begin(), listeners.end(), this) != listeners.end();
}

void ServerDataManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

// The shared pointer holds the address of this manager, and handlers keep weak copies of it. That
// lets them detect a deleted manager without prolonging its life.
ServerDataManager::ServerDataManager() : mpGuard(std::make_shared<ServerDataManager*>(this)) {
    mpSchedulingNode = engine::Node::create();
    // create returns an autoreleased node; this reference keeps it alive until the destructor's
    // release.
    mpSchedulingNode->retain();
    // Belongs to no scene: entered by hand so that its timers run.
    mpSchedulingNode->onEnter();
}

void ServerDataManager::Start() {
    Load();
    RegisterEvents();
    refreshQueriesCache();
}

ServerDataManager::~ServerDataManager() {
    // A handler running now still holds the guard: it finds no manager in it.
    *mpGuard = nullptr;
    // With the last long-lived reference gone, later replies fail to lock the guard and return at
    // once.
    mpGuard.reset();
    if (mpSchedulingNode) {
        mpSchedulingNode->unscheduleAllCallbacks();
        mpSchedulingNode->onExit();
        mpSchedulingNode->cleanup();
        mpSchedulingNode->release();
        mpSchedulingNode = nullptr;
    }
    mpUserQuest.reset();
    mvFriendsKingdomData.clear();
    mvPresents.clear();
    mvFriendsIDs.clear();
    mvFriendsQuests.clear();
    mvQueuedQueries.clear();
    removeListener(this);
}

void ServerDataManager::RegisterEvents() {
    registerListener(this, kVRNEventSceneChanged);
    registerListener(this, kVRNEventPopupDestroyed);
}

bool ServerDataManager::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    if (event->GetType() == kVRNEventSceneChanged) {
        sendCurrentUserKingdomData(false);
        refreshDataUserRoyalQuest(false, nullptr);
        // The list itself is rate limited, but once its reply is in, the dependent refreshes are
        // forced, whether the list changed or not. They wait for the reply because two of them
        // query by friend id. When the limit refuses the list request, this callback does not run
        // and none of the three starts.
        refreshFriendsList(false, false, [this](bool) {
            refreshDataLeaderboards(true, nullptr);
            refreshDataFriendsRoyalQuests(true, nullptr);
            refreshDataUserPresents(true, nullptr);
        });
        refreshServerTime(true, nullptr);
    } else if (event->GetType() == kVRNEventPopupDestroyed) {
        const auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
        if (data && data->value && data->value->mePopupType == kSRPopupTypeCoatOfArms)
            refreshDataUserPresents(false, nullptr);
    }
    return false;
}

// Each kind of request passes its own time stamp by reference. With last 1000 and delay 60, a call
// at 1059 is refused and one at 1060 passes. The stamp is set when the request is let through, not
// when it succeeds, so failures use up the interval too, and a forced call restarts it.
bool ServerDataManager::PassRateLimit(int64_t& last, int delay, bool force) {
    const int64_t now = TimeManager::getTimestamp();
    if (!force && last + delay > now) return false;
    last = now;
    return true;
}

// Listeners hear the event before the callback runs, so the callback already sees whatever they
// changed.
void ServerDataManager::Announce(VRNEventType type, bool success, const Callback& callback) {
    sendEvent(new VRNEvent("", type, new VRNEventData<bool>(success)));
    if (callback) callback(success);
}

// --- refreshes ---------------------------------------------------------------------------------------

void ServerDataManager::Refresh(int64_t& last, int delay, bool force, bool ready, VRNEventType event, Callback callback,
                                const std::function<void(ResponseCallback)>& send,
                                std::function<bool(ServerDataManager&, ServerResponseData&)> store) {
    // A refused call sends no event and does not run the callback, so a caller must not wait for
    // an answer to an unforced refresh.
    if (!PassRateLimit(last, delay, force)) return;
    // Missing input, such as an empty user id, is reported as a failure at once, without a query.
    // The stamp is already taken, so the next unforced try still waits out the delay.
    if (!ready) {
        Announce(event, false, callback);
        return;
    }
    std::weak_ptr<ServerDataManager*> guard = mpGuard;
    // store runs only after isGood, so it can rely on a non-null reply with code 200. It returns
    // false to report a missing part and leave the cache as it was.
    send([guard, event, callback = std::move(callback), store = std::move(store)](ServerResponseData* reply) {
        auto self = guard.lock();
        if (!self || !*self) return;
        // Anything but a good reply with the kind's member keeps the cache.
        const bool success = isGood(reply) && store(**self, *reply);
        Announce(event, success, callback);
    });
}

void ServerDataManager::refreshDataUserRoyalQuest(bool force, Callback callback) {
    Refresh(
        miLastUserQuestRefresh, Config::GetServerDataRefreshDelay(), force, !msUserID.empty(),
        kVRNEventUserRoyalQuestRefreshed, std::move(callback),
        [this](ResponseCallback handler) {
            ServerManager::GetInstance()->queryGetQuestsStartedByUser(msUserID, handler);
        },
        [](ServerDataManager& manager, ServerResponseData& reply) {
            // Without "QuestData" the player has no quest.
            manager.mpUserQuest = reply.QuestData ? std::make_unique<ServerQuestData>(*reply.QuestData) : nullptr;
            // A good reply without a quest is a success that empties the cache, unlike the other
            // kinds, where a missing member counts as failure.
            return true;
        });
}

void ServerDataManager::refreshDataUserPresents(bool force, Callback callback) {
    Refresh(
        miLastPresentsRefresh, Config::GetServerDataRefreshDelay(), force, !msUserID.empty(),
        kVRNEventPresentsRefreshed, std::move(callback),
        [this](ResponseCallback handler) { ServerManager::GetInstance()->queryGetPresents(msUserID, handler); },
        [](ServerDataManager& manager, ServerResponseData& reply) {
            if (!reply.Presents) return false;
            // Replaces the whole list, so pointers handed out earlier by getPresentData no longer
            // hold.
            manager.mvPresents = *reply.Presents;
            return true;
        });
}

void ServerDataManager::refreshDataLeaderboards(bool force, Callback callback) {
    Refresh(
        miLastLeaderboardsRefresh, Config::GetServerDataRefreshDelay(), force, !mvFriendsIDs.empty(),
        kVRNEventLeaderboardsRefreshed, std::move(callback),
        [this](ResponseCallback handler) { ServerManager::GetInstance()->queryGetKingdomData(mvFriendsIDs, handler); },
        [](ServerDataManager& manager, ServerResponseData& reply) {
            if (!reply.LeaderboardData) return false;
            manager.mvFriendsKingdomData = *reply.LeaderboardData;
            return true;
        });
}

void ServerDataManager::refreshDataFriendsRoyalQuests(bool force, Callback callback) {
    Refresh(
        miLastFriendsQuestsRefresh, Config::GetServerDataRefreshDelay(), force, !mvFriendsIDs.empty(),
        kVRNEventFriendsRoyalQuestsRefreshed, std::move(callback),
        [this](ResponseCallback handler) {
            ServerManager::GetInstance()->queryGetQuestsStartedByUsers(mvFriendsIDs, handler);
        },
        [](ServerDataManager& manager, ServerResponseData& reply) {
            if (!reply.QuestsData) return false;
            manager.mvFriendsQuests = *reply.QuestsData;
            return true;
        });
}

void ServerDataManager::refreshServerTime(bool force, Callback callback) {
    // The ready argument is plainly true: this query needs neither a user id nor friends.
    Refresh(
        miLastServerTimeRefresh, Config::GetServerDataRefreshDelay(), force, true, kVRNEventServerTimeRefreshed,
        std::move(callback),
        [](ResponseCallback handler) { ServerManager::GetInstance()->queryGetServerTime(handler); },
        [](ServerDataManager& manager, ServerResponseData& reply) {
            // 0 is no time: the old one stays.
            if (reply.timestamp == 0) return false;
            manager.miServerTime = reply.timestamp;
            return true;
        });
}

void ServerDataManager::QueryFriendsIds(std::function<void(ServerResponseData*)> handler) {
    ServerManager::GetInstance()->queryGetFriendsIds(
        FacebookManager::GetInstance()->getUserFriendsIDs(), GameCenterManager::GetInstance()->getPlayerFriendsIDs(),
        PlayGamesManager::GetInstance()->getPlayerFriendsIDs(), std::move(handler));
}

// Sorting first lets unique, which removes adjacent duplicates only, catch them all: b, a, b
// becomes a, b. It also gives a fixed order, so refreshFriendsList can compare two lists with ==
// whatever order the server used.
std::vector<std::string> ServerDataManager::FriendsIdsOf(const ServerResponseData& reply) {
    std::vector<std::string> ids;
    if (!reply.Friends) return ids;
    ids.reserve(reply.Friends->Friends.size());
    for (const ServerUserData& user : reply.Friends->Friends) ids.push_back(user.UserID);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void ServerDataManager::refreshFriendsList(bool force, bool refreshOthers, Callback callback) {
    if (!PassRateLimit(miLastFriendsListRefresh, Config::GetServerDataRefreshFriendsListDelay(), force)) return;
    std::weak_ptr<ServerDataManager*> guard = mpGuard;
    QueryFriendsIds([guard, refreshOthers, callback = std::move(callback)](ServerResponseData* reply) {
        auto self = guard.lock();
        if (!self || !*self) return;
        ServerDataManager* manager = *self;
        if (!isGood(reply) || !reply->Friends) {
            Announce(kVRNEventFriendsListRefreshed, false, callback);
            return;
        }
        std::vector<std::string> ids = FriendsIdsOf(*reply);
        // An unchanged list is reported as false, just like a failed query, so false does not mean
        // that the server could not be reached.
        if (ids == manager->mvFriendsIDs) {
            Announce(kVRNEventFriendsListRefreshed, false, callback);
            return;
        }
        manager->mvFriendsIDs = std::move(ids);
        // Sent directly rather than through Announce, because with refreshOthers the callback has
        // to wait for the follow-up queries.
        sendEvent(new VRNEvent("", kVRNEventFriendsListRefreshed, new VRNEventData<bool>(true)));
        if (!refreshOthers) {
            if (callback) callback(true);
        } else if (callback) {
            // Runs the two refreshes one after the other, and the callback gets the result of the
            // last one reached. If the new list is empty, the leaderboards refresh is not ready,
            // fails at once, and the callback receives false. Presents are left out of this
            // branch.
            manager->refreshDataLeaderboards(true, [guard, callback](bool success) {
                // Checked again because this runs on a later reply, by which time the manager may
                // have been deleted.
                auto alive = guard.lock();
                if (!alive || !*alive) return;
                if (!success) {
                    callback(false);
                    return;
                }
                (*alive)->refreshDataFriendsRoyalQuests(true, callback);
            });
        } else {
            manager->refreshDataLeaderboards(true, nullptr);
            manager->refreshDataFriendsRoyalQuests(true, nullptr);
            manager->refreshDataUserPresents(true, nullptr);
        }
    });
}

void ServerDataManager::cacheBasicData(bool force) {
    // The flag is set only by a 200 reply that carries friends, so after an error or a 201 the
    // next unforced call queries again.
    if (!force && mbBasicDataCached) return;
    if (!ServerManager::GetInstance()->mbAuthenticated) return;
    std::weak_ptr<ServerDataManager*> guard = mpGuard;
    QueryFriendsIds([guard](ServerResponseData* reply) {
        auto self = guard.lock();
        if (!self || !*self) return;
        ServerDataManager* manager = *self;
        if (reply && reply->code == 201) {
            ENGINE_LOG(kTag, "ServerDataManager::cacheBasicData queryGetFriendsIds NO FRIENDS FOUND. There, there :(");
        } else if (isGood(reply) && reply->Friends) {
            manager->mvFriendsIDs = FriendsIdsOf(*reply);
            manager->mbBasicDataCached = true;
            ENGINE_LOG(kTag, "ServerDataManager::cacheBasicData queryGetFriendsIds SUCCESS");
            sendEvent(new VRNEvent("", kVRNEventFriendsListRefreshed, new VRNEventData<bool>(true)));
        } else {
            ENGINE_LOG(kTag, "ServerDataManager::cacheBasicData queryGetFriendsIds ERROR");
        }
        // Reached after all three outcomes: on an error or a 201 the ids cached earlier stay and
        // are used for these refreshes.
        manager->Save();
        manager->refreshDataLeaderboards(true, nullptr);
        manager->refreshDataFriendsRoyalQuests(true, nullptr);
    });
    // These two need only the user id, so they do not wait for the friends' reply.
    refreshDataUserRoyalQuest(true, nullptr);
    refreshDataUserPresents(true, nullptr);
}

void ServerDataManager::sendCurrentUserKingdomData(bool force) {
    const int32_t score = ServerKingdomData::getScoreUsingSaveData();
    // A changed score bypasses the delay, an unchanged one respects it. After uploading 40, a
    // score of 42 goes out at once; a second call with 42 waits.
    const bool limited = !force && score == miLastUploadedScore;
    if (!PassRateLimit(miLastKingdomUpload, Config::GetServerDataRefreshKingdomDataDelay(), !limited)) return;
    if (msUserID.empty()) return;
    std::unique_ptr<ServerKingdomData> kingdom = createKingdomDataForCurrentUser();
    if (!kingdom) return;
    // Recorded when sending, not on success, so a failed upload of the same score is repeated only
    // after the delay or by force. The returns above leave it alone, so a score skipped for want
    // of a user id still counts as changed.
    miLastUploadedScore = score;
    ServerManager::GetInstance()->queryUpdateKingdomData(*kingdom, [](ServerResponseData* reply) {
        if (isGood(reply))
            ENGINE_LOG(kTag, "ServerDataManager::sendUserKingdomData SUCCESS");
        else
            ENGINE_LOG(kTag, "ServerDataManager::sendUserKingdomData ERROR");
    });
}

// --- getters ------------------------------------------------------------------------------------------

const std::vector<ServerKingdomData>& ServerDataManager::getFriendsKingdomData(bool refresh) {
    if (refresh) refreshDataLeaderboards(false, nullptr);
    return mvFriendsKingdomData;
}

// The result points into the cached vector and holds only until the next good leaderboards reply
// replaces it, so callers should not store it. Null means the friend is not in the cache at
// present.
const ServerKingdomData* ServerDataManager::getKingdomDataForFriend(const std::string& userId) {
    refreshDataLeaderboards(false, nullptr);
    for (const ServerKingdomData& kingdom : mvFriendsKingdomData)
        if (kingdom.UserID == userId) return &kingdom;
    return nullptr;
}

std::unique_ptr<ServerKingdomData> ServerDataManager::createKingdomDataForCurrentUser() const {
    return ServerKingdomData::createUsingSaveData(msUserID, msUserName);
}

const std::vector<ServerQuestData>& ServerDataManager::getFriendsQuestsData() {
    refreshDataFriendsRoyalQuests(false, nullptr);
    return mvFriendsQuests;
}

const ServerQuestData* ServerDataManager::getQuestDataStartedByFriend(const std::string& userId) {
    refreshDataFriendsRoyalQuests(false, nullptr);
    for (const ServerQuestData& quest : mvFriendsQuests) {
        // A quest without owner data is passed over, so it cannot be found by any user id.
        const ServerQuestParticipantData* owner = quest.GetOwnerData();
        if (owner && owner->UserID == userId) return &quest;
    }
    return nullptr;
}

const ServerQuestData* ServerDataManager::getQuestDataStartedByCurrentUser() {
    refreshDataUserRoyalQuest(false, nullptr);
    // Null while no quest is cached. The manager keeps ownership, and the next good reply or
    // clearDataUserRoyalQuest frees the object.
    return mpUserQuest.get();
}

const std::vector<ServerPresentData>& ServerDataManager::getPresents() {
    refreshDataUserPresents(false, nullptr);
    return mvPresents;
}

const ServerPresentData* ServerDataManager::getPresentData(const std::string& targetUserId,
                                                           const std::string& senderUserId, bool ambassadorReply) {
    refreshDataUserPresents(false, nullptr);
    // All three values must match, since the same pair of users can have both a present and an
    // ambassador reply; the first match wins.
    for (const ServerPresentData& present : mvPresents)
        if (present.AmbassadorReply == ambassadorReply && present.TargetUserID == targetUserId &&
            present.SenderUserID == senderUserId)
            return &present;
    return nullptr;
}

void ServerDataManager::forgetPresent(const std::string& presentId) {
    // Changes the local list only and tells the server nothing; the next good reply brings back
    // whatever the server still lists.
    std::erase_if(mvPresents,
                  [&presentId](const ServerPresentData& present) { return present.PresentID == presentId; });
}

int64_t ServerDataManager::getServerTime(bool refresh) {
    if (refresh) refreshServerTime(false, nullptr);
    // This is the time from the last good reply and does not advance between replies.
    return miServerTime;
}

// Leaves the refresh stamp alone, so the getter can return null until the delay has passed or a
// forced refresh brings a new quest.
void ServerDataManager::clearDataUserRoyalQuest() { mpUserQuest.reset(); }

void ServerDataManager::clearDataFriendsRoyalQuests() { mvFriendsQuests.clear(); }
