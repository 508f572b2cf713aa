// Instant actions, and callbacks that tear down what runs them.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineProbes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"

using namespace engine;

namespace {

// Six frames make 0.1 s. An action's first frame only starts it with no time elapsed, so a delay
// of 0.1 s is over on the seventh frame.
constexpr float kFrame = 1.f / 60.f;

// Implements Flippable without being a Sprite and records each call, so a test sees the order and
// number of flips and not just the final state.
class FlippableNode : public Node, public Flippable {
public:
    static FlippableNode* create() {
        auto* node = new FlippableNode();
        node->init();
        // The node is handed to the pool, so a caller has to add it to a parent or retain it
        // before the pool is next emptied.
        node->autorelease();
        return node;
    }
    void setFlippedX(bool flippedX) override { flips.push_back(flippedX); }
    std::vector<bool> flips;
};

// Runs an empty scene for each test. The log is declared before the harness and is therefore
// destroyed after it.
class InstantActionsTest : public ::testing::Test {
protected:
    InstantActionsTest() {
        scene = Scene::create();
        harness.runScene(scene);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) harness.step(kFrame);
    }

    probes::Log log = probes::makeLog();
    testsupport::EngineHarness harness;
    Scene* scene = nullptr;
};

// A case holds functions instead of finished objects, so the action is made inside the test while
// the harness exists. The prepare step must leave the node in a state where check is false, or the
// first expectation of the test fails.
struct InstantCase {
    const char* label;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> prepare;
    std::function<bool(Node*)> check;
};

// GoogleTest finds this by name and prints the label when a case fails.
void PrintTo(const InstantCase& c, std::ostream* os) { *os << c.label; }

class InstantEffect : public InstantActionsTest, public ::testing::WithParamInterface<InstantCase> {};

// Each instant does nothing when run, and its effect at the next frame.
TEST_P(InstantEffect, TakesEffectAtTheNextFrame) {
    const InstantCase& c = GetParam();
    auto* node = Node::create();
    scene->addChild(node);
    c.prepare(node);
    node->runAction(c.make());
    EXPECT_FALSE(c.check(node)) << "before the frame";
    frames(1);
    EXPECT_TRUE(c.check(node)) << "after the frame";
    // An instant is finished and removed in the same frame in which it takes effect.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The label also becomes part of the test name, so it must be unique and made of letters and
// digits. The show cases hide the node first, since a new node is visible and check would already
// hold.
INSTANTIATE_TEST_SUITE_P(
    Instants, InstantEffect,
    ::testing::Values(InstantCase{"Show", [] { return Show::create(); }, [](Node* n) { n->setVisible(false); },
                                  [](Node* n) { return n->isVisible(); }},
                      InstantCase{"Hide", [] { return Hide::create(); }, [](Node*) {},
                                  [](Node* n) { return !n->isVisible(); }},
                      InstantCase{"ToggleVisibility", [] { return ToggleVisibility::create(); }, [](Node*) {},
                                  [](Node* n) { return !n->isVisible(); }},
                      InstantCase{"Place", [] { return Place::create(Vec2(12.f, -3.f)); }, [](Node*) {},
                                  [](Node* n) { return n->getPosition() == Vec2(12.f, -3.f); }},
                      InstantCase{"ShowReversed", [] { return Hide::create()->reverse(); },
                                  [](Node* n) { n->setVisible(false); }, [](Node* n) { return n->isVisible(); }}),
    [](const ::testing::TestParamInfo<InstantCase>& info) { return std::string(info.param.label); });

TEST_F(InstantActionsTest, CallFuncNReceivesItsTarget) {
    auto* node = Node::create();
    scene->addChild(node);
    Node* received = nullptr;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* n) { received = n; })));
    frames(7);  // the start frame, then 0.1 s
    EXPECT_EQ(received, node);
}

TEST_F(InstantActionsTest, FlipXGoesThroughTheFlippableInterface) {
    auto* sprite = FlippableNode::create();
    scene->addChild(sprite);
    FlipX* flip = FlipX::create(true);
    // The reversed action flips to the opposite value, giving true and then false. The delay keeps
    // both in separate frames, and ten frames cover the seven that are needed.
    sprite->runAction(Sequence::create(flip, DelayTime::create(0.1f), flip->reverse()));
    frames(10);
    EXPECT_EQ(sprite->flips, (std::vector<bool>{true, false}));
    // A node that cannot flip is left alone.
    auto* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(FlipX::create(true));
    frames(1);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// The callback gives up the parent's reference and the test's own while the sequence that called
// it is still running on the node. The node must outlive that frame, and the rest of the sequence
// must not run.
TEST_F(InstantActionsTest, ACallbackMayRemoveAndReleaseItsOwnTarget) {
    auto* node = probes::LifeNode::create(log, "n");
    node->retain();  // the test's own reference, dropped by the callback
    scene->addChild(node);
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([node] {
                                         node->removeFromParentAndCleanup(true);
                                         node->release();
                                     }),
                                     MoveBy::create(1.f, Vec2(1.f, 0.f)), CallFunc::create([&] { ++after; })));
    frames(7);
    ASSERT_FALSE(log->empty());
    EXPECT_EQ(log->back(), "n:~");  // freed once the frame was over
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // More than the one second of the move, so the final callback would have fired had the
    // sequence survived.
    frames(70);
    EXPECT_EQ(after, 0);
}

TEST_F(InstantActionsTest, ACallbackMayStopItsOwnSequence) {
    auto* node = Node::create();
    scene->addChild(node);
    int after = 0;
    Action* sequence = nullptr;
    // The callback captures the variable by reference. It runs some frames later, when runAction
    // has returned and the pointer is set.
    sequence =
        node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { node->stopAction(sequence); }),
                                         DelayTime::create(0.1f), CallFunc::create([&] { ++after; })));
    // Half a second, well past the two delays of 0.1 s, so a counter of 0 means the sequence
    // really stopped.
    frames(30);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantActionsTest, RemoveSelfFreesANodeOwnedOnlyByItsParent) {
    auto* parent = Node::create();
    scene->addChild(parent);
    auto* child = probes::LifeNode::create(log, "child");
    parent->addChild(child);
    child->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    // Six frames have advanced the delay by five, about 0.083 s, so the child is still there. The
    // next frame reaches 0.1 s and removes it.
    frames(6);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The order is part of the check: both exit calls come before cleanup, and the destructor runs
    // last.
    EXPECT_EQ(*log,
              (std::vector<std::string>{"child:onEnter", "child:onEnterTransitionDidFinish",
                                        "child:onExitTransitionDidStart", "child:onExit", "child:cleanup", "child:~"}));
}

TEST_F(InstantActionsTest, RemoveSelfWithoutCleanupKeepsTheOtherActions) {
    auto* node = Node::create();
    // Removal takes away the parent's reference, so without this one the node could not be added
    // again. It is balanced by the release at the end.
    node->retain();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(false)));
    frames(7);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // kept, but paused while out of the graph
    scene->addChild(node);
    // The move had 6 frames of progress when the node left, and 54 more complete its 60. There is
    // no second start frame, because the move resumes where it was paused.
    frames(54);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
    node->release();
}

// After the retain and the emptied pool, the test's reference is the only one left. The callback
// releases it while execute is still on the stack, so the counter is raised first and nothing
// captured is used after the release.
TEST_F(InstantActionsTest, ACallbackRunDirectlyMayDropTheLastReferenceToItself) {
    CallFunc* call = nullptr;
    int calls = 0;
    call = CallFunc::create([&] {
        ++calls;
        call->release();
    });
    call->retain();
    Director::getInstance()->mainLoop(kFrame);  // the pool lets go of its reference
    call->execute();                            // drops the last one from inside
    EXPECT_EQ(calls, 1);
}

}  // namespace

// Uses a real Sprite in place of the recording node. The instant needs one step, after which the
// sprite itself reports the flip.
TEST(ActionInstantSprite, FlipXFlipsASprite) {
    testsupport::EngineHarness harness;
    auto* scene = engine::Scene::create();
    auto* sprite = engine::Sprite::create();
    scene->addChild(sprite);
    harness.runScene(scene);
    sprite->runAction(engine::FlipX::create(true));
    harness.step();
    EXPECT_TRUE(sprite->isFlippedX());
}
