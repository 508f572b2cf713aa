// The online data cache's refreshes, rate limits, friends, log-in caching, kingdom upload and events,
// against the loopback game server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "challenges/AchievementManager.h"
#include "core/popups/SRPopupType.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "harness/LogCapture.h"
#include "online/ServerDataFixture.h"
#include "profile/Profile.h"
#include "ui/popups/SRPopup.h"

using onlinetest::Heard;
using onlinetest::ServerDataTest;
using onlinetest::withText;
using testsupport::LogCapture;

namespace {

// Drives the online data cache through refresh calls, bus events and clock moves, and checks three
// traces of it: the requests that reach the loopback server, the announcements on the bus and the
// fields left in the cache. A test usually sets up the server and the Play Games friends, makes a
// call, lets settle() or quiet() deliver the replies, then compares paths, heard events and
// callback flags. Time matters only through mClock, which stands still until a test moves it. The
// log of heard events is shared by a whole test, so it has to be emptied with take() before a step
// whose events are judged alone.
constexpr const char* kFriendsPath = "/v1/user/getfrienddata";
constexpr const char* kKingdomsPath = "/v1/users/friends/getkingdomdata";
constexpr const char* kFriendsQuestsPath = "/v1/quest/started-by-friends";
constexpr const char* kOwnQuestPath = "/v1/quest/started-by-player";
constexpr const char* kPresentsPath = "/v1/user/getpresents";
constexpr const char* kPingPath = "/v1/ping";

// Adds a known player with two friends to the cache fixture. Tests that need the signed-out or
// friendless paths leave withFriends() uncalled and build their own state.
class ServerDataCacheTest : public ServerDataTest {
protected:
    /// A player signed in to the games service with friends there; the server knows him and them.
    void withFriends() {
        // The server must know the same Play Games id that the client signs in with, since the
        // friends query finds accounts by those ids.
        signInPlayGames("g-me", "Gina");
        mUser = mServer.addUser("", "", "g-me", "Gina");
        mFriendA = mServer.addUser("", "", "g-a", "Ada");
        mFriendB = mServer.addUser("", "", "g-b", "Bo");
        // The friends are handed over in the reverse of the order in which the server learned of
        // them, so the order of this list cannot pass for the order of the ids.
        setPlayGamesFriends({"g-b", "g-a"});
        // Without a user id the own quest and the presents fail before any request is made, so
        // tests of their replies need this line.
        cache()->setUserID(mUser);
    }

    // Ids given out by the server, not the Play Games ids: requests and the cache's friend list
    // use these.
    std::string mUser, mFriendA, mFriendB;
};

/// A popup of a given type, only to be named in a destroyed-popup event.
class PlainPopup : public SRPopup {
public:
    explicit PlainPopup(SRPopupType type) : SRPopup(nullptr, type) {}
    void SetInputEnabled(bool) override {}
};

// The event carries only the popup's address, so the caller has to keep the popup alive until the
// event has been delivered. The tests do so by holding it on the stack.
void destroyed(SRPopup& popup) {
    sendEvent(new VRNEvent("destroyed", kVRNEventPopupDestroyed, new VRNEventData<SRPopup*>(&popup)));
}

}  // namespace

// Walks each kind of refresh through four sent requests and one suppressed call. With the first
// call at time s and a delay of 900, the forced call comes at s+899, the third request at s+1799
// and the fourth at s+2699. The last two fall exactly 900 after the request before them, so a
// refresh is due as soon as the full delay has passed, not one tick later.
TEST_F(ServerDataCacheTest, EachKindIsRateLimitedByItsDelayUnlessForced) {
    withFriends();
    // Set directly so that the kingdoms and the friends' quests have ids to ask about, without a
    // friends request that would add to the counted traffic.
    cache()->mvFriendsIDs = {mFriendA, mFriendB};
    using Refresh = std::function<void(bool, ServerDataManager::Callback)>;
    const struct {
        const char* kind;
        const char* path;
        Refresh refresh;
        // Points at the static setting that this kind reads, so the loop can change it. Five kinds
        // share one delay and the friends list has its own.
        int* delay;
    } cases[] = {
        {"own quest", kOwnQuestPath, [](bool f, auto c) { cache()->refreshDataUserRoyalQuest(f, c); },
         &Config::miServerDataRefreshDelay},
        {"presents", kPresentsPath, [](bool f, auto c) { cache()->refreshDataUserPresents(f, c); },
         &Config::miServerDataRefreshDelay},
        {"friends' kingdoms", kKingdomsPath, [](bool f, auto c) { cache()->refreshDataLeaderboards(f, c); },
         &Config::miServerDataRefreshDelay},
        {"friends' quests", kFriendsQuestsPath, [](bool f, auto c) { cache()->refreshDataFriendsRoyalQuests(f, c); },
         &Config::miServerDataRefreshDelay},
        {"server time", kPingPath, [](bool f, auto c) { cache()->refreshServerTime(f, c); },
         &Config::miServerDataRefreshDelay},
        {"friends list", kFriendsPath, [](bool f, auto c) { cache()->refreshFriendsList(f, false, c); },
         &Config::miServerDataRefreshFriendsListDelay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Another delay for this kind shows it reads its own.
        *c.delay = 900;
        // Everything below is counted from here, because the clock is not set back between kinds.
        const int32_t start = mClock.now;
        auto [seen, callback] = flags();
        c.refresh(false, callback);
        settle();
        EXPECT_EQ(exchangesTo(c.path).size(), 1u) << "the first call after creation goes out";
        EXPECT_EQ(seen->values.size(), 1u);
        // Drops the first call's event, so that the emptiness checked after the suppressed call
        // speaks of that call alone.
        mpHeard->take();

        // One short of the delay of 900: the last moment at which an unforced call has to stay
        // silent.
        mClock.now = start + 899;
        c.refresh(false, callback);
        settle();
        EXPECT_EQ(exchangesTo(c.path).size(), 1u) << "within the delay: no request";
        EXPECT_EQ(seen->values.size(), 1u) << "within the delay: no callback";
        EXPECT_TRUE(mpHeard->take().empty()) << "within the delay: no event";

        c.refresh(true, callback);
        settle();
        EXPECT_EQ(exchangesTo(c.path).size(), 2u) << "forced: always";
        // Exactly 900 after the forced call at start + 899, so the unforced call is due again.
        mClock.now = start + 899 + 900;
        c.refresh(false, callback);
        settle();
        EXPECT_EQ(exchangesTo(c.path).size(), 3u) << "a forced call restarts the delay";
        EXPECT_EQ(seen->values.size(), 3u);
        // This is start + 2699, which is 900 after the third request at start + 1799.
        mClock.now = start + 900 + 899 + 900;
        c.refresh(false, callback);
        settle();
        EXPECT_EQ(exchangesTo(c.path).size(), 4u) << "the delay over: sent";
        *c.delay = 600;
        // Far more than either delay in use, so no time stored in this round can hold back a later
        // one. The events are dropped as well, so that the next kind starts with none heard.
        mClock.now += 10000;
        mpHeard->take();
    }
}

// A refresh that cannot even be sent still counts as done for the rate limit. Otherwise a
// signed-out player would get a failure event and a false callback on each call instead of one per
// delay.
TEST_F(ServerDataCacheTest, ACallThatFailsAtOnceStillSetsItsTime) {
    // Signed out and without friends each of these fails at once, with its event.
    using Refresh = std::function<void(bool, ServerDataManager::Callback)>;
    const struct {
        const char* kind;
        VRNEventType event;
        Refresh refresh;
    } cases[] = {
        {"own quest", kVRNEventUserRoyalQuestRefreshed,
         [](bool f, auto c) { cache()->refreshDataUserRoyalQuest(f, c); }},
        {"presents", kVRNEventPresentsRefreshed, [](bool f, auto c) { cache()->refreshDataUserPresents(f, c); }},
        {"friends' kingdoms", kVRNEventLeaderboardsRefreshed,
         [](bool f, auto c) { cache()->refreshDataLeaderboards(f, c); }},
        {"friends' quests", kVRNEventFriendsRoyalQuestsRefreshed,
         [](bool f, auto c) { cache()->refreshDataFriendsRoyalQuests(f, c); }},
    };
    // The kinds can follow each other without resetting the clock because each keeps its own last
    // time: what one round stores does not hold back the next kind's first call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto [seen, callback] = flags();
        c.refresh(false, callback);
        // Read before any settle(), which shows that the event is delivered inside the call and
        // not with a later frame.
        EXPECT_EQ(mpHeard->take(), (Heard{{c.event, false}})) << "at once";
        EXPECT_EQ(seen->values, std::vector<bool>{false});
        mClock.now += 599;
        c.refresh(false, callback);
        EXPECT_TRUE(mpHeard->take().empty());
        EXPECT_EQ(seen->values.size(), 1u);
        // 599 + 1 makes the full default delay of 600, so the same failure is announced again.
        mClock.now += 1;
        c.refresh(false, callback);
        EXPECT_EQ(mpHeard->take(), (Heard{{c.event, false}}));
    }
    settle();
    // Twelve calls were made, three for each of the four kinds, and none reached the server.
    EXPECT_EQ(mServer.receivedCount(), 0u);
    // The events carry an empty debug name.
    cache()->refreshServerTime(true, nullptr);
    // The server time needs neither a user nor friends, so this is the one refresh here that
    // really goes out and needs a settle() before its event is heard.
    settle();
    // Reads the recorded events directly, since take() returns only type and flag and drops the
    // name. The list holds one entry because the last take() in the loop emptied it.
    ASSERT_EQ(mpHeard->mvHeard.size(), 1u);
    EXPECT_EQ(mpHeard->mvHeard[0].name, "");
}

// Sends good and bad replies to each kind of refresh and checks which ones may replace cached
// data. The rule differs by kind: a code 200 without the own quest means there is none, while a
// code 200 without one of the lists counts as a failure and leaves the old list in place.
TEST_F(ServerDataCacheTest, GoodRepliesReplaceTheCacheAndOthersKeepIt) {
    withFriends();
    cache()->mvFriendsIDs = {mFriendA, mFriendB};
    const std::string ownQuest = R"({"code": 200, "QuestData": {"QuestID": "q7", "QuestDefinitionID": 3}})";
    const std::string presents =
        R"({"code": 200, "Presents": [{"PresentID": "p1", "SenderUserID": "u2", "TargetUserID": "u1"}]})";
    const std::string kingdoms = R"({"code": 200, "LeaderboardData": [{"UserID": "u3"}, {"UserID": "u2"}]})";
    const std::string quests = R"({"code": 200, "QuestsData": [{"QuestID": "q8"}, {"QuestID": "q9"}]})";
    // Forces the refresh so that the delay plays no part, and compares the complete list of heard
    // events, so an extra announcement would fail as well. The canned reply is removed at the end,
    // which leaves the path clean for the next check.
    auto check = [&](const char* path, const std::string& body, std::function<void(bool)> refresh, VRNEventType event,
                     bool success) {
        mServer.setFault(path, withText(body.c_str()));
        refresh(true);
        settle();
        EXPECT_EQ(mpHeard->take(), (Heard{{event, success}})) << body;
        mServer.clearFaults();
    };

    check(
        kOwnQuestPath, ownQuest, [](bool f) { cache()->refreshDataUserRoyalQuest(f, nullptr); },
        kVRNEventUserRoyalQuestRefreshed, true);
    ASSERT_NE(cache()->mpUserQuest, nullptr);
    EXPECT_EQ(cache()->mpUserQuest->QuestID, "q7");
    // The 404 here is the "code" member in the reply's body. That member decides between success
    // and failure, and the quest q7 from the reply before has to survive.
    check(
        kOwnQuestPath, R"({"code": 404})", [](bool f) { cache()->refreshDataUserRoyalQuest(f, nullptr); },
        kVRNEventUserRoyalQuestRefreshed, false);
    ASSERT_NE(cache()->mpUserQuest, nullptr) << "another code keeps the cache";
    // The opposite outcome to the 404: this reply is good, so its missing quest is taken as the
    // truth and q7 is removed, with a success event.
    check(
        kOwnQuestPath, R"({"code": 200})", [](bool f) { cache()->refreshDataUserRoyalQuest(f, nullptr); },
        kVRNEventUserRoyalQuestRefreshed, true);
    EXPECT_EQ(cache()->mpUserQuest, nullptr) << "a good reply without a quest: none";

    check(
        kPresentsPath, presents, [](bool f) { cache()->refreshDataUserPresents(f, nullptr); },
        kVRNEventPresentsRefreshed, true);
    ASSERT_EQ(cache()->mvPresents.size(), 1u);
    // The list member is missing, not empty, so the one present stored before has to stay.
    check(
        kPresentsPath, R"({"code": 200})", [](bool f) { cache()->refreshDataUserPresents(f, nullptr); },
        kVRNEventPresentsRefreshed, false);
    EXPECT_EQ(cache()->mvPresents.size(), 1u) << "a good reply without the list is a failure";

    check(
        kKingdomsPath, kingdoms, [](bool f) { cache()->refreshDataLeaderboards(f, nullptr); },
        kVRNEventLeaderboardsRefreshed, true);
    // ASSERT and not EXPECT, because the next line indexes into the list.
    ASSERT_EQ(cache()->mvFriendsKingdomData.size(), 2u);
    EXPECT_EQ(cache()->mvFriendsKingdomData[0].UserID, "u3") << "in the reply's order";
    check(
        kKingdomsPath, R"({"code": 500})", [](bool f) { cache()->refreshDataLeaderboards(f, nullptr); },
        kVRNEventLeaderboardsRefreshed, false);
    EXPECT_EQ(cache()->mvFriendsKingdomData.size(), 2u);

    check(
        kFriendsQuestsPath, quests, [](bool f) { cache()->refreshDataFriendsRoyalQuests(f, nullptr); },
        kVRNEventFriendsRoyalQuestsRefreshed, true);
    ASSERT_EQ(cache()->mvFriendsQuests.size(), 2u);
    EXPECT_EQ(cache()->mvFriendsQuests[1].QuestID, "q9");
    check(
        kFriendsQuestsPath, R"({"code": 200})", [](bool f) { cache()->refreshDataFriendsRoyalQuests(f, nullptr); },
        kVRNEventFriendsRoyalQuestsRefreshed, false);
    EXPECT_EQ(cache()->mvFriendsQuests.size(), 2u);

    // The time comes from the timestamp set on the server, so the ping is checked with no body of
    // its own.
    mServer.setTimestamp(1767225600);
    check(
        kPingPath, "", [](bool f) { cache()->refreshServerTime(f, nullptr); }, kVRNEventServerTimeRefreshed, true);
    EXPECT_EQ(cache()->getServerTime(false), 1767225600);
    // A timestamp of 0 stands for no usable time: the event reports failure and the time stored
    // before remains.
    mServer.setTimestamp(0);
    check(
        kPingPath, "", [](bool f) { cache()->refreshServerTime(f, nullptr); }, kVRNEventServerTimeRefreshed, false);
    EXPECT_EQ(cache()->getServerTime(false), 1767225600) << "time 0 keeps the old time";

    // The own quest's query names the player; the kingdoms' query the friends, sorted.
    const std::vector<size_t> own = exchangesTo(kOwnQuestPath);
    EXPECT_NE(compactBody(own[0]).find(R"("UserID":")" + mUser + "\""), std::string::npos) << compactBody(own[0]);
    const std::vector<size_t> board = exchangesTo(kKingdomsPath);
    // The kingdoms body is compared as a whole, so it may hold nothing but the friends' ids. The
    // own quest's body is only searched for the player's id and may carry more.
    EXPECT_EQ(compactBody(board[0]),
              R"({"Friends":[{"UserID":")" + mFriendA + R"("},{"UserID":")" + mFriendB + R"("}]})");
}

// Checks how a friends reply is turned into the stored list and what follows from it. The event's
// flag means that the set of ids changed, not that the request worked: a good reply with the same
// friends announces false. Only a change starts the refreshes that depend on the friends.
TEST_F(ServerDataCacheTest, FriendsAreStoredSortedOnceAndAChangeRefreshesWhatDependsOnThem) {
    withFriends();
    const char* twice = R"({"code": 200, "Friends": [{"UserID": "u3"}, {"UserID": "u2"}, {"UserID": "u3"}]})";
    const char* reordered = R"({"code": 200, "Friends": [{"UserID": "u2"}, {"UserID": "u3"}]})";
    const char* fewer = R"({"code": 200, "Friends": [{"UserID": "u2"}]})";

    mServer.setFault(kFriendsPath, withText(twice));
    // The stored list is still empty here, so u3, u2, u3 becomes u2, u3 after sorting and dropping
    // the repeat, and counts as a change.
    auto [first, firstCallback] = flags();
    cache()->refreshFriendsList(true, false, firstCallback);
    // Used in place of settle() because a reply can set off further requests; it goes on until a
    // round brings no new one.
    quiet();
    EXPECT_EQ(cache()->getFriendsIDs(), (std::vector<std::string>{"u2", "u3"}));
    EXPECT_EQ(mpHeard->take(), (Heard{{kVRNEventFriendsListRefreshed, true}}));
    EXPECT_EQ(first->values, std::vector<bool>{true}) << "without refreshOthers the callback hears true";

    mServer.setFault(kFriendsPath, withText(reordered));
    // The reply's order, u2 before u3, matches the stored list and not the first reply. The
    // comparison must be made on sorted ids, or a mere reordering would reload all friend data.
    auto [same, sameCallback] = flags();
    const size_t before = mServer.receivedCount();
    cache()->refreshFriendsList(true, true, sameCallback);
    quiet();
    EXPECT_EQ(mpHeard->take(), (Heard{{kVRNEventFriendsListRefreshed, false}})) << "the same ids: unchanged";
    EXPECT_EQ(same->values, std::vector<bool>{false});
    EXPECT_EQ(targets(before), std::vector<std::string>{kFriendsPath}) << "nothing chained";

    mServer.setFault(kFriendsPath, withText(fewer));
    // Marks how many requests came before, so that targets() lists only the chain started by the
    // next call.
    const size_t chained = mServer.receivedCount();
    cache()->refreshFriendsList(true, true, nullptr);
    quiet();
    EXPECT_EQ(cache()->getFriendsIDs(), std::vector<std::string>{"u2"});
    // Without a callback the three follow-up refreshes all go out, presents included.
    EXPECT_EQ(targets(chained),
              (std::vector<std::string>{kFriendsPath, kKingdomsPath, kFriendsQuestsPath, kPresentsPath}));
    EXPECT_EQ(mpHeard->take(), (Heard{{kVRNEventFriendsListRefreshed, true},
                                      {kVRNEventLeaderboardsRefreshed, true},
                                      {kVRNEventFriendsRoyalQuestsRefreshed, true},
                                      {kVRNEventPresentsRefreshed, true}}));

    // With a callback: kingdoms, then quests, whose result the callback gets.
    mServer.setFault(kFriendsPath, withText(twice));
    mServer.setFault(kFriendsQuestsPath, withText(R"({"code": 500})"));
    auto [chain, chainCallback] = flags();
    const size_t withCallback = mServer.receivedCount();
    cache()->refreshFriendsList(true, true, chainCallback);
    quiet();
    // No presents request here: with a callback the chain ends at the friends' quests, whose
    // outcome is the answer.
    EXPECT_EQ(targets(withCallback), (std::vector<std::string>{kFriendsPath, kKingdomsPath, kFriendsQuestsPath}));
    EXPECT_EQ(chain->values, std::vector<bool>{false}) << "the quests' failure";

    // A failed kingdoms refresh ends the chain with false.
    mServer.setFault(kFriendsPath, withText(fewer));
    mServer.setFault(kKingdomsPath, withText(R"({"code": 500})"));
    auto [stopped, stoppedCallback] = flags();
    const size_t failing = mServer.receivedCount();
    cache()->refreshFriendsList(true, true, stoppedCallback);
    quiet();
    EXPECT_EQ(targets(failing), (std::vector<std::string>{kFriendsPath, kKingdomsPath}));
    EXPECT_EQ(stopped->values, std::vector<bool>{false});

    // Any other reply keeps the ids.
    mServer.setFault(kFriendsPath, withText(R"({"code": 201})"));
    // Discards the events of the two chains above, so the last comparison sees only the refused
    // friends reply.
    mpHeard->take();
    cache()->refreshFriendsList(true, true, nullptr);
    quiet();
    EXPECT_EQ(cache()->getFriendsIDs(), std::vector<std::string>{"u2"});
    EXPECT_EQ(mpHeard->take(), (Heard{{kVRNEventFriendsListRefreshed, false}}));
}

// Runs the caching after log-in against three outcomes of the friends query. In all three the
// queue document is written and the player's and the friends' data are requested, but only found
// friends mark the basic data as cached. The other two outcomes leave that mark unset, so a later
// unforced call tries again.
TEST_F(ServerDataCacheTest, TheLogInCachingStoresTheFriendsSavesTheQueueAndRefreshesTheirData) {
    const struct {
        const char* what;
        bool knownFriends;
        const char* logLine;
        std::vector<std::string> ids;
    } cases[] = {
        {"no friends found (201)",
         false,
         "ServerDataManager::cacheBasicData queryGetFriendsIds NO FRIENDS FOUND. "
         "There, there :(",
         {"u-old"}},
        {"friends found", true, "ServerDataManager::cacheBasicData queryGetFriendsIds SUCCESS", {}},
        {"no reply", false, "ServerDataManager::cacheBasicData queryGetFriendsIds ERROR", {"u-old"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a manager that has cached nothing and a store without its document;
        // otherwise the mark and the file of the case before would decide the result.
        ServerDataManager::Cleanup();
        store()->removeCache(ServerDataManager::kDocumentName, true);
        mpHeard->take();
        signInPlayGames("g-me", "Gina");
        const std::string me = mServer.addUser("", "", "g-me", "Gina");
        std::vector<std::string> expected = c.ids;
        if (c.knownFriends) {
            expected = {mServer.addUser("", "", std::string("g-x") + c.what, ""),
                        mServer.addUser("", "", std::string("g-y") + c.what, "")};
            // The cache keeps friend ids sorted, so the expected ids are sorted as well. They are
            // handed to Play Games the other way round.
            std::sort(expected.begin(), expected.end());
            setPlayGamesFriends({std::string("g-y") + c.what, std::string("g-x") + c.what});
        } else {
            // A friend whose Play Games id the server does not know: the query is answered, but
            // with no friends found.
            setPlayGamesFriends({"g-nobody"});
        }
        // Status 503 counts as no reply at all, unlike the 201 of the first case, which is an
        // answer.
        if (std::string(c.what) == "no reply") mServer.setFault(kFriendsPath, onlinetest::withStatus(503));
        cache()->setUserID(me);
        // An old id that has to survive both unsuccessful outcomes. It also gives the later
        // kingdoms and quests requests a friend to ask about when no new list arrives.
        cache()->mvFriendsIDs = {"u-old"};

        // Authentication is checked before the force flag, so even a forced call neither sends nor
        // writes anything.
        client()->mbAuthenticated = false;
        cache()->cacheBasicData(true);
        settle();
        EXPECT_TRUE(mpHeard->take().empty()) << "not authenticated: nothing";
        EXPECT_TRUE(document().empty());

        client()->mbAuthenticated = true;
        LogCapture log;
        const size_t before = mServer.receivedCount();
        cache()->cacheBasicData(true);
        settle();
        // The friends' data is requested only once the friends query has ended, so a second
        // settle() delivers those later replies.
        settle();
        EXPECT_TRUE(log.contains(c.logLine)) << log.all();
        EXPECT_EQ(cache()->getFriendsIDs(), expected);
        EXPECT_EQ(cache()->mbBasicDataCached, c.knownFriends);
        EXPECT_FALSE(document().empty()) << "the queue document is written in every case";
        // The friends query, the forced own quest and presents at once, then the friends' data.
        const std::vector<std::string> sent = targets(before);
        // ASSERT, because the five lines below index into the list.
        ASSERT_EQ(sent.size(), 5u);
        EXPECT_EQ(sent[0], kFriendsPath);
        EXPECT_EQ(sent[1], kOwnQuestPath);
        EXPECT_EQ(sent[2], kPresentsPath);
        EXPECT_EQ(sent[3], kKingdomsPath);
        EXPECT_EQ(sent[4], kFriendsQuestsPath);
        const Heard heard = mpHeard->take();
        // The refresh event with true is heard only when the ids changed, which is the
        // found-friends case; the other two must not announce a change.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), std::make_pair(kVRNEventFriendsListRefreshed, true)),
                  c.knownFriends ? 1 : 0);

        // Cached once: without force nothing more; forced again it goes out.
        const size_t cached = mServer.receivedCount();
        cache()->cacheBasicData(false);
        settle();
        // Compares two truths at once: the request count stays the same exactly when the friends
        // were found. In the other cases the unforced call has to send again.
        EXPECT_EQ(mServer.receivedCount() == cached, c.knownFriends);
        mServer.clearFaults();
        client()->mbAuthenticated = false;
    }
}

// Follows the upload's rate limit through a changed score, a signed-out call and a forced call.
// The clock is moved by 599, 1, 599 and 1, so the second upload happens 1200 after the first and
// not 600, because the signed-out call in the middle used up the delay.
TEST_F(ServerDataCacheTest, TheKingdomUploadGoesAtOnceOnANewScoreAndOtherwiseOncePerDelay) {
    // The upload builds its record from the player's save, so the save must count as loaded and
    // the profile and achievement manager must exist.
    Loading::sbSaveInitialized = true;
    Config::Create();
    Profile::Create();
    AchievementManager::Create();
    const std::string me = mServer.addUser("", "", "g-me", "Gina");
    cache()->setUserID(me);
    cache()->setUserName("Gina");
    LogCapture log;

    cache()->sendCurrentUserKingdomData(false);
    settle();
    ASSERT_EQ(exchangesTo("/v1/kingdom").size(), 1u) << "the first upload goes out";
    EXPECT_NE(compactBody(0).find(R"("UserID":")" + me + R"(","Name":"Gina")"), std::string::npos) << compactBody(0);
    EXPECT_EQ(log.count("ServerDataManager::sendUserKingdomData SUCCESS"), 1u);
    // One short of 600 after the first upload, with the score unchanged.
    mClock.now += 599;
    cache()->sendCurrentUserKingdomData(false);
    settle();
    EXPECT_EQ(exchangesTo("/v1/kingdom").size(), 1u) << "the same score within the delay: nothing";

    // Signed out the delay is still taken up, without a request.
    cache()->setUserID("");
    // Now the full 600 have passed and an upload is due, but without a user id it cannot be sent.
    // Only its time is stored.
    mClock.now += 1;
    cache()->sendCurrentUserKingdomData(false);
    settle();
    EXPECT_EQ(exchangesTo("/v1/kingdom").size(), 1u);
    cache()->setUserID(me);
    // 599 after the signed-out call though already 1199 after the last real upload, so silence
    // here shows which of the two calls the delay counts from.
    mClock.now += 599;
    cache()->sendCurrentUserKingdomData(false);
    settle();
    EXPECT_EQ(exchangesTo("/v1/kingdom").size(), 1u) << "the signed-out call started the delay";
    mClock.now += 1;
    cache()->sendCurrentUserKingdomData(false);
    settle();
    EXPECT_EQ(exchangesTo("/v1/kingdom").size(), 2u) << "the delay over";

    // One point of influence changes the score the upload compares. The clock has not moved since
    // the second upload, so only the new score can let this one through.
    Profile::GetInstance()->IncreaseCurrencyBy(kCurrencyInfluence, 1, "test");
    cache()->sendCurrentUserKingdomData(false);
    settle();
    EXPECT_EQ(exchangesTo("/v1/kingdom").size(), 3u) << "a score changed by one: at once";
    cache()->sendCurrentUserKingdomData(true);
    settle();
    EXPECT_EQ(exchangesTo("/v1/kingdom").size(), 4u) << "forced";

    mServer.setFault("/v1/kingdom", withText(R"({"code": 500})"));
    // This is the fifth upload. Its body code of 500 shows up in the log, not on the bus.
    cache()->sendCurrentUserKingdomData(true);
    settle();
    EXPECT_EQ(log.count("ServerDataManager::sendUserKingdomData ERROR"), 1u);
    EXPECT_TRUE(mpHeard->take().empty()) << "the reply is only logged";

    // Without the achievement manager there is no record to send.
    AchievementManager::Cleanup();
    cache()->sendCurrentUserKingdomData(true);
    settle();
    // Still five: the forced call after the manager's removal added no request.
    EXPECT_EQ(exchangesTo("/v1/kingdom").size(), 5u);
    Profile::Cleanup();
    Config::Cleanup();
    // A static flag that outlives the test, so it must be put back for the tests that follow.
    Loading::sbSaveInitialized = false;
}

// A scene change triggers the own quest, the friends list and the ping together. With no user id
// set, those parts that need one fail or stop, while the friends query and the ping still go out
// because they work without it.
TEST_F(ServerDataCacheTest, ASceneChangeSignedOutFailsTheQuestAtOnceAsksForFriendsAndPings) {
    signInPlayGames("g-me", "Gina");
    mServer.addUser("", "", "g-a", "Ada");
    setPlayGamesFriends({"g-a"});
    // The cache must exist before the event is sent, since it hears scene changes as a listener on
    // the bus.
    cache();
    sendEvent(new VRNEvent("scene", kVRNEventSceneChanged));
    // Only the own quest is heard before a settle(). The other outcomes wait for replies.
    EXPECT_EQ(mpHeard->take(), (Heard{{kVRNEventUserRoyalQuestRefreshed, false}})) << "at once";
    settle();
    // The friends reply starts new requests, so a second settle() is needed for their replies.
    settle();
    // The friends reply (a change) runs the forced refreshes; signed out and ... they fail at once.
    EXPECT_EQ(targets(), (std::vector<std::string>{kFriendsPath, kPingPath, kKingdomsPath, kFriendsQuestsPath}));
    EXPECT_TRUE(exchangesTo("/v1/kingdom").empty()) << "the upload stops quietly";
    const Heard heard = mpHeard->take();
    // Searched for and not compared as a whole list, so the order in which the replies were
    // announced does not matter.
    EXPECT_NE(std::find(heard.begin(), heard.end(), std::make_pair(kVRNEventServerTimeRefreshed, true)), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), std::make_pair(kVRNEventPresentsRefreshed, false)), heard.end());

    // The next scene change within the delays: only the forced ping.
    const size_t before = mServer.receivedCount();
    sendEvent(new VRNEvent("scene", kVRNEventSceneChanged));
    settle();
    // The clock has not moved, so the own quest, friends and upload are held back by their times
    // while the forced ping ignores its own.
    EXPECT_EQ(targets(before), std::vector<std::string>{kPingPath});
}

// The cache tells popups apart by the type in the destroyed event. The presents need a user id,
// which is set first so that silence for the loading popup comes from its type and not from being
// signed out.
TEST_F(ServerDataCacheTest, OnlyTheCoatOfArmsPopupRefreshesThePresents) {
    cache()->setUserID(mServer.addUser("", "", "g-me", "Gina"));
    PlainPopup other(kSRPopupTypeLoading);
    destroyed(other);
    settle();
    EXPECT_EQ(mServer.receivedCount(), 0u);
    PlainPopup arms(kSRPopupTypeCoatOfArms);
    destroyed(arms);
    settle();
    EXPECT_EQ(exchangesTo(kPresentsPath).size(), 1u);
    // The same popup again with the clock unmoved: the event is handled, but the refresh it asks
    // for is not due.
    destroyed(arms);
    settle();
    EXPECT_EQ(exchangesTo(kPresentsPath).size(), 1u) << "not forced: within the delay nothing";
}

// Checks lookups first with all refreshes held back, so that data placed by hand stays in the
// cache, and then the same getters once the delay has passed. The order matters, because the later
// replies overwrite that data.
TEST_F(ServerDataCacheTest, GettersRefreshFirstWhereTheyShouldAndLookUpTheFirstMatch) {
    cache()->mvFriendsIDs = {"u2"};
    cache()->setUserID("u1");
    // Nothing is due: every kind was just refreshed.
    for (int64_t* last :
         {&cache()->miLastLeaderboardsRefresh, &cache()->miLastFriendsQuestsRefresh, &cache()->miLastUserQuestRefresh,
          &cache()->miLastPresentsRefresh, &cache()->miLastServerTimeRefresh})
        *last = mClock.now;
    // Two records for the same friend. Comparing addresses, not contents, shows that the first one
    // is returned.
    cache()->mvFriendsKingdomData.resize(2);
    cache()->mvFriendsKingdomData[0].UserID = "u2";
    cache()->mvFriendsKingdomData[1].UserID = "u2";
    cache()->mvFriendsKingdomData[1].Score = 9;
    EXPECT_EQ(cache()->getKingdomDataForFriend("u2"), &cache()->mvFriendsKingdomData[0]);
    EXPECT_EQ(cache()->getKingdomDataForFriend("u9"), nullptr);

    // Both quests list u2 as a participant and differ in the second constructor argument. q1 comes
    // first in the list, so getting q2 shows that taking part is not enough.
    ServerQuestData ownerless;
    ownerless.QuestID = "q1";
    ownerless.Participants.emplace_back("u2", false, 0, false, false, nullptr);
    ServerQuestData owned;
    owned.QuestID = "q2";
    owned.Participants.emplace_back("u2", true, 0, false, false, nullptr);
    cache()->mvFriendsQuests = {ownerless, owned};
    ASSERT_NE(cache()->getQuestDataStartedByFriend("u2"), nullptr);
    EXPECT_EQ(cache()->getQuestDataStartedByFriend("u2")->QuestID, "q2") << "a quest without an owner is passed over";

    // The same sender u2 and target u1 twice, differing only in the reply flag. Asking with false
    // has to skip the first record.
    cache()->mvPresents = {ServerPresentData("u2", "u1", true), ServerPresentData("u2", "u1", false)};
    ASSERT_NE(cache()->getPresentData("u1", "u2", false), nullptr);
    EXPECT_FALSE(cache()->getPresentData("u1", "u2", false)->AmbassadorReply);
    EXPECT_EQ(cache()->getPresentData("u2", "u1", false), nullptr) << "target first, then sender";
    settle();
    EXPECT_EQ(mServer.receivedCount(), 0u);

    // Past the delay each getter asks first.
    mClock.now += 600;
    cache()->getKingdomDataForFriend("u2");
    cache()->getFriendsQuestsData();
    cache()->getQuestDataStartedByCurrentUser();
    cache()->getPresents();
    cache()->getServerTime(true);
    settle();
    EXPECT_EQ(targets(),
              (std::vector<std::string>{kKingdomsPath, kFriendsQuestsPath, kOwnQuestPath, kPresentsPath, kPingPath}));
    // Asks without refreshing: the good but empty kingdoms reply has replaced the two records
    // placed by hand.
    EXPECT_EQ(cache()->getFriendsKingdomData(false).size(), 0u) << "the server knows no kingdom of u2";

    cache()->mpUserQuest = std::make_unique<ServerQuestData>(3);
    cache()->clearDataUserRoyalQuest();
    EXPECT_EQ(cache()->mpUserQuest, nullptr);
    cache()->clearDataFriendsRoyalQuests();
    EXPECT_TRUE(cache()->mvFriendsQuests.empty());
}

// A reply may arrive after the manager that asked for it is gone. Neither the caller's callback
// nor a newer manager at the same access point may be touched by it.
TEST_F(ServerDataCacheTest, ARefreshAnsweredAfterCleanupTouchesNothing) {
    // Built by a lambda that runs at once, because the fault needs its delay set before it is
    // passed on. The 100 ms hold the reply back until the old manager has been destroyed.
    mServer.setFault(kPingPath, [] {
        testsupport::GameServerFault fault;
        fault.delay = std::chrono::milliseconds(100);
        return fault;
    }());
    auto [seen, callback] = flags();
    cache()->refreshServerTime(true, callback);
    ServerDataManager::Cleanup();
    ServerDataManager* fresh = cache();
    // Twice the reply's delay in real time, as the server waits on the real clock and not on
    // mClock. Only then does settle() have the late reply to deliver.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    settle();
    EXPECT_TRUE(seen->values.empty());
    EXPECT_EQ(fresh->getServerTime(false), 0);
}

// The bus can be replaced while the cache lives on. cache() has to notice the new bus and register
// there, but only once, however often it is called.
TEST_F(ServerDataCacheTest, TheCacheJoinsABusMadeAfterIt) {
    cache();
    VRNEventManager::Cleanup();
    VRNEventManager::Create();
    // The recorder was registered on the old bus too, so it has to join the new one by hand.
    mpHeard->RegisterEvents();
    cache();
    cache();
    EXPECT_EQ(VRNEventManager::Manager()->GetListeners(kVRNEventSceneChanged).size(), 1u);
    sendEvent(new VRNEvent("scene", kVRNEventSceneChanged));
    settle();
    // A second registration would show here as a second ping, since the ping on a scene change is
    // forced.
    EXPECT_EQ(exchangesTo(kPingPath).size(), 1u);
}
