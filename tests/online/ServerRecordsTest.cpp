// The user, friends, present and kingdom records: what they read from outside JSON of every kind,
// what they write, and the text the requests are made of.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OnlineTestSupport.h"
#include "core/helpers/DebugHelper.h"
#include "online/ServerFriendsListData.h"
#include "online/ServerKingdomData.h"
#include "online/ServerPresentData.h"
#include "online/ServerUserData.h"

namespace onlinetest {
namespace {

// Three rules are independent of each other: an empty text is left out, the version depends on the
// flag, and the device depends on the token.
TEST(ServerUserData, WritesOnlyTheTextsThatAreSetAndTheDeviceOnlyWithAToken) {
    EXPECT_EQ(Written(ServerUserData()), "{}");

    // The expected texts are built with the same helper the record may use, so a wrong platform
    // name could match itself. The prefix check below therefore pins the start of the text on its
    // own.
    const std::string platform = DebugHelper::getPlatformString();
    const std::string version = platform + " " + DebugHelper::getVersionString();
    EXPECT_EQ(version.rfind("AndroidGoogle v. ", 0), 0u) << version;

    // The values stand in the order user id, Facebook, Game Center, Google Games, name, token,
    // version flag. The last case shows that a device is written even when the version is not.
    struct Case {
        const char* what;
        ServerUserData user;
        std::string written;
    } cases[] = {
        {"every member",
         {"u1", "fb", "gc", "gg", "Ann", "tok", true},
         R"({"UserID":"u1","FacebookID":"fb","GameCenterID":"gc","GoogleGamesID":"gg","Name":"Ann","AppVersion":")" +
             version + R"(","Device":{"OS":")" + platform + R"(","Token":"tok"}})"},
        {"no token: no device",
         {"u1", "", "", "", "Ann", "", true},
         R"({"UserID":"u1","Name":"Ann","AppVersion":")" + version + "\"}"},
        {"no app version",
         {"", "fb", "", "", "", "tok", false},
         R"({"FacebookID":"fb","Device":{"OS":")" + platform + R"(","Token":"tok"}})"},
    };
    // The comparison is on the exact text, so the order of the keys is checked too.
    for (const Case& c : cases) EXPECT_EQ(Written(c.user), c.written) << c.what;
}

// Token and flag are written out but not read back, so a reply cannot replace the ones the player
// holds.
TEST(ServerUserData, ReadsTheFiveTextsByTypeAndKeepsTokenAndFlag) {
    ServerUserData user("old", "", "", "", "Old name", "tok", true);
    // FacebookID is a number and GameCenterID is null; neither is turned into text. The device
    // carries the token "other", which must not displace "tok".
    user.Deserialize(Parse(R"({"UserID":"new","FacebookID":5,"GameCenterID":null,"GoogleGamesID":"gg",
                               "Name":"New","AppVersion":"x","Device":{"OS":"y","Token":"other"}})"));
    EXPECT_EQ(user.UserID, "new");
    EXPECT_EQ(user.FacebookID, "");
    EXPECT_EQ(user.GameCenterID, "");
    EXPECT_EQ(user.GoogleGamesID, "gg");
    EXPECT_EQ(user.Name, "New");
    EXPECT_EQ(user.Token, "tok");
    EXPECT_TRUE(user.IncludeAppVersion);

    ServerUserData kept("id", "", "", "", "", "", false);
    // A document that is no object leaves the record unchanged.
    kept.Deserialize(Parse("[1]"));
    EXPECT_EQ(kept.UserID, "id");
}

// The texts of the source are not checked afterwards, since a moved-from string has no specified
// content. The flag is a plain bool, so moving it leaves the source's value in place.
TEST(ServerUserData, MoveAssignmentTakesTheTextsAndCopiesTheFlag) {
    ServerUserData source("u", "f", "g", "gg", "n", "t", true);
    ServerUserData target;
    target = std::move(source);
    EXPECT_EQ(target, ServerUserData("u", "f", "g", "gg", "n", "t", true));
    EXPECT_TRUE(source.IncludeAppVersion);
}

// Unlike the user record, a present writes its empty texts and its false flag as well.
TEST(ServerPresentData, WritesEveryKeyAndAPresentFromSenderAndTargetHasNoId) {
    EXPECT_EQ(Written(ServerPresentData("s", "t", false)),
              R"({"PresentID":"","SenderUserID":"s","TargetUserID":"t","AmbassadorReply":false})");
    // The number 7 is not accepted as a text, nor the number 1 as true, so both fields stay at
    // their start values.
    const ServerPresentData read =
        Read<ServerPresentData>(R"({"PresentID":"p","SenderUserID":"s","TargetUserID":7,"AmbassadorReply":1})");
    EXPECT_EQ(read.PresentID, "p");
    EXPECT_EQ(read.TargetUserID, "");
    EXPECT_FALSE(read.AmbassadorReply);
    EXPECT_EQ(Read<ServerPresentData>(Written(read)), read);
}

// The list takes the array's length, and each element is read into the entry at the same index.
// The list starts with one entry, so the first read also shows it growing.
TEST(ServerFriendsListData, FollowsTheArrayAndKeepsEntriesOfTheWrongKind) {
    ServerFriendsListData list({ServerUserData("a", "", "", "", "", "", false)});
    list.Deserialize(Parse(R"({"Friends":[{"UserID":"x"},3,{"UserID":"z","Name":"Zed"}]})"));
    ASSERT_EQ(list.Friends.size(), 3u);
    EXPECT_EQ(list.Friends[0].UserID, "x");
    // The element 3 met a new entry, which therefore stays an empty user; it is not skipped, or
    // "z" would move to index 1.
    EXPECT_EQ(list.Friends[1].UserID, "");
    EXPECT_EQ(list.Friends[2].Name, "Zed");

    // An element of the wrong kind keeps the entry it meets.
    list.Deserialize(Parse(R"({"Friends":["x",{}]})"));
    // The list shrinks from three to two, and the text "x" leaves the first user as it was.
    ASSERT_EQ(list.Friends.size(), 2u);
    EXPECT_EQ(list.Friends[0].UserID, "x");

    // A missing key, null and an object all clear the list; the earlier friend must not remain.
    for (const char* notAnArray : {R"({})", R"({"Friends":null})", R"({"Friends":{"UserID":"x"}})"}) {
        ServerFriendsListData emptied({ServerUserData("a", "", "", "", "", "", false)});
        emptied.Deserialize(Parse(notAnArray));
        EXPECT_TRUE(emptied.Friends.empty()) << notAnArray;
    }

    // The key is written even for an empty list, and an empty user still takes its place as {}.
    EXPECT_EQ(Written(ServerFriendsListData()), R"({"Friends":[]})");
    EXPECT_EQ(Written(ServerFriendsListData({ServerUserData("a", "", "", "", "", "", false), ServerUserData()})),
              R"({"Friends":[{"UserID":"a"},{}]})");
}

// The request text is indented by four spaces, unlike the compact text of the other tests. Without
// a name the record is the root; with one, an outer object holds it under that name.
TEST(JSONHelperStringify, ARecordIsTheWholeDocumentOrTheOneMemberOfIt) {
    const ServerPresentData present("s", "t", true);
    EXPECT_EQ(JSONHelper::stringifySerializable(present),
              "{\n    \"PresentID\": \"\",\n    \"SenderUserID\": \"s\",\n    \"TargetUserID\": \"t\",\n"
              "    \"AmbassadorReply\": true\n}");
    EXPECT_EQ(JSONHelper::stringifySerializable(ServerUserData("u", "", "", "", "", "", false), "UserData"),
              "{\n    \"UserData\": {\n        \"UserID\": \"u\"\n    }\n}");
    // An object without members stays on one line, with no break between its braces.
    EXPECT_EQ(JSONHelper::stringifySerializable(ServerUserData()), "{}");
}

// Every key is present even when nothing is known. The score starts at 0, whereas levels, counters
// and the nickname start at -1.
const char* const kEmptyKingdom =
    R"({"UserID":"","Name":"","IsMale":false,"Score":0,"Level":-1,"KingdomLevel":-1,"VillagesCount":-1,)"
    R"("BuildingsCount":-1,"WorkersCount":-1,"GoldCount":-1,"RunesCount":-1,"ResourcesCount":-1,"ToolsCount":-1,)"
    R"("PlayerNicknameID":-1,"KingdomName":"","CrestDescription":[],"Puzzles":[],"Achievements":[],)"
    R"("Collections":[],"Badges":[]})";

// Every field differs from its default, so one that a copy or a round trip loses shows up as a
// difference. Each call builds a new record, which lets tests change one and compare it with a
// second. The tests below rely on the exact values, so changing them here means changing those
// tests too.
ServerKingdomData FullKingdom() {
    ServerKingdomData k;
    k.UserID = "u7";
    k.Name = "Ann";
    k.IsMale = true;
    k.Score = 120;
    k.Level = 9;
    k.KingdomLevel = 4;
    k.VillagesCount = 3;
    k.BuildingsCount = 40;
    k.WorkersCount = 12;
    k.GoldCount = 500;
    k.RunesCount = 7;
    k.ResourcesCount = 88;
    k.ToolsCount = 2;
    k.PlayerNicknameID = 5;
    k.KingdomName = "Hollowmere";
    // Three texts make a complete crest; with any other number used in these tests the record is
    // not valid.
    k.CrestDescription = {"1,2,3", "grass.png", "4,5,6"};
    k.Puzzles = {1, 4, 9};
    k.Achievements = {100, 101};
    // The second collection has no items, so an empty inner list is part of the round trip too.
    k.Collections = {ServerCollectionData(2, {1, 0, 1, 0, 0}), ServerCollectionData(5, {})};
    k.Badges = {ServerBadgeData(300, 14)};
    return k;
}

TEST(ServerKingdomData, AnEmptyRecordWritesAllTwentyKeysWithTheirDefaults) {
    EXPECT_EQ(Written(ServerKingdomData()), kEmptyKingdom);
}

TEST(ServerKingdomData, ARoundTripGivesARecordEqualInEveryField) {
    const ServerKingdomData full = FullKingdom();
    EXPECT_EQ(Read<ServerKingdomData>(Written(full)), full);
    // The default record goes through as well, which shows that -1 and the empty lists are read
    // back as written.
    EXPECT_EQ(Read<ServerKingdomData>(Written(ServerKingdomData())), ServerKingdomData());
    EXPECT_TRUE(full.isValid());
}

TEST(ServerKingdomData, CopiesAreDeepAndSelfAssignmentChangesNothing) {
    ServerKingdomData original = FullKingdom();
    ServerKingdomData copy(original);
    // Changes one text and one item inside a nested list. If copies shared either list, the
    // original would no longer equal a fresh record.
    copy.CrestDescription[0] = "9,9,9";
    copy.Collections[0].Items[0] = 0;
    EXPECT_EQ(original, FullKingdom());
    // Through the reference both sides of the assignment are the same object. An assignment that
    // cleared its lists before copying would lose them here.
    ServerKingdomData& self = original;
    original = self;
    EXPECT_EQ(original, FullKingdom());
}

// Each value is tried on three numbers, the flag and the user id at once, and none may change its
// field. 8589934592 is 2 to the power of 33: a whole number, but too large for 32 bits.
TEST(ServerKingdomData, MembersOfTheWrongTypeKeepTheField) {
    for (const char* value : {R"("5")", "5.5", "8589934592", "null", "true", "[]"}) {
        ServerKingdomData k = FullKingdom();
        // Two values would be of the right type for one of the members, so they are swapped there:
        // the flag gets 0 instead of true, and the user id gets the number 5 instead of the text.
        const std::string text = std::string(R"({"Score":)") + value + R"(,"Level":)" + value + R"(,"ToolsCount":)" +
                                 value + R"(,"IsMale":)" + (std::string(value) == "true" ? "0" : value) +
                                 R"(,"UserID":)" + (std::string(value) == R"("5")" ? "5" : value) + "}";
        k.Deserialize(Parse(text));
        EXPECT_EQ(k.Score, 120) << text;
        EXPECT_EQ(k.Level, 9) << text;
        EXPECT_EQ(k.ToolsCount, 2) << text;
        EXPECT_TRUE(k.IsMale) << text;
        EXPECT_EQ(k.UserID, "u7") << text;
    }
    ServerKingdomData k = FullKingdom();
    // Both ends of the 32-bit range are accepted, and false is taken as a real value rather than
    // as a missing one.
    k.Deserialize(Parse(R"({"Score":-2147483648,"Level":2147483647,"IsMale":false})"));
    EXPECT_EQ(k.Score, INT32_MIN);
    EXPECT_EQ(k.Level, INT32_MAX);
    EXPECT_FALSE(k.IsMale);

    ServerKingdomData untouched = FullKingdom();
    // A root that is no object changes nothing, not even the lists, which an object without their
    // keys would clear.
    untouched.Deserialize(Parse(R"(["UserID"])"));
    EXPECT_EQ(untouched, FullKingdom());
}

TEST(ServerKingdomData, ListsFollowTheirArraysElementByElement) {
    ServerKingdomData k = FullKingdom();
    // The first collection shrinks from five items to two: 1 is read and "y" keeps the 0 already
    // there. The element 5 leaves the second collection alone, and the third is new, so its id is
    // 0. Badges is no array and is cleared.
    k.Deserialize(Parse(R"({"Puzzles":[3,"x",7],"Achievements":[1.5,2],"CrestDescription":["a",1],)"
                        R"("Collections":[{"CollectionID":4,"Items":[1,"y"]},5,{"Items":{}}],)"
                        R"("Badges":{}})"));
    // Entries the array meets keep what they held; new ones start at 0.
    EXPECT_EQ(k.Puzzles, (std::vector<int32_t>{3, 4, 7}));
    // The same array read into a new record gives 0 in the middle, where the full kingdom kept its
    // 4.
    EXPECT_EQ(Read<ServerKingdomData>(R"({"Puzzles":[3,"x",7]})").Puzzles, (std::vector<int32_t>{3, 0, 7}));
    EXPECT_EQ(k.Achievements, (std::vector<int32_t>{100, 2}));
    // The crest shrinks to two texts, which is why the record is no longer valid further down.
    EXPECT_EQ(k.CrestDescription, (std::vector<std::string>{"a", "grass.png"}));
    ASSERT_EQ(k.Collections.size(), 3u);
    EXPECT_EQ(k.Collections[0], ServerCollectionData(4, {1, 0}));
    EXPECT_EQ(k.Collections[1], ServerCollectionData(5, {}));
    EXPECT_EQ(k.Collections[2], ServerCollectionData(0, {}));
    EXPECT_TRUE(k.Badges.empty());
    EXPECT_FALSE(k.isValid());

    ServerKingdomData noCrest = FullKingdom();
    // An object without the list keys empties the lists. Without its crest the record is not
    // valid, although its name was read.
    noCrest.Deserialize(Parse(R"({"Name":"Bea"})"));
    EXPECT_TRUE(noCrest.CrestDescription.empty());
    EXPECT_TRUE(noCrest.Puzzles.empty());
    EXPECT_EQ(noCrest.Name, "Bea");
    EXPECT_FALSE(noCrest.isValid());
}

// Every case but the first makes one change to a valid kingdom, so a failure points to a single
// rule. Level 0 is a known level and passes; -1 means unknown and fails.
TEST(ServerKingdomData, ValidityNeedsIdsNamesLevelsAndACompleteCrest) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because none of the lambdas captures anything.
        void (*change)(ServerKingdomData&);
        bool valid;
    } cases[] = {
        {"full", [](ServerKingdomData&) {}, true},
        {"no user id", [](ServerKingdomData& k) { k.UserID.clear(); }, false},
        {"no name", [](ServerKingdomData& k) { k.Name.clear(); }, false},
        {"no kingdom name", [](ServerKingdomData& k) { k.KingdomName.clear(); }, false},
        {"negative score", [](ServerKingdomData& k) { k.Score = -1; }, false},
        {"level 0", [](ServerKingdomData& k) { k.Level = 0; }, true},
        {"no level", [](ServerKingdomData& k) { k.Level = -1; }, false},
        {"no kingdom level", [](ServerKingdomData& k) { k.KingdomLevel = -1; }, false},
        {"four crest texts", [](ServerKingdomData& k) { k.CrestDescription.push_back("x"); }, false},
        {"other counters unknown", [](ServerKingdomData& k) { k.GoldCount = k.ToolsCount = -1; }, true},
    };
    for (const Case& c : cases) {
        // A new kingdom for each case keeps the changes from adding up.
        ServerKingdomData k = FullKingdom();
        c.change(k);
        EXPECT_EQ(k.isValid(), c.valid) << c.what;
    }
}

}  // namespace
}  // namespace onlinetest
