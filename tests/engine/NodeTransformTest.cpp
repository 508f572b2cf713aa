// Node geometry: local-to-parent transforms with anchor, scale and clockwise rotation, conversions
// between node and world space, bounding boxes, and the transforms a visit leaves behind.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"

using namespace engine;

namespace {

// Absolute tolerance, not a relative one. The cases use coordinates of up to a few hundred, where
// neighbouring floats lie about 3e-5 apart, so a thousandth leaves room for rounding in sines,
// products and inverses yet still shows a wrong term.
constexpr float kEps = 1e-3f;

// Uses EXPECT rather than ASSERT, so a miss on x still reports y and the calling test goes on. The
// text in what is the way to tell which check failed, since the reported position is in this
// helper.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

void expectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    expectNear(actual.origin, expected.origin, what + " origin");
    EXPECT_NEAR(actual.size.width, expected.size.width, kEps) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, kEps) << what;
}

// Cases are written as plain brace lists, so the order of the fields is part of the format: moving
// a field would shift values into the wrong one, often without a compile error because neighbours
// share a type.
struct GeometryCase {
    const char* label;
    Size size;
    Vec2 anchor;
    Vec2 position;
    Vec2 scale;
    float rotation;
    // When true, position places the node's bottom-left corner instead of its anchor, but scale
    // and rotation still pivot on the anchor. With size 100, anchor 0.5, position 10 and scale 2,
    // the pivot sits at 10 + 50 = 60 and the corner lands at 60 - 50 * 2 = -40.
    bool ignoreAnchor;
    Vec2 local;  ///< a point in node space...
    Vec2 world;  ///< ...and where it lands
    // The upright box around the transformed node, in its parent's space. It can be given in the
    // same numbers as world because the parent is a scene that adds no transform of its own.
    Rect box;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GeometryCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.label; }

class NodeGeometry : public ::testing::TestWithParam<GeometryCase> {
protected:
    // GoogleTest builds a new fixture for each case, so each one runs in its own harness and no
    // node carries over from the case before.
    testsupport::EngineHarness harness;
};

TEST_P(NodeGeometry, MapsPointsAndBoxes) {
    const GeometryCase& c = GetParam();
    auto* scene = Scene::create();
    harness.runScene(scene);
    auto* node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scale.x, c.scale.y);
    node->setRotation(c.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    scene->addChild(node);

    // For the case scaled about its anchor, local (0, 0) lies (-50, -25) from the anchor point
    // (50, 25). Scaling by 2 gives (-100, -50), and adding the position (200, 100) gives (100,
    // 50).
    expectNear(node->convertToWorldSpace(c.local), c.world, std::string(c.label) + ": to world");
    expectNear(node->convertToNodeSpace(c.world), c.local, std::string(c.label) + ": to node");
    // The AR form measures from the anchor instead of the bottom-left corner. In the first
    // quarter-turn case the local point (100, 25) less the anchor point (50, 25) gives (50, 0).
    expectNear(node->convertToNodeSpaceAR(c.world), c.local - node->getAnchorPointInPoints(),
               std::string(c.label) + ": to node, from the anchor");
    expectNear(node->getBoundingBox(), c.box, std::string(c.label) + ": bounding box");
    // What a visit computes agrees with the direct computation.
    harness.step();
    // Has to follow the step: this transform is the one stored by a visit, while the conversions
    // above work without any frame having run.
    expectNear(node->getModelViewTransform().apply(c.local), c.world, std::string(c.label) + ": visit");
}

// A clockwise quarter turn takes an offset (x, y) from the anchor to (y, -x): the right edge's
// (50, 0) becomes (0, -50) and lands at (200, 50). In the last case the anchor point is (10, 10),
// so (40, 20) is offset by (30, 10), scaled to (60, 30), turned to (30, -60) and lands at (130,
// 40). Scale therefore comes before rotation; the other order would give a different point. The
// mirrored case spans 50 - 20 = 30 to 50, and its box keeps a positive width.
INSTANTIATE_TEST_SUITE_P(Cases, NodeGeometry,
                         ::testing::Values(GeometryCase{"anchor in the middle",
                                                        {100.f, 50.f},
                                                        {0.5f, 0.5f},
                                                        {200.f, 100.f},
                                                        {1.f, 1.f},
                                                        0.f,
                                                        false,
                                                        {0.f, 0.f},
                                                        {150.f, 75.f},
                                                        {150.f, 75.f, 100.f, 50.f}},
                                           GeometryCase{"scaled about the anchor",
                                                        {100.f, 50.f},
                                                        {0.5f, 0.5f},
                                                        {200.f, 100.f},
                                                        {2.f, 2.f},
                                                        0.f,
                                                        false,
                                                        {0.f, 0.f},
                                                        {100.f, 50.f},
                                                        {100.f, 50.f, 200.f, 100.f}},
                                           GeometryCase{"rotated a quarter clockwise: right edge points down",
                                                        {100.f, 50.f},
                                                        {0.5f, 0.5f},
                                                        {200.f, 100.f},
                                                        {1.f, 1.f},
                                                        90.f,
                                                        false,
                                                        {100.f, 25.f},
                                                        {200.f, 50.f},
                                                        {175.f, 50.f, 50.f, 100.f}},
                                           GeometryCase{"rotated a quarter clockwise: top edge points right",
                                                        {100.f, 50.f},
                                                        {0.5f, 0.5f},
                                                        {200.f, 100.f},
                                                        {1.f, 1.f},
                                                        90.f,
                                                        false,
                                                        {50.f, 50.f},
                                                        {225.f, 100.f},
                                                        {175.f, 50.f, 50.f, 100.f}},
                                           GeometryCase{"rotated 30 degrees about the bottom-left",
                                                        {10.f, 10.f},
                                                        {0.f, 0.f},
                                                        {0.f, 0.f},
                                                        {1.f, 1.f},
                                                        30.f,
                                                        false,
                                                        {10.f, 0.f},
                                                        {8.660254f, -5.f},
                                                        {0.f, -5.f, 13.660254f, 13.660254f}},
                                           GeometryCase{"mirrored by a negative scale",
                                                        {20.f, 10.f},
                                                        {0.f, 0.f},
                                                        {50.f, 0.f},
                                                        {-1.f, 1.f},
                                                        0.f,
                                                        false,
                                                        {20.f, 0.f},
                                                        {30.f, 0.f},
                                                        {30.f, 0.f, 20.f, 10.f}},
                                           GeometryCase{"anchor ignored for the position",
                                                        {100.f, 100.f},
                                                        {0.5f, 0.5f},
                                                        {10.f, 10.f},
                                                        {1.f, 1.f},
                                                        0.f,
                                                        true,
                                                        {0.f, 0.f},
                                                        {10.f, 10.f},
                                                        {10.f, 10.f, 100.f, 100.f}},
                                           GeometryCase{"anchor ignored, still scaled about it",
                                                        {100.f, 100.f},
                                                        {0.5f, 0.5f},
                                                        {10.f, 10.f},
                                                        {2.f, 2.f},
                                                        0.f,
                                                        true,
                                                        {0.f, 0.f},
                                                        {-40.f, -40.f},
                                                        {-40.f, -40.f, 200.f, 200.f}},
                                           GeometryCase{"scaled unevenly and rotated about an off-centre anchor",
                                                        {40.f, 20.f},
                                                        {0.25f, 0.5f},
                                                        {100.f, 100.f},
                                                        {2.f, 3.f},
                                                        90.f,
                                                        false,
                                                        {40.f, 20.f},
                                                        {130.f, 40.f},
                                                        {70.f, 40.f, 60.f, 80.f}}),
                         [](const ::testing::TestParamInfo<GeometryCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and requires them to be unique within the suite, so two labels must
                             // differ in more than punctuation or spacing.
                             std::string name = info.param.label;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char may hold for non-ASCII text.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Gives each test a running scene with nothing added to it yet. Nodes hung straight under the
// scene have world coordinates equal to their parent-space ones, which keeps the expected numbers
// below short.
class NodeSpaces : public ::testing::Test {
protected:
    // The harness is a member, so it is fully built before this body runs, and the scene can be
    // created and run here.
    NodeSpaces() {
        scene = Scene::create();
        harness.runScene(scene);
    }
    testsupport::EngineHarness harness;
    // A plain pointer: the fixture neither retains nor releases the scene.
    Scene* scene = nullptr;
};

TEST_F(NodeSpaces, ChildrenComposeWithTheirParents) {
    auto* parent = Node::create();
    parent->setPosition(100.f, 100.f);
    parent->setScale(2.f);
    auto* child = Node::create();
    child->setPosition(10.f, 0.f);
    parent->addChild(child);
    scene->addChild(parent);
    // The child's point is (5, 5) + (10, 0) = (15, 5) in the parent, doubled to (30, 10), then
    // moved by (100, 100) to (130, 110).
    expectNear(child->convertToWorldSpace(Vec2(5.f, 5.f)), Vec2(130.f, 110.f), "scaled parent");
    // Turned after a conversion has already been made, so a parent transform kept from that
    // conversion would give the old answer. The offset (30, 10) turns into (10, -30), hence (110,
    // 70).
    parent->setRotation(90.f);
    expectNear(child->convertToWorldSpace(Vec2(5.f, 5.f)), Vec2(110.f, 70.f), "scaled and rotated parent");
    expectNear(child->convertToNodeSpace(Vec2(110.f, 70.f)), Vec2(5.f, 5.f), "back into the child");
}

// Nests five nodes, each with its own anchor, uneven scale and rotation. Uneven scale under
// rotation adds shear to the product, so the way back needs a full affine inverse; undoing a
// single angle and scale would not return the point.
TEST_F(NodeSpaces, ConversionsRoundTripThroughADeepChain) {
    Node* parent = scene;
    std::vector<Node*> chain;
    for (int i = 0; i < 5; ++i) {
        auto* n = Node::create();
        n->setContentSize(Size(30.f + i, 20.f));
        n->setAnchorPoint(0.1f * i, 1.f - 0.2f * i);
        n->setPosition(13.f * i - 20.f, 7.f * i);
        // Nodes at odd depth are mirrored in x, so the chain also covers transforms with a
        // negative determinant. No factor is zero, which keeps each one invertible.
        n->setScale(i % 2 ? -1.5f : 0.75f, 1.25f);
        n->setRotation(37.f * i - 50.f);
        parent->addChild(n);
        chain.push_back(n);
        parent = n;
    }
    Node* leaf = chain.back();
    for (Vec2 p : {Vec2(0.f, 0.f), Vec2(12.5f, -3.f), Vec2(-40.f, 90.f)}) {
        Vec2 world = leaf->convertToWorldSpace(p);
        expectNear(leaf->convertToNodeSpace(world), p, "round trip");
        // The leaf has i = 4, so its size is (34, 20), its anchor (0.4, 0.2) and its anchor point
        // (13.6, 4). Converting p from the anchor must equal converting p plus that offset from
        // the corner.
        expectNear(leaf->convertToWorldSpaceAR(p), leaf->convertToWorldSpace(p + leaf->getAnchorPointInPoints()),
                   "AR is relative to the anchor");
    }
    // nodeToWorld is the product of the chain's local transforms.
    AffineTransform product = AffineTransform::IDENTITY;
    // The outermost node stands on the left and the leaf on the right, so a point passes through
    // the leaf's transform first. The scene is not in the chain, so the match also depends on the
    // scene adding no transform.
    for (Node* n : chain) product = product * n->nodeToParentTransform();
    expectNear(leaf->nodeToWorldTransform().apply(Vec2(3.f, 4.f)), product.apply(Vec2(3.f, 4.f)), "product");
}

TEST_F(NodeSpaces, TouchesConvertFromTheViewIntoTheNode) {
    // The harness's view is 2048 x 1536 pixels showing a 1024 x 768 design: two pixels a point, y down.
    auto* node = Node::create();
    node->setContentSize(Size(100.f, 50.f));
    node->setAnchorPoint(0.5f, 0.5f);
    node->setPosition(200.f, 100.f);
    scene->addChild(node);
    // Created with new and not handed to the pool, so the test holds the reference that the
    // release at the end gives back.
    auto* touch = new Touch();
    // View y runs down from the top: 1536 - 200 is 200 pixels above the bottom edge, which is 100
    // points up, and 400 pixels across is 200 points.
    touch->setTouchInfo(0, 400.f, 1536.f - 200.f);
    expectNear(touch->getLocation(), Vec2(200.f, 100.f), "design location");
    // The node's corner is at (200, 100) - (50, 25) = (150, 75), which leaves (50, 25). The touch
    // lies exactly on the anchor, so the AR form gives zero.
    expectNear(node->convertTouchToNodeSpace(touch), Vec2(50.f, 25.f), "node space");
    expectNear(node->convertTouchToNodeSpaceAR(touch), Vec2(0.f, 0.f), "from the anchor");
    touch->release();
}

TEST_F(NodeSpaces, ScaledBoxHelpers) {
    auto* node = Node::create();
    node->setContentSize(Size(100.f, 50.f));
    node->setAnchorPoint(0.5f, 0.5f);
    node->setPosition(200.f, 100.f);
    // The negative x scale is the point of this test: the sizes below must come out positive, so
    // they use the magnitude of the scale and not its sign.
    node->setScale(-2.f, 2.f);
    EXPECT_EQ(node->getScaledContentSize(), Size(200.f, 100.f));
    EXPECT_EQ(node->getHalfScaledSize(), Size(100.f, 50.f));
    EXPECT_EQ(node->getHalfContentSize(), Size(50.f, 25.f));
    // The relative anchor counts across the scaled box, not along the mirrored axis: x is 200 + (1
    // - 0.5) * 200 = 300 and y is 100 + (1 - 0.5) * 100 = 150. If the mirroring were applied, the
    // right side would come out at 100.
    expectNear(node->getPointAtRelativeAnchor(Vec2(1.f, 1.f)), Vec2(300.f, 150.f), "top right");
    expectNear(node->getPointAtRelativeAnchor(Vec2(0.f, 0.f)), Vec2(100.f, 50.f), "bottom left");
}

// A visit reuses world transforms that did not change; moving a parent or the node itself, or moving
// the node to another parent, must still refresh them.
TEST_F(NodeSpaces, VisitsRefreshWorldTransformsThatChanged) {
    auto* left = Node::create();
    auto* right = Node::create();
    left->setPosition(100.f, 0.f);
    right->setPosition(0.f, 300.f);
    scene->addChild(left);
    scene->addChild(right);
    auto* child = Node::create();
    // Once the pool has let go, the parent's reference would be the last one, and removing the
    // child from left would free it before right could take it.
    child->retain();
    child->setPosition(1.f, 2.f);
    left->addChild(child);
    harness.step();
    // Applying the transform to the origin reads out its translation alone: 100 + 1 and 0 + 2.
    expectNear(child->getModelViewTransform().apply(Vec2()), Vec2(101.f, 2.f), "first visit");
    left->setPosition(200.f, 0.f);
    harness.step();
    expectNear(child->getModelViewTransform().apply(Vec2()), Vec2(201.f, 2.f), "parent moved");
    child->removeFromParentAndCleanup(false);
    right->addChild(child);
    harness.step();
    // Nothing in the child's own position, scale or rotation changed here, just the parent it
    // hangs under. A refresh driven by the child's own setters alone would leave (201, 2).
    expectNear(child->getModelViewTransform().apply(Vec2()), Vec2(1.f, 302.f), "moved to another parent");
    child->setRotation(90.f);
    harness.step();
    // The node's origin does not move when it turns, so a point off the origin is needed to see
    // the change: (10, 0) turns to (0, -10), giving (1, 302 - 10).
    expectNear(child->getModelViewTransform().apply(Vec2(10.f, 0.f)), Vec2(1.f, 292.f), "rotated itself");
    child->release();
}

// A move alone recomputes only the transform's translation: after any earlier change, a node moved
// once its transform was taken must hold exactly the transform of a node set up at its new place.
TEST_F(NodeSpaces, AMoveAfterAnyChangeLeavesExactlyTheTransformOfANodeMadeThere) {
    // Declared at test scope because a setup passes its address to nodes: it outlives each use of
    // them in the loops below.
    const AffineTransform extra{1.f, 0.2f, 0.f, 1.f, 7.f, -3.f};
    // The same apply is run on the moved node and on the fresh one, so the two differ in history
    // and not in settings.
    struct Setup {
        const char* what;
        std::function<void(Node*)> apply;
    };
    // One change each: every one but a move must reach the rotation and scale part.
    const std::vector<Setup> setups = {
        {"rotated", [](Node* n) { n->setRotation(33.f); }},
        {"rotation-skewed", [](Node* n) { n->setRotationSkewY(40.f); }},
        {"scaled", [](Node* n) { n->setScale(1.5f, 0.5f); }},
        {"skewed", [](Node* n) { n->setSkewX(12.f); }},
        {"anchor ignored", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
        {"re-anchored", [](Node* n) { n->setAnchorPoint(1.f, 0.f); }},
        {"resized", [](Node* n) { n->setContentSize(Size(8.f, 50.f)); }},
        {"with an additional transform", [&](Node* n) { n->setAdditionalTransform(&extra); }},
    };
    const Vec2 from(5.f, 6.f), to(-41.5f, 120.25f);
    // Both nodes start from the same size, off-centre anchor and rotation, so the offset from the
    // anchor is not zero and a move that dropped it would show.
    auto make = [](const Vec2& at) {
        Node* n = Node::create();
        n->setContentSize(Size(30.f, 20.f));
        n->setAnchorPoint(0.25f, 0.75f);
        n->setRotation(-7.f);
        n->setPosition(at);
        return n;
    };
    for (const Setup& setup : setups) {
        // The change made before the transform is first taken, or between that and the move.
        for (bool changeAfterFirstTransform : {false, true}) {
            const std::string what =
                std::string(setup.what) + (changeAfterFirstTransform ? ", changed after a transform" : "");
            Node* moved = make(from);
            if (!changeAfterFirstTransform) setup.apply(moved);
            // The result is dropped on purpose. The call makes the node compute its transform now,
            // so that what follows acts on a node whose transform was already taken.
            moved->nodeToParentTransform();
            if (changeAfterFirstTransform) setup.apply(moved);
            // Goes by way of the origin, with the transform taken there too, so the final one
            // follows two moves. The result must depend on the last position alone, with no
            // rounding picked up on the way.
            moved->setPosition(Vec2(0.f, 0.f));
            moved->nodeToParentTransform();
            moved->setPosition(to);
            Node* fresh = make(to);
            // No transform has been taken from this node yet, so its first one is computed from
            // the complete settings and serves as the reference.
            setup.apply(fresh);
            const AffineTransform& a = moved->nodeToParentTransform();
            const AffineTransform& b = fresh->nodeToParentTransform();
            // Compared for equality, without kEps, because a move must give the same floats as a
            // full computation. Putting the six values in vectors shows them together when one
            // differs.
            EXPECT_EQ(std::vector<float>({a.a, a.b, a.c, a.d, a.tx, a.ty}),
                      std::vector<float>({b.a, b.b, b.c, b.d, b.tx, b.ty}))
                << what;
        }
    }
}

TEST_F(NodeSpaces, VisitOrderFollowsZThenArrival) {
    auto* a = Node::create();
    auto* b = Node::create();
    auto* c = Node::create();
    auto* d = Node::create();
    scene->addChild(a, 1);
    scene->addChild(b, -1);
    scene->addChild(c, 1);
    scene->addChild(d, 0);
    // The visit orders are read after this frame, since the visit is what numbers the nodes. The
    // expected sequence is b, scene, d, a, c.
    harness.step();
    // Negative z before the parent, the rest after it; equal z in arrival order.
    EXPECT_LT(b->getVisitOrder(), scene->getVisitOrder());
    EXPECT_LT(scene->getVisitOrder(), d->getVisitOrder());
    EXPECT_LT(d->getVisitOrder(), a->getVisitOrder());
    EXPECT_LT(a->getVisitOrder(), c->getVisitOrder());
}

// Headless frames skip the visits of subtrees where nothing changed. Whatever changed, a frame must
// leave every node the world transform and the visit order that visiting every node gives.
struct SettledWorld {
    // A scene of three branches, each a node with two children and a grandchild under the first.
    SettledWorld() {
        scene = Scene::create();
        harness.runScene(scene);
        for (int b = 0; b < 3; ++b) {
            // The branches get z 0, -1 and 2, so the middle one is visited before the scene and
            // the others after it. A change in the middle branch can thus shift the numbers of the
            // scene and of both other branches.
            Node* branch = add(scene, 10.f * b, 5.f, b == 1 ? -1 : b);
            for (int c = 0; c < 2; ++c) {
                Node* child = add(branch, 3.f + c, 7.f * c, c);
                if (c == 0) add(child, 1.f, 2.f, 0);
            }
        }
        // Lets the tree stand still for some frames, so that a test's change arrives when subtrees
        // are already being skipped and not while the tree is still new.
        for (int i = 0; i < 3; ++i) harness.step();
    }
    Node* add(Node* parent, float x, float y, int z) {
        Node* node = Node::create();
        node->setPosition(x, y);
        // The size is read before the node is pushed, so the nodes are turned by 0, 5, 10 and so
        // on up to 55 degrees. Different angles make a transform taken from the wrong node
        // visible.
        node->setRotation(5.f * static_cast<float>(nodes.size()));
        node->setContentSize(Size(4.f, 4.f));
        node->setAnchorPoint(0.25f, 0.5f);
        parent->addChild(node, z);
        nodes.push_back(node);
        return node;
    }
    /// The visit order of every shown node as a walk of the whole tree counts it.
    static void countOrders(Node* node, unsigned int& counter, std::vector<std::pair<Node*, unsigned int>>& out) {
        // A hidden node takes no number and neither does anything below it, so the nodes after it
        // move up.
        if (!node->isVisible()) return;
        const auto& children = node->getChildren();
        size_t i = 0;
        // Relies on the children being sorted by z: the loop stops at the first one that is not
        // negative, and the loop below goes on from the same index. In the untouched tree the
        // middle branch takes 1 to 4, the scene 5, the first branch 6 to 9 and the last 10 to 13.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) countOrders(children[i], counter, out);
        out.emplace_back(node, ++counter);
        for (; i < children.size(); ++i) countOrders(children[i], counter, out);
    }
    void expectAsAWholeWalk(const std::string& what) {
        unsigned int counter = 0;
        std::vector<std::pair<Node*, unsigned int>> orders;
        // Walks from the scene and not over the nodes list, so children that were added are
        // included and removed ones are not touched.
        countOrders(scene, counter, orders);
        for (const auto& [node, order] : orders) {
            EXPECT_EQ(node->getVisitOrder(), order) << what;
            // The first transform is what visits stored in the node; the second is worked out from
            // the node and its ancestors. A subtree skipped wrongly would show as a difference
            // between them.
            const AffineTransform seen = node->getModelViewTransform(), world = node->nodeToWorldTransform();
            // The origin checks the translation alone; the second point brings in rotation, scale
            // and skew.
            for (Vec2 p : {Vec2(0.f, 0.f), Vec2(3.f, -2.f)})
                expectNear(seen.apply(p), world.apply(p), what + ": world transform");
        }
    }
    testsupport::EngineHarness harness;
    Scene* scene = nullptr;
    // Holds raw pointers without a reference of its own. Branch b starts at index 4 * b, so
    // nodes[4] is the branch with negative z, nodes[6] its grandchild and nodes[9] the first child
    // of the last branch.
    std::vector<Node*> nodes;  ///< branch, child, grandchild, child; for each branch
};

TEST(NodeSettled, FramesAfterAChangeLeaveWhatAWholeWalkWould) {
    struct Change {
        const char* what;
        std::function<void(std::vector<Node*>&)> apply;
    };
    // Some entries alter the count as well as a transform: hiding, adding or removing a child
    // renumbers the nodes visited later, and z -5 puts nodes[9] ahead of its parent. The last two
    // visit a branch outside a frame, one of them under a foreign parent transform, and the next
    // frame must replace whatever that left behind.
    const Change changes[] = {
        {"a grandchild moves", [](std::vector<Node*>& n) { n[2]->setPosition(9.f, 9.f); }},
        {"a branch turns", [](std::vector<Node*>& n) { n[4]->setRotation(33.f); }},
        {"a child scales", [](std::vector<Node*>& n) { n[5]->setScale(2.f, 0.5f); }},
        {"a branch skews", [](std::vector<Node*>& n) { n[8]->setSkewX(10.f); }},
        {"an anchor moves", [](std::vector<Node*>& n) { n[1]->setAnchorPoint(1.f, 1.f); }},
        {"a size changes", [](std::vector<Node*>& n) { n[6]->setContentSize(Size(40.f, 2.f)); }},
        {"a child is hidden", [](std::vector<Node*>& n) { n[1]->setVisible(false); }},
        {"a hidden child is shown again",
         [](std::vector<Node*>& n) {
             n[5]->setVisible(false);
             // Runs a frame while the child is hidden, through the director because the lambda
             // receives the nodes and not the harness. The move then happens while the child is
             // out of the walk, and showing it again must still bring the new position in.
             Director::getInstance()->mainLoop(1.f / 60.f);
             n[5]->setPosition(-4.f, 1.f);
             n[5]->setVisible(true);
         }},
        {"a leaf gains a child", [](std::vector<Node*>& n) { n[3]->addChild(Node::create(), -1); }},
        {"a child goes", [](std::vector<Node*>& n) { n[7]->removeFromParent(); }},
        {"a child goes before its parent", [](std::vector<Node*>& n) { n[9]->setLocalZOrder(-5); }},
        {"a branch is drawn into a texture's space",
         [](std::vector<Node*>& n) { n[4]->visit(nullptr, AffineTransform::translation(500.f, 0.f), true); }},
        {"a branch's transforms are brought up to date", [](std::vector<Node*>& n) { n[8]->visit(); }},
    };
    for (const Change& change : changes) {
        // A new world for each change, so the changes do not add up and the indices keep their
        // meaning.
        SettledWorld world;
        // Checks the starting state first, so that a failure afterwards can be put down to the
        // change.
        world.expectAsAWholeWalk(std::string(change.what) + ", before");
        change.apply(world.nodes);
        // The first frame has to take the change in; the second, where nothing is new and skipping
        // may resume, has to keep the result.
        for (int i = 0; i < 2; ++i) {
            world.harness.step();
            world.expectAsAWholeWalk(std::string(change.what) + ", frame " + std::to_string(i + 1));
        }
    }
}

// A node whose draw does work without a renderer, deep in a tree that otherwise stands still.
class BusyDraw : public Node {
public:
    int draws = 0;
    // Counts calls without using the renderer, so it works in a headless frame, where skipping
    // this node's subtree would lose a call.
    void draw(Renderer*, const AffineTransform&) override { ++draws; }
};

TEST(NodeSettled, ADrawThatWorksWithoutARendererRunsEveryFrame) {
    SettledWorld world;
    auto* busy = new BusyDraw();
    busy->autorelease();
    world.nodes[2]->addChild(busy);
    // Takes the new child into the tree before the baseline is read, so the frames counted below
    // are ones in which nothing changed.
    world.harness.step();
    const int before = busy->draws;
    for (int i = 0; i < 5; ++i) world.harness.step();
    // An exact count: a skipped frame would give less, and a node drawn twice in one frame would
    // give more.
    EXPECT_EQ(busy->draws, before + 5);
    // And after a node beside it moved.
    world.nodes[3]->setPosition(1.f, 1.f);
    // The moved node is in the same branch as the busy one, so that branch is now walked for two
    // reasons. The draw must still run once, not twice.
    world.harness.step();
    EXPECT_EQ(busy->draws, before + 6);
}

// A label lays its text out in its visit: settled or not, the frame after its text or the fonts
// change must give it the box, and so the transform, of its new layout.
TEST(NodeSettled, ALabelLaysItsTextOutAgainInATreeStandingStill) {
    struct Change {
        const char* what;
        std::function<void(Label*)> apply;
    };
    // A copy of the current path, taken because the font table is static and outlives each world
    // made below.
    const std::string regular = FontCache::getFontPath("regular");
    // The last change does not touch the label or any other node, so the label has to notice it
    // through the font cache in a tree that otherwise has no reason to be visited.
    const Change changes[] = {
        {"its text changes", [](Label* label) { label->setString("a much longer line of text"); }},
        {"its size changes", [](Label* label) { label->setSystemFontSize(30.f); }},
        {"the fonts change",
         [](Label*) { FontCache::setFontPath("regular", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"); }},
    };
    for (const Change& change : changes) {
        SettledWorld world;
        Label* label = Label::createWithSystemFont("Wide", "regular", 16.f);
        world.nodes[2]->addChild(label);
        world.nodes.push_back(label);
        // Lets the label's first layout settle, so the later change meets a tree that stands
        // still.
        for (int i = 0; i < 3; ++i) world.harness.step();
        const float before = label->getModelViewTransform().tx;
        change.apply(label);
        world.harness.step();
        world.expectAsAWholeWalk(change.what);
        // Needed besides the walk check above: if the new layout were missed, the stored and the
        // computed transform could still agree on the old box. A changed translation shows that
        // the text was really laid out again.
        EXPECT_NE(label->getModelViewTransform().tx, before) << change.what;
        // Puts the path back for the next change, and for later tests in the same process, which
        // would otherwise measure text with the other font.
        FontCache::setFontPath("regular", regular);
    }
}

}  // namespace
