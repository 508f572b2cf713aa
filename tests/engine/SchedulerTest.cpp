// The scheduler: update order, keyed timers on fixed frame steps, pause and resume, time scale,
// and functions handed in from other threads.

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"

using namespace engine;

namespace {

// One step at 60 frames a second, so half a second is 30 steps and a full second 60.
constexpr float kFrame = 1.f / 60.f;

// A node that writes its name into a shared log on each update, which turns the scheduler's
// calling order into a list the tests can compare. The log belongs to the test and must outlive
// the updates.
class UpdateLogger : public Node {
public:
    static UpdateLogger* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new UpdateLogger();
        node->init();
        node->mLog = log;
        node->mName = name;
        // The caller has to add the node to a parent or retain it, or the autorelease pool frees
        // it.
        node->autorelease();
        return node;
    }
    void update(float dt) override {
        mLog->push_back(mName);
        total += dt;
    }
    float total = 0.f;

private:
    std::vector<std::string>* mLog = nullptr;
    std::string mName;
};

// Runs a scene with one child node, so that whatever is scheduled on the node is active at once.
// Tests advance time in fixed steps and note the frame numbers on which callbacks arrive.
class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() {
        scene = Scene::create();
        harness.runScene(scene);
        node = Node::create();
        scene->addChild(node);
        // Read last, so frames spent on setup do not count. The total still has its old value
        // while a frame's callbacks run, hence the + 1 in frameNow(): during the first step it
        // gives 0 + 1 = 1.
        firstFrame = Director::getInstance()->getTotalFrames();
    }
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) harness.step(dt);
    }
    /// Number of the frame now running, counted from 1 after the fixture's setup.
    unsigned int frameNow() const { return Director::getInstance()->getTotalFrames() - firstFrame + 1; }
    // The callback stores a pointer, not a copy, so the test can read the vector afterwards; the
    // vector has to stay alive for as long as frames run with the timer scheduled.
    std::function<void(float)> recorder(std::vector<unsigned int>* fired) {
        return [this, fired](float) { fired->push_back(frameNow()); };
    }

    testsupport::EngineHarness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
    unsigned int firstFrame = 0;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalAfterTheActions) {
    std::vector<std::string> log;
    // Listed out of order on purpose: \"late\" is added first but has the highest number and must
    // run last, while the two zeros can be told apart only by arrival.
    const std::pair<const char*, int> nodes[] = {{"late", 5}, {"early", -1}, {"first zero", 0}, {"second zero", 0}};
    for (const auto& [name, priority] : nodes) {
        auto* n = UpdateLogger::create(&log, name);
        scene->addChild(n);
        n->scheduleUpdateWithPriority(priority);
    }
    // The zero-length sequence finishes within a frame and is repeated, so it logs once per frame
    // and shows that actions come before all four updates.
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.f), CallFunc::create([&] { log.push_back("actions"); }))));
    frames(2);
    std::vector<std::string> one = {"actions", "early", "first zero", "second zero", "late"};
    std::vector<std::string> two = one;
    two.insert(two.end(), one.begin(), one.end());
    EXPECT_EQ(log, two);
}

TEST_F(SchedulerTest, UpdatesScheduledOrUnscheduledDuringAnUpdateTakeEffectNextFrame) {
    std::vector<std::string> log;
    auto* a = UpdateLogger::create(&log, "a");
    auto* b = UpdateLogger::create(&log, "b");
    scene->addChild(a);
    scene->addChild(b);
    // Frame 1 logs a, and b joins too late for it. Frame 2 logs b then a, since -5 comes before 0,
    // and a is removed after it has run. Frame 3 logs b alone.
    node->schedule(
        [&](float) {
            if (frameNow() == 1) b->scheduleUpdateWithPriority(-5);
            if (frameNow() == 2) a->unscheduleUpdate();
        },
        "control");
    a->scheduleUpdate();
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b"}));
}

// One timer setup with the frames it should fire on. A delay replaces the first wait, and repeat
// counts the firings after the first: 0.5 s, then 0.1 s with repeat 2 gives frames 30, 36 and 42.
// When once is set, interval and repeat are not used.
struct TimerCase {
    const char* label;
    float interval;
    unsigned int repeat;
    float delay;
    bool once;
    float dt;
    int frames;
    std::vector<unsigned int> fired;
};

// The test library finds this function by its name and argument type and prints the label instead
// of the raw bytes of the struct.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.label; }

class Timers : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(Timers, FireOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    std::vector<unsigned int> fired;
    if (c.once)
        node->scheduleOnce(recorder(&fired), c.delay, "timer");
    else
        node->schedule(recorder(&fired), c.interval, c.repeat, c.delay, "timer");
    // Scheduling must never call back directly, not even with no delay; the earliest firing is in
    // the next frame.
    EXPECT_TRUE(fired.empty()) << "fired at once";
    frames(c.frames, c.dt);
    EXPECT_EQ(fired, c.fired) << c.label;
}

constexpr unsigned int kForever = Scheduler::REPEAT_FOREVER;

// With 0.25 s on steps of 0.1 s the due times 0.25, 0.5, 0.75 and 1.0 are reached on frames 3, 5,
// 8 and 10; restarting from zero at each firing would give 3, 6, 9. Rounding in the sums is
// tolerated, but ten steps of 0.0999 s reach just 0.999 s, and that gap of 0.001 s must wait for
// frame 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, Timers,
    ::testing::Values(
        TimerCase{"every half second", 0.5f, kForever, 0.f, false, kFrame, 100, {30, 60, 90}},
        TimerCase{"every frame", 0.f, kForever, 0.f, false, kFrame, 3, {1, 2, 3}},
        TimerCase{"delay then two repeats", 0.1f, 2, 0.5f, false, kFrame, 80, {30, 36, 42}},
        TimerCase{"cadence kept across frames", 0.25f, kForever, 0.f, false, 0.1f, 10, {3, 5, 8, 10}},
        TimerCase{"never twice in one long frame", 1.f, kForever, 0.f, false, 2.5f, 3, {1, 2, 3}},
        TimerCase{"once after a second", 0.f, 0, 1.f, true, kFrame, 120, {60}},
        TimerCase{"once after three seconds", 0.f, 0, 3.f, true, kFrame, 300, {180}},
        TimerCase{"once with no delay: the next frame", 0.f, 0, 0.f, true, kFrame, 5, {1}},
        // Frame times whose sum lands a hair short of the due time, a hair past it, or
        // clearly short of it.
        TimerCase{"steps summing a hair short fire on time", 0.f, 0, 1.f, true, 0.01f, 120, {100}},
        TimerCase{"steps summing a hair past fire on time", 0.f, 0, 1.f, true, 0.1f, 12, {10}},
        TimerCase{"steps clearly short wait a frame", 0.f, 0, 1.f, true, 0.0999f, 12, {11}},
        TimerCase{
            "an interval reached a hair short keeps its cadence", 0.3f, kForever, 0.f, false, 0.1f, 10, {3, 6, 9}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) {
        // Test names may hold only letters, digits and underscores, so other characters in the
        // label are replaced. Labels must remain distinct after that, because duplicate names are
        // rejected.
        std::string name = info.param.label;
        // The cast below matters because isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(SchedulerTest, PausedTargetsNeitherRunNorCountTime) {
    std::vector<std::string> log;
    auto* n = UpdateLogger::create(&log, "n");
    scene->addChild(n);
    n->scheduleUpdate();
    std::vector<unsigned int> fired;
    n->schedule(recorder(&fired), 0.5f, "half");
    frames(20);
    n->pause();
    frames(100);
    EXPECT_EQ(log.size(), 20u);
    EXPECT_TRUE(fired.empty());
    n->resume();
    // The half second needs 30 running frames: 20 before the pause and 10 after it. The 100 paused
    // frames move the frame number but not the timer, so it fires on 20 + 100 + 10 = 130.
    frames(10);
    EXPECT_EQ(log.size(), 30u);
    EXPECT_EQ(fired, (std::vector<unsigned int>{130}));  // half a second of running time
}

TEST_F(SchedulerTest, SchedulesOfNodesOutsideTheGraphWaitUntilEntered) {
    auto* outside = Node::create();
    // No parent holds this node, so the test keeps its own reference until the release at the end.
    outside->retain();
    std::vector<unsigned int> fired;
    outside->schedule(recorder(&fired), 0.f, "tick");
    frames(3);
    EXPECT_TRUE(fired.empty());
    // Entering by a direct call is enough to start the schedule; no parent is needed. Frames 1 to
    // 3 are not made up for, so the first tick is on frame 4.
    outside->onEnter();
    frames(2);
    EXPECT_EQ(fired, (std::vector<unsigned int>{4, 5}));
    outside->onExit();
    frames(2);
    EXPECT_EQ(fired.size(), 2u);
    outside->release();
}

TEST_F(SchedulerTest, RemovalWithCleanupDropsSchedulesWithoutItPausesThem) {
    auto* kept = Node::create();
    auto* dropped = Node::create();
    // Removal from the scene gives up the parent's reference, and both nodes are still needed
    // afterwards.
    kept->retain();
    dropped->retain();
    scene->addChild(kept);
    scene->addChild(dropped);
    std::vector<unsigned int> keptFired, droppedFired;
    kept->schedule(recorder(&keptFired), 0.f, "tick");
    dropped->schedule(recorder(&droppedFired), 0.f, "tick");
    frames(1);
    kept->removeFromParentAndCleanup(false);
    dropped->removeFromParentAndCleanup(true);
    EXPECT_TRUE(kept->isScheduled("tick"));
    EXPECT_FALSE(dropped->isScheduled("tick"));
    frames(2);
    // Adding the nodes again resumes what they still have scheduled. The kept one missed frames 2
    // and 3 and ticks on 4; the dropped one has nothing left to resume.
    scene->addChild(kept);
    scene->addChild(dropped);
    frames(1);
    EXPECT_EQ(keptFired, (std::vector<unsigned int>{1, 4}));
    EXPECT_EQ(droppedFired, (std::vector<unsigned int>{1}));
    kept->release();
    dropped->release();
}

TEST_F(SchedulerTest, ATimerMayUnscheduleItselfAndRescheduleUpdatesTheInterval) {
    std::vector<unsigned int> fired;
    node->schedule(
        [&](float) {
            fired.push_back(frameNow());
            // The timer is removed from inside its own callback, so the scheduler has to cope with
            // losing the entry it is just running.
            if (fired.size() == 2) node->unschedule("self");
        },
        0.f, "self");
    frames(5);
    EXPECT_EQ(fired, (std::vector<unsigned int>{1, 2}));
    EXPECT_FALSE(node->isScheduled("self"));

    std::vector<unsigned int> ticks;
    // Both calls write to one vector, so a second timer under the same key would show up as extra
    // entries. Five frames have passed already: 0.1 s is 6 frames, which gives 5 + 6 = 11 and then
    // 17.
    node->schedule(recorder(&ticks), 1.f, "tick");
    node->schedule(recorder(&ticks), 0.1f, "tick");  // same key: a new interval, not a second timer
    frames(12);
    EXPECT_EQ(ticks, (std::vector<unsigned int>{11, 17}));
}

TEST_F(SchedulerTest, TimeScaleSpeedsUpTimersAndActions) {
    Director::getInstance()->getScheduler()->setTimeScale(2.f);
    std::vector<unsigned int> fired;
    node->scheduleOnce(recorder(&fired), 1.f, "once");
    node->runAction(MoveBy::create(1.f, Vec2(10.f, 0.f)));
    // At double speed 29 frames amount to 58/60 s, just short of the second; the thirtieth
    // completes it.
    frames(29);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(fired, (std::vector<unsigned int>{30}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // its first step only started its clock
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The scheduler is reached through the Director and not owned by this test, so its normal
    // speed is put back.
    Director::getInstance()->getScheduler()->setTimeScale(1.f);
}

TEST_F(SchedulerTest, AOneSecondTimerFiresAFrameBeforeAOneSecondActionEnds) {
    // Timers count the first frame's dt; an interval action's first step advances it by 0.
    std::vector<unsigned int> timer, action;
    node->scheduleOnce(recorder(&timer), 1.f, "once");
    node->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([&] { action.push_back(frameNow()); })));
    // Frames beyond 61 leave room for an unwanted second firing to show. The sizes are asserted
    // first because the elements are read by index after that.
    frames(70);
    ASSERT_EQ(timer.size(), 1u);
    ASSERT_EQ(action.size(), 1u);
    EXPECT_EQ(timer[0], 60u);
    EXPECT_EQ(action[0], 61u);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheMainThreadAtTheNextFrame) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;  // touched on the main thread only
    // Atomic because it is raised exactly when a function runs on a wrong thread, where a plain
    // counter would be a data race.
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value since the loop goes on changing it; the rest is
        // captured by reference and stays alive past the join and the frame below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                scheduler->performFunctionInMainThread([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    // Thread and position are packed into one number: 2037 is function 37 of
                    // thread 2.
                    order.push_back(t * 1000 + i);
                });
            }
        });
    }
    // After the join all 400 functions are queued. None may have run yet, since handing one in
    // does not execute it.
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(order.empty());
    frames(1);
    ASSERT_EQ(order.size(), 400u);
    EXPECT_EQ(offMain.load(), 0);
    // Each thread's functions run in the order it handed them in.
    std::vector<int> last(4, -1);
    // Division by 1000 gives the thread, the remainder the position. Threads may interleave
    // freely, but within one thread the positions must rise; starting from -1 lets position 0
    // pass.
    for (int value : order) {
        EXPECT_GT(value % 1000, last[value / 1000]);
        last[value / 1000] = value % 1000;
    }
    // A function handed in while the queue runs waits for the following frame.
    bool later = false;
    // The first frame runs the outer function, which merely queues the inner one; the second frame
    // runs that.
    scheduler->performFunctionInMainThread([&] { scheduler->performFunctionInMainThread([&] { later = true; }); });
    frames(1);
    EXPECT_FALSE(later);
    frames(1);
    EXPECT_TRUE(later);
}

// Idle updates: the animation nodes' tickers idle while nothing plays, and a woken one must run
// exactly when it would have run had it never idled.
TEST_F(SchedulerTest, AnIdleUpdateKeepsItsPlaceAndRunsWhenWoken) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::vector<std::string> log;
    // Only the addresses of these integers matter: each identifies one update to the scheduler.
    int keys[4] = {};
    const char* names[4] = {"a", "b", "c", "d"};
    std::function<void()> during[4];
    for (int i = 0; i < 4; ++i)
        scheduler->scheduleUpdate(&keys[i], 0, false, [&, i](float) {
            log.push_back(names[i]);
            // The slot is emptied before its function is called, so a hook acts once, on the next
            // run of that update, and not on later frames.
            if (during[i]) std::exchange(during[i], nullptr)();
        });
    // All four have priority 0, so their place is the order of scheduling. Idling b and c must
    // leave those places reserved.
    scheduler->setUpdateIdle(&keys[1], true);
    scheduler->setUpdateIdle(&keys[2], true);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "d"}));
    // Woken by an update before its place it runs this frame; by one after it, from the next.
    log.clear();
    // In the first frame a wakes c, whose turn is still to come, so c runs. When d wakes b, b's
    // turn has passed and it waits for the second frame.
    during[0] = [&] { scheduler->setUpdateIdle(&keys[2], false); };
    during[3] = [&] { scheduler->setUpdateIdle(&keys[1], false); };
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d", "a", "b", "c", "d"}));
    // An update idling itself and woken again in the same call runs once a frame; one idling the
    // updates after it keeps them from this frame on.
    log.clear();
    // The first of the two frames must already lack d, because b idles it before its turn. b's own
    // brief idling costs it no run and adds none.
    during[1] = [&] {
        scheduler->setUpdateIdle(&keys[1], true);
        scheduler->setUpdateIdle(&keys[1], false);
        scheduler->setUpdateIdle(&keys[3], true);
    };
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    // Rescheduled, an idle update stays idle; unscheduled, it is gone, also once woken.
    log.clear();
    // The new callback replaces the old one but d stays silent in the first frame. In the second,
    // waking the removed a brings nothing back, while d returns in its old place with the new
    // callback.
    scheduler->scheduleUpdate(&keys[3], 0, false, [&](float) { log.push_back("d again"); });
    frames(1);
    scheduler->unscheduleUpdate(&keys[0]);
    scheduler->setUpdateIdle(&keys[0], false);
    scheduler->setUpdateIdle(&keys[3], false);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "b", "c", "d again"}));
    // The callbacks refer to locals of this test, so they are taken out before those go away.
    for (int& key : keys) scheduler->unscheduleUpdate(&key);
}

}  // namespace
