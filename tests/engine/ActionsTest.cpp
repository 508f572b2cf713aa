// Interval actions and composites: timing at fixed frame steps, end values, additive moves,
// sequence time splitting, repeats, reverse and clone.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineProbes.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"

using namespace engine;
using probes::ProbeAction;
using probes::ProbeInstant;

namespace {

// 1/60 has no exact float value, so sums of this step miss whole seconds by a hair. The expected
// frame counts below depend on the actions tolerating that.
constexpr float kFrame = 1.f / 60.f;

// Gives each test a harness, a running scene and one node in it. Tests either let harness.step()
// drive the actions through the action manager, or call startWithTarget(), update() and stop() on
// an action themselves when they need exact progress values.
class ActionsTest : public ::testing::Test {
protected:
    // The scene runs before the node is added, so the node is running from the start. An action on
    // a node that is not running holds still, as the test with the outside node near the end
    // shows.
    ActionsTest() {
        scene = Scene::create();
        harness.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }

    /// Steps until `target` has no action left; returns the number of frames (or -1 past `limit`).
    int framesUntilIdle(Node* target, float dt = kFrame, int limit = 10000) {
        // Counting starts at 1 and the check follows the step, so an action that ends in its first
        // step gives 1. A target without actions also gives 1, not 0.
        for (int frame = 1; frame <= limit; ++frame) {
            harness.step(dt);
            if (target->getNumberOfRunningActions() == 0) return frame;
        }
        // No expected frame count is -1, so a hang fails the comparison. Callers that ignore the
        // result depend on their later value checks to notice it.
        return -1;
    }

    /// The frame on which freshly run actions start their clocks: their first step advances by 0.
    void startFrame() { harness.step(); }

    // Steps a fixed number of times whether or not actions are left. After startFrame(),
    // frames(30) puts a one second action at exactly half its time.
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) harness.step(dt);
    }

    // Being a member, it is built before the constructor body creates the scene and is destroyed
    // only after the test body has finished.
    testsupport::EngineHarness harness;
    // The fixture takes no reference of its own to the scene or the node. A test that needs an
    // object with no parent or action manager to hold it calls retain() and release() itself.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// --- timing ----------------------------------------------------------------------------------------

struct TimingCase {
    // Seconds asked of the action. Zero is allowed and still costs one frame.
    float duration;
    float dt;
    // Counts the start frame too: 1 s at steps of 0.1 s is 10 advancing frames and 1 starting
    // frame, so 11.
    int frames;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TimingCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.duration << " s at dt " << c.dt << " -> " << c.frames << " frames";
}

// One instance runs per TimingCase, each on a fresh fixture, so a case can't inherit a
// half-finished action from the one before.
class ActionTiming : public ActionsTest, public ::testing::WithParamInterface<TimingCase> {};

// The first step only starts the clock: an action of d seconds ends on frame 1 + d / dt, even
// though float frame times summed that many times fall short of d.
TEST_P(ActionTiming, EndsOnTheFrameItsDurationIsReached) {
    const TimingCase& c = GetParam();
    node->runAction(MoveBy::create(c.duration, Vec2(60.f, -30.f)));
    EXPECT_EQ(framesUntilIdle(node, c.dt), c.frames);
    // The end position is the whole delta and not the sum of many rounded shares, so it is
    // compared with EXPECT_EQ instead of a tolerance.
    EXPECT_EQ(node->getPosition(), Vec2(60.f, -30.f));
}

// The last rows pin the end's tolerance from both sides. Fifty steps of 0.02 s that are 4e-7 too
// short in proportion still count as one second, giving 51 frames, while 4e-6 too short needs
// another step, giving 52. Two steps of 0.5001 s pass the end, so 3 frames; two of 0.4999 s reach
// only 0.9998 s, so a third step is needed and the count is 4. A duration of 0.01 s is shorter
// than one frame and ends on the first advancing step, frame 2.
INSTANTIATE_TEST_SUITE_P(Durations, ActionTiming,
                         ::testing::Values(TimingCase{1.f, kFrame, 61}, TimingCase{0.3f, kFrame, 19},
                                           TimingCase{0.25f, kFrame, 16}, TimingCase{2.f, kFrame, 121},
                                           TimingCase{3.f, kFrame, 181}, TimingCase{4.f, kFrame, 241},
                                           TimingCase{0.5f, 1.f / 30.f, 16}, TimingCase{1.f, 0.1f, 11},
                                           TimingCase{0.f, kFrame, 1}, TimingCase{0.01f, kFrame, 2},
                                           // Steps that never sum to the duration in float: the end's
                                           // tolerance takes a sum a hair short, not one a step short.
                                           TimingCase{1.f, 0.02f, 51}, TimingCase{0.2f, 1.f / 25.f, 6},
                                           TimingCase{1.f, 0.02f * (1.f - 4e-7f), 51},
                                           TimingCase{1.f, 0.02f * (1.f - 4e-6f), 52},
                                           TimingCase{1.f, 0.02f * (1.f + 4e-6f), 51}, TimingCase{1.f, 0.5001f, 3},
                                           TimingCase{1.f, 0.4999f, 4}),
                         [](const ::testing::TestParamInfo<TimingCase>& info) {
                             // Parameter names must be unique within the suite. The rows at about
                             // 0.02 s all round to "d1000ms_at_20000us", so the index at the end
                             // tells them apart. Adding 0.5 rounds the step to the nearest
                             // microsecond instead of cutting it off: 1/60 s becomes 16667.
                             return "d" + std::to_string(static_cast<int>(info.param.duration * 1000.f)) + "ms_at_" +
                                    std::to_string(static_cast<int>(info.param.dt * 1e6f + 0.5f)) + "us_" +
                                    std::to_string(info.index);
                         });

// Neither a zero delay nor a bare instant may call back from inside runAction(). Both wait for the
// next step, and the zero delay adds no frame of its own, so a single step brings the count from 0
// to 2.
TEST_F(ActionsTest, ZeroDelayFiresOnTheNextFrameNotAtOnce) {
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.f), CallFunc::create([&] { ++calls; })));
    node->runAction(CallFunc::create([&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    harness.step();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The times of a sequence's parts add up without a new start frame for each part. This records the
// frame of every callback to show that.
TEST_F(ActionsTest, CallbacksBetweenDelaysFireOnTheBoundaryFrames) {
    std::vector<std::pair<std::string, unsigned int>> fired;
    auto* director = Director::getInstance();
    // Read before the first step. During step n the counter has moved on by n - 1, so the
    // callbacks add 1 to get frame numbers that start at 1.
    unsigned int first = director->getTotalFrames();
    // The inner lambda lists its captures because it outlives this call: it keeps a reference to
    // the test's own vector and copies of everything else. The name is a plain pointer, so callers
    // must pass a string literal.
    auto mark = [&](const char* name) {
        return CallFunc::create(
            [&fired, director, first, name] { fired.emplace_back(name, director->getTotalFrames() - first + 1); });
    };
    // The delays last 30 frames, 30 frames and none. With the one start frame the boundaries fall
    // on frames 31 and 61, and "c" shares frame 61 with "b".
    node->runAction(Sequence::create(DelayTime::create(0.5f), mark("a"), DelayTime::create(0.5f), mark("b"),
                                     DelayTime::create(0.f), mark("c")));
    // Nine frames more than needed, so a callback firing twice would show up as an extra entry.
    frames(70);
    using P = std::pair<std::string, unsigned int>;
    EXPECT_EQ(fired, (std::vector<P>{P("a", 31), P("b", 61), P("c", 61)}));
}

// --- end values of the "to" actions -----------------------------------------------------------------

TEST_F(ActionsTest, ToActionsEndExactlyOnTheirTargets) {
    // The starting values and 0.7 s are awkward in float on purpose for this check: start plus a
    // summed share could miss the target by a rounding error. The actions have to finish on the
    // value they were given.
    node->setPosition(3.1f, 7.7f);
    node->setScale(0.3f);
    node->setRotation(350.f);
    node->setOpacity(10);
    node->setColor(Color3B(200, 100, 0));
    node->runAction(MoveTo::create(0.7f, Vec2(101.3f, -20.9f)));
    node->runAction(ScaleTo::create(0.7f, 1.7f, 0.1f));
    node->runAction(RotateTo::create(0.7f, 10.f));
    node->runAction(FadeTo::create(0.7f, 200));
    node->runAction(TintTo::create(0.7f, 10, 20, 30));
    framesUntilIdle(node);
    EXPECT_EQ(node->getPosition(), Vec2(101.3f, -20.9f));
    EXPECT_EQ(node->getScaleX(), 1.7f);
    EXPECT_EQ(node->getScaleY(), 0.1f);
    // Turning from 350 to 10 runs upwards through 360, yet the stored end is 10 and not 370.
    EXPECT_EQ(node->getRotation(), 10.f);
    EXPECT_EQ(node->getOpacity(), 200);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
}

// The turn is the difference brought to the shorter side. From 350 to 10 that is +20 instead of
// -340; from 0 to 270 it is -90 instead of +270.
TEST_F(ActionsTest, RotateToTakesTheShortWayRound) {
    node->setRotation(350.f);
    node->runAction(RotateTo::create(1.f, 10.f));
    startFrame();
    frames(30);
    // Half of +20 from 350. The angle is not wrapped to 0 on the way.
    EXPECT_NEAR(node->getRotation(), 360.f, 1e-3f);
    auto* other = Node::create();
    scene->addChild(other);
    other->runAction(RotateTo::create(1.f, 270.f));
    startFrame();
    frames(30);
    // Half of -90, so the angle goes below zero while turning. The last step then stores the
    // requested 270, although -90 looks the same.
    EXPECT_NEAR(other->getRotation(), -45.f, 1e-3f);
    frames(30);
    EXPECT_EQ(other->getRotation(), 270.f);
}

// Runs three actions on different properties together and checks them halfway and at the end.
TEST_F(ActionsTest, ScaleByMultipliesAndFadesTintsMoveBetween) {
    node->setScale(2.f, 3.f);
    node->setOpacity(0);
    node->runAction(ScaleBy::create(1.f, 0.5f, 2.f));
    node->runAction(FadeIn::create(1.f));
    node->runAction(TintBy::create(1.f, -200, 0, 100));  // white: red goes down, blue is clamped
    startFrame();
    frames(30);
    // ScaleBy moves in a straight line between the start and the start times the factor. X goes
    // from 2 to 1 and is 1.5 halfway; y goes from 3 to 6 and is 4.5.
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-5f);
    EXPECT_NEAR(node->getScaleY(), 4.5f, 1e-5f);
    // Half of 255 is 127.5, which doesn't fit a whole number, so one unit either way is accepted.
    EXPECT_NEAR(node->getOpacity(), 127, 1);
    // Red falls by half of 200 from 255. Blue would be 305 by now and is held at 255 instead of
    // wrapping round to a small number.
    EXPECT_NEAR(node->getColor().r, 155, 1);
    EXPECT_EQ(node->getColor().b, 255);
    frames(30);
    EXPECT_EQ(node->getScaleX(), 1.f);
    EXPECT_EQ(node->getScaleY(), 6.f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), Color3B(55, 255, 255));
    node->runAction(FadeOut::create(0.5f));
    framesUntilIdle(node);
    EXPECT_EQ(node->getOpacity(), 0);
}

// Two hops share the second, so each lasts 30 frames and peaks after 15.
TEST_F(ActionsTest, JumpsArcAndLand) {
    node->setPosition(10.f, 10.f);
    node->runAction(JumpTo::create(1.f, Vec2(110.f, 10.f), 40.f, 2));
    startFrame();
    frames(15);  // the top of the first hop
    EXPECT_NEAR(node->getPositionX(), 35.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3f);
    frames(15);  // landed between the hops
    EXPECT_NEAR(node->getPositionY(), 10.f, 1e-3f);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(110.f, 10.f));
}

TEST_F(ActionsTest, BezierFollowsTheCubicCurve) {
    node->setPosition(100.f, 100.f);
    // The end point comes first, then the two control points. In the formula below p3 is (200,
    // 100), p1 is (100, 200) and p2 is (200, 200).
    BezierConfig config{Vec2(200.f, 100.f), Vec2(100.f, 200.f), Vec2(200.f, 200.f)};
    node->runAction(BezierTo::create(1.f, config));
    startFrame();
    frames(30);
    // At t = 1/2: (p0 + 3 p1 + 3 p2 + p3) / 8.
    EXPECT_NEAR(node->getPositionX(), (100.f + 300.f + 600.f + 200.f) / 8.f, 1e-3f);
    // Comes to 175, and x above to 150. Swapping the control points would change x, so the order
    // is checked as well.
    EXPECT_NEAR(node->getPositionY(), (100.f + 600.f + 600.f + 100.f) / 8.f, 1e-3f);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(200.f, 100.f));
}

// --- additive position actions ------------------------------------------------------------------------

TEST_F(ActionsTest, ConcurrentMovesAddUp) {
    // Each move adds its own share per frame instead of writing a position computed from its
    // start. Otherwise the later of the two would wipe out the other's progress.
    node->setPosition(10.f, 20.f);
    node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    node->runAction(MoveBy::create(0.5f, Vec2(0.f, 50.f)));
    startFrame();
    frames(30);
    // After half a second the long move has given 50 of its 100 and the short one all of its 50.
    // From there only x goes on changing.
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 70.f, 1e-3f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 110.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 70.f, 1e-3f);
}

// Mixes a "to" move, two curves and a direct placement. Each action has to add to the position it
// finds, so the ends add up: x is 200 + 50 + 1000 and y is 100 - 10.
TEST_F(ActionsTest, MovesAddToOtherPositionActionsAndToDirectPlacement) {
    node->runAction(MoveTo::create(1.f, Vec2(200.f, 0.f)));
    node->runAction(MoveBy::create(1.f, Vec2(0.f, 100.f)));
    BezierConfig curve{Vec2(50.f, 0.f), Vec2(0.f, 80.f), Vec2(50.f, 80.f)};
    node->runAction(BezierBy::create(1.f, curve));
    node->runAction(JumpBy::create(1.f, Vec2(0.f, -10.f), 30.f, 3));
    // Stops in the middle, after 19 advancing frames, so the direct shift meets actions that have
    // already remembered a position.
    frames(20);
    node->setPositionX(node->getPositionX() + 1000.f);  // game code moving the node meanwhile
    framesUntilIdle(node);
    // The hops and the control points shape the path but leave nothing behind at the end. The
    // tolerance is wider here because sums above 1000 have coarser float steps.
    EXPECT_NEAR(node->getPositionX(), 200.f + 50.f + 1000.f, 1e-2f);
    EXPECT_NEAR(node->getPositionY(), 100.f - 10.f, 1e-2f);
}

// --- Sequence: time splitting when driven directly --------------------------------------------------------

struct Part {
    const char* name;
    float duration;  ///< negative: an instant action
};

// One row describes the parts to build, the progress values fed in, whether stop() follows, and
// the complete log that has to come out.
struct SplitCase {
    const char* label;
    std::vector<Part> parts;
    std::vector<float> progress;  ///< successive update(t) calls
    // When false, the second run restarts a sequence that was never stopped. Its log must still
    // match the first, so the restart may not report a late stop.
    bool stopAfter;
    // Entries are "name start", "name t" and "name stop", where t is the part's own progress and
    // not that of the sequence.
    std::vector<std::string> expected;
};

// The label is enough to find the row; the default output would dump every vector in it.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

class SequenceSplit : public ActionsTest, public ::testing::WithParamInterface<SplitCase> {};

// Drives the sequence without the action manager, so that the progress values are exact and may
// also repeat, go back or leave the range 0 to 1.
TEST_P(SequenceSplit, StartsUpdatesAndFinishesEachPartOnce) {
    const SplitCase& c = GetParam();
    // All the probes write to this one log, which makes the order between parts visible and not
    // just the order within one.
    probes::Log log = probes::makeLog();
    std::vector<FiniteTimeAction*> parts;
    for (const Part& p : c.parts) {
        // The sign of the duration picks the kind of probe. An instant has no updates between its
        // start and its end: it logs one "1".
        if (p.duration < 0.f)
            parts.push_back(ProbeInstant::create(log, p.name));
        else
            parts.push_back(ProbeAction::create(log, p.name, p.duration));
    }
    Sequence* sequence = Sequence::create(parts);
    ASSERT_NE(sequence, nullptr);
    // No action manager takes this sequence, so the test holds the reference that keeps it alive
    // through both runs. The release() after the loop pairs with it.
    sequence->retain();
    // Run it twice: a restarted sequence behaves like a fresh one.
    for (int run = 0; run < 2; ++run) {
        // Cleared before startWithTarget(), so anything the restart itself logs counts as part of
        // the new run.
        log->clear();
        sequence->startWithTarget(node);
        for (float t : c.progress) sequence->update(t);
        if (c.stopAfter) sequence->stop();
        EXPECT_EQ(*log, c.expected) << c.label << ", run " << run;
    }
    sequence->release();
}

// Parts of 1, 0 and 2 s make 3 s. Progress 0.1 is 0.3 s, so "A 0.3"; progress 0.5 is 1.5 s, so A
// and B finish and C stands at 0.5 / 2, "C 0.25". Going back to 0.2 is 0.6 s, inside A, but a
// finished part is not reopened: C is held at 0. With two parts of 1 s, progress 1.2 is 2.4 s and
// gives "C 1.4", as only the inner boundaries limit a part. Once a trailing instant has fired,
// later updates log nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceSplit,
    ::testing::Values(SplitCase{"progress through a middle instant",
                                {{"A", 1.f}, {"B", -1.f}, {"C", 2.f}},
                                {0.1f, 0.5f, 1.f, 1.f},
                                true,
                                {"A start", "A 0.3", "A 1", "A stop", "B start", "B 1", "B stop", "C start", "C 0.25",
                                 "C 1", "C 1", "C stop"}},
                      SplitCase{"straight to the end",
                                {{"A", 1.f}, {"B", -1.f}, {"C", 2.f}},
                                {1.f},
                                true,
                                {"A start", "A 1", "A stop", "B start", "B 1", "B stop", "C start", "C 1", "C stop"}},
                      SplitCase{"exactly on a boundary",
                                {{"A", 1.f}, {"B", -1.f}, {"C", 2.f}},
                                {1.f / 3.f},
                                false,
                                {"A start", "A 1", "A stop", "B start", "B 1", "B stop", "C start", "C 0"}},
                      SplitCase{"time going back holds the current part at its start",
                                {{"A", 1.f}, {"B", -1.f}, {"C", 2.f}},
                                {0.5f, 0.2f, 0.5f},
                                false,
                                {"A start", "A 1", "A stop", "B start", "B 1", "B stop", "C start", "C 0.25", "C 0",
                                 "C 0.25"}},
                      SplitCase{"overshoot goes to the last part",
                                {{"A", 1.f}, {"C", 1.f}},
                                {1.2f, 0.9f},
                                false,
                                {"A start", "A 1", "A stop", "C start", "C 1.4", "C 0.8"}},
                      SplitCase{"negative progress reaches the first part",
                                {{"A", 1.f}, {"C", 1.f}},
                                {-0.1f},
                                false,
                                {"A start", "A -0.2"}},
                      SplitCase{"leading instants fire at zero",
                                {{"B", -1.f}, {"D", -1.f}, {"A", 2.f}},
                                {0.f, 0.5f},
                                false,
                                {"B start", "B 1", "B stop", "D start", "D 1", "D stop", "A start", "A 0", "A 0.5"}},
                      SplitCase{"a trailing instant fires once and is not undone",
                                {{"A", 1.f}, {"B", -1.f}},
                                {0.5f, 1.f, 0.9f, 1.f},
                                true,
                                {"A start", "A 0.5", "A 1", "A stop", "B start", "B 1", "B stop"}},
                      SplitCase{"only instants: all fire at the first update",
                                {{"B", -1.f}, {"D", -1.f}},
                                {1.f, 1.f},
                                true,
                                {"B start", "B 1", "B stop", "D start", "D 1", "D stop"}},
                      SplitCase{"stopped before the end stops only the running part",
                                {{"A", 1.f}, {"C", 1.f}},
                                {0.25f},
                                true,
                                {"A start", "A 0.5", "A stop"}}));

// The inner sequence lasts 1 s and the outer 2 s, so an outer share has to be turned into an inner
// one before it reaches A.
TEST_F(ActionsTest, NestedSequencesSplitTheirShare) {
    probes::Log log = probes::makeLog();
    auto* inner = Sequence::create(ProbeAction::create(log, "A", 1.f), ProbeInstant::create(log, "B"));
    auto* outer = Sequence::create(inner, ProbeAction::create(log, "C", 1.f));
    outer->retain();
    outer->startWithTarget(node);
    // A quarter of 2 s is 0.5 s: half of the inner sequence, and half of A.
    outer->update(0.25f);
    // At 1.5 s the inner sequence is past its end. It must receive its final progress of 1, which
    // finishes A and fires B, before C starts at 0.5.
    outer->update(0.75f);
    // C is the only part still running, so its stop is the only one logged.
    outer->stop();
    EXPECT_EQ(*log, (std::vector<std::string>{"A start", "A 0.5", "A 1", "A stop", "B start", "B 1", "B stop",
                                              "C start", "C 0.5", "C stop"}));
    outer->release();
}

// An empty list gives null from both composites instead of an action without parts, so callers
// that build lists have to check the result.
TEST_F(ActionsTest, SequenceOfNothingIsNull) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // A trailing nullptr, as older call sites write it, is skipped.
    auto* sequence = Sequence::create(MoveBy::create(1.f, Vec2(1.f, 0.f)), DelayTime::create(1.f), nullptr);
    // The null adds neither a part nor any duration: two parts of 1 s remain.
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getActionCount(), 2u);
    EXPECT_EQ(sequence->getDuration(), 2.f);
}

// --- Spawn, Repeat, RepeatForever, Speed --------------------------------------------------------------

TEST_F(ActionsTest, SpawnRunsPartsTogetherAndLastsAsTheLongest) {
    // The spawn lasts as long as its longest part. Shorter parts finish at their own time and then
    // leave their property alone.
    int calls = 0;
    node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(60.f, 0.f)), ScaleTo::create(0.5f, 2.f),
                                  CallFunc::create([&] { ++calls; })));
    // An instant has nothing to wait for and already fires in the start frame.
    frames(1);
    EXPECT_EQ(calls, 1);
    // Half of the spawn is done now. The scaling lasted exactly that long, so it stands on its
    // target while the move is only halfway.
    frames(30);
    EXPECT_EQ(node->getScale(), 2.f);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    // 31 frames have passed and 30 are left, which makes the 61 of a plain one second action.
    EXPECT_EQ(framesUntilIdle(node), 30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(60.f, 0.f));
}

// Only the first round pays for the start frame. Each round is 30 frames, so the callbacks come on
// 31, 61 and 91 and the repeat ends together with the last one.
TEST_F(ActionsTest, RepeatFinishesEveryRoundOnItsFrame) {
    std::vector<unsigned int> fired;
    auto* director = Director::getInstance();
    unsigned int first = director->getTotalFrames();
    auto* round = Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)),
                                   CallFunc::create([&] { fired.push_back(director->getTotalFrames() - first + 1); }));
    node->runAction(Repeat::create(round, 3));
    EXPECT_EQ(framesUntilIdle(node), 91);
    EXPECT_EQ(fired, (std::vector<unsigned int>{31, 61, 91}));
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
}

// An instant makes the whole repeat zero seconds long, so the first frame already completes it and
// has to run all four rounds, not just one.
TEST_F(ActionsTest, RepeatOfAnInstantRunsAllItsRoundsInOneFrame) {
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    EXPECT_EQ(framesUntilIdle(node), 1);
    EXPECT_EQ(calls, 4);
}

// Three rounds of 1 s make 3 s. One jump in progress can pass several round ends, and each skipped
// round still has to start, reach 1 and stop.
TEST_F(ActionsTest, RepeatDrivenDirectlyCatchesUpOnSkippedRounds) {
    probes::Log log = probes::makeLog();
    auto* repeat = Repeat::create(ProbeAction::create(log, "A", 1.f), 3);
    repeat->retain();
    repeat->startWithTarget(node);
    // 1.5 s: the first round is completed in full, then the second starts and stands at 0.5.
    repeat->update(0.5f);  // halfway through the second round
    // 0.6 s would belong to the first round. A finished round isn't reopened, so the second is
    // held at its start.
    repeat->update(0.2f);  // going back stays in the current round
    // Finishes the second round, then runs the third from start to stop within this one call.
    repeat->update(1.f);
    repeat->stop();
    EXPECT_EQ(*log, (std::vector<std::string>{"A start", "A 1", "A stop", "A start", "A 0.5", "A 0", "A 1", "A stop",
                                              "A start", "A 1", "A stop"}));
    repeat->release();
}

// Rounding at a round's end must not add or drop a frame, or the gaps between callbacks would
// drift over time.
TEST_F(ActionsTest, RepeatForeverRoundsLastTheSameNumberOfFrames) {
    std::vector<unsigned int> fired;
    auto* director = Director::getInstance();
    unsigned int first = director->getTotalFrames();
    node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(1.f, 0.f)), CallFunc::create([&] {
                                                               fired.push_back(director->getTotalFrames() - first + 1);
                                                           }))));
    // One start frame and five rounds of 30 frames.
    frames(151);
    // Only the first round has the start frame.
    EXPECT_EQ(fired, (std::vector<unsigned int>{31, 61, 91, 121, 151}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Time left over at a round's end goes into the next round, but the rounds a long frame skips
// completely are not played.
TEST_F(ActionsTest, RepeatForeverCarriesLongFramesIntoTheNextRound) {
    node->runAction(RepeatForever::create(MoveBy::create(1.f, Vec2(10.f, 0.f))));
    startFrame();
    harness.step(2.5f);  // ends a round; what is left beyond whole rounds starts the next

    harness.step(0.25f);
    // The 2.5 s step finishes one round, worth 10, drops the skipped whole round and carries 0.5 s
    // over. With the 0.25 s step the new round stands at 0.75, worth 7.5. Playing the skipped
    // round as well would give 27.5.
    EXPECT_NEAR(node->getPositionX(), 10.f + 7.5f, 1e-3f);
}

// The action is stopped from inside its own update. The action manager has to cope with the entry
// going away and still advance the move that comes after it.
TEST_F(ActionsTest, RepeatForeverStoppedByItsOwnCallback) {
    int calls = 0;
    // Declared before the action exists so that the callback can capture it by reference. It is
    // filled in when runAction() returns, well before the first callback.
    Action* forever = nullptr;
    forever = node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                                         if (++calls == 3) node->stopAction(forever);
                                                                     }))));
    node->runAction(MoveBy::create(2.f, Vec2(20.f, 0.f)));
    // Exactly the length of the 2 s move plus its start frame. A frame lost when the other action
    // was stopped would leave it short.
    frames(121);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getPosition(), Vec2(20.f, 0.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The wrapper scales the time passed to the move. A speed of 0 holds it without ending it.
TEST_F(ActionsTest, SpeedScalesTimeAndCanHold) {
    auto* speed = Speed::create(MoveBy::create(1.f, Vec2(60.f, 0.f)), 2.f);
    node->runAction(speed);
    startFrame();
    frames(10);
    // At normal speed the move covers 1 unit a frame, so ten frames at double speed give 20.
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3f);
    speed->setSpeed(0.f);
    frames(100);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3f);
    speed->setSpeed(1.f);
    // 40 units are left at 1 a frame. The held frames used up none of the duration.
    EXPECT_EQ(framesUntilIdle(node), 40);
    EXPECT_EQ(node->getPosition(), Vec2(60.f, 0.f));
}

// --- reverse and clone ------------------------------------------------------------------------------

struct RoundTrip {
    const char* label;
    // A factory instead of an action, because gtest builds the parameters before any fixture
    // exists. The action is created in the test body, when the harness is up.
    std::function<FiniteTimeAction*()> make;
};

// A std::function has no useful printed form, so the label names the case.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.label; }

class ReverseRoundTrip : public ActionsTest, public ::testing::WithParamInterface<RoundTrip> {};

// Running an action and then its reverse brings the node back where it started.
TEST_P(ReverseRoundTrip, ReverseUndoesTheAction) {
    // Values away from a new node's defaults, so that a reverse which resets instead of undoing
    // would be noticed.
    node->setPosition(5.f, 6.f);
    node->setScale(1.5f);
    node->setRotation(30.f);
    // Mid-range, so the tint case can add 50 and take 50 away without clamping. Clamped amounts
    // could not be undone.
    node->setColor(Color3B(100, 100, 100));
    node->setOpacity(0);
    FiniteTimeAction* action = GetParam().make();
    // Taken before the action has run, so the reverse must be built from its parameters and not
    // from a recorded start.
    FiniteTimeAction* back = action->reverse();
    ASSERT_NE(back, nullptr);
    // One sequence runs both, so the reverse starts in the very frame its action ends and from the
    // values it left.
    node->runAction(Sequence::create(action, back));
    framesUntilIdle(node);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 6.f, 1e-3f);
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-5f);
    EXPECT_NEAR(node->getRotation(), 30.f, 1e-3f);
    EXPECT_EQ(node->getColor(), Color3B(100, 100, 100));
    EXPECT_EQ(node->isVisible(), true);
}

// The composites have to reverse their parts as well. The spawn's parts last 0.3 s and 0.6 s, so
// their reverses finish at different times and must still both arrive. The repeat climbs 21 in
// three rounds and has to come down by the same amount.
INSTANTIATE_TEST_SUITE_P(
    Actions, ReverseRoundTrip,
    ::testing::Values(
        RoundTrip{"MoveBy", [] { return MoveBy::create(0.5f, Vec2(30.f, -40.f)); }},
        RoundTrip{"JumpBy", [] { return JumpBy::create(0.5f, Vec2(30.f, 0.f), 20.f, 2); }},
        RoundTrip{"BezierBy",
                  [] {
                      return BezierBy::create(0.5f, BezierConfig{Vec2(40.f, 0.f), Vec2(0.f, 30.f), Vec2(40.f, 30.f)});
                  }},
        RoundTrip{"ScaleBy", [] { return ScaleBy::create(0.5f, 2.f); }},
        RoundTrip{"RotateBy", [] { return RotateBy::create(0.5f, 90.f); }},
        RoundTrip{"TintBy", [] { return TintBy::create(0.5f, 50, -50, 10); }},
        RoundTrip{"Sequence",
                  [] { return Sequence::create(MoveBy::create(0.3f, Vec2(10.f, 0.f)), RotateBy::create(0.2f, 45.f)); }},
        RoundTrip{"Spawn",
                  [] { return Spawn::create(MoveBy::create(0.3f, Vec2(10.f, 0.f)), ScaleBy::create(0.6f, 0.5f)); }},
        RoundTrip{"Repeat", [] { return Repeat::create(MoveBy::create(0.2f, Vec2(0.f, 7.f)), 3); }},
        RoundTrip{"ease", [] { return EaseBackOut::create(MoveBy::create(0.5f, Vec2(25.f, 25.f))); }},
        RoundTrip{"Hide and Show", [] { return Hide::create(); }},
        RoundTrip{"ToggleVisibility", [] { return ToggleVisibility::create(); }}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) {
        // A test name may hold only letters, digits and underscores, so "Hide and Show" becomes
        // "Hide_and_Show". isalnum() is undefined for negative values, hence the cast.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// An absolute action knows its target but not where it will start, so it gives null for its
// reverse. One such part is enough to make a whole sequence irreversible.
TEST_F(ActionsTest, AbsoluteActionsHaveNoReverse) {
    std::vector<FiniteTimeAction*> actions = {MoveTo::create(1.f, Vec2()),
                                              JumpTo::create(1.f, Vec2(), 1.f, 1),
                                              BezierTo::create(1.f, BezierConfig{}),
                                              ScaleTo::create(1.f, 2.f),
                                              RotateTo::create(1.f, 3.f),
                                              FadeTo::create(1.f, 4),
                                              TintTo::create(1.f, 1, 2, 3),
                                              Sequence::create(DelayTime::create(1.f), MoveTo::create(1.f, Vec2()))};
    for (FiniteTimeAction* action : actions) EXPECT_EQ(action->reverse(), nullptr);
}

// A clone has to carry the settings of the original but none of its progress, down to the nested
// repeat.
TEST_F(ActionsTest, ClonesRunOnTheirOwn) {
    auto* original = Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)), ScaleTo::create(0.5f, 3.f),
                                      Repeat::create(RotateBy::create(0.1f, 10.f), 2));
    auto* other = Node::create();
    scene->addChild(other);
    node->runAction(original);
    frames(10);
    // Cloned while the original is in its first part. The other node must still get the full move,
    // which copied progress would cut short.
    other->runAction(original->clone());
    // The original started ten frames earlier with the same 1.2 s, so it is finished by then too
    // and both nodes can be checked together.
    framesUntilIdle(other);
    for (Node* n : {node, other}) {
        EXPECT_NEAR(n->getPositionX(), 10.f, 1e-3f);
        EXPECT_EQ(n->getScale(), 3.f);
        EXPECT_NEAR(n->getRotation(), 20.f, 1e-3f);
    }
}

// --- the action manager -------------------------------------------------------------------------------

TEST_F(ActionsTest, PausedAndNotRunningTargetsHoldTheirActions) {
    // Covers 1 unit a frame, so each position below reads as the number of frames that counted.
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    startFrame();
    frames(10);
    node->pause();
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);
    node->resume();
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3f);

    // It has no parent to keep it alive, so the test holds the reference.
    auto* outside = Node::create();
    outside->retain();
    outside->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    // The node isn't running, so its action doesn't even take its starting step. That is why a
    // start frame is still needed after onEnter().
    frames(10);
    EXPECT_EQ(outside->getPositionX(), 0.f);
    outside->onEnter();  // entered by hand, outside the graph
    startFrame();
    frames(10);
    EXPECT_NEAR(outside->getPositionX(), 10.f, 1e-3f);
    // Pairs with the onEnter() above and comes before the release, so the node isn't let go while
    // it still counts as running.
    outside->onExit();
    outside->release();
}

// Two moves share a tag, which separates the call that stops one match from the one that stops
// them all.
TEST_F(ActionsTest, TagsFindAndStopActions) {
    auto* a = MoveBy::create(1.f, Vec2(1.f, 0.f));
    auto* b = MoveBy::create(1.f, Vec2(0.f, 1.f));
    auto* c = RotateBy::create(1.f, 1.f);
    a->setTag(7);
    b->setTag(7);
    c->setTag(8);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    // With several matches the one added first is returned, and stopActionByTag() takes out that
    // same one.
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), b);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    // Asks the manager for its total over all targets, so an entry left behind for this node would
    // also be counted.
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ACallbackStoppingAllActionsStopsTheOthersThatFrame) {
    // Added before the move, so it is updated first in each frame. In the opposite order the move
    // would get one more step on frame 31 and reach 30.
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { node->stopAllActions(); })));
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(60);
    // The stop came first on frame 31; the move advanced on frames 2 to 30.
    EXPECT_NEAR(node->getPositionX(), 29.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The manager is going through its actions while the callback adds one. The new action has to wait
// for the next frame.
TEST_F(ActionsTest, ActionsRunFromACallbackStartOnTheNextFrame) {
    node->runAction(CallFunc::create([&] { node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f))); }));
    frames(1);
    EXPECT_EQ(node->getPositionX(), 0.f);
    // A full start frame and 60 advancing ones are still to come. Had the move taken its starting
    // step in the callback's frame, this would be 60.
    EXPECT_EQ(framesUntilIdle(node), 61);
}

}  // namespace
