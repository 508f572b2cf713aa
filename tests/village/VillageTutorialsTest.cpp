// What the scripted tutorials ask the village to point at: the building tap with its checks, the
// scene change that ends every watcher, the bottom bar's buying hint and the bonus drops.

#include <gtest/gtest.h>

#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/EntityDefinition.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "notifications/PNManager.h"
#include "tests/village/RunningVillageSupport.h"
#include "ui/FingerPointer.h"
#include "village/EntityGraphicalRepresentation.h"
#include "village/MapSlotDefinition.h"

namespace {

// Runs the village as the live scene, asks it for one tutorial hint and then plays the player's
// part with touches, menu activation or bus events. The results are read from callbacks that count
// or list their calls, and from the finger node, which is looked up by its tag on the map sprite.
// Several tests finish by sending a scene change, because that event ends whatever a hint still
// has waiting and would expose a callback that fires once too often.
class VillageTutorialsTest : public villagetest::RunningVillageTest {
protected:
    // Gives the building of the first slot that holds the entity, or null when none does, so
    // callers assert on the result before using it.
    static EntityGraphicalRepresentation* Building(const VillageScene& scene, int entity) {
        for (const auto& [id, slot] : scene.GetSlotsByID())
            if (slot->HasBuilding() && slot->GetCurrentEntityID() == entity) return slot->mpBuilding;
        return nullptr;
    }
    static void SceneChanging() { sendEvent(new VRNEvent("changing", kVRNEventSceneChanging)); }
};

TEST_F(VillageTutorialsTest, BuildingTapCountsOnlyAStillTapOnTheBuilding) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    std::vector<bool> calls;
    scene->TutorialSuggestClickingOnEntity(999999, [&calls](bool tapped) { calls.push_back(tapped); });
    EXPECT_EQ(calls, std::vector<bool>{false}) << "no such building: false at once";

    calls.clear();
    EntityGraphicalRepresentation* building = Building(*scene, 121);
    ASSERT_NE(building, nullptr);
    scene->TutorialSuggestClickingOnEntity(121, [&calls](bool tapped) { calls.push_back(tapped); });
    ASSERT_NE(scene->GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag), nullptr);
    // The box is in the map's own coordinates and stays valid when the map scrolls; only the
    // conversion to world space has to be repeated.
    const engine::Rect box = building->getBoundingBox();
    const engine::Vec2 centre = scene->GetMapSprite()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    // A drag that starts and ends on the building does not count.
    testsupport::touchDown(centre);
    // The finger goes 40 units aside and comes back, so start and end points are the same and only
    // the movement in between can disqualify the touch.
    testsupport::touchMove(centre + engine::Vec2(40.f, 0.f));
    testsupport::touchMove(centre);
    testsupport::touchUp(centre);
    harness.step();
    EXPECT_TRUE(calls.empty());
    harness.runFor(1.f);
    // The drag may have scrolled the map: the building is found again.
    const engine::Vec2 still = scene->GetMapSprite()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    testsupport::tap(still);
    harness.step();
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(scene->GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag), nullptr);
    // The scene-change watcher stays: the next change calls back false.
    SceneChanging();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // The first change used up the watcher, so a second one adds no call.
    SceneChanging();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(VillageTutorialsTest, AReplacedSceneShowsNothingAndNeverCallsBack) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    // The local reference keeps the old scene alive after it has been replaced, which is what
    // allows the hints below to be requested on it.
    harness.runScene(engine::Scene::create());
    harness.step(0.f);
    int calls = 0;
    scene->TutorialSuggestClickingOnEntity(121, [&calls](bool) { ++calls; });
    // In a running scene an unknown id calls back false at once; here even that answer must not
    // come.
    scene->TutorialSuggestClickingOnEntity(999999, [&calls](bool) { ++calls; });
    SceneChanging();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene->GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag), nullptr);
}

TEST_F(VillageTutorialsTest, BuyingHintEndsOnlyWithTheSuggestedEntity) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    int calls = 0;
    scene->TutorialSuggestBuyingEntity(1002, [&calls] { ++calls; });
    EntityDefinition* worker = world.mpConfig->GetEntityDefinition(2012);
    EntityDefinition* tool = world.mpConfig->GetEntityDefinition(1002);
    // Three near misses: another entity, the right entity under the building event, and the tool
    // event with no payload at all, which the handler has to survive.
    sendEvent(new VRNEvent("w", kVRNEventWorkerBoughtGold, new VRNEventData<EntityDefinition*>(worker)));
    sendEvent(new VRNEvent("b", kVRNEventBuildingBoughtGold, new VRNEventData<EntityDefinition*>(tool)));
    sendEvent(new VRNEvent("t", kVRNEventToolBought));
    EXPECT_EQ(calls, 0);
    sendEvent(new VRNEvent("t", kVRNEventToolBought, new VRNEventData<EntityDefinition*>(tool)));
    EXPECT_EQ(calls, 1);
    // The hint was fulfilled by the purchase, so the scene change finds nothing left to call.
    SceneChanging();
    EXPECT_EQ(calls, 1);

    int drops = 0;
    scene->TutorialSuggestCollectingBonusDrop([&drops] { ++drops; });
    EXPECT_EQ(drops, 1) << "no drop on the map: at once";
}

TEST_F(VillageTutorialsTest, PortalIconHintOpensThePortalAndEndsWithTheBooster) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    // The icon menu is found by its type among the map's children; if there were several menus,
    // the last would be taken.
    engine::Menu* icons = nullptr;
    for (engine::Node* child : scene->GetMapSprite()->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) icons = menu;
    ASSERT_NE(icons, nullptr);
    // The atlas is loaded just for this test and removed again on its last line, so that later
    // tests do not find its frames.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
    // Without the icon nothing shows.
    scene->TutorialSuggestOpeningPortalPopup();
    EXPECT_EQ(scene->GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag), nullptr);

    // This item has no callback of its own, so the popup that opens after activation must come
    // from the one the hint put in place.
    engine::MenuItem* portal = engine::MenuItem::create();
    portal->setTag(VillageScene::PORTAL_ICON_TAG);
    portal->setPosition(300.f, 200.f);
    icons->addChild(portal);
    scene->TutorialSuggestOpeningPortalPopup();
    auto* finger = dynamic_cast<FingerPointer*>(scene->GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag));
    ASSERT_NE(finger, nullptr);
    // The icon's position is relative to the menu and the finger's to the map, so the expected
    // point is taken through world space.
    EXPECT_EQ(finger->getPosition(),
              scene->GetMapSprite()->convertToNodeSpace(icons->convertToWorldSpace(portal->getPosition())));
    portal->activate();
    harness.runFor(1.f);
    EXPECT_NE(scene->GetPopupFromStack(kSRPopupTypePortal), nullptr) << "the replaced tap opens the portal";
    sendEvent(new VRNEvent("b", kVRNEventToolsBoosterBought, new VRNEventData<int>(70)));
    EXPECT_EQ(scene->GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag), nullptr);
    scene->RemoveAllPopups();
    harness.runFor(0.5f);
    SceneChanging();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("Atlases/gui.plist");
}

}  // namespace
