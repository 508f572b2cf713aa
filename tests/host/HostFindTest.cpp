// What the script's taps by text and by frame find: the match drawn last, never a hidden one, and
// animation parts where they are drawn.

#include <gtest/gtest.h>

#include "engine/anim/AnimationNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "host/NodeFinder.h"

namespace {

// Goes through the finders on one growing scene: labels by text, then a sprite by its frame name,
// then the parts of an animation.
TEST(HostFind, TheMatchDrawnLastAndVisibleWins) {
    testsupport::EngineHarness harness;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_MainMenu.plist");
    engine::Scene* scene = engine::Scene::create();
    harness.runScene(scene);

    auto* below = engine::Label::createWithSystemFont("Start", "regular", 20.f);
    below->setPosition(100.f, 100.f);
    auto* above = engine::Label::createWithSystemFont("Start", "regular", 20.f);
    above->setPosition(300.f, 200.f);
    auto* hiddenParent = engine::Node::create();
    auto* hidden = engine::Label::createWithSystemFont("Start", "regular", 20.f);
    hidden->setPosition(500.f, 500.f);
    // The label itself stays visible and only its parent is hidden, so the search has to take the
    // ancestors into account.
    hiddenParent->addChild(hidden);
    hiddenParent->setVisible(false);
    // Added in the opposite order to their z values, so a search that went by insertion order
    // would return the label at 100, 100 and fail.
    scene->addChild(above, 2);
    scene->addChild(below, 1);
    scene->addChild(hiddenParent, 3);

    auto found = host::FindLabelShowing(scene, "Start");
    ASSERT_TRUE(found.has_value());
    EXPECT_NEAR(found->x, 300.f, 0.01f) << "z 2 is drawn after z 1; the hidden one does not count";
    EXPECT_NEAR(found->y, 200.f, 0.01f);
    EXPECT_FALSE(host::FindLabelShowing(scene, "Stop").has_value());

    auto* sprite = engine::Sprite::createWithSpriteFrameName("qmp_banner.png");
    sprite->setPosition(40.f, 60.f);
    scene->addChild(sprite);
    found = host::FindFrame(scene, "qmp_banner.png");
    ASSERT_TRUE(found.has_value());
    EXPECT_NEAR(found->x, 40.f, 0.01f);
    // Still in the scene and flagged visible, but with nothing to see, so it must not be found.
    sprite->setOpacity(0);
    EXPECT_FALSE(host::FindFrame(scene, "qmp_banner.png").has_value()) << "fully transparent";

    // The menu animation's two ribbon pieces once its loop plays; before a play nothing is drawn.
    auto* animation = engine::AnimationNode::create("Animations/main_menu_01.sam");
    animation->setPosition(10.f, 20.f);
    scene->addChild(animation);
    EXPECT_FALSE(host::FindFrame(scene, "main_menu_01_309x103.png").has_value());
    animation->playSection("02", true);
    // Advances by no time: the section's first picture is set up without moving on from it.
    animation->update(0.f);
    found = host::FindFrame(scene, "main_menu_01_309x103.png");
    ASSERT_TRUE(found.has_value());
    const auto placements = animation->getPartPlacements("main_menu_01_309x103.png");
    // Two pieces use this frame; the count is asserted because index 1 is read next.
    ASSERT_EQ(placements.size(), 2u);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the piece's centre, also when it
    // is rotated. Corners are in the animation's own coordinates and the finder answers in world
    // ones, hence the conversion.
    const engine::Vec2 middle =
        animation->convertToWorldSpace(engine::Vec2((placements[1].corners[0].x + placements[1].corners[2].x) / 2.f,
                                                    (placements[1].corners[0].y + placements[1].corners[2].y) / 2.f));
    EXPECT_NEAR(found->x, middle.x, 0.01f) << "the second piece, drawn after the first";
    EXPECT_NEAR(found->y, middle.y, 0.01f);
}

}  // namespace
