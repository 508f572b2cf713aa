#include <gtest/gtest.h>

#include "core/TimeTestSupport.h"
#include "engine/base/Ref.h"
#include "harness/EngineHarness.h"
#include "kingdom/LandLayer.h"

namespace {

class LandLayerTime : public ::testing::Test {
protected:
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
};

TEST_F(LandLayerTime, SchedulesBonusDropsWithTheirTaxesOnce) {
    engine::RefPtr<LandLayer> land = LandLayer::create(1);
    const uint32_t spot2 = LandLayer::GetVillageParameter(1, 2);
    EXPECT_EQ(spot2, 0x00010002u);

    EXPECT_TRUE(land->ScheduleVillageBonusDrop(2, 600));
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(makeTimeEventTag(kTimeEventVillageBonusDrop, spot2)), 600.f);
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(makeTimeEventTag(kTimeEventVillageTaxes, spot2)), 600.f);
    time.advance(100);
    EXPECT_FALSE(land->ScheduleVillageBonusDrop(2, 50));
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(makeTimeEventTag(kTimeEventVillageBonusDrop, spot2)), 500.f);

    EXPECT_TRUE(land->ScheduleCastleBonusDrop(300));
    EXPECT_EQ(time.manager->getFinishTimestamp(makeTimeEventTag(kTimeEventCastleBonusDrop, 1)),
              time.manager->getFinishTimestamp(makeTimeEventTag(kTimeEventCastleTaxes, 1)));
    EXPECT_FALSE(land->ScheduleCastleBonusDrop(10));
    EXPECT_EQ(time.store.writeDefers, (std::vector<bool>{false, false}));
}

TEST_F(LandLayerTime, FinishedBonusDropsBecomeMarksAndStayFinished) {
    engine::RefPtr<LandLayer> land = LandLayer::create(1);
    land->ScheduleVillageBonusDrop(2, 60);
    land->ScheduleCastleBonusDrop(60);
    engine::RefPtr<LandLayer> otherLand = LandLayer::create(3);
    otherLand->ScheduleVillageBonusDrop(2, 60);
    time.advance(60);

    EXPECT_EQ(land->GetVillageBonusMarks(), (std::set<int32_t>{2}));
    EXPECT_TRUE(land->HasCastleBonusMark());
    EXPECT_EQ(otherLand->GetVillageBonusMarks(), (std::set<int32_t>{2}));
    EXPECT_FALSE(otherLand->HasCastleBonusMark());
    const unsigned long long drop = makeTimeEventTag(kTimeEventVillageBonusDrop, LandLayer::GetVillageParameter(1, 2));
    EXPECT_TRUE(time.manager->isEventFinished(drop));
    // The taxes are the village scene's to announce.
    EXPECT_TRUE(
        time.manager->isEventFinished(makeTimeEventTag(kTimeEventVillageTaxes, LandLayer::GetVillageParameter(1, 2))));

    // A new layer after a restart shows the marks again.
    land.reset();
    harness.step(0.f);
    time.restart(10);
    engine::RefPtr<LandLayer> reopened = LandLayer::create(1);
    EXPECT_EQ(reopened->GetVillageBonusMarks(), (std::set<int32_t>{2}));
    EXPECT_TRUE(reopened->HasCastleBonusMark());
}

}  // namespace
