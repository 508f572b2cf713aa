/*
 * Checks who receives touch, key and custom events, in what order, and what happens when listeners
 * or nodes change between events or in the middle of one. A fixture runs a scene in an engine
 * harness; tests register listeners with the director's dispatcher, send input through the
 * testsupport helpers and compare the resulting entries with an expected list. Most callbacks
 * append "name:phase" to one shared log, which tests clear between steps so that each comparison
 * covers a single step. The expected order is negative fixed priorities, then scene graph
 * listeners from the topmost drawn node down, then positive fixed priorities.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"

using engine::Event;
using engine::EventDispatcher;
using engine::EventKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Touch;
using engine::Vec2;
using Strings = std::vector<std::string>;

namespace {

// The callbacks from makeListener capture this fixture and write to its log, so they may run only
// while the fixture exists.
class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty sink keeps engine messages out of the test output, for instance while a test
        // provokes refusals on purpose.
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        scene = engine::Scene::create();
        harness.runScene(scene);
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
    }
    // The sink is set through a free function and not owned by the fixture, so it is reset here
    // before the next test.
    void TearDown() override { engine::setLogSink(nullptr); }

    // The result is a borrowed pointer: once the creating reference is gone, the parent's
    // reference is what keeps the node alive. Tests that detach a node and use it again must
    // retain it first.
    Node* addNode(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    /// A listener that logs "name:phase" and claims when `claim` says so.
    EventListenerTouchOneByOne* makeListener(const std::string& name, bool claim = true, bool swallow = false) {
        // Claiming and swallowing are separate settings: the return value of onTouchBegan claims
        // the touch, and the swallow flag matters just when that claim is made. The name is
        // captured by value because the callbacks outlive this call.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return listener;
    }

    /// The names logged for `phase`, in order.
    Strings phase(const std::string& phase) const {
        // Splits each entry at its first colon: "fixed+5:began" yields "fixed+5" when the phase is
        // "began". Listener names must therefore contain no colon.
        Strings names;
        for (const std::string& entry : log) {
            auto colon = entry.find(':');
            if (entry.substr(colon + 1) == phase) names.push_back(entry.substr(0, colon));
        }
        return names;
    }

    // Constructed with the fixture, so it already exists when SetUp asks it to run the scene.
    testsupport::EngineHarness harness;
    engine::Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Strings log;
};

// Mixes fixed and scene graph listeners, including two on one node and two with the same fixed
// priority, to pin down both the main order and the ties.
TEST_F(EventDispatcherTest, OrderIsNegativeFixedThenTopmostDrawnThenPositiveFixed) {
    Node* a = addNode(scene, 0);
    Node* b = addNode(scene, 1);
    Node* aFront = addNode(a, 5);
    Node* aBehind = addNode(a, -1);
    // Registration order deliberately differs from delivery order.
    dispatcher->addEventListenerWithFixedPriority(makeListener("fixed+5"), 5);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("aBehind"), aBehind);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("a"), a);
    dispatcher->addEventListenerWithFixedPriority(makeListener("fixed-1"), -1);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("aFront"), aFront);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("b"), b);
    dispatcher->addEventListenerWithFixedPriority(makeListener("fixed-10"), -10);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("a2"), a);
    dispatcher->addEventListenerWithFixedPriority(makeListener("fixed+1"), 1);
    // Same priority as "fixed+1" but registered later, so it is expected right after it.
    dispatcher->addEventListenerWithFixedPriority(makeListener("fixed+1b"), 1);
    harness.step();

    // b at z 1 covers the whole subtree of a at z 0. Inside that subtree the child at z 5 is drawn
    // over a and the child at z -1 under it, which gives aFront, a, a2, aBehind.
    testsupport::tap({10.f, 10.f});
    const Strings expected = {"fixed-10", "fixed-1", "b",       "aFront",   "a",
                              "a2",       "aBehind", "fixed+1", "fixed+1b", "fixed+5"};
    EXPECT_EQ(phase("began"), expected);
    EXPECT_EQ(phase("ended"), expected);

    // The order follows the tree as it stands, before any frame has drawn it.
    a->setLocalZOrder(2);
    log.clear();
    testsupport::tap({10.f, 10.f});
    // With a at z 2 and b still at z 1, the whole subtree of a moves ahead of b, aBehind included,
    // while the order inside the subtree stays the same.
    EXPECT_EQ(phase("began"),
              (Strings{"fixed-10", "fixed-1", "aFront", "a", "a2", "aBehind", "b", "fixed+1", "fixed+1b", "fixed+5"}));
}

// Covers listeners whose nodes have not been through a frame yet. Two of the listeners swallow, so
// an expected list may end early because a swallower claimed the touch, not because the rest lost
// their place.
TEST_F(EventDispatcherTest, NodesAddedSinceTheLastFrameAreAskedWhereTheyStand) {
    Node* board = addNode(scene, 0);
    Node* hud = addNode(scene, 5);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("board", true, true), board);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("hud"), hud);
    harness.step();

    // Opened by a touch and touched again before the next frame: the popup is on top, and a
    // fresh child under an old node ranks by its parent, behind the fresh popup.
    Node* popup = addNode(scene, 10);
    Node* popupButton = addNode(popup, 1);
    Node* boardPiece = addNode(board, -1);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("popup"), popup);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("popupButton", true, true), popupButton);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("boardPiece"), boardPiece);
    testsupport::tap({10.f, 10.f});
    // popupButton stands above its parent popup, claims the touch and swallows it, so popup, hud,
    // board and boardPiece are not asked.
    EXPECT_EQ(phase("began"), (Strings{"popupButton"}));

    log.clear();
    // Takes popupButton out along with its parent. hud at z 5 is now on top; board claims and
    // swallows next, which hides the touch from boardPiece at z -1 behind it.
    popup->removeFromParent();
    testsupport::tap({10.f, 10.f});
    EXPECT_EQ(phase("began"), (Strings{"hud", "board"}));
    log.clear();
    // 6 beats the hud's 5, so the swallowing board comes first and nobody else is asked.
    board->setLocalZOrder(6);
    testsupport::tap({10.f, 10.f});
    EXPECT_EQ(phase("began"), (Strings{"board"}));
    log.clear();
    // Removes the listener of board but not that of its child. boardPiece still ranks by its
    // parent's z of 6, so it comes before hud, and with the swallower gone both are reached.
    dispatcher->removeEventListenersForTarget(board);
    testsupport::tap({10.f, 10.f});
    EXPECT_EQ(phase("began"), (Strings{"boardPiece", "hud"}));
}

// One change after another is applied without stepping the harness, with the full order checked
// after each, so an order kept from an earlier touch would show up as a mismatch.
TEST_F(EventDispatcherTest, OrderFollowsAReparentAZChangeAndARemovalWithinOneFrame) {
    Node* left = addNode(scene, 0);
    Node* right = addNode(scene, 1);
    Node* leftChild = addNode(left, 1);
    Node* rightChild = addNode(right, 1);
    for (auto [name, node] : {std::pair<const char*, Node*>{"left", left},
                              {"right", right},
                              {"leftChild", leftChild},
                              {"rightChild", rightChild}})
        dispatcher->addEventListenerWithSceneGraphPriority(makeListener(name), node);
    harness.step();
    // Clears the log before the tap, so each call returns the order of that one touch.
    auto began = [this] {
        log.clear();
        testsupport::tap({10.f, 10.f});
        return phase("began");
    };
    EXPECT_EQ(began(), (Strings{"rightChild", "right", "leftChild", "left"}));

    // None of these changes is drawn before the next touch.
    leftChild->retain();
    // The retain keeps the node alive while it has no parent. Passing false skips cleanup, and the
    // node's listener is still expected to answer once it is attached again.
    leftChild->removeFromParentAndCleanup(false);
    right->addChild(leftChild, -1);
    leftChild->release();
    // The list is the same as before for another reason: leftChild used to stand in front of left,
    // and now it stands behind right, as a child of right at z -1.
    EXPECT_EQ(began(), (Strings{"rightChild", "right", "leftChild", "left"}));
    // -5 is below leftChild's -1, so rightChild is now drawn first under right and asked last of
    // the three.
    rightChild->setLocalZOrder(-5);
    EXPECT_EQ(began(), (Strings{"right", "leftChild", "rightChild", "left"}));
    left->setLocalZOrder(3);
    EXPECT_EQ(began(), (Strings{"left", "right", "leftChild", "rightChild"}));
    right->retain();
    right->removeFromParentAndCleanup(false);
    // Detaching right takes both children with it, since leftChild now lives there as well. Their
    // listeners stay registered but are not asked.
    EXPECT_EQ(began(), (Strings{"left"}));
    scene->addChild(right, 4);
    right->release();
    // right returns at z 4, above left at z 3, and its children keep the z-orders they had under
    // it.
    EXPECT_EQ(began(), (Strings{"right", "leftChild", "rightChild", "left"}));
}

// Random trees changed between events, each order checked against the draw order walked afresh:
// the topmost drawn listener first, listeners of one node by registration.
TEST_F(EventDispatcherTest, KeptOrderMatchesTheDrawOrderAfterEveryChange) {
    // The seed is fixed, so another run of the same build goes through the same changes and a
    // failing round can be repeated.
    unsigned seed = 99;
    auto next = [&seed](unsigned range) {
        // Unsigned arithmetic wraps by definition, so the overflow is well defined. The low bits
        // of such a generator repeat after a short cycle, which is why they are shifted out before
        // the modulo.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    std::vector<Node*> nodes{scene};
    std::vector<std::pair<Node*, std::string>> listeners;  // in registration order
    Strings custom;
    for (int i = 0; i < 40; ++i) {
        // The parent is drawn from the nodes made so far, starting with the scene, so the tree
        // gets a random depth. next(7) - 3 spreads the z-order over -3 to 3.
        Node* node = addNode(nodes[next(static_cast<unsigned>(nodes.size()))], static_cast<int>(next(7)) - 3);
        nodes.push_back(node);
        // Gives a node zero, one or two listeners. k counts down, so "n4.2" is registered before
        // "n4.1"; the listeners vector, not the name, tells the order.
        for (unsigned k = next(3); k > 0; --k) {
            const std::string name = "n" + std::to_string(i) + "." + std::to_string(k);
            listeners.emplace_back(node, name);
            dispatcher->addEventListenerWithSceneGraphPriority(makeListener(name), node);
            // A custom listener is registered right beside each touch listener, so one expected
            // list serves both kinds of event.
            auto* onCustom = engine::EventListenerCustom::create(
                "tick", [&custom, name](engine::EventCustom*) { custom.push_back(name); });
            dispatcher->addEventListenerWithSceneGraphPriority(onCustom, node);
        }
    }
    // The reference result, computed from the tree at the time of the call with no state carried
    // over. Nodes that are not under the scene are not reached by the walk, so their listeners
    // drop out of the list.
    auto drawOrder = [&] {
        std::vector<Node*> order;
        std::function<void(Node*)> walk = [&](Node* n) {
            const auto& children = n->getChildren();
            size_t i = 0;
            // Children below zero are drawn before the node itself, the others after it. The loop
            // stops at the first child that is not negative, so it relies on getChildren being
            // sorted by z-order.
            for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i]);
            order.push_back(n);
            for (; i < children.size(); ++i) walk(children[i]);
        };
        walk(scene);
        Strings expected;
        // Reversing the draw order puts the topmost node first. The inner loop runs through
        // listeners in registration order, so several on one node keep that order.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            for (const auto& [node, name] : listeners)
                if (node == *it) expected.push_back(name);
        return expected;
    };
    // Every node stays alive while out of the tree, so that it can come back.
    for (Node* n : nodes) n->retain();
    for (int round = 0; round < 80; ++round) {
        // Index 0 is the scene, which must stay in place, so the pick starts at 1.
        Node* node = nodes[1 + next(static_cast<unsigned>(nodes.size() - 1))];
        switch (next(4)) {
            case 0:
                node->setLocalZOrder(static_cast<int>(next(7)) - 3);
                break;
            case 1: {
                // Under another node that is not inside it.
                Node* parent = nodes[next(static_cast<unsigned>(nodes.size()))];
                bool inside = false;
                // Climbs from the new parent to its root, counting the parent itself. Attaching a
                // node to itself or to one of its descendants would make a cycle, so such a pick
                // changes nothing in this round.
                for (Node* n = parent; n; n = n->getParent()) inside = inside || n == node;
                if (inside) break;
                node->removeFromParentAndCleanup(false);
                // The parent may itself be out of the tree at this point. The node then stays
                // unreachable until that branch is attached again.
                parent->addChild(node, static_cast<int>(next(7)) - 3);
                break;
            }
            case 2:
                // The node keeps its own children, so the whole branch leaves the tree. Case 1 can
                // bring it back in a later round.
                node->removeFromParentAndCleanup(false);
                break;
            default:
                // Moves the node up one level, beside its former parent. A node that is detached,
                // or whose parent is a root, has no grandparent and is left alone.
                if (node->getParent() && node->getParent()->getParent()) {
                    Node* parent = node->getParent()->getParent();
                    node->removeFromParentAndCleanup(false);
                    parent->addChild(node);
                }
                break;
        }
        // Steps a frame in rounds 6, 13, 20 and so on. The other rounds check changes that no
        // frame has followed, and these check that a frame in between does no harm.
        if (round % 7 == 6) harness.step();
        Strings expected = drawOrder();
        log.clear();
        testsupport::tap({10.f, 10.f});
        // An assertion that ends the test, because after a first mismatch the later rounds would
        // mostly repeat it.
        ASSERT_EQ(phase("began"), expected) << "round " << round;
        custom.clear();
        dispatcher->dispatchCustomEvent("tick");
        ASSERT_EQ(custom, expected) << "round " << round;
    }
    // Gives back the references taken before the rounds. A node that ended up outside the tree
    // loses its last holder here or when its detached parent goes.
    for (Node* n : nodes) n->release();
}

// The extremes rule out ordering by subtraction: INT32_MAX minus INT32_MIN does not fit in an int,
// and an overflowed difference could swap the two. The scene graph listener has to fall between
// the negative and the positive priorities.
TEST_F(EventDispatcherTest, FixedPrioritiesCoverTheWholeIntRange) {
    dispatcher->addEventListenerWithFixedPriority(makeListener("max"), INT32_MAX);
    dispatcher->addEventListenerWithFixedPriority(makeListener("min+5"), INT32_MIN + 5);
    dispatcher->addEventListenerWithFixedPriority(makeListener("min"), INT32_MIN);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("scene"), scene);
    testsupport::tap({1.f, 1.f});
    EXPECT_EQ(phase("began"), (Strings{"min", "min+5", "scene", "max"}));
}

// Four listeners sit at known places in the order, and each case makes at most one of them
// swallow. The case then states who hears the beginning and who follows the touch to its end.
TEST_F(EventDispatcherTest, ClaimingSwallowerHidesTheTouchFromLaterListeners) {
    struct Case {
        int swallower;  // index of the swallowing listener, -1 for none
        bool swallowerClaims;
        Strings began;
        Strings ended;
    };
    // In the case {1, false}, L1 is asked but declines, so its swallow flag has no effect: all
    // four hear the beginning and L0, L2 and L3 get the rest. In the case {3, true} the swallower
    // is last, so there is nobody left to hide the touch from.
    const std::vector<Case> cases = {
        {-1, true, {"L0", "L1", "L2", "L3"}, {"L0", "L1", "L2", "L3"}},
        {0, true, {"L0"}, {"L0"}},
        {1, true, {"L0", "L1"}, {"L0", "L1"}},
        {2, true, {"L0", "L1", "L2"}, {"L0", "L1", "L2"}},
        {1, false, {"L0", "L1", "L2", "L3"}, {"L0", "L2", "L3"}},
        {3, true, {"L0", "L1", "L2", "L3"}, {"L0", "L1", "L2", "L3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("swallower " + std::to_string(c.swallower) + (c.swallowerClaims ? " claiming" : " declining"));
        // The fixed listeners belong to no node, so removing the nodes at the end of a case would
        // leave them registered for the next one.
        dispatcher->removeAllEventListeners();
        log.clear();
        Node* top = addNode(scene, 2);
        Node* bottom = addNode(scene, 1);
        harness.step();
        // L0 fixed -1, L1 topmost node, L2 the node below, L3 fixed +1.
        std::vector<EventListenerTouchOneByOne*> listeners;
        for (int i = 0; i < 4; ++i) {
            bool swallows = i == c.swallower;
            // Listeners that do not swallow claim in every case; just the swallower may decline,
            // when swallowerClaims is false.
            listeners.push_back(makeListener("L" + std::to_string(i), !swallows || c.swallowerClaims, swallows));
        }
        dispatcher->addEventListenerWithFixedPriority(listeners[0], -1);
        dispatcher->addEventListenerWithSceneGraphPriority(listeners[1], top);
        dispatcher->addEventListenerWithSceneGraphPriority(listeners[2], bottom);
        dispatcher->addEventListenerWithFixedPriority(listeners[3], 1);

        testsupport::touchDown({5.f, 5.f});
        testsupport::touchMove({6.f, 6.f});
        testsupport::touchUp({7.f, 7.f});
        EXPECT_EQ(phase("began"), c.began);
        // Moves go to the claimants, as ends do, so both are compared with the same list.
        EXPECT_EQ(phase("moved"), c.ended);
        EXPECT_EQ(phase("ended"), c.ended);
        top->removeFromParent();
        bottom->removeFromParent();
    }
}

// Tracks two fingers at once to show that a claim is held for one touch and not for the listener
// as a whole.
TEST_F(EventDispatcherTest, OnlyClaimantsFollowATouchWithItsLocations) {
    // "left" claims touches that begin in the left half only; "all" claims every touch.
    std::vector<std::pair<int, Vec2>> leftMoves;
    auto* left = EventListenerTouchOneByOne::create();
    // 512 is half of the 1024 design width. The test is made at the beginning of a touch, so where
    // the finger goes later does not change who follows it.
    left->onTouchBegan = [](Touch* touch, Event*) { return touch->getLocation().x < 512.f; };
    left->onTouchMoved = [&](Touch* touch, Event*) { leftMoves.push_back({touch->getID(), touch->getLocation()}); };
    left->onTouchEnded = [&](Touch* touch, Event*) { log.push_back("left:ended " + std::to_string(touch->getID())); };
    std::vector<int> allMoves;
    auto* all = EventListenerTouchOneByOne::create();
    all->onTouchBegan = [](Touch*, Event*) { return true; };
    all->onTouchMoved = [&](Touch* touch, Event*) { allMoves.push_back(touch->getID()); };
    all->onTouchEnded = [&](Touch* touch, Event*) { log.push_back("all:ended " + std::to_string(touch->getID())); };
    dispatcher->addEventListenerWithFixedPriority(left, -1);
    dispatcher->addEventListenerWithFixedPriority(all, 1);

    testsupport::touchDown({100.f, 200.f}, 1);
    testsupport::touchDown({900.f, 200.f}, 2);
    testsupport::touchMove({110.f, 220.f}, 1);
    testsupport::touchMove({800.f, 220.f}, 2);
    // A finger that began on the right and moves left stays unclaimed by "left".
    testsupport::touchMove({300.f, 220.f}, 2);
    testsupport::touchUp({120.f, 230.f}, 1);
    testsupport::touchUp({300.f, 230.f}, 2);

    // Finger 1 moved once. Finger 2 passed x = 300, inside the left half, but it began at x = 900
    // and was declined there, so it adds nothing.
    ASSERT_EQ(leftMoves.size(), 1u);
    EXPECT_EQ(leftMoves[0].first, 1);
    EXPECT_EQ(leftMoves[0].second, Vec2(110.f, 220.f));
    EXPECT_EQ(allMoves, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(log, (Strings{"left:ended 1", "all:ended 1", "all:ended 2"}));

    // Later moves and ends of an ended finger reach nobody.
    log.clear();
    testsupport::touchMove({1.f, 1.f}, 1);
    testsupport::touchUp({1.f, 1.f}, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, TouchCarriesViewAndGlLocations) {
    // A letterboxed frame: design 1024 x 768 shown in 2048 x 2048 pixels leaves bands above and below.
    auto* view = engine::Director::getInstance()->getOpenGLView();
    // The scale is the smaller of 2048 / 1024 = 2 and 2048 / 768, so the design fills the width
    // and takes 768 * 2 = 1536 pixels of the height.
    view->setFrameSize(2048.f, 2048.f);
    struct Seen {
        Vec2 location, previous, start, delta, inView;
    };
    std::vector<Seen> seen;
    // Copies the values during the callback instead of keeping the Touch pointer, because the
    // touch's current and previous locations change with the next event.
    auto record = [&](Touch* touch) {
        seen.push_back({touch->getLocation(), touch->getPreviousLocation(), touch->getStartLocation(),
                        touch->getDelta(), touch->getLocationInView()});
    };
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        record(touch);
        return true;
    };
    listener->onTouchMoved = [&](Touch* touch, Event*) { record(touch); };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);

    testsupport::touchDown({100.f, 200.f});
    testsupport::touchMove({130.f, 160.f});
    ASSERT_EQ(seen.size(), 2u);
    // The location is in design units, while the view location is in pixels: x is 100 * 2 = 200
    // and y is 2048 - 256 - 400 = 1392.
    EXPECT_EQ(seen[0].location, Vec2(100.f, 200.f));
    EXPECT_EQ(seen[0].delta, Vec2(0.f, 0.f));
    // Scale 2, band of (2048 - 1536) / 2 = 256 pixels; y runs down from the top.
    EXPECT_EQ(seen[0].inView, Vec2(200.f, 2048.f - 256.f - 400.f));
    EXPECT_EQ(seen[1].location, Vec2(130.f, 160.f));
    EXPECT_EQ(seen[1].previous, Vec2(100.f, 200.f));
    EXPECT_EQ(seen[1].start, Vec2(100.f, 200.f));
    // The delta is the location minus the previous one: 130 - 100 = 30 and 160 - 200 = -40.
    EXPECT_EQ(seen[1].delta, Vec2(30.f, -40.f));
    testsupport::touchUp({130.f, 160.f});
}

// Each case blocks delivery in one way, checks that touch, key and custom events all stay silent,
// then lifts the block and expects all three again. That second half shows that the listeners were
// held back and not removed.
TEST_F(EventDispatcherTest, HiddenStoppedPausedOrDisabledListenersGetNothing) {
    struct Case {
        const char* name;
        std::function<void(Node* node, Node* parent, const std::vector<engine::EventListener*>& listeners)> apply;
        std::function<void(Node* node, Node* parent, const std::vector<engine::EventListener*>& listeners)> undo;
    };
    const std::vector<Case> cases = {
        {"node hidden", [](Node* n, Node*, const auto&) { n->setVisible(false); },
         [](Node* n, Node*, const auto&) { n->setVisible(true); }},
        {"ancestor hidden", [](Node*, Node* p, const auto&) { p->setVisible(false); },
         [](Node*, Node* p, const auto&) { p->setVisible(true); }},
        {"out of the running tree",
         [](Node*, Node* p, const auto&) {
             // After the first frame the scene holds the parent, so without this retain the
             // removal would destroy it before undo can add it back.
             p->retain();
             p->removeFromParentAndCleanup(false);
         },
         [this](Node*, Node* p, const auto&) {
             scene->addChild(p);
             p->release();
         }},
        {"node paused", [](Node* n, Node*, const auto&) { n->pause(); },
         [](Node* n, Node*, const auto&) { n->resume(); }},
        {"listeners disabled",
         [](Node*, Node*, const auto& ls) {
             for (auto* l : ls) l->setEnabled(false);
         },
         [](Node*, Node*, const auto& ls) {
             for (auto* l : ls) l->setEnabled(true);
         }},
        {"dispatcher disabled", [this](Node*, Node*, const auto&) { dispatcher->setEnabled(false); },
         [this](Node*, Node*, const auto&) { dispatcher->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Node* parent = addNode(scene, 0);
        Node* node = addNode(parent, 0);
        auto* touches = makeListener("node");
        auto* keys = engine::EventListenerKeyboard::create();
        // Just the release is handled, so one press of the back key leaves a single "node:key"
        // entry.
        keys->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { log.push_back("node:key"); };
        auto* ping =
            engine::EventListenerCustom::create("ping", [this](engine::EventCustom*) { log.push_back("node:ping"); });
        // Held as base pointers so that one loop can register, disable and enable all three kinds.
        const std::vector<engine::EventListener*> listeners = {touches, keys, ping};
        for (auto* listener : listeners) dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        harness.step();

        c.apply(node, parent, listeners);
        testsupport::tap({10.f, 10.f});
        testsupport::pressBack();
        dispatcher->dispatchCustomEvent("ping");
        // The message is evaluated on failure alone, when the log has at least one entry, so
        // front() is not called on an empty vector.
        EXPECT_TRUE(log.empty()) << log.front();

        c.undo(node, parent, listeners);
        testsupport::tap({10.f, 10.f});
        testsupport::pressBack();
        dispatcher->dispatchCustomEvent("ping");
        EXPECT_EQ(log, (Strings{"node:began", "node:ended", "node:key", "node:ping"}));
        // Drops the branch with its three listeners. If they stayed, the next case would log their
        // entries twice.
        parent->removeFromParent();
    }
}

// Registers on a node that is not yet in the running scene: the first tap must find the listener
// silent, and adding the node to the scene is enough to wake it.
TEST_F(EventDispatcherTest, ListenerAddedBeforeItsNodeEntersStartsPaused) {
    Node* node = Node::create();
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("node"), node);
    testsupport::tap({1.f, 1.f});
    EXPECT_TRUE(log.empty());
    scene->addChild(node);
    testsupport::tap({1.f, 1.f});
    EXPECT_EQ(log, (Strings{"node:began", "node:ended"}));
}

// Disabling a listener in the middle of a touch leaves its claim in place until the touch ends.
// The claim must then go even though no ended callback is delivered.
TEST_F(EventDispatcherTest, DisabledClaimantGetsNothingAndLosesItsClaimWhenTheTouchEnds) {
    Touch* claimed = nullptr;
    auto* listener = makeListener("l");
    // Replaces the helper's callback to get hold of the Touch, which hasClaimedTouch needs as its
    // argument.
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        log.push_back("l:began");
        claimed = touch;
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    testsupport::touchDown({1.f, 1.f});
    ASSERT_TRUE(listener->hasClaimedTouch(claimed));
    listener->setEnabled(false);
    testsupport::touchMove({2.f, 2.f});
    testsupport::touchUp({3.f, 3.f});
    EXPECT_FALSE(listener->hasClaimedTouch(claimed));
    EXPECT_EQ(log, (Strings{"l:began"}));
}

TEST_F(EventDispatcherTest, RemovalDuringDispatchIsSafeAndFinal) {
    Node* node = addNode(scene, 0);
    harness.step();
    auto* second = makeListener("second");
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first:began");
        // second has priority -1 and is still waiting for its turn in this very event, so the
        // removal has to take effect at once and not at the next touch.
        dispatcher->removeEventListener(second);
        // Removing itself destroys nothing while its callback runs.
        dispatcher->removeEventListener(first);
        return true;
    };
    first->onTouchEnded = [&](Touch*, Event*) { log.push_back("first:ended"); };
    dispatcher->addEventListenerWithFixedPriority(first, -2);
    dispatcher->addEventListenerWithFixedPriority(second, -1);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("third"), node);
    testsupport::tap({1.f, 1.f});
    // first returned true but has been removed, so its claim brings no "first:ended". third comes
    // later in the order and is served as usual.
    EXPECT_EQ(log, (Strings{"first:began", "third:began", "third:ended"}));
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchTakesPartFromTheNextEvent) {
    bool added = false;
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("adder:began");
        // The adder is asked again at the second touch; without this flag it would register
        // another "late" listener then.
        if (!added) {
            added = true;
            EXPECT_TRUE(dispatcher->addEventListenerWithFixedPriority(makeListener("late"), 1));
            // The new listener counts at once, although it gets no events before the current one
            // is over.
            EXPECT_EQ(dispatcher->getListenerCount(), 2u);
        }
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(adder, -1);
    testsupport::touchDown({1.f, 1.f});
    testsupport::touchUp({1.f, 1.f});
    // "late" was not asked at the beginning, so it has no claim and misses the end of this touch
    // too, even though that arrives as a separate event. The adder sets no ended callback and so
    // logs nothing there.
    EXPECT_EQ(log, (Strings{"adder:began"}));
    log.clear();
    testsupport::tap({1.f, 1.f});
    EXPECT_EQ(log, (Strings{"adder:began", "late:began", "late:ended"}));
}

// Goes through removal and registration twice within one callback. A listener that was waiting its
// turn at priority 1 must not be called in this event, neither at its old place nor at a new one.
TEST_F(EventDispatcherTest, ListenerRemovedAndAddedAgainInOneDispatchWaitsForTheNext) {
    auto* later = makeListener("later");
    bool done = false;
    auto* juggler = EventListenerTouchOneByOne::create();
    juggler->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("juggler:began");
        if (!done) {
            done = true;
            dispatcher->removeEventListener(later);
            EXPECT_TRUE(dispatcher->addEventListenerWithFixedPriority(later, 2));
            dispatcher->removeEventListener(later);
            EXPECT_TRUE(dispatcher->addEventListenerWithFixedPriority(later, 3));
        }
        // Declining keeps the juggler out of the rest of the touch, so what follows in the log can
        // come from "later" alone.
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(juggler, -1);
    dispatcher->addEventListenerWithFixedPriority(later, 1);
    testsupport::tap({1.f, 1.f});
    EXPECT_EQ(log, (Strings{"juggler:began"}));
    // Two removals and two registrations leave a single entry for "later", at the last priority
    // given, 3.
    EXPECT_EQ(dispatcher->getListenerCount(), 2u);
    EXPECT_EQ(later->getFixedPriority(), 3);
    log.clear();
    testsupport::tap({1.f, 1.f});
    EXPECT_EQ(log, (Strings{"juggler:began", "later:began", "later:ended"}));
}

// The callback destroys the node its own listener hangs on, along with a child whose listener
// would have been next. Delivery must skip the child and still go on to the fixed listener.
TEST_F(EventDispatcherTest, NodeDestroyedByItsOwnListenerIsNotCalledAgain) {
    Node* doomed = addNode(scene, 1);
    Node* doomedChild = addNode(doomed, -1);  // drawn before its parent: asked after it
    harness.step();
    auto* killer = EventListenerTouchOneByOne::create();
    killer->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("killer:began");
        doomed->removeFromParent();  // the last reference: node and child are destroyed now
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(killer, doomed);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("child"), doomedChild);
    dispatcher->addEventListenerWithFixedPriority(makeListener("after"), 1);
    testsupport::tap({1.f, 1.f});
    EXPECT_EQ(log, (Strings{"killer:began", "after:began", "after:ended"}));
    // The listeners of both destroyed nodes are gone from the count, which leaves "after".
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, NodeLosesItsListenersOnDestructionAndOnRequest) {
    Node* parent = addNode(scene, 0);
    Node* child = addNode(parent, 0);
    harness.step();  // the scene holds the only references now
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("p"), parent);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("c"), child);
    dispatcher->addEventListenerWithSceneGraphPriority(engine::EventListenerKeyboard::create(), child);
    EXPECT_EQ(dispatcher->getListenerCount(), 2u) << "a keyboard listener without callbacks is refused";
    // With false, just the parent's own listener goes, so the child's touch listener is the one
    // left.
    dispatcher->removeEventListenersForTarget(parent, false);
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("p"), parent);
    // With true the call goes down the subtree: the parent's new listener and the child's old one
    // are both removed, which takes the count from 2 to 0.
    dispatcher->removeEventListenersForTarget(parent, true);
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);

    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("c"), child);
    parent->removeFromParentAndCleanup(false);  // destroyed without cleanup: the destructor removes
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

// Each refusal must return false and leave the dispatcher as it was, which the count and the
// single delivery at the end confirm.
TEST_F(EventDispatcherTest, RefusedRegistrationsChangeNothing) {
    auto* listener = makeListener("l");
    // Zero is not accepted as a fixed priority; the place between negative and positive belongs to
    // the scene graph listeners.
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(listener, 0));
    EXPECT_FALSE(dispatcher->addEventListenerWithSceneGraphPriority(listener, nullptr));
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(nullptr, 1));
    // A touch listener without onTouchBegan has no way to claim a touch, so it is refused.
    auto* noBegan = EventListenerTouchOneByOne::create();
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(noBegan, 1));
    EXPECT_TRUE(dispatcher->addEventListenerWithFixedPriority(listener, 1));
    // A listener can be registered once at a time. The second attempt neither moves it to priority
    // 2 nor adds a second entry, so the tap below is logged once.
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(listener, 2));
    EXPECT_FALSE(dispatcher->addEventListenerWithSceneGraphPriority(listener, scene));
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    testsupport::tap({1.f, 1.f});
    EXPECT_EQ(log, (Strings{"l:began", "l:ended"}));
}

TEST_F(EventDispatcherTest, StopPropagationEndsDelivery) {
    auto* stopper = EventListenerTouchOneByOne::create();
    stopper->onTouchBegan = [&](Touch*, Event* event) {
        log.push_back("stopper:began");
        event->stopPropagation();
        // Returning false rules out a claim and with it any swallowing, so stopPropagation is the
        // one reason why "after" hears nothing.
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(stopper, -1);
    dispatcher->addEventListenerWithFixedPriority(makeListener("after"), 1);
    testsupport::tap({1.f, 1.f});
    EXPECT_EQ(log, (Strings{"stopper:began"}));
}

// Both callbacks decline the touch, so each one adds exactly one target per tap.
TEST_F(EventDispatcherTest, CurrentTargetIsTheListenersNode) {
    Node* node = addNode(scene, 0);
    std::vector<Node*> targets;
    auto* onNode = EventListenerTouchOneByOne::create();
    onNode->onTouchBegan = [&](Touch*, Event* event) {
        targets.push_back(event->getCurrentTarget());
        return false;
    };
    auto* fixed = EventListenerTouchOneByOne::create();
    fixed->onTouchBegan = [&](Touch*, Event* event) {
        targets.push_back(event->getCurrentTarget());
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(onNode, node);
    dispatcher->addEventListenerWithFixedPriority(fixed, 1);
    testsupport::tap({1.f, 1.f});
    // The scene graph listener comes first and sees its node. The fixed one has no node and must
    // see null, not the target left over from the call before.
    EXPECT_EQ(targets, (std::vector<Node*>{node, nullptr}));
}

// A second down for finger 3 without an up in between means that the end was lost. The claimant
// first gets a cancel for the old touch, so its begins and ends stay paired, and then the new
// touch begins.
TEST_F(EventDispatcherTest, BeginOfAFingerThatNeverEndedCancelsTheOldTouch) {
    dispatcher->addEventListenerWithFixedPriority(makeListener("l"), 1);
    testsupport::touchDown({1.f, 1.f}, 3);
    testsupport::touchDown({2.f, 2.f}, 3);
    testsupport::touchUp({2.f, 2.f}, 3);
    EXPECT_EQ(log, (Strings{"l:began", "l:cancelled", "l:began", "l:ended"}));
}

// "declines" hears the beginning but made no claim, so the cancel passes it by just as an end
// would.
TEST_F(EventDispatcherTest, CancelledTouchGoesToClaimantsOnly) {
    dispatcher->addEventListenerWithFixedPriority(makeListener("claims"), -1);
    dispatcher->addEventListenerWithFixedPriority(makeListener("declines", false), 1);
    testsupport::touchDown({1.f, 1.f});
    testsupport::touchCancel({1.f, 1.f});
    EXPECT_EQ(log, (Strings{"claims:began", "declines:began", "claims:cancelled"}));
}

TEST_F(EventDispatcherTest, BackKeyIsCodeSixAndFollowsTheOrder) {
    // Pins the number itself, so inserting or moving an enumerator ahead of KEY_BACK makes this
    // fail.
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
    Node* node = addNode(scene, 0);
    harness.step();
    auto keyListener = [this](const std::string& name) {
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this, name](EventKeyboard::KeyCode code, Event*) {
            log.push_back(name + ":pressed " + std::to_string(static_cast<int>(code)));
        };
        keys->onKeyReleased = [this, name](EventKeyboard::KeyCode code, Event*) {
            log.push_back(name + ":released " + std::to_string(static_cast<int>(code)));
        };
        return keys;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener("scene"), scene);
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener("node"), node);
    auto* releasedOnly = engine::EventListenerKeyboard::create();
    // With no onKeyPressed set, this listener is passed over for the press. For the release it
    // goes first, because its priority is negative.
    releasedOnly->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { log.push_back("fixed:released"); };
    dispatcher->addEventListenerWithFixedPriority(releasedOnly, -1);
    testsupport::pressBack();
    // Press and release are two events, each delivered in full order. node is a child of the scene
    // at z 0, so it is drawn over the scene and asked before it.
    EXPECT_EQ(log,
              (Strings{"node:pressed 6", "scene:pressed 6", "fixed:released", "node:released 6", "scene:released 6"}));
}

TEST_F(EventDispatcherTest, CustomEventsReachListenersOfTheirNameWithUserData) {
    int payload = 42;
    std::vector<std::pair<std::string, void*>> seen;
    // Both "a" listeners are added without naming a priority and are expected in the order of
    // registration.
    dispatcher->addCustomEventListener("a", [&](engine::EventCustom* e) { seen.push_back({"a1", e->getUserData()}); });
    engine::EventListenerCustom* second = dispatcher->addCustomEventListener("a", [&](engine::EventCustom* e) {
        seen.push_back({"a2", e->getUserData()});
    });
    dispatcher->addCustomEventListener("b", [&](engine::EventCustom* e) { seen.push_back({"b", e->getUserData()}); });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getEventName(), "a");

    dispatcher->dispatchCustomEvent("a", &payload);
    // The pointer arrives unchanged in both calls, so the listeners see the sender's own object.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, void*>>{{"a1", &payload}, {"a2", &payload}}));

    seen.clear();
    dispatcher->removeEventListener(second);
    dispatcher->dispatchCustomEvent("a");
    // Nobody listens to this name, so the call must do nothing and leave seen untouched.
    dispatcher->dispatchCustomEvent("nobody");
    // Without a second argument the user data is null; the pointer from the earlier dispatch must
    // not come back.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, void*>>{{"a1", nullptr}}));

    seen.clear();
    // Clears the remaining "a" listener by name, while "b" goes on receiving its events.
    dispatcher->removeCustomEventListeners("a");
    dispatcher->dispatchCustomEvent("a");
    dispatcher->dispatchCustomEvent("b");
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, void*>>{{"b", nullptr}}));
}

// The running function removes its own registration and then still uses its captures, so it has to
// stay usable until it returns.
TEST_F(EventDispatcherTest, CustomListenerMayRemoveItselfAndReplaceItsFunction) {
    int calls = 0;
    engine::EventListenerCustom* self = nullptr;
    self = dispatcher->addCustomEventListener("once", [&](engine::EventCustom*) {
        ++calls;
        dispatcher->removeCustomEventListeners("once");
        // Re-registering under the same name inside the dispatch waits for the next one.
        dispatcher->addCustomEventListener("once", [&](engine::EventCustom*) { calls += 10; });
    });
    ASSERT_NE(self, nullptr);
    dispatcher->dispatchCustomEvent("once");
    // A result of 11 at this point would mean that the replacement ran within the dispatch that
    // added it.
    EXPECT_EQ(calls, 1);
    dispatcher->dispatchCustomEvent("once");
    // The second dispatch reaches the replacement alone: 1 + 10 = 11. Had the first function run
    // again, calls would be 2 or more before the 10 is added.
    EXPECT_EQ(calls, 11);
}

// Unlike the removal of a single listener, this empties the dispatcher in the middle of an event,
// so "after", which was still to come, is not asked.
TEST_F(EventDispatcherTest, RemoveAllDuringDispatchStopsEveryone) {
    auto* wiper = EventListenerTouchOneByOne::create();
    wiper->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("wiper:began");
        dispatcher->removeAllEventListeners();
        // The claim is returned after the wipe, so the listener that makes it is already gone and
        // no later phase can reach it.
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(wiper, -1);
    dispatcher->addEventListenerWithFixedPriority(makeListener("after"), 1);
    testsupport::tap({1.f, 1.f});
    EXPECT_EQ(log, (Strings{"wiper:began"}));
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

}  // namespace
