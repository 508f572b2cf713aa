// Node geometry: local-to-parent transforms with anchor, scale and clockwise rotation, conversions
// between node and world space, bounding boxes, and the transforms a visit leaves behind.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-3f;

void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

void expectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    expectNear(actual.origin, expected.origin, what + " origin");
    EXPECT_NEAR(actual.size.width, expected.size.width, kEps) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, kEps) << what;
}

struct GeometryCase {
    const char* label;
    Size size;
    Vec2 anchor;
    Vec2 position;
    Vec2 scale;
    float rotation;
    bool ignoreAnchor;
    Vec2 local;  ///< a point in node space...
    Vec2 world;  ///< ...and where it lands
    Rect box;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.label; }

class NodeGeometry : public ::testing::TestWithParam<GeometryCase> {
protected:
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

    expectNear(node->convertToWorldSpace(c.local), c.world, std::string(c.label) + ": to world");
    expectNear(node->convertToNodeSpace(c.world), c.local, std::string(c.label) + ": to node");
    expectNear(node->convertToNodeSpaceAR(c.world), c.local - node->getAnchorPointInPoints(),
               std::string(c.label) + ": to node, from the anchor");
    expectNear(node->getBoundingBox(), c.box, std::string(c.label) + ": bounding box");
    // What a visit computes agrees with the direct computation.
    harness.step();
    expectNear(node->getModelViewTransform().apply(c.local), c.world, std::string(c.label) + ": visit");
}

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
                             std::string name = info.param.label;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

class NodeSpaces : public ::testing::Test {
protected:
    NodeSpaces() {
        scene = Scene::create();
        harness.runScene(scene);
    }
    testsupport::EngineHarness harness;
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
    expectNear(child->convertToWorldSpace(Vec2(5.f, 5.f)), Vec2(130.f, 110.f), "scaled parent");
    parent->setRotation(90.f);
    expectNear(child->convertToWorldSpace(Vec2(5.f, 5.f)), Vec2(110.f, 70.f), "scaled and rotated parent");
    expectNear(child->convertToNodeSpace(Vec2(110.f, 70.f)), Vec2(5.f, 5.f), "back into the child");
}

TEST_F(NodeSpaces, ConversionsRoundTripThroughADeepChain) {
    Node* parent = scene;
    std::vector<Node*> chain;
    for (int i = 0; i < 5; ++i) {
        auto* n = Node::create();
        n->setContentSize(Size(30.f + i, 20.f));
        n->setAnchorPoint(0.1f * i, 1.f - 0.2f * i);
        n->setPosition(13.f * i - 20.f, 7.f * i);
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
        expectNear(leaf->convertToWorldSpaceAR(p), leaf->convertToWorldSpace(p + leaf->getAnchorPointInPoints()),
                   "AR is relative to the anchor");
    }
    // nodeToWorld is the product of the chain's local transforms.
    AffineTransform product = AffineTransform::IDENTITY;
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
    auto* touch = new Touch();
    touch->setTouchInfo(0, 400.f, 1536.f - 200.f);
    expectNear(touch->getLocation(), Vec2(200.f, 100.f), "design location");
    expectNear(node->convertTouchToNodeSpace(touch), Vec2(50.f, 25.f), "node space");
    expectNear(node->convertTouchToNodeSpaceAR(touch), Vec2(0.f, 0.f), "from the anchor");
    touch->release();
}

TEST_F(NodeSpaces, ScaledBoxHelpers) {
    auto* node = Node::create();
    node->setContentSize(Size(100.f, 50.f));
    node->setAnchorPoint(0.5f, 0.5f);
    node->setPosition(200.f, 100.f);
    node->setScale(-2.f, 2.f);
    EXPECT_EQ(node->getScaledContentSize(), Size(200.f, 100.f));
    EXPECT_EQ(node->getHalfScaledSize(), Size(100.f, 50.f));
    EXPECT_EQ(node->getHalfContentSize(), Size(50.f, 25.f));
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
    child->retain();
    child->setPosition(1.f, 2.f);
    left->addChild(child);
    harness.step();
    expectNear(child->getModelViewTransform().apply(Vec2()), Vec2(101.f, 2.f), "first visit");
    left->setPosition(200.f, 0.f);
    harness.step();
    expectNear(child->getModelViewTransform().apply(Vec2()), Vec2(201.f, 2.f), "parent moved");
    child->removeFromParentAndCleanup(false);
    right->addChild(child);
    harness.step();
    expectNear(child->getModelViewTransform().apply(Vec2()), Vec2(1.f, 302.f), "moved to another parent");
    child->setRotation(90.f);
    harness.step();
    expectNear(child->getModelViewTransform().apply(Vec2(10.f, 0.f)), Vec2(1.f, 292.f), "rotated itself");
    child->release();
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
    harness.step();
    // Negative z before the parent, the rest after it; equal z in arrival order.
    EXPECT_LT(b->getVisitOrder(), scene->getVisitOrder());
    EXPECT_LT(scene->getVisitOrder(), d->getVisitOrder());
    EXPECT_LT(d->getVisitOrder(), a->getVisitOrder());
    EXPECT_LT(a->getVisitOrder(), c->getVisitOrder());
}

}  // namespace
