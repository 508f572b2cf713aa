// The REST client's transport against the loopback game server: which replies reach the caller,
// the server address it accepts, the switch, and requests in flight.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/LogCapture.h"
#include "harness/LoopbackHttpServer.h"
#include "harness/LoopbackTlsServer.h"
#include "online/ServerClientFixture.h"

using onlinetest::ServerClientTest;
using onlinetest::withStatus;
using onlinetest::withText;
using testsupport::GameServerFault;
using testsupport::LogCapture;

namespace {

using Body = GameServerFault::Body;

struct DeliveryCase {
    const char* what;
    const char* path;  ///< where the fault is set; the query asked
    GameServerFault fault;
    bool delivered;
    int32_t code;  ///< when delivered
    long status;   ///< in the "HttpCode" line when not
};

GameServerFault withBody(Body body) {
    GameServerFault fault;
    fault.body = body;
    return fault;
}

GameServerFault delayed(int milliseconds) {
    GameServerFault fault;
    fault.delay = std::chrono::milliseconds(milliseconds);
    return fault;
}

// A JSON reply padded with blanks to `size` bytes.
GameServerFault padded(size_t size) {
    std::string text = R"({"code": 200, "timestamp": 1})";
    text.resize(size, ' ');
    return withText(text.c_str());
}

GameServerFault cut() {
    GameServerFault fault;
    fault.cut = true;
    return fault;
}

}  // namespace

TEST_F(ServerClientTest, ARepliesReachTheCallerOnlyWithAnIntegerCodeAndAStatusBelow500) {
    const DeliveryCase cases[] = {
        {"200 with code 200", "/v1/ping", {}, true, 200, 0},
        {"404 with code 404", "/v1/no-such-query", {}, true, 404, 0},
        {"201 on getfrienddata", "/v1/user/getfrienddata", {}, true, 201, 0},
        {"503 with code 200", "/v1/ping", withStatus(503), false, 0, 503},
        {"500 with code 200", "/v1/ping", withStatus(500), false, 0, 500},
        {"code as a string", "/v1/ping", withBody(Body::CodeAsString), false, 0, 200},
        {"code 200.0", "/v1/ping", withBody(Body::CodeFraction), false, 0, 200},
        {"no code", "/v1/ping", withBody(Body::NoCode), false, 0, 200},
        {"{}", "/v1/ping", withBody(Body::EmptyObject), false, 0, 200},
        {"not JSON", "/v1/ping", withBody(Body::NotJson), false, 0, 200},
        {"an empty body", "/v1/ping", withBody(Body::Empty), false, 0, 200},
        {"a JSON array", "/v1/ping", withText("[{\"code\": 200}]"), false, 0, 200},
        {"a reply cut part-way", "/v1/ping", cut(), false, 0, 200},
        {"a reply 1 byte under the bound", "/v1/ping", padded(ServerManager::kMaxReplyBodySize - 1), true, 200, 0},
        {"a reply 1 byte past the bound", "/v1/ping", padded(ServerManager::kMaxReplyBodySize + 1), false, 0, 200},
        {"a reply after 3 s", "/v1/ping", delayed(3000), true, 200, 0},
    };
    for (const DeliveryCase& c : cases) {
        SCOPED_TRACE(c.what);
        mServer.clearFaults();
        mServer.setFault(c.path, c.fault);
        LogCapture log;
        auto [answer, callback] = recorder();
        const std::string path = c.path;
        if (path == "/v1/user/getfrienddata")
            client()->queryGetFriendsIds({"nobody"}, {}, {}, callback);
        else if (path == "/v1/ping")
            client()->queryGetServerTime(callback);
        else
            client()->sendHttpRequest(mServer.baseUrl() + path, "", 0, callback);
        EXPECT_EQ(answer->calls, 0) << "a reply comes in a later frame";
        stepUntil([&] { return answer->calls > 0; });
        settle();
        ASSERT_EQ(answer->calls, 1) << log.all();
        EXPECT_EQ(answer->replied, c.delivered) << log.all();
        const std::string line = "ServerManager::sendHttpRequest '" + mServer.baseUrl() + path +
                                 "' request returned with HttpCode: " + std::to_string(c.status) + ".";
        if (c.delivered) {
            EXPECT_EQ(answer->code, c.code);
            EXPECT_FALSE(log.contains("returned with HttpCode")) << log.all();
        } else {
            EXPECT_EQ(log.count(line), 1u) << log.all();
        }
    }
}

TEST_F(ServerClientTest, APingDeliversTheServersTime) {
    mServer.setTimestamp(1767225600);
    const auto answer = ping();
    ASSERT_TRUE(answer->replied);
    EXPECT_EQ(answer->code, 200);
    EXPECT_EQ(answer->timestamp, 1767225600);
}

TEST_F(ServerClientTest, ARefusingPortAndAStallGiveNoReply) {
    {
        testsupport::RefusingPort refusing;
        ASSERT_TRUE(ServerManager::SetServerAddress(refusing.url("")));
        LogCapture log;
        const auto answer = ping();
        EXPECT_EQ(answer->calls, 1);
        EXPECT_FALSE(answer->replied);
        EXPECT_TRUE(log.contains("' request returned with HttpCode: 0.")) << log.all();
    }
    // The engine's read limit ends a request the server never answers; here it is made short.
    ASSERT_TRUE(ServerManager::SetServerAddress(mServer.baseUrl()));
    GameServerFault stall;
    stall.stall = true;
    mServer.setFault("/v1/ping", stall);
    engine::HttpClient::getInstance()->setTimeoutForRead(0.5f);
    const auto answer = ping();
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->replied);
    EXPECT_EQ(mServer.receivedCount(), 1u);
}

TEST_F(ServerClientTest, ANewClientKeepsTheEnginesReadLimit) {
    client()->queryGetServerTime({});
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForConnect(), ServerManager::kConnectTimeout);
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForRead(), engine::HttpClient::kDefaultReadTimeout);
    EXPECT_EQ(engine::HttpClient::getInstance()->getMaxResponseBodySize(), 8u * 1024u * 1024u);
    settle();
}

TEST_F(ServerClientTest, WithoutAnAddressEveryQueryGetsNoReplyAtOnceWithOneLogLine) {
    ASSERT_TRUE(ServerManager::SetServerAddress(""));
    LogCapture log;
    auto [first, firstCallback] = recorder();
    auto [second, secondCallback] = recorder();
    client()->queryGetServerTime(firstCallback);
    client()->queryGetPresents("u1", secondCallback);
    EXPECT_EQ(first->calls, 1);
    EXPECT_FALSE(first->replied);
    EXPECT_EQ(second->calls, 1);
    EXPECT_FALSE(second->replied);
    EXPECT_EQ(log.count("no server address is set"), 1u) << log.all();
    settle();
    EXPECT_EQ(mServer.receivedCount(), 0u);
}

TEST_F(ServerClientTest, AnUntrustedTlsServerGetsNoRequestThrough) {
    testsupport::LoopbackTlsServer tls;
    ASSERT_TRUE(tls.isListening());
    ASSERT_TRUE(ServerManager::SetServerAddress(tls.url("")));
    const auto answer = ping();
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->replied);
    EXPECT_GE(tls.attemptedHandshakes(), 1u);
    EXPECT_EQ(tls.completedHandshakes(), 0u);
}

TEST_F(ServerClientTest, OnlyHttpsOrHttpToTheLoopbackAddressIsTaken) {
    const struct {
        const char* address;
        bool taken;
    } cases[] = {
        {"https://game.example", true},
        {"https://game.example:8443/api", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.0.0.1", true},
        {"http://game.example", false},
        {"http://localhost:8080", false},
        {"http://127.0.0.1.game.example", false},
        {"http://10.0.0.1", false},
        {"ftp://game.example", false},
        {"file:///etc/passwd", false},
        {"game.example", false},
        {"https://", false},
        {"https://:443", false},
        {"http://127.0.0.1:", false},
        {"http://127.0.0.1:/v1", false},
        {"http://127.0.0.1:0", false},
        {"http://127.0.0.1:65535", true},
        {"http://127.0.0.1:65536", false},
        {"http://127.0.0.1:70000", false},
        {"http://127.0.0.1:80a", false},
        {"http://127.0.0.1:-1", false},
        {"https://game example", false},
        {"https://game.example\r\nX: 1", false},
        {"https://user:secret@game.example", false},
        {"https://game.example/?q=", false},
        {"https://game.example#top", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        LogCapture log;
        EXPECT_EQ(ServerManager::SetServerAddress(c.address), c.taken);
        EXPECT_EQ(ServerManager::GetServerAddress().empty(), !c.taken);
        EXPECT_EQ(log.contains("refused"), !c.taken);
    }
    ASSERT_TRUE(ServerManager::SetServerAddress("https://game.example/"));
    EXPECT_EQ(ServerManager::GetServerAddress(), "https://game.example");

    // A full URL handed to the transport is held to the same rule.
    ASSERT_TRUE(ServerManager::SetServerAddress(mServer.baseUrl()));
    auto [answer, callback] = recorder();
    client()->sendHttpRequest("http://game.example/v1/ping", "", 0, callback);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->replied);
}

TEST_F(ServerClientTest, SwitchedOffAQueryWithACallbackIsNotSentOneWithoutIs) {
    client()->mbServerEnabled = false;
    LogCapture log;
    auto [answer, callback] = recorder();
    client()->queryGetServerTime(callback);
    EXPECT_EQ(answer->calls, 1) << "answered at once";
    EXPECT_FALSE(answer->replied);
    client()->queryFinishQuest("u1", "q1", {});
    settle();
    const auto received = mServer.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].target, "/v1/quest/finish");
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(log.contains("ServerManager")) << "nothing is logged for a switched-off query\n" << log.all();
}

TEST_F(ServerClientTest, ThreeQueriesInOneFrameEachReachTheirOwnCallback) {
    const std::string me = mServer.addUser("", "", "g-me", "Me");
    mServer.addUser("f-friend", "", "", "Friend");
    auto [ping, pingCallback] = recorder();
    auto [presents, presentsCallback] = recorder();
    auto [friends, friendsCallback] = recorder();
    mServer.setTimestamp(42);
    client()->queryGetServerTime(pingCallback);
    client()->queryGetPresents(me, presentsCallback);
    client()->queryGetFriendsIds({"f-friend"}, {}, {}, friendsCallback);
    stepUntil([&] { return ping->calls && presents->calls && friends->calls; });
    ASSERT_TRUE(ping->replied && presents->replied && friends->replied);
    EXPECT_EQ(ping->timestamp, 42);
    EXPECT_EQ(presents->timestamp, 0);
    EXPECT_EQ(presents->code, 200);
    EXPECT_EQ(friends->friends, 1u);
    EXPECT_EQ(ping->friends, 0u);
    EXPECT_EQ(ping->calls + presents->calls + friends->calls, 3);
}

TEST_F(ServerClientTest, CleanupWithARequestInFlightCallsNothingAfterwards) {
    mServer.setFault("/v1/ping", delayed(300));
    auto [answer, callback] = recorder();
    client()->queryGetServerTime(callback);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (mServer.receivedCount() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ServerManager::Cleanup();
    EXPECT_FALSE(engine::HttpClient::hasInstance());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    mHarness.runFor(0.2f);
    EXPECT_EQ(answer->calls, 0);
    // A new client works as the first did.
    mServer.clearFaults();
    EXPECT_TRUE(ping()->replied);
    EXPECT_EQ(answer->calls, 0);
}

TEST_F(ServerClientTest, TheServerAnswersAWrongMethodOrMissingHeadersWith400) {
    const auto wrongMethod = answerTo([this](const ServerManager::ResponseCallback& callback) {
        client()->sendHttpRequest(mServer.baseUrl() + "/v1/user", "", 0, callback);
    });
    ASSERT_TRUE(wrongMethod->replied);
    EXPECT_EQ(wrongMethod->code, 400);
    client()->mvRequestHeaders = {"sr2platform:AndroidGoogle"};
    const auto noVersion = ping();
    ASSERT_TRUE(noVersion->replied);
    EXPECT_EQ(noVersion->code, 400);
}
