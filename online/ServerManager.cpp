/*
 * Builds the JSON requests to the game's server, sends them over HTTP and keeps the player's
 * sign-in state. A query makes a path and a body and calls send, which puts the stored server
 * address in front; sendHttpRequest checks the whole URL and hands the request to the HTTP client,
 * and onReply parses the answer for the callback. A null reply means nothing usable came back, and
 * it can arrive before the query has returned. Sign-in is tracked by one flag for signed in and
 * one for in progress; a social status change that comes during sign-in waits in a single slot.
 */
#include "online/ServerManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "core/helpers/DebugHelper.h"
#include "core/helpers/JSONHelper.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "online/ServerDataManager.h"
#include "online/ServerFriendsListData.h"
#include "online/ServerKingdomData.h"
#include "online/ServerPresentData.h"
#include "online/ServerQuestData.h"
#include "online/ServerResponseData.h"
#include "online/ServerUserData.h"
#include "platform/analytics/MATManager.h"
#include "platform/analytics/TrackingManager.h"
#include "platform/games/GameCenterManager.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "platform/social/FacebookManager.h"
#include "platform/social/SocialManager.h"
#include "profile/Settings.h"

ServerManager* ServerManager::mpInstance = nullptr;

namespace {
constexpr const char* kTag = "online";

// Cuts the build path off __FILE__ so that tracking lines carry just the file's name. The result
// points into a string literal and needs no freeing.
const char* sourceFileName() {
    const char* slash = std::strrchr(__FILE__, '/');
    return slash ? slash + 1 : __FILE__;
}

// The address lives outside the ServerManager instance: it can be set before the first GetInstance
// and survives Cleanup. Being a local static, it is constructed on first use.
std::string& serverAddress() {
    static std::string address;
    return address;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

// Makes a text fit into one path segment: "a b/c" becomes "a%20b%2Fc". Letters, digits and - _ . ~
// stay as they are.
std::string percentEncoded(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: 0xC3 gives the digit indexes 12 and 3, so "%C3", while a
    // negative char would index before the table.
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

/// {"Friends": [{"UserID": id}, ...]}: every id kept, empty ones too, in the given order.
std::string idListBody(const std::vector<std::string>& userIds) {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    rapidjson::Value friends(rapidjson::kArrayType);
    for (const std::string& id : userIds) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("UserID", rapidjson::Value(id.data(), static_cast<rapidjson::SizeType>(id.size()), allocator),
                        allocator);
        // PushBack moves the entry into the array and leaves it null, so each round builds a new
        // one.
        friends.PushBack(entry, allocator);
    }
    document.AddMember("Friends", friends, allocator);
    return JSONHelper::stringify(document, nullptr, true);
}

/// A check before sending failed: its tracking line, then no reply.
void trackRefusal(const char* message, int line, const ServerManager::ResponseCallback& callback) {
    TrackingManager::GetInstance()->log("[%s line %d] %s", sourceFileName(), line, message);
    if (callback) callback(nullptr);
}

ServerDataManager* cache() { return ServerDataManager::GetInstance(); }

std::string storedUserId() { return cache()->getUserID(); }

// These numbers are cast straight to engine::HttpRequest::Type, so they must stay equal to that
// enum's values.
enum Method { kGet = 0, kPost = 1, kDelete = 3 };
}  // namespace

ServerManager* ServerManager::GetInstance() {
    if (!mpInstance) mpInstance = new ServerManager();
    return mpInstance;
}

// The pointer is reset so that the next GetInstance builds a new client, and so that the sign-in
// reply handler can notice that its client has gone.
void ServerManager::Cleanup() {
    delete mpInstance;
    mpInstance = nullptr;
}

// The headers are built once and go with every request this instance sends.
ServerManager::ServerManager() {
    mvRequestHeaders.push_back("sr2version:" + DebugHelper::getVersionString());
    mvRequestHeaders.push_back("sr2platform:" + DebugHelper::getPlatformString());
}

ServerManager::~ServerManager() {
    // Its callbacks hold this client: none may run once it is gone.
    engine::HttpClient::destroyInstance();
}

// Used both for a bare server address and for the full URL of each request, so the rules must suit
// both. The first broken rule ends the check; why, if given, receives its reason and is left alone
// on success.
bool ServerManager::IsAcceptedServerAddress(const std::string& address, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (address.empty()) return refuse("it is empty");
    // With a signed char, the bytes of non-ASCII text would be negative and count as control
    // characters.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return refuse("it holds a blank or a control character");
    // The paths are appended: a query or a fragment would swallow them, and a user name or password
    // would be written into every log line that names the URL.
    if (address.find_first_of("?#@") != std::string::npos) return refuse("it holds '?', '#' or '@'");
    const bool https = address.rfind("https://", 0) == 0;
    const bool http = !https && address.rfind("http://", 0) == 0;
    if (!https && !http) return refuse("it is not an https URL");
    const size_t hostStart = https ? 8 : 7;
    const size_t hostEnd = std::min(address.find_first_of(":/", hostStart), address.size());
    const std::string host = address.substr(hostStart, hostEnd - hostStart);
    if (host.empty()) return refuse("it names no host");
    // A port left empty or out of range would be read as the scheme's own, or fail only when called.
    if (hostEnd < address.size() && address[hostEnd] == ':') {
        // The search starts at the colon, so the port is what stands between it and the next '/',
        // or the end.
        const size_t portEnd = std::min(address.find('/', hostEnd), address.size());
        const std::string port = address.substr(hostEnd + 1, portEnd - hostEnd - 1);
        if (port.empty()) return refuse("it names no port after ':'");
        // More than five characters start at -1 and stay there, which also keeps the sum from
        // overflowing. "8080" grows through 8, 80 and 808 to 8080; "80a" falls to -1 at the
        // letter; "99999" is read in full and then fails the range test.
        long number = port.size() <= 5 ? 0 : -1;
        for (char c : port)
            if (number >= 0) number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : -1;
        if (number < 1 || number > 65535) return refuse("its port is not a number from 1 to 65535");
    }
    // Plain http only reaches the loopback server of this machine; anything else must be verified TLS.
    if (http && host != "127.0.0.1") return refuse("plain http is only taken for 127.0.0.1");
    return true;
}

// Returns true for an accepted address and also for an empty one, which switches the server off;
// false means refused.
bool ServerManager::SetServerAddress(const std::string& address) {
    std::string& stored = serverAddress();
    // The old address goes first, so after a refusal queries get no reply instead of still
    // reaching the previous server.
    stored.clear();
    if (address.empty()) return true;
    std::string why;
    if (!IsAcceptedServerAddress(address, &why)) {
        ENGINE_WARN(kTag, "ServerManager: server address '%s' refused: %s; no server is used", address.c_str(),
                    why.c_str());
        return false;
    }
    stored = address;
    // The query paths begin with '/', so a closing slash here would double it.
    if (stored.back() == '/') stored.pop_back();
    return true;
}

const std::string& ServerManager::GetServerAddress() { return serverAddress(); }

// --- Transport ---

void ServerManager::sendHttpRequest(const std::string& url, const std::string& body, int method,
                                    const ResponseCallback& callback) {
    if (!mbServerEnabled && callback) {
        callback(nullptr);
        return;
    }
    // Checked before the cast below, so that no other number becomes a request type.
    if (method != kGet && method != kPost && method != kDelete) {
        ENGINE_WARN(kTag, "ServerManager::sendHttpRequest '%s': method %d is not used", url.c_str(), method);
        if (callback) callback(nullptr);
        return;
    }
    std::string why;
    // send has joined the address and path by now, so this covers the path as well: one holding
    // '?', '#', '@' or a blank is refused here. Variable parts of a path must therefore be
    // percent-encoded first.
    if (!IsAcceptedServerAddress(url, &why)) {
        ENGINE_WARN(kTag, "ServerManager::sendHttpRequest '%s' refused: %s", url.c_str(), why.c_str());
        if (callback) callback(nullptr);
        return;
    }
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(static_cast<engine::HttpRequest::Type>(method));
    request->setRequestData(body.data(), body.size());
    request->setHeaders(mvRequestHeaders);
    request->setTag(url);
    // The url and callback are captured by value because the reply comes after this function's
    // arguments are gone. The client itself is captured as a bare pointer, which is why the
    // destructor takes the HTTP client down with it.
    request->setResponseCallback([this, url, callback](engine::HttpClient*, engine::HttpResponse* response) {
        const std::vector<char>& data = response->getResponseDataRef();
        onReply(url, response->getResponseCode(), std::string(data.begin(), data.end()), callback);
    });
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(kConnectTimeout);
    client->setMaxResponseBodySize(kMaxReplyBodySize);
    client->send(request);
    // Gives up this function's own reference; the request must not be touched after this.
    request->release();
}

// Turns a finished transfer into a ServerResponseData for the callback. Statuses of 500 and up and
// a code of -1 become null; other error statuses are passed on, so a callback must check code
// itself and not take a non-null reply for success.
void ServerManager::onReply(const std::string& url, long status, const std::string& body,
                            const ResponseCallback& callback) {
    // An empty body (a transport failure, a time-out) is no reply without a parse error's line.
    std::optional<ServerResponseData> parsed;
    if (body.empty())
        parsed.emplace();
    else
        parsed.emplace(body);
    ServerResponseData& reply = *parsed;
    if (status >= 500 || reply.code == -1) {
        ENGINE_LOG(kTag, "ServerManager::sendHttpRequest '%s' request returned with HttpCode: %ld.", url.c_str(),
                   status);
        if (callback) callback(nullptr);
        return;
    }
    // The reply is a local of this function: a callback that needs its data later must copy it.
    if (callback) callback(&reply);
}

// --- Queries ---

void ServerManager::send(const char* path, const std::string& body, int method, const ResponseCallback& callback) {
    if (!mbServerEnabled && callback) {
        callback(nullptr);
        return;
    }
    const std::string& address = GetServerAddress();
    if (address.empty()) {
        // Logged once per client, as every query would otherwise repeat the line.
        if (!mbNoAddressLogged) {
            ENGINE_LOG(kTag, "ServerManager: no server address is set; queries get no reply");
            mbNoAddressLogged = true;
        }
        if (callback) callback(nullptr);
        return;
    }
    sendHttpRequest(address + path, body, method, callback);
}

void ServerManager::queryCreateUserOrGetExisting(const std::string& facebookId, const std::string& gameCenterId,
                                                 const std::string& googleGamesId, const std::string& name,
                                                 const std::string& pushToken, const ResponseCallback& callback) {
    // Creating a user is the update request with an empty user id.
    queryUpdateUserData(std::string(), facebookId, gameCenterId, googleGamesId, name, pushToken, callback);
}

void ServerManager::queryUpdateUserData(const std::string& userId, const std::string& facebookId,
                                        const std::string& gameCenterId, const std::string& googleGamesId,
                                        const std::string& name, const std::string& pushToken,
                                        const ResponseCallback& callback) {
    // The arguments go by position: user id, Facebook, Game Center, Google Games, name, push
    // token. All the ids are plain strings, so the compiler would not notice two of them swapped.
    const ServerUserData user(userId, facebookId, gameCenterId, googleGamesId, name, pushToken, true);
    send("/v1/user", JSONHelper::stringifySerializable(user, "UserData"), kPost, callback);
}

void ServerManager::queryUpdateKingdomData(const ServerKingdomData& kingdom, const ResponseCallback& callback) {
    const std::string body = JSONHelper::stringifySerializable(kingdom, "KingdomData");
    // A kingdom that gives no text is not sent; the callback gets null before this function
    // returns.
    if (body.empty()) {
        trackRefusal("ServerManager::queryUpdateKingdomData strKingdomData is empty string", __LINE__, callback);
        return;
    }
    send("/v1/kingdom", body, kPost, callback);
}

void ServerManager::sendIdList(const char* path, const std::vector<std::string>& userIds,
                               const ResponseCallback& callback) {
    send(path, idListBody(userIds), kPost, callback);
}

void ServerManager::queryGetKingdomData(const std::vector<std::string>& userIds, const ResponseCallback& callback) {
    sendIdList("/v1/users/friends/getkingdomdata", userIds, callback);
}

void ServerManager::querySendPresent(const std::string& senderUserId, const std::string& targetUserId,
                                     bool ambassadorReply, const ResponseCallback& callback) {
    // Both ends of a present must be known, so an empty id is refused here without a request.
    if (senderUserId.empty() || targetUserId.empty()) {
        trackRefusal("ServerManager::querySendPresent senderUserId or targetUserId is empty string", __LINE__,
                     callback);
        return;
    }
    const ServerPresentData present(senderUserId, targetUserId, ambassadorReply);
    send("/v1/user/sendpresent", JSONHelper::stringifySerializable(present, "Present"), kPost, callback);
}

void ServerManager::queryGetPresents(const std::string& userId, const ResponseCallback& callback) {
    const ServerUserData user(userId, {}, {}, {}, {}, {}, true);
    send("/v1/user/getpresents", JSONHelper::stringifySerializable(user, "UserData"), kPost, callback);
}

void ServerManager::queryDeletePresent(const std::string& presentId, const ResponseCallback& callback) {
    // The id becomes part of the path, so it is encoded: a '/' in it would add a segment, and a
    // '?' would make sendHttpRequest refuse the URL.
    const std::string path = "/v1/user/present/" + percentEncoded(presentId);
    send(path.c_str(), std::string(), kDelete, callback);
}

void ServerManager::queryGetFriendsIds(const std::vector<std::string>& facebookIds,
                                       const std::vector<std::string>& gameCenterIds,
                                       const std::vector<std::string>& googleGamesIds,
                                       const ResponseCallback& callback) {
    std::vector<ServerUserData> friends;
    friends.reserve(facebookIds.size() + gameCenterIds.size() + googleGamesIds.size());
    // Each entry carries one id, in the slot of its own network, and leaves the rest empty. The
    // lists are joined without looking for duplicates, so a friend known on two networks is asked
    // for twice.
    for (const std::string& id : facebookIds) friends.emplace_back("", id, "", "", "", "", false);
    for (const std::string& id : gameCenterIds) friends.emplace_back("", "", id, "", "", "", false);
    for (const std::string& id : googleGamesIds) friends.emplace_back("", "", "", id, "", "", false);
    const std::string body = JSONHelper::stringifySerializable(ServerFriendsListData(std::move(friends)));
    if (body.empty()) {
        trackRefusal("ServerManager::queryGetFriendsIds strFriendsList is empty string", __LINE__, callback);
        return;
    }
    send("/v1/user/getfrienddata", body, kPost, callback);
}

void ServerManager::queryGetQuestsStartedByUser(const std::string& userId, const ResponseCallback& callback) {
    const ServerUserData user(userId, {}, {}, {}, {}, {}, true);
    send("/v1/quest/started-by-player", JSONHelper::stringifySerializable(user), kPost, callback);
}

void ServerManager::queryGetQuestsStartedByUsers(const std::vector<std::string>& userIds,
                                                 const ResponseCallback& callback) {
    sendIdList("/v1/quest/started-by-friends", userIds, callback);
}

// Shared by all the quest changes, which differ in path and in the values they fill. A number that
// a query does not use is sent as -1, and starting a quest sends an empty quest id. Updating
// progress to 5, for example, sends 5 with a definition id of -1.
void ServerManager::sendQuestQuery(const char* path, const std::string& userId, const std::string& questId,
                                   int progress, int definitionId, const ResponseCallback& callback) {
    const ServerManipulateQuestData request(userId, questId, progress, definitionId);
    send(path, JSONHelper::stringifySerializable(request), kPost, callback);
}

void ServerManager::queryStartNewQuest(const std::string& userId, int questDefinitionId,
                                       const ResponseCallback& callback) {
    sendQuestQuery("/v1/quest/start", userId, std::string(), -1, questDefinitionId, callback);
}

void ServerManager::queryUpdateQuestProgress(const std::string& userId, const std::string& questId, int progress,
                                             const ResponseCallback& callback) {
    sendQuestQuery("/v1/quest/update-progress", userId, questId, progress, -1, callback);
}

void ServerManager::queryJoinQuest(const std::string& userId, const std::string& questId,
                                   const ResponseCallback& callback) {
    sendQuestQuery("/v1/quest/join", userId, questId, -1, -1, callback);
}

void ServerManager::queryAbandonQuest(const std::string& userId, const std::string& questId,
                                      const ResponseCallback& callback) {
    sendQuestQuery("/v1/quest/abandon", userId, questId, -1, -1, callback);
}

void ServerManager::queryFinishQuest(const std::string& userId, const std::string& questId,
                                     const ResponseCallback& callback) {
    sendQuestQuery("/v1/quest/finish", userId, questId, -1, -1, callback);
}

void ServerManager::queryCollectQuestReward(const std::string& userId, const std::string& questId,
                                            const ResponseCallback& callback) {
    sendQuestQuery("/v1/quest/collect-reward", userId, questId, -1, -1, callback);
}

void ServerManager::queryGetServerTime(const ResponseCallback& callback) {
    send("/v1/ping", std::string(), kGet, callback);
}

// Sends nothing: the callback gets null at once, as it does in queryNotifyJoinedQuest below.
void ServerManager::queryNotifyAllQuestFinished(const ResponseCallback& callback) {
    if (callback) callback(nullptr);
}

void ServerManager::queryNotifyJoinedQuest(const ResponseCallback& callback) {
    if (callback) callback(nullptr);
}

// --- Authentication ---

ServerManager::Identity ServerManager::gatherIdentity() const {
    Identity identity;
    if (SocialManager::IsGameCenterSupported()) {
        const GameCenterManager* gameCenter = GameCenterManager::GetInstance();
        if (gameCenter->isFullyAuthenticated()) {
            identity.gameCenterId = gameCenter->getPlayerID();
            identity.name = gameCenter->getPlayerAlias();
        }
    }
    if (SocialManager::IsFacebookSupported()) {
        const FacebookManager* facebook = FacebookManager::GetInstance();
        if (facebook->isFullyAuthenticated()) {
            identity.facebookId = facebook->getUserID();
            identity.name = facebook->getUserName();
        }
    }
    if (SocialManager::IsPlayGamesSupported()) {
        const PlayGamesManager* playGames = PlayGamesManager::GetInstance();
        if (playGames->isFullyAuthenticated()) {
            identity.googleGamesId = playGames->getUserID();
            identity.name = playGames->getUserName();
        }
    }
    const Settings* settings = Settings::GetInstance();
    const bool childProtected = settings && settings->meCoppaMode == 2;
    // For a child-protected player the push token is not read and goes out empty.
    if (!childProtected && SystemNotificationsManager::IsSupported()) {
        if (const SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
            identity.pushToken = notifications->getRemoteNotificationsToken();
    }
    cache()->setUserName(identity.name);
    return identity;
}

// Acts by state: when signed in it sends the new identity, or signs out if no network is left;
// during sign-in it stores the change; otherwise it starts signing in.
void ServerManager::onSocialFrameworkStatusChanged(const AuthenticationCallback& callback) {
    if (mbAuthenticated) {
        if (!SocialManager::isAnySocialFrameworkAuthenticated()) {
            deauthenticate();
            if (callback) callback(false);
            return;
        }
        const std::string userId = storedUserId();
        const Identity identity = gatherIdentity();
        queryUpdateUserData(userId, identity.facebookId, identity.gameCenterId, identity.googleGamesId, identity.name,
                            identity.pushToken, [callback](ServerResponseData* reply) {
                                // A failed update reports false but leaves the player signed in.
                                const bool accepted = reply && reply->code == 200;
                                if (accepted) cache()->cacheBasicData(true);
                                if (callback) callback(accepted);
                            });
        return;
    }
    if (mbAuthenticating) {
        // One change waits; the one it replaces is told now, or it would wait for ever.
        AuthenticationCallback replaced;
        if (mbStatusChangePending) replaced = std::move(mPendingStatusCallback);
        mPendingStatusCallback = callback;
        mbStatusChangePending = true;
        // Called last, when the new change is already stored, so the callback finds a consistent
        // state and may itself report another change.
        if (replaced) replaced(false);
        return;
    }
    authenticate(callback);
}

void ServerManager::authenticate(const AuthenticationCallback& callback) {
    if (mbAuthenticated || mbAuthenticating) return;
    const Identity identity = gatherIdentity();
    // One id from any network, or a stored server id, is enough to go on. With none of them there
    // is no player to ask about, and the callback gets false without a request.
    if (identity.facebookId.empty() && identity.gameCenterId.empty() && identity.googleGamesId.empty() &&
        storedUserId().empty()) {
        if (callback) callback(false);
        return;
    }
    // Must be set before the query: with the server disabled or no address set, the handler below
    // runs inside the call and clears the flag. Set afterwards, it would stay true and block every
    // later sign-in.
    mbAuthenticating = true;
    queryCreateUserOrGetExisting(
        identity.facebookId, identity.gameCenterId, identity.googleGamesId, identity.name, identity.pushToken,
        [this, facebookId = identity.facebookId, callback](ServerResponseData* reply) {
            // A reply without the player's server id cannot sign him in: the rest of the game reads
            // an empty id as signed out.
            const bool accepted = reply && reply->code == 200 && reply->UserData && !reply->UserData->UserID.empty();
            if (accepted) {
                ENGINE_LOG(kTag, "ServerManager::authenticate SUCCESSFULLY AUTHENTICATED!");
                mbAuthenticated = true;
                // Copied out, as the reply is gone once this handler ends.
                const std::string userId = reply->UserData->UserID;
                cache()->setUserID(userId);
                cache()->cacheBasicData(true);
                MATManager::GetInstance()->MATServerLogin(userId, facebookId);
            } else {
                ENGINE_LOG(kTag,
                           "ServerManager::authenticate FAILED TO AUTHENTICATE (queryCreateUserOrGetExisting ERROR)");
                cache()->setUserID(std::string());
            }
            // Cleared before the callback runs, so that a status change reported from inside it is
            // handled at once instead of being stored.
            mbAuthenticating = false;
            // Kept on the stack because the lambda holding the captured pointer may itself be
            // destroyed together with the client.
            ServerManager* self = this;
            if (callback) callback(mbAuthenticated);
            // The callback may have ended the client.
            if (mpInstance != self) return;
            if (mbStatusChangePending && mbAuthenticated) {
                // Runs the change that waited during sign-in. As mbAuthenticated is now true, it
                // takes the update or sign-out branch, and the identity is gathered anew, because
                // the networks may have changed since the sign-in request was sent.
                mbStatusChangePending = false;
                const AuthenticationCallback waiting = mPendingStatusCallback;
                onSocialFrameworkStatusChanged(waiting);
            }
        });
}

// Purely local: the server is not told. Clearing the stored id matters because the rest of the
// game reads an empty id as signed out.
void ServerManager::deauthenticate() {
    if (!mbAuthenticated) return;
    mbAuthenticated = false;
    cache()->setUserID(std::string());
    ENGINE_LOG(kTag, "ServerManager::deauthenticate SUCCESSFULLY DEAUTHENTICATED");
}
