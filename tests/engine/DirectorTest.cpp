// The director: scene replacement with and without a transition, push and pop, end(), animation
// and pause, and the autorelease pool drained once per frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineProbes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using namespace engine;
using probes::LifeNode;
using probes::LifeScene;
using Lines = std::vector<std::string>;

namespace {

constexpr float kFrame = 1.f / 60.f;

/// A transition of our own, as the game writes them: it finishes after its duration.
class TimedTransition : public TransitionScene {
public:
    static TimedTransition* create(float duration, Scene* inScene) {
        auto* t = new TimedTransition();
        if (!t->initWithDuration(duration, inScene)) {
            delete t;
            return nullptr;
        }
        t->autorelease();
        return t;
    }
    void onEnter() override {
        TransitionScene::onEnter();
        runAction(Sequence::create(DelayTime::create(mDuration), CallFunc::create([this] { finish(); })));
    }
};

class DirectorTest : public ::testing::Test {
protected:
    void frames(int count) {
        for (int i = 0; i < count; ++i) harness.step(kFrame);
    }
    /// The log since the last call.
    Lines take() {
        Lines lines = *log;
        log->clear();
        return lines;
    }

    probes::Log log = probes::makeLog();
    testsupport::EngineHarness harness;
    Director* director = Director::getInstance();
};

TEST_F(DirectorTest, ReplaceTakesEffectAtTheNextPass) {
    auto* a = LifeScene::create(log, "A");
    a->addChild(LifeNode::create(log, "a1"));
    harness.runScene(a);
    EXPECT_EQ(take(),
              (Lines{"A:onEnter", "a1:onEnter", "A:onEnterTransitionDidFinish", "a1:onEnterTransitionDidFinish"}));
    auto* b = LifeScene::create(log, "B");
    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(take(), (Lines{"A:onExitTransitionDidStart", "a1:onExitTransitionDidStart", "A:onExit", "a1:onExit",
                             "A:cleanup", "a1:cleanup", "A:~", "a1:~", "B:onEnter", "B:onEnterTransitionDidFinish"}));
}

// An incoming transition exits the outgoing scene itself; an outgoing one has already entered the
// incoming scene. Between them each callback reaches each scene once, in this order.
TEST_F(DirectorTest, TransitionsDeliverTheEnterAndExitCallbacks) {
    auto* a = LifeScene::create(log, "A");
    harness.runScene(a);
    take();
    auto* b = LifeScene::create(log, "B");
    auto* transition = TimedTransition::create(1.f, b);
    ASSERT_NE(transition, nullptr);
    director->replaceScene(transition);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), transition);
    EXPECT_EQ(take(), (Lines{"A:onExitTransitionDidStart", "B:onEnter"}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    // The transition's delay ends on its 61st frame (the first only starts its clock); the switch
    // happens on the frame after.
    frames(61);
    EXPECT_EQ(director->getRunningScene(), transition);
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(take(), (Lines{"A:onExit", "B:onEnterTransitionDidFinish", "A:cleanup", "A:~"}));
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(b->isVisible());

    director->replaceScene(LifeScene::create(log, "C"));
    frames(1);
    EXPECT_EQ(take(), (Lines{"B:onExitTransitionDidStart", "B:onExit", "B:cleanup", "B:~", "C:onEnter",
                             "C:onEnterTransitionDidFinish"}));
}

TEST_F(DirectorTest, AScenePlacedDuringATransitionIsEnteredAndTheAbandonedScenesStop) {
    auto* a = LifeScene::create(log, "A");
    harness.runScene(a);
    auto* b = LifeScene::create(log, "B");
    int bTicks = 0;
    b->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(kFrame), CallFunc::create([&bTicks] { ++bTicks; }))));
    director->replaceScene(TimedTransition::create(1.f, b));
    frames(2);
    take();

    // The transition only ever enters its own incoming scene; this one replaces it midway.
    auto* c = LifeScene::create(log, "C");
    director->replaceScene(c);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_TRUE(c->isRunning());
    const Lines lines = take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "C:onEnter"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "B:onExit"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "A:~"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "B:~"), lines.end());
    // Nothing of the abandoned incoming scene keeps running behind the new one.
    const int ticks = bTicks;
    frames(3);
    EXPECT_EQ(bTicks, ticks);
}

TEST_F(DirectorTest, AScenePushedDuringATransitionIsEnteredAndTheTransitionResumesAfterThePop) {
    harness.runScene(Scene::create());
    auto* b = Scene::create();
    int bTicks = 0;
    b->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(kFrame), CallFunc::create([&bTicks] { ++bTicks; }))));
    auto* transition = TimedTransition::create(1.f, b);
    director->replaceScene(transition);
    frames(2);

    auto* c = LifeScene::create(log, "C");
    director->pushScene(c);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_TRUE(c->isRunning());
    EXPECT_FALSE(b->isRunning());
    const int ticks = bTicks;
    frames(3);
    EXPECT_EQ(bTicks, ticks);

    take();
    director->popScene();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), transition);
    EXPECT_TRUE(b->isRunning());
    // The transition leaves only its own outgoing scene; the popped one is left here.
    EXPECT_EQ(take(), (Lines{"C:onExitTransitionDidStart", "C:onExit", "C:cleanup", "C:~"}));
    frames(70);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_GT(bTicks, ticks);
}

TEST_F(DirectorTest, ASceneAlivePastItsExitIsReportedOnceAndNotWhileATransitionRuns) {
    testsupport::LogCapture logs;
    const std::string outlives = "a scene outlives its exit";
    auto* a = Scene::create();
    a->retain();  // held past its exit, as a leak would
    harness.runScene(a);
    director->replaceScene(Scene::create());
    frames(3);
    EXPECT_EQ(logs.count(outlives), 1u) << logs.all();

    // Popped back to a transition: what the transition waits on may still hold it, so it is left
    // alone until the transition has ended.
    auto* b = Scene::create();
    auto* transition = TimedTransition::create(1.f, b);
    director->replaceScene(transition);
    frames(2);
    auto* c = Scene::create();
    c->retain();
    director->pushScene(c);
    frames(1);
    director->popScene();
    frames(30);
    EXPECT_EQ(director->getRunningScene(), transition);
    EXPECT_TRUE(c->hasExited());
    EXPECT_EQ(logs.count(outlives), 1u) << logs.all();
    frames(40);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(logs.count(outlives), 2u) << logs.all();
    a->release();
    c->release();
}

TEST_F(DirectorTest, ScenesUnderATransitionKeepRunningTheirActions) {
    auto* a = Scene::create();
    harness.runScene(a);
    auto* b = Scene::create();
    auto* mover = Node::create();
    b->addChild(mover);
    mover->runAction(MoveBy::create(0.5f, Vec2(30.f, 0.f)));
    director->replaceScene(TimedTransition::create(1.f, b));
    frames(32);
    EXPECT_EQ(mover->getPositionX(), 30.f);
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopReturnsToIt) {
    auto* a = LifeScene::create(log, "A");
    harness.runScene(a);
    take();
    director->pushScene(LifeScene::create(log, "B"));
    frames(1);
    EXPECT_EQ(take(), (Lines{"A:onExitTransitionDidStart", "A:onExit", "B:onEnter", "B:onEnterTransitionDidFinish"}));
    director->popScene();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(take(), (Lines{"B:onExitTransitionDidStart", "B:onExit", "B:cleanup", "B:~", "A:onEnter",
                             "A:onEnterTransitionDidFinish"}));
}

TEST_F(DirectorTest, EndTakesEffectAtTheNextPass) {
    auto* a = LifeScene::create(log, "A");
    harness.runScene(a);
    take();
    int ticks = 0;
    a->schedule(
        [&](float) {
            if (++ticks == 3) director->end();
        },
        "tick");
    frames(3);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_FALSE(director->isEnded());
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(take(), (Lines{"A:onExitTransitionDidStart", "A:onExit", "A:cleanup", "A:~"}));
    frames(5);
    EXPECT_EQ(ticks, 3);
}

TEST_F(DirectorTest, StoppedAnimationAndPauseHaltSchedulerAndActions) {
    auto* scene = Scene::create();
    harness.runScene(scene);
    auto* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    frames(10);
    director->stopAnimation();
    frames(10);
    director->startAnimation();
    director->pause();
    frames(10);
    director->resume();
    frames(10);
    EXPECT_EQ(ticks, 20);
    // The move advanced on 19 of the 20 frames: its first step only started its clock.
    EXPECT_NEAR(node->getPositionX(), 19.f, 1e-3f);
}

// --- the autorelease pool ------------------------------------------------------------------------------

TEST_F(DirectorTest, UnownedObjectsAreFreedAfterTheFrame) {
    auto* scene = Scene::create();
    harness.runScene(scene);
    LifeNode::create(log, "loose");
    auto* kept = LifeNode::create(log, "kept");
    scene->addChild(kept);
    EXPECT_TRUE(PoolManager::getInstance()->getCurrentPool()->contains(kept));
    EXPECT_EQ(take(), (Lines{"kept:onEnter", "kept:onEnterTransitionDidFinish"}));
    frames(1);
    EXPECT_EQ(take(), (Lines{"loose:~"}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool()->size(), 0u);
    kept->removeFromParent();
    EXPECT_EQ(take(), (Lines{"kept:onExitTransitionDidStart", "kept:onExit", "kept:cleanup", "kept:~"}));
}

// A destructor that autoreleases leaves those objects to the next drain, never to a pool being cleared.
class Spawner : public Node {
public:
    static Spawner* create(probes::Log log) {
        auto* node = new Spawner();
        node->init();
        node->mLog = std::move(log);
        node->autorelease();
        return node;
    }
    ~Spawner() override { LifeNode::create(mLog, "spawned"); }

private:
    probes::Log mLog;
};

TEST_F(DirectorTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextFrame) {
    harness.runScene(Scene::create());
    Spawner::create(log);
    frames(1);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool()->size(), 1u);
    frames(1);
    EXPECT_EQ(take(), (Lines{"spawned:~"}));
}

TEST_F(DirectorTest, ActionsOwnTheirTargetsUntilTheyAreDone) {
    harness.runScene(Scene::create());
    auto* node = LifeNode::create(log, "n");
    node->runAction(DelayTime::create(0.5f));  // outside the graph: held and paused
    frames(5);
    EXPECT_TRUE(take().empty());
    node->stopAllActions();
    EXPECT_EQ(take(), (Lines{"n:~"}));
}

}  // namespace
