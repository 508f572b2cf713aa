/*
 * Plays JSON animations through AnimationNode and checks the section ends, frame indices, part
 * placements and quads that come out. Many tests write the kBasic text to a file, add a node made
 * from it to the running scene, start a section and step by 0.1 s, which is one frame at 10 fps;
 * others call update() on a node outside the scene. Placements are read through a draw listener
 * during a visit, quads through a recording renderer set on the Director. Sprite frames,
 * definitions and part sprites live in shared managers, so the tests about files and atlases
 * depend on the order of loading, rewriting and dropping.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/anim/AnimationDefinition.h"
#include "engine/anim/AnimationDefinitionManager.h"
#include "engine/anim/AnimationNode.h"
#include "engine/anim/AnimationSpriteManager.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using engine::AnimationDefinitionManager;
using engine::AnimationNode;
using engine::AnimationNodeListener;
using engine::AnimationPartPlacement;
using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::QuadCommand;
using engine::Scene;
using engine::Size;
using engine::SpriteFrameCache;
using engine::Vec2;
using spritetest::RecordingRenderer;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

// Timeline of 20 frames at 10 fps: "01" and "02" last 0.5 s each, "03" (20 fps) 0.5 s too.
// "body" slides right through "01" and stands turned 90 degrees clockwise from frame 5;
// "wall" is hidden from frame 10.
constexpr const char* kBasic = R"({
  "size": [100, 50],
  "fps": 10,
  "frames": 20,
  "parts": [
    { "name": "body", "sprite": "anim_body_20x10.png" },
    { "name": "roof", "sprite": "anim_roof_30x10.png", "color": [0, 255, 0] },
    { "name": "wall", "sprite": "anim_wall_10x10.png", "color": [0, 0, 255] }
  ],
  "tracks": [
    { "part": "body", "keys": [ { "frame": 0, "x": 0, "y": 25 }, { "frame": 4, "x": 40, "tween": false },
                                { "frame": 5, "x": 50, "rotation": 90 } ] },
    { "part": "roof", "keys": [ { "frame": 0, "x": 50, "y": 40 } ] },
    { "part": "wall", "keys": [ { "frame": 0, "x": 50, "y": 10 }, { "frame": 10, "visible": false } ] }
  ],
  "sections": [
    { "name": "01", "from": 0, "to": 4 },
    { "name": "02", "from": 5, "to": 9 },
    { "name": "03", "from": 10, "to": 19, "fps": 20 }
  ]
})";

// One frame of sections "01" and "02", but two frames of "03", which runs at 20 fps.
constexpr float kStep = 0.1f;

// Writes each section end to a list that the section callback and the completion can share, so the
// order between the three can be compared.
class RecordingListener : public AnimationNodeListener {
public:
    // Keeps only the pointer, so the list must outlive the listener.
    explicit RecordingListener(std::vector<std::string>* events) : mEvents(events) {}
    void onAnimationSectionEnded(int id, const std::string& section) override {
        // Recorded before the hook runs, so whatever the hook starts can't get ahead of this
        // entry.
        mEvents->push_back("listener " + std::to_string(id) + " " + section);
        if (onEnded) onEnded(section);
    }
    // Optional hook for tests that act on the node from inside the notification. It is checked
    // before the call, as calling an empty std::function throws.
    std::function<void(const std::string&)> onEnded;

private:
    std::vector<std::string>* mEvents;
};

class AnimationNodeTest : public ::testing::Test {
protected:
    AnimationNodeTest() {
        // Declares the parts' pictures by name and size in a text atlas. This comes before any
        // node is made, because a part whose frame is unknown is drawn at kMissingFrameSize
        // instead.
        SpriteFrameCache::getInstance()->addSpriteFramesWithString(
            "frame anim_body_20x10.png 20 10\n"
            "frame anim_roof_30x10.png 30 10\n"
            "frame anim_wall_10x10.png 10 10\n"
            "frame anim_other_40x40.png 40 40\n",
            "anim_test_atlas");
        mScene = Scene::create();
        mHarness.runScene(mScene);
    }
    // The renderers are local to the test bodies and already gone at this point. The harness
    // member is destroyed after this body, so the Director must let go of the pointer first.
    ~AnimationNodeTest() override { Director::getInstance()->setRenderer(nullptr); }

    // Replaces a file that already has this name and returns the full path, which is also the key
    // under which its definition is cached.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = mHarness.writablePath() + name;
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // before anyone reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    /// A node of `text` in the running scene at (200, 100); its content box starts at (150, 75).
    AnimationNode* addNode(const std::string& text, int id = 0, AnimationNodeListener* listener = nullptr) {
        // All nodes made here use the same path, and definitions are cached by path. A test that
        // needs two different texts has to write files of its own.
        AnimationNode* node = AnimationNode::create(write("basic.sam", text), id, listener);
        node->setPosition(200.f, 100.f);
        mScene->addChild(node);
        return node;
    }

    /// Placements of `part` reported by one visit of `node`.
    static void loadAnimationAtlases() {
        // A failed assertion leaves only this function, not the calling test. The test then goes
        // on without the remaining atlases.
        for (const char* atlas : {"Atlases/Animations_Village.plist", "Atlases/Animations_Shine.plist",
                                  "Atlases/Animations_Puzzles.plist", "Atlases/Animations_MainMenu.plist"})
            ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas)) << atlas;
    }

    // Sets a listener for the part, visits the node once without a renderer and hands back a copy
    // of what was reported. The called flag separates "told that nothing is placed" from "not told
    // at all": an empty result still requires that the listener ran.
    static std::vector<AnimationPartPlacement> placementsOf(AnimationNode* node, const std::string& part) {
        std::vector<AnimationPartPlacement> seen;
        bool called = false;
        node->setPartDrawListener(part, [&](const std::string& name, const std::vector<AnimationPartPlacement>& list) {
            EXPECT_EQ(name, part);
            seen = list;
            called = true;
        });
        // The listener refers to local variables, so it is removed right after the visit. A later
        // frame would otherwise write to variables that no longer exist.
        node->visit();
        node->removePartDrawListener(part);
        EXPECT_TRUE(called);
        return seen;
    }

    testsupport::EngineHarness mHarness;
    Scene* mScene = nullptr;
};

// Compares corners in the picture's order: bottom left, top left, top right, bottom right. The
// offset moves values given in the node's space to world space. The expected list may not be
// longer than four, since it drives the index.
void expectCorners(const Vec2 (&corners)[4], std::initializer_list<Vec2> expected, Vec2 offset = {}) {
    int i = 0;
    for (const Vec2& e : expected) {
        EXPECT_NEAR(corners[i].x, e.x + offset.x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, e.y + offset.y, 1e-3f) << "corner " << i;
        ++i;
    }
}

}  // namespace

// --- sections and notifications ----------------------------------------------------------------

TEST_F(AnimationNodeTest, SectionsAndEndNotificationsComeInOrderAtEveryLoopEnd) {
    // All three kinds of notification go into this one list. At each end the completion comes
    // first, then the section callback, then the listener.
    std::vector<std::string> events;
    RecordingListener listener(&events);
    AnimationNode* node = addNode(kBasic, 7, &listener);
    int loops = 0;
    node->setSectionEndCallback([&](AnimationNode* n, const std::string& section) {
        EXPECT_EQ(n, node);
        events.push_back("callback " + section);
    });
    // The third completion starts "02" while the end of "01" is still being reported. The callback
    // and the listener must hear about "01" even so, and the old completion must not carry over to
    // the new play.
    node->playSection("01", true, [&] {
        events.push_back("completion");
        if (++loops == 3) node->playSection("02");
    });
    EXPECT_EQ(node->getCurrentSectionName(), "01");
    EXPECT_TRUE(node->isLooping());

    std::vector<int> frames;
    // Five frames of 0.1 s make one loop. The fifth step completes it and shows frame 0 again.
    for (int i = 0; i < 5; ++i) {
        mHarness.step(kStep);
        frames.push_back(node->getCurrentFrameIndex());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 0}));
    // Ten steps are two more loops, so the third end falls on the last of them and "02" has just
    // begun.
    mHarness.runFor(1.0f, kStep);  // two more loop ends; the third completion plays "02"
    EXPECT_EQ(node->getCurrentSectionName(), "02");
    EXPECT_TRUE(node->isPlaying());
    mHarness.runFor(0.5f, kStep);

    const std::vector<std::string> expected = {
        "completion",  "callback 01",   "listener 7 01",  // first loop end
        "completion",  "callback 01",   "listener 7 01",  // second
        "completion",  "callback 01",   "listener 7 01",  // third: "02" starts, the section callback stays
        "callback 02", "listener 7 02",                   // "02" ends once, without the old completion
    };
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(node->isPlaying());
    EXPECT_EQ(node->getCurrentSectionName(), "02");
    // The index counts from the start of the section: "02" covers timeline frames 5 to 9, so its
    // last one is 4.
    EXPECT_EQ(node->getCurrentFrameIndex(), 4);  // a play once rests on its last frame
    // A finished play keeps receiving updates from the scene but must not report its end again.
    mHarness.runFor(1.0f, kStep);
    EXPECT_EQ(events.size(), expected.size());
}

// A step longer than the section passes several loop ends, and each of them is reported.
TEST_F(AnimationNodeTest, OneLongStepReportsEveryLoopEnd) {
    AnimationNode* node = addNode(kBasic);
    int ends = 0;
    node->playSection("01", true, [&] { ++ends; });
    mHarness.step(1.6f);  // 3.2 loops of 0.5 s
    EXPECT_EQ(ends, 3);
    // Three loops use 1.5 s and the remaining 0.1 s leads to frame 1.
    EXPECT_EQ(node->getCurrentFrameIndex(), 1);
    EXPECT_TRUE(node->isPlaying());
}

// Starting a section from a notification drops what is left of the step. Otherwise the remaining
// loop ends of "01" would be reported for a section no longer playing.
TEST_F(AnimationNodeTest, APlayStartedByANotificationEndsTheOldPlayAtOnce) {
    AnimationNode* node = addNode(kBasic);
    std::vector<std::string> ended;
    node->setSectionEndCallback([&](AnimationNode*, const std::string& section) { ended.push_back(section); });
    node->playSection("01", true, [&] { node->playSection("03"); });
    mHarness.step(1.6f);  // would be three loop ends of "01"
    EXPECT_EQ(ended, (std::vector<std::string>{"01"}));
    EXPECT_EQ(node->getCurrentSectionName(), "03");
    // 1.1 s were left after the first end. Handing them to "03", which lasts 0.5 s, would have
    // ended it too within the same step.
    EXPECT_EQ(node->getCurrentFrameIndex(), 0);  // the new play starts from its beginning
    mHarness.runFor(0.5f, kStep);
    EXPECT_EQ(ended, (std::vector<std::string>{"01", "03"}));
}

// The new section starts during the update that ended the old one and must not be advanced a
// second time in that update.
TEST_F(AnimationNodeTest, APlayStartedAtTheEndOfTheLastAdvancesOnceAFrame) {
    AnimationNode* node = addNode(kBasic);
    node->playSection("01", false, [&] { node->playSection("02"); });
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i) {
        mHarness.step(kStep);
        frames.push_back(node->getCurrentFrameIndex());
    }
    // "01" ends on the fifth frame; "02" shows its first frame then, and moves on one a frame.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
    EXPECT_EQ(node->getCurrentSectionName(), "02");
}

// The callback removes itself while it is being called.
TEST_F(AnimationNodeTest, ClearedSectionEndCallbackIsNotCalled) {
    AnimationNode* node = addNode(kBasic);
    int calls = 0;
    node->setSectionEndCallback([&](AnimationNode* n, const std::string&) {
        ++calls;
        n->clearSectionEndCallback();  // clearing itself from inside is safe
    });
    node->playSection("01", true);
    // Long enough for three loop ends, so two of them pass without a callback.
    mHarness.runFor(1.5f, kStep);
    EXPECT_EQ(calls, 1);
}

// The removal comes last: the listener still finds the node in the scene, and a section it starts
// at that moment cancels the removal.
TEST_F(AnimationNodeTest, PlayOnceThenRemoveTakesTheNodeOutAfterTheNotifications) {
    struct Case {
        const char* name;
        bool playsAgain;  // the listener starts another section at the end
        bool removed;
    };
    for (const Case& c : {Case{"plain", false, true}, Case{"played again", true, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> events;
        RecordingListener listener(&events);
        AnimationNode* node = addNode(kBasic, 3, &listener);
        // Keeps the node usable after the scene lets go of it, and makes the reference count below
        // meaningful.
        node->retain();
        listener.onEnded = [&](const std::string& section) {
            EXPECT_EQ(node->getParent(), mScene);  // still in place while told
            // Reacts only to "02", so an end of the new section would not start it again.
            if (c.playsAgain && section == "02") node->playSection("01", true);
        };
        node->playSectionAndRemove("02");
        // Four of the five frames of "02" have passed, and the node has to be in the scene until
        // the last one is over.
        mHarness.runFor(0.4f, kStep);
        EXPECT_EQ(node->getParent(), mScene);
        mHarness.step(kStep);
        EXPECT_EQ(events, (std::vector<std::string>{"listener 3 02"}));
        EXPECT_EQ(node->getParent() == nullptr, c.removed);
        EXPECT_EQ(node->isRunning(), !c.removed);
        if (c.removed) {
            // Only the test's own reference is left, so neither the scene nor the scheduler still
            // holds the node.
            EXPECT_EQ(node->getReferenceCount(), 1u);
        }
        // Shorter than the 0.5 s loop of "01", so the node that plays again has no second end to
        // report either.
        mHarness.runFor(0.3f, kStep);  // a removed node is not advanced any more
        EXPECT_EQ(events.size(), 1u);
        // The listener is local to this round of the loop, so the node that played again has to
        // leave the scene before the next round.
        node->removeFromParent();
        node->release();
    }
}

// The animation's pause belongs to the node's user. Leaving and entering the scene must not lift
// it.
TEST_F(AnimationNodeTest, PauseHoldsTheFrameUntilResumeAlsoAcrossLeavingTheScene) {
    AnimationNode* node = addNode(kBasic);
    int ends = 0;
    node->playSection("01", false, [&] { ++ends; });
    mHarness.runFor(0.2f, kStep);
    EXPECT_EQ(node->getCurrentFrameIndex(), 2);
    node->pause();
    mHarness.runFor(1.0f, kStep);
    EXPECT_EQ(node->getCurrentFrameIndex(), 2);
    EXPECT_TRUE(node->isPaused());
    // A paused section still counts as playing: it is held, not ended.
    EXPECT_TRUE(node->isPlaying());

    // The scene holds the only other reference, so without this the removal would destroy the node
    // before it is added again.
    node->retain();
    node->removeFromParentAndCleanup(false);
    mScene->addChild(node);  // entering again resumes the node, not its animation
    node->release();
    mHarness.runFor(0.5f, kStep);
    EXPECT_EQ(node->getCurrentFrameIndex(), 2);
    EXPECT_EQ(ends, 0);

    // Goes on from frame 2, so 0.2 s lead to frame 4 and one more step ends the section.
    node->resume();
    mHarness.runFor(0.2f, kStep);
    EXPECT_EQ(node->getCurrentFrameIndex(), 4);
    mHarness.step(kStep);
    EXPECT_EQ(ends, 1);
}

// A pause set before the node enters the scene survives the entering, and only a new play or
// resume() lifts it.
TEST_F(AnimationNodeTest, PausedBeforeEnteringStaysPausedAndAPlayClearsThePause) {
    AnimationNode* node = AnimationNode::create(write("paused.sam", kBasic));
    node->playSection("02");
    node->pause();  // the still pose before the node is shown
    mScene->addChild(node);
    mHarness.runFor(0.3f, kStep);
    EXPECT_EQ(node->getCurrentFrameIndex(), 0);
    // Starts from frame 0 and clears the pause, so 0.3 s now lead to frame 3.
    node->playSection("01");
    EXPECT_FALSE(node->isPaused());
    mHarness.runFor(0.3f, kStep);
    EXPECT_EQ(node->getCurrentFrameIndex(), 3);
}

// Meant for a long frame just before the first visible one: the next update that would advance
// counts as zero seconds and uses up the flag.
TEST_F(AnimationNodeTest, IgnoreNextFrameTimeAdvancesOneUpdateByNothing) {
    AnimationNode* node = addNode(kBasic);
    node->setIgnoreNextFrameTime(true);
    node->playSection("01");
    // These 0.3 s would have led to frame 3.
    mHarness.step(0.3f);
    EXPECT_EQ(node->getCurrentFrameIndex(), 0);
    EXPECT_FALSE(node->isIgnoringNextFrameTime());
    mHarness.step(kStep);
    EXPECT_EQ(node->getCurrentFrameIndex(), 1);

    // The flag waits for an update that would advance.
    node->setIgnoreNextFrameTime(true);
    node->pause();
    // A paused node doesn't advance, so this update leaves the flag standing.
    mHarness.step(0.2f);
    EXPECT_TRUE(node->isIgnoringNextFrameTime());
    node->resume();
    // The first update after the pause is swallowed and clears the flag. Only the next 0.2 s move
    // the node from frame 1 to 3.
    mHarness.step(0.2f);
    EXPECT_EQ(node->getCurrentFrameIndex(), 1);
    EXPECT_FALSE(node->isIgnoringNextFrameTime());
    mHarness.step(0.2f);
    EXPECT_EQ(node->getCurrentFrameIndex(), 3);
}

// Without a scene the node gets no time from the scheduler, but its owner can pass time in by
// hand.
TEST_F(AnimationNodeTest, ManualUpdateAdvancesANodeOutsideTheScene) {
    // The RefPtr keeps the node alive, as it has no parent.
    engine::RefPtr<AnimationNode> node = AnimationNode::create(write("manual.sam", kBasic));
    node->playSection("01", true);
    mHarness.runFor(0.3f, kStep);  // not running: the scheduler does not advance it
    EXPECT_EQ(node->getCurrentFrameIndex(), 0);
    // 3.5 frames at 10 fps. The frame that has begun is shown, not the nearest one.
    node->update(0.35f);
    EXPECT_EQ(node->getCurrentFrameIndex(), 3);
}

// Frame times summed from small steps land a hair short of a frame's start or a hair past it:
// both show the frame that starts there, while a time clearly short of it keeps the one before.
TEST_F(AnimationNodeTest, FrameTimesAHairShortOfAFrameShowItAndClearlyShortOnesDoNot) {
    // Each row gives a step, how often it is applied and the index that has to come out. Thirty
    // steps of 0.01 s sum to about 0.3 s and must show frame 3, while a single step of 0.2999 s
    // must stay on frame 2. Five steps of 1/60 s are 0.083 s, still frame 0; the sixth reaches 0.1
    // s and frame 1. The rows for "03" repeat this at 20 fps, where a frame starts every 0.05 s.
    struct Case {
        const char* section;
        float step;
        int steps, frame;
    } cases[] = {
        {"01", 0.1f, 1, 1},       {"01", 0.0999f, 1, 0},    {"01", 0.1f, 3, 3},    {"01", 0.01f, 30, 3},
        {"01", 1.f / 60.f, 6, 1}, {"01", 1.f / 60.f, 5, 0}, {"01", 0.2999f, 1, 2}, {"01", 0.3001f, 1, 3},
        {"01", 0.01f, 49, 4},     {"03", 0.05f, 1, 1},      {"03", 0.01f, 15, 3},  {"03", 0.0499f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << ": " << c.steps << " x " << c.step);
        engine::RefPtr<AnimationNode> node = AnimationNode::create(write("rounding.sam", kBasic));
        node->playSection(c.section, true);
        // Passing the time in pieces matters: the rounding error to be tolerated comes from the
        // summing and not from a single value.
        for (int i = 0; i < c.steps; ++i) node->update(c.step);
        EXPECT_EQ(node->getCurrentFrameIndex(), c.frame);
    }
}

// An unknown section still ends, so code waiting for the completion isn't left hanging. Asking for
// a loop makes no difference: it ends once and stops.
TEST_F(AnimationNodeTest, AMissingSectionEndsAtTheNextUpdateAndIsLoggedOnce) {
    LogCapture logs(LogTag::Prefix);
    AnimationNode* node = addNode(kBasic);
    int ends = 0;
    node->playSection("nope", true, [&] { ++ends; });
    EXPECT_EQ(ends, 0);  // never from inside the play call
    mHarness.step(kStep);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(node->isPlaying());
    // The name asked for is kept, although the definition has no such section.
    EXPECT_EQ(node->getCurrentSectionName(), "nope");
    // Played again without a completion, so the count of ends stays at 1. The log line isn't
    // repeated either.
    node->playSection("nope");
    mHarness.runFor(0.5f, kStep);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(logs.count("no section \"nope\""), 1u);
    EXPECT_FALSE(node->hasSection("nope"));
    EXPECT_TRUE(node->hasSection("03"));
    // The names come in the order of the file.
    EXPECT_EQ(node->getSectionNames(), (std::vector<std::string>{"01", "02", "03"}));
}

// --- placements and drawing ------------------------------------------------------------------

TEST_F(AnimationNodeTest, NothingIsDrawnBeforeAPlay) {
    AnimationNode* node = addNode(kBasic);
    EXPECT_EQ(node->getContentSize(), Size(100, 50));
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(placementsOf(node, "body").empty());
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    // A step of no time renders the current frame without moving any animation on.
    mHarness.step(0.f);
    EXPECT_TRUE(renderer.quads.empty());
}

// Looks at each frame before stepping on, so index 0 is checked too and the step that ends the
// section comes after the last check.
TEST_F(AnimationNodeTest, PlacementsFollowTheKeys) {
    AnimationNode* node = addNode(kBasic);
    node->playSection("01");
    // Tweened from x 0 at frame 0 to x 40 at frame 4; the body's box is 20 x 10 about its centre.
    for (int frame = 0; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        auto list = placementsOf(node, "body");
        ASSERT_EQ(list.size(), 1u);
        // The position is the lower left corner of the part's box, while the key places its
        // centre. At frame 2 the key's x is 20 and the box starts at 10.
        EXPECT_NEAR(list[0].position.x, frame * 10.f - 10.f, 1e-3f);
        EXPECT_NEAR(list[0].position.y, 20.f, 1e-3f);
        EXPECT_NEAR(list[0].size.width, 20.f, 1e-3f);
        EXPECT_NEAR(list[0].size.height, 10.f, 1e-3f);
        mHarness.step(kStep);
    }
}

// The corners keep the order of the picture when the part is turned or mirrored, so a caller can
// tell which way up it is drawn.
TEST_F(AnimationNodeTest, CornersOfARotatedPartComeBottomLeftTopLeftTopRightBottomRight) {
    AnimationNode* node = addNode(kBasic);
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    node->playSection("02");  // the body at (50, 25), turned 90 degrees clockwise
    // A clockwise quarter turn takes an offset (x, y) to (y, -x). The bottom left corner lies
    // (-10, -5) from the centre, which becomes (-5, 10), and from (50, 25) that is (45, 35).
    auto list = placementsOf(node, "body");
    ASSERT_EQ(list.size(), 1u);
    // The picture's bottom edge turns to the left side, its left edge to the top.
    expectCorners(list[0].corners, {{45, 35}, {55, 35}, {55, 15}, {45, 15}});

    // Draws the same frame without advancing, so the quads can be compared with the placements
    // just read.
    mHarness.step(0.f);
    ASSERT_EQ(renderer.quads.size(), 3u);  // one quad per placed part, in track order
    QuadCommand body = renderer.quads[0];
    Vec2 world[4];
    for (int i = 0; i < 4; ++i) world[i] = body.corners[i].position;
    // Quads are in world space. The node's box starts at (150, 75), so the same corners are
    // expected with that offset.
    expectCorners(world, {{45, 35}, {55, 35}, {55, 15}, {45, 15}}, Vec2(150, 75));
    EXPECT_EQ(body.texture, SpriteFrameCache::getInstance()->findSpriteFrame("anim_body_20x10.png")->getTexture());

    // Each x becomes 100 - x, so the bottom left corner moves from 45 to 55 while the y values
    // stay.
    node->setFlippedX(true);  // mirrored about the middle of the 100-wide box
    list = placementsOf(node, "body");
    ASSERT_EQ(list.size(), 1u);
    expectCorners(list[0].corners, {{55, 35}, {45, 35}, {45, 15}, {55, 15}});
}

TEST_F(AnimationNodeTest, InstancesOfOnePartAreReportedInDrawOrderAndHiddenOnesAsNotDrawn) {
    // One part is used by two tracks, the second mirrored by a negative scale. The part has no
    // name of its own, so its sprite name identifies it. Both tracks are hidden from frame 2.
    constexpr const char* kTwice = R"({
      "size": [100, 50], "fps": 10,
      "parts": [ { "sprite": "anim_body_20x10.png" } ],
      "tracks": [
        { "part": "anim_body_20x10.png", "keys": [ { "frame": 0, "x": 10, "y": 5 }, { "frame": 2, "visible": false } ] },
        { "part": "anim_body_20x10.png", "keys": [ { "frame": 0, "x": 90, "y": 5, "scaleX": -1 },
                                                   { "frame": 2, "visible": false } ] }
      ],
      "sections": [ { "name": "01", "from": 0, "to": 2 } ]
    })";
    AnimationNode* node = addNode(kTwice);
    node->playSection("01");
    auto list = placementsOf(node, "anim_body_20x10.png");
    ASSERT_EQ(list.size(), 2u);
    // Centred on (10, 5) with a box of 20 x 10, so it runs from 0 to 20 across and from 0 to 10
    // upwards.
    expectCorners(list[0].corners, {{0, 0}, {0, 10}, {20, 10}, {20, 0}});
    // Mirrored by its scale: the picture's left edge is drawn on the right.
    expectCorners(list[1].corners, {{100, 0}, {100, 10}, {80, 10}, {80, 0}});
    // The listener is called even for a name that no part has, with an empty list.
    EXPECT_TRUE(placementsOf(node, "no_such_part").empty());
    // Frame 2 is the last of the section and hides both instances. The listener must still be told
    // that nothing is placed.
    mHarness.runFor(0.2f, kStep);
    EXPECT_TRUE(placementsOf(node, "anim_body_20x10.png").empty());
}

// A listener may take its own node out of the scene in the middle of a draw. The node has to stay
// alive until the round of listeners is over.
TEST_F(AnimationNodeTest, ADrawListenerMayRemoveAndReleaseItsNode) {
    AnimationNode* node = addNode(kBasic);
    node->playSection("01", true);
    mHarness.step(kStep);  // the scene now holds the only reference
    int calls = 0;
    node->setPartDrawListener("body", [&](const std::string&, const std::vector<AnimationPartPlacement>&) {
        ++calls;
        // Drops the last reference, so nothing in this test may touch the node afterwards.
        node->removeFromParent();
    });
    // Its name sorts after "body", so it is called once the node has already been removed.
    node->setPartDrawListener("roof", [&](const std::string&, const std::vector<AnimationPartPlacement>&) { ++calls; });
    mHarness.step(kStep);
    EXPECT_EQ(calls, 2);  // the other listener still ran
    EXPECT_EQ(mScene->getChildrenCount(), 0u);
}

// Frames without a renderer skip nodes where nothing changed; a listener set later is still called.
TEST_F(AnimationNodeTest, AListenerSetOnANodeStandingStillIsCalledEveryHeadlessFrame) {
    // No section is played, so nothing about the node changes from frame to frame and these frames
    // may be skipped for it.
    AnimationNode* node = addNode(kBasic);
    for (int i = 0; i < 3; ++i) mHarness.step(kStep);
    int calls = 0;
    node->setPartDrawListener("body", [&](const std::string&, const std::vector<AnimationPartPlacement>&) { ++calls; });
    for (int i = 0; i < 3; ++i) mHarness.step(kStep);
    // One call for every frame since the listener was set, although the node has no part to show.
    EXPECT_EQ(calls, 3);
}

// Covers a listener that changes the set of listeners while that set is being worked through, and
// compares its report with getPartPlacements().
TEST_F(AnimationNodeTest, ADrawListenerMayReplaceListenersAndThePlacementsCanBeAskedToo) {
    AnimationNode* node = addNode(kBasic);
    node->playSection("01", true);
    mHarness.step(kStep);
    std::vector<std::string> calls;
    std::vector<AnimationPartPlacement> reported;
    node->setPartDrawListener("body", [&](const std::string& name, const std::vector<AnimationPartPlacement>& list) {
        calls.push_back(name);
        // Copied before the listener removes itself: the list is only passed by reference.
        reported = list;
        // Gone for the next frame, and a listener for a later name joins this frame's round.
        node->removePartDrawListener("body");
        node->setPartDrawListener("roof", [&](const std::string& roof, const std::vector<AnimationPartPlacement>&) {
            calls.push_back(roof);
        });
    });
    // "body" is called first and adds "roof", which comes later by name and is therefore reached
    // in the same frame.
    mHarness.step(kStep);
    EXPECT_EQ(calls, (std::vector<std::string>{"body", "roof"}));
    // Asked after the frame, when the listener is gone. The node hasn't moved since, so the
    // corners must be identical.
    const std::vector<AnimationPartPlacement> asked = node->getPartPlacements("body");
    ASSERT_EQ(asked.size(), reported.size());
    // Without this an empty list on both sides would pass the loop below without comparing
    // anything.
    ASSERT_FALSE(asked.empty());
    for (size_t i = 0; i < asked.size(); ++i)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(asked[i].corners[k], reported[i].corners[k]);
    mHarness.step(kStep);
    // "body" is really gone, and "roof" is called once more on its own.
    EXPECT_EQ(calls, (std::vector<std::string>{"body", "roof", "roof"}));
    EXPECT_TRUE(node->getPartPlacements("no_such_part").empty());
}

// A part with a key colour takes the roof or wall colour in place of its own. The node's colour
// and opacity are then multiplied in as for any other part.
TEST_F(AnimationNodeTest, KeyedPartsDrawInTheRoofAndWallColours) {
    AnimationNode* node = addNode(kBasic);
    // Follows from the colours in kBasic: the roof part is pure green and the wall part pure blue.
    EXPECT_TRUE(node->hasRoofParts());
    EXPECT_TRUE(node->hasWallParts());
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    node->playSection("01");

    struct Case {
        const char* name;
        Color3B nodeColor;
        uint8_t nodeOpacity;
        Color4B body, roof, wall;  // premultiplied vertex colours
    };
    // Worked through for the roof colour (200, 100, 50): with node colour (128, 255, 0), red
    // becomes 200 * 128 / 255, about 100, green stays 100 and blue is 0. With opacity 51, a fifth
    // of 255, each channel is premultiplied to (40, 20, 10) and alpha is 51. The body has no key
    // colour, so it shows only the node's values.
    const Case cases[] = {
        {"plain", Color3B::WHITE, 255, {255, 255, 255, 255}, {200, 100, 50, 255}, {10, 20, 30, 255}},
        {"node colour", Color3B(128, 255, 0), 255, {128, 255, 0, 255}, {100, 100, 0, 255}, {5, 20, 0, 255}},
        {"node opacity", Color3B::WHITE, 51, {51, 51, 51, 51}, {40, 20, 10, 51}, {2, 4, 6, 51}},
    };
    // Set once ahead of the cases, so changing the node's colour or opacity must not disturb them.
    node->setRoofColor(Color3B(200, 100, 50));
    node->setWallColor(Color3B(10, 20, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setColor(c.nodeColor);
        node->setOpacity(c.nodeOpacity);
        // The recording grows with each frame, so the list is emptied before each case to hold one
        // quad per part.
        renderer.quads.clear();
        mHarness.step(0.f);
        ASSERT_EQ(renderer.quads.size(), 3u);
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(renderer.quads[0].corners[corner].color, c.body);
            EXPECT_EQ(renderer.quads[1].corners[corner].color, c.roof);
            EXPECT_EQ(renderer.quads[2].corners[corner].color, c.wall);
        }
    }

    // Nothing visible is emitted, but the placement is still reported.
    node->setOpacity(0);
    renderer.quads.clear();
    mHarness.step(0.f);
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_EQ(placementsOf(node, "roof").size(), 1u);
}

// One unit away from the key in a single channel already makes an ordinary part, so almost green
// artwork is not recoloured by mistake.
TEST_F(AnimationNodeTest, RoofAndWallPartsAreKnownFromTheExactKeyColours) {
    struct Case {
        const char* color;
        bool roof, wall;
    };
    const Case cases[] = {
        {"[0, 255, 0]", true, false},  {"[0, 0, 255]", false, true},      {"[1, 255, 0]", false, false},
        {"[0, 255, 1]", false, false}, {"[255, 255, 255]", false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        // There are no tracks, so the answer has to come from the list of parts and not from what
        // is on show.
        std::string text =
            std::string(R"({ "size": [10, 10], "parts": [ { "sprite": "anim_body_20x10.png", "color": )") + c.color +
            R"( } ], "sections": [ { "name": "01", "from": 0, "to": 0 } ] })";
        // Each case needs a file name of its own, since a second text under the same path would be
        // answered from the cache.
        AnimationNode* node = AnimationNode::create(write("keys" + std::to_string(n++) + ".sam", text));
        EXPECT_EQ(node->hasRoofParts(), c.roof);
        EXPECT_EQ(node->hasWallParts(), c.wall);
    }
}

// A replaced picture keeps the part's keys and its centre, while the box takes the new picture's
// size.
TEST_F(AnimationNodeTest, ReplacedSpriteKeepsThePlacementAndTakesTheNewSize) {
    AnimationNode* node = addNode(kBasic);
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    node->playSection("01");
    ASSERT_TRUE(node->replaceSprite("body", "anim_other_40x40.png"));
    EXPECT_EQ(node->getPartSpriteName("body"), "anim_other_40x40.png");
    auto list = placementsOf(node, "body");
    ASSERT_EQ(list.size(), 1u);
    // Half of 40 to the left of 0 and below 25. Had the old corner been kept, this would be (-10,
    // 20).
    EXPECT_EQ(list[0].position, Vec2(-20, 5));  // still centred on (0, 25)
    EXPECT_EQ(list[0].size, Size(40, 40));
    mHarness.step(0.f);
    ASSERT_FALSE(renderer.quads.empty());
    EXPECT_EQ(renderer.quads[0].texture,
              SpriteFrameCache::getInstance()->findSpriteFrame("anim_other_40x40.png")->getTexture());

    LogCapture logs(LogTag::Prefix);
    // An unknown part is refused with a log line, and the result lets the caller notice.
    EXPECT_FALSE(node->replaceSprite("chimney", "anim_other_40x40.png"));
    EXPECT_EQ(logs.count("no part \"chimney\""), 1u);
}

// A picture that can't be found is not remembered as such: nodes made after its atlas arrives use
// the real one. A picture once found is held on to, even when the atlas is unloaded.
TEST_F(AnimationNodeTest, PartsFollowAtlasesLoadedAfterTheirFirstUse) {
    constexpr const char* kLate = R"({ "size": [10, 10], "parts": [ { "sprite": "anim_late_16x16.png" } ],
      "tracks": [ { "part": "anim_late_16x16.png", "keys": [ { "frame": 0, "x": 5, "y": 5 } ] } ],
      "sections": [ { "name": "01", "from": 0, "to": 0 } ] })";
    LogCapture logs(LogTag::Prefix);
    std::string path = write("late.sam", kLate);
    AnimationNode* before = AnimationNode::create(path);
    before->playSection("01");
    // The definition is loaded and its section plays; only the picture is unknown, so the box has
    // the size kept for missing frames.
    EXPECT_EQ(placementsOf(before, "anim_late_16x16.png")[0].size,
              Size(SpriteFrameCache::kMissingFrameSize, SpriteFrameCache::kMissingFrameSize));
    SpriteFrameCache::getInstance()->addSpriteFramesWithString("frame anim_late_16x16.png 16 16\n", "late_atlas");
    // Made from the same cached definition, so the size must come from a new look at the sprite
    // frames and not from the first load.
    AnimationNode* after = AnimationNode::create(path);
    after->playSection("01");
    EXPECT_EQ(placementsOf(after, "anim_late_16x16.png")[0].size, Size(16, 16));

    // Unloading the atlas leaves later animations with the picture they drew before.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("late_atlas");
    AnimationNode* later = AnimationNode::create(path);
    later->playSection("01");
    EXPECT_EQ(placementsOf(later, "anim_late_16x16.png")[0].size, Size(16, 16));
    // The manager still holds this one picture, which is how the node made after the unloading
    // could draw it.
    EXPECT_EQ(engine::AnimationSpriteManager::getInstance()->getSpriteFrameCount(), 1u);
}

// --- files -----------------------------------------------------------------------------------

TEST_F(AnimationNodeTest, DefinitionsAreParsedOnceAndCachedByPath) {
    AnimationDefinitionManager* manager = AnimationDefinitionManager::getInstance();
    // Starts from an empty cache, so the counts below cover only the files of this test.
    manager->removeAllDefinitions();
    std::string path = write("cached.sam", kBasic);
    AnimationNode* first = AnimationNode::create(path);
    // The file changes on disk while its definition is cached. The second node must still see the
    // old sections, which proves that the file isn't read again.
    write("cached.sam", R"({ "size": [1, 1], "sections": [ { "name": "new", "from": 0, "to": 0 } ] })");
    AnimationNode* second = AnimationNode::create(path);
    EXPECT_TRUE(second->hasSection("01"));
    EXPECT_FALSE(second->hasSection("new"));
    EXPECT_EQ(manager->getDefinitionCount(), 1u);
    EXPECT_TRUE(manager->isDefinitionCached(path));

    // Dropping the entry is what makes the next node read the rewritten file.
    manager->removeDefinition(path);
    AnimationNode* third = AnimationNode::create(path);
    EXPECT_TRUE(third->hasSection("new"));
    EXPECT_TRUE(first->hasSection("01"));  // live nodes keep their definition

    // Relative names resolve along the search paths to the same entry.
    engine::FileUtils::getInstance()->addSearchPath(mHarness.writablePath(), true);
    // The short name is resolved to the full path before the lookup. Keyed by the name as given,
    // it would add a second entry.
    AnimationNode::create("cached.sam");
    EXPECT_EQ(manager->getDefinitionCount(), 1u);

    // Dropping the managers (as the game's shutdown does) leaves live nodes drawing.
    engine::AnimationSpriteManager::destroyInstance();
    AnimationDefinitionManager::destroyInstance();
    // This node was made from the old text and outlived both the dropped entry and the managers,
    // so it must hold what it needs by itself.
    first->playSection("01");
    EXPECT_EQ(placementsOf(first, "body").size(), 1u);
}

// A file that can't be used costs one log line naming file and line, never a null node. A damaged
// document is refused as a whole, while a single bad section, track or value is reported and the
// rest still loads.
TEST_F(AnimationNodeTest, BrokenFilesAreLoggedWithFileAndLineAndGiveWorkingNodes) {
    // Every bracket is closed, so the text is well formed and only its depth can be the reason for
    // refusing it.
    std::string deep(100, '[');
    deep += std::string(100, ']');
    // A short text with a large result: 36000 frames for each of 100 tracks are 3.6 million frame
    // states. The size has to be judged from the numbers and not from the length of the file.
    std::string huge =
        R"({ "size": [10, 10], "frames": 36000, "parts": [ { "sprite": "anim_body_20x10.png" } ], "tracks": [)";
    for (int i = 0; i < 100; ++i)
        huge += std::string(i ? "," : "") + R"({ "part": "anim_body_20x10.png", "keys": [ { "frame": 0 } ] })";
    huge += R"(], "sections": [ { "name": "01", "from": 0, "to": 1 } ] })";

    struct Case {
        const char* name;
        std::string text;  // "-" for no file at all
        std::string logged;
        // False when the document was refused as a whole, true when only items in it were.
        bool loaded;
        // The sections that survive, in the order of the file. An empty list doesn't mean a failed
        // load: a file whose only section is bad still counts as loaded.
        std::vector<std::string> sections;
    };
    const Case cases[] = {
        {"missing.sam", "-", "missing.sam: animation file not found", false, {}},
        {"empty.sam", "", "empty.sam:1: the file is empty", false, {}},
        {"notjson.sam", "{\n  \"size\": [10, 10],\n  \"parts\": [\n}\n", "notjson.sam:4: not valid JSON", false, {}},
        {"array.sam", "\n[1, 2]", "array.sam:2: the document must be a JSON object", false, {}},
        {"deep.sam", deep, "deep.sam:1: not valid JSON: nested too deeply", false, {}},
        {"deeper.sam",
         "{\"parts\":\n" + std::string(200000, '['),
         "deeper.sam:2: not valid JSON: nested too deeply",
         false,
         {}},
        {"huge.sam", huge, "huge.sam:1: the animation is too large", false, {}},
        {"past.sam",
         "{ \"size\": [10, 10], \"frames\": 5,\n  \"sections\": [\n    { \"name\": \"01\", \"from\": 0, \"to\": 4 },\n"
         "    { \"name\": \"02\", \"from\": 5, \"to\": 9 } ] }",
         "past.sam:4: section \"02\" ends at frame 9, past the last frame 4",
         true,
         {"01"}},
        {"reversed.sam",
         "{ \"size\": [10, 10],\n\"sections\": [ { \"name\": \"01\", \"from\": 3, \"to\": 1 } ] }",
         "reversed.sam:2: section \"01\" needs frames",
         true,
         {}},
        {"unknownpart.sam",
         "{ \"size\": [10, 10], \"parts\": [ { \"sprite\": \"a.png\" } ],\n  \"tracks\": [\n"
         "    { \"part\": \"b.png\", \"keys\": [ { \"frame\": 0 } ] } ],\n"
         "  \"sections\": [ { \"name\": \"01\", \"from\": 0, \"to\": 0 } ] }",
         "unknownpart.sam:3: track 0 names no known part",
         true,
         {"01"}},
        {"keyorder.sam",
         "{ \"size\": [10, 10], \"parts\": [ { \"sprite\": \"a.png\" } ],\n  \"tracks\": [ { \"part\": \"a.png\", "
         "\"keys\": [\n { \"frame\": 3 },\n { \"frame\": 2 } ] } ],\n"
         "  \"sections\": [ { \"name\": \"01\", \"from\": 0, \"to\": 3 } ] }",
         "keyorder.sam:4: track of \"a.png\": key frames must increase (2 after 3)",
         true,
         {"01"}},
        {"badvalue.sam",
         "{ \"size\": [10, 10], \"parts\": [ { \"sprite\": \"a.png\" } ],\n  \"tracks\": [ { \"part\": \"a.png\", "
         "\"keys\": [\n { \"frame\": 0, \"opacity\": 300 } ] } ],\n"
         "  \"sections\": [ { \"name\": \"01\", \"from\": 0, \"to\": 0 } ] }",
         "badvalue.sam:3: track of \"a.png\", frame 0: \"opacity\" must be a number from 0 to 255",
         true,
         {"01"}},
        {"nosize.sam",
         "{ \"sections\": [ { \"name\": \"01\", \"from\": 0, \"to\": 0 } ] }",
         "nosize.sam:1: \"size\" is missing",
         true,
         {"01"}},
        {"badfps.sam",
         "{ \"size\": [1, 1], \"fps\": 0, \"sections\": [ { \"name\": \"01\", \"from\": 0, \"to\": 0 } ] }",
         "badfps.sam:1: \"fps\" must be above 0",
         true,
         {"01"}},
        {"typo.sam",
         "{ \"size\": [1, 1],\n \"sections\": [ { \"name\": \"01\", \"form\": 0, \"to\": 0 } ] }",
         "typo.sam:2: section: unknown member \"form\"",
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs(LogTag::Prefix);
        std::string path = mHarness.writablePath() + c.name;
        // A dash leaves the file unwritten. An empty text does write a file, because absent and
        // empty files have different messages.
        if (c.text != "-") write(c.name, c.text);
        AnimationNode* node = AnimationNode::create(path);
        ASSERT_NE(node, nullptr);
        // Exactly one match, so the same fault isn't reported twice. On failure the first captured
        // line is shown, if there is one.
        EXPECT_EQ(logs.count(c.logged), 1u) << (logs.lines().empty() ? "no log line" : logs.lines()[0]);
        EXPECT_EQ(node->isLoaded(), c.loaded);
        EXPECT_EQ(node->getSectionNames(), c.sections);

        // The node works: plays, draws nothing it does not have, and ends what it cannot play.
        mScene->addChild(node);
        int ends = 0;
        node->playSection("01", false, [&] { ++ends; });
        mHarness.runFor(0.5f, kStep);
        // Half a second is enough for each "01" in the table, and a section that doesn't exist
        // ends at the first update. So one end is expected in every row, whether or not the file
        // loaded.
        EXPECT_EQ(ends, 1);
        node->removeFromParent();
    }
}

// --- the bundled animations ------------------------------------------------------------------

TEST_F(AnimationNodeTest, BundledAnimationsLoadCleanlyWithTheSectionsTheGamePlays) {
    struct Case {
        std::string file;
        std::vector<std::string> sections;
    };
    // Lists the sections that must exist. A file may have others, as only the listed names are
    // looked up.
    std::vector<Case> cases = {
        {"cloud_transition", {"01", "02"}},
        {"clepsidra", {"01"}},
        {"tutorial_01", {"01"}},
        {"tutorial_02", {"01"}},
        {"tutorial_03", {"01"}},
        {"tutorial_04", {"01"}},
        {"herold", {"01", "02"}},
        {"herold_snowman", {"01", "02"}},
        {"explosion", {"01"}},
        {"counter", {"1", "2", "3", "2_down", "3_down"}},
        {"ship_fire", {"01"}},
        {"stripe_farm_worker", {"01"}},
        {"stripe_mine_worker", {"01"}},
        {"ribbon_01", {"01"}},
        {"almanac_research_anim", {"01"}},
        {"steer_man", {"in", "idle", "out"}},
        {"scope_man", {"in", "idle", "out"}},
        {"build_animation", {"build"}},
        {"paint_animation", {"01"}},
        {"carriage_exit", {"01", "02", "03_loop"}},
        {"carriage_exit_02", {"01", "02", "03_loop"}},
        {"surfer", {"01", "02"}},
        {"exclamation", {"01"}},
        {"exclamation_02", {"01"}},
        {"question_mark", {"01"}},
        {"map_spot", {"01"}},
        {"trade_port_ship_01", {"01", "02"}},
        {"trade_port_ship_02", {"01", "02"}},
        {"trade_port_ship_03", {"01", "02"}},
        {"kingdom_name", {"01"}},
        {"main_menu_01", {"01", "02", "04", "05", "06", "07", "08"}},
        {"intro_01", {"01"}},
        {"curtain_01", {"01", "03"}},
        {"loading_01", {"01"}},
        {"UI_booster_popup", {"01"}},
        {"puzzle_appear", {"01", "02", "03"}},
        {"puzzle_appear_2", {"01", "02", "03"}},
        {"messenger", {"01", "02"}},
        {"castle_flag", {"01"}},
    };
    for (const char* ore : {"diamond", "crystal", "iron", "silver", "gold", "beryl"})
        cases.push_back({std::string(ore) + "_shine", {"01"}});
    // Six levels with an "a" and a "b" file each add twelve cases.
    for (int level = 1; level <= 6; ++level) {
        cases.push_back({"open_chest_0" + std::to_string(level) + "a", {"01"}});
        cases.push_back({"open_chest_0" + std::to_string(level) + "b", {"01"}});
    }

    // The atlases come first, because every part's picture is looked up in them further down.
    loadAnimationAtlases();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();

    // Captures the lines of the whole loop, so a single complaint from any of the files fails the
    // test at the end.
    LogCapture logs(LogTag::Prefix);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The same full path is used for the node and for the definition lookup, so both refer to
        // one cache entry.
        std::string path = engine::FileUtils::getInstance()->fullPathForFilename("Animations/" + c.file + ".sam");
        ASSERT_FALSE(path.empty());
        AnimationNode* node = AnimationNode::create(path);
        EXPECT_TRUE(node->isLoaded());
        // A size of zero would put the centre anchor on the corner and leave nothing to scale by,
        // so both sides must be above zero.
        EXPECT_GT(node->getContentSize().width, 0.f);
        EXPECT_GT(node->getContentSize().height, 0.f);
        for (const std::string& section : c.sections) EXPECT_TRUE(node->hasSection(section)) << section;
        auto def = AnimationDefinitionManager::getInstance()->getDefinition(path);
        for (const auto& part : def->getParts())
            EXPECT_TRUE(frames->hasSpriteFrame(part.sprite)) << part.sprite << " is in no atlas";
    }
    // The index is evaluated only when the check fails, and then there is at least one line.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
}

// Listeners are registered by picture name. If a file used another picture, the listener would
// just get empty lists, so the names are checked here.
TEST_F(AnimationNodeTest, BundledAnimationsDrawTheImagesTheGameListensTo) {
    struct Case {
        const char* file;
        const char* section;
        const char* image;
        // A lower bound, so an animation may show more copies of the picture than the game needs.
        size_t instances;  // at least
    };
    loadAnimationAtlases();
    const Case cases[] = {
        {"kingdom_name", "01", "kingdom_name_309x103.png", 2},
        {"main_menu_01", "02", "main_menu_01_309x103.png", 2},
        {"main_menu_01", "02", "main_menu_01_94x73.png", 3},
        {"main_menu_01", "05", "main_menu_01_113x80.png", 1},
        {"puzzle_appear", "01", "puzzle_appear_100x100.png", 1},
        {"puzzle_appear_2", "01", "puzzle_appear_2_100x100.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.image);
        AnimationNode* node = AnimationNode::create(std::string("Animations/") + c.file + ".sam");
        node->playSection(c.section, true);
        // Half a second in, so that parts which only appear after the start are on show. The nodes
        // are not in a scene and have to be advanced by hand.
        node->update(0.5f);
        EXPECT_GE(placementsOf(node, c.image).size(), c.instances);
    }

    // The kingdom banner's halves meet in the middle: the right half is the picture mirrored.
    AnimationNode* banner = AnimationNode::create("Animations/kingdom_name.sam");
    banner->playSection("01", true);
    auto halves = placementsOf(banner, "kingdom_name_309x103.png");
    ASSERT_EQ(halves.size(), 2u);
    // Corner 3 is the picture's bottom right. The second half is mirrored, so its corner 3 lies on
    // its left side, and both halves have it in the middle of the banner.
    EXPECT_NEAR(halves[0].corners[3].x, halves[1].corners[3].x, 1.f);
    // Corner 0 is then the outer edge of each half, with the unmirrored one on the left.
    EXPECT_LT(halves[0].corners[0].x, halves[1].corners[0].x);
}

// When the clouds begin to open they must hide everything behind them, so each sample point of the
// box has to lie under an opaque part.
TEST_F(AnimationNodeTest, CloudTransitionCoversTheWholeBoxAtTheStartOfItsOpening) {
    loadAnimationAtlases();
    AnimationNode* clouds = AnimationNode::create("Animations/cloud_transition.sam");
    // Not advanced afterwards, so the placements are those of the section's first frame.
    clouds->playSection("02");
    const Size box = clouds->getContentSize();
    // Supplies the names of all parts, since placements can only be asked for by name.
    auto def = AnimationDefinitionManager::getInstance()->getDefinition("Animations/cloud_transition.sam");
    std::vector<AnimationPartPlacement> all;
    for (const auto& part : def->getParts()) {
        auto list = placementsOf(clouds, part.name);
        all.insert(all.end(), list.begin(), list.end());
    }
    // Takes either winding: a mirrored part lists its corners the other way round, so the first
    // edge that gives a sign sets the side the others must match.
    auto inside = [](const AnimationPartPlacement& q, Vec2 p) {
        // Inside a convex quad: on the same side of all four edges.
        int sign = 0;
        for (int i = 0; i < 4; ++i) {
            Vec2 a = q.corners[i], b = q.corners[(i + 1) % 4];
            // The sign tells on which side of the edge the point lies. Zero means on the line
            // through it and is skipped, so points on the border count as inside.
            float cross = (b - a).cross(p - a);
            int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            if (s == 0) continue;
            if (sign == 0) sign = s;
            if (s != sign) return false;
        }
        return true;
    };
    // Eleven by eleven points, borders included, since a gap would most easily open at the edges
    // of the box.
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            Vec2 p(box.width * i / 10.f, box.height * j / 10.f);
            bool covered = false;
            // A half-transparent part would let the scene show through, so only full opacity
            // counts as cover.
            for (const auto& q : all) covered = covered || (q.opacity == 255 && inside(q, p));
            EXPECT_TRUE(covered) << "(" << p.x << ", " << p.y << ") is not covered";
        }
    }
}

// Without a renderer the node may compute just the parts that are listened to. The result must
// match a real drawing pass in corners and opacity.
TEST_F(AnimationNodeTest, AHeadlessFramePlacesTheListenedPartsAsADrawingFrameDoes) {
    AnimationNode* node = addNode(kBasic);
    node->setOpacity(128);
    // All three parts are visible throughout "02". In "03" the wall is hidden and there would be
    // nothing to compare.
    node->playSection("02", true);
    mHarness.runFor(0.25f);
    // Passed straight to visit() and not set on the Director, so only the explicit visit below
    // draws with it.
    engine::SoftwareRenderer screen(400, 300);
    // The body is asked for again at the end, so that values kept from another part's round would
    // be noticed.
    for (const char* part : {"body", "roof", "wall", "body"}) {  // the listened part changes each round
        SCOPED_TRACE(part);
        // Taken first, before this round's drawing pass could leave computed values behind for it
        // to reuse.
        const std::vector<AnimationPartPlacement> headless = placementsOf(node, part);
        std::vector<AnimationPartPlacement> drawn;
        node->setPartDrawListener(
            part, [&](const std::string&, const std::vector<AnimationPartPlacement>& list) { drawn = list; });
        node->visit(&screen, engine::AffineTransform::IDENTITY, true);
        node->removePartDrawListener(part);
        ASSERT_EQ(headless.size(), drawn.size());
        // Two empty lists would have equal sizes and compare nothing.
        ASSERT_FALSE(headless.empty());
        for (size_t i = 0; i < headless.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_FLOAT_EQ(headless[i].corners[k].x, drawn[i].corners[k].x);
                EXPECT_FLOAT_EQ(headless[i].corners[k].y, drawn[i].corners[k].y);
            }
            EXPECT_EQ(headless[i].opacity, drawn[i].opacity);
            EXPECT_LT(headless[i].opacity, 255) << "the node's own opacity is part of it";
        }
    }
}
