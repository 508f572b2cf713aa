// The experience drop and the rotating ray, on the sample world's interface atlas.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/TimeTestSupport.h"
#include "core/effects/ExperienceDrop.h"
#include "core/effects/RotatingRay.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using engine::Vec2;

namespace {

// Gives each test a running scene, the interface atlas and a localisation manager. The harness is
// a member, so it exists before the constructor body uses the engine and is destroyed only after
// the destructor body has cleaned up the managers.
class SmallEffectsTest : public ::testing::Test {
protected:
    SmallEffectsTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        LocalisationManager::Create();
        scene = engine::Scene::create();
        harness.runScene(scene);
        // Seeds the drand48 family so that draws made through it repeat on each run. The rise of
        // the drop is still checked as a range, not as one value.
        srand48(7);
    }
    ~SmallEffectsTest() override {
        VRNParticleGenerator::Cleanup();
        // One test has already cleaned this manager up by itself, so the call also has to work
        // when there is no instance left.
        LocalisationManager::Cleanup();
    }

    // Collects the direct children whose dynamic type is T or derives from it, in the order of the
    // child list. Grandchildren are not searched, so the labels of a drop have to be looked up in
    // its container.
    template <typename T>
    static std::vector<T*> childrenOf(engine::Node* node) {
        std::vector<T*> found;
        for (engine::Node* child : node->getChildren())
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        return found;
    }

    testsupport::EngineHarness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(SmallEffectsTest, DropWithoutIconShowsTheNumberCentred) {
    ExperienceDrop* drop = ExperienceDrop::createWithPoints(25, kDropTypeNone, 0.5f);
    ASSERT_NE(drop, nullptr);
    engine::Node* container = drop->GetContainer();
    ASSERT_EQ(drop->getChildren().front(), container);
    auto labels = childrenOf<engine::Label>(container);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_TRUE(childrenOf<engine::Sprite>(container).empty());
    engine::Label* label = labels.front();
    EXPECT_EQ(label->getString(), "+25");
    EXPECT_EQ(label->getSystemFontName(), "bold");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 30.f);
    EXPECT_EQ(label->getShadowColor(), engine::Color4B(0, 0, 0, 140));
    EXPECT_EQ(label->getShadowOffset(), engine::Size(2.f, -2.f));
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // With no icon, nothing is added to the size of the label.
    EXPECT_EQ(container->getContentSize(), label->getContentSize());

    EXPECT_EQ(container->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // The drop is never added to the scene, so these checks see it before any action has run:
    // invisible at scale 0, and at the point from which its rise starts.
    EXPECT_EQ(container->getPosition(), Vec2(30.f, -35.f));
    EXPECT_FLOAT_EQ(container->getScale(), 0.f);
    EXPECT_TRUE(container->isCascadeOpacityEnabled());
}

TEST_F(SmallEffectsTest, DropIconStandsRightOfTheNumber) {
    struct Case {
        DropType type;
        const char* frame;
    };
    for (const Case& c :
         {Case{kDropTypeExperience, "gui_exp_star_01.png"}, Case{kDropTypeInfluence, "gui_influence_02.png"}}) {
        ExperienceDrop* drop = ExperienceDrop::createWithPoints(1250, c.type, 0.f);
        ASSERT_NE(drop, nullptr);
        engine::Node* container = drop->GetContainer();
        auto icons = childrenOf<engine::Sprite>(container);
        ASSERT_EQ(icons.size(), 1u) << c.frame;
        engine::Sprite* icon = icons.front();
        engine::Label* label = childrenOf<engine::Label>(container).front();
        EXPECT_EQ(icon->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->findSpriteFrame(c.frame)) << c.frame;
        EXPECT_EQ(icon->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_LEFT);
        EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_RIGHT);
        // Both nodes stand on the same point. The icon is anchored by its left edge and the label
        // by its right edge, so they meet there without overlapping, whatever the width of the
        // number.
        EXPECT_EQ(icon->getPosition(), label->getPosition());
        // The number ends where the icon begins.
        EXPECT_FLOAT_EQ(label->getBoundingBox().getMaxX(), icon->getBoundingBox().getMinX());
        const engine::Size& labelSize = label->getContentSize();
        // The icon adds 48 points to the width and sets the least height: a label of 60 x 36 would
        // give a container of 108 x 48.
        EXPECT_EQ(container->getContentSize(), engine::Size(labelSize.width + 48.f, std::max(labelSize.height, 48.f)));
    }
}

TEST_F(SmallEffectsTest, DropGrowsRisesFadesAndGoesAfterTwoAndAHalfSeconds) {
    ExperienceDrop* drop = ExperienceDrop::createWithPoints(40, kDropTypeExperience, 0.f);
    ASSERT_NE(drop, nullptr);
    drop->setPosition(300.f, 200.f);
    scene->addChild(drop);
    engine::Node* container = drop->GetContainer();
    auto particles = childrenOf<VRNParticle>(drop);
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles.front()->getLocalZOrder(), ExperienceDrop::kParticleZOrder);
    EXPECT_TRUE(particles.front()->isAutoRemoveOnFinish());

    harness.step();  // the start frame: the first step of an action advances by 0
    harness.runFor(0.5f);
    EXPECT_NEAR(container->getScale(), 1.f, 1e-4f);
    EXPECT_EQ(container->getOpacity(), 255);
    harness.runFor(0.7f);
    // The container starts at y = -35, so adding 35 gives the distance climbed: y = 65 is a rise
    // of 100 and y = 95 a rise of 130. This is read 1.2 s after the start frame.
    const float rise = container->getPosition().y + 35.f;
    EXPECT_GE(rise, 100.f);
    EXPECT_LE(rise, 130.f);
    EXPECT_EQ(container->getPosition().x, 30.f);
    EXPECT_EQ(container->getOpacity(), 0);
    // The fade runs on the container, so the displayed opacity of the label shows that it cascades
    // down to the children.
    EXPECT_EQ(childrenOf<engine::Label>(container).front()->getDisplayedOpacity(), 0);

    // A burst that still runs when the drop's time is up goes with it.
    harness.runFor(1.2f);
    drop->SpawnParticles();
    // The reference keeps the burst alive after the drop has gone, so that it can still be
    // inspected below. It is spawned at 2.4 s, 0.1 s before the drop leaves.
    engine::RefPtr<VRNParticle> late = childrenOf<VRNParticle>(drop).back();
    EXPECT_EQ(drop->getParent(), scene);
    harness.runFor(0.1f);
    EXPECT_TRUE(childrenOf<ExperienceDrop>(scene).empty());
    // Particles are left, so the burst had not finished by itself; it lost its parent because the
    // drop was removed.
    EXPECT_GT(late->getParticleCount(), 0);
    EXPECT_EQ(late->getParent(), nullptr);
}

TEST_F(SmallEffectsTest, DropNeedsTheLocalisationManagerForItsLabel) {
    // The fixture has created the manager, so it is taken away before the drop is built. Creation
    // then fails with nullptr and a log line.
    LocalisationManager::Cleanup();
    testsupport::LogCapture log;
    EXPECT_EQ(ExperienceDrop::createWithPoints(5, kDropTypeNone, 0.f), nullptr);
    EXPECT_TRUE(log.contains("ExperienceDrop::createWithPoints no localisation manager"));
}

TEST_F(SmallEffectsTest, RotatingRayTurnsOnceEverySixteenSeconds) {
    RotatingRay* ray = RotatingRay::create();
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->findSpriteFrame("yellow_ray.png"));
    scene->addChild(ray);
    harness.step();  // the start frame
    harness.runFor(4.f);
    // One turn in 16 s is 22.5 degrees a second: 90 after 4 s, 360 after 16 s and 540 after 24 s,
    // which is 180 once whole turns are taken off.
    EXPECT_NEAR(ray->getRotation(), 90.f, 1e-2f);
    harness.runFor(12.f);
    EXPECT_NEAR(std::fmod(ray->getRotation(), 360.f), 0.f, 1e-2f);
    harness.runFor(8.f);
    EXPECT_NEAR(std::fmod(ray->getRotation(), 360.f), 180.f, 1e-2f);
    // After one and a half turns there is still exactly one action, so the rotation goes on
    // without actions piling up.
    EXPECT_EQ(ray->getNumberOfRunningActions(), 1u);
}

TEST_F(SmallEffectsTest, RotatingRayWithoutItsFrameIsNone) {
    // The fixture has just loaded the atlas, so the frame has to be removed here to make the
    // lookup fail.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("yellow_ray.png");
    testsupport::LogCapture log;
    EXPECT_EQ(RotatingRay::create(), nullptr);
    EXPECT_TRUE(log.contains("yellow_ray.png"));
}

}  // namespace
