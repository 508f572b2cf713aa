/*
 * Drives the time manager with a fake wall clock and an in-memory document store, and checks when
 * events fall due, who is told, and what a restart restores. Most tests schedule events, move the
 * clock, run one update and then look at the recorded calls of the owners and at the manager's
 * queries. Restarts save, destroy and rebuild the manager over the same store. The clock and the
 * store must be installed before the manager is created, since creation already loads the document
 * and processes what has fallen due. Periodic saves and actions that are not saved run on the
 * harness's frames instead of the fake clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/TimeTestSupport.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/time/TimeEventHandler.h"
#include "core/time/TimeManager.h"
#include "engine/base/Director.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using testsupport::LogCapture;
using timetest::Call;
using timetest::FakeClock;
using timetest::MemoryStore;
using timetest::Owner;
using Event = TimeManager::TimeEvent;

namespace {

// Frame time for updates in which just the wall clock matters; events fall due by that clock and
// not by the sum of frame times.
constexpr float kFrame = 1.f / 60.f;

constexpr unsigned long long tagOf(uint32_t kind, uint32_t parameter) { return makeTimeEventTag(kind, parameter); }

// The fake clock starts at 1000, which is where the absolute timestamps in the tests come from: a
// delay of 10 ends at 1010.
class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mClock.install();
        mStore.install();
        mManager = TimeManager::Create();
    }
    void TearDown() override {
        // The handler is registered with the manager as an owner, so it is cleaned up while the
        // manager still exists.
        TimeEventHandler::Cleanup();
        TimeManager::Cleanup();
        TimeManager::SetWallClock(nullptr);
        TimeManager::SetDocumentStore({});
    }

    /// Saves, destroys the manager and builds a new one that loads the document, as a new start would.
    void restart(int32_t clockAtStart) {
        // Without this save the new manager would load whatever document was stored before.
        mManager->Save(false);
        TimeManager::Cleanup();
        mClock.now = clockAtStart;
        mManager = TimeManager::Create();
    }
    // Moves the wall clock and runs exactly one update, so a test can tell what happens in one
    // frame from what needs a second; advance(0) is simply one more frame.
    void advance(int32_t seconds) {
        mClock.now += seconds;
        mManager->update(kFrame);
    }

    testsupport::EngineHarness mHarness;
    FakeClock mClock;
    MemoryStore mStore;
    TimeManager* mManager = nullptr;
};

// --- tags ------------------------------------------------------------------------------------------

TEST(TimeEventTag, KindInTheLowWordParameterInTheHighWord) {
    struct Case {
        uint32_t kind;
        uint32_t parameter;
        unsigned long long tag;
    };
    // A parameter p adds p times 2 to the power of 32, so kind 3 with parameter 7 gives 3 + 7 *
    // 4294967296. The last row fills the high word to show that no bit is lost or taken as a sign.
    const Case cases[] = {
        {kTimeEventBuildingBonus, 0, 1ull},
        {kTimeEventChallengeTimer, 7, 3ull + 7ull * 4294967296ull},
        {kTimeEventVillageBonusDrop, (1u << 16) | 2u, 4ull + 65538ull * 4294967296ull},
        {kTimeEventCastleTaxes, 0xFFFFFFFFu, 0xFFFFFFFF0000000Bull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makeTimeEventTag(c.kind, c.parameter), c.tag);
        EXPECT_EQ(getEventType<unsigned long long>(c.tag), static_cast<TimeEventTypes>(c.kind));
        EXPECT_EQ(getEventParameter(c.tag), c.parameter);
    }
}

// --- falling due -----------------------------------------------------------------------------------

TEST_F(TimeManagerTest, OneShotFinishesAtItsEndAndOwnersAreAskedInRegistrationOrderUntilOneClaimsIt) {
    Owner owners[3];  // an array: ascending addresses, registered from the highest down
    // The owner in the middle claims the event, so the test can show one owner asked before the
    // claim and one left out after it.
    owners[1].answer = true;
    for (int i = 2; i >= 0; --i) mManager->addCallback(&owners[i], owners[i].callback(), false);

    mManager->update(0.f);
    mManager->scheduleDeltaTimeEvent(10, 42, false);
    EXPECT_EQ(mManager->getFinishTimestamp(42), 1010);

    // At 1009 the event has one second left and nobody may have been told yet.
    advance(9);
    EXPECT_FLOAT_EQ(mManager->getSecondsLeft(42), 1.f);
    EXPECT_TRUE(mManager->isEventRunning(42));
    EXPECT_TRUE(owners[2].calls.empty());

    advance(1);
    EXPECT_FALSE(mManager->isEventRunning(42));
    EXPECT_TRUE(mManager->isEventFinished(42));
    EXPECT_TRUE(mManager->wasEventScheduled(42));
    // The first registered is asked first, wherever it lies in memory; the claim ends the walk.
    ASSERT_EQ(owners[2].calls.size(), 1u);
    ASSERT_EQ(owners[1].calls.size(), 1u);
    EXPECT_TRUE(owners[0].calls.empty());
    EXPECT_FALSE(owners[2].calls[0].forced);

    // Finished events stay until their owner takes them out, and nobody is told twice.
    advance(100);
    // Still one call after 100 more seconds: a finished event waits in its own set and does not
    // fall due again.
    EXPECT_EQ(owners[2].calls.size(), 1u);
    mManager->unschedule(42);
    EXPECT_FALSE(mManager->wasEventScheduled(42));
}

TEST_F(TimeManagerTest, EventsDueInOneFrameAreToldByEndThenByTagAsUnsigned) {
    Owner owner;
    mManager->addCallback(&owner, owner.callback(), false);
    // Read as a signed number this tag would be negative and sort before 7; as unsigned it must
    // come last.
    const unsigned long long highTag = tagOf(1, 0x80000000u);
    mManager->scheduleTimeEvent(1005, highTag);
    mManager->scheduleTimeEvent(1005, 7);
    mManager->scheduleTimeEvent(1003, 9);
    mManager->scheduleTimeEvent(1004, 2);

    // The clock reaches 1010, past all four ends. 9 ends at 1003 and 2 at 1004; 7 and the high tag
    // share 1005, so their tags decide.
    advance(10);
    EXPECT_EQ(owner.tags(), (std::vector<unsigned long long>{9, 2, 7, highTag}));
}

TEST_F(TimeManagerTest, RepeatingEventStartsOverAndItsRecordFollows) {
    Owner owner;
    mManager->addCallback(&owner, owner.callback(), false);
    mManager->scheduleDeltaTimeEvent(60, 5, true);

    advance(60);
    ASSERT_EQ(owner.calls.size(), 1u);
    // The owner already sees the next end: the event that ended at 1060 has been moved to 1120
    // before the call.
    EXPECT_EQ(owner.calls[0].end, 1120);
    EXPECT_TRUE(mManager->isEventRunning(5));
    EXPECT_FALSE(mManager->isEventFinished(5));
    EXPECT_EQ(mManager->getFinishTimestamp(5), 1120);
    EXPECT_FLOAT_EQ(mManager->getSecondsLeft(5), 60.f);
    // One whole cycle of 60 seconds lies between the start at 1000 and the clock at 1060.
    EXPECT_EQ(mManager->getEventCyclesCompleted(5), 1);

    advance(30);
    EXPECT_EQ(owner.calls.size(), 1u);
    advance(30);
    EXPECT_EQ(owner.calls.size(), 2u);
    // Starting over must replace the queue entry; a second one would grow the queue with each
    // cycle.
    EXPECT_EQ(mManager->getDueQueueSize(), 1u);
}

TEST_F(TimeManagerTest, RepeatingEventThatMissedManyEndsStartsOverOnceAndCountsEveryCycle) {
    mManager->scheduleDeltaTimeEvent(60, 5, true);
    // Closed for an hour past its end: it is processed once at start-up, from then on.
    restart(1000 + 60 + 3600);

    EXPECT_TRUE(mManager->isEventRunning(5));
    // The new end counts from the moment of processing, 4660, and not from the missed end at 1060,
    // so the missed cycles are not played one by one.
    EXPECT_EQ(mManager->getFinishTimestamp(5), 4660 + 60);
    // 4660 - 1000 = 3660 seconds since the first start, divided by 60, gives 61 cycles.
    EXPECT_EQ(mManager->getEventCyclesCompleted(5), 61);
    Owner owner;
    mManager->addCallback(&owner, owner.callback(), true);
    // A repeating event that started over is running, not finished, so the replay for a new owner
    // has nothing to deliver.
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(TimeManagerTest, QueriesOnTagsThatAreNotRunning) {
    mManager->scheduleTimeEvent(900, 8);
    mManager->update(0.f);  // 8 is finished now
    // A repeating event without length would mean a division by zero when its cycles are counted.
    mManager->scheduleDeltaTimeEvent(0, 9, true);
    // 8 has finished and 77 was never scheduled; the queries about a running event answer both
    // alike, with -1 seconds, INT_MIN as the end and 0 cycles.
    for (unsigned long long tag : {8ull, 77ull}) {
        EXPECT_FLOAT_EQ(mManager->getSecondsLeft(tag), -1.f) << tag;
        EXPECT_EQ(mManager->getFinishTimestamp(tag), INT_MIN) << tag;
        EXPECT_EQ(mManager->getEventCyclesCompleted(tag), 0) << tag;
        EXPECT_FALSE(mManager->isEventRunning(tag)) << tag;
    }
    EXPECT_EQ(mManager->getEventCyclesCompleted(9), 0);  // length 0
}

TEST_F(TimeManagerTest, ClockSetBackDelaysAndForwardHurries) {
    mManager->scheduleDeltaTimeEvent(600, 1, false);
    mManager->scheduleDeltaTimeEvent(600, 2, false);

    advance(-3600);
    // The end is fixed at 1600 and the clock now reads -2600, so 4200 seconds are left.
    EXPECT_FLOAT_EQ(mManager->getSecondsLeft(1), 4200.f);
    // Brings the clock to 1599, one second before the end.
    advance(3600 + 599);
    EXPECT_TRUE(mManager->isEventRunning(1));
    advance(1);
    EXPECT_TRUE(mManager->isEventFinished(1));

    mManager->scheduleDeltaTimeEvent(600, 3, false);
    // Jumps far past the end at 2200: a forward change of the clock finishes the event at once.
    advance(100000);
    EXPECT_TRUE(mManager->isEventFinished(3));
}

// --- scheduling again, unscheduling, force-finishing ------------------------------------------------

TEST_F(TimeManagerTest, SchedulingARunningTagAgainReplacesItEntirely) {
    Owner owner;
    mManager->addCallback(&owner, owner.callback(), false);
    mManager->scheduleDeltaTimeEvent(10, 4, false);
    mManager->scheduleDeltaTimeEvent(100, 4, false);
    // The entry for the first end has to leave the queue, or the event would finish at 1010.
    EXPECT_EQ(mManager->getDueQueueSize(), 1u);

    advance(10);
    EXPECT_TRUE(mManager->isEventRunning(4));
    EXPECT_TRUE(owner.calls.empty());
    advance(90);
    ASSERT_EQ(owner.calls.size(), 1u);
    // The finished record carries the length of the second scheduling, so nothing of the first was
    // kept.
    EXPECT_EQ(mManager->getFinishedEvents().at(4).delta, 100);

    // A repeating event made one-shot finishes instead of starting over.
    mManager->scheduleDeltaTimeEvent(10, 6, true);
    mManager->scheduleDeltaTimeEvent(20, 6, false);
    advance(20);
    EXPECT_TRUE(mManager->isEventFinished(6));
    EXPECT_FALSE(mManager->isEventRunning(6));
}

TEST_F(TimeManagerTest, ForceFinishTellsEveryOwnerAndLeavesAQueueEntryThatCostsOneFrame) {
    Owner owners[2];
    // This owner claims what it is told, yet the second one must still hear of the forced finish:
    // a claim ends the walk only for events that fall due by themselves.
    owners[0].answer = true;
    for (Owner& owner : owners) mManager->addCallback(&owner, owner.callback(), false);
    mManager->scheduleDeltaTimeEvent(10, 1, false);  // A
    mManager->scheduleDeltaTimeEvent(20, 2, false);  // B

    mManager->forceFinishTimeEvent(1);
    EXPECT_TRUE(mManager->isEventFinished(1));
    EXPECT_FALSE(mManager->isEventRunning(1));
    for (Owner& owner : owners) {
        ASSERT_EQ(owner.calls.size(), 1u);
        EXPECT_TRUE(owner.calls[0].forced);
    }
    // The entry of the event finished by force is still queued beside B's.
    EXPECT_EQ(mManager->getDueQueueSize(), 2u);
    mManager->forceFinishTimeEvent(77);  // not running: nothing
    EXPECT_EQ(owners[1].calls.size(), 1u);

    // A's old end and B's end have both passed: A's entry goes this frame, B waits for the next.
    advance(30);
    EXPECT_TRUE(mManager->isEventRunning(2));
    EXPECT_EQ(mManager->getDueQueueSize(), 1u);
    // No time passes; the second update alone is what lets B finish.
    advance(0);
    EXPECT_TRUE(mManager->isEventFinished(2));
    EXPECT_EQ(owners[1].calls.size(), 1u);  // owners[0] claimed B
    EXPECT_EQ(owners[0].calls.size(), 2u);
}

TEST_F(TimeManagerTest, ForceFinishedTagScheduledAgainDoesNotFinishAtTheOldEnd) {
    mManager->scheduleDeltaTimeEvent(10, 3, false);
    mManager->forceFinishTimeEvent(3);
    mManager->unschedule(3);
    mManager->scheduleDeltaTimeEvent(10, 3, false);
    // The tag was force-finished, taken out and scheduled again; after this no entry from either
    // scheduling may remain.
    mManager->unschedule(3);
    EXPECT_EQ(mManager->getDueQueueSize(), 0u);

    mManager->scheduleDeltaTimeEvent(10, 3, false);
    mManager->forceFinishTimeEvent(3);
    // Here the tag is not taken out first, so scheduling itself must get rid of the entry that
    // still points to 1010.
    mManager->scheduleDeltaTimeEvent(50, 3, false);
    advance(10);
    EXPECT_TRUE(mManager->isEventRunning(3));
    // The new end is 1050 and the clock reads 1010.
    EXPECT_FLOAT_EQ(mManager->getSecondsLeft(3), 40.f);
}

TEST_F(TimeManagerTest, UnscheduleLeavesNoTrace) {
    mManager->scheduleDeltaTimeEvent(10, 3, false);
    mManager->forceFinishTimeEvent(3);  // finished, with its entry still queued
    mManager->unschedule(3);
    EXPECT_FALSE(mManager->wasEventScheduled(3));
    EXPECT_EQ(mManager->getDueQueueSize(), 0u);
    // Passes the old end at 1010: a leftover entry could otherwise bring the tag back as finished.
    advance(20);
    EXPECT_FALSE(mManager->wasEventScheduled(3));
}

// --- owners ----------------------------------------------------------------------------------------

TEST_F(TimeManagerTest, AddCallbackFiresFinishedEventsBeforeItLogs) {
    // The ends lie before the clock's 1000, so the update below finishes the three of them while
    // no owner is registered.
    for (unsigned long long tag : {11ull, 12ull, 13ull}) mManager->scheduleTimeEvent(900, tag);
    mManager->update(0.f);

    std::vector<std::string> order;
    LogCapture log;
    // Log lines and owner calls go into one list, which makes their order comparable.
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& text) { order.push_back(text); });
    Owner owner;
    owner.answer = true;  // the results are ignored: every finished event is delivered
    owner.onCall = [&](const Event&) { order.push_back("call"); };
    mManager->addCallback(&owner, owner.callback(), true);

    // Three deliveries and one log line.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "call");
    EXPECT_EQ(order[2], "call");
    EXPECT_EQ(order[3], "TimeManager::addCallback wasAdded: TRUE, listenersCount: 1");
    for (const Call& call : owner.calls) EXPECT_FALSE(call.forced);
}

TEST_F(TimeManagerTest, SecondCallbackOfAnOwnerIsIgnoredButStillReplaysFinishedEvents) {
    mManager->scheduleTimeEvent(900, 11);
    mManager->update(0.f);
    Owner first, second;
    mManager->addCallback(&first, first.callback(), false);
    LogCapture log;
    // The first argument is the key. It is already registered, so the second function is not
    // stored, though it is still used for this one replay.
    mManager->addCallback(&first, second.callback(), true);
    EXPECT_TRUE(log.contains("TimeManager::addCallback wasAdded: FALSE, listenersCount: 1"));
    EXPECT_EQ(second.calls.size(), 1u);

    mManager->scheduleDeltaTimeEvent(1, 12, false);
    advance(1);
    // Event 12 reaches the function registered first; the ignored one stays at its single replayed
    // call.
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);

    mManager->removeCallback(&first);
    EXPECT_TRUE(log.contains("TimeManager::removeCallback removedCount: 1, listenersLeft: 0"));
    // Removing an owner that is not registered is harmless and reports a count of 0.
    mManager->removeCallback(&first);
    EXPECT_TRUE(log.contains("TimeManager::removeCallback removedCount: 0, listenersLeft: 0"));
}

TEST_F(TimeManagerTest, OwnersMayChangeTheCallbacksWhileTheyAreWalked) {
    Owner owners[4];
    // owners[0] removes itself and owners[1], and registers owners[3], while it is told.
    owners[0].onCall = [&](const Event&) {
        mManager->removeCallback(&owners[0]);
        mManager->removeCallback(&owners[1]);
        mManager->addCallback(&owners[3], owners[3].callback(), false);
    };
    // owners[3] is left out here; it comes in during the first delivery.
    for (int i = 0; i < 3; ++i) mManager->addCallback(&owners[i], owners[i].callback(), false);
    mManager->scheduleDeltaTimeEvent(1, 1, false);
    mManager->scheduleDeltaTimeEvent(1, 2, false);

    advance(1);
    // Event 2 falls due in the same frame but after the removal, so this owner does not hear of
    // it.
    EXPECT_EQ(owners[0].tags(), (std::vector<unsigned long long>{1}));
    // It was removed before its turn came, so the walk must check that an owner is still
    // registered before it calls it.
    EXPECT_TRUE(owners[1].calls.empty());
    EXPECT_EQ(owners[2].tags(), (std::vector<unsigned long long>{1, 2}));
    // Registered during the walk of event 1: told of event 2 only.
    EXPECT_EQ(owners[3].tags(), (std::vector<unsigned long long>{2}));

    // The same during a force-finish.
    owners[2].onCall = [&](const Event&) { mManager->removeCallback(&owners[3]); };
    mManager->scheduleDeltaTimeEvent(10, 3, false);
    mManager->forceFinishTimeEvent(3);
    EXPECT_EQ(owners[2].calls.size(), 3u);
    // Still the one call for event 2: owners[2] is told of the forced event first and removes this
    // owner.
    EXPECT_EQ(owners[3].calls.size(), 1u);
}

TEST_F(TimeManagerTest, OwnerTakingOutFinishedEventsWhileTheyAreReplayed) {
    // The ends are 911, 912 and 913, so the order by end and the order by tag agree.
    for (unsigned long long tag : {11ull, 12ull, 13ull}) mManager->scheduleTimeEvent(900 + static_cast<int>(tag), tag);
    mManager->update(0.f);
    Owner owner;
    // The first call takes out 11 and 13 while the replay is under way. 12 is still delivered, but
    // 13 must not be, so the replay cannot run over a plain copy nor hold an iterator to an erased
    // element.
    owner.onCall = [&](const Event& event) {
        mManager->unschedule(event.tag);
        mManager->unschedule(13);
    };
    mManager->addCallback(&owner, owner.callback(), true);
    EXPECT_EQ(owner.tags(), (std::vector<unsigned long long>{11, 12}));
    EXPECT_TRUE(mManager->getFinishedEvents().empty());
}

TEST_F(TimeManagerTest, OwnersScheduleAndSaveFromInsideTheUpdate) {
    Owner owner;
    owner.answer = true;
    // Each delivery replaces the event by one with the next tag, 30 seconds on, and saves, all
    // while the manager is still inside its update.
    owner.onCall = [&](const Event& event) {
        mManager->unschedule(event.tag);
        mManager->scheduleDeltaTimeEvent(30, event.tag + 1, false);
        mManager->Save(false);
    };
    mManager->addCallback(&owner, owner.callback(), true);
    mManager->scheduleDeltaTimeEvent(10, 100, false);
    advance(10);
    advance(30);
    EXPECT_EQ(owner.tags(), (std::vector<unsigned long long>{100, 101}));
    EXPECT_TRUE(mManager->isEventRunning(102));
    EXPECT_FALSE(mManager->isEventFinished(101));
    // Two deliveries, two saves, and neither of them deferred.
    EXPECT_EQ(mStore.writeDefers, (std::vector<bool>{false, false}));
}

// --- the document and restarts ---------------------------------------------------------------------

TEST_F(TimeManagerTest, DocumentHasItsThreeMembersAtTheTopAndSurvivesARoundTripExactly) {
    mManager->scheduleDeltaTimeEvent(500, tagOf(kTimeEventTradeOffer, (3u << 16) | 2u), false);
    // The tag does not fit a signed 64-bit number and has to be written and read as unsigned,
    // 18446744069414584321 in the text below.
    mManager->scheduleDeltaTimeEvent(60, 0xFFFFFFFF00000001ull, true);
    mManager->scheduleTimeEvent(900, tagOf(kTimeEventChallengeTimer, 4));
    // Also finishes the event for 900, whose length is stored as 900 - 1000 = -100.
    mManager->update(0.123456789f);
    mManager->update(7.25f);
    ASSERT_EQ(mManager->Save(true), 0);
    const std::string first = mStore.document();

    const std::string expectedStart =
        "{\n"
        "    \"RunningEvents\": [\n"
        "        {\n"
        "            \"tag\": 18446744069414584321,\n"
        "            \"start\": 1000,\n"
        "            \"delta\": 60,\n"
        "            \"end\": 1060,\n"
        "            \"repeat\": true\n"
        "        },\n";
    EXPECT_EQ(first.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(first.find("    \"FinishedEvents\": [\n        {\n            \"tag\": 17179869187,\n"
                         "            \"start\": 1000,\n            \"delta\": -100,\n            \"end\": 900,\n"
                         "            \"repeat\": false\n        }\n    ],\n    \"ElapsedTime\": "),
              std::string::npos)
        << first;

    restart(1001);
    // The sum is kept in double precision, so the expected value converts the frame time to double
    // before adding.
    EXPECT_DOUBLE_EQ(mManager->getElapsedTime(), static_cast<double>(0.123456789f) + 7.25);
    mManager->Save(true);
    // Loading and saving again must give the same bytes; a digit lost in the elapsed time or a
    // changed order of events would show here.
    EXPECT_EQ(mStore.document(), first);
}

TEST_F(TimeManagerTest, ElapsedTimeIsReadBackExactly) {
    struct Case {
        const char* text;
        double value;
    };
    // The values include one above 2 to the power of 52 and one above the unsigned 64-bit range,
    // so the reader must round to the nearest double and not go through an integer.
    const Case cases[] = {
        {"0.1", 0.1},
        {"7.373456789", 7.373456789},
        {"123456.78901234567", 123456.78901234567},
        {"4503599627370497", 4503599627370497.0},
        {"1e-300", 1e-300},
        {"0E40", 0.},  // a zero with a large exponent, which the JSON library's exact reading gets wrong
        {"-0.5e1", -5.},
        {"18446744073709551617", 18446744073709551617.0},
    };
    for (const Case& c : cases) {
        TimeManager::Cleanup();
        // The old manager is gone before the text is planted, because the document is read during
        // creation.
        mStore.document() = std::string("{\"ElapsedTime\": ") + c.text + "}";
        mManager = TimeManager::Create();
        EXPECT_EQ(mManager->getElapsedTime(), c.value) << c.text;
        // Writes the value out and reads it back, so the writer has to print enough digits too.
        restart(mClock.now);
        EXPECT_EQ(mManager->getElapsedTime(), c.value) << c.text;
    }
    TimeManager::Cleanup();
    mStore.document() = "{\"ElapsedTime\": 1e400, \"RunningEvents\": []}";
    mManager = TimeManager::Create();
    // 1e400 is too large for a double and makes the whole document unreadable. Load is called
    // directly because its result is not visible through creation.
    EXPECT_EQ(mManager->Load(), 3);
}

TEST_F(TimeManagerTest, RestartInTheMiddleOfARunningEventAndAfterItsEnd) {
    mManager->scheduleDeltaTimeEvent(100, 21, false);
    mManager->scheduleDeltaTimeEvent(100, 22, false);
    restart(1050);
    EXPECT_TRUE(mManager->isEventRunning(21));
    EXPECT_FLOAT_EQ(mManager->getSecondsLeft(21), 50.f);

    mManager->unschedule(22);
    restart(1200);  // 21 ended while the game was closed: it waits for its owner
    EXPECT_TRUE(mManager->isEventFinished(21));
    // An event taken out before the save must not return from the document.
    EXPECT_FALSE(mManager->wasEventScheduled(22));
    Owner owner;
    mManager->addCallback(&owner, owner.callback(), true);
    EXPECT_EQ(owner.tags(), (std::vector<unsigned long long>{21}));
}

TEST_F(TimeManagerTest, EventsScheduledForThePastSurviveARestart) {
    // The ad reward and the bonus-time change are scheduled for the timestamp 0.
    const unsigned long long reward = tagOf(kTimeEventAdReward, (25u << 16) | 1u);
    mManager->scheduleTimeEvent(0, reward);
    // The length is the end minus the start, 0 - 1000, so negative lengths must survive saving and
    // loading.
    EXPECT_EQ(mManager->getRunningEvents().at(reward).delta, -1000);
    mManager->scheduleTimeEvent(0, kTimeEventBonusTimeChanged);
    restart(1001);  // saved before it fell due: restored running, and due at once
    // No update has run since the restart: creation itself processes the events that are already
    // due.
    EXPECT_TRUE(mManager->isEventFinished(kTimeEventBonusTimeChanged));

    mManager->update(kFrame);
    EXPECT_TRUE(mManager->isEventFinished(reward));
    restart(5000);  // nobody took the reward: it is still waiting
    Owner owner;
    mManager->addCallback(&owner, owner.callback(), true);
    // Both ends are 0, so no order follows from time; the tag with an empty high word is the
    // smaller one and comes first.
    EXPECT_EQ(owner.tags(), (std::vector<unsigned long long>{kTimeEventBonusTimeChanged, reward}));
}

TEST_F(TimeManagerTest, LoadResults) {
    struct Case {
        const char* name;
        std::string text;
        int result;
    };
    // The result is 1 when there is no document, 3 when the text is not a JSON object and 0 when
    // it was read. Members of the wrong type do not fail the load; they are ignored one by one.
    const Case cases[] = {
        {"no document", "", 1},
        {"not JSON", "{\"RunningEvents\": [", 3},
        {"not an object", "[1, 2]", 3},
        {"members of other types", R"({"RunningEvents": {}, "FinishedEvents": 3, "ElapsedTime": "5"})", 0},
        {"empty object", "{}", 0},
    };
    for (const Case& c : cases) {
        TimeManager::Cleanup();
        mStore.document() = c.text;
        LogCapture log;
        mManager = TimeManager::Create();
        EXPECT_EQ(mManager->Load(), c.result) << c.name;
        EXPECT_TRUE(mManager->getRunningEvents().empty()) << c.name;
        EXPECT_TRUE(mManager->getFinishedEvents().empty()) << c.name;
        EXPECT_EQ(mManager->getElapsedTime(), 0.) << c.name;
        if (c.result == 3) {
            // The log message names the document and the line at which reading failed.
            EXPECT_TRUE(log.contains("timeManager.vrn line 1")) << c.name;
        }
    }
}

TEST_F(TimeManagerTest, LoadSkipsElementsWithMissingOrMistypedMembers) {
    // The rows below each differ from this element in one respect, except the last, which is an
    // array instead of an object.
    const char* good = R"({"tag": 1, "start": 1000, "delta": 50, "end": 1050, "repeat": false})";
    const char* bad[] = {
        R"({"start": 1000, "delta": 50, "end": 1050, "repeat": false})",
        R"({"tag": -1, "start": 1000, "delta": 50, "end": 1050, "repeat": false})",
        R"({"tag": "1", "start": 1000, "delta": 50, "end": 1050, "repeat": false})",
        R"({"tag": 2.5, "start": 1000, "delta": 50, "end": 1050, "repeat": false})",
        R"({"tag": 1, "start": -5, "delta": 50, "end": 1050, "repeat": false})",
        R"({"tag": 1, "start": 1000.5, "delta": 50, "end": 1050, "repeat": false})",
        R"({"tag": 1, "start": 1000, "end": 1050, "repeat": false})",
        R"({"tag": 1, "start": 1000, "delta": 50, "end": 4294967296, "repeat": false})",
        R"({"tag": 1, "start": 1000, "delta": 50, "end": -1, "repeat": false})",
        R"({"tag": 1, "start": 1000, "delta": 50, "end": 1050})",
        R"({"tag": 1, "start": 1000, "delta": 50, "end": 1050, "repeat": 0})",
        R"([1, 1000, 50, 1050, false])",
    };
    for (const char* element : bad) {
        // Both sets must apply the same checks, so each bad element is tried in either one.
        for (const char* set : {"RunningEvents", "FinishedEvents"}) {
            TimeManager::Cleanup();
            mStore.document() = std::string("{\"") + set + "\": [" + element + "], \"ElapsedTime\": 3}";
            LogCapture log;
            mManager = TimeManager::Create();
            EXPECT_FALSE(mManager->wasEventScheduled(1)) << set << " " << element;
            // Skipping an element leaves the rest of the document in use, so the elapsed time of 3
            // is still read.
            EXPECT_EQ(mManager->getElapsedTime(), 3.) << element;
            EXPECT_TRUE(log.contains(std::string(set) + "[0] skipped")) << element;
        }
    }

    TimeManager::Cleanup();
    // bad[9], the element without "repeat", stands before the good one to show that the loop goes
    // on after a skip. Tag 9 appears twice with different ends, 3 and 6.
    mStore.document() = std::string("{\"RunningEvents\": [") + bad[9] + ", " + good + "], \"FinishedEvents\": [" +
                        R"({"tag": 9, "start": 1, "delta": 2, "end": 3, "repeat": false}, )"
                        R"({"tag": 9, "start": 4, "delta": 5, "end": 6, "repeat": true}], "ElapsedTime": 12})";
    mManager = TimeManager::Create();
    EXPECT_TRUE(mManager->isEventRunning(1));
    EXPECT_EQ(mManager->getFinishTimestamp(1), 1050);
    ASSERT_TRUE(mManager->isEventFinished(9));
    EXPECT_EQ(mManager->getFinishedEvents().at(9).end, 3);  // the first of one tag wins
    EXPECT_EQ(mManager->getElapsedTime(), 12.);
}

TEST_F(TimeManagerTest, DamagedDocumentLeavesTheManagerEmptyAndIsSetAsideBeforeTheNextSave) {
    const std::string deep = "{\"RunningEvents\": " + std::string(200000, '[');
    // One text breaks off in its second line and the other nests 200000 levels deep; each is
    // expected to give its own message.
    for (const std::string& damaged : {std::string("{ \"RunningEvents\": [ {\"tag\": 1,\n  oops"), deep}) {
        TimeManager::Cleanup();
        // Removes the copy set aside in the previous round, which the search below would otherwise
        // find.
        mStore.documents.clear();
        mStore.document() = damaged;
        LogCapture log;
        mManager = TimeManager::Create();
        EXPECT_TRUE(
            log.contains(damaged == deep ? "timeManager.vrn line 1: nested deeper" : "timeManager.vrn line 2:"));
        EXPECT_TRUE(mManager->getRunningEvents().empty());
        // The unreadable text stays in the store under a name that says so.
        const auto aside = std::find_if(mStore.documents.begin(), mStore.documents.end(), [](const auto& entry) {
            // rfind with position 0 tests whether the name starts with this text; what follows the
            // dash is not compared.
            return entry.first.rfind("timeManager.vrn.unreadable-", 0) == 0;
        });
        ASSERT_NE(aside, mStore.documents.end());
        EXPECT_EQ(aside->second, damaged);
        mManager->Save(false);
        // The new save has taken over the document's own name with an empty list, while the
        // damaged text was already kept under the other one.
        EXPECT_EQ(mStore.document().rfind("{\n    \"RunningEvents\": []", 0), 0u);
    }
}

// --- saving ----------------------------------------------------------------------------------------

TEST_F(TimeManagerTest, PeriodicSaveEveryFiveSecondsNeverForcesTheContainerWrite) {
    mHarness.runFor(4.9f);
    EXPECT_TRUE(mStore.writeDefers.empty());
    // The total is now 5.1 seconds, so the first periodic save has run; true means that it was
    // deferred.
    mHarness.runFor(0.2f);
    EXPECT_EQ(mStore.writeDefers, (std::vector<bool>{true}));
    mHarness.runFor(10.f);
    // Two more saves, at 10 and at 15 seconds.
    EXPECT_EQ(mStore.writeDefers, (std::vector<bool>{true, true, true}));
    mManager->Save(false);
    // A save asked for directly passes its own flag on.
    EXPECT_FALSE(mStore.writeDefers.back());
    // The frames reached the manager too.
    EXPECT_NEAR(mManager->getElapsedTime(), 15.1, 0.02);
}

TEST_F(TimeManagerTest, RefusedSaveIsReportedAndLoggedOnce) {
    mStore.refuse = true;
    LogCapture log;
    EXPECT_EQ(mManager->Save(false), 1);
    EXPECT_EQ(mManager->Save(true), 1);
    // Two refused saves in a row give one log line, so a store that keeps refusing does not fill
    // the log every five seconds.
    EXPECT_EQ(log.lines().size(), 1u);
    mStore.refuse = false;
    EXPECT_EQ(mManager->Save(true), 0);
}

// --- foreground ------------------------------------------------------------------------------------

TEST_F(TimeManagerTest, BackgroundStopsUpdatesAndTheReturnCatchesUp) {
    Owner owner;
    mManager->addCallback(&owner, owner.callback(), false);
    mManager->scheduleDeltaTimeEvent(60, 1, false);
    auto* director = engine::Director::getInstance();
    // With the animation stopped the harness's frame does not update the manager, so the event
    // stays undelivered though its end has long passed.
    director->stopAnimation();
    mClock.now += 3600;
    mHarness.step();
    EXPECT_TRUE(owner.calls.empty());

    mManager->appWillEnterForeground();
    // The return refreshes the manager's time but finishes nothing yet, so the seconds left go
    // negative, 60 - 3600 = -3540, until the next frame.
    EXPECT_FLOAT_EQ(mManager->getSecondsLeft(1), 60.f - 3600.f);
    director->startAnimation();
    mHarness.step();
    EXPECT_EQ(owner.tags(), (std::vector<unsigned long long>{1}));
}

// --- actions that are not saved --------------------------------------------------------------------

TEST_F(TimeManagerTest, NonPersistentActionScheduledAgainRunsOnceAfterTheLastDelay) {
    int calls = 0;
    mManager->ScheduleNonPersistentAction(1234, 5.f, [&] { ++calls; });
    mHarness.runFor(3.f);
    // Scheduling under the same id replaces the first action and starts the delay again: due at 3
    // + 5 = 8 seconds instead of at 5.
    mManager->ScheduleNonPersistentAction(1234, 5.f, [&] { ++calls; });
    mHarness.runFor(4.9f);
    // At 7.9 seconds the first delay has long passed and the second has not.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(mManager->IsNonPersistentActionPending(1234));
    mHarness.runFor(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(mManager->IsNonPersistentActionPending(1234));
    mHarness.runFor(10.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeManagerTest, NonPersistentActionCancelledByAnEmptyFunctionOrUnschedule) {
    int calls = 0;
    mManager->ScheduleNonPersistentAction(1, 1.f, [&] { ++calls; });
    // An empty function cancels the pending action under this id and schedules nothing in its
    // place.
    mManager->ScheduleNonPersistentAction(1, 1.f, nullptr);
    mManager->ScheduleNonPersistentAction(2, 1.f, [&] { ++calls; });
    mManager->UnscheduleNonPersistentAction(2);
    // Nothing is pending under this id; the call must simply do nothing.
    mManager->UnscheduleNonPersistentAction(3);
    mHarness.runFor(2.f);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimeManagerTest, NonPersistentActionsStopInTheBackgroundAndAreNotSaved) {
    int calls = 0;
    // The function may schedule again under its own id.
    std::function<void()> again = [&] {
        // The function runs while the manager is handling its action, so the entry must be out of
        // the way by then or the new one would be lost. The captured variable has to outlive the
        // pending action.
        if (++calls < 3) mManager->ScheduleNonPersistentAction(7, 1.f, again);
    };
    mManager->ScheduleNonPersistentAction(7, 1.f, again);
    mHarness.runFor(2.05f);
    // Runs came at 1 and 2 seconds; the third is pending for 3.
    EXPECT_EQ(calls, 2);

    engine::Director::getInstance()->stopAnimation();
    mHarness.runFor(5.f);
    EXPECT_EQ(calls, 2);
    engine::Director::getInstance()->startAnimation();

    // The pending third run is gone with the old manager, since these actions are not in the
    // document; the count therefore stays at 2.
    restart(mClock.now);
    mHarness.runFor(5.f);
    EXPECT_EQ(calls, 2);
}

// --- the challenge timers' owner -------------------------------------------------------------------

TEST_F(TimeManagerTest, ChallengeTimersBecomeBusEventsAndStayVisibleToLaterOwners) {
    // The bus must exist before a listener is registered on it.
    VRNEventManager::Create();
    std::vector<int32_t> announced;
    std::vector<std::string> names;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        auto* payload = event->GetDataAs<VRNEventData<int32_t>>();
        EXPECT_NE(payload, nullptr);
        // EXPECT_NE does not end the function, so the pointer is tested again before it is read.
        if (payload) announced.push_back(payload->value);
        names.push_back(event->GetName());
        return false;
    });
    registerListener(&listener, kVRNEventChallengeTimerFinished);

    // One timer finished before the handler existed; it is announced when the handler comes.
    mManager->scheduleTimeEvent(900, tagOf(kTimeEventChallengeTimer, (9u << 16) | 4u));
    mManager->update(0.f);
    // The first call builds the handler and registers it with a replay of finished events, so the
    // announcement has been made by the time this returns.
    TimeEventHandler* handler = TimeEventHandler::GetInstance();
    EXPECT_EQ(TimeEventHandler::GetInstance(), handler);
    // The payload is the low half of the parameter: (9 << 16) | 4 is announced as 4.
    EXPECT_EQ(announced, (std::vector<int32_t>{4}));
    EXPECT_EQ(names.front(), "VRNEventType::kVRNEventChallengeTimerFinished");

    Owner later;
    // The address one byte further on serves as a second owner key, different from the handler's
    // own.
    mManager->addCallback(reinterpret_cast<char*>(handler) + 1, later.callback(), false);
    mManager->scheduleDeltaTimeEvent(10, tagOf(kTimeEventChallengeTimer, 5), false);
    mManager->scheduleDeltaTimeEvent(10, tagOf(kTimeEventTradeOffer, 5), false);
    advance(10);
    EXPECT_EQ(announced, (std::vector<int32_t>{4, 5}));
    // The later owner hears of both events, which shows that the handler does not claim the
    // challenge timer it announces.
    EXPECT_EQ(later.calls.size(), 2u);

    // The challenge screens end a timer early.
    mManager->scheduleDeltaTimeEvent(100, tagOf(kTimeEventChallengeTimer, 6), false);
    // No update is needed; the announcement is made during this call.
    mManager->forceFinishTimeEvent(tagOf(kTimeEventChallengeTimer, 6));
    EXPECT_EQ(announced, (std::vector<int32_t>{4, 5, 6}));

    // Cleaning up the handler must also take its callback out, or the manager would keep a
    // function of a destroyed object.
    TimeEventHandler::Cleanup();
    EXPECT_FALSE(mManager->hasCallback(handler));
    // The listener is a local variable, so it leaves the bus before the bus is destroyed and
    // before it goes out of scope.
    removeListener(&listener);
    VRNEventManager::Cleanup();
}

}  // namespace
