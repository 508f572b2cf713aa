// Build mode on village 1: the two taps, the 2.8 s sequence, upgrades, the end of the mode and its
// one save, the building counts; the taps on the map by mode; the scene's bus reactions and its
// enter hooks; and pictures of the ghost, the build animation and the built cottage.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>

#include "board/BoardEvents.h"
#include "core/events/ActionIntBoolData.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/ActionIntStringData.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/AnalyticsLines.h"
#include "harness/ContainerWrites.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "modes/scene/BoardSceneEvents.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "tests/village/VillageSceneSupport.h"
#include "ui/ScrollLayer.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/paths/MapPath.h"
#include "village/scene/VillageSceneEvents.h"
#include "village/trade/TradePort.h"

namespace {

using engine::Vec2;

/// The types of the bus events of interest, in order, with the entity of those that carry one.
class Recorder : public VRNEventListener {
public:
    explicit Recorder(std::vector<VRNEventType> types) : mvTypes(std::move(types)) { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        mvSeen.push_back(event->GetType());
        if (const auto* data = event->GetDataAs<VRNEventData<BaseEntity*>>()) mvEntities.push_back(data->value);
        if (const auto* data = event->GetDataAs<VRNEventData<EntityDefinition*>>()) mvEntities.push_back(data->value);
        if (const auto* data = event->GetDataAs<VRNEventData<int>>()) mvInts.push_back(data->value);
        return false;
    }
    void RegisterEvents() override {
        for (VRNEventType type : mvTypes) registerListener(this, type);
    }
    int Count(VRNEventType type) const { return static_cast<int>(std::count(mvSeen.begin(), mvSeen.end(), type)); }
    std::vector<VRNEventType> mvTypes;
    std::vector<VRNEventType> mvSeen;
    std::vector<BaseEntity*> mvEntities;
    std::vector<int> mvInts;
};

class VillageBuildModeTest : public ::testing::Test {
protected:
    VillageBuildModeTest() {
        Fuseboxx::Create()->SetImplementation(mpAnalytics = new FuseboxxImplementationTest());
        TutorialManager::Create();
    }
    ~VillageBuildModeTest() override {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        TutorialManager::Cleanup();
        Fuseboxx::Cleanup();
    }
    void UseLayout(int id, const std::string& text) { layouts.Use(world.Village(id), text); }
    /// The grain one cottage costs.
    int CottagePrice() const { return Entity(4)->mmPrices.at(2); }
    /// Village 1 on screen, with the grain for `cottages` cottages.
    VillageScene* Enter(int id = 1, int cottages = 2) {
        world.Village(id)->ChangeResourceQuantity(2, CottagePrice() * cottages, false);
        mScene = world.Open(id);
        if (!mScene) return nullptr;
        harness.runScene(mScene.get());
        harness.step();
        return mScene.get();
    }
    EntityDefinition* Entity(int id) const { return world.mpConfig->GetEntityDefinition(id); }
    Vec2 OnScreen(Vec2 mapPoint) const { return mScene->GetMapSprite()->convertToWorldSpace(mapPoint); }
    /// A tap at the middle of a slot's touch rectangle, as the player's finger lands.
    void TapSlot(const MapSlotDefinition* slot) {
        const engine::Rect box = slot->GetTouchRect();
        testsupport::tap(OnScreen(Vec2(box.getMidX(), box.getMidY())));
        harness.runFor(0.45f);  // apart enough not to count as a double tap
    }

    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    FuseboxxImplementationTest* mpAnalytics = nullptr;
    Recorder events{{kVRNEventBuildModeStarted, kVRNEventSelectedBuildingSlot, kVRNEventBuildModeEnded,
                     kVRNEventBuildModeCancelled, kVRNEventBuildingBuilt, kVRNEventUpdateTopBar,
                     kVRNEventRefreshBottomMenuBar, kVRNEventRefreshInAppButton, kVRNEventResourceGathered,
                     kVRNEventFinishTradeOffer}};
    engine::RefPtr<VillageScene> mScene;
    villagetest::TestLayouts layouts{harness};
};

// ---- build mode ------------------------------------------------------------------------------

TEST_F(VillageBuildModeTest, TwoTapsChooseAndBuildAndOnlyFittingSlotsMoveTheGhost) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    EntityDefinition* cottage = Entity(4);
    scene->StartBuildMode(cottage, false);
    ASSERT_EQ(scene->GetMode(), kVillageSceneModeBuild);
    EXPECT_EQ(events.Count(kVRNEventBuildModeStarted), 1);
    EXPECT_EQ(scene->GetSpotMarkers().size(), 6u);  // slots 2-7 of the cottage's type, 7 opened by slot 8

    MapSlotDefinition* first = scene->GetSlot(5);
    MapSlotDefinition* other = scene->GetSlot(6);
    MapSlotDefinition* unfitting = scene->GetSlot(9);  // the well's slot of another type
    TapSlot(first);
    EXPECT_EQ(scene->GetGhostSlot(), first);
    ASSERT_NE(scene->GetGhostSprite(), nullptr);
    EXPECT_TRUE(scene->GetGhostSprite()->isVisible());
    const Vec2 offset = world.mpConfig->GenerateBuildingFromStruct(cottage, false)->mPositionOffset;
    EXPECT_EQ(scene->GetGhostSprite()->getPosition(), first->mPosition + offset);  // stands on its slot
    EXPECT_EQ(events.Count(kVRNEventSelectedBuildingSlot), 1);

    TapSlot(other);  // another fitting slot: the ghost moves
    EXPECT_EQ(scene->GetGhostSlot(), other);
    EXPECT_EQ(events.Count(kVRNEventSelectedBuildingSlot), 2);

    scene->onMapSlotClicked(unfitting);  // only the selection moves
    EXPECT_EQ(scene->GetSelectedSlot(), unfitting);
    EXPECT_EQ(scene->GetGhostSlot(), other);
    EXPECT_EQ(events.Count(kVRNEventSelectedBuildingSlot), 2);

    // A tap on the ghost itself counts as its slot: the second tap builds.
    const engine::Rect ghostBox = scene->GetGhostSprite()->getBoundingBox();
    testsupport::tap(OnScreen(Vec2(ghostBox.getMidX(), ghostBox.getMaxY() - 10.f)));
    EXPECT_EQ(events.Count(kVRNEventSelectedBuildingSlot), 3);
    EXPECT_FALSE(scene->IsInputEnabled());
    harness.runFor(3.f);
    EXPECT_EQ(other->GetCurrentEntityID(), 4);
    EXPECT_FALSE(first->HasBuilding());
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeNormal);
    EXPECT_EQ(world.Village(1)->GetResourceQuantity(2), CottagePrice());  // one of two cottages paid
}

TEST_F(VillageBuildModeTest, TheSequencePlacesAtTwoSecondsAndFinishesAtTwoPointEight) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    VillageDefinition* village = world.Village(1);
    EntityDefinition* cottage = Entity(4);
    MapSlotDefinition* slot = scene->GetSlot(2);
    const size_t history = village->mvBuildingsHistory.size();
    const int built = Profile::GetInstance()->ConstructionsInAllVillagesCount;
    scene->StartBuildMode(cottage, false);
    scene->onMapSlotClicked(slot);
    scene->onMapSlotClicked(slot);
    // At once: counted into the history, input off, markers going, the animation in front.
    EXPECT_EQ(village->mvBuildingsHistory.size(), history + 1);
    EXPECT_FALSE(scene->IsInputEnabled());
    auto* animation =
        dynamic_cast<engine::AnimationNode*>(scene->GetMapSprite()->getChildByTag(VillageScene::kBuildAnimationTag));
    ASSERT_NE(animation, nullptr);
    const Vec2 offset = world.mpConfig->GenerateBuildingFromStruct(cottage, false)->mPositionOffset;
    EXPECT_EQ(animation->getPosition(), slot->mPosition + offset);
    // A touch now is refused.
    testsupport::touchDown(OnScreen(slot->mPosition + Vec2(0.f, 30.f)));
    EXPECT_EQ(scene->GetTouchedObject(), nullptr);
    testsupport::touchUp(OnScreen(slot->mPosition + Vec2(0.f, 30.f)));

    harness.runFor(1.98f, 1.f / 100.f);
    EXPECT_FALSE(slot->HasBuilding());
    harness.runFor(0.04f, 1.f / 100.f);
    ASSERT_TRUE(slot->HasBuilding());
    ASSERT_NE(slot->mpBuilding, nullptr);
    EXPECT_EQ(slot->mpBuilding->getPosition(), slot->mPosition + slot->mpBuilding->mPositionOffset);
    EXPECT_GT(animation->getLocalZOrder(), slot->mpBuilding->getLocalZOrder());
    EXPECT_EQ(events.Count(kVRNEventBuildingBuilt), 0);
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeBuild);
    harness.runFor(0.76f, 1.f / 100.f);
    EXPECT_EQ(events.Count(kVRNEventBuildModeEnded), 0);
    harness.runFor(0.04f, 1.f / 100.f);
    EXPECT_EQ(events.Count(kVRNEventBuildingBuilt), 1);
    EXPECT_EQ(events.Count(kVRNEventBuildModeEnded), 1);
    EXPECT_TRUE(scene->IsInputEnabled());
    EXPECT_EQ(Profile::GetInstance()->ConstructionsInAllVillagesCount, built + 1);
    EXPECT_EQ(village->GetEntityQuantity(4), 1);
    // Its bonus timer runs from now for the cottage's bonus time.
    EXPECT_TRUE(time.manager->isEventRunning(VillageScene::GetBuildingBonusTag(4, 1)));
}

TEST_F(VillageBuildModeTest, AnUpgradeGoesOnlyOnItsBaseAndKeepsAPaintedRoof) {
    VillageDefinition* village = world.Village(5);
    const std::vector<int> initial = village->mvInitialBuildings;
    village->mvInitialBuildings = {182};
    VillageScene* scene = Enter(5, 0);
    village->mvInitialBuildings = initial;
    ASSERT_TRUE(scene);
    EntityDefinition* portal = Entity(17);
    // The portal's price: a unit of wood and one of berries.
    village->ChangeResourceQuantity(4, 1, false);
    village->ChangeResourceQuantity(5, 1, false);
    MapSlotDefinition* ruins = scene->GetSlot(11);
    ASSERT_EQ(ruins->GetCurrentEntityID(), 182);
    EntityGraphicalRepresentation* oldNode = ruins->mpBuilding;
    ASSERT_NE(oldNode, nullptr);
    // A painted roof: not the ruins' default.
    const engine::Color3B painted(10, 20, 30);
    ruins->mRoofColor = painted;
    ruins->mWallsColor = Entity(182)->GetDefaultWallsColor();

    scene->StartBuildMode(portal, false);
    ASSERT_EQ(scene->GetSpotMarkers().size(), 1u);
    EXPECT_TRUE(scene->GetSpotMarkers().count(ruins));
    scene->onMapSlotClicked(scene->GetSlot(12));  // the portal's other slot holds no ruins
    EXPECT_EQ(scene->GetGhostSlot(), nullptr);
    scene->onMapSlotClicked(ruins);
    scene->onMapSlotClicked(ruins);
    harness.runFor(3.f);
    EXPECT_EQ(ruins->mvBuildingHistory, (std::vector<int>{182, 17}));
    EXPECT_NE(ruins->mpBuilding, oldNode);
    EXPECT_EQ(ruins->mRoofColor, painted);
    EXPECT_EQ(ruins->mWallsColor, portal->GetDefaultWallsColor());
    EXPECT_TRUE(Profile::GetInstance()->IsPortalBuiltInAnyVillage);
}

TEST_F(VillageBuildModeTest, FinishingSendsAnalyticsAndTheEntityAndWritesTheContainerOnce) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    harness.runFor(3.f);  // the drops that were waiting at entry have landed and been saved
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    writes.Take();
    scene->StartBuildMode(Entity(4), false);
    scene->onMapSlotClicked(scene->GetSlot(3));
    scene->onMapSlotClicked(scene->GetSlot(3));
    harness.runFor(2.81f);  // just past the end, before the cottage's drops land and save again
    EXPECT_EQ(writes.Take(), 1);
    ASSERT_EQ(events.Count(kVRNEventBuildModeEnded), 1);
    EXPECT_EQ(events.mvEntities.back(), Entity(4));
    // The coins of the cottage's bonus when it is thrown, then the building at the end of the mode,
    // which first completes the sample achievements 6 (a building) and 7 (a cottage), each counted
    // with its reward.
    std::vector<int> types;
    for (const auto& [type, value] : mpAnalytics->GetSentEvents()) types.push_back(type);
    EXPECT_EQ(types, (std::vector<int>{kFuseboxxEventCurrencyGained, kFuseboxxEventAchievementGained,
                                       kFuseboxxEventCurrencyGained, kFuseboxxEventAchievementGained,
                                       kFuseboxxEventCurrencyGained, kFuseboxxEventBuildingBuiltName,
                                       kFuseboxxEventBuildingBuiltVillage}));
    ASSERT_EQ(mpAnalytics->GetSentEvents().size(), 7u);
    EXPECT_EQ(mpAnalytics->GetSentEvents()[0].second, "Gold");
    EXPECT_EQ(mpAnalytics->GetSentEvents()[1].second, "achievement_name_6");
    EXPECT_EQ(mpAnalytics->GetSentEvents()[3].second, "achievement_name_7");
    EXPECT_EQ(mpAnalytics->GetSentEvents()[6].second, "1");
    // The stored document holds the cottage.
    const std::string document = villagetest::VillageWorld::Stored(VillageScene::GetDocumentName(1));
    const size_t slot3 = document.find("\"SlotID\": 3");
    ASSERT_NE(slot3, std::string::npos);
    const size_t history = document.find("\"BuildingHistory\"", slot3);
    const size_t end = document.find(']', history);
    EXPECT_NE(document.substr(history, end - history).find('4'), std::string::npos) << document;
}

TEST_F(VillageBuildModeTest, TheBackKeyBeforeTheSecondTapCancelsFreeAndSaves) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    harness.runFor(0.5f);
    BottomMenuBar* bottom = scene->GetBottomMenuBar();
    scene->StartBuildMode(Entity(4), false);
    harness.runFor(0.5f);
    EXPECT_FALSE(bottom->isVisible());
    TapSlot(scene->GetSlot(2));
    ASSERT_NE(scene->GetGhostSlot(), nullptr);
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    writes.Take();
    testsupport::pressBack();
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeNormal);
    EXPECT_EQ(events.Count(kVRNEventBuildModeCancelled), 1);
    EXPECT_EQ(events.Count(kVRNEventBuildModeEnded), 0);
    EXPECT_EQ(writes.Take(), 1);
    EXPECT_EQ(world.Village(1)->GetResourceQuantity(2), 2 * CottagePrice());
    EXPECT_TRUE(mpAnalytics->GetSentEvents().empty());
    harness.runFor(1.f);
    EXPECT_TRUE(scene->GetSpotMarkers().empty());
    EXPECT_EQ(scene->GetGhostSprite(), nullptr);
    EXPECT_TRUE(bottom->isVisible());
    EXPECT_TRUE(scene->GetTopBar()->GetBackButtonGroup()->isVisible());
    // The back key in a mode ends the mode only: the scene is still the village.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

// The back key during the sequence is ignored as touches are, pressed twice as a player in a hurry
// does, early in the sequence and after the building stands: the sequence ends as it would have,
// with one end of the mode, its save and one charge.
class VillageBuildModeBackKeyTest : public VillageBuildModeTest, public ::testing::WithParamInterface<float> {};

TEST_P(VillageBuildModeBackKeyTest, IsIgnoredDuringTheSequence) {
    const float at = GetParam();
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    harness.runFor(3.f);  // the drops that were waiting at entry have landed and been saved
    VillageDefinition* village = world.Village(1);
    const int grain = village->GetResourceQuantity(2);
    const int built = Profile::GetInstance()->ConstructionsInAllVillagesCount;
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    MapSlotDefinition* slot = scene->GetSlot(3);
    scene->StartBuildMode(Entity(4), false);
    scene->onMapSlotClicked(slot);
    scene->onMapSlotClicked(slot);
    writes.Take();
    harness.runFor(at);
    testsupport::pressBack();
    harness.runFor(0.1f);
    testsupport::pressBack();
    harness.runFor(2.81f - at - 0.1f);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene) << "still in the village";
    EXPECT_EQ(events.Count(kVRNEventBuildModeCancelled), 0);
    EXPECT_EQ(events.Count(kVRNEventBuildModeEnded), 1);
    EXPECT_EQ(events.Count(kVRNEventBuildingBuilt), 1);
    EXPECT_EQ(writes.Take(), 1) << "the joint save at the end of the mode";
    EXPECT_EQ(slot->GetCurrentEntityID(), 4);
    EXPECT_EQ(village->GetEntityQuantity(4), 1);
    EXPECT_EQ(village->GetResourceQuantity(2), grain - CottagePrice());
    EXPECT_EQ(Profile::GetInstance()->ConstructionsInAllVillagesCount, built + 1);
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeNormal);
    // Once it is over the back key works again.
    scene->StartBuildMode(Entity(4), false);
    testsupport::pressBack();
    EXPECT_EQ(events.Count(kVRNEventBuildModeCancelled), 1);
}

INSTANTIATE_TEST_SUITE_P(HalfASecondAndTwoAndAHalf, VillageBuildModeBackKeyTest, ::testing::Values(0.5f, 2.5f));

// A village left before the sequence places its building lets the building go with the sequence.
TEST_F(VillageBuildModeTest, AVillageLeftMidSequenceKeepsNothingOfIt) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    MapSlotDefinition* slot = scene->GetSlot(3);
    scene->StartBuildMode(Entity(4), false);
    scene->onMapSlotClicked(slot);
    scene->onMapSlotClicked(slot);
    harness.runFor(1.f);
    ASSERT_TRUE(scene->IsBuildSequenceRunning());
    harness.runScene(engine::Scene::create());
    harness.step(0.f);
    harness.runFor(2.f);
    EXPECT_FALSE(slot->HasBuilding());
    EXPECT_EQ(events.Count(kVRNEventBuildModeEnded), 0);
}

TEST_F(VillageBuildModeTest, APriceThatWentAwayBuildsNothingAndAMissingSlotCancels) {
    VillageScene* scene = Enter(1, 1);
    ASSERT_TRUE(scene);
    scene->StartBuildMode(Entity(4), false);
    scene->onMapSlotClicked(scene->GetSlot(2));
    world.Village(1)->ChangeResourceQuantity(2, -CottagePrice(), false);  // spent elsewhere meanwhile
    testsupport::LogCapture log;
    scene->onMapSlotClicked(scene->GetSlot(2));
    EXPECT_TRUE(log.contains("can no longer be paid"));
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeNormal);
    EXPECT_EQ(events.Count(kVRNEventBuildModeCancelled), 1);
    EXPECT_EQ(scene->GetMapSprite()->getChildByTag(VillageScene::kBuildAnimationTag), nullptr);
    harness.runFor(3.f);
    EXPECT_FALSE(scene->GetSlot(2)->HasBuilding());

    // Every slot of the signpost's type is taken: nothing can be marked, so nothing was built.
    scene->StartBuildMode(Entity(169), false);
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeNormal);
    EXPECT_EQ(events.Count(kVRNEventBuildModeCancelled), 2);
    EXPECT_EQ(events.Count(kVRNEventBuildModeEnded), 0);
    // Twice, or in another mode, a start only holds the drops back.
    scene->SetDelayBonusDrops(false);
    scene->SetMode(kVillageSceneModeSwap);
    scene->StartBuildMode(Entity(4), false);
    EXPECT_TRUE(scene->GetDelayBonusDrops());
    EXPECT_EQ(scene->GetEntityToBuild(), nullptr);
    scene->SetMode(kVillageSceneModeNormal);
}

TEST_F(VillageBuildModeTest, CountsFlagsAndTheMarketsAnnouncements) {
    struct Case {
        int village;
        int entity;
        bool placedByGame;
        int constructions;  // the count's growth
        int built;          // events 178
        bool portalFlag, settlementFlag, inApps;
        // The building finishes the story challenge "build a cottage", which marks the challenges
        // tab to collect and so refreshes the bottom bar; being the first building, it also
        // completes the first achievement, whose tab is unlocked with another refresh.
        bool finishesChallenge = false;
    };
    const Case cases[] = {
        {1, 4, false, 1, 1, false, false, false, true},  // an ordinary building
        {1, 4, true, 0, 0, false, false, false},         // placed by the game: not counted
        {5, 17, true, 0, 0, true, false, false},         // exempted, flag also when placed by the game
        {2, 66, false, 0, 0, false, true, false},        // exempted without an influence bonus
        {1, 131, false, 1, 1, false, false, true},      {2, 131, false, 1, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "village " << c.village << " entity " << c.entity);
        Profile* profile = Profile::GetInstance();
        profile->IsPortalBuiltInAnyVillage = 0;
        profile->IsSettlementBuiltInSecondVillage = 0;
        profile->InAppsUnlocked = false;
        profile->SharingUnlocked = false;
        auto scene = world.Open(c.village);
        ASSERT_TRUE(scene);
        profile->InAppsUnlocked = false;
        profile->SharingUnlocked = false;
        events.mvSeen.clear();
        const int before = profile->ConstructionsInAllVillagesCount;
        EntityDefinition* entity = Entity(c.entity);
        MapSlotDefinition* slot = scene->GetSomeSpotForEntity(entity, kVillageMarkerAny);
        ASSERT_NE(slot, nullptr);
        scene->BuildEntity(slot, entity, c.placedByGame, false);
        EXPECT_EQ(profile->ConstructionsInAllVillagesCount - before, c.constructions);
        EXPECT_EQ(events.Count(kVRNEventBuildingBuilt), c.built);
        EXPECT_EQ(static_cast<bool>(profile->IsPortalBuiltInAnyVillage), c.portalFlag);
        EXPECT_EQ(static_cast<bool>(profile->IsSettlementBuiltInSecondVillage), c.settlementFlag);
        EXPECT_EQ(profile->InAppsUnlocked && profile->SharingUnlocked, c.inApps);
        const std::vector<VRNEventType> market{kVRNEventUpdateTopBar, kVRNEventRefreshBottomMenuBar,
                                               kVRNEventRefreshInAppButton};
        std::vector<VRNEventType> seen;
        for (VRNEventType type : events.mvSeen)
            if (std::find(market.begin(), market.end(), type) != market.end()) seen.push_back(type);
        const std::vector<VRNEventType> tab{kVRNEventRefreshBottomMenuBar, kVRNEventRefreshBottomMenuBar};
        EXPECT_EQ(seen, c.inApps ? market : c.finishesChallenge ? tab : std::vector<VRNEventType>{});
        scene.reset();
        harness.step(0.f);
    }
}

// ---- touches ---------------------------------------------------------------------------------

// Two house slots, one just above the other so that their cottages overlap, a third slot that
// opens a group, and the ground.
const char* const kOverlapLayout = R"({
  "spots": [
    {"id": 1, "spotType": 1, "removeGroupId": -1, "transformation": {"x": 500, "y": 300}},
    {"id": 2, "spotType": 1, "removeGroupId": -1, "transformation": {"x": 530, "y": 360}},
    {"id": 3, "spotType": 1, "removeGroupId": -1, "unlockGroupId": -1, "unlocksGroupId": 4,
     "transformation": {"x": 800, "y": 300}}
  ],
  "items": [{"transformation": {"x": 512, "y": 384}, "imageName": "village_1_bg.png", "removeGroupId": -1}],
  "bounds": [{"transformation": {"x": 512, "y": 384, "width": 1024, "height": 768}}]
})";

TEST_F(VillageBuildModeTest, OverlappingBuildingsTheLowerFirstUnlessTransparentThere) {
    UseLayout(1, kOverlapLayout);
    world.Village(1)->mvInitialBuildings = {};
    VillageScene* scene = Enter(1, 0);
    world.Village(1)->mvInitialBuildings = {121, 75, 134};
    ASSERT_TRUE(scene);
    MapSlotDefinition* lower = scene->GetSlot(1);
    MapSlotDefinition* higher = scene->GetSlot(2);
    MapSlotDefinition* opener = scene->GetSlot(3);
    for (MapSlotDefinition* slot : {lower, higher, opener}) scene->BuildEntity(slot, Entity(4), true, false);
    harness.step();
    // A point inside both boxes, where both cottages are drawn: the lower one is tested first.
    const engine::Rect a = lower->mpBuilding->getBoundingBox();
    const engine::Rect b = higher->mpBuilding->getBoundingBox();
    const Vec2 both((std::max(a.getMinX(), b.getMinX()) + std::min(a.getMaxX(), b.getMaxX())) / 2.f,
                    (std::max(a.getMinY(), b.getMinY()) + std::min(a.getMaxY(), b.getMaxY())) / 2.f);
    ASSERT_TRUE(a.containsPoint(both) && b.containsPoint(both));
    testsupport::touchDown(OnScreen(both));
    EXPECT_EQ(scene->GetTouchedObject(), lower);
    testsupport::touchUp(OnScreen(both));
    harness.runFor(0.45f);
    // The lower cottage's picture drawn away from the point (its box stays): the higher one gets it.
    for (engine::Node* part : lower->mpBuilding->getChildren()) part->setVisible(false);
    ASSERT_FALSE(lower->mpBuilding->IsPixelColoured(both - a.origin));
    testsupport::touchDown(OnScreen(both));
    EXPECT_EQ(scene->GetTouchedObject(), higher);
    testsupport::touchUp(OnScreen(both));
    harness.runFor(0.45f);
    // The building whose slot opens a group is never caught.
    const engine::Rect c = opener->mpBuilding->getBoundingBox();
    testsupport::touchDown(OnScreen(Vec2(c.getMidX(), c.getMidY())));
    EXPECT_EQ(scene->GetTouchedObject(), nullptr);
    testsupport::touchUp(OnScreen(Vec2(c.getMidX(), c.getMidY())));
}

TEST_F(VillageBuildModeTest, TheMenuMemoryTheCaravanTheDragAndInteractionsOff) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    MapSlotDefinition* well = scene->GetSlot(9);  // entity 134, an ordinary building
    ASSERT_EQ(well->GetCurrentEntityID(), 134);
    // Its first bonus, due at once since the game placed it, is not ready yet.
    const unsigned long long tag = VillageScene::GetBuildingBonusTag(134, 1);
    time.manager->unschedule(tag);
    time.manager->scheduleDeltaTimeEvent(3600, tag, false);
    const engine::Rect box = well->mpBuilding->getBoundingBox();
    const Vec2 middle(box.getMidX(), box.getMinY() + box.size.height * 0.4f);
    ASSERT_TRUE(well->mpBuilding->IsPixelColoured(middle - box.origin));
    auto tapWell = [&] {
        testsupport::tap(OnScreen(middle));
        harness.runFor(0.45f);
    };
    tapWell();  // the bonus of the well is not due: its menu opens
    EXPECT_EQ(scene->GetContextMenuSlot(), well);
    tapWell();  // closes the menu and opens none
    EXPECT_EQ(scene->GetContextMenuSlot(), nullptr);
    tapWell();  // opens it again
    EXPECT_EQ(scene->GetContextMenuSlot(), well);
    tapWell();

    // A drag past 20 points is no tap, and it scrolls.
    const Vec2 before = scene->GetMapSprite()->getPosition();
    testsupport::drag(OnScreen(middle), OnScreen(middle) + Vec2(60.f, 0.f), 6);
    harness.runFor(0.45f);
    EXPECT_EQ(scene->GetContextMenuSlot(), nullptr);
    EXPECT_NE(scene->GetMapSprite()->getPosition(), before);

    // The caravan over the building wins the touch.
    auto* caravan = engine::Sprite::create();
    caravan->setContentSize(engine::Size(80.f, 80.f));
    caravan->setAnchorPoint(Vec2(0.5f, 0.5f));
    caravan->setPosition(middle);
    scene->GetMapSprite()->addChild(caravan, INT_MAX - 1);
    scene->SetCaravan(caravan);
    testsupport::touchDown(OnScreen(middle));
    EXPECT_EQ(scene->GetTouchedObject(), caravan);
    testsupport::touchCancel(OnScreen(middle));  // a tap would send the village's caravan off
    harness.runFor(0.45f);
    scene->SetCaravan(nullptr);
    caravan->removeFromParent();

    // Interactions off: nothing is caught, the map still drags.
    scene->SetVillageInteractionsEnabled(false);
    testsupport::touchDown(OnScreen(middle));
    EXPECT_EQ(scene->GetTouchedObject(), nullptr);
    testsupport::touchUp(OnScreen(middle));
    harness.runFor(0.45f);
    EXPECT_EQ(scene->GetContextMenuSlot(), nullptr);
    const Vec2 again = scene->GetMapSprite()->getPosition();
    testsupport::drag(OnScreen(middle), OnScreen(middle) + Vec2(0.f, 60.f), 6);
    EXPECT_NE(scene->GetMapSprite()->getPosition(), again);
    scene->SetVillageInteractionsEnabled(true);
}

TEST_F(VillageBuildModeTest, AFinishedTimerCollectsInsteadOfOpeningTheMenu) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    MapSlotDefinition* well = scene->GetSlot(9);
    const unsigned long long tag = VillageScene::GetBuildingBonusTag(134, 1);
    time.manager->unschedule(tag);
    time.manager->scheduleDeltaTimeEvent(0, tag, false);
    time.advance(1);
    harness.step();
    ASSERT_TRUE(time.manager->isEventFinished(tag));
    Profile::GetInstance()->BonusDropsMultiplier = 2;
    scene->onBuildingClicked(well);
    EXPECT_EQ(scene->GetContextMenuSlot(), nullptr);
    EXPECT_FALSE(scene->GetBonusMarks().count(134));
    ASSERT_TRUE(time.manager->isEventRunning(tag));
    EXPECT_NEAR(time.manager->getSecondsLeft(tag), Entity(134)->GetBonusTime(2), 1.f);
    EXPECT_FALSE(CloudSaveManager::GetInstance()->isAnyTransactionInProgress());
    Profile::GetInstance()->BonusDropsMultiplier = 1;
    // Now the timer runs: the same tap opens the menu.
    scene->onBuildingClicked(well);
    EXPECT_EQ(scene->GetContextMenuSlot(), well);
}

// ---- the bus ---------------------------------------------------------------------------------

TEST_F(VillageBuildModeTest, NoReactionConsumesItsEvent) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    Recorder after{{kVRNEventHaltAnimations, kVRNEventResumeAnimations, kVRNEventSwitchVillagePath,
                    kVRNEventRequestedBuyingBuildingForResources, kVRNEventInAppBought, kVRNEventResourceSold}};
    // Halted twice and resumed once: running, no picture left.
    sendEvent(new VRNEvent("halt", kVRNEventHaltAnimations));
    EXPECT_TRUE(scene->AreAnimationsHalted());
    EXPECT_FALSE(scene->GetMapSprite()->isVisible());
    EXPECT_NE(scene->getChildByTag(VillageScene::kHaltPictureTag), nullptr);
    sendEvent(new VRNEvent("halt", kVRNEventHaltAnimations));
    sendEvent(new VRNEvent("resume", kVRNEventResumeAnimations));
    EXPECT_FALSE(scene->AreAnimationsHalted());
    EXPECT_TRUE(scene->GetMapSprite()->isVisible());
    EXPECT_EQ(scene->getChildByTag(VillageScene::kHaltPictureTag), nullptr);
    // A path enabled twice stands once; a missing id changes nothing.
    const size_t paths = scene->GetEnabledPaths().size();
    sendEvent(new VRNEvent("path", kVRNEventSwitchVillagePath, new ActionIntBoolData(1, false)));
    const size_t without = scene->GetEnabledPaths().size();
    sendEvent(new VRNEvent("path", kVRNEventSwitchVillagePath, new ActionIntBoolData(1, true)));
    sendEvent(new VRNEvent("path", kVRNEventSwitchVillagePath, new ActionIntBoolData(1, true)));
    sendEvent(new VRNEvent("path", kVRNEventSwitchVillagePath, new ActionIntBoolData(999, true)));
    EXPECT_EQ(scene->GetEnabledPaths().size(), paths);
    EXPECT_LE(without, paths);
    sendEvent(new VRNEvent("buy", kVRNEventRequestedBuyingBuildingForResources,
                           new VRNEventData<EntityDefinition*>(nullptr)));
    sendEvent(new VRNEvent("iap", kVRNEventInAppBought));
    EXPECT_TRUE(world.Village(1)->mbIAPBought);
    EXPECT_EQ(after.Count(kVRNEventHaltAnimations), 2);
    EXPECT_EQ(after.Count(kVRNEventResumeAnimations), 1);
    EXPECT_EQ(after.Count(kVRNEventSwitchVillagePath), 4);
    EXPECT_EQ(after.Count(kVRNEventRequestedBuyingBuildingForResources), 1);
    EXPECT_EQ(after.Count(kVRNEventInAppBought), 1);
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeNormal);
}

TEST_F(VillageBuildModeTest, PurchasesAreGrantedOnlyWhenPaid) {
    VillageScene* scene = Enter(1, 0);
    ASSERT_TRUE(scene);
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = world.Village(1);
    testsupport::LogCapture log;

    // The portal worker: paid in coins, the counter rises.
    profile->IncreaseCurrencyBy(Entity(2012)->meCurrency, 100000, "test");
    const int portalWorkers = profile->WorkersFromPortalCount;
    sendEvent(new VRNEvent("w", kVRNEventWorkerBoughtGold, new VRNEventData<EntityDefinition*>(Entity(2012))));
    EXPECT_EQ(profile->WorkersFromPortalCount, portalWorkers + 1);
    // Without the coins: nothing given.
    profile->ChargeCurrency(Entity(2012)->meCurrency, profile->GetCurrencyValue(Entity(2012)->meCurrency), "test");
    profile->SetGold(0);
    sendEvent(new VRNEvent("w", kVRNEventWorkerBoughtGold, new VRNEventData<EntityDefinition*>(Entity(2012))));
    EXPECT_EQ(profile->WorkersFromPortalCount, portalWorkers + 1);
    EXPECT_TRUE(log.contains("bought but not paid for"));

    // A tool paid in resources it lacks: no tool.
    EntityDefinition* tool = Entity(1003);
    const int tools = profile->GetToolQuantity(1003);
    tool->mmPrices = {{2, 3}};
    sendEvent(new VRNEvent("t", kVRNEventToolBought, new ToolBoughtData(tool, false)));
    EXPECT_EQ(profile->GetToolQuantity(1003), tools);
    village->ChangeResourceQuantity(2, 3, false);
    sendEvent(new VRNEvent("t", kVRNEventToolBought, new ToolBoughtData(tool, false)));
    EXPECT_EQ(profile->GetToolQuantity(1003), tools + 1);
    EXPECT_EQ(village->GetResourceQuantity(2), 0);
    tool->mmPrices.clear();

    // The market: a sale of what the village does not hold is refused; two sales, the second cheaper.
    ResourceDefinition* resource = world.mpConfig->GetResourceDefinition(2);
    resource->mfSellValueFall = 1.f;  // a whole coin a sale, so the lower price shows at once
    events.mvSeen.clear();
    sendEvent(new VRNEvent("s", kVRNEventResourceSold, new VRNEventData<ResourceDefinition*>(resource)));
    EXPECT_EQ(profile->Gold, 0);
    EXPECT_EQ(events.Count(kVRNEventResourceGathered), 0);
    village->ChangeResourceQuantity(2, 2, false);
    sendEvent(new VRNEvent("s", kVRNEventResourceSold, new VRNEventData<ResourceDefinition*>(resource)));
    const int first = profile->Gold;
    sendEvent(new VRNEvent("s", kVRNEventResourceSold, new VRNEventData<ResourceDefinition*>(resource)));
    const int second = profile->Gold - first;
    EXPECT_GT(first, 0);
    EXPECT_LT(second, first);
    EXPECT_EQ(events.Count(kVRNEventResourceGathered), 2);
    EXPECT_EQ(village->GetResourceQuantity(2), 0);
    // A purchase the coins do not cover is refused; one they cover adds the unit.
    profile->SetGold(resource->miMarketValue - 1);
    sendEvent(new VRNEvent("b", kVRNEventResourceBought, new VRNEventData<ResourceDefinition*>(resource)));
    EXPECT_EQ(village->GetResourceQuantity(2), 0);
    profile->SetGold(resource->miMarketValue);
    sendEvent(new VRNEvent("b", kVRNEventResourceBought, new VRNEventData<ResourceDefinition*>(resource)));
    EXPECT_EQ(village->GetResourceQuantity(2), 1);
    EXPECT_EQ(profile->Gold, 0);

    // A trade that asks for more than the village has is refused; one it can pay goes through.
    const TradeOfferDefinition offer(7, 1, 60, 1, BonusDesc{2, 4, 2}, BonusDesc{1, 25, 1});
    sendEvent(new VRNEvent("t", kVRNEventBuyTradeOffer, new TradeOfferData(1, &offer)));
    EXPECT_EQ(events.Count(kVRNEventFinishTradeOffer), 0);
    EXPECT_EQ(profile->Gold, 0);
    village->ChangeResourceQuantity(2, 3, false);
    sendEvent(new VRNEvent("t", kVRNEventBuyTradeOffer, new TradeOfferData(1, &offer)));
    EXPECT_EQ(events.Count(kVRNEventFinishTradeOffer), 1);
    EXPECT_EQ(profile->Gold, 25);
    EXPECT_EQ(village->GetResourceQuantity(2), 0);
    sendEvent(new VRNEvent("t", kVRNEventBuyTradeOffer, new TradeOfferData(2, &offer)));  // another village's
    EXPECT_EQ(events.Count(kVRNEventFinishTradeOffer), 1);
}

// A market trade saves the coins with the village's stock at once: the shop may close by its
// button, the back key, a scene change or the background, and a profile-only save after it (the
// almanac's) leaves the two stored documents agreeing.
TEST_F(VillageBuildModeTest, AMarketTradeStoresCoinsAndStockTogether) {
    VillageScene* scene = Enter(1, 0);
    ASSERT_TRUE(scene);
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = world.Village(1);
    ResourceDefinition* resource = world.mpConfig->GetResourceDefinition(2);
    village->ChangeResourceQuantity(2, 3 - village->GetResourceQuantity(2), false);
    profile->SetGold(100);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const auto stored = [store](const std::string& name) {
        std::string text = store->readSave(name);
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
        return text;
    };
    const auto agree = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NE(stored(Profile::kDocumentName).find("\"Gold\":" + std::to_string(profile->Gold) + ","),
                  std::string::npos);
        EXPECT_NE(stored(VillageDefinition::GetDocumentName(1))
                      .find("\"ResID\":2,\"Quantity\":" + std::to_string(village->GetResourceQuantity(2)) + ","),
                  std::string::npos);
    };
    sendEvent(new VRNEvent("s", kVRNEventResourceSold, new VRNEventData<ResourceDefinition*>(resource)));
    EXPECT_GT(profile->Gold, 100);
    EXPECT_EQ(village->GetResourceQuantity(2), 2);
    profile->SaveProfile();
    agree("a sale");
    sendEvent(new VRNEvent("b", kVRNEventResourceBought, new VRNEventData<ResourceDefinition*>(resource)));
    EXPECT_EQ(village->GetResourceQuantity(2), 3);
    profile->SaveProfile();
    agree("a purchase");
    // A trade offer: three grain for 25 coins.
    const TradeOfferDefinition offer(7, 1, 60, 1, BonusDesc{2, 3, 2}, BonusDesc{1, 25, 1});
    const int coins = profile->Gold;
    sendEvent(new VRNEvent("t", kVRNEventBuyTradeOffer, new TradeOfferData(1, &offer)));
    EXPECT_EQ(profile->Gold, coins + 25);
    EXPECT_EQ(village->GetResourceQuantity(2), 0);
    profile->SaveProfile();
    agree("a trade");
}

// A trade offer asking three grain: two are refused, three or four trade and leave the rest.
TEST_F(VillageBuildModeTest, ATradeOfferIsPaidFromExactlyTheAmountItAsks) {
    VillageScene* scene = Enter(1, 0);
    ASSERT_TRUE(scene);
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = world.Village(1);
    const TradeOfferDefinition offer(7, 1, 60, 1, BonusDesc{2, 3, 2}, BonusDesc{1, 25, 1});
    for (const int held : {2, 3, 4}) {
        SCOPED_TRACE(held);
        village->ChangeResourceQuantity(2, held - village->GetResourceQuantity(2), false);
        profile->SetGold(0);
        sendEvent(new VRNEvent("t", kVRNEventBuyTradeOffer, new TradeOfferData(1, &offer)));
        EXPECT_EQ(profile->Gold, held >= 3 ? 25 : 0);
        EXPECT_EQ(village->GetResourceQuantity(2), held >= 3 ? held - 3 : held);
    }
}

TEST_F(VillageBuildModeTest, MarketTradesReportNameThenVillageAndASaleItsGold) {
    VillageScene* scene = Enter(1, 0);
    ASSERT_TRUE(scene);
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = world.Village(1);
    ResourceDefinition* resource = world.mpConfig->GetResourceDefinition(2);
    village->ChangeResourceQuantity(2, 1, false);
    const int received = resource->miCurrentSellValue;
    const size_t before = mpAnalytics->GetReports().size();
    sendEvent(new VRNEvent("s", kVRNEventResourceSold, new VRNEventData<ResourceDefinition*>(resource)));
    const auto& reports = mpAnalytics->GetReports();
    // The profile reports the gold it gains first, keyed by the current village, then by the market.
    ASSERT_EQ(reports.size(), before + 5);
    EXPECT_EQ(reports[before].miType, kFuseboxxEventGoldGained);
    EXPECT_EQ(reports[before].msParameterValue, "1");
    EXPECT_EQ(reports[before].mmVariables, (std::map<std::string, int32_t>{{"Currency gained", received}}));
    EXPECT_EQ(reports[before + 1].msParameterName, "Target area");
    EXPECT_EQ(reports[before + 1].msParameterValue, "resource market");
    EXPECT_EQ(reports[before + 2].miType, kFuseboxxEventResourceSold);
    EXPECT_EQ(reports[before + 2].msParameterName, "Resource name");
    EXPECT_EQ(reports[before + 2].msParameterValue, resource->msResourceName);
    EXPECT_EQ(reports[before + 2].mmVariables, (std::map<std::string, int32_t>{{"Cost", received}}));
    EXPECT_EQ(reports[before + 3].msParameterName, "Village ID");
    EXPECT_EQ(reports[before + 3].msParameterValue, "1");
    EXPECT_EQ(reports[before + 4].miType, kFuseboxxEventCurrencyGained);
    EXPECT_EQ(reports[before + 4].msParameterValue, "Gold");

    // A purchase: the gold spent, then name-keyed and village-keyed, at the market price.
    profile->SetGold(resource->miMarketValue);
    sendEvent(new VRNEvent("b", kVRNEventResourceBought, new VRNEventData<ResourceDefinition*>(resource)));
    ASSERT_EQ(reports.size(), before + 9);
    EXPECT_EQ(reports[before + 5].miType, kFuseboxxEventGoldSpent);
    EXPECT_EQ(reports[before + 5].mmVariables,
              (std::map<std::string, int32_t>{{"Currency spent", resource->miMarketValue}}));
    EXPECT_EQ(reports[before + 6].msParameterValue, "resource market");
    EXPECT_EQ(reports[before + 7].miType, kFuseboxxEventResourceBought);
    EXPECT_EQ(reports[before + 7].msParameterValue, resource->msResourceName);
    EXPECT_EQ(reports[before + 8].msParameterName, "Village ID");
    EXPECT_EQ(reports[before + 8].mmVariables, (std::map<std::string, int32_t>{{"Cost", resource->miMarketValue}}));

    // Without analytics support nothing is reported.
    mpAnalytics->SetSupported(false);
    village->ChangeResourceQuantity(2, 1, false);
    sendEvent(new VRNEvent("s", kVRNEventResourceSold, new VRNEventData<ResourceDefinition*>(resource)));
    EXPECT_EQ(reports.size(), before + 9);
}

TEST_F(VillageBuildModeTest, AWorkerABoosterAVideoAndABuyMoreButtonAreReported) {
    VillageScene* scene = Enter(1, 0);
    ASSERT_TRUE(scene);
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = world.Village(1);
    using Lines = std::vector<std::string>;

    // A portal worker paid in runes reports its price after its bonus drop is placed.
    EntityDefinition* worker = Entity(2012);
    const CurrencyType currency = worker->meCurrency;
    worker->meCurrency = kCurrencyRunes;
    const int price = profile->GetCurrentPriceForWorkerFromPortal();
    profile->IncreaseRunesBy(price, "test");
    size_t first = mpAnalytics->GetReports().size();
    sendEvent(new VRNEvent("w", kVRNEventWorkerBoughtGold, new VRNEventData<EntityDefinition*>(worker)));
    worker->meCurrency = currency;
    EXPECT_EQ(testsupport::AnalyticsLines(*mpAnalytics, first, {false, true}),
              (Lines{"34 Worker summoned / Village ID = 1; Cost runes " + std::to_string(price)}));

    // A booster of influence: each tool before it is added, over the village's maximum or not, then
    // the booster.
    DataFile boosters("Config/boosters.csv", "header\n90,1003;2;1002;1,3,4,1,1\n", CellRule::kCollapseRuns);
    world.mpConfig->LoadToolsBoostersDefinitions(boosters);
    profile->ChangeInfluencePoints(4, false, "test");
    village->SetEntityAvailabilityCount(1003, profile->GetToolQuantity(1003) + 1);
    village->SetEntityAvailabilityCount(1002, profile->GetToolQuantity(1002) + 1);
    first = mpAnalytics->GetReports().size();
    sendEvent(new VRNEvent("b", kVRNEventToolsBoosterBought, new VRNEventData<int>(90)));
    EXPECT_EQ(testsupport::AnalyticsLines(*mpAnalytics, first, {false, true}),
              (Lines{"47 Tools from booster / Tool name = " + Entity(1002)->msName + "; Over max 0",
                     "47 Tools from booster / Tool name = " + Entity(1003)->msName + "; Over max 1",
                     "47 Tools boosters / Booster ID = 90; Influence cost 4"}));

    // A watched video: level-keyed, then village-keyed with the village open.
    first = mpAnalytics->GetReports().size();
    time.manager->scheduleDeltaTimeEvent(0, makeTimeEventTag(kTimeEventAdReward, (40u << 16) | 1u), false);
    time.advance(1);
    harness.step();
    EXPECT_EQ(testsupport::AnalyticsLines(*mpAnalytics, first, {false, true}),
              (Lines{"60 Ad viewed / Level = " + std::to_string(profile->Level),
                     "60 Ad viewed / Village ID = 1; Is village closed? 0"}));

    // The buy-more button of an offer on sale reports its target area; an unknown offer nothing.
    DataFile offers("Config/inapps.csv", "header\n5,d,1,3,4;2;3,2.99,-1,a.png,-1,1,1,0,0,15,0,-,i5,-,u,-,-,-,w5\n",
                    CellRule::kCollapseRuns);
    world.mpConfig->LoadInAppDefinitions(offers);
    world.mpConfig->UnlockInAppsForVillageID(0);
    first = mpAnalytics->GetReports().size();
    sendEvent(new VRNEvent("m", kVRNEventBuyMoreButtonPressed, new ActionIntStringData(5, "reward button - badge")));
    sendEvent(new VRNEvent("m", kVRNEventBuyMoreButtonPressed, new ActionIntStringData(6, "reward button - quest")));
    EXPECT_EQ(testsupport::AnalyticsLines(*mpAnalytics, first, {false, true}),
              (Lines{"58 Buy more button clicked / Target area = reward button - badge"}));
    scene->RemoveAllPopups();
    harness.runFor(0.5f);
}

TEST_F(VillageBuildModeTest, DelayedEventsWaitForTheEnterHookInOrder) {
    mScene = world.Open(1);
    ASSERT_TRUE(mScene);
    Recorder ints{{kVRNEventToolsBoosterBought}};
    for (int i : {3, 1, 2})
        mScene->DelayEvent(new VRNEvent("d", kVRNEventToolsBoosterBought, new VRNEventData<int>(i)));
    EXPECT_TRUE(ints.mvInts.empty());
    EXPECT_EQ(mScene->GetDelayedEvents().size(), 3u);
    harness.runScene(mScene.get());
    harness.step();
    EXPECT_EQ(ints.mvInts, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(mScene->GetDelayedEvents().empty());
    mScene->DelayEvent(new VRNEvent("d", kVRNEventToolsBoosterBought, new VRNEventData<int>(4)));
    EXPECT_EQ(ints.mvInts.back(), 4);
    // Village 1's looped sound, and no music index past the list.
    EXPECT_EQ(mScene->GetLoopedBackgroundSoundToBePlayed(), 146);
    VillageDefinition* village = world.Village(1);
    const auto music = village->mvMusicNames;
    village->mvMusicNames.clear();
    mScene->MoveToNextMusicName();
    EXPECT_EQ(village->miCurrentMusicIndex, 0);
    village->mvMusicNames = music;
}

TEST_F(VillageBuildModeTest, FocusLeavesANodeNearTheCentreAlone) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    harness.runFor(1.f);
    const Vec2 centre = scene->GetMapSprite()->convertToNodeSpace(Vec2(512.f, 384.f));
    engine::RefPtr<engine::Node> near(engine::Node::create());
    near->setContentSize(engine::Size(10.f, 10.f));
    near->setAnchorPoint(Vec2(0.5f, 0.5f));
    near->setPosition(centre + Vec2(75.f, 300.f));
    engine::RefPtr<engine::Node> far(engine::Node::create());
    far->setContentSize(engine::Size(10.f, 10.f));
    far->setAnchorPoint(Vec2(0.5f, 0.5f));
    far->setPosition(centre + Vec2(80.f, 0.f));
    const Vec2 before = scene->GetMapSprite()->getPosition();
    scene->FocusViewOnBestMapElement({near.get()});
    harness.runFor(1.f);
    EXPECT_EQ(scene->GetMapSprite()->getPosition(), before);
    scene->FocusViewOnBestMapElement({far.get(), near.get()});  // the nearer one is chosen: still nothing
    harness.runFor(1.f);
    EXPECT_EQ(scene->GetMapSprite()->getPosition(), before);
    scene->FocusViewOnBestMapElement({far.get()});
    harness.runFor(1.f);
    EXPECT_NE(scene->GetMapSprite()->getPosition(), before);
}

// ---- pictures --------------------------------------------------------------------------------

TEST_F(VillageBuildModeTest, PicturesOfTheGhostTheAnimationAndTheBuiltCottage) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    harness.runFor(0.5f);
    EntityDefinition* cottage = Entity(4);
    scene->StartBuildMode(cottage, false);
    harness.runFor(1.f);
    MapSlotDefinition* slot = scene->GetSlot(5);
    TapSlot(slot);
    harness.runFor(0.5f);
    auto ghost = testsupport::screenshotRunningScene("village_build_ghost");
    // The markers hang 20 below their slots.
    for (const auto& [marked, marker] : scene->GetSpotMarkers()) {
        EXPECT_FLOAT_EQ(marker->getPositionY(), marked->mPosition.y - 20.f);
        EXPECT_FLOAT_EQ(marker->getPositionX(), marked->mPosition.x);
    }
    const Vec2 probe = OnScreen(slot->mPosition + Vec2(0.f, 20.f));
    const engine::Color4B ghostPixel = ghost->readPixel(static_cast<int>(probe.x), static_cast<int>(probe.y));

    TapSlot(slot);  // 0.45 s of the sequence have run
    harness.runFor(0.55f);
    auto animated = testsupport::screenshotRunningScene("village_build_anim");
    engine::Node* animation = scene->GetMapSprite()->getChildByTag(VillageScene::kBuildAnimationTag);
    ASSERT_NE(animation, nullptr);
    EXPECT_GT(animation->getLocalZOrder(),
              static_cast<int>(scene->GetGhostSprite() ? scene->GetGhostSprite()->getLocalZOrder() : INT_MIN));
    // The view may have glided since (two taps on one spot): each picture is probed where the slot is now.
    const Vec2 probeNow = OnScreen(slot->mPosition + Vec2(0.f, 20.f));
    const engine::Color4B during = animated->readPixel(static_cast<int>(probeNow.x), static_cast<int>(probeNow.y));
    EXPECT_NE(during, ghostPixel);
    // The animation draws over the slot: hidden, the pixels around the slot change, and only there.
    animation->setVisible(false);
    auto without = testsupport::screenshotRunningScene("village_build_anim_hidden");
    animation->setVisible(true);
    int changedNear = 0, changedFar = 0;
    const Vec2 foot = OnScreen(slot->mPosition);
    for (int x = 0; x < 1024; x += 2)
        for (int y = 0; y < 768; y += 2) {
            if (animated->readPixel(x, y) == without->readPixel(x, y)) continue;
            const bool near = std::abs(x - foot.x) <= 110.f && y >= foot.y - 10.f && y <= foot.y + 170.f;
            ++(near ? changedNear : changedFar);
        }
    EXPECT_GT(changedNear, 200);
    EXPECT_EQ(changedFar, 0);
    EXPECT_FALSE(slot->HasBuilding());

    harness.runFor(2.f);
    auto built = testsupport::screenshotRunningScene("village_built");
    ASSERT_TRUE(slot->HasBuilding());
    EXPECT_TRUE(scene->GetSpotMarkers().empty());
    EXPECT_EQ(scene->GetMarkersLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(scene->GetMapSprite()->getChildByTag(VillageScene::kBuildAnimationTag), nullptr);
    // The cottage drawn alone on black, and the ground alone: the built pixel is the solid cottage's
    // colour, the ghost's lies between the ground and it.
    auto solid = EntityGraphicalRepresentation::create(cottage);
    solid->setPosition(80.f, 0.f);
    // In the colours a new cottage takes (its walls and roof are tinted).
    solid->setRoofColor(cottage->GetDefaultRoofColor());
    solid->setWallsColor(cottage->GetDefaultWallsColor());
    auto alone = testsupport::screenshotNode(solid, 160, 170, "village_built_cottage_alone");
    const engine::Color4B full = alone->readPixel(80, 20);
    const Vec2 probeBuilt = OnScreen(slot->mPosition + Vec2(0.f, 20.f));
    const engine::Color4B builtPixel = built->readPixel(static_cast<int>(probeBuilt.x), static_cast<int>(probeBuilt.y));
    // The same shaded wall, a row or so apart from the picture drawn alone.
    for (auto [seen, alone] :
         {std::pair{builtPixel.r, full.r}, std::pair{builtPixel.g, full.g}, std::pair{builtPixel.b, full.b}})
        EXPECT_NEAR(seen, alone, 12);
    auto contrast = [](const engine::Color4B& a, const engine::Color4B& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    auto groundFrame = engine::Sprite::createWithSpriteFrameName("village_1_bg.png");
    groundFrame->setPosition(1024.f, 768.f);
    auto ground = testsupport::screenshotNode(groundFrame, 2048, 1536, "village_build_ground");
    const engine::Color4B under =
        ground->readPixel(static_cast<int>(slot->mPosition.x), static_cast<int>(slot->mPosition.y + 85.f));
    EXPECT_LT(contrast(ghostPixel, under), contrast(builtPixel, under));  // the ghost is dimmer
    EXPECT_NE(ghostPixel, builtPixel);
    // The HUD is back.
    EXPECT_TRUE(scene->GetBottomMenuBar()->isVisible());
    EXPECT_TRUE(scene->GetTopBar()->GetBackButtonGroup()->isVisible());
}

}  // namespace
