// The royal quests against the loopback game server: the offers rolled from the enabled
// definitions, the server's own and friends' quests turned into the list the player sees, the
// requests sent again while the server is behind, the random picks, and each quest's life on this
// device from start or join to its reward.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "core/events/ActionIntBoolData.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventChangeChallangeTier.h"
#include "core/events/VRNEventListener.h"
#include "data/ChallengeDefinition.h"
#include "data/DataFile.h"
#include "modes/scene/BoardSceneEvents.h"
#include "notifications/NotificationEvents.h"
#include "online/ServerDataFixture.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestProgressData.h"
#include "quests/RoyalQuestsManager.h"

namespace {

using Participant = ServerQuestParticipantData;
using ServerQuest = testsupport::LoopbackGameServer::Quest;
using ServerParticipant = testsupport::LoopbackGameServer::Participant;

// Plays royal quests through ChallengeManager and its quests manager against a loopback game
// server, with six made-up definitions and their goals. Tests place quests on the server, in the
// online cache or straight into the manager, then refresh, start, join, abandon or leave the
// board. The manager joins the server's view with the records of this device into the list the
// player sees. What the server lacks waits in the cache's queue until it is delivered, so tests
// read that queue, the exchanges received and the server's own copy. Each test builds the hub
// anew, and a few do so again midway to drop its state.
constexpr const char* kPlayer = "me";

// The defaults describe a participant who has joined and neither played nor collected. `played` is
// what the data calls ProgressUpdated; it is separate from the progress, which may be above 0
// before it has been reported.
Participant P(const std::string& id, bool owner, int32_t progress = 0, bool played = false, bool collected = false) {
    return Participant(id, owner, progress, played, collected, nullptr);
}

ServerQuestData Q(const std::string& id, int definition, ServerQuestState state,
                  std::vector<Participant> participants) {
    return ServerQuestData(id, definition, state, std::move(participants));
}

/// The events the manager sends, with their payloads.
class Sent : public VRNEventListener {
public:
    // Registers on construction, so events sent earlier are not recorded. Tests create it just
    // before the step whose events they check.
    Sent() { RegisterEvents(); }
    // Sorts by payload type and not by event id: a finished quest becomes "id won" or "id lost", a
    // reward the pair of definition id and success. The name is noted whatever the payload, so
    // mvNames also shows that no other event of the two kinds came.
    bool HandleEvent(const VRNEvent* event) override {
        if (const auto* finished = event->GetDataAs<RoyalQuestFinishedData>())
            mvFinished.push_back(finished->msQuestID + (finished->mbSuccess ? " won" : " lost"));
        if (const auto* pair = event->GetDataAs<ActionIntIntData>())
            mvRewards.push_back({pair->miFirst, pair->miSecond});
        mvNames.push_back(event->GetName());
        return false;
    }
    void RegisterEvents() override {
        registerListener(this, kVRNEventFriendFinishedRoyalQuestNotification);
        registerListener(this, kVRNEventRoyalQuestFinished);
    }
    std::vector<std::string> mvFinished;
    std::vector<std::pair<int, int>> mvRewards;
    std::vector<std::string> mvNames;
};

// Definitions 1-3 of level 3, 4 of level 5 and 5 of level 7 (tiers 1001-1005), 6 disabled. Goals of
// tier 1001 (tile 7, 10 of them) and 1002-1004 (any tile, 20); definition 5's tier never gets one.
class RoyalQuestsTest : public onlinetest::ServerDataTest {
protected:
    // The order matters: the definitions are loaded before the hub exists, and the goals are added
    // after both, because a goal finds its definition by tier. The user id is set last, and a
    // document left from before is removed.
    void SetUp() override {
        ServerDataTest::SetUp();
        // Seeds the drand48 family of generators, so that draws made from it are the same on each
        // run.
        srand48(7);
        mpConfig = Config::Create();
        // The limit is changed for the test, so the earlier value is kept for TearDown to put
        // back.
        mSavedMaximum = mpConfig->miSocialQuestsMax;
        mpConfig->miSocialQuestsMax = 3;
        std::string rows;
        const int levels[] = {3, 3, 3, 5, 7, 9};
        // Builds one row for each definition, with tier 1000 + id and the level from the table: id
        // 4 becomes tier 1004, level 5. The cell before the last is 1 for id 6, which makes it the
        // disabled definition.
        for (int id = 1; id <= 6; ++id)
            rows += std::to_string(id) + "," + std::to_string(1000 + id) + "," + std::to_string(levels[id - 1]) +
                    ",2,5,1,3,-1,4,4,4,4,20,10,0,5,0,12,8,2,3," + (id == 6 ? "1" : "0") + ",100\n";
        DataFile file("Config/social_quests.csv", "header\n" + rows, CellRule::kCollapseRuns);
        mpConfig->LoadRoyalQuestsDefinitions(file);
        mpHub = ChallengeManager::Create();
        // Definition 1 gets goal 101 with a count of 10; the loop gives tiers 1002 to 1004 the
        // goals 102 to 104 with a count of 20. Tests reach success by these sums, such as 15 + 5
        // for definition 2.
        AddGoal(101, 1001, 7, 10);
        for (int tier : {1002, 1003, 1004}) AddGoal(tier - 900, tier, -1, 20);
        mpQuests = mpHub->GetRoyalQuestsManager();
        cache()->setUserID(kPlayer);
        store()->removeCache(RoyalQuestsManager::kDocumentName, true);
    }
    // The hub goes first, while the config it worked with still exists. The limit is put back
    // before the config is cleaned up, and the base class comes last because its store is still
    // needed to remove the document.
    void TearDown() override {
        ChallengeManager::Cleanup();
        mpConfig->miSocialQuestsMax = mSavedMaximum;
        Config::Cleanup();
        store()->removeCache(RoyalQuestsManager::kDocumentName, true);
        ServerDataTest::TearDown();
    }

    // The goal is handed to the hub, and the tests do not delete it. The hub answers true even for
    // a tier that no quest has, as the goal of tier 4242 below shows, so the check here does not
    // prove that a definition took it.
    ChallengeDefinition* AddGoal(int id, int tier, int objective, int count) {
        auto* goal = new ChallengeDefinition();
        goal->miID = id;
        goal->miTier = tier;
        goal->meChallengeMode = 4;
        goal->meChallengeType = 2;
        goal->miObjectiveID = objective;
        goal->miObjectiveCount = count;
        EXPECT_TRUE(mpHub->AddNewChallenge(goal));
        return goal;
    }
    RoyalQuestDefinition* Definition(int id) const { return mpConfig->GetRoyalQuestDefinitionByID(id); }
    void EnableTiers(const std::vector<int>& tiers) {
        // One event for each tier. The tier travels as a float, which holds numbers of this size
        // exactly.
        for (int tier : tiers) sendEvent(new VRNEventChangeChallangeTier(static_cast<float>(tier), 1.f));
    }
    std::vector<int> Rolled() const {
        std::vector<int> ids;
        for (const RoyalQuestDefinition* quest : mpQuests->GetRolledQuestsToBeStarted()) ids.push_back(quest->miID);
        return ids;
    }
    /// The own and friends' quests as the server has them, through the cache's refresh events.
    void Refresh(std::vector<std::string> friends = {}) {
        // The friends' ids are put in ascending order for the cache. Both refreshes are sent
        // before quiet(), the own quest first, and the tests read the results as soon as this
        // returns.
        std::sort(friends.begin(), friends.end());
        cache()->mvFriendsIDs = friends;
        cache()->refreshDataUserRoyalQuest(true, nullptr);
        cache()->refreshDataFriendsRoyalQuests(true, nullptr);
        quiet();
    }
    /// A running quest of friend "fa" on the server, which the player joined there and has not
    /// played yet, refreshed into the manager; returns its id.
    std::string FriendsQuestWithThePlayer() {
        // The total is 2 of the 10 that definition 1 asks for, so the refresh leaves the quest
        // running and does not report it as finished. The player's entry comes second, which later
        // tests use to find it by index.
        ServerQuest running;
        running.definitionId = 1;
        running.participants = {ServerParticipant{"fa", true, 2, true, false},
                                ServerParticipant{kPlayer, false, 0, false, false}};
        const std::string id = mServer.addQuest(running);
        Refresh({"fa"});
        return id;
    }
    // Builds the list again on each call, so it is more than a getter: the rebuild can also queue
    // requests for the server. The empty id in a result is the player's own slot with no quest in
    // it.
    std::vector<std::string> ListedIds() {
        mpQuests->ProcessQuestsAvailableForUser();
        std::vector<std::string> ids;
        for (const ServerQuestData& quest : *mpQuests->GetQuestsAvailableForUser()) ids.push_back(quest.QuestID);
        return ids;
    }
    /// The queued requests as "type quest".
    static std::vector<std::string> Queued() {
        // The types met in these tests are 0 for a progress report, 1 for an abandon, 2 for a
        // finish and 3 for a collected reward.
        std::vector<std::string> out;
        for (const auto& query : cache()->mvQueuedQueries)
            out.push_back(std::to_string(query.Type) + " " + query.QuestID);
        return out;
    }
    // Makes the royal quests the challenges in play. Tests send this before LeaveBoard, whose
    // event then ends the quests being played.
    void Activate() { sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerRoyalQuest)); }
    void LeaveBoard() { sendEvent(new VRNEventPuzzleBoardExited()); }

    Config* mpConfig = nullptr;
    ChallengeManager* mpHub = nullptr;
    RoyalQuestsManager* mpQuests = nullptr;
    int mSavedMaximum = 0;
};

// ---- offers ----

TEST_F(RoyalQuestsTest, ARerollOffersOneOfEachLevelBeforeASecondAndPrefersDefinitionsNeverStarted) {
    struct Case {
        const char* name;
        std::vector<int> tiers;
        std::vector<int> used;
        std::set<int> offeredLevels;  // each exactly once
        std::set<int> offered;        // when not empty: exactly these ids
        std::vector<int> usedAfter;
    };
    // First case: three offers from five definitions take one each of levels 3, 5 and 7. Second:
    // nothing unused is left, so both are offered and the used list is emptied. Third: the unused
    // 2, 3 and 4 fill the three offers, so a second quest of level 3 is preferred to definition 1,
    // which was used.
    const Case cases[] = {
        {"levels 3, 3, 3, 5, 7 fresh", {1001, 1002, 1003, 1004, 1005}, {}, {3, 5, 7}, {}, {}},
        {"two enabled, both used: both, the pool starts again", {1001, 1004}, {1, 4}, {3, 5}, {1, 4}, {}},
        {"one used, three fresh: never the used one", {1001, 1002, 1003, 1004}, {1}, {}, {2, 3, 4}, {1}},
    };
    for (const Case& c : cases) {
        // The offers are drawn at random, so one good roll proves little; the rules must hold in
        // twelve.
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            // A new hub for each round drops the enabled quests, the used ids and the offers of
            // the round before. mpQuests has to be fetched again, since the old pointer belonged
            // to the hub just destroyed. Definition 5 is offered although no goal ever exists for
            // it: an offer needs an enabled definition, not a goal.
            ChallengeManager::Cleanup();
            Config::GetInstance()->GetRoyalQuestDefinitionByID(1)->mpGoalChallenge = nullptr;
            mpHub = ChallengeManager::Create();
            mpQuests = mpHub->GetRoyalQuestsManager();
            EnableTiers(c.tiers);
            for (int id : c.used) mpQuests->AddUsedQuestDefinitionID(id);
            mpQuests->RerollQuestsToBeStarted(RoyalQuestsManager::MAX_QUESTS_TO_BE_STARTED);
            const std::vector<int> rolled = Rolled();
            EXPECT_EQ(rolled.size(), std::min<size_t>(3, c.tiers.size()));
            std::map<int, int> levels;
            for (int id : rolled) ++levels[Definition(id)->miLevel];
            if (!c.offeredLevels.empty()) {
                // The number of levels is compared before the loop, because looking up a level
                // that is missing would add it to the map with 0.
                EXPECT_EQ(levels.size(), c.offeredLevels.size());
                for (int level : c.offeredLevels) EXPECT_EQ(levels[level], 1) << level;
            }
            if (!c.offered.empty()) {
                EXPECT_EQ(std::set<int>(rolled.begin(), rolled.end()), c.offered);
            }
            EXPECT_EQ(mpQuests->GetUsedQuestDefinitionIDs(), c.usedAfter);
        }
    }
}

TEST_F(RoyalQuestsTest, UsedIdsStayAscendingAndUniqueAndOnlyEnabledDefinitionsAreOffered) {
    // Repeated and unordered ids go in, and 2, 5, 9 must come out, whatever the order of the
    // calls.
    for (int id : {5, 2, 9, 2, 5}) mpQuests->AddUsedQuestDefinitionID(id);
    EXPECT_EQ(mpQuests->GetUsedQuestDefinitionIDs(), (std::vector<int>{2, 5, 9}));
    EXPECT_TRUE(mpQuests->WasQuestDefinitionUsed(5));
    EXPECT_FALSE(mpQuests->WasQuestDefinitionUsed(4));

    // Disabled definitions never join; a level switched off leaves.
    EnableTiers({1006, 1004});
    // Level 3 brings in definitions 1, 2 and 3, while level 9 has just the disabled definition 6
    // and adds nothing. Definition 4 was enabled first, yet the result is in ascending order of
    // id.
    sendEvent(new VRNEvent("VRNEventEnableRoyalQuestsByLevel", kVRNEventEnableRoyalQuestsByLevel,
                           new ActionIntBoolData(3, true)));
    sendEvent(new VRNEvent("VRNEventEnableRoyalQuestsByLevel", kVRNEventEnableRoyalQuestsByLevel,
                           new ActionIntBoolData(9, true)));
    std::vector<int> enabled;
    for (const RoyalQuestDefinition* quest : mpQuests->GetEnabledRoyalQuests()) enabled.push_back(quest->miID);
    EXPECT_EQ(enabled, (std::vector<int>{1, 2, 3, 4}));
    sendEvent(new VRNEvent("VRNEventEnableRoyalQuestsByLevel", kVRNEventEnableRoyalQuestsByLevel,
                           new ActionIntBoolData(3, false)));
    ASSERT_EQ(mpQuests->GetEnabledRoyalQuests().size(), 1u);
    EXPECT_EQ(mpQuests->GetEnabledRoyalQuests()[0]->miID, 4);

    // Seen notifications and their marks.
    mpQuests->AddSeenQuestNotification("a");
    mpQuests->AddSeenQuestNotification("b");
    // Marking alone forgets nothing: "a" still counts as seen until the marked ones are removed,
    // and "b", which has no mark, stays.
    mpQuests->MarkQuestNotificationAsToBeDeleted("a");
    EXPECT_TRUE(mpQuests->WasQuestNotificationSeen("a"));
    mpQuests->RemoveAllMarkedQuestNotifications();
    EXPECT_FALSE(mpQuests->WasQuestNotificationSeen("a"));
    EXPECT_TRUE(mpQuests->WasQuestNotificationSeen("b"));
}

// ---- the list ----

TEST_F(RoyalQuestsTest, TheOwnSlotComesFirstAndAnAnsweredRefreshWithoutAnOwnQuestHidesTheLocalRecord) {
    // Nothing known: the empty quest holds the slot.
    EXPECT_EQ(ListedIds(), std::vector<std::string>{""});

    ServerQuest started;
    started.definitionId = 1;
    started.participants = {ServerParticipant{kPlayer, true, 3, false, false}};
    const std::string own = mServer.addQuest(started);
    Refresh();
    ASSERT_NE(mpQuests->GetQuestDataStartedByCurrentUser(), nullptr);
    EXPECT_TRUE(mpQuests->GetIsQuestStartedByCurrentUserValid());
    EXPECT_EQ(ListedIds(), std::vector<std::string>{own});

    // A local record of an own quest the server has never heard of: listed until the server's
    // answer says the player has none.
    ChallengeManager::Cleanup();
    // The new hub knows nothing of the quest listed above, so the local record is all it has to
    // show. mpQuests has to follow the hub.
    mpHub = ChallengeManager::Create();
    mpQuests = mpHub->GetRoyalQuestsManager();
    ServerQuestData local = Q("local", 1, kServerQuestStateRunning, {P(kPlayer, true)});
    mpQuests->StartRoyalQuest(kPlayer, &local);
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"local"});
    // The server answers with success but names no quest, which differs from a request that fails.
    // The data is then null while the valid flag is true: the absence is known, so the local
    // record gives way to the empty slot.
    mServer.setFault("/v1/quest/started-by-player", onlinetest::withText(R"({"code": 200})"));
    Refresh();
    EXPECT_EQ(mpQuests->GetQuestDataStartedByCurrentUser(), nullptr);
    EXPECT_TRUE(mpQuests->GetIsQuestStartedByCurrentUserValid());
    EXPECT_EQ(ListedIds(), std::vector<std::string>{""});
}

TEST_F(RoyalQuestsTest, FriendsQuestsNeedAnOwnerWhoPlayedAndASpotOrThePlayerAmongThem) {
    // Adds a quest with 1 + others participants, plus the player if asked. The others are named
    // after the owner with a number, as in "fb0", so that ids do not clash between quests.
    const auto add = [this](const char* owner, bool played, int others, bool withPlayer, int definition = 1) {
        ServerQuest quest;
        quest.definitionId = definition;
        quest.participants = {ServerParticipant{owner, true, 1, played, false}};
        for (int i = 0; i < others; ++i)
            quest.participants.push_back(
                ServerParticipant{std::string(owner) + std::to_string(i), false, 1, true, false});
        if (withPlayer) quest.participants.push_back(ServerParticipant{kPlayer, false, 1, true, false});
        return mServer.addQuest(quest);
    };
    const std::string notPlayed = add("fa", false, 1, false);
    const std::string open = add("fb", true, 1, false);
    // The owner and four others make five, which is a full quest, and the player is not in it. The
    // next one is full as well, with the owner, three others and the player, and stays listed
    // because the player is a member.
    const std::string full = add("fc", true, 4, false);
    const std::string fullWithPlayer = add("fd", true, 3, true);
    const std::string noGoal = add("fe", true, 1, false, 5);
    Refresh({"fa", "fb", "fc", "fd", "fe"});
    // All five are kept as the server sent them; the filter works when the list is built, not when
    // the data arrives.
    ASSERT_EQ(mpQuests->GetFriendsQuestsData()->size(), 5u);
    const std::vector<std::string> listed = ListedIds();
    EXPECT_EQ(listed.front(), "");
    // The server gives out the ids, so the order among the friends' quests is not predicted here
    // and the two are compared as a set.
    EXPECT_EQ(std::set<std::string>(listed.begin() + 1, listed.end()), (std::set<std::string>{open, fullWithPlayer}));
    (void)notPlayed, (void)full, (void)noGoal;

    // Two quests of one owner make one row: the later merges into the first (of two ids the
    // merge keeps one whole).
    std::vector<ServerQuestData>& friends = *mpQuests->GetFriendsQuestsData();
    // Sets the manager's own list directly, without the server, to control the ids. Both quests
    // belong to "fx" and the first is named x1, the id the merged row keeps.
    friends = {Q("x1", 1, kServerQuestStateRunning, {P("fx", true, 2, true), P("a", false)}),
               Q("x2", 1, kServerQuestStateRunning, {P("fx", true, 4, true)})};
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"", "x1"}));
}

TEST_F(RoyalQuestsTest, TheListIsOrderedByTheSevenRules) {
    // The ids are chosen to run against the rules: in rules 2 to 6 the quest that must come first
    // has the later id, such as "z" before "y" or "v" before "a". A comparison that fell through
    // to the id would therefore fail. With a goal of 10, progress 10 is won and 1 is lost.
    const ServerQuestData empty;
    const ServerQuestData own = Q("z", 1, kServerQuestStateRunning, {P(kPlayer, true)});
    const ServerQuestData nameless = Q("y", 1, kServerQuestStateRunning, {P("", true)});
    const ServerQuestData won = Q("x", 1, kServerQuestStateFinished, {P("f", true, 10)});
    const ServerQuestData lost = Q("w", 1, kServerQuestStateFinished, {P("f", true, 1)});
    const ServerQuestData abandoned = Q("w", 1, kServerQuestStateAbandoned, {P("f", true, 1)});
    const ServerQuestData open = Q("v", 1, kServerQuestStateRunning, {P("f", true, 1)});
    const ServerQuestData full =
        Q("a", 1, kServerQuestStateRunning, {P("f", true), P("b", false), P("c", false), P("d", false), P("e", false)});
    const ServerQuestData openB = Q("vv", 1, kServerQuestStateRunning, {P("g", true, 1)});
    struct Case {
        const char* rule;
        const ServerQuestData& first;
        const ServerQuestData& second;
    };
    // Rule 5 treats an abandoned quest as ended, so it comes before a running one. In rule 6 the
    // full quest has five participants. Rule 7 compares "v" with "vv", which agree in everything
    // else the rules look at.
    const Case cases[] = {
        {"1 no owner first", empty, own},         {"2 the player's own", own, nameless},
        {"3 an owner without id", nameless, won}, {"4 finished with success", won, lost},
        {"5 finished", abandoned, open},          {"6 a free spot", open, full},
        {"7 by id, a prefix first", open, openB},
    };
    // Asks in both directions, since a comparison used for sorting must not put each of two quests
    // before the other. The checks after the loop add that a quest does not come before itself.
    for (const Case& c : cases) {
        EXPECT_TRUE(mpQuests->compareRoyalQuestData(c.first, c.second)) << c.rule;
        EXPECT_FALSE(mpQuests->compareRoyalQuestData(c.second, c.first)) << c.rule;
    }
    EXPECT_FALSE(mpQuests->compareRoyalQuestData(empty, empty));
    EXPECT_FALSE(mpQuests->compareRoyalQuestData(open, open));
}

// ---- requests sent again ----

TEST_F(RoyalQuestsTest, WhatTheServerHasNotSeenIsQueuedOnceWhileTheSameRequestWaits) {
    // With each quest request failing, what is queued stays in the queue and can be read; a
    // delivered request would leave it.
    mServer.setFault("/v1/quest/", onlinetest::withStatus(503));
    struct Case {
        const char* name;
        ServerQuestState local;
        bool collected;
        std::vector<std::string> queued;
    };
    // The server's copy is running and not collected in all three cases, and the local copy is
    // ahead in one respect. The last one is still running on both sides, so the collected reward
    // alone causes the request.
    const Case cases[] = {
        {"local finished, server running: finish", kServerQuestStateFinished, false, {"2 s"}},
        {"local abandoned, server running: abandon", kServerQuestStateAbandoned, false, {"1 s"}},
        {"collected locally only: collect", kServerQuestStateRunning, true, {"3 s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests left from the previous case would otherwise show up in this one's result.
        cache()->clearQueriesCache();
        const ServerQuestData server = Q("s", 1, kServerQuestStateRunning, {P("f", true, 1, true), P(kPlayer, false)});
        ServerQuestData local = server;
        local.QuestState = c.local;
        local.SetRewardCollectedForUser(kPlayer, c.collected);
        // The second call finds the same request still waiting and must not add another, so one
        // entry is expected after two calls.
        for (int twice = 0; twice < 2; ++twice) mpQuests->ResendServerRequestIfNeeded(server, local);
        EXPECT_EQ(Queued(), c.queued);
    }
    // Nothing when the server is not behind.
    cache()->clearQueriesCache();
    // Both sides are finished and the reward is collected on both, so there is nothing left to
    // tell the server.
    const ServerQuestData finished = Q("s", 1, kServerQuestStateFinished, {P(kPlayer, true, 1, true, true)});
    mpQuests->ResendServerRequestIfNeeded(finished, finished);
    EXPECT_TRUE(Queued().empty());
    cache()->clearQueriesCache();
}

TEST_F(RoyalQuestsTest, ARebuiltListQueuesTheAbandonTheServerStillLacksAndItReachesTheServer) {
    const std::string id = FriendsQuestWithThePlayer();
    // A copy, so the quest that is joined and abandoned stays independent of the list that the
    // rebuilds work on.
    ServerQuestData joined = mpQuests->GetFriendsQuestsData()->at(0);
    mpQuests->JoinFriendsRoyalQuest(kPlayer, &joined);
    mpQuests->AbandonQuest(kPlayer, joined);
    // Still listed, merged as abandoned, for the player to close; the server's running copy has the
    // abandon queued, once however often the list is rebuilt.
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"", id}));
    EXPECT_EQ(mpQuests->GetQuestsAvailableForUser()->at(1).QuestState, kServerQuestStateAbandoned);
    // Called for the rebuild and not for its result: the abandon was queued already and must not
    // be queued twice.
    ListedIds();
    EXPECT_EQ(Queued(), std::vector<std::string>{"1 " + id});
    cache()->refreshQueriesCache();
    quiet();
    EXPECT_TRUE(cache()->mvQueuedQueries.empty());
    // 3 is the state this server keeps for an abandoned quest; a finished one reads 2, as the next
    // test shows.
    EXPECT_EQ(mServer.quest(id).state, 3);
}

// ---- the server's quests ----

TEST_F(RoyalQuestsTest, AQuestRunningOnTheServerButAtItsGoalIsFinishedHereAndReportedAtOnce) {
    // Definition 1 asks for 10. The player's own quest has 10 from one participant, and the
    // friend's has 6 + 6 = 12 from two, so the progress of all participants is added up before it
    // is compared with the goal.
    ServerQuest own;
    own.definitionId = 1;
    own.participants = {ServerParticipant{kPlayer, true, 10, true, false}};
    const std::string ownId = mServer.addQuest(own);
    ServerQuest friends;
    friends.definitionId = 1;
    friends.participants = {ServerParticipant{"fa", true, 6, true, false},
                            ServerParticipant{kPlayer, false, 6, true, false}};
    const std::string friendId = mServer.addQuest(friends);
    Sent sent;
    const size_t before = mServer.receivedCount();
    Refresh({"fa"});
    EXPECT_EQ(mpQuests->GetQuestDataStartedByCurrentUser()->QuestState, kServerQuestStateFinished);
    EXPECT_EQ(mpQuests->GetFriendsQuestsData()->at(0).QuestState, kServerQuestStateFinished);
    // One finish request for each of the two quests. The count must still be 2 after the next
    // refresh, as by then the server has both as finished and needs no report.
    EXPECT_EQ(exchangesTo("/v1/quest/finish").size(), 2u);
    (void)before;
    // Only the own quest is announced on the local guess; a friend's waits for the server's word.
    EXPECT_EQ(sent.mvFinished, std::vector<std::string>{ownId + " won"});
    EXPECT_EQ(sent.mvNames, std::vector<std::string>{"FriendFinishedRoyalQuest"});
    EXPECT_EQ(mServer.quest(friendId).state, 2);

    // Next refresh: the server reports both finished; a seen or collected end is not announced.
    mpQuests->AddSeenQuestNotification(ownId);
    sent.mvFinished.clear();
    Refresh({"fa"});
    EXPECT_EQ(sent.mvFinished, std::vector<std::string>{friendId + " won"});
    EXPECT_EQ(exchangesTo("/v1/quest/finish").size(), 2u);
}

TEST_F(RoyalQuestsTest, ThePicksDrawAmongRunningQuestsWithASpotAndNeverAQuestWithoutAGoal) {
    std::vector<ServerQuestData>& friends = *mpQuests->GetFriendsQuestsData();
    // Against the goal of 20, "near" has 10 + 6 = 16, while "four" and "far" have 1 each. "four"
    // has four of five places taken, so it is the pick with one spot left.
    friends = {
        Q("near", 2, kServerQuestStateRunning, {P("a", true, 10, true), P("b", false, 6, true)}),
        // Definition 5's goal never came: not eligible however far it is.
        Q("nogoal", 5, kServerQuestStateRunning, {P("c", true, 1000, true)}),
        Q("four", 2, kServerQuestStateRunning, {P("d", true, 1, true), P("e", false), P("f", false), P("g", false)}),
        Q("far", 2, kServerQuestStateRunning, {P("h", true, 1, true)}),
    };
    mpQuests->ProcessQuestsAvailableForUser();
    // The four rows are the player's empty slot and three friends' quests. The quest without a
    // goal has not made it into the list, and so cannot be drawn.
    ASSERT_EQ(mpQuests->GetQuestsAvailableForUser()->size(), 4u);
    ASSERT_NE(mpQuests->GetRandomQuestAlmostFinished(), nullptr);
    EXPECT_EQ(mpQuests->GetRandomQuestAlmostFinished()->QuestID, "near");
    EXPECT_EQ(mpQuests->GetRandomQuestOneSpotLeft()->QuestID, "four");
    std::set<std::string> unseen;
    // Drawing does not mark a quest as seen, so all three stay in the draw. If each were equally
    // likely, missing a given one in 40 draws would have a chance of (2/3)^40, less than one in
    // ten million.
    for (int i = 0; i < 40; ++i) unseen.insert(mpQuests->GetRandomQuestNotSeenOnTheList()->QuestID);
    EXPECT_EQ(unseen, (std::set<std::string>{"near", "four", "far"}));
    // Once each candidate is marked as seen, none is left and the pick gives null, so callers must
    // be ready for that.
    for (const char* id : {"near", "four", "far"}) mpQuests->AddQuestSeenOnTheList(id);
    EXPECT_EQ(mpQuests->GetRandomQuestNotSeenOnTheList(), nullptr);
    // A goal of no count is no share to reach either.
    mpConfig->GetRoyalQuestDefinitionByID(2)->mpGoalChallenge->miObjectiveCount = 0;
    // Without a count, progress of 16 has no share of the goal, and "near" is no longer a
    // candidate. The others share the same definition, so the pick gives null and no division by 0
    // decides it.
    EXPECT_EQ(mpQuests->GetRandomQuestAlmostFinished(), nullptr);
    mpConfig->GetRoyalQuestDefinitionByID(2)->mpGoalChallenge->miObjectiveCount = 20;
}

// ---- life cycle ----

TEST_F(RoyalQuestsTest, LeavingTheBoardTwiceQueuesOneProgressReportThatReachesTheServer) {
    const std::string id = FriendsQuestWithThePlayer();
    ServerQuestData joined = mpQuests->GetFriendsQuestsData()->at(0);
    // Set after the quest has been fetched, and for the progress request alone, so that the report
    // fails and stays in the queue to be counted.
    mServer.setFault("/v1/quest/update-progress", onlinetest::withStatus(503));
    mpQuests->JoinFriendsRoyalQuest(kPlayer, &joined);
    EXPECT_EQ(mpQuests->GetActiveChallenges(4, -1)->size(), 1u);
    // Goes to the record of the quest being played and adds to the player's own progress: 0 + 5 =
    // 5, the value the queued request has to carry.
    mpQuests->GetCurrentPlayedRoyalQuestProgressData()->ChangeCurrentlyPlayingUserProgress(5);
    Activate();
    // The first exit marks the record as played and queues the report. The second finds no quest
    // still being played, so nothing is added.
    LeaveBoard();
    LeaveBoard();
    EXPECT_EQ(Queued(), std::vector<std::string>{"0 " + id});
    EXPECT_EQ(cache()->mvQueuedQueries.front().QuestProgress, 5);
    EXPECT_TRUE(mpQuests->GetActiveChallenges(4, -1)->empty());
    EXPECT_EQ(mpQuests->GetCurrentlyPlayedRoyalQuest(), nullptr);
    // Records are found by the quest's owner and not by the player, so a friend's quest is looked
    // up under the friend's id. The record outlives the play, now marked as finished playing.
    const RoyalQuestProgressData* record = mpQuests->GetRoyalQuestProgressDataByOwnerID("fa");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->HasFinishedPlaying);
    EXPECT_TRUE(record->ServerQuestData->GetParticipantData(kPlayer)->ProgressUpdated);
    // The server's record takes it once the server answers again.
    mServer.clearFaults();
    cache()->refreshQueriesCache();
    quiet();
    EXPECT_TRUE(cache()->mvQueuedQueries.empty());
    const ServerQuest after = mServer.quest(id);
    ASSERT_EQ(after.participants.size(), 2u);
    // Index 1 is the player, added second when the quest was placed on the server.
    EXPECT_EQ(after.participants[1].progress, 5);
    EXPECT_TRUE(after.participants[1].progressUpdated);
}

TEST_F(RoyalQuestsTest, TheReportsOfTwoQuestsLeftTogetherReachTheServerInRecordOrder) {
    const std::string friends = FriendsQuestWithThePlayer();
    ServerQuest started;
    started.definitionId = 2;
    started.participants = {ServerParticipant{kPlayer, true, 0, false, false}};
    const std::string own = mServer.addQuest(started);
    Refresh({"fa"});
    // Both quests are copied before either is started, so the calls below do not depend on data
    // the manager may change. The friend's quest is joined first and therefore becomes record 0.
    ServerQuestData joined = mpQuests->GetFriendsQuestsData()->at(0);
    ServerQuestData mine = *mpQuests->GetQuestDataStartedByCurrentUser();
    mpQuests->JoinFriendsRoyalQuest(kPlayer, &joined);
    mpQuests->StartRoyalQuest(kPlayer, &mine);
    mpQuests->GetRoyalQuestsProgress()[0]->ChangeCurrentlyPlayingUserProgress(3);
    mpQuests->GetRoyalQuestsProgress()[1]->ChangeCurrentlyPlayingUserProgress(7);
    // The number of requests received so far. Later, exchanges with a smaller index are left out,
    // so that the two reports of this exit are all that is compared.
    const size_t before = mServer.receivedCount();
    Activate();
    LeaveBoard();
    // No fault is set here: the queue is read before quiet() has let the answers in, so both
    // reports are still waiting, in the order of the records.
    EXPECT_EQ(Queued(), (std::vector<std::string>{"0 " + friends, "0 " + own}));
    cache()->refreshQueriesCache();
    quiet();
    EXPECT_TRUE(cache()->mvQueuedQueries.empty());
    std::vector<std::string> bodies;
    for (size_t i : exchangesTo("/v1/quest/update-progress"))
        if (i >= before) bodies.push_back(compactBody(i));
    ASSERT_EQ(bodies.size(), 2u);
    // The first body names the friend's quest and the second the own one, so the order in the
    // queue is also the order of sending.
    EXPECT_NE(bodies[0].find(friends), std::string::npos) << bodies[0];
    EXPECT_NE(bodies[1].find(own), std::string::npos) << bodies[1];
    EXPECT_EQ(mServer.quest(friends).participants[1].progress, 3);
    EXPECT_EQ(mServer.quest(own).participants[0].progress, 7);
}

TEST_F(RoyalQuestsTest, ANewStartReplacesTheOwnersFinishedRecordAndKeepsAFriendsAndRewardsSay251) {
    ServerQuestData first = Q("own1", 1, kServerQuestStateRunning, {P(kPlayer, true)});
    ServerQuestData friends = Q("fr", 2, kServerQuestStateRunning, {P("fa", true, 1, true), P(kPlayer, false)});
    mpQuests->StartRoyalQuest(kPlayer, &first);
    mpQuests->JoinFriendsRoyalQuest(kPlayer, &friends);
    // Both quests are in play at once, each with the goal of its definition.
    EXPECT_EQ(mpQuests->GetActiveChallenges(4, -1)->size(), 2u);
    Activate();
    LeaveBoard();
    ServerQuestData second = Q("own2", 3, kServerQuestStateRunning, {P(kPlayer, true)});
    mpQuests->StartRoyalQuest(kPlayer, &second);
    // The start of "own2" takes away the finished "own1" of the same owner and adds the new record
    // at the end. The friend's record has been played too, but belongs to another owner and stays,
    // which makes it first.
    ASSERT_EQ(mpQuests->GetRoyalQuestsProgress().size(), 2u);
    EXPECT_EQ(mpQuests->GetRoyalQuestsProgress()[0]->ServerQuestData->QuestID, "fr");
    EXPECT_EQ(mpQuests->GetRoyalQuestsProgress()[1]->ServerQuestData->QuestID, "own2");
    // Starting a quest marks its definition as used; joining one does not, so definition 2 is
    // missing here.
    EXPECT_EQ(mpQuests->GetUsedQuestDefinitionIDs(), (std::vector<int>{1, 3}));
    EXPECT_EQ(mpQuests->GetCurrentlyPlayedRoyalQuest(), Definition(3));

    // Rewards: definition id, and 1 only for a quest finished with success.
    Sent sent;
    // The participants have 15 + 5 = 20, exactly the goal of definition 2, so this pays as a
    // success. The next quest is finished as well, but has 2 of 20 and is sent with 0.
    const ServerQuestData won =
        Q("fr", 2, kServerQuestStateFinished, {P("fa", true, 15, true), P(kPlayer, false, 5, true)});
    mpQuests->CollectRewardFromQuest(kPlayer, won);
    const ServerQuestData lost = Q("own2", 3, kServerQuestStateFinished, {P(kPlayer, true, 2, true)});
    mpQuests->CollectRewardFromQuest(kPlayer, lost);
    EXPECT_EQ(sent.mvRewards, (std::vector<std::pair<int, int>>{{2, 1}, {3, 0}}));
    EXPECT_EQ(sent.mvNames, (std::vector<std::string>{"RoyalQuestFinished", "RoyalQuestFinished"}));
    ASSERT_EQ(mpQuests->GetRoyalQuestsProgress().size(), 2u);
    // The board was not left after "own2" was started, so collecting its reward is what marks the
    // record as played and takes its goal out of the active ones.
    for (const RoyalQuestProgressData* record : mpQuests->GetRoyalQuestsProgress()) {
        EXPECT_TRUE(record->HasFinishedPlaying);
        EXPECT_TRUE(record->ServerQuestData->GetParticipantData(kPlayer)->RewardCollected);
    }
    EXPECT_TRUE(mpQuests->GetActiveChallenges(4, -1)->empty());

    // Removal by owner takes the last record of that owner only.
    mpQuests->JoinFriendsRoyalQuest(kPlayer, &friends);
    // Joining the quest of "fa" again replaces the finished record of that owner, so there are
    // still two records.
    EXPECT_EQ(mpQuests->GetRoyalQuestsProgress().size(), 2u);
    mpQuests->RemoveRoyalQuestProgressDataByOwnerID("fa");
    ASSERT_EQ(mpQuests->GetRoyalQuestsProgress().size(), 1u);
    EXPECT_EQ(mpQuests->GetRoyalQuestsProgress()[0]->ServerQuestData->QuestID, "own2");
}

TEST_F(RoyalQuestsTest, GoalsByTierAndTheProgressOfTheQuestThatHasThem) {
    // A second challenge of tier 1001 becomes the goal but is not listed twice; it is still deleted.
    ChallengeDefinition* second = AddGoal(111, 1001, 7, 30);
    // The definition now points to the later goal, while a lookup by id still finds 101 and not
    // 111. The two ways to a goal can thus give different answers for one tier.
    EXPECT_EQ(Definition(1)->mpGoalChallenge, second);
    EXPECT_EQ(mpQuests->GetChallenge(111), nullptr);
    EXPECT_NE(mpQuests->GetChallenge(101), nullptr);
    AddGoal(199, 4242, -1, 5);  // no quest of that tier
    EXPECT_EQ(mpQuests->GetChallenge(199), nullptr);
    // Here the first argument is a position among the goals that match, and -1 accepts any
    // objective. Goals 101 to 104 take the positions 0 to 3, so position 4 gives null.
    EXPECT_EQ(mpQuests->GetChallenge(0, 4, -1)->miID, 101);
    EXPECT_EQ(mpQuests->GetChallenge(4, 4, -1), nullptr);

    // -1 means that no quest has this goal, as distinct from a progress of 0. Goal 102 exists but
    // gives -1 too, until a quest of definition 2 appears.
    EXPECT_EQ(mpQuests->GetActiveChallengeProgress(999), -1);
    EXPECT_EQ(mpHub->GetChallengeProgress(102), -1);
    // The friends' quests of the cache, then the own, then the records played, in that order of
    // preference.
    cache()->mvFriendsQuests = {Q("c", 2, kServerQuestStateRunning, {P("fa", true, 7, true)})};
    // Each step adds a source and keeps the earlier ones, so every new answer shows which source
    // wins: 7 from the friend's quest, then 3 from the player's own, then 4 + 2 = 6 from the
    // record played.
    EXPECT_EQ(mpHub->GetChallengeProgress(102), 7);
    cache()->mpUserQuest =
        std::make_unique<ServerQuestData>(Q("o", 2, kServerQuestStateRunning, {P(kPlayer, true, 3)}));
    EXPECT_EQ(mpHub->GetChallengeProgress(102), 3);
    ServerQuestData played = Q("r", 2, kServerQuestStateRunning, {P("fb", true, 4, true), P(kPlayer, false, 2)});
    mpQuests->JoinFriendsRoyalQuest(kPlayer, &played);
    EXPECT_EQ(mpHub->GetChallengeProgress(102), 6);

    // A record whose state is still unknown gives no active challenge; an unknown definition
    // plays nothing.
    ServerQuestData unknown = Q("u", 1, kServerQuestStateNotSet, {P("fc", true)});
    // The record is created, but its unset state keeps the goal of definition 1 from becoming
    // active. The quest after it names definition 77, which is not configured, so there is no goal
    // to activate. Goal 102 from the earlier join is left.
    mpQuests->JoinFriendsRoyalQuest(kPlayer, &unknown);
    ServerQuestData undefined = Q("n", 77, kServerQuestStateRunning, {P("fd", true)});
    mpQuests->JoinFriendsRoyalQuest(kPlayer, &undefined);
    ASSERT_EQ(mpQuests->GetActiveChallenges(4, -1)->size(), 1u);
    EXPECT_EQ(mpQuests->GetActiveChallenges(4, -1)->front()->miID, 102);
}

// ---- the hub's answers ----

TEST_F(RoyalQuestsTest, TheHubAnswersWithTheQuestPlayedAndTheJoinsLeft) {
    EXPECT_EQ(mpHub->GetCurrentlyPlayedRoyalQuest(), nullptr);
    // With no quest being played there is no record to read, and the answer is 0, not -1 as for a
    // goal without a quest.
    EXPECT_EQ(mpHub->GetCurrentlyPlayerRoyalQuestRelativeProgress(), 0);
    ServerQuestData quest = Q("fr", 2, kServerQuestStateRunning, {P("fa", true, 9, true), P(kPlayer, false, 4)});
    mpHub->JoinFriendsRoyalQuest(kPlayer, &quest);
    EXPECT_EQ(mpHub->GetCurrentlyPlayedRoyalQuest(), Definition(2));
    EXPECT_EQ(mpHub->GetCurrentPlayedRoyalQuestProgressData()->ServerQuestData->QuestID, "fr");
    // The relative progress is the player's own part, 4. The goal's progress below adds the
    // friend's 9 and gives 13.
    EXPECT_EQ(mpHub->GetCurrentlyPlayerRoyalQuestRelativeProgress(), 4);
    EXPECT_EQ(mpHub->GetChallengeProgress(102), 13);

    // The limit is 3, so two joins leave 3 - 2 = 1. Five joins would give -2, which is held at 0
    // so that callers do not see a negative number.
    for (auto [joined, left] : std::vector<std::pair<int, int>>{{0, 3}, {2, 1}, {3, 0}, {5, 0}}) {
        // Starts each case from no joins; without it the counts of the cases would add up.
        mpQuests->ResetQuestsJoinedDailyCount(false);
        for (int i = 0; i < joined; ++i) mpHub->IncreaseQuestsJoinedDailyCount();
        EXPECT_EQ(mpHub->GetQuestsLeftToJoinThisDayCount(), left) << joined;
    }
}

}  // namespace
