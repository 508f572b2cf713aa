// The game's own actions run by the engine's action manager at fixed frame steps.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/actions/ExtraAction.h"
#include "core/actions/OverlayShaderOpacityAction.h"
#include "core/actions/PlaySoundAction.h"
#include "core/actions/PulsateOpacity.h"
#include "core/actions/PulsateScale.h"
#include "core/actions/QuadraticBezierBy.h"
#include "core/actions/TimeFlowSequence.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioManagerImpl.h"
#include "core/effects/CustomShaderManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"

using engine::BezierConfig;
using engine::Vec2;

namespace {

// The step length behind the frame counts below: 30 frames make half a second and 60 make one
// second.
constexpr float kFrame = 1.f / 60.f;

// Gives a test its own engine with a running scene and one node in it. Actions advance when the
// harness steps, so time passes just where a test asks for it.
class CustomActionsTest : public ::testing::Test {
protected:
    CustomActionsTest() {
        scene = engine::Scene::create();
        harness.runScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
    }
    // The body runs before the harness member is destroyed, so an audio manager made by a test
    // goes while the engine still exists. It also runs after tests that made none.
    ~CustomActionsTest() override { AudioManager::Cleanup(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) harness.step(kFrame);
    }
    /// The frame on which freshly run actions start their clocks: their first step advances by 0.
    void startFrame() { frames(1); }

    testsupport::EngineHarness harness;
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

// Positions build up from many float steps of 1/60 s, so exact equality would be too strict.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The third point is one a quadratic curve must ignore. It lies far away, so using it by mistake
// would throw the results well outside the tolerance.
BezierConfig curve(Vec2 end, Vec2 control) { return BezierConfig{end, control, Vec2(999.f, 999.f)}; }

// --- quadratic Bezier ------------------------------------------------------------------------------

TEST_F(CustomActionsTest, QuadraticBezierByFollowsTheCurveFromTheStart) {
    node->setPosition(10.f, 20.f);
    // The points are offsets from where the node stands when the action starts, here (10, 20).
    auto* action = QuadraticBezierBy::create(1.f, curve(Vec2(100.f, 0.f), Vec2(50.f, 100.f)));
    node->runAction(action);
    struct Point {
        float t;
        Vec2 offset;  // 2(1-t)t C1 + t^2 E; the second control point plays no part
    };
    // At t = 0.25 the control point weighs 2 * 0.75 * 0.25 = 0.375 and the end 0.0625, which gives
    // (18.75 + 6.25, 37.5) = (25, 37.5).
    for (const Point& p :
         {Point{0.25f, Vec2(25.f, 37.5f)}, Point{0.5f, Vec2(50.f, 50.f)}, Point{1.f, Vec2(100.f, 0.f)}}) {
        // Progress is set directly, with no frames run, so the curve is checked apart from the
        // clock.
        action->update(p.t);
        expectNear(node->getPosition(), Vec2(10.f, 20.f) + p.offset);
    }
}

// Both actions write the position of one node. The curve has to add its share to what the other
// action did and not overwrite it; halfway the curve gives (50, 50) and the move (0, 15), which
// together make (50, 65).
TEST_F(CustomActionsTest, QuadraticBezierByAddsToAMoveRunningAtTheSameTime) {
    node->runAction(QuadraticBezierBy::create(1.f, curve(Vec2(100.f, 0.f), Vec2(50.f, 100.f))));
    node->runAction(engine::MoveBy::create(1.f, Vec2(0.f, 30.f)));
    startFrame();
    frames(30);
    expectNear(node->getPosition(), Vec2(50.f, 65.f));
    frames(30);
    expectNear(node->getPosition(), Vec2(100.f, 30.f));
}

TEST_F(CustomActionsTest, QuadraticBezierToEndsAtItsAbsolutePoint) {
    node->setPosition(10.f, 10.f);
    // Clones are what run here, so the original needs a reference of its own to last through the
    // frames below.
    engine::RefPtr<QuadraticBezierTo> action =
        QuadraticBezierTo::create(1.f, curve(Vec2(110.f, 10.f), Vec2(60.f, 110.f)));
    node->runAction(action->clone());
    startFrame();
    frames(30);
    // Seen from the start (10, 10), the end is (100, 0) and the control point (50, 100). The
    // halfway offset is then (50, 50), which puts the node at (60, 60).
    expectNear(node->getPosition(), Vec2(60.f, 60.f));
    frames(30);
    expectNear(node->getPosition(), Vec2(110.f, 10.f));

    // The copy keeps the absolute points, wherever the next node starts.
    auto* other = engine::Node::create();
    other->setPosition(-50.f, 300.f);
    scene->addChild(other);
    other->runAction(action->clone());
    // One frame starts the clock and 60 cover the full second.
    frames(1 + 60);
    expectNear(other->getPosition(), Vec2(110.f, 10.f));
    // The action knows where it ends but not where it will start, so it offers no reverse. Callers
    // must expect null.
    EXPECT_EQ(action->reverse(), nullptr);
}

// The two nodes must meet at mirrored progress. The reversed action is relative as well, so its
// node has to be placed at the forward end point, (80, -40), first.
TEST_F(CustomActionsTest, QuadraticBezierByReverseRunsTheSameCurveBackwards) {
    auto* forward = QuadraticBezierBy::create(1.f, curve(Vec2(80.f, -40.f), Vec2(-20.f, 60.f)));
    auto* backward = forward->reverse();
    auto* a = engine::Node::create();
    auto* b = engine::Node::create();
    scene->addChild(a);
    scene->addChild(b);
    b->setPosition(80.f, -40.f);
    forward->startWithTarget(a);
    backward->startWithTarget(b);
    // At t = 0.5 both nodes stand at (10, 20): half of the control point, (-10, 30), plus a
    // quarter of the end, (20, -10). The uneven values would expose a curve that merely ends in
    // the right places.
    for (float t : {0.f, 0.2f, 0.5f, 0.9f, 1.f}) {
        forward->update(1.f - t);
        backward->update(t);
        expectNear(b->getPosition(), a->getPosition());
    }
    EXPECT_FLOAT_EQ(backward->getDuration(), 1.f);
}

// --- time-flow sequence ----------------------------------------------------------------------------

TEST_F(CustomActionsTest, TimeFlowSequenceOfOneActionLastsThatAction) {
    // An empty list gives null and not an empty sequence.
    EXPECT_EQ(TimeFlowSequence::create({}), nullptr);
    auto* sequence = TimeFlowSequence::create({engine::MoveBy::create(1.f, Vec2(60.f, 0.f))});
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.f);
    // A sequence is made of two parts, so a single action is paired with an ExtraAction, which
    // takes no time and leaves the duration at 1 s.
    EXPECT_NE(dynamic_cast<ExtraAction*>(sequence->getActionAt(1)), nullptr);
    node->runAction(sequence);
    // The first step only starts the clock.
    frames(1);
    expectNear(node->getPosition(), Vec2(0.f, 0.f));
    frames(30);
    expectNear(node->getPosition(), Vec2(30.f, 0.f));
    frames(30);
    expectNear(node->getPosition(), Vec2(60.f, 0.f));
    // A finished sequence is dropped by the action manager on the frame on which it completes.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Engine and game actions share the first-step rule, so equal durations end on one frame.
TEST_F(CustomActionsTest, TimeFlowSequenceAndEngineActionsOfEqualDurationEndOnTheSameFrame) {
    auto* other = engine::Node::create();
    scene->addChild(other);
    auto* director = engine::Director::getInstance();
    // Taken before the actions are run, so that the marks below count frames from this point
    // whatever the director had counted before.
    const unsigned int first = director->getTotalFrames();
    unsigned int flowEnd = 0, engineEnd = 0, delayEnd = 0;
    auto mark = [director, first](unsigned int* end) {
        // The pointer is captured by value and refers to a local of the test, which outlives the
        // frames that run the callback. The + 1 makes the count start at 1.
        return engine::CallFunc::create([=] { *end = director->getTotalFrames() - first + 1; });
    };
    node->runAction(TimeFlowSequence::create({engine::MoveBy::create(0.5f, Vec2(10.f, 0.f)), mark(&flowEnd)}));
    other->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(10.f, 0.f)), mark(&engineEnd)));
    other->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), mark(&delayEnd)));
    frames(40);
    // One frame to start the clock plus 30 frames of 1/60 s for the 0.5 s duration.
    EXPECT_EQ(flowEnd, 31u);
    EXPECT_EQ(engineEnd, flowEnd);
    EXPECT_EQ(delayEnd, flowEnd);
}

// Changes the factor while the chain runs and follows its progress through 1.5 s, a freeze, double
// speed and normal speed. Just the factor of the outermost sequence counts.
TEST_F(CustomActionsTest, TimeFlowSequenceFactorFreezesAndResumesTheWholeChain) {
    auto* chain = TimeFlowSequence::create({engine::MoveBy::create(1.f, Vec2(60.f, 0.f)),
                                            engine::MoveBy::create(1.f, Vec2(0.f, 60.f)),
                                            engine::MoveBy::create(1.f, Vec2(-60.f, 0.f))});
    ASSERT_NE(chain, nullptr);
    EXPECT_FLOAT_EQ(chain->getDuration(), 3.f);
    // Three actions are nested as a pair inside a pair, so the first part of the chain is itself a
    // TimeFlowSequence holding the first two moves.
    auto* inner = dynamic_cast<TimeFlowSequence*>(chain->getActionAt(0));
    ASSERT_NE(inner, nullptr);
    inner->mfTimeFactor = 0.f;  // inner levels follow the outer progress: no effect
    node->runAction(chain);
    frames(1 + 90);
    // 1.5 s of progress: the first move is complete and the second is halfway.
    expectNear(node->getPosition(), Vec2(60.f, 30.f));

    chain->mfTimeFactor = 0.f;
    frames(600);
    // With factor 0, ten seconds of frames add no progress, and the chain stays registered because
    // it is not done.
    expectNear(node->getPosition(), Vec2(60.f, 30.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    chain->mfTimeFactor = 2.f;
    frames(15);
    // 15 frames at double speed count as 0.5 s, which brings the progress to 2 s, the end of the
    // second move.
    expectNear(node->getPosition(), Vec2(60.f, 60.f));
    chain->mfTimeFactor = 1.f;
    frames(60);
    // The last second runs the third move back to x = 0 and finishes the chain.
    expectNear(node->getPosition(), Vec2(0.f, 60.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomActionsTest, TimeFlowSequenceIsFastForwardedByAZeroStepThenTheTimeToSkip) {
    auto* sequence = TimeFlowSequence::createWithTwoActions(engine::MoveBy::create(2.f, Vec2(100.f, 0.f)),
                                                            engine::MoveBy::create(2.f, Vec2(0.f, 100.f)));
    sequence->startWithTarget(node);
    // The first step after a start sets the clock to 0 whatever time it is given. Without this
    // zero step, the 3 s below would be swallowed and the node would not move.
    sequence->step(0.f);
    sequence->step(3.f);
    // 3 s of 4: the first move of 2 s is complete and the second is half done.
    expectNear(node->getPosition(), Vec2(100.f, 50.f));
    EXPECT_FALSE(sequence->isDone());
    sequence->step(1.f);
    EXPECT_TRUE(sequence->isDone());
}

// Cloning or reversing gives an ordinary engine sequence, so the copy has no time factor. A chain
// that must stay controllable cannot be run through a copy.
TEST_F(CustomActionsTest, TimeFlowSequenceCopiesArePlainSequences) {
    auto* sequence = TimeFlowSequence::createWithTwoActions(engine::DelayTime::create(1.f), ExtraAction::create());
    sequence->mfTimeFactor = 0.f;
    engine::Sequence* copy = sequence->clone();
    engine::Sequence* reversed = sequence->reverse();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(dynamic_cast<TimeFlowSequence*>(copy), nullptr);
    EXPECT_EQ(dynamic_cast<TimeFlowSequence*>(reversed), nullptr);
    // The duration survives the copy: 1 s of delay plus 0 s for the ExtraAction.
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.f);
}

TEST_F(CustomActionsTest, ExtraActionLastsNoTimeAndDoesNothing) {
    auto* extra = ExtraAction::create();
    EXPECT_FLOAT_EQ(extra->getDuration(), 0.f);
    EXPECT_NE(dynamic_cast<ExtraAction*>(extra->clone()), nullptr);
    EXPECT_NE(dynamic_cast<ExtraAction*>(extra->reverse()), nullptr);
    node->setPosition(5.f, 5.f);
    node->runAction(extra);
    // Two frames are enough for an action of no duration to start, finish and be removed.
    frames(2);
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 5.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// --- pulsation -------------------------------------------------------------------------------------

TEST_F(CustomActionsTest, PulsateOpacityFadesInThenPulsesEveryEightTenths) {
    node->setOpacity(255);
    auto* pulsate = PulsateOpacity::create(96, 144);
    node->runAction(pulsate);
    startFrame();
    frames(9);
    // The lead-in runs from the node's own opacity, 255, to the second value, 144; the midpoint is
    // 199.5.
    EXPECT_NEAR(node->getOpacity(), 200, 2);  // halfway through the 0.3 s lead-in
    frames(9);
    EXPECT_EQ(node->getOpacity(), 144);
    // The pulse is run on that frame, starts its clock on the next and then needs 0.4 s to reach
    // the first opacity.
    struct Sample {
        int frames;
        int opacity;
    };
    // A full pulse is 48 frames, so its ends come 24 frames apart. The last sample, 12 frames
    // after 144, expects 130 and not the linear midpoint 120: the change starts slowly, as 144 -
    // 48 * (1 - cos 45°) is about 130.
    for (const Sample& s : {Sample{1 + 24, 96}, Sample{24, 144}, Sample{24, 96}, Sample{24, 144}, Sample{12, 130}}) {
        frames(s.frames);
        EXPECT_NEAR(node->getOpacity(), s.opacity, 2);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);  // the pulsation and its pulse

    // Stopping it stops the pulse, and the opacity stays where it was.
    node->stopAction(pulsate);
    frames(1);
    // Sampled after the stop has had a frame to take effect; a pulse left running would move the
    // opacity during the next 30 frames.
    const int opacity = node->getOpacity();
    frames(30);
    EXPECT_EQ(node->getOpacity(), opacity);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomActionsTest, PulsateScaleStartsAtOnceWithItsPeriod) {
    node->runAction(PulsateScale::create(0.8f, 1.2f, 2.f));
    // One frame for the call that runs the pulse, one that starts its clock, then a half period
    // to the first scale.
    frames(1 + 1 + 60);
    // A period of 2 s gives 60 frames from one end to the other. There is no timed lead-in as
    // there is for opacity.
    EXPECT_NEAR(node->getScale(), 0.8f, 1e-3f);
    frames(60);
    EXPECT_NEAR(node->getScale(), 1.2f, 1e-3f);
    frames(60);
    EXPECT_NEAR(node->getScale(), 0.8f, 1e-3f);
    node->stopAllActions();
    frames(10);
    // Stopping leaves the scale where the pulse had brought it; it is not set back to 1.
    EXPECT_NEAR(node->getScale(), 0.8f, 1e-3f);
}

// A pulsing node that only its actions still hold, as when the director purges every action at the
// end: the pulse goes before the node, whose last reference the action manager drops.
TEST_F(CustomActionsTest, RemovingEveryActionOfANodeOnlyItsPulsesHoldIsSafe) {
    auto* held = engine::Node::create();
    scene->addChild(held);
    held->runAction(PulsateScale::create(0.8f, 1.2f, 2.f));
    held->runAction(PulsateOpacity::create(100, 200));
    frames(3);  // both lead-ins have run their pulses on the node
    // Keeps the node alive while it leaves its parent. After the release below, no reference held
    // by the test or the scene remains.
    held->retain();
    held->removeFromParentAndCleanup(false);  // out of the scene, its actions kept
    held->release();
    // The pulse is an action on the same node as the pulsation that started it, so removing one
    // affects the list being cleared. The count of 0 shows that neither is left behind.
    engine::Director::getInstance()->getActionManager()->removeAllActions();
    EXPECT_EQ(engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomActionsTest, PulsationCopiesAndReversesSwapTheEnds) {
    auto* other = engine::Node::create();
    scene->addChild(other);
    node->runAction(PulsateScale::create(0.5f, 2.f, 1.f)->reverse());
    other->runAction(PulsateScale::create(0.5f, 2.f, 1.f)->clone());
    // Two frames pass before the pulse moves and 30 make the half period of a 1 s cycle. By then
    // the reversed action has reached 2, its new first scale, and the clone 0.5.
    frames(32);
    EXPECT_NEAR(node->getScale(), 2.f, 1e-3f);
    EXPECT_NEAR(other->getScale(), 0.5f, 1e-3f);

    node->stopAllActions();
    node->setOpacity(255);
    node->runAction(PulsateOpacity::create(10, 250)->reverse());
    // One frame for the clock and 18 for the 0.3 s lead-in, which ends at the second value. After
    // the swap that is 10.
    frames(19);
    EXPECT_EQ(node->getOpacity(), 10);
}

// --- sound -----------------------------------------------------------------------------------------

// Records what the audio manager asks its platform to play.
class RecordingAudio : public AudioManagerImpl {
public:
    struct Played {
        std::string file;
        bool loop;
        float passThrough;
        float pitch;
    };
    // The list belongs to the test and must outlive the manager that owns this object. The test
    // can thus still read it after the manager is gone.
    explicit RecordingAudio(std::vector<Played>* played) : mPlayed(played) {}
    // Returns the number of plays so far, so the first play gets 1 and no play looks like the -1
    // of a failed one. The ignored argument is the paused flag.
    int PlaySoundFile(AudioData* data, bool loop, bool, float passThrough, float pitch) override {
        mPlayed->push_back({data->GetFileName(), loop, passThrough, pitch});
        return static_cast<int>(mPlayed->size());
    }
    // The remaining calls do nothing, as sound actions are judged by their plays alone.
    // Preprocessing and pausing of effects fall back to the base class.
    void PlayMusicFile(AudioData*, bool, bool, bool) override {}
    void StopSoundFile(AudioData*) override {}
    void StopSoundFile(int) override {}
    void StopAllSounds() override {}
    void StopMusicFile(AudioData*) override {}
    void StopAllMusic() override {}
    int GetMusicDuration(AudioData*) override { return 0; }
    void UpdateMusicVolume() override {}
    void UpdateSoundVolume() override {}
    bool IsSoundPlaying(AudioData*) override { return false; }
    void ResumeCurrentMusic() override {}
    void PauseCurrentMusic() override {}
    void PauseLoopedSounds() override {}
    void ResumeLoopedSounds() override {}

private:
    std::vector<Played>* mPlayed;
};

// Covers the action inside a repeat, through a reverse, when updated by hand and with the audio
// manager gone. The list of plays grows across these parts, so the expected sizes add up: 3, then
// 4, then 5.
TEST_F(CustomActionsTest, PlaySoundActionPlaysOncePerRun) {
    std::vector<RecordingAudio::Played> played;
    AudioManager* audio = AudioManager::Create(std::make_unique<RecordingAudio>(&played), 1.f, 1.f);
    audio->AddSoundToDictionary(17, "click", 100.f);
    audio->AddSoundToDictionary(4, "bell", 100.f);

    auto* sound = PlaySoundAction::create(static_cast<SoundName>(17));
    // A pass lasts about 0.1 s, or 6 frames, so 60 frames leave ample room for the three passes.
    // The same action object is started anew in each pass and must play again.
    node->runAction(engine::Repeat::create(
        engine::Sequence::create(sound, engine::DelayTime::create(0.1f), engine::CallFunc::create([] {})), 3));
    frames(60);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].file, "click.aac");
    EXPECT_FALSE(played[0].loop);
    // The arguments left out at creation reach the platform as no loop, pass-through 0 and pitch
    // 1.
    EXPECT_FLOAT_EQ(played[0].passThrough, 0.f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.f);

    // A copy (and a reverse) plays with the stored arguments.
    node->runAction(PlaySoundAction::create(static_cast<SoundName>(4), true, 0.5f, 2.f)->reverse());
    frames(3);
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[3].file, "bell.aac");
    EXPECT_TRUE(played[3].loop);
    EXPECT_FLOAT_EQ(played[3].passThrough, 0.5f);
    EXPECT_FLOAT_EQ(played[3].pitch, 2.f);

    // Updated again within one run: still once.
    auto* once = PlaySoundAction::create(static_cast<SoundName>(17));
    // Starting opens a new run. The first update plays and the second must not, so the action has
    // to remember within the run that it has played.
    once->startWithTarget(node);
    once->update(1.f);
    once->update(1.f);
    EXPECT_EQ(played.size(), 5u);

    // Without an audio manager nothing plays, and nothing breaks.
    AudioManager::Cleanup();
    node->runAction(PlaySoundAction::create(static_cast<SoundName>(17)));
    // The action looks for the audio manager when it runs, not when it is created, and finishes
    // quietly if there is none.
    frames(2);
    EXPECT_EQ(played.size(), 5u);
}

// --- overlay shader --------------------------------------------------------------------------------

TEST_F(CustomActionsTest, OverlayShaderOpacityActionFadesTheOverlayAlpha) {
    node->setGLProgramState(engine::GLProgramState::create(CustomShaderManager::OVERLAY_SHADER));
    // The original is never run, so a reference keeps it until its reverse is asked for further
    // down.
    engine::RefPtr<OverlayShaderOpacityAction> fade = OverlayShaderOpacityAction::create(0.2f, 1.f, 1.f);
    node->runAction(fade->clone());
    engine::Vec4 colour;
    startFrame();
    frames(30);
    ASSERT_TRUE(node->getGLProgramState()->getUniformVec4(CustomShaderManager::OVERLAY_COLOR_UNIFORM, &colour));
    // Half of the way from 0.2 to 1 is 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(colour.w, 0.6f, 1e-5f);
    // The action writes the whole vector, with black as the overlay colour and the fade in its
    // alpha.
    EXPECT_EQ(colour.x + colour.y + colour.z, 0.f);
    frames(30);
    node->getGLProgramState()->getUniformVec4(CustomShaderManager::OVERLAY_COLOR_UNIFORM, &colour);
    EXPECT_FLOAT_EQ(colour.w, 1.f);
    EXPECT_EQ(fade->reverse(), nullptr);

    // A node without a program state is left alone.
    auto* plain = engine::Node::create();
    scene->addChild(plain);
    plain->runAction(OverlayShaderOpacityAction::create(1.f, 0.f, 0.5f));
    // Longer than the fade lasts, so the action has ended by itself. It must not create a program
    // state on the node along the way.
    frames(40);
    EXPECT_EQ(plain->getGLProgramState(), nullptr);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
