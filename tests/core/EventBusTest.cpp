/*
 * Exercises the event bus through the free functions that send events and add or remove listeners.
 * Recording listeners append their name and the event number to a shared log, so one vector
 * comparison checks both who was called and in what order. The fixture builds a fresh bus for each
 * of its tests, while the later plain tests cover the calls without a bus, the payload types and
 * the event numbers. Much of it concerns changes made from inside a handler, where the delivery
 * works on a copy of the listener list, and who deletes events and listeners.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"

namespace {

constexpr VRNEventType kKind = kVRNEventPopupOpened;
constexpr VRNEventType kOtherKind = kVRNEventPopupClosed;

// Counts its own deletions, so a test sees that the bus deletes every event exactly once.
struct CountedData : IVRNEventData {
    explicit CountedData(int* deletions) : mpDeletions(deletions) {}
    // Writes through the pointer, so the counter has to outlive the event that owns this payload.
    ~CountedData() override { ++*mpDeletions; }
    int* mpDeletions;
};

class RecordingListener : public VRNEventListener {
public:
    RecordingListener(std::string name, std::vector<std::string>* log) : msName(std::move(name)), mpLog(log) {}

    bool HandleEvent(const VRNEvent* event) override {
        // Logged before the handler runs, so whatever a nested send adds comes after this entry.
        mpLog->push_back(msName + ":" + std::to_string(event->GetType()));
        // mbClaim is read after the handler returns, so a handler must not delete the listener it
        // runs in. Deleting another one is fine and is tested below.
        if (mOnEvent) mOnEvent(event);
        return mbClaim;
    }
    // Reached through InitListener(). Tests that need another kind, or the result of the
    // registration, call registerListener() themselves.
    void RegisterEvents() override { registerListener(this, kKind); }

    std::string msName;
    std::vector<std::string>* mpLog;
    bool mbClaim = false;
    std::function<void(const VRNEvent*)> mOnEvent;
};

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override { VRNEventManager::Create(); }
    // Runs after the locals of the test body are destroyed, so their destructors still find a bus
    // unless the test dropped it itself.
    void TearDown() override { VRNEventManager::Cleanup(); }

    static void Send(VRNEventType type = kKind) { sendEvent(new VRNEvent("test", type, nullptr)); }

    std::vector<std::string> mvLog;
};

TEST_F(EventBusTest, ClaimStopsDeliveryAndTheEventIsDeletedOnce) {
    RecordingListener a("A", &mvLog), b("B", &mvLog), c("C", &mvLog);
    b.mbClaim = true;
    a.InitListener();
    b.InitListener();
    c.InitListener();
    int deletions = 0;
    // B claims the event, so C stays out of the log. The payload is deleted although the delivery
    // stopped early.
    EXPECT_TRUE(sendEvent(new VRNEvent("Popup opened", kKind, new CountedData(&deletions))));
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104", "B:104"}));
    EXPECT_EQ(deletions, 1);
}

TEST_F(EventBusTest, ListenerAddedDuringDeliveryWaitsForTheNextEvent) {
    RecordingListener a("A", &mvLog), d("D", &mvLog);
    a.InitListener();
    // The delivery goes through a copy of the list made before A ran, so D is missing from the
    // first log. On the second send A registers D again, which is refused, and D still appears
    // once.
    a.mOnEvent = [&](const VRNEvent*) { registerListener(&d, kKind); };
    Send();
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104"}));
    mvLog.clear();
    Send();
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104", "D:104"}));
}

TEST_F(EventBusTest, ListenerRemovedDuringDeliveryStillGetsThatEventOnly) {
    RecordingListener a("A", &mvLog), l("L", &mvLog);
    a.InitListener();
    l.InitListener();
    // L is out of the list at once, but the copy in use still names it. It therefore gets the
    // current event and no later one.
    a.mOnEvent = [&](const VRNEvent*) { unregisterListener(&l, kKind); };
    Send();
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104", "L:104"}));
    mvLog.clear();
    Send();
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104"}));
}

TEST_F(EventBusTest, ListenerDestroyedDuringDeliveryIsNotCalled) {
    // Destroyed, not merely unsubscribed: the delivery's copy still holds it.
    RecordingListener a("A", &mvLog), c("C", &mvLog);
    auto* doomed = new RecordingListener("Doomed", &mvLog);
    a.InitListener();
    doomed->InitListener();
    c.InitListener();
    // The copy now holds a dangling pointer, which the delivery must skip without calling it and
    // then go on to C.
    a.mOnEvent = [&](const VRNEvent*) { delete doomed; };
    Send();
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104", "C:104"}));
}

TEST_F(EventBusTest, ListenerDestroyedInsideANestedDeliveryIsSkippedByTheOuterOne) {
    RecordingListener a("A", &mvLog), c("C", &mvLog);
    auto* doomed = new RecordingListener("Doomed", &mvLog);
    a.InitListener();
    doomed->InitListener();
    c.InitListener();
    // C listens to both kinds: the nested event makes it destroy the listener, and the outer one
    // shows that delivery goes on past the gap.
    registerListener(&c, kOtherKind);
    // A sends a nested event whose handler destroys a listener that the outer copy still holds.
    a.mOnEvent = [&](const VRNEvent* event) {
        if (event->GetType() == kKind) Send(kOtherKind);
    };
    c.mOnEvent = [&](const VRNEvent* event) {
        if (event->GetType() == kOtherKind) delete doomed;
    };
    Send();
    // A gets 104 and sends 105, C handles that and deletes the doomed listener, then the outer
    // delivery resumes with C.
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104", "C:105", "C:104"}));
}

TEST_F(EventBusTest, NestedDeliveriesEachDeleteTheirOwnEventFirst) {
    RecordingListener a("A", &mvLog), b("B", &mvLog);
    a.InitListener();
    registerListener(&b, kOtherKind);
    int innerDeleted = 0;
    // Starts at -1 so that a handler that never ran can't pass for a count of 0 or 1.
    int innerDeletedWhenOuterResumed = -1;
    a.mOnEvent = [&](const VRNEvent*) {
        sendEvent(new VRNEvent("inner", kOtherKind, new CountedData(&innerDeleted)));
        // Read straight after the inner send returns: the inner event must be gone by then, not
        // only when the outer delivery ends.
        innerDeletedWhenOuterResumed = innerDeleted;
    };
    Send();
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104", "B:105"}));
    EXPECT_EQ(innerDeletedWhenOuterResumed, 1);
}

TEST_F(EventBusTest, RegistrationOrderAndRefusedSecondRegistration) {
    RecordingListener a("A", &mvLog), b("B", &mvLog);
    EXPECT_TRUE(registerListener(&a, kKind));
    EXPECT_TRUE(registerListener(&b, kKind));
    // The refused call leaves A in its first place and adds no second entry, so the log shows A
    // once, before B.
    EXPECT_FALSE(registerListener(&a, kKind));
    Send();
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104", "B:104"}));

    // Re-registering after an unregistration goes to the end of the list.
    unregisterListener(&a, kKind);
    EXPECT_TRUE(registerListener(&a, kKind));
    mvLog.clear();
    Send();
    EXPECT_EQ(mvLog, (std::vector<std::string>{"B:104", "A:104"}));
}

TEST_F(EventBusTest, EntryStaysWhenItsListEmpties) {
    RecordingListener a("A", &mvLog);
    registerListener(&a, kKind);
    unregisterListener(&a, kKind);
    // An entry exists from the first registration of its kind on, even with an empty list. A kind
    // that was never registered has none.
    EXPECT_TRUE(VRNEventManager::Manager()->HasEntryForType(kKind));
    EXPECT_TRUE(VRNEventManager::Manager()->GetListeners(kKind).empty());
    EXPECT_FALSE(VRNEventManager::Manager()->HasEntryForType(kOtherKind));
}

TEST_F(EventBusTest, DestroyedListenerLeavesEveryKind) {
    auto* a = new RecordingListener("A", &mvLog);
    registerListener(a, kKind);
    registerListener(a, kOtherKind);
    registerListener(a, kVRNEventSceneChanged);
    // The destructor has to take the listener out of each of the three lists. A pointer left in
    // one would be called by the sends below.
    delete a;
    for (VRNEventType type : {kKind, kOtherKind, kVRNEventSceneChanged})
        EXPECT_TRUE(VRNEventManager::Manager()->GetListeners(type).empty()) << type;
    Send(kKind);
    Send(kVRNEventSceneChanged);
    EXPECT_TRUE(mvLog.empty());
}

TEST_F(EventBusTest, RemoveListenerReportsWhetherItFoundAnything) {
    RecordingListener a("A", &mvLog);
    EXPECT_FALSE(removeListener(&a));
    registerListener(&a, kOtherKind);
    EXPECT_TRUE(removeListener(&a));
    EXPECT_FALSE(removeListener(&a));
}

TEST_F(EventBusTest, OneShotListenerRunsUntilItsFunctionAnswersTrue) {
    RecordingListener later("Later", &mvLog);
    int calls = 0;
    VRNEventListenerFunctional* oneShot = runOnEvent(kVRNEventPopupOpened, [&](const VRNEvent* event) {
        mvLog.push_back("once:" + std::to_string(event->GetType()));
        // The first event makes calls 1 and answers false, so the listener stays. The second makes
        // it 2 and answers true, which ends it, and the third no longer reaches it.
        return ++calls == 2;
    });
    ASSERT_NE(oneShot, nullptr);
    registerListener(&later, kVRNEventPopupOpened);
    Send(kVRNEventPopupOpened);
    Send(kVRNEventPopupOpened);
    Send(kVRNEventPopupOpened);
    EXPECT_EQ(calls, 2);
    // It never claims: the listener after it gets all three events.
    EXPECT_EQ(mvLog, (std::vector<std::string>{"once:104", "Later:104", "once:104", "Later:104", "Later:104"}));
    // The finished listener has left the list, and the delivery in which it ended still reached
    // the next listener.
    EXPECT_EQ(VRNEventManager::Manager()->GetListeners(kVRNEventPopupOpened), (std::vector<VRNEventListener*>{&later}));
}

TEST_F(EventBusTest, OneShotEndedEarlyBelongsToTheCaller) {
    int calls = 0;
    VRNEventListenerFunctional* oneShot = runOnEvent(kKind, [&](const VRNEvent*) { return ++calls > 0; });
    // Removing a waiting one-shot hands it to the caller, who then has to delete it. The bus no
    // longer will.
    EXPECT_TRUE(removeListener(oneShot));
    delete oneShot;
    Send();
    EXPECT_EQ(calls, 0);
}

TEST_F(EventBusTest, OneShotStillWaitingGoesWithTheBus) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    // Both lambdas hold a copy of the shared pointer, so after held.reset() two owners remain.
    // Cleanup() destroys the waiting listener and leaves one, and deleting the other listener
    // expires the weak pointer.
    VRNEventListenerFunctional* waiting = runOnEvent(kKind, [held](const VRNEvent*) { return *held > 0; });
    VRNEventListenerFunctional* ended = runOnEvent(kKind, [held](const VRNEvent*) { return false; });
    ASSERT_TRUE(removeListener(ended));
    held.reset();
    ASSERT_NE(waiting, nullptr);
    VRNEventManager::Cleanup();
    // The waiting one is gone with what it held; the one its caller ended is still the caller's.
    EXPECT_FALSE(watch.expired());
    delete ended;
    EXPECT_TRUE(watch.expired());
    // Puts a bus back for the Cleanup() in TearDown().
    VRNEventManager::Create();
}

TEST_F(EventBusTest, TwoOneShotsFinishingInTheSameDelivery) {
    int first = 0, second = 0;
    // Both answer true on the first event. The end of the first must not make the delivery miss
    // the second, and the second send shows that neither runs again.
    runOnEvent(kKind, [&](const VRNEvent*) { return ++first > 0; });
    runOnEvent(kKind, [&](const VRNEvent*) { return ++second > 0; });
    Send();
    Send();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(VRNEventManager::Manager()->GetListeners(kKind).empty());
}

TEST_F(EventBusTest, FunctionalListenerIsHandedItself) {
    VRNEventListenerFunctional* seen = nullptr;
    // This form of the function also receives its listener. The listener lives on the stack here,
    // so the test owns it, unlike one made by runOnEvent().
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional* self, const VRNEvent*) {
        seen = self;
        return true;
    });
    registerListener(&listener, kKind);
    Send();
    EXPECT_EQ(seen, &listener);
}

TEST_F(EventBusTest, EmptyFunctionClaimsNothing) {
    VRNEventListenerFunctional empty(nullptr);
    RecordingListener after("After", &mvLog);
    registerListener(&empty, kKind);
    registerListener(&after, kKind);
    Send();
    EXPECT_EQ(mvLog, (std::vector<std::string>{"After:104"}));
    // An empty function is accepted by the listener class, but runOnEvent() refuses it and creates
    // nothing to wait or delete.
    EXPECT_EQ(runOnEvent(kKind, nullptr), nullptr);
}

TEST_F(EventBusTest, DebuggerSeesEveryEventClaimedOrNot) {
    std::vector<std::string> debugLog;
    RecordingListener debugger("Debugger", &debugLog), claimer("Claimer", &mvLog);
    claimer.mbClaim = true;
    debugger.mbClaim = true;  // its answer is ignored
    registerListener(&claimer, kKind);
    // The debugger is held apart from the subscriptions, so it sees 104 although another listener
    // claims it and 187 although no one subscribed to it.
    attachDebugger(&debugger);
    Send(kKind);
    Send(kVRNEventSceneChanged);  // nobody subscribed
    EXPECT_EQ(debugLog, (std::vector<std::string>{"Debugger:104", "Debugger:187"}));
    attachDebugger(nullptr);
    Send(kKind);
    EXPECT_EQ(debugLog.size(), 2u);
}

TEST_F(EventBusTest, DestroyedDebuggerIsDetached) {
    auto* debugger = new RecordingListener("Debugger", &mvLog);
    attachDebugger(debugger);
    delete debugger;
    // The destructor must clear the debugger pointer as well as the lists, or the next send would
    // call a dead object.
    EXPECT_EQ(VRNEventManager::Manager()->GetDebugger(), nullptr);
    Send();
}

TEST_F(EventBusTest, TeardownAndRecreationDropEverySubscription) {
    RecordingListener a("A", &mvLog), b("B", &mvLog);
    registerListener(&a, kKind);
    registerListener(&b, kOtherKind);
    int oneShotCalls = 0;
    // Would need six events to finish, so it is surely still waiting when the bus is dropped.
    runOnEvent(kKind, [&](const VRNEvent*) { return ++oneShotCalls > 5; });  // goes with the bus
    VRNEventManager::Cleanup();
    VRNEventManager::Create();
    Send(kKind);
    Send(kOtherKind);
    EXPECT_TRUE(mvLog.empty());
    EXPECT_EQ(oneShotCalls, 0);
    // The listeners live on and subscribe afresh.
    EXPECT_TRUE(registerListener(&a, kKind));
    Send(kKind);
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104"}));
}

TEST_F(EventBusTest, TeardownFromInsideADelivery) {
    RecordingListener a("A", &mvLog), c("C", &mvLog);
    auto* doomed = new RecordingListener("Doomed", &mvLog);
    registerListener(&a, kKind);
    registerListener(doomed, kKind);
    registerListener(&c, kKind);
    int deletions = 0;
    // The handler drops the bus and a player-state listener, then builds a new bus.
    a.mOnEvent = [&](const VRNEvent*) {
        // The order matters: the doomed listener is destroyed while no bus exists, so its
        // destructor can't take it out of any list, and the running delivery must still notice and
        // skip it.
        VRNEventManager::Cleanup();
        delete doomed;
        VRNEventManager::Create();
    };
    // Neither A nor C claims, so true means here that the event was taken for delivery, not that
    // it was claimed. A null event or a missing bus gives false.
    EXPECT_TRUE(sendEvent(new VRNEvent("teardown", kKind, new CountedData(&deletions))));
    EXPECT_EQ(mvLog, (std::vector<std::string>{"A:104", "C:104"}));
    EXPECT_EQ(deletions, 1);
    // The new bus starts empty. A and C were served from the copy of the old list and have to
    // register again for later events.
    EXPECT_TRUE(VRNEventManager::Manager()->GetListeners(kKind).empty());
}

TEST(EventBusNoManager, CallsWithoutAManagerAreSafe) {
    // Holds only if the tests before it dropped their bus. The rest would be meaningless with a
    // manager present, hence the assertion.
    ASSERT_EQ(VRNEventManager::Manager(), nullptr);
    std::vector<std::string> log;
    int deletions = 0;
    {
        RecordingListener a("A", &log);
        EXPECT_FALSE(removeListener(&a));
        unregisterListener(&a, kKind);
        EXPECT_FALSE(registerListener(&a, kKind));
        EXPECT_EQ(runOnEvent(kKind, [](const VRNEvent*) { return true; }), nullptr);
        // The event is deleted even when no bus can deliver it, so a sender gives it up in either
        // case and must not touch it after the call.
        EXPECT_FALSE(sendEvent(new VRNEvent("orphan", kKind, new CountedData(&deletions))));
        attachDebugger(&a);
    }  // its destructor runs without a bus
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(log.empty());
}

TEST(EventBusManager, CreateIsIdempotentAndNullEventIsRefused) {
    VRNEventManager* first = VRNEventManager::Create();
    // A second Create() returns the existing bus instead of replacing it, which would lose its
    // subscriptions. One Cleanup() is then enough.
    EXPECT_EQ(VRNEventManager::Create(), first);
    EXPECT_FALSE(sendEvent(nullptr));
    VRNEventManager::Cleanup();
    EXPECT_EQ(VRNEventManager::Manager(), nullptr);
}

TEST(EventPayload, OneValuePayloads) {
    int target = 5;
    auto* event =
        new VRNEvent("VRNEventType::kVRNEventPopupOpened", kVRNEventPopupOpened, new VRNEventData<int*>(&target));
    EXPECT_EQ(event->GetName(), "VRNEventType::kVRNEventPopupOpened");
    EXPECT_EQ(event->GetType(), 104);
    ASSERT_NE(event->GetDataAs<VRNEventData<int*>>(), nullptr);
    EXPECT_EQ(event->GetDataAs<VRNEventData<int*>>()->value, &target);
    // Asking for the wrong payload class gives null rather than a misread value, so readers have
    // to check the result.
    EXPECT_EQ(event->GetDataAs<VRNEventData<int>>(), nullptr);
    // This event was never sent, so the test has to delete it itself.
    delete event;  // a pointer payload leaves its pointee alone
    EXPECT_EQ(target, 5);

    VRNEvent text("text", kVRNEventVillageNameChanged, new VRNEventData<std::string>("Oakham"));
    EXPECT_EQ(text.GetDataAs<VRNEventData<std::string>>()->value, "Oakham");
}

// Payload blocks of the small size class are recycled from event to event; larger ones are not.
// Each must still be built, read as its class or a base of it, and destroyed exactly once.
TEST(EventPayload, PayloadsOfEverySizeLiveAndDieWithTheirEvents) {
    // Static because a local class can't use the automatic variables of the function around it.
    static int alive = 0;
    struct Counted : VRNEventData<int> {
        explicit Counted(int v) : VRNEventData<int>(v) { ++alive; }
        ~Counted() override { --alive; }
    };
    struct Large : Counted {
        explicit Large(int v) : Counted(v) { std::fill(std::begin(words), std::end(words), v); }
        // Adds 160 bytes with a 4-byte int, so the two payload classes differ clearly in size.
        int words[40];
    };
    // Blocks freed in one round can be used again in the next, so a stale or doubly freed block
    // would show up in the later rounds.
    for (int round = 0; round < 3; ++round) {
        std::vector<VRNEvent*> events;
        for (int i = 0; i < 150; ++i) {
            // Each round makes 50 large and 100 small payloads, interleaved. The cast gives both
            // branches of the conditional a common type.
            IVRNEventData* payload = i % 3 == 0 ? static_cast<IVRNEventData*>(new Large(i)) : new Counted(i);
            events.push_back(new VRNEvent("payload", kVRNEventPopupOpened, payload));
        }
        EXPECT_EQ(alive, 150);
        for (int i = 0; i < 150; ++i) {
            // A derived payload is found as the class it derives from.
            const auto* value = events[static_cast<size_t>(i)]->GetDataAs<VRNEventData<int>>();
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->value, i);
            const auto* large = events[static_cast<size_t>(i)]->GetDataAs<Large>();
            EXPECT_EQ(large != nullptr, i % 3 == 0);
            if (large) {
                // The last word is checked because an overlap with a neighbouring block would most
                // likely damage the end.
                EXPECT_EQ(large->words[39], i);
            }
            delete events[static_cast<size_t>(i)];
        }
        EXPECT_EQ(alive, 0);
    }
}

TEST(EventTypes, NumbersOfTheKinds) {
    struct Case {
        VRNEventType type;
        int number;
    };
    // Fixes the numeric values, on which the logs above also rely, such as "A:104". Inserting an
    // enumerator in the middle would shift those after it. Two names share 210, so a listener for
    // one also receives the other.
    const Case cases[] = {
        {kVRNEventAddConnectionGroup, 10},
        {kVRNEventActivateChallanges, 34},
        {kVRNEventChangeChallangeTier, 35},
        {kVRNEventPuzzlesCollected, 83},
        {kVRNEventPuzzlesMoveDone, 87},
        {kVRNEventPopupWillHide, 101},
        {kVRNEventPopupOpened, 104},
        {kVRNEventPopupClosed, 105},
        {kVRNEventBoardMapSpawned, 121},
        {kVRNEventSceneChanged, 187},
        {kVRNEventSceneChanging, 188},
        {kVRNEventNotificationHidden, 189},
        {kVRNEventAutocollectChallenge, 191},
        {kVRNEventNewChallenge, 192},
        {kVRNEventEnableEndlessChallengeTier, 195},
        {kVRNEventRefreshInventoryTools, 210},
        {kVRNEventRefreshInventoryNodeForTools, 210},
        {kVRNEventAdClosed, 268},
        {kVRNEventSceneChangedAfterAchievementCheck, 274},
        {kVRNEventServerTimeRefreshed, 278},
        {kVRNEventVillageChallengeClaimed, 280},
        {kVRNEventPlayGamesDeauthenticated, 311},
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<int>(c.type), c.number);
}

}  // namespace
