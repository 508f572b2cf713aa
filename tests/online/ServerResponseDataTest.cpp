// The parsed reply of every server query: its code, the payloads it owns, the quest id and the
// server time, from replies well and badly formed, and the reply written out again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "OnlineTestSupport.h"
#include "harness/LogCapture.h"
#include "online/ServerResponseData.h"

namespace onlinetest {
namespace {

// The state of a reply from which nothing was read: code -1, no payload, no quest id and time 0.
// The second argument only names the input in a failure message.
void ExpectStartValues(const ServerResponseData& reply, const std::string& what) {
    EXPECT_EQ(reply.code, -1) << what;
    // Each payload is held by a pointer that is empty until its member is read, so a single set
    // one makes the whole expression true.
    EXPECT_FALSE(reply.UserData || reply.KingdomData || reply.LeaderboardData || reply.Friends || reply.Presents ||
                 reply.QuestData || reply.QuestsData)
        << what;
    EXPECT_EQ(reply.QuestID, "") << what;
    EXPECT_EQ(reply.timestamp, 0) << what;
}

TEST(ServerResponseData, TextThatIsNotAJsonObjectKeepsTheStartValuesWithALogLine) {
    // The inputs cover empty and cut-off text, plain words, and valid JSON whose root is an array,
    // a number or null. In the two replies with a code of 200 that code must not be taken.
    for (const char* text : {"", "{", "not json", R"({"code":200,)", R"([{"code":200}])", "200", "null"}) {
        // A new capture for each text, started before the reply is parsed, so a line logged for an
        // earlier input cannot satisfy the check.
        testsupport::LogCapture log;
        const ServerResponseData reply(text);
        ExpectStartValues(reply, text);
        EXPECT_TRUE(log.contains("server reply line")) << text << "\n" << log.all();
    }
    // An empty object is well formed and gives the same values.
    ExpectStartValues(ServerResponseData("{}"), "{}");
}

// Nothing is converted: 200.0 is a fraction by its type, "200" is a text, and 8589934592 does not
// fit in 32 bits. All of them leave the start value of -1, which a reply that really carries -1
// cannot be told from.
TEST(ServerResponseData, TheCodeIsTakenOnlyAsA32BitInteger) {
    struct Case {
        const char* code;
        int32_t read;
    } cases[] = {{"200", 200},     {"201", 201},       {"-1", -1},   {"200.0", -1},
                 {R"("200")", -1}, {"8589934592", -1}, {"null", -1}, {"true", -1}};
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"code":)") + c.code + "}";
        EXPECT_EQ(ServerResponseData(text).code, c.read) << text;
    }
}

TEST(ServerResponseData, PayloadsArePresentUnlessMissingOrNull) {
    // Null payloads do not disturb the code beside them.
    const ServerResponseData nulls(R"({"code":200,"UserData":null,"KingdomData":null,"LeaderboardData":null,
        "Friends":null,"Presents":null,"QuestData":null,"QuestsData":null})");
    EXPECT_EQ(nulls.code, 200);
    ExpectStartValues(ServerResponseData(R"({"UserData":null,"Presents":null})"), "nulls");

    // Every payload has the wrong kind. Being present and not null is enough for the object to be
    // created, so callers see a default record or an empty list rather than a null pointer.
    const ServerResponseData odd(R"({"UserData":5,"KingdomData":"k","QuestData":[],"Presents":{},
        "LeaderboardData":7,"QuestsData":"q","Friends":3})");
    // The pointer is asserted before it is dereferenced, so a missing payload ends the test
    // instead of crashing it.
    ASSERT_TRUE(odd.UserData);
    EXPECT_EQ(*odd.UserData, ServerUserData());
    ASSERT_TRUE(odd.KingdomData);
    EXPECT_EQ(*odd.KingdomData, ServerKingdomData());
    ASSERT_TRUE(odd.QuestData);
    EXPECT_EQ(odd.QuestData->QuestDefinitionID, -1);
    EXPECT_EQ(odd.QuestData->QuestState, kServerQuestStateNotSet);
    EXPECT_TRUE(odd.QuestData->Participants.empty());
    ASSERT_TRUE(odd.Presents && odd.LeaderboardData && odd.QuestsData && odd.Friends);
    EXPECT_TRUE(odd.Presents->empty());
    EXPECT_TRUE(odd.LeaderboardData->empty());
    EXPECT_TRUE(odd.QuestsData->empty());
    // The friends list reads the reply's own "Friends" member, here not an array.
    EXPECT_TRUE(odd.Friends->Friends.empty());
}

// Elements of the wrong kind are not skipped: they become default records, which keeps every later
// record at its index in the array.
TEST(ServerResponseData, ListsHoldOneRecordPerElementAndDefaultsForTheWrongKind) {
    const ServerResponseData reply(R"({"code":200,
        "Presents":[{"PresentID":"p1","SenderUserID":"s"},7],
        "LeaderboardData":[{"UserID":"a","Score":3},null,{"UserID":"b"}],
        "QuestsData":[{"QuestID":"q","QuestState":1,"Participants":[{"UserID":"a"}]}],
        "Friends":[{"UserID":"f"},3,{"UserID":"g"}]})");
    ASSERT_TRUE(reply.Presents);
    ASSERT_EQ(reply.Presents->size(), 2u);
    EXPECT_EQ((*reply.Presents)[0].PresentID, "p1");
    EXPECT_EQ((*reply.Presents)[1], ServerPresentData());
    ASSERT_EQ(reply.LeaderboardData->size(), 3u);
    EXPECT_EQ((*reply.LeaderboardData)[0].Score, 3);
    // The null element holds its place, so "b" is still found at index 2.
    EXPECT_EQ((*reply.LeaderboardData)[1], ServerKingdomData());
    EXPECT_EQ((*reply.LeaderboardData)[2].UserID, "b");
    ASSERT_EQ(reply.QuestsData->size(), 1u);
    EXPECT_EQ((*reply.QuestsData)[0].Participants.at(0).UserID, "a");
    ASSERT_EQ(reply.Friends->Friends.size(), 3u);
    EXPECT_EQ(reply.Friends->Friends[1], ServerUserData());
    EXPECT_EQ(reply.Friends->Friends[2].UserID, "g");
}

// Whatever is not a whole number from 0 to INT64_MAX reads as 0, so 0 also stands for no time
// given. 1 shifted left by 40 is beyond 32 bits and must arrive whole, while 18446744073709551615
// fits only an unsigned 64-bit number and is refused.
TEST(ServerResponseData, TheTimestampIsANonNegativeIntegerUpTo64Bits) {
    struct Case {
        const char* value;
        int64_t read;
    } cases[] = {{"1700000000", 1700000000},
                 {"1099511627776", int64_t{1} << 40},
                 {"0", 0},
                 {"-5", 0},
                 {"1.5", 0},
                 {R"("1700000000")", 0},
                 {"null", 0},
                 {"9223372036854775807", INT64_MAX},
                 {"18446744073709551615", 0}};
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"code":200,"timestamp":)") + c.value + "}";
        EXPECT_EQ(ServerResponseData(text).timestamp, c.read) << text;
    }
    EXPECT_EQ(ServerResponseData(R"({"QuestID":"abc"})").QuestID, "abc");
    // The quest id must be a text; a number leaves it empty.
    EXPECT_EQ(ServerResponseData(R"({"QuestID":12})").QuestID, "");
}

TEST(ServerResponseData, WritesTheCodeThenThePresentPayloadsInOrder) {
    // A reply without content writes its code only: the empty quest id and the time 0 are left
    // out.
    EXPECT_EQ(Written(ServerResponseData("")), R"({"code":-1})");
    // The members come in a different order than they are written, so the expected text shows an
    // order that does not depend on the input. The user's token is not read and so does not appear
    // again.
    const ServerResponseData reply(R"({"timestamp":1099511627776,"QuestID":"q9","QuestsData":[],
        "QuestData":{"QuestID":"q1"},"Presents":[{}],"Friends":[],"LeaderboardData":[],
        "UserData":{"UserID":"u","Token":"t"},"code":200})");
    const std::string written = Written(reply);
    // Empty lists that were present are written as [], while KingdomData, which was absent, gets
    // no key.
    EXPECT_EQ(written, R"({"code":200,"UserData":{"UserID":"u"},"LeaderboardData":[],"Friends":[],)"
                       R"("Presents":[{"PresentID":"","SenderUserID":"","TargetUserID":"","AmbassadorReply":false}],)"
                       R"("QuestData":{"QuestID":"q1"},"QuestsData":[],"QuestID":"q9","timestamp":1099511627776})");
    // Reading the written text and writing it again must change nothing.
    EXPECT_EQ(Written(ServerResponseData(written)), written);
}

TEST(ServerResponseData, TheFuzzSeedsAreRepliesOfEveryQueryAndRoundTrip) {
    const std::filesystem::path seeds = std::filesystem::path(SR2_FIXTURES_DIR) / "../fuzz/seeds/fuzz_server_reply";
    // Counts the seeds, since the loop would also pass without checking anything if the folder
    // were empty.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string name = entry.path().filename().string();
        const ServerResponseData reply(text.str());
        // One seed is expected to carry 201; every other file in the folder must carry 200,
        // including any added later.
        EXPECT_EQ(reply.code, name == "user_getfrienddata_none.json" ? 201 : 200) << name;
        const std::string written = Written(reply);
        // The written texts are compared with each other and not with the seed, whose spacing, key
        // order and unread members are not kept.
        EXPECT_EQ(Written(ServerResponseData(written)), written) << name;
        ++count;
    }
    EXPECT_GT(count, 0);
    // Returns the reply by unique_ptr. The temporary lives to the end of the statement that uses
    // it, so the payloads may be followed there but no pointer into them may be kept.
    const auto read = [&](const char* name) {
        std::ifstream file(seeds / name);
        std::stringstream text;
        text << file.rdbuf();
        return std::make_unique<ServerResponseData>(text.str());
    };
    EXPECT_EQ(read("user.json")->UserData->UserID, "u1");
    // Being valid requires ids, names, levels and a complete crest, so this one check covers most
    // of the kingdom's fields.
    EXPECT_TRUE(read("users_friends_getkingdomdata.json")->LeaderboardData->at(0).isValid());
    EXPECT_EQ(read("user_getfrienddata.json")->Friends->Friends.size(), 2u);
    EXPECT_EQ(read("user_getpresents.json")->Presents->size(), 2u);
    EXPECT_EQ(read("quest_started_by_player.json")->QuestData->Participants.size(), 2u);
    EXPECT_EQ(read("quest_started_by_friends.json")->QuestsData->size(), 2u);
    // This is the quest id of the reply itself, not the one inside a quest record.
    EXPECT_EQ(read("quest_start.json")->QuestID, "q19");
    EXPECT_EQ(read("ping.json")->timestamp, 1798416000);
}

}  // namespace
}  // namespace onlinetest
