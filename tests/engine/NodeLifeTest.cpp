// Life-cycle walks over a node's children when the handlers themselves change the children.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineProbes.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

/// Takes a sibling away when it is cleaned up, as a popup that closes its overlay would.
class SiblingRemover : public probes::LifeNode {
public:
    static SiblingRemover* create(probes::Log log, const std::string& name, Node* sibling) {
        auto* node = make<SiblingRemover>(std::move(log), name);
        node->mSibling = sibling;
        return node;
    }
    void cleanup() override {
        if (mSibling) mSibling->removeFromParentAndCleanup(true);
        mSibling = nullptr;
        LifeNode::cleanup();
    }

private:
    Node* mSibling = nullptr;
};

/// Keeps a sibling it shows and takes it away when it goes, as a tab with its open bubble does.
class SiblingKeeper : public Node {
public:
    explicit SiblingKeeper(Node* sibling) : mSibling(sibling) { mSibling->retain(); }
    ~SiblingKeeper() override {
        mSibling->removeFromParentAndCleanup(true);
        mSibling->release();
    }

private:
    Node* mSibling;
};

TEST(NodeLife, ACleanupThatRemovesASiblingLeavesTheWalkSound) {
    probes::Log log = probes::makeLog();
    testsupport::EngineHarness harness;
    auto* scene = Scene::create();
    harness.runScene(scene);
    auto* parent = Node::create();
    scene->addChild(parent);
    auto* sibling = probes::LifeNode::create(log, "sibling");
    parent->addChild(SiblingRemover::create(log, "remover", sibling));
    parent->addChild(sibling);
    harness.step();  // the pool lets go: the graph alone owns the children
    log->clear();

    parent->removeFromParentAndCleanup(true);
    const Lines lines = *log;
    // The sibling is cleaned and freed once, by its own removal, and never touched after.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sibling:cleanup"), 1);
    auto freed = std::find(lines.begin(), lines.end(), "sibling:~");
    ASSERT_NE(freed, lines.end());
    for (auto it = freed + 1; it != lines.end(); ++it) EXPECT_NE(it->rfind("sibling:", 0), 0u) << *it;
    EXPECT_EQ(lines.back(), "remover:~");
}

TEST(NodeLife, AChildWhoseDestructorRemovesASiblingFreesTheSiblingOnce) {
    probes::Log log = probes::makeLog();
    testsupport::EngineHarness harness;
    harness.runScene(Scene::create());
    auto* parent = Node::create();
    parent->retain();
    auto* sibling = probes::LifeNode::create(log, "sibling");
    auto* keeper = new SiblingKeeper(sibling);
    keeper->autorelease();
    parent->addChild(keeper);
    parent->addChild(sibling);
    harness.step();  // the pool lets go: the parent and the keeper own the sibling
    log->clear();

    parent->release();  // the parent goes with its children, the keeper first
    const Lines lines = *log;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sibling:~"), 1);
    auto freed = std::find(lines.begin(), lines.end(), "sibling:~");
    ASSERT_NE(freed, lines.end());
    for (auto it = freed + 1; it != lines.end(); ++it) EXPECT_NE(it->rfind("sibling:", 0), 0u) << *it;
}

}  // namespace
