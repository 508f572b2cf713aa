// The village scene as an owner of time events (the trade port's are in TradePortTest): building
// bonus marks, ad rewards, the bonus-time divisor and the kingdom's taxes.

#include <gtest/gtest.h>

#include "core/TimeTestSupport.h"
#include "core/events/ActionIntIntData.h"
#include "engine/base/Ref.h"
#include "harness/EngineHarness.h"
#include "kingdom/LandSpotDefinition.h"
#include "notifications/NotificationEvents.h"
#include "tests/village/VillageSceneSupport.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/scene/VillageScene.h"

namespace {

/// What the village told the bus, in order.
class Told : public VRNEventListener {
public:
    Told() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        mvTypes.push_back(event->GetType());
        if (const auto* data = event->GetDataAs<VRNEventData<int>>()) mvInts.push_back(data->value);
        if (const auto* data = event->GetDataAs<DisplayAdRewardDialogData>()) mOnClosed = data->mOnClosed;
        if (const auto* data = event->GetDataAs<ActionIntIntData>())
            mvPairs.emplace_back(data->miFirst, data->miSecond);
        return false;
    }
    void RegisterEvents() override {
        for (VRNEventType type :
             {kVRNEventTaxesReady, kVRNEventCastleTaxesReady, kVRNEventDisplayAdRewardDialog, kVRNEventSpawnAdReward})
            registerListener(this, type);
    }
    std::vector<VRNEventType> mvTypes;
    std::vector<int> mvInts;
    std::vector<std::pair<int, int>> mvPairs;
    std::function<void()> mOnClosed;
};

class VillageTimeOwners : public ::testing::Test {
protected:
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    Told told;
};

TEST_F(VillageTimeOwners, MarksStandOnlyOverThisVillagesBuildingsUntilCollected) {
    // The well (134) of village 2, the same kind in village 5, and a mill (118) village 2 has not built.
    const unsigned long long well = VillageScene::GetBuildingBonusTag(134, 2);
    const unsigned long long elsewhere = VillageScene::GetBuildingBonusTag(134, 5);
    const unsigned long long mill = VillageScene::GetBuildingBonusTag(118, 2);
    for (auto tag : {well, elsewhere, mill}) time.manager->scheduleDeltaTimeEvent(30, tag, false);
    time.restart(100);  // they ran out while the game was closed

    engine::RefPtr<VillageScene> scene = world.Open(2);
    ASSERT_TRUE(scene);
    harness.runScene(scene.get());
    harness.step();
    EXPECT_TRUE(scene->GetBonusMarks().count(134));
    EXPECT_FALSE(scene->GetBonusMarks().count(118));  // nothing stands to carry it
    // Each tag waits for its collection; the other village's is not this scene's to answer.
    for (auto tag : {well, elsewhere, mill}) EXPECT_TRUE(time.manager->isEventFinished(tag));
    // One mark a building, however often the timer is replayed.
    scene->SpawnExclamationMark(134);
    const auto& marks = scene->GetExclamationMarks();
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(),
                            [&](engine::Node* m) {
                                return m->getParent() ==
                                       static_cast<engine::Node*>(scene->GetBuildingNodeOfEntity(134));
                            }),
              1);

    // A second scene of the village shows the mark again.
    void* first = scene.get();
    harness.runScene(engine::Scene::create());
    scene.reset();
    harness.step(0.f);
    EXPECT_FALSE(time.manager->hasCallback(first));
    engine::RefPtr<VillageScene> again = world.Open(2);
    EXPECT_TRUE(again->GetBonusMarks().count(134));
}

TEST_F(VillageTimeOwners, ABonusListThatDoesNotPayShowsNoMark) {
    VillageDefinition* village = world.Village(2);
    engine::RefPtr<VillageScene> scene = world.Open(2);
    ASSERT_TRUE(scene);
    EntityDefinition* well = world.mpConfig->GetEntityDefinition(134);
    const auto bonuses = well->mvBonuses;
    well->mvBonuses = {BonusDesc{1, 10, 1}};  // coins first
    scene->RemoveExclamationMark(134);
    const VillageState state = village->GetVillageState();
    village->meVillageState = 3;
    const unsigned long long tag = VillageScene::GetBuildingBonusTag(134, 2);
    time.manager->unschedule(tag);
    time.manager->scheduleDeltaTimeEvent(5, tag, false);
    time.advance(5);
    EXPECT_FALSE(scene->GetBonusMarks().count(134));
    village->meVillageState = state;
    time.manager->unschedule(tag);
    time.manager->scheduleDeltaTimeEvent(5, tag, false);
    time.advance(5);
    EXPECT_TRUE(scene->GetBonusMarks().count(134));
    well->mvBonuses = bonuses;
}

TEST_F(VillageTimeOwners, AdRewardsAndTaxesWaitForTheSceneAndTheDivisorHalvesTheTimers) {
    engine::RefPtr<VillageScene> scene = world.Open(2);
    ASSERT_TRUE(scene);
    // Before the scene has entered: the ad's dialog and the taxes wait.
    const unsigned long long ad = makeTimeEventTag(kTimeEventAdReward, (40u << 16) | 1u);
    const unsigned long long taxes = makeTimeEventTag(kTimeEventVillageTaxes, 1);
    const unsigned long long castle = makeTimeEventTag(kTimeEventCastleTaxes, 1);
    for (auto tag : {ad, taxes, castle}) time.manager->scheduleDeltaTimeEvent(0, tag, false);
    time.advance(1);
    EXPECT_TRUE(told.mvTypes.empty());
    EXPECT_FALSE(time.manager->wasEventScheduled(taxes));
    EXPECT_FALSE(time.manager->wasEventScheduled(castle));
    EXPECT_TRUE(time.manager->isEventFinished(ad));  // until the reward is handed out
    harness.runScene(scene.get());
    harness.step();
    // In the order the time manager raised them.
    EXPECT_EQ(told.mvTypes, (std::vector<VRNEventType>{kVRNEventTaxesReady, kVRNEventCastleTaxesReady,
                                                       kVRNEventDisplayAdRewardDialog}));
    EXPECT_EQ(told.mvInts, (std::vector<int>{world.mpConfig->GetLandSpotDefinitionForSpot(1)->miVillageID, 1}));
    // The dialog's close hands the reward out: 270 with the currency and amount, the tag gone.
    ASSERT_TRUE(told.mOnClosed);
    told.mOnClosed();
    EXPECT_EQ(told.mvPairs, (std::vector<std::pair<int, int>>{{1, 40}}));
    EXPECT_FALSE(time.manager->wasEventScheduled(ad));

    // The divisor from 1 to 2: 600 s left become 300; a timer that does not run stays as it is.
    const unsigned long long well = VillageScene::GetBuildingBonusTag(134, 2);
    const unsigned long long bakery = VillageScene::GetBuildingBonusTag(75, 2);
    time.manager->unschedule(well);
    time.manager->scheduleDeltaTimeEvent(600, well, false);
    time.manager->unschedule(bakery);
    Profile::GetInstance()->BonusDropsMultiplier = 2;
    time.manager->scheduleDeltaTimeEvent(0, makeTimeEventTag(kTimeEventBonusTimeChanged, 0), false);
    time.advance(1);
    EXPECT_NEAR(time.manager->getSecondsLeft(well), 300.f, 1.f);
    EXPECT_FALSE(time.manager->wasEventScheduled(bakery));
    Profile::GetInstance()->BonusDropsMultiplier = 1;
    harness.runScene(engine::Scene::create());
    harness.step(0.f);
}

}  // namespace
