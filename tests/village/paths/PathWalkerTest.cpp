// The village's path movers: walkers with their limbs, pose and challenge bubble, surfers jumping
// the gaps of a stream, and ships docking along a trail. All on the stepped clock of the harness.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/actions/TimeFlowSequence.h"
#include "core/startup/Loading.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/Screenshot.h"
#include "tests/village/FrameColours.h"
#include "village/paths/MapPath.h"
#include "village/paths/PathSurfer.h"
#include "village/paths/PathWalker.h"
#include "village/paths/TrailShip.h"

namespace {

// Moves characters and ships along short hand-made paths for set spans of time, then checks
// position, facing, pose and how often the finish callback ran. A test adds its mover to the
// fixture's running scene, sets the callback, and calls giveJob with a path and the index of the
// edge to start from. Paths are locals of the test and outlive the runs that use them. Straight
// puts the control point halfway, so an edge is as long as the distance between its ends. Speeds
// lie in a range, so the waits are worked out from its slowest and fastest ends.
MapPathEdge Straight(engine::Vec2 from, engine::Vec2 to, bool segmentEnd = false) {
    MapPathEdge edge;
    edge.mStartPoint = from;
    edge.mControlPoint = (from + to) * 0.5f;
    edge.mEndPoint = to;
    edge.mbSegmentEnd = segmentEnd;
    return edge;
}

class PathWalkerTest : public ::testing::Test {
protected:
    // The configuration and the atlases come first, so that they are ready when a test creates its
    // movers. The fixed seed makes the drand48 family give the same numbers in each run.
    PathWalkerTest() {
        mpConfig = Config::Create();
        Loading::LoadAdditionalAtlases();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");  // task icons
        srand48(7);
        mpScene = engine::Scene::create();
        harness.runScene(mpScene);
    }
    // Runs while the engine is still up, since the harness is a member and is destroyed only after
    // this body. The configuration was created first and goes last.
    ~PathWalkerTest() override {
        PathWalker::cleanupStatics();
        Loading::UnloadAdditionalAtlases();
        Config::Cleanup();
    }
    PathWalker* Walker(const char* name = "worker_base", bool skirt = false) {
        PathWalker* walker = PathWalker::create(name, skirt);
        mpScene->addChild(walker);
        return walker;
    }

    // Constructed before the constructor's body, which already needs the engine to load frames and
    // run the scene.
    testsupport::EngineHarness harness;
    Config* mpConfig = nullptr;
    engine::Scene* mpScene = nullptr;
};

TEST_F(PathWalkerTest, ANullPathStaysAndMovesItsLimbsForever) {
    PathWalker* walker = Walker();
    walker->setPosition(engine::Vec2(200.f, 300.f));
    bool finished = false;
    walker->setJobFinishedCallback([&finished] { finished = true; });
    walker->giveJob(nullptr, 0);
    EXPECT_TRUE(walker->isVisible());
    // One step gets the limb animation going, so the frame taken next is a fair reference for the
    // one half a second later.
    harness.step();
    engine::SpriteFrame* first = walker->GetHandsSprite()->getSpriteFrame();
    harness.runFor(0.5f);
    EXPECT_NE(walker->GetHandsSprite()->getSpriteFrame(), first);
    EXPECT_NE(walker->GetLegsSprite()->getSpriteFrame(), nullptr);
    harness.runFor(30.f, 0.1f);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(walker->isVisible());
    EXPECT_EQ(walker->getPosition(), engine::Vec2(200.f, 300.f));
    EXPECT_NEAR(walker->GetBody()->getScaleX(), walker->GetScale(), 1e-4f);  // the bounce settled
}

TEST_F(PathWalkerTest, AJobFromTheLastEdgeWalksThatEdgeOnlyFacingAndLayeringEachMove) {
    MapPath path(1, false);
    // Edge 1 is 40 across and 60 down, about 72.1 points long. Edge 0 lies far away, so starting
    // on the wrong edge would show at once in the position.
    path.mvEdges = {Straight({0.f, 0.f}, {100.f, 0.f}), Straight({300.f, 100.f}, {340.f, 40.f})};
    PathWalker* walker = Walker();
    int ends = 0;
    walker->setJobFinishedCallback([&ends] { ++ends; });
    walker->giveJob(&path, 1);
    EXPECT_EQ(walker->getPosition(), engine::Vec2(300.f, 100.f));
    harness.runFor(0.3f);
    EXPECT_TRUE(walker->IsFlipped());  // going right
    // The body is mirrored by a negative scale and the hands by their flip flag, so both have to
    // be checked.
    EXPECT_LT(walker->GetBodySprite()->getScaleX(), 0.f);
    EXPECT_TRUE(walker->GetHandsSprite()->isFlippedX());
    EXPECT_GE(walker->getPosition().x, 300.f);
    // The order rises as y falls: -98 at y 100 and -38 at y 40, so a walker lower on the map is
    // drawn in front.
    EXPECT_EQ(walker->getLocalZOrder(), static_cast<int>(2.f - walker->getPosition().y));
    // At the slowest, 72.1 points take about 4.8 s, so 8 s is enough for any speed in the range.
    harness.runFor(8.f);  // 72 points at 15 to 30 points a second
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(walker->isVisible());
    EXPECT_NEAR(walker->getPosition().x, 340.f, 0.01f);
    EXPECT_EQ(walker->GetWalkAction(), nullptr);
    EXPECT_EQ(walker->GetHandsSprite()->getNumberOfRunningActions(), 0u);

    // Going left faces left.
    walker->setPosition(engine::Vec2(100.f, 40.f));
    // No job is running here; the drop in x from 340 to 100 in setPosition alone turns the walker
    // round.
    EXPECT_FALSE(walker->IsFlipped());
    EXPECT_GT(walker->GetBodySprite()->getScaleX(), 0.f);
}

TEST_F(PathWalkerTest, HaltWipeoutAndResumeChoresWalkOnWithTheLimbsPausedUntilResume) {
    MapPath path(1, false);
    // At 30 points a second this edge takes 20 s, so the job can't end during the test.
    path.mvEdges = {Straight({0.f, 0.f}, {600.f, 0.f})};
    PathWalker* walker = Walker();
    walker->giveJob(&path, 0);
    harness.runFor(1.f);
    walker->Halt();
    // Read after Halt, so the later comparisons can ask for exact equality.
    const float x = walker->getPosition().x;
    engine::SpriteFrame* hands = walker->GetHandsSprite()->getSpriteFrame();
    harness.runFor(1.f);
    EXPECT_EQ(walker->getPosition().x, x);
    EXPECT_EQ(walker->GetHandsSprite()->getSpriteFrame(), hands);

    walker->wipeout();
    ASSERT_NE(walker->GetWipeoutNode(), nullptr);
    EXPECT_EQ(walker->GetWipeoutNode()->getParent(), walker);  // at scale 1, not on the body
    EXPECT_FALSE(walker->GetBodySprite()->isVisible());
    harness.runFor(1.f);
    EXPECT_EQ(walker->getPosition().x, x);

    walker->resumeChores();
    EXPECT_EQ(walker->GetWipeoutNode(), nullptr);
    EXPECT_TRUE(walker->GetBodySprite()->isVisible());
    EXPECT_EQ(walker->GetWalkAction()->mfTimeFactor, 1.f);
    harness.runFor(1.f);
    // The slowest speed covers 15 points in this second; the bound leaves one point for the
    // stepping.
    EXPECT_GT(walker->getPosition().x, x + 14.f);                  // full speed again
    EXPECT_EQ(walker->GetHandsSprite()->getSpriteFrame(), hands);  // limbs still paused
    walker->Resume();
    harness.runFor(0.5f);
    EXPECT_NE(walker->GetHandsSprite()->getSpriteFrame(), hands);
}

TEST_F(PathWalkerTest, TheWinterFlagPutsAHatOnEveryWalker) {
    for (bool winter : {false, true}) {
        // Set before the walkers are created, because the hat is looked for right after creation,
        // with no step between.
        mpConfig->mbWinterHolidaysMode = winter;
        for (const char* name : {"worker_base", "worker_farmer_02"}) {
            PathWalker* walker = Walker(name, false);
            EXPECT_EQ(walker->GetBodySprite()->getChildrenCount(), winter ? 1u : 0u) << name;
        }
    }
}

TEST_F(PathWalkerTest, ASkirtSwaysInsteadOfStepping) {
    PathWalker* walker = Walker("worker_herald_06", true);
    // Without this check a missing skirt picture would pass the comparison below as null equal to
    // null.
    ASSERT_NE(walker->GetLegsSprite()->getSpriteFrame(), nullptr);
    engine::SpriteFrame* skirt = walker->GetLegsSprite()->getSpriteFrame();
    walker->giveJob(nullptr, 0);
    // The tilt is set by giveJob itself, before any step; the sway then has to move it away from 3
    // degrees.
    EXPECT_EQ(walker->GetLegsSprite()->getRotation(), 3.f);
    harness.runFor(0.4f);
    EXPECT_EQ(walker->GetLegsSprite()->getSpriteFrame(), skirt);
    EXPECT_NE(walker->GetLegsSprite()->getRotation(), 3.f);
}

TEST_F(PathWalkerTest, TheBubbleTurnsDownNearTheTopOrOverAnIconAndItsButtonOutlivesItsPicture) {
    engine::Node* layer = engine::Node::create();
    mpScene->addChild(layer, 10);
    PathWalker* walker = Walker();
    walker->setPosition(engine::Vec2(400.f, 300.f));
    int taps = 0;
    // The icon's rectangle is far up and to the right of the walker, so nothing forces the bubble
    // down yet.
    walker->showQuestBubble(layer, nullptr, [&taps] { ++taps; }, {engine::Rect(600.f, 600.f, 10.f, 10.f)});
    ASSERT_NE(walker->GetBubbleRoot(), nullptr);
    EXPECT_EQ(walker->GetBubbleRoot()->getScaleY(), 1.f);
    EXPECT_GE(walker->GetBubbleMenu()->getPosition().y, 0.f);

    const float top = engine::Director::getInstance()->getVisibleOrigin().y +
                      engine::Director::getInstance()->getVisibleSize().height;
    walker->setPosition(engine::Vec2(400.f, top - 40.f));
    // A scale of -1 turns the picture upside down so that it hangs below the walker, and the
    // button moves below with it. setPosition decides this, so no step is needed.
    EXPECT_EQ(walker->GetBubbleRoot()->getScaleY(), -1.f);
    EXPECT_LT(walker->GetBubbleMenu()->getPosition().y, 0.f);
    walker->setPosition(engine::Vec2(400.f, 300.f));
    EXPECT_EQ(walker->GetBubbleRoot()->getScaleY(), 1.f);
    EXPECT_EQ(walker->GetBubbleGraphic()->getPosition(), engine::Vec2(8.f, 27.f));

    // An icon above the walker.
    walker->setPosition(engine::Vec2(600.f - 50.f, 600.f - 60.f));
    // The walker stands at (550, 540), 50 points left of the icon's corner and 60 below it, where
    // an upright bubble would cover the icon.
    EXPECT_EQ(walker->GetBubbleRoot()->getScaleY(), -1.f);

    // The picture and the button hang on separate roots, so hiding one leaves the other visible
    // and enabled.
    walker->setBubbleVisible(false);
    EXPECT_FALSE(walker->GetBubbleRoot()->isVisible());
    EXPECT_TRUE(walker->GetBubbleButtonRoot()->isVisible());
    EXPECT_TRUE(walker->GetBubbleMenu()->isEnabled());

    // Kept in a local because the getter gives null as soon as the bubble is told to hide, while
    // the node itself stays on the layer until it has shrunk.
    engine::Node* root = walker->GetBubbleRoot();
    walker->hideQuestBubble();
    EXPECT_EQ(walker->GetBubbleRoot(), nullptr);
    EXPECT_EQ(walker->GetBubbleMenu(), nullptr);
    EXPECT_EQ(root->getParent(), layer);  // shrinks away first
    harness.runFor(0.4f);
    // An empty layer means that the button's root has gone too, not just the picture.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(PathWalkerTest, ASurferJumpsGapsWiderThanTwoPointsAlsoBeforeItsFirstEdge) {
    MapPath stream(1, false);
    // The gap from 40 to 41 is one point and the gap from 80 to 200 is 120 points, one on each
    // side of the limit of two.
    stream.mvEdges = {Straight({0.f, 0.f}, {40.f, 0.f}), Straight({41.f, 0.f}, {80.f, 0.f}),
                      Straight({200.f, 0.f}, {240.f, 0.f})};
    PathSurfer* surfer = PathSurfer::create();
    mpScene->addChild(surfer);
    int ends = 0;
    surfer->setJobFinishedCallback([&ends] { ++ends; });
    surfer->giveJob(&stream, 2);  // edge 1 ends 120 points before edge 2 starts
    EXPECT_EQ(surfer->getPosition(), engine::Vec2(200.f, 0.f));
    // Halfway through the 0.8 s jump, where section "02" plays.
    harness.runFor(0.4f);
    EXPECT_EQ(surfer->GetAnimation()->getCurrentSectionName(), "02");
    EXPECT_GT(surfer->getPosition().y, 1.f);  // in the air, in place
    // Now 0.85 s in, so the surfer has landed and rides in section "01".
    harness.runFor(0.45f);
    EXPECT_EQ(surfer->GetAnimation()->getCurrentSectionName(), "01");
    // The slowest case needs 0.8 s for the jump and 1 s for the 40 points, 1.8 s in all, and 2.05
    // s have passed.
    harness.runFor(1.2f);  // 40 points at 40 to 50 a second
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(surfer->isVisible());

    // From the first edge: the one-point gap is ridden, the wide one jumped once.
    surfer->giveJob(&stream, 0);
    // After 40 to 50 points the surfer is about at the narrow gap or just beyond it, well short of
    // the wide one at 80.
    harness.runFor(1.f);
    EXPECT_EQ(surfer->GetAnimation()->getCurrentSectionName(), "01");
    harness.runFor(2.1f);  // 119 points and one 0.8 s jump: 3.18 s at the fastest
    EXPECT_EQ(ends, 1);
    // The total is now 3.8 s. The slowest ride with one jump takes 119 / 40 + 0.8, about 3.78 s,
    // while two jumps would need at least 3.98 s, so a finish here also rules out a second jump.
    harness.runFor(0.7f);
    EXPECT_EQ(ends, 2);
}

TEST_F(PathWalkerTest, AShipDocksAtEveryEndFlagButTheLastEdgesAndPausesFiveSeconds) {
    MapPath trail(3, false);
    // The flags are on edges 0 and 2. Only the first one makes the ship dock, as edge 2 is the
    // last.
    trail.mvEdges = {Straight({0.f, 0.f}, {10.f, 0.f}, true), Straight({10.f, 0.f}, {20.f, 0.f}),
                     Straight({20.f, 0.f}, {30.f, 0.f}, true)};
    TrailShip* ship = TrailShip::create("Animations/trade_port_ship_01.sam");
    mpScene->addChild(ship);
    int ends = 0;
    ship->setJobFinishedCallback([&ends] { ++ends; });
    ship->giveJob(&trail, 0);
    EXPECT_FALSE(ship->IsFacingLeft());
    harness.runFor(1.01f);  // 10 points at 10 to 20 a second: at the first flag
    EXPECT_NEAR(ship->getPosition().x, 10.f, 0.01f);
    harness.runFor(14.8f);
    EXPECT_NEAR(ship->getPosition().x, 10.f, 0.01f);  // docked at least 15 s
    harness.runFor(60.f, 0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ship->isVisible());

    // From the last edge: no dock at its flag, 5 s at the end.
    ship->giveJob(&trail, 2);
    // Ten points take at most 1 s, so the ship is at the end already.
    harness.runFor(1.05f);
    EXPECT_NEAR(ship->getPosition().x, 30.f, 0.01f);
    // At 4.85 s even the fastest ship, there after 0.5 s, is still inside its 5 s pause.
    harness.runFor(3.8f);
    EXPECT_EQ(ends, 1);
    // At 6.15 s the slowest ship, there after 1 s, has finished its pause as well.
    harness.runFor(1.3f);
    EXPECT_EQ(ends, 2);
}

using villagetest::FrameColour;
using villagetest::Near;

TEST_F(PathWalkerTest, PictureWalkersOnAPathWithTheChallengeBubble) {
    constexpr float kZoom = 3.f;
    engine::Node* map = engine::Node::create();
    map->setScale(kZoom);
    mpScene->addChild(map);
    engine::Node* bubbles = engine::Node::create();
    map->addChild(bubbles, 100);
    const char* names[3] = {"worker_base", "worker_farmer_02", "worker_herald_06"};
    PathWalker* walkers[3] = {};
    for (int i = 0; i < 3; ++i) {
        walkers[i] = PathWalker::create(names[i], i == 2);
        map->addChild(walkers[i]);
        // Without a path the walkers pose in place, so the positions set next hold for the
        // picture.
        walkers[i]->giveJob(nullptr, 0);
        walkers[i]->setPosition(
            engine::Vec2(i == 0 ? 40.f : 150.f + 45.f * static_cast<float>(i), 20.f + 5.f * static_cast<float>(i)));
    }
    walkers[1]->setFlippedX(true);
    ChallengeDefinition challenge;
    // The type chooses the task icon; 0 goes with "puzzle_group_0.png", which is looked for below.
    challenge.meChallengeType = 0;
    walkers[0]->showQuestBubble(bubbles, &challenge, nullptr, {});
    harness.runFor(0.6f);  // the bounces and the bubble's pop settle

    auto canvas = testsupport::screenshotNode(map, 900, 400, "village_walkers", {70, 120, 60, 255});
    // Turns an offset in the walker's own units into a canvas pixel: first the walker's scale,
    // then its place on the map, then the zoom. For walker 1 at (195, 25) an offset of x 0 lands
    // in column 585.
    auto at = [&](PathWalker* walker, float x, float y) {
        const float s = walker->GetScale();
        const engine::Vec2 p = walker->getPosition();
        return canvas->readPixel(static_cast<int>((p.x + x * s) * kZoom), static_cast<int>((p.y + y * s) * kZoom));
    };
    for (int i = 0; i < 3; ++i) {
        const std::string body = std::string(names[i]) + "_small.png";
        EXPECT_TRUE(Near(at(walkers[i], 0.f, 26.f), FrameColour(body.c_str()))) << names[i];
        // The hands swing, so this spot may show them or something else, but not the bare body
        // colour.
        EXPECT_TRUE(Near(at(walkers[i], 0.f, 15.f), FrameColour("hands_0001.png")) ||
                    !Near(at(walkers[i], 0.f, 15.f), FrameColour(body.c_str())))
            << names[i];
    }
    const engine::Color4B legs = at(walkers[1], 0.f, 4.f);
    // The leg frame depends on the moment of the step, so the check asks only for something other
    // than the background. The skirt keeps one frame and can be matched exactly.
    EXPECT_FALSE(Near(legs, {70, 120, 60, 255}));
    EXPECT_TRUE(Near(at(walkers[2], 0.f, 4.f), FrameColour("worker_herald_06_skirt.png")));

    // The task icon sits in the middle of the bubble's panel.
    const engine::Vec2 icon = walkers[0]->GetBubbleMenu()->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    // World coordinates already include the map's zoom, so they are used as pixels without
    // multiplying again.
    EXPECT_TRUE(
        Near(canvas->readPixel(static_cast<int>(icon.x), static_cast<int>(icon.y)), FrameColour("puzzle_group_0.png")));
    const engine::Vec2 tail = walkers[0]->GetBubbleGraphic()->convertToWorldSpace(engine::Vec2(4.f, 4.f));
    EXPECT_TRUE(Near(canvas->readPixel(static_cast<int>(tail.x), static_cast<int>(tail.y)),
                     FrameColour("text_bubble_tail_04.png")));
}

}  // namespace
