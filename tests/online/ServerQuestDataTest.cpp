// The royal-quest records: their JSON (a wire and a save format), the queries of the quest screens
// (podium, shares, free spots, success), the state a running quest moves to, and the merge of the
// server's copy with the local one.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "OnlineTestSupport.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "online/ServerQuestData.h"
#include "quests/RoyalQuestDefinition.h"

namespace onlinetest {
namespace {

using Participant = ServerQuestParticipantData;

// The argument order differs from the constructor's: owner comes last here but second there. No
// kingdom is given, so two participants built here with the same values compare equal.
Participant P(const std::string& id, int progress, bool reported = false, bool collected = false, bool owner = false) {
    return Participant(id, owner, progress, reported, collected, nullptr);
}

// The default definition 1 is the one whose goal is 100 in QuestGoalTest. Cases that need no goal,
// or an unknown definition, pass 3 or 77 instead.
ServerQuestData Quest(const std::string& id, ServerQuestState state, std::vector<Participant> participants,
                      int definition = 1) {
    return ServerQuestData(id, definition, state, std::move(participants));
}

// Keeps the stored order, so comparing the result checks the order of the participants as well as
// who they are.
std::vector<std::string> Ids(const ServerQuestData& quest) {
    std::vector<std::string> ids;
    for (const Participant& p : quest.Participants) ids.push_back(p.UserID);
    return ids;
}

/// Definition 1 has a goal of 100, definition 2 a goal of 0, definition 3 none.
class QuestGoalTest : public ::testing::Test {
protected:
    // Loads three definitions into the global Config, then hangs the goals on them by pointer.
    // Definition 3 gets no goal, and 77, used in the cases below, is an id that is not loaded at
    // all.
    void SetUp() override {
        Config* config = Config::Create();
        std::string rows;
        // The rows differ only in their first two columns: id 1 gives "1,4,...", id 2 "2,5,..."
        // and id 3 "3,6,...".
        for (int id : {1, 2, 3})
            rows += std::to_string(id) + "," + std::to_string(id + 3) +
                    ",5,2,5,1,3,-1,4,4,4,4,20,10,0,5,0,12,8,2,3,0,100\n";
        DataFile file("Config/social_quests.csv", "header\n" + rows, CellRule::kCollapseRuns);
        config->LoadRoyalQuestsDefinitions(file);
        mGoal.miObjectiveCount = 100;
        mZeroGoal.miObjectiveCount = 0;
        // The definition points at the fixture's own member, so a test that changes mGoal
        // afterwards changes the goal every quest of definition 1 is measured against.
        config->GetRoyalQuestDefinitionByID(1)->mpGoalChallenge = &mGoal;
        config->GetRoyalQuestDefinitionByID(2)->mpGoalChallenge = &mZeroGoal;
    }
    // Runs before the fixture's members are destroyed, so the loaded definitions are gone before
    // the goals they point to.
    void TearDown() override { Config::Cleanup(); }

    ChallengeDefinition mGoal;
    ChallengeDefinition mZeroGoal;
};

// Covers both directions for a quest and for the request that changes one. Unset means an empty
// text or -1, and such members are left out of the JSON.
TEST(ServerQuestJson, WritesOnlyWhatIsSetAndReadsBackEqual) {
    EXPECT_EQ(Written(ServerQuestData()), "{}");
    // A definition alone is written without a state or an empty participant list.
    EXPECT_EQ(Written(ServerQuestData(7)), R"({"QuestDefinitionID":7})");
    ServerKingdomData kingdom;
    kingdom.UserID = "a";
    kingdom.Puzzles = {4};
    const ServerQuestData quest("q1", 3, kServerQuestStateRunning,
                                {Participant("a", true, 12, true, false, kingdom), P("b", -1)});
    const std::string written = Written(quest);
    // rfind with position 0 returns 0 only if the text starts with this prefix. It fixes the key
    // order and the state as the number 1; the rest of the document is covered by the round trip
    // that follows.
    EXPECT_EQ(written.rfind(R"({"QuestID":"q1","QuestDefinitionID":3,"QuestState":1,"Participants":[{"UserID":"a",)"
                            R"("IsOwner":true,"QuestProgress":12,"ProgressUpdated":true,"RewardCollected":false,)"
                            R"("KingdomData":{"UserID":"a",)",
                            0),
              0u)
        << written;
    EXPECT_EQ(Read<ServerQuestData>(written), quest);

    // The empty quest id and the progress of -1 both disappear. The next case keeps those two and
    // drops the definition of -1.
    EXPECT_EQ(Written(ServerManipulateQuestData("u", "", -1, 4)), R"({"UserID":"u","QuestDefinitionID":4})");
    EXPECT_EQ(Written(ServerManipulateQuestData("u", "q", 30, -1)),
              R"({"UserID":"u","QuestID":"q","QuestProgress":30})");
    // A number for the quest id and a fraction for the progress are not converted: both fields
    // stay at their start values. The definition after them is still read, so one bad member does
    // not stop the others.
    const ServerManipulateQuestData read =
        Read<ServerManipulateQuestData>(R"({"UserID":"u","QuestID":5,"QuestProgress":2.5,"QuestDefinitionID":9})");
    EXPECT_EQ(read.UserID, "u");
    EXPECT_EQ(read.QuestID, "");
    EXPECT_EQ(read.QuestProgress, -1);
    EXPECT_EQ(read.QuestDefinitionID, 9);
}

TEST(ServerQuestJson, ParticipantsFollowTheArrayAndTheKingdomIsReadWhenPresent) {
    ServerQuestData quest = Quest("q", kServerQuestStateRunning, {P("a", 5), P("b", 6)});
    // The list takes the length of the array and each element is read into the entry at its index.
    // The 7 is no object and leaves "a" alone, the second element turns "b" into "c", and {} adds
    // a third entry with an empty id. The state is given as text and therefore ignored.
    quest.Deserialize(Parse(R"({"QuestState":"2","Participants":[7,{"UserID":"c","QuestProgress":9},{}]})"));
    EXPECT_EQ(quest.QuestState, kServerQuestStateRunning);
    EXPECT_EQ(Ids(quest), (std::vector<std::string>{"a", "c", ""}));
    EXPECT_EQ(quest.Participants[1].QuestProgress, 9);
    // A member that is present but not an array counts as an empty one and clears the list.
    quest.Deserialize(Parse(R"({"Participants":{}})"));
    EXPECT_TRUE(quest.Participants.empty());

    ServerKingdomData kingdom;
    kingdom.Name = "kept";
    // With no KingdomData key the participant keeps the kingdom it had, while its progress goes
    // from 1 to 4.
    Participant p("a", false, 1, false, false, kingdom);
    p.Deserialize(Parse(R"({"QuestProgress":4})"));
    EXPECT_EQ(p.KingdomData.Name, "kept");
    EXPECT_EQ(p.QuestProgress, 4);
    // Once the key is present the old kingdom is dropped, even for null, a number or an object
    // without a usable member. The name "kept" must not survive in any of the three.
    for (const char* value : {"null", "3", R"({"Score":"x"})"}) {
        Participant q("a", false, 1, false, false, kingdom);
        q.Deserialize(Parse(std::string(R"({"KingdomData":)") + value + "}"));
        EXPECT_EQ(q.KingdomData, ServerKingdomData()) << value;
    }
    Participant r("a", false, 1, false, false, kingdom);
    r.Deserialize(Parse(R"({"KingdomData":{"Name":"new"}})"));
    EXPECT_EQ(r.KingdomData.Name, "new");
}

// Each quest is refreshed once and then asked for its state and its success. Only a running quest
// may move, and only to finished.
TEST_F(QuestGoalTest, ARunningQuestFinishesAtItsGoalOrWhenEverySpotHasReported) {
    struct Case {
        const char* what;
        ServerQuestData quest;
        ServerQuestState after;
        bool success;
    } cases[] = {
        {"goal reached", Quest("q", kServerQuestStateRunning, {P("a", 60), P("b", 40)}), kServerQuestStateFinished,
         true},
        {"below the goal", Quest("q", kServerQuestStateRunning, {P("a", 60, true), P("b", 39, true)}),
         kServerQuestStateRunning, false},
        {"five reported below the goal",
         Quest("q", kServerQuestStateRunning,
               {P("a", 1, true), P("b", 1, true), P("c", 1, true), P("d", 1, true), P("e", 1, true)}),
         kServerQuestStateFinished, false},
        {"four reported",
         Quest("q", kServerQuestStateRunning, {P("a", 1, true), P("b", 1, true), P("c", 1, true), P("d", 1, true)}),
         kServerQuestStateRunning, false},
        {"finished stays", Quest("q", kServerQuestStateFinished, {P("a", 1)}), kServerQuestStateFinished, false},
        {"abandoned stays", Quest("q", kServerQuestStateAbandoned, {P("a", 500)}), kServerQuestStateAbandoned, false},
        {"not set stays", Quest("q", kServerQuestStateNotSet, {P("a", 500)}), kServerQuestStateNotSet, false},
        {"unknown definition stays running", Quest("q", kServerQuestStateRunning, {P("a", 500)}, 77),
         kServerQuestStateRunning, false},
        {"no goal stays running", Quest("q", kServerQuestStateRunning, {P("a", 500)}, 3), kServerQuestStateRunning,
         false},
    };
    // Taken by non-const reference because RefreshQuestState changes the quest itself. 60 + 40
    // meets the goal of 100, while 60 + 39 = 99 keeps running although both have reported. Five
    // reports fill every spot and finish the quest at a total of 5, without success; four leave
    // one spot open.
    for (Case& c : cases) {
        c.quest.RefreshQuestState();
        EXPECT_EQ(c.quest.QuestState, c.after) << c.what;
        EXPECT_EQ(c.quest.IsQuestFinishedWithSuccess(), c.success) << c.what;
        // An abandoned quest also counts as finished here, although it can be no success.
        EXPECT_EQ(c.quest.IsQuestFinished(),
                  c.after == kServerQuestStateFinished || c.after == kServerQuestStateAbandoned)
            << c.what;
    }
    // Success is judged on the total as stored, for a finished quest only.
    EXPECT_TRUE(Quest("q", kServerQuestStateFinished, {P("a", 101), P("b", -1)}).IsQuestFinishedWithSuccess());
    // A progress of -1 is part of the sum: 101 - 1 = 100 still meets the goal in the line above,
    // 100 - 1 = 99 misses it.
    EXPECT_FALSE(Quest("q", kServerQuestStateFinished, {P("a", 100), P("b", -1)}).IsQuestFinishedWithSuccess());
}

// The share is the percentage of the goal, not of the quest's total. 1 of 3 is 33.3 and becomes
// 34; -1 of 3 is -33.3 and rounds up to -33. 3 of 5 gives 61 because 0.6 in single precision lies
// slightly above 0.6, so the product lands just over 60; doing the sum in double or in integers
// would change that result. Results beyond the range of int stop at INT_MAX or INT_MIN.
TEST_F(QuestGoalTest, AParticipantsShareIsInSinglePrecisionRoundedUp) {
    struct Case {
        int progress;
        int goal;
        int definition;
        int share;
    } cases[] = {
        {1, 3, 1, 34}, {3, 5, 1, 61},   {-1, 3, 1, -33},  {50, 100, 1, 50},         {0, 7, 1, 0},
        {5, 0, 2, -1}, {5, 100, 3, -1}, {5, 100, 77, -1}, {INT_MAX, 1, 1, INT_MAX}, {INT_MIN, 1, 1, INT_MIN},
    };
    for (const Case& c : cases) {
        // Definition 1 points at mGoal, so this sets its goal for the next quest. Definitions 2, 3
        // and 77 are not affected: a goal of 0, no goal and no definition all give -1.
        mGoal.miObjectiveCount = c.goal;
        const ServerQuestData quest = Quest("q", kServerQuestStateRunning, {P("a", c.progress)}, c.definition);
        EXPECT_EQ(quest.CalculateParticipantProgress("a"), c.share)
            << c.progress << " of " << c.goal << " (definition " << c.definition << ")";
        // An id that takes no part gives -1 whatever the goal is.
        EXPECT_EQ(quest.CalculateParticipantProgress("b"), -1);
    }
}

// Places run from the highest progress down, and equal progress shares one place. Inside a place
// the stored order is kept, so "c" stands before "b" at 30.
TEST(ServerQuestQueries, ThePodiumGroupsEqualProgress) {
    ServerQuestData quest = Quest("q", kServerQuestStateRunning, {P("c", 30), P("d", 10), P("a", 50), P("b", 30)});
    std::vector<std::vector<std::string>> places;
    // The podium holds pointers, so the ids are copied out to compare places by value.
    for (const auto& place : quest.GetParticipatsSortedByProgress()) {
        places.emplace_back();
        for (const Participant* p : place) places.back().push_back(p->UserID);
    }
    EXPECT_EQ(places, (std::vector<std::vector<std::string>>{{"a"}, {"c", "b"}, {"d"}}));
    EXPECT_TRUE(ServerQuestData().GetParticipatsSortedByProgress().empty());
    // The addresses are compared: the result points into the quest's own list and not at copies.
    // Such pointers must not be kept across a change that makes the vector reallocate.
    EXPECT_EQ(quest.GetParticipants().at(1), &quest.Participants[1]);
}

TEST(ServerQuestQueries, LookupsSpotsAndParticipantChanges) {
    ServerQuestData quest =
        Quest("q", kServerQuestStateRunning, {P("a", 5, true), P("b", 3, false, false, true), P("c", 1)});
    // The owner is found by its flag, not by its position: "b" is second in the list. The lookup
    // gives the stored entry itself, and null when there is no owner.
    EXPECT_EQ(quest.GetOwnerData(), &quest.Participants[1]);
    EXPECT_EQ(ServerQuestData().GetOwnerData(), nullptr);
    EXPECT_EQ(quest.GetParticipantData("c"), &quest.Participants[2]);
    // Ids are matched exactly, upper and lower case included.
    EXPECT_EQ(quest.GetParticipantData("C"), nullptr);
    // Having played means having reported. "b" has a progress of 3 but no report, so it has not
    // played, and neither has an unknown user.
    EXPECT_TRUE(quest.HasUserPlayedThisQuest("a"));
    EXPECT_FALSE(quest.HasUserPlayedThisQuest("b"));
    EXPECT_FALSE(quest.HasUserPlayedThisQuest("z"));
    // Three of the five spots are taken, so a newcomer fits. "a" gets false because it already
    // holds a spot, not because the quest is full.
    EXPECT_TRUE(quest.GetHasFreeSpotForUser("z"));
    EXPECT_FALSE(quest.GetHasFreeSpotForUser("a"));
    EXPECT_EQ(quest.CalculateTotalProgress(), 9);

    // A participant whose id is already listed is neither added again nor updated: "a" keeps its
    // progress of 5 and its report.
    quest.AddQuestParticipant(P("a", 99, false, true));
    EXPECT_EQ(quest.Participants.size(), 3u);
    EXPECT_EQ(quest.Participants[0], P("a", 5, true));
    quest.AddQuestParticipant(P("d", 2));
    quest.AddQuestParticipant(P("e", 2));
    EXPECT_EQ(Ids(quest), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // With "d" and "e" added all five spots are taken, so "z", who fitted before, is now refused.
    EXPECT_FALSE(quest.GetHasFreeSpotForUser("z"));
    // The limit is the caller's to keep.
    quest.AddQuestParticipant(P("f", 2));
    EXPECT_EQ(quest.Participants.size(), 6u);

    // The change is added to the stored progress: 1 + 10 = 11. Adding INT_MAX to that stops at
    // INT_MAX instead of wrapping to a negative number.
    quest.ChangeProgressForUser("c", 10);
    quest.ChangeProgressForUser("c", INT_MAX);
    EXPECT_EQ(quest.Participants[2].QuestProgress, INT_MAX);
    // The total is limited in the same way: the other five participants add 14 on top of INT_MAX.
    EXPECT_EQ(quest.CalculateTotalProgress(), INT_MAX);
    // Each setter touches only the named user, so "a" remains uncollected.
    quest.SetProgressUpdatedForUser("b", true);
    quest.SetRewardCollectedForUser("b", true);
    EXPECT_TRUE(quest.Participants[1].ProgressUpdated && quest.Participants[1].RewardCollected);
    EXPECT_FALSE(quest.Participants[0].RewardCollected);
}

// Copies with the same quest id are combined field by field. Finished wins over abandoned on
// either side, and both win over running.
TEST(ServerQuestMerge, TwoCopiesOfOneQuestTakeTheLaterStateAndMergeParticipants) {
    struct StateCase {
        ServerQuestState first, second, merged;
    } states[] = {
        {kServerQuestStateRunning, kServerQuestStateFinished, kServerQuestStateFinished},
        {kServerQuestStateRunning, kServerQuestStateAbandoned, kServerQuestStateAbandoned},
        {kServerQuestStateAbandoned, kServerQuestStateFinished, kServerQuestStateFinished},
        {kServerQuestStateFinished, kServerQuestStateAbandoned, kServerQuestStateFinished},
        {kServerQuestStateNotSet, kServerQuestStateRunning, kServerQuestStateRunning},
    };
    // The participant lists are empty so that the state alone is compared.
    for (const StateCase& c : states) {
        ServerQuestData merged;
        merged.Merge(Quest("q", c.first, {}), Quest("q", c.second, {}));
        EXPECT_EQ(merged.QuestState, c.merged) << c.first << " and " << c.second;
    }

    // The first copy has neither an id nor a definition, so both come from the second.
    ServerQuestData ids;
    ids.Merge(ServerQuestData("", -1, kServerQuestStateRunning, {}),
              ServerQuestData("q2", 6, kServerQuestStateNotSet, {}));
    EXPECT_EQ(ids.QuestID, "q2");
    EXPECT_EQ(ids.QuestDefinitionID, 6);

    // The second list is longer: it is taken as it is, the first copy's report included.
    const ServerQuestData longerSecond = Quest("q", kServerQuestStateRunning, {P("a", 15), P("b", 4)});
    // The same target is used for two merges in a row; the second result must hold nothing of the
    // first.
    ServerQuestData merged;
    merged.Merge(Quest("q", kServerQuestStateRunning, {P("a", 10, true)}), longerSecond);
    EXPECT_EQ(merged.Participants, longerSecond.Participants);

    // Here the first list is the longer one and the entries are merged: "a" gets the higher
    // progress, 15, and the report from the second copy, while "b" has no counterpart and keeps
    // its collected reward.
    merged.Merge(Quest("q", kServerQuestStateRunning, {P("a", 10), P("b", 4, false, true)}),
                 Quest("q", kServerQuestStateRunning, {P("a", 15, true)}));
    EXPECT_EQ(merged.Participants, (std::vector<Participant>{P("a", 15, true), P("b", 4, false, true)}));

    // Merging into one of its own copies.
    ServerQuestData self = Quest("q", kServerQuestStateRunning, {P("a", 1)});
    // Target and first argument are one object, so Merge may not overwrite a field it still has to
    // read. The expected result is the same as with a separate target.
    self.Merge(self, Quest("q", kServerQuestStateFinished, {P("a", 8, true)}));
    EXPECT_EQ(self, Quest("q", kServerQuestStateFinished, {P("a", 8, true)}));
}

TEST(ServerQuestMerge, ParticipantsKeepTheFirstsIdentityAndTheHigherProgress) {
    ServerKingdomData first;
    first.Name = "first";
    ServerKingdomData second;
    second.Name = "second";
    Participant merged;
    // The ids differ on purpose: id, owner flag and kingdom come from the first even then. The
    // progress is the higher of 3 and 9, and each flag is set if either side has it.
    merged.Merge(Participant("a", true, 3, false, true, first), Participant("b", false, 9, true, false, second));
    EXPECT_EQ(merged, Participant("a", true, 9, true, true, first));
}

// Quests with different ids are never mixed: one is taken whole. A running quest the player has
// not reported in goes before a finished one with an uncollected reward, and when both quests
// qualify equally, or neither does, the first is taken.
TEST(ServerQuestMerge, OfTwoDifferentQuestsThePlayersOpenOneIsTaken) {
    // Without the royal-quests manager the player takes part under the empty id.
    const std::string me;
    struct Case {
        const char* what;
        ServerQuestData first, second;
        bool takesFirst;
    } cases[] = {
        {"first running and unplayed", Quest("A", kServerQuestStateRunning, {P(me, 1)}),
         Quest("B", kServerQuestStateRunning, {P(me, 1)}), true},
        {"second unplayed before first uncollected", Quest("A", kServerQuestStateFinished, {P(me, 5, true)}),
         Quest("B", kServerQuestStateRunning, {P(me, 0)}), false},
        {"first finished uncollected", Quest("A", kServerQuestStateFinished, {P(me, 5, true)}),
         Quest("B", kServerQuestStateRunning, {P(me, 0, true)}), true},
        {"second finished uncollected", Quest("A", kServerQuestStateFinished, {P(me, 5, true, true)}),
         Quest("B", kServerQuestStateFinished, {P(me, 5, true)}), false},
        {"first abandoned uncollected", Quest("A", kServerQuestStateAbandoned, {P(me, 5)}),
         Quest("B", kServerQuestStateAbandoned, {P(me, 5)}), true},
        {"second abandoned uncollected", Quest("A", kServerQuestStateAbandoned, {P(me, 5, false, true)}),
         Quest("B", kServerQuestStateAbandoned, {P(me, 5)}), false},
        {"second abandoned collected", Quest("A", kServerQuestStateFinished, {P(me, 5, false, true)}),
         Quest("B", kServerQuestStateAbandoned, {P(me, 5, false, true)}), true},
        {"player in neither", Quest("A", kServerQuestStateRunning, {P("x", 1)}),
         Quest("B", kServerQuestStateRunning, {P("y", 1)}), true},
    };
    for (const Case& c : cases) {
        ServerQuestData merged;
        merged.Merge(c.first, c.second);
        // Comparing the whole quest also shows that no participant or flag of the other one
        // slipped in.
        EXPECT_EQ(merged, c.takesFirst ? c.first : c.second) << c.what;
    }
}

TEST(ServerQuestFakes, FakeQuestsDrawTheirIdsFromThe48BitGenerator) {
    // The generator is process-wide: its state is put back at the end.
    unsigned short start[3] = {0x330E, 7, 0};  // as srand48(7)
    // seed48 installs the new state and returns a pointer to an internal buffer with the old one.
    const unsigned short* previous = seed48(start);
    // The old state is copied at once, because the next seed48 call reuses that buffer.
    unsigned short saved[3] = {previous[0], previous[1], previous[2]};
    const auto quest = ServerQuestData::createFakeData(4, kServerQuestStateRunning, nullptr);
    // Replays the sequence from the same seed. From here the draws must follow the order in which
    // the fake quest made them: first the quest id, then the number of participants, then one id
    // for each participant.
    srand48(7);
    const std::string id = std::to_string(lrand48() % 1000);
    // The remainder is 0 to 2, so a fake quest has two to four participants.
    const long count = 2 + lrand48() % 3;
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->QuestID, id);
    EXPECT_EQ(quest->QuestDefinitionID, 4);
    ASSERT_EQ(static_cast<long>(quest->Participants.size()), count);
    // Each pass draws exactly one number; another draw in this loop would shift all the ids after
    // it. Only the first participant is the owner.
    for (size_t i = 0; i < quest->Participants.size(); ++i) {
        const Participant& p = quest->Participants[i];
        EXPECT_EQ(p.IsOwner, i == 0);
        EXPECT_TRUE(p.ProgressUpdated && p.RewardCollected);
        EXPECT_EQ(p.QuestProgress, -1);
        EXPECT_EQ(p.UserID, std::to_string(lrand48() % 1000));
    }
    // A given list is used as it is, in place of drawn participants.
    const std::vector<Participant> given = {P("a", 1)};
    EXPECT_EQ(ServerQuestData::createFakeData(5, kServerQuestStateFinished, &given)->Participants, given);
    seed48(saved);
}

}  // namespace
}  // namespace onlinetest
