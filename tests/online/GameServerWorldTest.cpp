// The loopback game server's starting world: the demo's file read and answered through the game's
// own REST client (the friends found by their social ids, their kingdoms, the presents, the running
// quest), and each kind of unusable file refused whole with its file and line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/GameServerWorld.h"
#include "online/ServerClientFixture.h"
#include "online/ServerResponseData.h"

namespace {

using testsupport::GameServerWorld;

// Loads a world into the fixture's loopback server and checks it from two sides: a good file
// through the queries the game's client sends, unusable texts through the loader's result and
// error. Each query goes through Ask, which steps frames until the callback has run, so a later
// query can use what an earlier one brought. The friends' query turns social ids into the server's
// ids, and the kingdom and quest queries then send those. The refusal test sends no query and
// looks at the server's own counts instead.
class GameServerWorldTest : public onlinetest::ServerClientTest {
protected:
    /// Sends one query and reads its reply (null for none) as it arrives.
    void Ask(const std::function<void(const ServerManager::ResponseCallback&)>& query,
             const std::function<void(const ServerResponseData*)>& read) {
        bool done = false;
        query([&](ServerResponseData* reply) {
            done = true;
            read(reply);
        });
        // Replies are delivered by frames, so waiting without stepping would never end in an
        // answer. The wait gives up after ten seconds; the check below then fails the test, as the
        // expectations inside read would otherwise be skipped unnoticed.
        stepUntil([&] { return done; });
        EXPECT_TRUE(done);
    }
};

TEST_F(GameServerWorldTest, TheDemosWorldAnswersTheGamesQueries) {
    std::string error;
    // Fatal, because every later expectation rests on the contents of this file.
    ASSERT_TRUE(GameServerWorld::Load(std::string(SR2_FIXTURES_DIR) + "/../../host/demo_server.json", mServer, error))
        << error;
    std::vector<std::string> ids, names;
    Ask(
        [](const ServerManager::ResponseCallback& cb) {
            client()->queryGetFriendsIds({"fb-demo-ansel", "fb-demo-berit", "fb-demo-corwin"}, {}, {}, cb);
        },
        [&](const ServerResponseData* reply) {
            // A failed ASSERT leaves only this lambda. The test itself goes on, and the later
            // queries are sent with whatever ids were gathered.
            ASSERT_TRUE(reply && reply->Friends);
            for (const ServerUserData& user : reply->Friends->Friends) {
                ids.push_back(user.UserID);
                names.push_back(user.Name);
            }
        });
    EXPECT_EQ(names, (std::vector<std::string>{"Ansel", "Berit", "Corwin"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"u2", "u3", "u4"})) << "the player is u1";

    Ask([&](const ServerManager::ResponseCallback& cb) { client()->queryGetKingdomData(ids, cb); },
        [&](const ServerResponseData* reply) {
            ASSERT_TRUE(reply && reply->LeaderboardData);
            // The size is asserted first because element 0 is read below.
            ASSERT_EQ(reply->LeaderboardData->size(), 3u);
            std::vector<int> levels;
            for (const ServerKingdomData& kingdom : *reply->LeaderboardData) {
                EXPECT_TRUE(kingdom.isValid()) << kingdom.Name;
                levels.push_back(kingdom.Level);
            }
            // The comparison is ordered: the ids were asked for as u2, u3, u4, so level 12 belongs
            // to u2, which the next line confirms for the first entry.
            EXPECT_EQ(levels, (std::vector<int>{12, 2, 1})) << "kingdoms of different levels";
            EXPECT_EQ((*reply->LeaderboardData)[0].UserID, "u2") << "the server's id";
        });

    Ask([](const ServerManager::ResponseCallback& cb) { client()->queryGetPresents("u1", cb); },
        [&](const ServerResponseData* reply) {
            ASSERT_TRUE(reply && reply->Presents);
            ASSERT_EQ(reply->Presents->size(), 2u);
            EXPECT_EQ((*reply->Presents)[0].SenderUserID, "u3");
            EXPECT_EQ((*reply->Presents)[1].SenderUserID, "u4");
        });

    Ask([&](const ServerManager::ResponseCallback& cb) { client()->queryGetQuestsStartedByUsers(ids, cb); },
        [&](const ServerResponseData* reply) {
            ASSERT_TRUE(reply && reply->QuestsData);
            // Three ids are asked about and one quest comes back: a friend who started none adds
            // no entry.
            ASSERT_EQ(reply->QuestsData->size(), 1u);
            const ServerQuestData& quest = reply->QuestsData->front();
            EXPECT_EQ(quest.QuestDefinitionID, 1);
            ASSERT_EQ(quest.Participants.size(), 2u) << "two played, spots free";
            EXPECT_EQ(quest.Participants[0].UserID, "u2");
            // The owner comes first, the same order the loader demands of a quest's participants
            // in the refusal cases below.
            EXPECT_TRUE(quest.Participants[0].IsOwner);
            EXPECT_EQ(quest.Participants[0].QuestProgress, 18);
            EXPECT_EQ(quest.Participants[1].QuestProgress, 9);
        });
}

TEST_F(GameServerWorldTest, AnUnusableWorldIsRefusedWholeWithItsFileAndLine) {
    struct Case {
        // Labels the case in a failure's trace.
        const char* what;
        const char* text;
        // Only the start of the expected message; the case that is not JSON stops after the line
        // number, leaving the parser's wording open.
        const char* error;
    };
    const Case cases[] = {
        {"not JSON", "{\n  \"users\": [\n    {\"name\": \"A\",}\n  ]\n}", "w.json:3: "},
        {"empty", "", "w.json:1: "},
        {"a list", "[]", "w.json:1: the world is not a JSON object"},
        {"unknown member", "{\n\"friends\": []}", "w.json:1: unknown member \"friends\""},
        {"users not a list", "{\"users\": {}}", "w.json:1: \"users\" is not a list"},
        {"no social id", "{\"users\": [\n\n  {\"name\": \"A\"}]}", "w.json:3: user \"A\" has no social id"},
        {"no name", "{\"users\": [\n  {\"facebook\": \"f\"}]}", "w.json:2: \"name\" must be a text, not empty"},
        {"twice", "{\"users\": [{\"name\": \"A\", \"facebook\": \"f\"},\n {\"name\": \"A\", \"facebook\": \"g\"}]}",
         "w.json:2: user \"A\" listed twice"},
        {"kingdom not an object", "{\"users\": [{\"name\": \"A\", \"facebook\": \"f\", \"kingdom\": 3}]}",
         "w.json:1: the kingdom is not an object"},
        {"present from nobody",
         "{\"users\": [{\"name\": \"A\", \"facebook\": \"f\"}],\n \"presents\": [\n {\"from\": \"B\", \"to\": \"A\"}]}",
         "w.json:3: no user \"B\""},
        {"quest without participants", "{\"quests\": [\n{\"definition\": 1, \"participants\": []}]}",
         "w.json:2: a quest without participants"},
        {"quest without definition", "{\"quests\": [{\"participants\": []}]}",
         "w.json:1: \"definition\" must be a whole number"},
        {"owner not first",
         "{\"users\": [{\"name\": \"A\", \"facebook\": \"f\"}],\n \"quests\": [{\"definition\": 1,\n"
         " \"participants\": [{\"user\": \"A\"}]}]}",
         "w.json:2: the first participant owns the quest"},
        {"progress not a number",
         "{\"users\": [{\"name\": \"A\", \"facebook\": \"f\"}], \"quests\": [{\"definition\": 1,\n"
         " \"participants\": [{\"user\": \"A\", \"owner\": true, \"progress\": \"x\"}]}]}",
         "w.json:2: \"progress\" must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(GameServerWorld::LoadText(c.text, "w.json", mServer, error));
        // Searching backwards from position 0 can match only there, so this tests that the message
        // starts with the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // All cases share one server that is never emptied, so a leftover would also show in the
        // cases after it. Users have no count here; the id given out at the end covers them, since
        // a kept user "A" from "owner not first" would already have taken u1.
        EXPECT_EQ(mServer.presentCount(), 0u) << "nothing added";
        EXPECT_EQ(mServer.questCount(), 0u);
    }
    std::string error;
    EXPECT_FALSE(GameServerWorld::Load("/nonexistent/world.json", mServer, error));
    // A file that cannot be read has no line to point at, so the number is 0.
    EXPECT_EQ(error, "/nonexistent/world.json:0: cannot be read");
    // Nothing of the refused files was added: the first user the server makes is still u1.
    EXPECT_EQ(mServer.addUser("f", "", "", "A"), "u1");
}

}  // namespace
