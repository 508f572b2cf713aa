// What each query of the REST client puts on the wire, as the loopback game server received it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/helpers/DebugHelper.h"
#include "harness/LogCapture.h"
#include "online/ServerClientFixture.h"
#include "online/ServerKingdomData.h"

using onlinetest::ServerClientTest;
using testsupport::LogCapture;

namespace {

const char* const kAppVersion = "\"AppVersion\":\"AndroidGoogle v. 2.1.0 (77)\"";

class ServerRequestsTest : public ServerClientTest {
protected:
    void SetUp() override {
        // The version is put back as it was: the build number is the text inside the parentheses.
        const std::string version = DebugHelper::getVersionString();
        const size_t open = version.rfind('(');
        mSavedName = DebugHelper::getVersionWithoutBuildString();
        mSavedBuild = open == std::string::npos ? std::string() : version.substr(open + 1, version.size() - open - 2);
        DebugHelper::SetHostVersion("2.1.0", "77");
        ServerClientTest::SetUp();
    }
    void TearDown() override {
        ServerClientTest::TearDown();
        DebugHelper::SetHostVersion(mSavedName, mSavedBuild);
    }
    std::string mSavedName, mSavedBuild;
};

struct RequestCase {
    const char* what;
    std::function<void(ServerManager*)> query;
    const char* method;
    std::string target;
    std::string body;  ///< compact; empty: no body at all
};

std::string withVersion(const std::string& before, const std::string& after) { return before + kAppVersion + after; }

}  // namespace

TEST_F(ServerRequestsTest, EachQueryHasItsMethodPathBodyAndTheTwoHeaderLines) {
    ServerKingdomData kingdom;
    kingdom.UserID = "u1";
    kingdom.Name = "Ann";
    const RequestCase cases[] = {
        {"log-in", [](ServerManager* c) { c->queryCreateUserOrGetExisting("f1", "", "g1", "Ann", "tok", {}); }, "POST",
         "/v1/user",
         withVersion(R"({"UserData":{"FacebookID":"f1","GoogleGamesID":"g1","Name":"Ann",)",
                     R"(,"Device":{"OS":"AndroidGoogle","Token":"tok"}}})")},
        {"user update", [](ServerManager* c) { c->queryUpdateUserData("u1", "", "", "g1", "", "", {}); }, "POST",
         "/v1/user", withVersion(R"({"UserData":{"UserID":"u1","GoogleGamesID":"g1",)", "}}")},
        {"kingdom upload", [&kingdom](ServerManager* c) { c->queryUpdateKingdomData(kingdom, {}); }, "POST",
         "/v1/kingdom",
         R"({"KingdomData":{"UserID":"u1","Name":"Ann","IsMale":false,"Score":0,"Level":-1,"KingdomLevel":-1,)"
         R"("VillagesCount":-1,"BuildingsCount":-1,"WorkersCount":-1,"GoldCount":-1,"RunesCount":-1,)"
         R"("ResourcesCount":-1,"ToolsCount":-1,"PlayerNicknameID":-1,"KingdomName":"","CrestDescription":[],)"
         R"("Puzzles":[],"Achievements":[],"Collections":[],"Badges":[]}})"},
        {"kingdoms, an empty id kept",
         [](ServerManager* c) {
             c->queryGetKingdomData({"u2", "", "u3"}, {});
         },
         "POST", "/v1/users/friends/getkingdomdata", R"({"Friends":[{"UserID":"u2"},{"UserID":""},{"UserID":"u3"}]})"},
        {"kingdoms of nobody", [](ServerManager* c) { c->queryGetKingdomData({}, {}); }, "POST",
         "/v1/users/friends/getkingdomdata", R"({"Friends":[]})"},
        {"present", [](ServerManager* c) { c->querySendPresent("u1", "u2", true, {}); }, "POST", "/v1/user/sendpresent",
         R"({"Present":{"PresentID":"","SenderUserID":"u1","TargetUserID":"u2","AmbassadorReply":true}})"},
        {"presents", [](ServerManager* c) { c->queryGetPresents("u1", {}); }, "POST", "/v1/user/getpresents",
         withVersion(R"({"UserData":{"UserID":"u1",)", "}}")},
        {"present deleted", [](ServerManager* c) { c->queryDeletePresent("p1", {}); }, "DELETE", "/v1/user/present/p1",
         ""},
        {"present with an empty id deleted", [](ServerManager* c) { c->queryDeletePresent("", {}); }, "DELETE",
         "/v1/user/present/", ""},
        {"present id naming another path", [](ServerManager* c) { c->queryDeletePresent("../a/b?c d%", {}); }, "DELETE",
         "/v1/user/present/..%2Fa%2Fb%3Fc%20d%25", ""},
        {"friends by social ids, an empty one kept",
         [](ServerManager* c) {
             c->queryGetFriendsIds({"f1", ""}, {"c1"}, {"g1"}, {});
         },
         "POST", "/v1/user/getfrienddata",
         R"({"Friends":[{"FacebookID":"f1"},{},{"GameCenterID":"c1"},{"GoogleGamesID":"g1"}]})"},
        {"friends of three empty lists", [](ServerManager* c) { c->queryGetFriendsIds({}, {}, {}, {}); }, "POST",
         "/v1/user/getfrienddata", R"({"Friends":[]})"},
        {"own quest", [](ServerManager* c) { c->queryGetQuestsStartedByUser("u1", {}); }, "POST",
         "/v1/quest/started-by-player", withVersion(R"({"UserID":"u1",)", "}")},
        {"friends' quests",
         [](ServerManager* c) {
             c->queryGetQuestsStartedByUsers({"u2", ""}, {});
         },
         "POST", "/v1/quest/started-by-friends", R"({"Friends":[{"UserID":"u2"},{"UserID":""}]})"},
        {"quest start", [](ServerManager* c) { c->queryStartNewQuest("u1", 4, {}); }, "POST", "/v1/quest/start",
         R"({"UserID":"u1","QuestDefinitionID":4})"},
        {"quest progress", [](ServerManager* c) { c->queryUpdateQuestProgress("u1", "q1", 12, {}); }, "POST",
         "/v1/quest/update-progress", R"({"UserID":"u1","QuestID":"q1","QuestProgress":12})"},
        {"quest progress of nobody", [](ServerManager* c) { c->queryUpdateQuestProgress("", "", -1, {}); }, "POST",
         "/v1/quest/update-progress", "{}"},
        {"quest join", [](ServerManager* c) { c->queryJoinQuest("u1", "q1", {}); }, "POST", "/v1/quest/join",
         R"({"UserID":"u1","QuestID":"q1"})"},
        {"quest abandon", [](ServerManager* c) { c->queryAbandonQuest("u1", "q1", {}); }, "POST", "/v1/quest/abandon",
         R"({"UserID":"u1","QuestID":"q1"})"},
        {"quest finish", [](ServerManager* c) { c->queryFinishQuest("u1", "", {}); }, "POST", "/v1/quest/finish",
         R"({"UserID":"u1"})"},
        {"quest reward", [](ServerManager* c) { c->queryCollectQuestReward("u1", "q1", {}); }, "POST",
         "/v1/quest/collect-reward", R"({"UserID":"u1","QuestID":"q1"})"},
        {"ping", [](ServerManager* c) { c->queryGetServerTime({}); }, "GET", "/v1/ping", ""},
    };
    EXPECT_EQ(client()->mvRequestHeaders,
              (std::vector<std::string>{"sr2version:v. 2.1.0 (77)", "sr2platform:AndroidGoogle"}));
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = mServer.receivedCount();
        c.query(client());
        settle();
        ASSERT_EQ(mServer.receivedCount(), before + 1);
        const testsupport::HttpExchange exchange = mServer.received()[before];
        EXPECT_EQ(exchange.method, c.method);
        EXPECT_EQ(exchange.target, c.target);
        if (c.body.empty())
            EXPECT_EQ(exchange.body, "");
        else
            EXPECT_EQ(compactBody(before), c.body);
        EXPECT_EQ(exchange.header("sr2version"), "v. 2.1.0 (77)");
        EXPECT_EQ(exchange.header("sr2platform"), "AndroidGoogle");
        EXPECT_FALSE(exchange.hasHeader("Authorization"));
        EXPECT_FALSE(exchange.hasHeader("Cookie"));
    }
}

TEST_F(ServerRequestsTest, BodiesAreThePrettyTextWithoutATerminator) {
    client()->queryStartNewQuest("u1", 4, {});
    settle();
    ASSERT_EQ(mServer.receivedCount(), 1u);
    const std::string body = mServer.received()[0].body;
    EXPECT_EQ(body, "{\n    \"UserID\": \"u1\",\n    \"QuestDefinitionID\": 4\n}");
    EXPECT_EQ(mServer.received()[0].header("Content-Length"), std::to_string(body.size()));
}

TEST_F(ServerRequestsTest, APresentIdIsReadByTheServerAsOneWholeId) {
    // The server decodes the path: an id holding "/" and "?" still names one present, which it
    // does not have.
    using Callback = ServerManager::ResponseCallback;
    const auto strange = answerTo([](const Callback& cb) { client()->queryDeletePresent("p1/../p2?x=1", cb); });
    ASSERT_TRUE(strange->replied);
    EXPECT_EQ(strange->code, 404);

    const std::string me = mServer.addUser("f-me", "", "", "Me");
    answerTo([&me](const Callback& cb) { client()->querySendPresent("u-other", me, false, cb); });
    ASSERT_EQ(mServer.presentCount(), 1u);
    EXPECT_EQ(answerTo([](const Callback& cb) { client()->queryDeletePresent("p1", cb); })->code, 200);
    EXPECT_EQ(mServer.presentCount(), 0u);
}

TEST_F(ServerRequestsTest, APresentWithoutSenderOrTargetIsTrackedAndNotSent) {
    const struct {
        const char* sender;
        const char* target;
    } cases[] = {{"", "u2"}, {"u1", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sender) + " -> " + c.target);
        LogCapture log(testsupport::LogTag::Prefix);
        auto [answer, callback] = recorder();
        client()->querySendPresent(c.sender, c.target, false, callback);
        EXPECT_EQ(answer->calls, 1) << "answered at once";
        EXPECT_FALSE(answer->replied);
        ASSERT_EQ(log.count("Tracking: [ServerManager.cpp line "), 1u) << log.all();
        EXPECT_EQ(log.count("] ServerManager::querySendPresent senderUserId or targetUserId is empty string"), 1u);
    }
    settle();
    EXPECT_EQ(mServer.receivedCount(), 0u);
}

TEST_F(ServerRequestsTest, TheTwoNoticesSendNothingAndAnswerAtOnce) {
    auto [finished, finishedCallback] = recorder();
    auto [joined, joinedCallback] = recorder();
    client()->queryNotifyAllQuestFinished(finishedCallback);
    client()->queryNotifyJoinedQuest(joinedCallback);
    client()->queryNotifyAllQuestFinished({});
    EXPECT_EQ(finished->calls, 1);
    EXPECT_FALSE(finished->replied);
    EXPECT_EQ(joined->calls, 1);
    EXPECT_FALSE(joined->replied);
    settle();
    EXPECT_EQ(mServer.receivedCount(), 0u);
}

TEST_F(ServerRequestsTest, AQuestPlayedThroughOnTheServer) {
    using Callback = ServerManager::ResponseCallback;
    const std::string owner = mServer.addUser("", "", "g-owner", "Owner");
    const auto started = answerTo([&](const Callback& cb) { client()->queryStartNewQuest(owner, 3, cb); });
    ASSERT_EQ(started->code, 200);
    const std::string quest = started->questId;
    ASSERT_FALSE(quest.empty());

    // Four friends join; a fifth finds the quest full.
    for (int i = 0; i < 5; ++i) {
        const std::string who = "friend" + std::to_string(i);
        EXPECT_EQ(answerTo([&](const Callback& cb) { client()->queryJoinQuest(who, quest, cb); })->code,
                  i < 4 ? 200 : 409)
            << who;
    }
    EXPECT_EQ(answerTo([&](const Callback& cb) { client()->queryUpdateQuestProgress("friend0", quest, 25, cb); })->code,
              200);

    struct Seen {
        int calls = 0;
        size_t participants = 0;
        int32_t progress = 0;
        bool updated = false;
        int32_t state = 0;
    };
    auto seen = std::make_shared<Seen>();
    client()->queryGetQuestsStartedByUser(owner, [seen](ServerResponseData* reply) {
        ++seen->calls;
        if (!reply || !reply->QuestData) return;
        seen->participants = reply->QuestData->Participants.size();
        seen->state = reply->QuestData->QuestState;
        if (const ServerQuestParticipantData* p = reply->QuestData->GetParticipantData("friend0")) {
            seen->progress = p->QuestProgress;
            seen->updated = p->ProgressUpdated;
        }
    });
    stepUntil([&] { return seen->calls > 0; });
    EXPECT_EQ(seen->participants, 5u);
    EXPECT_EQ(seen->progress, 25);
    EXPECT_TRUE(seen->updated);
    EXPECT_EQ(seen->state, 1);

    const struct {
        const char* who;
        bool finish;
        int32_t code;
    } ends[] = {{"owner", true, 200}, {"friend1", false, 200}, {"stranger", false, 404}};
    for (const auto& e : ends) {
        const std::string who = std::string(e.who) == "owner" ? owner : e.who;
        const auto answer = answerTo([&](const Callback& cb) {
            if (e.finish)
                client()->queryFinishQuest(who, quest, cb);
            else
                client()->queryCollectQuestReward(who, quest, cb);
        });
        EXPECT_EQ(answer->code, e.code) << e.who;
    }
}

TEST_F(ServerRequestsTest, KingdomsComeBackInTheAskedOrderWithoutTheUnknownOnes) {
    using Callback = ServerManager::ResponseCallback;
    for (const char* id : {"u2", "u3"}) {
        ServerKingdomData kingdom;
        kingdom.UserID = id;
        kingdom.Name = std::string("Player ") + id;
        EXPECT_EQ(answerTo([&](const Callback& cb) { client()->queryUpdateKingdomData(kingdom, cb); })->code, 200);
    }
    auto names = std::make_shared<std::vector<std::string>>();
    client()->queryGetKingdomData({"u3", "nobody", "u2"}, [names](ServerResponseData* reply) {
        names->push_back("called");
        if (reply && reply->LeaderboardData)
            for (const ServerKingdomData& kingdom : *reply->LeaderboardData) names->push_back(kingdom.Name);
    });
    stepUntil([&] { return !names->empty(); });
    EXPECT_EQ(*names, (std::vector<std::string>{"called", "Player u3", "Player u2"}));
}
