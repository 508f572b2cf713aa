#pragma once
// The game's REST server in memory, on a LoopbackHttpServer (127.0.0.1, a port the system picks).
// It keeps users, kingdoms, presents and royal quests and answers the game's queries with JSON
// holding an integer "code" (200 success; 201 from the friends query when it finds none) and the
// members the game reads. An unknown path answers 404 with "code" 404; a known path asked with the
// wrong method, without the two version headers or with a body that is not a JSON object answers
// 400 with "code" 400. Per path a test can fault it: another status, a broken body, a delay,
// no answer at all, or a reply cut part-way. Every exchange is recorded.
//
// Ids are given by the server: users "u1", "u2"..., presents "p1"..., quests "q1"....

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "harness/LoopbackHttpServer.h"

namespace testsupport {

/// How one path misbehaves; the default answers as usual.
struct GameServerFault {
    enum class Body {
        Normal,
        NotJson,       ///< text that is no JSON
        CodeAsString,  ///< "code": "200"
        CodeFraction,  ///< "code": 200.0
        NoCode,        ///< the usual members without "code"
        EmptyObject,   ///< {}
        Empty,         ///< no bytes
    };
    /// 0: the usual status.
    int status = 0;
    Body body = Body::Normal;
    /// When not empty, the body sent instead of the usual one (before `body` is applied).
    std::string bodyText;
    /// Waited on the server's thread before the answer.
    std::chrono::milliseconds delay{0};
    /// Never answers.
    bool stall = false;
    /// Sends half of the body, then closes.
    bool cut = false;
};

class LoopbackGameServer {
public:
    LoopbackGameServer();
    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    bool isListening() const { return mHttp.isListening(); }
    uint16_t port() const { return mHttp.port(); }
    /// "http://127.0.0.1:<port>": the client's server address.
    std::string baseUrl() const { return mHttp.url(""); }

    /// `path` as the client asks it ("/v1/ping"); one ending in "/" covers every path under it
    /// ("/v1/user/present/").
    void setFault(const std::string& path, GameServerFault fault);
    void clearFaults();

    /// What "/v1/ping" reports; the machine's clock until set.
    void setTimestamp(int64_t seconds);

    /// A user as if he had logged in before; returns his id.
    std::string addUser(const std::string& facebookId, const std::string& gameCenterId,
                        const std::string& googleGamesId, const std::string& name);
    /// Every exchange, in arrival order, its target as sent (still percent-encoded).
    std::vector<HttpExchange> received() const { return mHttp.received(); }
    size_t receivedCount() const { return mHttp.receivedCount(); }
    /// Called on the server's thread after each answer, with the status sent (0 for no answer).
    void setExchangeObserver(std::function<void(const HttpExchange&, int status)> observer);

    size_t presentCount() const;
    size_t questCount() const;

    struct Participant {
        std::string userId;
        bool owner = false;
        int32_t progress = 0;
        bool progressUpdated = false;
        bool rewardCollected = false;
    };
    struct Quest {
        std::string id;
        int32_t definitionId = -1;
        int32_t state = 1;
        std::vector<Participant> participants;
    };
    /// A quest as if its players had started and joined it; the server gives its id (the given
    /// one is ignored) and returns it. The first participant is the one the quest queries find
    /// as its owner.
    std::string addQuest(Quest quest);
    /// A copy of the server's record; an empty id when it knows none.
    Quest quest(const std::string& id) const;
    /// The user's kingdom record as the game uploads it, a JSON object with its "UserID".
    void setKingdom(const std::string& userId, const std::string& kingdomJson);
    /// A present waiting for `target`, as if `sender` had sent it; returns its id.
    std::string addPresent(const std::string& sender, const std::string& target);

private:
    struct User {
        std::string id, facebookId, gameCenterId, googleGamesId, name;
    };
    struct Present {
        std::string id, sender, target;
        bool ambassadorReply = false;
    };

    HttpReply handle(const HttpExchange& request);
    /// The answer without faults: the status and the JSON text.
    std::pair<int, std::string> route(const std::string& method, const std::string& path, const std::string& body);
    const GameServerFault* faultFor(const std::string& path) const;

    User* findUserBySocialId(const std::string& facebookId, const std::string& gameCenterId,
                             const std::string& googleGamesId);
    User* findUser(const std::string& id);
    Quest* findQuest(const std::string& id);
    std::string kingdomJson(const std::string& userId) const;
    std::string questJson(const Quest& quest) const;

    mutable std::mutex mMutex;
    std::map<std::string, GameServerFault> mFaults;
    std::vector<User> mUsers;
    std::map<std::string, std::string> mKingdoms;  ///< user id -> the kingdom object's JSON text
    std::vector<Present> mPresents;
    std::vector<Quest> mQuests;
    int mNextUser = 1, mNextPresent = 1, mNextQuest = 1;
    int64_t mTimestamp = -1;
    std::function<void(const HttpExchange&, int)> mObserver;
    /// Last: it stops (and stops calling the handler) before the state above goes.
    LoopbackHttpServer mHttp;
};

}  // namespace testsupport
