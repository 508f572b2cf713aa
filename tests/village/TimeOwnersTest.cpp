// The village scene as an owner of time events (the trade port's are in TradePortTest).

#include <gtest/gtest.h>

#include "core/TimeTestSupport.h"
#include "engine/base/Ref.h"
#include "harness/EngineHarness.h"
#include "tests/village/VillageSceneSupport.h"
#include "village/MapSlotDefinition.h"
#include "village/VillageScene.h"

namespace {

class VillageTimeOwners : public ::testing::Test {
protected:
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
};

TEST_F(VillageTimeOwners, VillageSceneMarksBonusesAndLeavesThemUntilCollected) {
    const unsigned long long mill = VillageScene::GetBuildingBonusTag(118, 2);
    const unsigned long long elsewhere = VillageScene::GetBuildingBonusTag(118, 5);
    const unsigned long long taxes = makeTimeEventTag(kTimeEventVillageTaxes, 9);
    time.manager->scheduleDeltaTimeEvent(30, mill, false);
    time.manager->scheduleDeltaTimeEvent(30, elsewhere, false);
    time.manager->scheduleDeltaTimeEvent(30, taxes, false);
    time.restart(100);  // they ran out while the game was closed

    engine::RefPtr<VillageScene> scene = world.Open(2);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetBonusMarks(), (std::set<int32_t>{118}));
    EXPECT_TRUE(time.manager->isEventFinished(mill));
    EXPECT_TRUE(time.manager->isEventFinished(elsewhere));
    EXPECT_TRUE(time.manager->isEventFinished(taxes));

    // A second scene of the village shows the same mark again.
    void* first = scene.get();
    scene.reset();
    harness.step(0.f);  // the autorelease pool lets it go
    EXPECT_FALSE(time.manager->hasCallback(first));
    // The buildings the first visit placed had their first bonus due at once: it has fallen due
    // since, so their marks join the mill's.
    engine::RefPtr<VillageScene> again = world.Open(2);
    std::set<int32_t> marks{118};
    for (const auto& [id, slot] : again->GetSlotsByID())
        if (slot->HasBuilding()) marks.insert(slot->GetCurrentEntityID());
    EXPECT_GT(marks.size(), 1u);
    EXPECT_EQ(again->GetBonusMarks(), marks);

    time.manager->scheduleDeltaTimeEvent(10, VillageScene::GetBuildingBonusTag(120, 2), false);
    time.advance(10);
    marks.insert(120);
    EXPECT_EQ(again->GetBonusMarks(), marks);
}

}  // namespace
