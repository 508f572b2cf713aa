#pragma once
// The game's only door to its REST server. Each query becomes one request with a JSON body on the
// engine's HTTP client; its callback gets the parsed reply on the main thread, or null when there is
// none: a transport failure, a status of 500 or more, a body without an integer "code", the server
// switched off, or no server address set. The reply lives only during the call. Nothing is cached
// and nothing is retried here; the online data cache (ServerDataManager) does both.
//
// The server address is a process-wide setting (https only, or http to 127.0.0.1 for the loopback
// server of the tests and the demo); without one every query is answered at once with no reply.
// The wire carries no authorisation: request bodies name the ids, so they are never logged (they
// also carry the push token). Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class ServerResponseData;
class ServerKingdomData;

class ServerManager {
public:
    using ResponseCallback = std::function<void(ServerResponseData*)>;
    using AuthenticationCallback = std::function<void(bool)>;

    /// Created on first use.
    static ServerManager* GetInstance();
    /// Deletes the client and the engine's shared HTTP client: a reply still in flight is dropped
    /// and its callback never runs.
    static void Cleanup();

    /// The base address queries go to, e.g. "https://host" (a trailing "/" is dropped). Empty
    /// removes it. Refused, with a log line and no address left set, unless it is https or http to
    /// 127.0.0.1, with a host and no blanks or control characters.
    static bool SetServerAddress(const std::string& address);
    static const std::string& GetServerAddress();
    /// Whether SetServerAddress would take `address`; `why` gets the reason when not.
    static bool IsAcceptedServerAddress(const std::string& address, std::string* why = nullptr);

    static constexpr float kConnectTimeout = 15.f;
    /// The largest reply body taken; the game's replies are a few kilobytes.
    static constexpr size_t kMaxReplyBodySize = 8u * 1024u * 1024u;

    // Authentication.
    /// After every change of the social log-ins: logs in, sends the user update, or signs out.
    void onSocialFrameworkStatusChanged(const AuthenticationCallback& callback);
    void authenticate(const AuthenticationCallback& callback);
    void deauthenticate();

    /// `method`: 0 GET, 1 POST, 3 DELETE. Switched off, a request with a callback is answered at
    /// once with no reply and not sent; one without a callback is sent.
    void sendHttpRequest(const std::string& url, const std::string& body, int method, const ResponseCallback& callback);

    // Queries; each callback may be empty.
    void queryCreateUserOrGetExisting(const std::string& facebookId, const std::string& gameCenterId,
                                      const std::string& googleGamesId, const std::string& name,
                                      const std::string& pushToken, const ResponseCallback& callback);
    void queryUpdateUserData(const std::string& userId, const std::string& facebookId, const std::string& gameCenterId,
                             const std::string& googleGamesId, const std::string& name, const std::string& pushToken,
                             const ResponseCallback& callback);
    void queryUpdateKingdomData(const ServerKingdomData& kingdom, const ResponseCallback& callback);
    void queryGetKingdomData(const std::vector<std::string>& userIds, const ResponseCallback& callback);
    void querySendPresent(const std::string& senderUserId, const std::string& targetUserId, bool ambassadorReply,
                          const ResponseCallback& callback);
    void queryGetPresents(const std::string& userId, const ResponseCallback& callback);
    /// The id is percent-encoded into the path, so that no id can name another path or a query.
    void queryDeletePresent(const std::string& presentId, const ResponseCallback& callback);
    void queryGetFriendsIds(const std::vector<std::string>& facebookIds, const std::vector<std::string>& gameCenterIds,
                            const std::vector<std::string>& googleGamesIds, const ResponseCallback& callback);
    void queryGetQuestsStartedByUser(const std::string& userId, const ResponseCallback& callback);
    void queryGetQuestsStartedByUsers(const std::vector<std::string>& userIds, const ResponseCallback& callback);
    void queryStartNewQuest(const std::string& userId, int questDefinitionId, const ResponseCallback& callback);
    void queryUpdateQuestProgress(const std::string& userId, const std::string& questId, int progress,
                                  const ResponseCallback& callback);
    void queryJoinQuest(const std::string& userId, const std::string& questId, const ResponseCallback& callback);
    void queryAbandonQuest(const std::string& userId, const std::string& questId, const ResponseCallback& callback);
    void queryFinishQuest(const std::string& userId, const std::string& questId, const ResponseCallback& callback);
    void queryCollectQuestReward(const std::string& userId, const std::string& questId,
                                 const ResponseCallback& callback);
    void queryGetServerTime(const ResponseCallback& callback);
    /// Nothing is sent: the callback, when given, gets no reply at once.
    void queryNotifyAllQuestFinished(const ResponseCallback& callback);
    void queryNotifyJoinedQuest(const ResponseCallback& callback);

    bool mbServerEnabled = true;
    /// The game server accepted the log-in.
    bool mbAuthenticated = false;
    bool mbAuthenticating = false;
    /// A status change arrived during a log-in and waits for it.
    bool mbStatusChangePending = false;
    AuthenticationCallback mPendingStatusCallback;
    /// "sr2version:<version>" and "sr2platform:<platform>", sent with every request.
    std::vector<std::string> mvRequestHeaders;

private:
    struct Identity {
        std::string facebookId;
        std::string gameCenterId;
        std::string googleGamesId;
        std::string name;
        std::string pushToken;
    };

    ServerManager();
    ~ServerManager();
    ServerManager(const ServerManager&) = delete;
    ServerManager& operator=(const ServerManager&) = delete;

    /// The social ids, the name (also stored in the online data cache) and the push token.
    Identity gatherIdentity() const;
    /// To the server address followed by `path`; without an address, no reply at once.
    void send(const char* path, const std::string& body, int method, const ResponseCallback& callback);
    void onReply(const std::string& url, long status, const std::string& body, const ResponseCallback& callback);
    void sendQuestQuery(const char* path, const std::string& userId, const std::string& questId, int progress,
                        int definitionId, const ResponseCallback& callback);
    void sendIdList(const char* path, const std::vector<std::string>& userIds, const ResponseCallback& callback);

    static ServerManager* mpInstance;
    /// The missing address is logged once per client, not once per query.
    bool mbNoAddressLogged = false;
};
