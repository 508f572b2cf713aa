// The gift messengers on a fake clock and the present exchange against the loopback game server:
// the messengers' time events and their return times, the tool a friend's present holds, sending
// and taking presents, the friends with new presents and the "giftManager.vrn" document.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "harness/LogCapture.h"
#include "harness/RecordingNotifications.h"
#include "harness/SampleGameData.h"
#include "online/ServerDataFixture.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "quests/GiftMessengerManager.h"

namespace {

// A messenger's time away, in seconds; SetUp puts it into the config. Expected return times below
// are multiples of it: with the clock at t, three messengers sent at once are due at t + 3600, t +
// 7200 and t + 10800.
constexpr int32_t kTimer = 3600;
// Serves both to count the refreshes that reached the server and to make just the refresh fail,
// while sending and deleting still work.
constexpr const char* kPresentsPath = "/v1/user/getpresents";

/// How often each kind was heard on the bus.
struct Heard : VRNEventListener {
    // Registers for the two kinds the gift tests check, so other traffic on the bus leaves the
    // counts alone.
    Heard() {
        for (VRNEventType type : {kVRNEventGiftMessengerRegenerated, kVRNEventNewPresentReceived})
            registerListener(this, type);
    }
    // The map entry starts at zero, so a test may read the count of a kind that was not heard and
    // get 0. The names are kept in order of arrival, which lets a test look at the latest one with
    // back().
    bool HandleEvent(const VRNEvent* event) override {
        ++counts[event->GetType()];
        names.push_back(event->GetName());
        return false;
    }
    void RegisterEvents() override {}
    std::map<VRNEventType, int> counts;
    std::vector<std::string> names;
};

// What the callback of receivePresent was given, filled in by receive().
struct Received {
    int calls = 0;
    bool success = false;
    // Neither a tool id nor the -1 that the manager reports for no tool, so a callback that did
    // not run cannot pass for an answer.
    int tool = -2;
    bool fake = false;
};

// Joins the fake clock, the loopback server and the presents' cache with a manager made for each
// test. Tests change the config, the profile or the cache directly and then look at the manager's
// public members and at the requests the server received.
class GiftExchange : public onlinetest::ServerDataTest {
protected:
    // The order matters: the config and the profile are in place, the time store is installed
    // before the TimeManager is created, and the old document is removed before the last line
    // makes the manager, which loads as it is made.
    void SetUp() override {
        ServerDataTest::SetUp();
        mpConfig = testsupport::LoadSampleGameData({});
        mpConfig->miAmbasadors = 3;
        mpConfig->miAmbasadorTimer = kTimer;
        Profile::Create();
        // At least one unlocked tool is needed before a present counts as new or a tool can be
        // drawn.
        Profile::GetInstance()->Tools = {1002, 1018};
        // With this flag off, waiting presents are not announced as new; one test below turns it
        // off for that reason.
        Profile::GetInstance()->CanShowLeaderboardsIcon = true;
        signInPlayGames("g-me", "Me");
        mTimeStore.install();
        TimeManager::Create();
        store()->removeCache(GiftMessengerManager::kDocumentName, true);
        // The server hands out the player's id, and the cache must hold the same one, since sent
        // and received presents are told apart by comparing their sender and target with it.
        mMe = mServer.addUser("", "", "g-me", "Me");
        cache()->setUserID(mMe);
        mpHeard = std::make_unique<Heard>();
        auto* sdk = new FuseboxxImplementationTest();
        // Each gift event is reduced to one string, such as "sent" or "received", with " magical"
        // added when its data say the tool is one. The callback captures the fixture, so TearDown
        // cleans up Fuseboxx while the fixture still exists.
        sdk->SetOnSend([this](const FuseboxxEvent& event) {
            const auto* data = dynamic_cast<const FuseboxxGiftData*>(event.GetVariableData());
            mvGiftEvents.push_back(event.GetParameterValue() + (data && data->mbMagicalTool ? " magical" : ""));
        });
        Fuseboxx::Create()->SetImplementation(sdk);
        // The tool draws follow this generator, so a fixed seed makes the counts in the weight
        // test come out the same on each run.
        srand48(7);
        gifts();
    }
    // The manager goes first, while the time manager, the config and the bus it works with still
    // exist. Its document is removed after that, so that nothing from this test is loaded by the
    // next one.
    void TearDown() override {
        GiftMessengerManager::Cleanup();
        Fuseboxx::Cleanup();
        mpHeard.reset();
        store()->removeCache(GiftMessengerManager::kDocumentName, true);
        TimeManager::Cleanup();
        // mTimeStore is a member and dies with the fixture, so the TimeManager is given an empty
        // store in its place.
        TimeManager::SetDocumentStore({});
        testsupport::UnloadSampleGameData();
        ServerDataTest::TearDown();
    }

    // Create() hands back the existing manager or makes one. After a Cleanup(), the next call to
    // gifts() therefore acts as a restart of the game: the manager is built again from its
    // document and the time events.
    static GiftMessengerManager* gifts() { return GiftMessengerManager::Create(); }
    static TimeManager* time() { return TimeManager::getInstance(); }
    // Events become due by the clock, not by the frame step: a single update of 1/60 s delivers a
    // return that lies hours ahead. Setting mClock.now without the update leaves due events
    // undelivered.
    void advanceTo(int32_t when) {
        mClock.now = when;
        time()->update(1.f / 60.f);
    }
    /// A friend known to the cache (among the friends' kingdom records).
    void befriend(const std::string& id) {
        // The id alone is enough, as the search for new presents goes by the ids of the friends in
        // these records.
        ServerKingdomData kingdom;
        kingdom.UserID = id;
        cache()->mvFriendsKingdomData.push_back(kingdom);
    }
    /// A present from `sender` to the player, then the cache's list refreshed.
    void presentFrom(const std::string& sender, bool ambassadorReply) {
        // Sent by the client in the sender's name, past the manager, so none of the player's
        // messengers leaves for it.
        answerTo([&](const ServerManager::ResponseCallback& cb) {
            client()->querySendPresent(sender, mMe, ambassadorReply, cb);
        });
        // The server's new present is unknown to the cache until this refresh, which also
        // announces it to the manager.
        refreshPresents();
    }
    void refreshPresents() {
        // Forced, so that a list fetched a moment ago does not stand in for a new request.
        cache()->refreshDataUserPresents(true, nullptr);
        quiet();
    }
    // The result is shared with the callback, so a call that comes after this helper has returned
    // still writes to a living object. `calls` shows whether the callback ran exactly once.
    std::shared_ptr<Received> receive(const std::string& friendId) {
        auto seen = std::make_shared<Received>();
        gifts()->receivePresent(friendId, [seen](bool success, int tool, bool fake) {
            ++seen->calls;
            seen->success = success;
            seen->tool = tool;
            seen->fake = fake;
        });
        quiet();
        return seen;
    }
    // The flags are filled by the callback; a single element in their values means that the caller
    // was answered once.
    std::shared_ptr<onlinetest::Flags> send(const std::string& friendId) {
        auto [seen, callback] = flags();
        gifts()->sendPresent(friendId, callback);
        quiet();
        return seen;
    }
    // Puts the event on the bus without asking the server, so the manager searches whatever the
    // cache holds at that moment. `success` stands for the outcome of the refresh.
    static void presentsRefreshed(bool success) {
        sendEvent(
            new VRNEvent("VRNEventPresentsRefreshed", kVRNEventPresentsRefreshed, new VRNEventData<bool>(success)));
    }
    // Zero bytes at the end of the cached text are dropped, so that it can be compared with a
    // plain string character by character.
    static std::string storedDocument() {
        std::string text = store()->readCache(GiftMessengerManager::kDocumentName);
        while (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
    static void storeDocument(const std::string& text) {
        // The size leaves out the terminating zero, so the document holds just the given text.
        store()->writeCache(GiftMessengerManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()),
                            false);
    }

    // Points into the sample data, so it is valid until TearDown unloads them.
    Config* mpConfig = nullptr;
    timetest::MemoryStore mTimeStore;
    std::string mMe;
    // Held by pointer so that it registers during SetUp and can be dropped in TearDown before the
    // base class takes its own parts down.
    std::unique_ptr<Heard> mpHeard;
    std::vector<std::string> mvGiftEvents;
};

TEST_F(GiftExchange, MessengersLeaveOneAfterAnotherAndComeHomeInTurn) {
    const int32_t t = mClock.now;
    GiftMessengerManager* manager = gifts();
    EXPECT_EQ(manager->miFreeMessengers, 3);
    EXPECT_EQ(manager->miMessengersCount, 3);
    // With nobody out, the next return is the largest value and the last return the smallest, so
    // any real time replaces them when compared as a minimum and a maximum.
    EXPECT_EQ(manager->miNextReturnTime, INT32_MAX);
    EXPECT_EQ(manager->miLastReturnTime, INT32_MIN);

    for (int i = 0; i < 3; ++i) EXPECT_TRUE(manager->scheduleNewAmbassador()) << i;
    EXPECT_FALSE(manager->scheduleNewAmbassador()) << "none free";
    EXPECT_EQ(manager->miFreeMessengers, 0);
    EXPECT_EQ(manager->miNextReturnTime, t + kTimer);
    // Returns are chained, not parallel: each messenger is due one timer after the one before,
    // though all three left at the same second.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(time()->getFinishTimestamp(GiftMessengerManager::MessengerTag(i)), t + (i + 1) * kTimer) << i;
    EXPECT_FALSE(mTimeStore.writeDefers.empty()) << "the time events are saved at once";

    // Each step brings home exactly one messenger, in the order of their numbers. After the first,
    // the next return moves from t + 3600 to t + 7200, while the last stays at t + 10800 until the
    // third is back.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        advanceTo(t + i * kTimer);
        EXPECT_EQ(manager->miFreeMessengers, i);
        EXPECT_EQ(mpHeard->counts[kVRNEventGiftMessengerRegenerated], i);
        EXPECT_FALSE(time()->wasEventScheduled(GiftMessengerManager::MessengerTag(i - 1)));
        if (i < 3) {
            EXPECT_EQ(manager->miNextReturnTime, t + (i + 1) * kTimer);
            EXPECT_EQ(manager->miLastReturnTime, t + 3 * kTimer);
        }
    }
    EXPECT_EQ(manager->miLastReturnTime, INT32_MIN);
    EXPECT_EQ(manager->miNextReturnTime, INT32_MAX);
    EXPECT_EQ(mpHeard->names.back(), "GiftMessengerRegenerated");
}

TEST_F(GiftExchange, AMessengerSentWhileOthersAreOutReturnsAfterTheLastOfThem) {
    const int32_t t = mClock.now;
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    // The second leaves 100 s later but is still due at t + 7200, not at t + 3700: its timer
    // starts at the return of the last one out.
    mClock.now = t + 100;
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    EXPECT_EQ(time()->getFinishTimestamp(GiftMessengerManager::MessengerTag(1)), t + 2 * kTimer);
    EXPECT_EQ(gifts()->miNextReturnTime, t + kTimer);
    // Past both returns, so everyone is home and the last return time is reset. Without that reset
    // the next messenger would be timed from an old return.
    advanceTo(t + 3 * kTimer);
    mClock.now = t + 5 * kTimer;
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    EXPECT_EQ(time()->getFinishTimestamp(GiftMessengerManager::MessengerTag(0)), t + 6 * kTimer)
        << "none out: the timer counts from now, on the lowest free messenger";
}

TEST_F(GiftExchange, AMessengerWhoseTimeCameWhileTheGameWasClosedIsHomeAtOnce) {
    const int32_t t = mClock.now;
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    // Both managers are dropped and the clock moves to t + 3610 meanwhile: 10 s past the first
    // return and 3590 s before the second. The TimeManager comes back first, because the messenger
    // manager reads its events when made.
    GiftMessengerManager::Cleanup();
    TimeManager::Cleanup();
    mClock.now = t + kTimer + 10;
    TimeManager::Create();
    // Cleared after the TimeManager is back, so the one event expected below comes from making the
    // messenger manager.
    mpHeard->counts.clear();

    GiftMessengerManager* manager = gifts();
    EXPECT_EQ(manager->miFreeMessengers, 2);
    EXPECT_EQ(manager->miNextReturnTime, t + 2 * kTimer);
    EXPECT_EQ(manager->miLastReturnTime, t + 2 * kTimer);
    EXPECT_EQ(mpHeard->counts[kVRNEventGiftMessengerRegenerated], 1);
    EXPECT_FALSE(time()->wasEventScheduled(GiftMessengerManager::MessengerTag(0)));
    EXPECT_TRUE(time()->isEventRunning(GiftMessengerManager::MessengerTag(1)));
}

TEST_F(GiftExchange, AMessengersNotificationAnnouncesItsReturnAndGoesWhenItIsBack) {
    auto* notifications = new testsupport::RecordingNotifications();
    // Both the permission and the player's setting have to be on for a local notification to be
    // scheduled.
    notifications->localGranted = true;
    SystemNotificationsManager::GetInstance()->SetImplementation(notifications);
    Settings::GetInstance()->meNotificationGiftMessengerRegenerated = 1;
    const int32_t t = mClock.now;
    const unsigned long long tag = GiftMessengerManager::MessengerTag(0);
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    ASSERT_FALSE(notifications->calls.empty());
    // A search limited to position 0 checks the beginning alone: the time and the tag must match,
    // whatever text follows them.
    EXPECT_EQ(
        notifications->calls.back().rfind("schedule " + std::to_string(t + kTimer) + " " + std::to_string(tag), 0), 0u)
        << notifications->calls.back();
    advanceTo(t + kTimer);
    EXPECT_EQ(notifications->calls.back(), "cancel " + std::to_string(tag));
    // The settings and the notifications manager are singletons that outlast this test, so the
    // changes are undone by hand.
    Settings::GetInstance()->meNotificationGiftMessengerRegenerated = 0;
    SystemNotificationsManager::GetInstance()->SetImplementation(nullptr);
}

TEST_F(GiftExchange, RewindingBringsEveryMessengerHomeWithoutAnEvent) {
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    const int32_t last = gifts()->miLastReturnTime;
    gifts()->debugRewindMessengers();
    EXPECT_EQ(gifts()->miFreeMessengers, 3);
    EXPECT_EQ(gifts()->miNextReturnTime, INT32_MAX);
    // Rewinding drops the time events and resets the next return, but the last return keeps its
    // value, here two timers after the start.
    EXPECT_EQ(gifts()->miLastReturnTime, last);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(time()->wasEventScheduled(GiftMessengerManager::MessengerTag(i)));
    EXPECT_EQ(mpHeard->counts[kVRNEventGiftMessengerRegenerated], 0);
}

TEST_F(GiftExchange, OtherTimeEventsAreNotTheManagers) {
    TimeManager::TimeEvent event;
    // A tag outside the messengers' own. The manager must answer false and leave its count alone,
    // since one listener is offered events that belong to others.
    event.tag = makeTimeEventTag(2, 0);
    EXPECT_FALSE(gifts()->onTimeEvent(event, false));
    EXPECT_EQ(gifts()->miFreeMessengers, 3);
}

TEST_F(GiftExchange, WithoutAnUnlockedToolNoToolIsDrawnOrRememberedAndNoPresentIsNew) {
    Profile::GetInstance()->Tools.clear();
    befriend("u-anna");
    // The present really waits in the cache, so the empty results below come from the missing tool
    // and not from a missing present.
    presentFrom("u-anna", false);
    {
        testsupport::LogCapture log;
        EXPECT_EQ(gifts()->getGiftToolIdForFriend("u-anna"), -1);
        EXPECT_EQ(log.count("GiftMessengerManager::getGiftToolIdForFriend LOLOLOLOL you're getting gifts from      "
                            "                    friends while you still haven't unlocked any tools LOLOLOL"),
                  1u)
            << log.all();
    }
    // The -1 is not stored here; otherwise this friend would stay without a tool after one is
    // unlocked, and the draw of 1002 at the end would fail.
    EXPECT_TRUE(gifts()->mmFriendGiftMap.empty());
    EXPECT_FALSE(gifts()->canGetGift());
    presentsRefreshed(true);
    sendEvent(
        new VRNEvent("VRNEventLeaderboardsRefreshed", kVRNEventLeaderboardsRefreshed, new VRNEventData<bool>(true)));
    EXPECT_TRUE(gifts()->msFriendsIDsWithNewPresents.empty());

    Profile::GetInstance()->Tools = {1002};
    EXPECT_TRUE(gifts()->canGetGift());
    EXPECT_EQ(gifts()->getGiftToolIdForFriend("u-anna"), 1002);
}

// A rune counts as 200 coins. 1002 against 1018 is 20 to 2000, about 20 of 2000 friends; 1039
// against 1018 is 5 to 10, about 667; 1039 against a unique tool of weight 1000 is 1000 to 1000,
// about half. The bounds leave room for chance around these.
TEST_F(GiftExchange, ToolsAreDrawnInProportionToTheirWeight) {
    // 1002 costs 20 coins, 1018 10 runes, 1039 5 runes; 1098 cannot be bought.
    const struct {
        const char* name;
        std::set<int32_t> tools;
        float uniqueWeight;
        // The answer that is tallied; -1 counts the friends for whom nothing could be drawn.
        int32_t counted;
        int low, high;  ///< of 2000 friends
    } cases[] = {
        {"coins against runes x 200", {1002, 1018}, 0.25f, 1002, 5, 45},
        {"runes against runes", {1018, 1039}, 0.25f, 1039, 580, 750},
        {"a unique tool by the gift weight", {1039, 1098}, 1000.f, 1098, 900, 1100},
        {"a lone coins tool", {1003}, 0.25f, 1003, 2000, 2000},
        {"a unique tool of weight 0", {1098}, 0.f, -1, 2000, 2000},
        {"a tool without a definition", {1002, 99999}, 0.25f, 1002, 2000, 2000},
    };
    EntityDefinition* unique = mpConfig->GetToolDefinition(1098);
    ASSERT_NE(unique, nullptr);
    // Without a currency the tool has no price to be weighed by, so mfGiftWeight takes its place.
    unique->meCurrency = kCurrencyNone;  // the sample data are unloaded after the test
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawing alone does not save the map, so the manager that gifts() makes in the loop
        // starts empty and the same friend names are drawn again with this case's tools.
        GiftMessengerManager::Cleanup();
        Profile::GetInstance()->Tools = c.tools;
        mpConfig->mfGiftWeight = c.uniqueWeight;
        int count = 0;
        for (int i = 0; i < 2000; ++i)
            if (gifts()->getGiftToolIdForFriend("f" + std::to_string(i)) == c.counted) ++count;
        EXPECT_GE(count, c.low);
        EXPECT_LE(count, c.high);
        EXPECT_EQ(gifts()->mmFriendGiftMap.size(), 2000u) << "-1 remembered too";
    }
}

TEST_F(GiftExchange, TheSameSeedDrawsTheSameToolsAndAToolStaysWithItsFriend) {
    std::vector<int> first, second;
    srand48(42);
    for (int i = 0; i < 20; ++i) first.push_back(gifts()->getGiftToolIdForFriend("f" + std::to_string(i)));
    // Drops the remembered tools; without this the second round would just read back the first one
    // and prove nothing about the seed.
    GiftMessengerManager::Cleanup();
    srand48(42);
    for (int i = 0; i < 20; ++i) second.push_back(gifts()->getGiftToolIdForFriend("f" + std::to_string(i)));
    EXPECT_EQ(first, second);
    // No new seed is set here, so equal answers must come from the map and not from another draw.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(gifts()->getGiftToolIdForFriend("f" + std::to_string(i)), second[i]);
}

TEST_F(GiftExchange, AnAcceptedPresentSendsAMessengerOut) {
    const std::string anna = mServer.addUser("", "", "g-anna", "Anna");
    const auto sent = send(anna);
    EXPECT_EQ(sent->values, std::vector<bool>{true});
    EXPECT_EQ(mServer.presentCount(), 1u);
    EXPECT_EQ(gifts()->miFreeMessengers, 2);
    // One refresh follows the accepted present, so that the cache learns of it.
    EXPECT_EQ(exchangesTo(kPresentsPath).size(), 1u) << "presents refreshed, forced";
    EXPECT_EQ(mvGiftEvents, std::vector<std::string>{"sent"});
    EXPECT_FALSE(gifts()->didReceivePresentFromFriend(anna));
}

TEST_F(GiftExchange, WaitingPresentsAreFoundByTargetAndSender) {
    // The arguments are sender, target and whether it is a messenger's reply. A reply counts as
    // received when it comes to the player, as from u-bert, but not as sent when it goes out, as
    // to u-dora.
    cache()->mvPresents = {ServerPresentData(mMe, "u-anna", false), ServerPresentData("u-bert", mMe, true),
                           ServerPresentData("u-cleo", mMe, false), ServerPresentData(mMe, "u-dora", true)};
    EXPECT_TRUE(gifts()->didSendPresentToFriend("u-anna"));
    EXPECT_FALSE(gifts()->didSendPresentToFriend("u-dora")) << "a messenger's reply is not the player's present";
    EXPECT_FALSE(gifts()->didSendPresentToFriend("u-bert"));
    EXPECT_TRUE(gifts()->didReceivePresentFromFriend("u-bert"));
    EXPECT_TRUE(gifts()->didReceivePresentFromFriend("u-cleo"));
    EXPECT_FALSE(gifts()->didReceivePresentFromFriend("u-anna"));
}

TEST_F(GiftExchange, APresentTheServerAcceptedCountsAsSentWhenTheRefreshFails) {
    // The fault covers the refresh alone: the present itself is accepted, and the caller must hear
    // true.
    mServer.setFault(kPresentsPath, onlinetest::withStatus(500));
    const auto sent = send(mServer.addUser("", "", "g-anna", "Anna"));
    EXPECT_EQ(sent->values, std::vector<bool>{true});
    EXPECT_EQ(gifts()->miFreeMessengers, 2) << "a retry would send a second present";
}

TEST_F(GiftExchange, ARefusedPresentChangesNothing) {
    // The sending itself fails, so none of the later steps may happen: no messenger leaves, no
    // refresh is asked for and no analytics event goes out.
    mServer.setFault("/v1/user/sendpresent", onlinetest::withStatus(500));
    const auto sent = send(mServer.addUser("", "", "g-anna", "Anna"));
    EXPECT_EQ(sent->values, std::vector<bool>{false});
    EXPECT_EQ(gifts()->miFreeMessengers, 3);
    EXPECT_TRUE(exchangesTo(kPresentsPath).empty());
    EXPECT_TRUE(mvGiftEvents.empty());
}

TEST_F(GiftExchange, ALateReplyAfterCleanupDoesNothing) {
    auto [seen, callback] = flags();
    gifts()->sendPresent(mServer.addUser("", "", "g-anna", "Anna"), callback);
    // The manager goes before quiet() lets the reply be handled. The caller still gets one answer,
    // false, and no time event is started for a manager that is gone.
    GiftMessengerManager::Cleanup();
    quiet();
    EXPECT_EQ(seen->values, std::vector<bool>{false});
    EXPECT_FALSE(time()->isEventRunning(GiftMessengerManager::MessengerTag(0)));
}

TEST_F(GiftExchange, AFakePresentIsTakenAtOnceAndOnlyOnce) {
    gifts()->spawnFakePresentsFromFriends({"u-anna", "u-bert"});
    EXPECT_TRUE(gifts()->didReceivePresentFromFriend("u-anna"));
    // Drawn before the present is taken, to show that the tool seen beforehand is the one granted.
    const int tool = gifts()->getGiftToolIdForFriend("u-anna");
    const auto first = receive("u-anna");
    EXPECT_EQ(first->calls, 1);
    EXPECT_TRUE(first->success);
    EXPECT_EQ(first->tool, tool);
    EXPECT_TRUE(first->fake);
    // A real present that is taken loses its entry, so the friend's next one draws again; a fake
    // one keeps it.
    EXPECT_EQ(gifts()->mmFriendGiftMap.count("u-anna"), 1u) << "the tool entry stays";
    ASSERT_EQ(mvGiftEvents.size(), 1u);
    EXPECT_EQ(mvGiftEvents[0], "received");

    // Nothing waits from this friend any more, so the answer is a failure with -1 and no request
    // reaches the server.
    const auto second = receive("u-anna");
    EXPECT_FALSE(second->success);
    EXPECT_EQ(second->tool, -1);
    EXPECT_FALSE(second->fake);
    for (const std::string& target : targets())
        EXPECT_EQ(target.rfind("/v1/user/present/", 0), std::string::npos) << "nothing deleted: " << target;
    EXPECT_TRUE(gifts()->didReceivePresentFromFriend("u-bert"));
}

TEST_F(GiftExchange, TheMessengersReplyIsTakenFirstAndATakenPresentIsForgottenAcrossARestart) {
    const std::string anna = mServer.addUser("", "", "g-anna", "Anna");
    befriend(anna);
    presentFrom(anna, false);  // p1
    presentFrom(anna, true);   // p2
    presentsRefreshed(true);
    ASSERT_EQ(gifts()->msFriendsIDsWithNewPresents, std::set<std::string>{anna});
    // Marks the friend as seen, so that the check after taking the present shows the mark being
    // removed.
    gifts()->setPresentAsSeen(anna);
    const int tool = gifts()->getGiftToolIdForFriend(anna);

    // Remembers how many requests came before, so targets(from) begins with the first one that
    // receive() causes.
    const size_t from = mServer.receivedCount();
    const auto taken = receive(anna);
    EXPECT_TRUE(taken->success);
    EXPECT_EQ(taken->tool, tool);
    EXPECT_FALSE(taken->fake);
    ASSERT_FALSE(targets(from).empty());
    // p2 is the reply and goes first, although p1 was sent earlier.
    EXPECT_EQ(targets(from)[0], "/v1/user/present/p2");
    EXPECT_EQ(mServer.presentCount(), 1u);
    EXPECT_EQ(gifts()->mmFriendGiftMap.count(anna), 0u) << "the next present draws anew";
    EXPECT_TRUE(gifts()->msFriendsIDsWithSeenPresents.empty());

    // The removal of the seen mark must have reached the document: a friend still marked as seen
    // would be passed over when the remaining present is looked at again.
    GiftMessengerManager::Cleanup();
    gifts();
    presentsRefreshed(true);
    EXPECT_EQ(gifts()->msFriendsIDsWithNewPresents, std::set<std::string>{anna})
        << "the friend's other present is announced after a restart";
}

// The server has taken the present once its DELETE succeeded: the tool is the player's whatever the
// refresh after it answers, and the present is not offered for a second DELETE.
TEST_F(GiftExchange, ADeleteWhoseRefreshFailsStillGrantsThePresentOnce) {
    const std::string anna = mServer.addUser("", "", "g-anna", "Anna");
    presentFrom(anna, false);
    const int tool = gifts()->getGiftToolIdForFriend(anna);
    // Put in directly, so that its removal can be checked although no refresh succeeds afterwards.
    gifts()->msFriendsIDsWithSeenPresents.insert(anna);
    // Set after presentFrom(), whose own refresh has to succeed for the present to be in the
    // cache.
    mServer.setFault(kPresentsPath, onlinetest::withStatus(500));
    const size_t from = mServer.receivedCount();
    const auto taken = receive(anna);
    EXPECT_EQ(taken->calls, 1);
    EXPECT_TRUE(taken->success);
    EXPECT_EQ(taken->tool, tool);
    EXPECT_EQ(mServer.presentCount(), 0u);
    EXPECT_EQ(gifts()->mmFriendGiftMap.count(anna), 0u);
    EXPECT_EQ(gifts()->msFriendsIDsWithSeenPresents.count(anna), 0u);
    EXPECT_EQ(mvGiftEvents, std::vector<std::string>{"received"});
    EXPECT_FALSE(gifts()->didReceivePresentFromFriend(anna)) << "the cache let the taken present go";

    const auto again = receive(anna);
    EXPECT_FALSE(again->success);
    size_t deletes = 0;
    // Adds 1 for each target that begins with the path of a single present, so requests for the
    // list are not counted.
    for (const std::string& target : targets(from)) deletes += target.rfind("/v1/user/present/", 0) == 0;
    EXPECT_EQ(deletes, 1u) << "one DELETE for one present";
}

// A DELETE the server refused keeps the present and its tool for the next tap, which asks once.
TEST_F(GiftExchange, AFailedDeleteKeepsThePresentForTheNextTap) {
    const std::string anna = mServer.addUser("", "", "g-anna", "Anna");
    presentFrom(anna, false);
    const int tool = gifts()->getGiftToolIdForFriend(anna);
    // The DELETE never reaches the server.
    const std::string address = ServerManager::GetServerAddress();
    ASSERT_TRUE(ServerManager::SetServerAddress("http://127.0.0.1:1"));
    const auto taken = receive(anna);
    // Put back at once, so that the second tap reaches the loopback server, where the present
    // still waits.
    ASSERT_TRUE(ServerManager::SetServerAddress(address));
    EXPECT_FALSE(taken->success);
    // A failed DELETE still names the tool, unlike a tap with nothing waiting, which gives -1;
    // success alone tells whether it was granted.
    EXPECT_EQ(taken->tool, tool);
    EXPECT_EQ(gifts()->mmFriendGiftMap.at(anna), tool);
    EXPECT_TRUE(mvGiftEvents.empty());
    EXPECT_EQ(mServer.presentCount(), 1u);
    EXPECT_TRUE(gifts()->didReceivePresentFromFriend(anna));

    const size_t from = mServer.receivedCount();
    const auto next = receive(anna);
    EXPECT_TRUE(next->success);
    EXPECT_EQ(next->tool, tool);
    size_t deletes = 0;
    for (const std::string& target : targets(from)) deletes += target.rfind("/v1/user/present/", 0) == 0;
    EXPECT_EQ(deletes, 1u);
    EXPECT_EQ(mServer.presentCount(), 0u);
    EXPECT_EQ(mvGiftEvents, std::vector<std::string>{"received"});
}

TEST_F(GiftExchange, NewPresentsAreFoundOncePerFriendAmongTheCachedFriendsOnly) {
    const std::string anna = mServer.addUser("", "", "g-anna", "Anna");
    const std::string bert = mServer.addUser("", "", "g-bert", "Bert");
    const std::string stranger = mServer.addUser("", "", "g-x", "X");
    befriend(anna);
    befriend(bert);
    // Bert counts as seen from the start, so his two presents stay unannounced until one of them
    // is taken.
    gifts()->msFriendsIDsWithSeenPresents.insert(bert);
    presentFrom(bert, false);
    presentFrom(bert, false);
    presentFrom(stranger, false);
    EXPECT_TRUE(gifts()->msFriendsIDsWithNewPresents.empty());
    presentFrom(anna, false);
    presentFrom(anna, false);  // the refreshes themselves announce the presents
    EXPECT_EQ(gifts()->msFriendsIDsWithNewPresents, std::set<std::string>{anna});
    // Two presents from Anna and several refreshes make one event: a friend already in the set is
    // not announced again.
    EXPECT_EQ(mpHeard->counts[kVRNEventNewPresentReceived], 1);
    EXPECT_EQ(mpHeard->names.back(), "VRNEventNewPresentReceived");
    EXPECT_NE(storedDocument().find(anna), std::string::npos) << "saved before the event";
    presentsRefreshed(true);
    EXPECT_EQ(mpHeard->counts[kVRNEventNewPresentReceived], 1) << "nothing new";

    // Taking one of Bert's two presents removes his seen mark, and the one left makes him new at
    // the next refresh.
    ASSERT_TRUE(receive(bert)->success);
    presentsRefreshed(true);
    EXPECT_EQ(gifts()->msFriendsIDsWithNewPresents, (std::set<std::string>{anna, bert}))
        << "announced again once a present was taken";
    EXPECT_EQ(mpHeard->counts[kVRNEventNewPresentReceived], 2);
}

TEST_F(GiftExchange, NoPresentIsNewAfterAFailedRefreshOrWhileGiftsOrSocialAreLocked) {
    const std::string anna = mServer.addUser("", "", "g-anna", "Anna");
    befriend(anna);
    // Three obstacles are tried in turn, each with the others out of the way: the locked
    // leaderboards icon, missing social support and a failed refresh.
    Profile::GetInstance()->CanShowLeaderboardsIcon = false;
    presentFrom(anna, false);
    Profile::GetInstance()->CanShowLeaderboardsIcon = true;
    setSocialSupported(false);
    presentsRefreshed(true);
    // Signing in again brings back social support, so the failed refresh is the sole obstacle in
    // the next step.
    signInPlayGames("g-me", "Me");
    presentsRefreshed(false);
    EXPECT_TRUE(gifts()->msFriendsIDsWithNewPresents.empty());
    EXPECT_EQ(mpHeard->counts[kVRNEventNewPresentReceived], 0);
    // The same cached present is found now, which shows that it was waiting all along and that the
    // obstacles held it back.
    presentsRefreshed(true);
    EXPECT_EQ(gifts()->msFriendsIDsWithNewPresents, std::set<std::string>{anna});
}

TEST_F(GiftExchange, TheDocumentHoldsExactlyItsThreeMembersAtTheTop) {
    // Given out of order on purpose: the map sorts by friend, so "a" is written before "b" and the
    // text can be compared exactly.
    gifts()->mmFriendGiftMap = {{"b", 1018}, {"a", -1}};
    gifts()->msFriendsIDsWithNewPresents = {"n"};
    // This call also saves the document, so the two members set directly above are written with
    // it.
    gifts()->setPresentAsSeen("s");
    EXPECT_EQ(storedDocument(),
              "{\n"
              "    \"FriendGiftMap\": [\n"
              "        [\n"
              "            \"a\",\n"
              "            -1\n"
              "        ],\n"
              "        [\n"
              "            \"b\",\n"
              "            1018\n"
              "        ]\n"
              "    ],\n"
              "    \"FriendsIDsWithSeenPresents\": [\n"
              "        \"s\"\n"
              "    ],\n"
              "    \"FriendsIDsWithNewPresents\": [\n"
              "        \"n\"\n"
              "    ]\n"
              "}");
    GiftMessengerManager::Cleanup();
    EXPECT_EQ(gifts()->mmFriendGiftMap, (std::map<std::string, int32_t>{{"a", -1}, {"b", 1018}}));
    EXPECT_EQ(gifts()->msFriendsIDsWithSeenPresents, std::set<std::string>{"s"});
    EXPECT_EQ(gifts()->msFriendsIDsWithNewPresents, std::set<std::string>{"n"});
    // The document has no member for fake presents, so a restart begins without them.
    EXPECT_TRUE(gifts()->msFriendsIDsWithFakePresents.empty());
}

TEST_F(GiftExchange, LoadingKeepsOnlyWellTypedElements) {
    const struct {
        const char* name;
        const char* text;
        // What Load() returns: 0 for a document that was read, 1 when there is none, 3 for one
        // that is set aside.
        int result;
        // In the case with odd pairs, a value of the wrong type, a third element, a key that is no
        // string and a bare string are each skipped. Of the two pairs for "c" the first wins, so
        // 1002 stays and 1003 is dropped.
        std::map<std::string, int32_t> map;
        std::set<std::string> seen;
    } cases[] = {
        {"no document", "", 1, {}, {}},
        {"not JSON", "{\"FriendGiftMap\": [", 3, {}, {}},
        {"odd pairs skipped",
         R"({"FriendGiftMap": [["a", "x"], ["b", 2, 3], ["c", 1002], [4, 5], "d", ["c", 1003]],
             "FriendsIDsWithSeenPresents": ["s", 7, null]})",
         0,
         {{"c", 1002}},
         {"s"}},
        // Another shape is set aside as a text that does not parse, so no later save writes over it.
        {"members of another type", R"({"FriendGiftMap": {"a": 1}, "FriendsIDsWithSeenPresents": "s"})", 3, {}, {}},
        {"not an object", "[1, 2]", 3, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GiftMessengerManager::Cleanup();
        store()->removeCache(GiftMessengerManager::kDocumentName, true);
        // An empty text means that no document is written at all, not that an empty one is.
        if (*c.text) storeDocument(c.text);
        // Has to be in place before gifts(), since the message about a document set aside is
        // logged while the manager is being made.
        testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
        // The manager loads as it is made; a document set aside then leaves nothing to read.
        gifts();
        EXPECT_EQ(log.contains("giftManager.vrn (does not parse) set aside") ||
                      log.contains("giftManager.vrn (not of the shape written) set aside"),
                  c.result == 3)
            << log.all();
        // This is the second load. A document set aside is gone by now, so the 3 of the first load
        // has become 1; a good one is read again and must give the same members as before.
        EXPECT_EQ(gifts()->Load(), c.result == 3 ? 1 : c.result);
        EXPECT_EQ(gifts()->mmFriendGiftMap, c.map);
        EXPECT_EQ(gifts()->msFriendsIDsWithSeenPresents, c.seen);
        EXPECT_TRUE(gifts()->msFriendsIDsWithNewPresents.empty());
    }
}

}  // namespace
