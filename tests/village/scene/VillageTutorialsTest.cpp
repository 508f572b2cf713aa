// What the scripted tutorials ask the village to point at: the building tap with its checks, the
// scene change that ends every watcher, the bottom bar's buying hint, the bonus drops, the fields
// hint that waits for nothing left to buy and the swipe hint.

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/EntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "notifications/NotificationEvents.h"
#include "notifications/PNManager.h"
#include "tests/village/RunningVillageSupport.h"
#include "ui/FingerPointer.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"

namespace {

class VillageTutorialsTest : public villagetest::RunningVillageTest {
protected:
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
    const engine::Rect box = building->getBoundingBox();
    const engine::Vec2 centre = scene->GetMapSprite()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    // A drag that starts and ends on the building does not count.
    testsupport::touchDown(centre);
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
    SceneChanging();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(VillageTutorialsTest, AReplacedSceneShowsNothingAndNeverCallsBack) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    harness.runScene(engine::Scene::create());
    harness.step(0.f);
    int calls = 0;
    scene->TutorialSuggestClickingOnEntity(121, [&calls](bool) { ++calls; });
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
    sendEvent(new VRNEvent("w", kVRNEventWorkerBoughtGold, new VRNEventData<EntityDefinition*>(worker)));
    sendEvent(new VRNEvent("b", kVRNEventBuildingBoughtGold, new VRNEventData<EntityDefinition*>(tool)));
    sendEvent(new VRNEvent("t", kVRNEventToolBought));
    EXPECT_EQ(calls, 0);
    sendEvent(new VRNEvent("t", kVRNEventToolBought, new VRNEventData<EntityDefinition*>(tool)));
    EXPECT_EQ(calls, 1);
    SceneChanging();
    EXPECT_EQ(calls, 1);

    int drops = 0;
    scene->TutorialSuggestCollectingBonusDrop([&drops] { ++drops; });
    EXPECT_EQ(drops, 1) << "no drop on the map: at once";
}

TEST_F(VillageTutorialsTest, PortalIconHintOpensThePortalAndEndsWithTheBooster) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    engine::Menu* icons = nullptr;
    for (engine::Node* child : scene->GetMapSprite()->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) icons = menu;
    ASSERT_NE(icons, nullptr);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
    // Without the icon nothing shows.
    scene->TutorialSuggestOpeningPortalPopup();
    EXPECT_EQ(scene->GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag), nullptr);

    engine::MenuItem* portal = engine::MenuItem::create();
    portal->setTag(VillageScene::PORTAL_ICON_TAG);
    portal->setPosition(300.f, 200.f);
    icons->addChild(portal);
    scene->TutorialSuggestOpeningPortalPopup();
    auto* finger = dynamic_cast<FingerPointer*>(scene->GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag));
    ASSERT_NE(finger, nullptr);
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

TEST_F(VillageTutorialsTest, FieldsHintShowsOnlyWhileNothingCanBeBoughtAndCallsBackAtTheSceneChange) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    VillageDefinition* village = scene->GetCurrentVillageDefinition();
    ASSERT_EQ(village->GetNumberOfANYEntitiesThatCanBeBuilt(), 0);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
    // The farm icon, as the village shows it once its field is open.
    engine::Menu* icons = nullptr;
    for (engine::Node* child : scene->GetMapSprite()->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) icons = menu;
    ASSERT_NE(icons, nullptr);
    auto* icon = dynamic_cast<engine::MenuItem*>(icons->getChildByTag(VillageScene::FIELD_ICON_TAG));
    if (!icon) {
        icon = engine::MenuItem::create();
        icon->setTag(VillageScene::FIELD_ICON_TAG);
        icon->setPosition(300.f, 200.f);
        icons->addChild(icon);
    }
    int calls = 0;
    scene->TutorialSuggestEnteringFields([&calls] { ++calls; });
    auto* finger = dynamic_cast<FingerPointer*>(scene->GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag));
    ASSERT_NE(finger, nullptr);
    harness.runFor(0.5f);
    EXPECT_EQ(finger->getOpacity(), 255) << "nothing to buy: shown";
    // Opens the field through the replaced tap, then closes it; the pointer's opacity while open and after.
    auto openAndClose = [&] {
        icon->activate();
        harness.runFor(1.f);
        EXPECT_NE(scene->GetPopupFromStack(kSRPopupTypeEnterField), nullptr) << "the replaced tap opens the field";
        const int whileOpen = finger->getOpacity();
        scene->RemoveAllPopups();
        harness.runFor(1.f);
        return std::pair<int, int>(whileOpen, finger->getOpacity());
    };
    EXPECT_EQ(openAndClose(), (std::pair<int, int>(0, 255)));

    // A worker bought: a closed popup no longer brings it in, until the notifications are done. The
    // gate stays closed meanwhile, so that the worker's notice waits in the queue; the field cannot
    // open while it waits, so a popup's opening and end are announced by hand.
    scene->SetCanShowNotifications(false);
    sendEvent(new VRNEvent("w", kVRNEventWorkerBoughtGold,
                           new VRNEventData<EntityDefinition*>(world.mpConfig->GetEntityDefinition(2012))));
    sendEvent(new VRNEventCreateWorkerBoughtNotification(kWorkerBoughtFreeWorker, 2012, 0, 0, 0, nullptr));
    EXPECT_FALSE(PNManager::GetInstance()->IsNotificationQueueFinished());
    sendEvent(new VRNEvent("o", kVRNEventPopupWillOpen));
    harness.runFor(1.f);
    sendEvent(new VRNEvent("d", kVRNEventPopupDestroyed));
    harness.runFor(1.f);
    EXPECT_EQ(finger->getOpacity(), 0);
    scene->SetCanShowNotifications(true);
    // The worker's notice leaves after 1.7 s; a challenge the hire completes (which one is drawn
    // depends on the run) then shows its notice, which claims by itself and sinks within 2.1 s.
    harness.runFor(4.2f);
    EXPECT_TRUE(PNManager::GetInstance()->IsNotificationQueueFinished());
    EXPECT_EQ(finger->getOpacity(), 255);

    // Grain and the level for a cottage: the level up hides it, and a closed popup does not bring it back.
    village->SetResourceQuantity(2, 100, false, false);
    Profile::GetInstance()->Level = 2;  // the cottage's level
    ASSERT_GT(village->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeBuilding, nullptr), 0);
    sendEvent(new VRNEvent("l", kVRNEventPlayerLeveledUp));
    harness.runFor(0.5f);
    EXPECT_EQ(finger->getOpacity(), 0);
    EXPECT_EQ(openAndClose(), (std::pair<int, int>(0, 0)));

    EXPECT_EQ(calls, 0);
    SceneChanging();
    SceneChanging();
    EXPECT_EQ(calls, 1);
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("Atlases/gui.plist");
}

TEST_F(VillageTutorialsTest, SwipeHintEndsOnTheFirstOfItsEvents) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    for (VRNEventType kind : {kVRNEventSelectedBuildingSlot, kVRNEventVillageScrollStarted, kVRNEventBuildModeCancelled,
                              kVRNEventSceneChanging}) {
        int calls = 0;
        scene->TutorialSuggestSwipe([&calls] { ++calls; });
        engine::RefPtr<FingerPointer> finger;  // held past its removal
        for (engine::Node* child : scene->getChildren())
            if (auto* pointer = dynamic_cast<FingerPointer*>(child)) finger = engine::RefPtr<FingerPointer>(pointer);
        ASSERT_TRUE(finger.get()) << kind;
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        EXPECT_EQ(finger->getPosition(), engine::Vec2(window.width / 2.f, window.height / 2.f));
        EXPECT_EQ(finger->getLocalZOrder(), INT_MAX);
        sendEvent(new VRNEvent("e", kind));
        sendEvent(new VRNEvent("e", kind));
        EXPECT_EQ(calls, 1) << kind;
        harness.runFor(0.5f);
        EXPECT_EQ(finger->getParent(), nullptr) << kind << ": faded out and removed";
    }
}

}  // namespace
