// The online cache's saved queue of royal-quest requests, against the loopback game server: order,
// one in flight, retries, forced synchronisation, the document and restarts.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "harness/LogCapture.h"
#include "online/OnlineTestSupport.h"
#include "online/ServerDataFixture.h"

using onlinetest::ServerDataTest;
using onlinetest::withStatus;
using testsupport::GameServerFault;
using testsupport::LogCapture;
using Query = ServerDataManager::ServerQuery;

namespace {

// Puts royal-quest requests into the cache's saved queue and checks which of them reach the
// loopback server, in what order, and what remains in memory and in the saved document. A queued
// request is written to the document, sent when it stands first and nothing else is in flight, and
// removed once any reply arrives; without a reply it stays first and a retry timer is armed. Most
// tests switch between refusing and answering, restart the manager or clear the queue at a chosen
// moment, and then call drain(). A new manager loads the document and starts sending at once, so a
// test has to prepare the document and the server before the first cache() call.
constexpr const char* kProgressPath = "/v1/quest/update-progress";
constexpr const char* kAbandonPath = "/v1/quest/abandon";
constexpr const char* kFinishPath = "/v1/quest/finish";
constexpr const char* kRewardPath = "/v1/quest/collect-reward";

// Only the delay is set, so the request is still answered as usual, just later. Tests use this to
// act while a request is in flight.
GameServerFault delayed(int milliseconds) {
    GameServerFault fault;
    fault.delay = std::chrono::milliseconds(milliseconds);
    return fault;
}

/// What one reply callback saw: each call's code, -1 for no reply.
struct Replies {
    std::vector<int> codes;
};

class ServerDataQueueTest : public ServerDataTest {
protected:
    // The record is shared between the test and the callback, so it stays valid when the callback
    // outlives the manager or is dropped with it. Only the code is copied out, so the reply itself
    // is not needed after the call.
    static std::pair<std::shared_ptr<Replies>, ServerDataManager::ResponseCallback> replies() {
        auto seen = std::make_shared<Replies>();
        return {seen, [seen](ServerResponseData* reply) { seen->codes.push_back(reply ? reply->code : -1); }};
    }

    /// Every quest request answered with status 503: no reply.
    void refuse() { mServer.setFault("/v1/quest/", withStatus(503)); }

    /// The document's queries as "type user quest progress".
    static std::vector<std::string> saved() {
        std::vector<std::string> out;
        rapidjson::Document parsed;
        const std::string text = document();
        parsed.Parse(text.c_str(), text.size());
        if (parsed.HasParseError() || !parsed.IsObject() || !parsed.HasMember("QueuedQueriesCache")) return {"<none>"};
        for (const rapidjson::Value& entry : parsed["QueuedQueriesCache"].GetArray())
            out.push_back(std::to_string(entry["Type"].GetInt()) + " " + entry["UserID"].GetString() + " " +
                          entry["QuestID"].GetString() + " " + std::to_string(entry["QuestProgress"].GetInt()));
        return out;
    }

    // Replaces the document in the store only. A living manager does not notice it until Load() is
    // called or a new manager is made.
    static void write(const std::string& text) {
        store()->writeCache(ServerDataManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
    }

    /// Steps frames until the queue is empty and nothing is in flight; fails if two queued requests
    /// were ever in flight at once.
    void drain() {
        // The limit is real time, since the loopback server answers in real time. If it runs out
        // the loop just ends, and the caller's own checks then show what was left.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while ((!cache()->mvQueuedQueries.empty() || cache()->mbSendingQuery) && Clock::now() < deadline) {
            // A failed ASSERT leaves only this helper and not the test that called it, but the
            // test is still marked as failed.
            ASSERT_LE(engine::HttpClient::getInstance()->getUnfinishedRequestCount(), 1u);
            mHarness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Lets what the last reply set off finish, such as the writing of the emptied document.
        settle();
    }
};

}  // namespace

// Fixes the numbers and member names of a query, because they are what the document holds: a
// changed number or name would make requests saved earlier load as something else.
TEST_F(ServerDataQueueTest, QueriesBuildCompareWithoutTheirCallbackAndWriteTheirFields) {
    const Query progress = Query::createForQuestUpdateProgress("u1", "q1", 5, [](ServerResponseData*) {});
    const Query abandon = Query::createForQuestAbandon("u1", "q1", nullptr);
    const Query finish = Query::createForQuestFinish("u1", "q1", nullptr);
    const Query reward = Query::createForQuestCollectReward("u1", "q1", nullptr);
    EXPECT_EQ(progress.Type, 0);
    EXPECT_EQ(progress.QuestProgress, 5);
    EXPECT_EQ(abandon.Type, 1);
    EXPECT_EQ(finish.Type, 2);
    EXPECT_EQ(reward.Type, 3);
    // Only a progress report has a progress. The other three carry -1, which is also the default
    // used when the member is missing from the document.
    for (const Query* q : {&abandon, &finish, &reward}) EXPECT_EQ(q->QuestProgress, -1);
    EXPECT_TRUE(progress == Query::createForQuestUpdateProgress("u1", "q1", 5, nullptr)) << "the callback is ignored";
    EXPECT_FALSE(progress == Query::createForQuestUpdateProgress("u1", "q1", 6, nullptr));
    EXPECT_FALSE(abandon == finish);
    EXPECT_FALSE(abandon == Query::createForQuestAbandon("u2", "q1", nullptr));
    EXPECT_FALSE(abandon == Query::createForQuestAbandon("u1", "q2", nullptr));
    // The queue holds queries by value, so losing the callback in a copy would leave the caller
    // without an answer.
    const Query copy = progress;
    EXPECT_TRUE(static_cast<bool>(copy.callback)) << "a copy keeps the callback";

    EXPECT_EQ(onlinetest::Written(progress), R"({"Type":0,"UserID":"u1","QuestID":"q1","QuestProgress":5})");
    const Query empty;
    EXPECT_EQ(onlinetest::Written(empty), R"({"Type":-1,"UserID":"","QuestID":"","QuestProgress":-1})");
    // QuestID is a number and QuestProgress a string here, so both keep their defaults, while the
    // well-typed Type and UserID are still read. One bad member does not spoil the rest.
    const Query read(onlinetest::Parse(R"({"Type": 3, "UserID": "u4", "QuestID": 7, "QuestProgress": "9"})"));
    EXPECT_EQ(read.Type, 3);
    EXPECT_EQ(read.UserID, "u4");
    EXPECT_EQ(read.QuestID, "") << "a mistyped member keeps the default";
    EXPECT_EQ(read.QuestProgress, -1);
}

// Three requests pile up behind a first one that gets no reply, then a new manager sends them from
// the document. Each attempt begins with the first entry, so the second and third are not tried
// while the first is stuck.
TEST_F(ServerDataQueueTest, QueuedWhileRefusedTheyAreSavedInOrderAndAfterARestartSentOneByOne) {
    refuse();
    cache()->questUpdateProgress("u1", "q1", 5, nullptr, true);
    settle();
    cache()->questAbandon("u1", "q2", nullptr, true);
    settle();
    cache()->questFinish("u1", "q3", nullptr, true);
    settle();
    // The order of the entries is the order of the calls, and the document holds all three
    // although only the first was ever sent.
    EXPECT_EQ(saved(), (std::vector<std::string>{"0 u1 q1 5", "1 u1 q2 -1", "2 u1 q3 -1"}));
    EXPECT_NE(document().find("{\n    \"QueuedQueriesCache\": [\n        {\n            \"Type\": 0,"),
              std::string::npos)
        << document();
    // Each new request tried the first again at once.
    EXPECT_EQ(exchangesTo(kProgressPath).size(), 3u);
    EXPECT_TRUE(exchangesTo(kAbandonPath).empty());

    // The server must answer again before the new manager is made, because its first request goes
    // out during creation.
    mServer.clearFaults();
    const size_t before = mServer.receivedCount();
    ServerDataManager::Cleanup();
    ASSERT_EQ(cache()->mvQueuedQueries.size(), 3u) << "loaded at creation";
    EXPECT_TRUE(cache()->mbSendingQuery) << "and sent at once";
    drain();
    EXPECT_EQ(targets(before), (std::vector<std::string>{kProgressPath, kAbandonPath, kFinishPath}));
    // The restored progress of 5 has to reach the server, which shows that the value was saved
    // with the query and not only its type.
    EXPECT_NE(compactBody(before).find(R"("UserID":"u1","QuestID":"q1","QuestProgress":5)"), std::string::npos)
        << compactBody(before);
    EXPECT_EQ(saved(), std::vector<std::string>{});
}

// What counts is that an answer came, not whether it was a success. If a 404 kept the query, a
// quest unknown to the server would block the queue for good.
TEST_F(ServerDataQueueTest, AnyReplyRemovesTheQueryAndTheNextGoesAtOnce) {
    // The server knows neither quest: 404 with "code" 404, an answer all the same.
    auto [first, firstCallback] = replies();
    auto [second, secondCallback] = replies();
    LogCapture log;
    cache()->questCollectReward("u1", "q1", firstCallback, true);
    cache()->questUpdateProgress("u1", "q2", 3, secondCallback, true);
    // The first is already on its way but stays in the list until its reply, so both are counted.
    EXPECT_EQ(cache()->mvQueuedQueries.size(), 2u);
    drain();
    EXPECT_EQ(first->codes, std::vector<int>{404});
    EXPECT_EQ(second->codes, std::vector<int>{404});
    EXPECT_EQ(targets(), (std::vector<std::string>{kRewardPath, kProgressPath}));
    EXPECT_EQ(log.count("ServerDataManager::refreshQueriesCache callback data.code=404"), 2u);
    EXPECT_TRUE(log.contains("ServerDataManager::refreshQueriesCache cacheSize=2"));
    EXPECT_EQ(saved(), std::vector<std::string>{});
}

// Without a reply the query stays saved and is tried again after 600 seconds of frame time. The
// retry is driven by stepping the harness, not by mClock, which this test never moves.
TEST_F(ServerDataQueueTest, NoReplyKeepsTheQueryFirstAndRetriesAfterTheQueueDelay) {
    refuse();
    auto [seen, callback] = replies();
    LogCapture log;
    cache()->questFinish("u1", "q1", callback, true);
    settle();
    EXPECT_EQ(seen->codes, std::vector<int>{-1}) << "the callback hears each attempt";
    EXPECT_TRUE(log.contains("ServerDataManager::refreshQueriesCache callback data=nullptr"));
    EXPECT_EQ(saved(), std::vector<std::string>{"2 u1 q1 -1"});
    EXPECT_TRUE(cache()->mbRetryTimerArmed);

    mServer.clearFaults();
    // With the default queue delay of 600, one second remains after this step and no second
    // request may go out.
    mHarness.step(599.f);
    settle();
    EXPECT_EQ(mServer.receivedCount(), 1u) << "not before the delay";
    mHarness.step(1.f);
    drain();
    EXPECT_EQ(exchangesTo(kFinishPath).size(), 2u);
    // The callback is kept with the query across attempts: first no reply, then the 404 that ends
    // it.
    EXPECT_EQ(seen->codes, (std::vector<int>{-1, 404}));
    EXPECT_EQ(saved(), std::vector<std::string>{});
    // Longer than another full delay, so a timer left armed by mistake would have sent a third
    // request by now.
    mHarness.step(700.f);
    settle();
    EXPECT_EQ(mServer.receivedCount(), 2u) << "nothing left to retry";
}

// Both ways of waking the queue must send the failed request before anything else and cancel the
// waiting timer. Otherwise the timer would later fire beside a queue that has already moved on.
TEST_F(ServerDataQueueTest, ANewRequestOrAForcedSynchronisationSendsAFailedFirstAtOnce) {
    const struct {
        const char* what;
        bool forced;
    } cases[] = {{"a new request", false}, {"a forced synchronisation", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        refuse();
        // Both cases use the same server, so the counts are taken from here and not from zero.
        const size_t before = mServer.receivedCount();
        cache()->questAbandon("u1", "q1", nullptr, true);
        settle();
        ASSERT_TRUE(cache()->mbRetryTimerArmed);
        mServer.clearFaults();
        if (c.forced)
            cache()->forceSynchronizeQueriesCache(nullptr);
        else
            cache()->questFinish("u1", "q1", nullptr, true);
        EXPECT_FALSE(cache()->mbRetryTimerArmed) << "the retry is cancelled";
        drain();
        // Two for the forced case: the refused attempt and its repeat. The new request adds its
        // own finish, which makes three.
        EXPECT_EQ(targets(before).size(), c.forced ? 2u : 3u);
        EXPECT_EQ(targets(before)[1], kAbandonPath);
        mHarness.step(700.f);
        settle();
        EXPECT_EQ(targets(before).size(), c.forced ? 2u : 3u) << "no retry left armed";
    }
}

// The callback of a forced synchronisation is used once and then forgotten. It hears true when the
// queue has emptied, and false on the first missing reply or when a newer synchronisation takes
// its place.
TEST_F(ServerDataQueueTest, AForcedSynchronisationReportsOnceWhetherTheQueueEmptied) {
    auto [empty, emptyCallback] = flags();
    cache()->forceSynchronizeQueriesCache(emptyCallback);
    EXPECT_EQ(empty->values, std::vector<bool>{true}) << "an empty queue: true at once";

    refuse();
    cache()->questAbandon("u1", "q1", nullptr, true);
    auto [failing, failingCallback] = flags();
    // The abandon is already in flight, so the callback joins a running attempt and is answered by
    // its failure.
    cache()->forceSynchronizeQueriesCache(failingCallback);
    settle();
    EXPECT_EQ(failing->values, std::vector<bool>{false});
    mServer.clearFaults();
    // Past the retry delay of 600, so the abandon goes out again and is answered. The flags must
    // not grow, because the callback was used up by the earlier failure.
    mHarness.step(601.f);
    drain();
    EXPECT_EQ(failing->values, std::vector<bool>{false}) << "a later success calls nothing";

    cache()->questAbandon("u1", "q2", nullptr, true);
    cache()->questFinish("u1", "q2", nullptr, true);
    auto [earlier, earlierCallback] = flags();
    auto [later, laterCallback] = flags();
    cache()->forceSynchronizeQueriesCache(earlierCallback);
    // Only one callback is held at a time. The earlier one hears false inside this call, before
    // any reply, so it is not left waiting for an answer that will go to the later one.
    cache()->forceSynchronizeQueriesCache(laterCallback);
    EXPECT_EQ(earlier->values, std::vector<bool>{false}) << "told when replaced";
    drain();
    EXPECT_EQ(earlier->values, std::vector<bool>{false});
    EXPECT_EQ(later->values, std::vector<bool>{true}) << "once every queued request was answered";

    // An empty callback: the queue is sent and nothing is called.
    const size_t before = mServer.receivedCount();
    cache()->questFinish("u1", "q3", nullptr, true);
    refuse();
    cache()->forceSynchronizeQueriesCache(nullptr);
    settle();
    // A lower bound only: the finish goes out when it is queued, and how often it is tried after
    // that does not matter here.
    EXPECT_GE(mServer.receivedCount(), before + 1);
}

// A request counts as cached from the call until its reply, whether it is in flight, like the
// abandon, or waiting behind it, like the progress report. User, quest and kind have to match, and
// for a progress report the value as well.
TEST_F(ServerDataQueueTest, ARequestCountsAsCachedUntilItsReply) {
    cache()->questAbandon("u1", "q1", nullptr, true);
    cache()->questUpdateProgress("u1", "q1", 4, nullptr, true);
    EXPECT_TRUE(cache()->mbSendingQuery);
    EXPECT_TRUE(cache()->isQuestAbandonCached("u1", "q1")) << "in flight";
    EXPECT_FALSE(cache()->isQuestFinishCached("u1", "q1"));
    EXPECT_FALSE(cache()->isQuestCollectRewardCached("u1", "q1"));
    EXPECT_FALSE(cache()->isQuestAbandonCached("u2", "q1"));
    EXPECT_TRUE(cache()->isQuestUpdateProgressCached("u1", "q1", 4));
    EXPECT_FALSE(cache()->isQuestUpdateProgressCached("u1", "q1", 5)) << "another progress";
    drain();
    EXPECT_FALSE(cache()->isQuestAbandonCached("u1", "q1"));
    EXPECT_FALSE(cache()->isQuestUpdateProgressCached("u1", "q1", 4));
}

// With false as the last argument the request bypasses the queue: it is neither saved nor
// repeated, so its one callback with no reply is the caller's only sign of failure. The server
// refuses here because only a failed request could show an unwanted retry.
TEST_F(ServerDataQueueTest, AnUnqueuedRequestGoesAtOnceBesideTheQueueAndIsNeverRetried) {
    refuse();
    auto [seen, callback] = replies();
    cache()->questCollectReward("u1", "q1", callback, false);
    settle();
    EXPECT_EQ(seen->codes, std::vector<int>{-1});
    EXPECT_TRUE(cache()->mvQueuedQueries.empty());
    EXPECT_TRUE(document().empty()) << "nothing saved";
    EXPECT_FALSE(cache()->mbRetryTimerArmed);
    mHarness.step(700.f);
    settle();
    EXPECT_EQ(mServer.receivedCount(), 1u);
}

// Load() returns 1 when there is no document, 3 when the text is not JSON, and 0 when it was JSON,
// even if nothing in it could be used. Only the unreadable text is moved to another name, so that
// the next save does not destroy it.
TEST_F(ServerDataQueueTest, TheDocumentLoadsWhatItCanAndSetsAsideTextThatIsNotJson) {
    const struct {
        const char* what;
        const char* text;
        int result;
        std::vector<std::string> queries;  // "type user quest progress"
    } cases[] = {
        {"no entry", "", 1, {}},
        {"not JSON", "{\"QueuedQueriesCache\": [", 3, {}},
        {"root not an object", "[1, 2]", 0, {}},
        {"no array", R"({"QueuedQueriesCache": {"Type": 1}})", 0, {}},
        {"a number among the elements, one without progress",
         R"({"QueuedQueriesCache": [7, {"Type": 1, "UserID": "u1", "QuestID": "q1"},
             {"Type": 0, "UserID": "u1", "QuestID": "q1", "QuestProgress": 8}]})",
         0,
         {"1 u1 q1 -1", "0 u1 q1 8"}},
        {"mistyped members keep their defaults",
         R"({"QueuedQueriesCache": [{"Type": "2", "UserID": 3}]})",
         0,
         {"-1   -1"}},
    };
    // Made before any document is written, so the loading at creation is over and the table tests
    // only the explicit Load() calls.
    cache();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store()->removeCache(ServerDataManager::kDocumentName, true);
        if (*c.text) write(c.text);
        // A leftover entry that must be gone after each Load(): the loaded queries replace the
        // list, even when there is nothing to load.
        cache()->mvQueuedQueries.push_back(Query::createForQuestFinish("u9", "q9", nullptr));
        LogCapture log;
        EXPECT_EQ(cache()->Load(), c.result);
        std::vector<std::string> loaded;
        for (const Query& q : cache()->mvQueuedQueries)
            loaded.push_back(std::to_string(q.Type) + " " + q.UserID + " " + q.QuestID + " " +
                             std::to_string(q.QuestProgress));
        // For the mistyped members both ids are empty, so the line reads -1, three spaces, -1.
        EXPECT_EQ(loaded, c.queries);
        if (c.result == 3) {
            EXPECT_TRUE(log.contains("ServerDataManager::Load serverDataCache.vrn: not JSON")) << log.all();
            EXPECT_FALSE(store()->doesCacheExist(ServerDataManager::kDocumentName)) << "set aside, not overwritten";
            // The new name is not fixed, so it is cut from the end of the log line. The text after
            // the marker is taken as the document's name in the store.
            const std::string marker = " set aside as ";
            const int at = log.indexOf("SetAside::SetAsideDocument serverDataCache.vrn (does not parse)");
            ASSERT_GE(at, 0) << log.all();
            const std::string& line = log.lines()[static_cast<size_t>(at)];
            const std::string aside = line.substr(line.find(marker) + marker.size());
            // Zero bytes at the end of what the store returns are dropped before comparing, so
            // only the original text is judged.
            std::string kept = store()->readCache(aside);
            while (!kept.empty() && kept.back() == '\0') kept.pop_back();
            EXPECT_EQ(kept, c.text) << "kept as it was, under " << aside;
            store()->removeCache(aside, true);
        }
    }
    // The last case leaves a query of type -1 in the list; it is removed so that no later step
    // tries to send it.
    cache()->mvQueuedQueries.clear();
}

// A query with no matching request can never get a reply. If it stayed first, the finish behind it
// would never be sent, so it is dropped with a log line.
TEST_F(ServerDataQueueTest, ASavedQueryOfAnUnknownTypeIsDroppedSoThatTheNextMoves) {
    write(R"({"QueuedQueriesCache": [{"Type": 9, "UserID": "u1", "QuestID": "q1"},
                                     {"Type": 2, "UserID": "u1", "QuestID": "q1"}]})");
    // Capturing has to start before cache(), since loading and dropping both happen while the
    // manager is made.
    LogCapture log;
    cache();
    EXPECT_TRUE(
        log.contains("ServerDataManager::refreshQueriesCache serverDataCache.vrn: dropped a query of unknown "
                     "type 9"))
        << log.all();
    drain();
    EXPECT_EQ(targets(), std::vector<std::string>{kFinishPath});
    EXPECT_EQ(saved(), std::vector<std::string>{});
}

// Clearing the queue does not recall a request already sent. Its late reply may call its own
// callback, but it must not remove the first entry of the new queue or free the in-flight mark, as
// both now belong to another request.
TEST_F(ServerDataQueueTest, AReplyFromBeforeAClearOnlyCallsBack) {
    // The abandon is answered after 100 ms and the finish after 300 ms, which leaves a span in
    // which the old reply has arrived and the new request is still open. The checks after
    // stepUntil() fall into that span.
    mServer.setFault(kAbandonPath, delayed(100));
    mServer.setFault(kFinishPath, delayed(300));
    auto [old, oldCallback] = replies();
    auto [fresh, freshCallback] = replies();
    cache()->questAbandon("u1", "q1", oldCallback, true);
    LogCapture log;
    cache()->clearQueriesCache();
    EXPECT_TRUE(log.contains("ServerDataManager::clearQueriesCache"));
    EXPECT_FALSE(cache()->mbSendingQuery);
    EXPECT_TRUE(cache()->mvQueuedQueries.empty());
    cache()->questFinish("u1", "q1", freshCallback, true);
    EXPECT_TRUE(cache()->mbSendingQuery);

    // The copy in the capture is needed because old comes from a structured binding, which a
    // lambda cannot portably capture by its plain name.
    stepUntil([old = old] { return !old->codes.empty(); });
    EXPECT_EQ(old->codes, std::vector<int>{404}) << "its own caller still hears";
    EXPECT_TRUE(cache()->isQuestFinishCached("u1", "q1")) << "the new queue's request stays";
    EXPECT_TRUE(cache()->mbSendingQuery) << "and still counts as in flight";
    // Had the old reply removed the first entry, the document would hold an empty list here and
    // the finish would be lost on a restart.
    EXPECT_EQ(saved(), std::vector<std::string>{"2 u1 q1 -1"});
    drain();
    EXPECT_EQ(fresh->codes, std::vector<int>{404});
    EXPECT_EQ(targets(), (std::vector<std::string>{kAbandonPath, kFinishPath}));
}

// The manager is replaced while its request is in flight. The document still holds the request, so
// the new manager sends it again and the server sees it twice; the caller of the first one hears
// nothing, because a callback cannot be saved.
TEST_F(ServerDataQueueTest, AReplyAfterARestartReachesOnlyTheNewManager) {
    mServer.setFault(kAbandonPath, delayed(100));
    auto [old, oldCallback] = replies();
    cache()->questAbandon("u1", "q1", oldCallback, true);
    ServerDataManager* fresh = restart();
    ASSERT_EQ(fresh->mvQueuedQueries.size(), 1u) << "the saved request, without its callback";
    EXPECT_FALSE(static_cast<bool>(fresh->mvQueuedQueries[0].callback));
    // The old request is still on its way beside the new one.
    stepUntil([fresh] { return fresh->mvQueuedQueries.empty() && !fresh->mbSendingQuery; });
    // The first abandon was delayed as well, so this lets its reply come in and show that it
    // changes nothing.
    settle();
    EXPECT_TRUE(old->codes.empty()) << "the old manager's handler did nothing";
    EXPECT_EQ(exchangesTo(kAbandonPath).size(), 2u) << "the new manager sent it again";
    EXPECT_TRUE(fresh->mvQueuedQueries.empty());
    EXPECT_EQ(saved(), std::vector<std::string>{});
}

// The callback runs before the answered query is taken off the queue. If the callback destroys the
// manager, the handler must stop there and not touch the queue, so the document keeps the entry.
TEST_F(ServerDataQueueTest, ACallerThatEndsTheManagerInItsCallbackLeavesTheQueueAlone) {
    int calls = 0;
    cache()->questAbandon(
        "u1", "q1",
        [&calls](ServerResponseData*) {
            ++calls;
            ServerDataManager::Cleanup();
        },
        true);
    stepUntil([&calls] { return calls > 0; });
    settle();
    EXPECT_EQ(calls, 1);
    // The old manager never took its answer off the saved queue: the new one sends it again.
    EXPECT_EQ(saved(), std::vector<std::string>{"1 u1 q1 -1"});
    // No manager exists at this point. The cache() call inside drain() makes one, which loads the
    // saved abandon and sends it without a callback, so calls stays at 1.
    drain();
    EXPECT_EQ(exchangesTo(kAbandonPath).size(), 2u);
    EXPECT_EQ(saved(), std::vector<std::string>{});
}

// A long saved queue loads compacted: the progress reports of one quest fold into the latest while
// nothing else of that quest stands between them, every finish, collect and abandon stays in its
// order, and the drain sends each kept request once.
TEST_F(ServerDataQueueTest, ALongSavedQueueFoldsItsProgressReportsAndDrainsEachRequestOnce) {
    // The document is put together by hand, as queueing this many entries through the manager
    // would send and save along the way.
    std::string text = "{\"QueuedQueriesCache\": [";
    std::vector<std::string> kept;
    const auto add = [&text](int type, const std::string& quest, int progress) {
        if (text.back() != '[') text += ",";
        text += "{\"Type\":" + std::to_string(type) + ",\"UserID\":\"u1\",\"QuestID\":\"" + quest +
                "\",\"QuestProgress\":" + std::to_string(progress) + "}";
    };
    constexpr int kEntries = 100000;
    // Of each 1000 entries, number 0 is a collect and number 500 an abandon, each with a quest of
    // its own; the rest are progress reports spread over q0 to q19. That gives 100 collects and
    // 100 abandons to keep in order, and nothing from the same quest ever stands between two
    // reports.
    for (int i = 0; i < kEntries; ++i) {
        if (i % 1000 == 0) {
            add(3, "c" + std::to_string(i), -1);
            kept.push_back("3 u1 c" + std::to_string(i) + " -1");
        } else if (i % 1000 == 500) {
            add(1, "a" + std::to_string(i), -1);
            kept.push_back("1 u1 a" + std::to_string(i) + " -1");
        } else {
            add(0, "q" + std::to_string(i % 20), i);
        }
    }
    text += "]}";
    write(text);
    const size_t before = mServer.receivedCount();
    {
        LogCapture log;
        ServerDataManager::Cleanup();
        // 200 kept requests and 20 folded reports, so 220 entries remain of the 100000.
        ASSERT_EQ(cache()->mvQueuedQueries.size(), kept.size() + 20) << "one progress report per quest";
        EXPECT_TRUE(log.contains("superseded progress reports merged")) << log.all();
    }
    std::vector<std::string> loaded;
    // Takes out the progress reports, so the rest can be compared with kept in one go, which
    // checks both their number and their order.
    for (const Query& q : cache()->mvQueuedQueries)
        if (q.Type != Query::kUpdateProgress)
            loaded.push_back(std::to_string(q.Type) + " " + q.UserID + " " + q.QuestID + " -1");
    EXPECT_EQ(loaded, kept) << "no collect or abandon lost, none moved";
    for (const Query& q : cache()->mvQueuedQueries)
        if (q.Type == Query::kUpdateProgress) {
            // The latest report of the quest: the last index below the end with its remainder.
            const int quest = std::stoi(q.QuestID.substr(1));
            // Counts down to the last index that was written as a report for this quest: 99999 for
            // q19 and 99980 for q0. The index is also the progress value, so it names the report
            // that has to survive.
            int latest = kEntries - 1;
            while (latest % 20 != quest || latest % 1000 == 0 || latest % 1000 == 500) --latest;
            EXPECT_EQ(q.QuestProgress, latest) << q.QuestID;
        }

    drain();
    EXPECT_TRUE(cache()->mvQueuedQueries.empty());
    EXPECT_EQ(saved(), std::vector<std::string>{}) << "the emptied queue is written";
    // 220 requests in all. A higher count would mean that a request was sent again after its
    // reply.
    EXPECT_EQ(mServer.receivedCount() - before, kept.size() + 20) << "each kept request once";
}

// Past the bound the oldest progress reports go, with one line; requests that cannot be sent again
// later (finish, collect, abandon) are never among them.
TEST_F(ServerDataQueueTest, PastItsBoundTheQueueDropsOnlyTheOldestProgressReports) {
    // With no replies coming, nothing leaves the queue by being answered, so its size shows only
    // what loading dropped.
    refuse();
    const size_t bound = ServerDataManager::kMaxQueuedQueries;
    std::string text = "{\"QueuedQueriesCache\": [";
    for (size_t i = 0; i < bound + 10; ++i) {
        if (i > 0) text += ",";
        // Even entries are progress reports, odd ones run through types 1, 2 and 3: entry 1 gives
        // 1, entry 3 gives 2, entry 5 gives 3 and entry 7 gives 1 again. Each entry has its own
        // quest, so no reports can be folded and only the bound can shorten the queue.
        const int type = i % 2 == 0 ? 0 : static_cast<int>(1 + (i / 2) % 3);
        text += "{\"Type\":" + std::to_string(type) + ",\"UserID\":\"u1\",\"QuestID\":\"q" + std::to_string(i) +
                "\",\"QuestProgress\":1}";
    }
    text += "]}";
    write(text);
    // Records errors only, so the check on the number of lines below counts the message about the
    // dropped reports and not the usual traffic.
    LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
    ServerDataManager::Cleanup();
    EXPECT_EQ(cache()->mvQueuedQueries.size(), bound);
    size_t others = 0;
    for (const Query& q : cache()->mvQueuedQueries) others += q.Type != Query::kUpdateProgress ? 1 : 0;
    // All the odd entries are still there: the ten that had to go were taken from the reports
    // alone.
    EXPECT_EQ(others, (bound + 10) / 2);
    // The ten dropped are q0, q2 and so on up to q18. The first ten left are therefore the odd
    // ones, q1 to q19, and q20 is the first report to survive, at index 10.
    EXPECT_EQ(cache()->mvQueuedQueries[0].QuestID, "q1") << "the ten oldest reports went";
    EXPECT_EQ(cache()->mvQueuedQueries[9].QuestID, "q19");
    EXPECT_EQ(cache()->mvQueuedQueries[10].QuestID, "q20");
    // Ten reports were dropped but only one line is written, with the number in it.
    EXPECT_EQ(log.lines().size(), 1u) << log.all();
    EXPECT_TRUE(log.contains("10 oldest dropped past the bound")) << log.all();
}
