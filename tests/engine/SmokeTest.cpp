/*
 * Checks that a child added under tag 7 is found by that tag.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Node.h"

TEST(EngineSmoke, NodeTree) {
    auto* parent = engine::Node::create();
    auto* child = engine::Node::create();
    parent->addChild(child, 1, 7);
    EXPECT_EQ(parent->getChildByTag(7), child);
    engine::Director::destroyInstance();
}
