// A finished rewarded video as the wrapper grants it: a time event of kind 2 whose high word holds
// the amount and the currency, saved, and counted in the profile.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "ProfileSupport.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/Profile.h"
#include "tests/core/TimeTestSupport.h"

namespace {

class FuseboxxRewardTest : public profiletest::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        createProfile();
        mpFuseboxx = Fuseboxx::Create();
        // The raw pointer is kept so that a test can play the SDK's side; the fixture never
        // deletes it.
        mpFuseboxx->SetImplementation(mpSdk = new FuseboxxImplementationTest());
        mpConfig = Config::Create();
        // Definition 3 has no chance of being drawn.
        DataFile file("Config/ad_reward.csv", "id,currency,value,chance\n1,2,5,1\n2,1,150,3\n3,3,40,0\n4,2,9,2\n",
                      CellRule::kCollapseRuns);
        mpConfig->LoadAdRewardDefinitions(file);
        mpTime = std::make_unique<timetest::ManagedTime>();
    }
    void TearDown() override {
        mpTime.reset();
        Config::Cleanup();
        Fuseboxx::Cleanup();
        ProfileTest::TearDown();
    }
    static Profile& player() { return *Profile::GetInstance(); }
    // The first two strings are fixed fillers; only the type and the amount vary between grants.
    static FuseboxxReward Reward(const char* type, int amount) { return {"first", "second", type, amount}; }

    Fuseboxx* mpFuseboxx = nullptr;
    FuseboxxImplementationTest* mpSdk = nullptr;
    Config* mpConfig = nullptr;
    std::unique_ptr<timetest::ManagedTime> mpTime;
};

TEST_F(FuseboxxRewardTest, ACurrencyRewardBecomesATimeEventDueAtOnce) {
    const struct {
        const char* type;
        uint32_t currency;
    } cases[] = {{"Runes", 2}, {"Money", 1}, {"Influence", 3}};
    int watched = 0;
    for (const auto& c : cases) {
        // Emptied each round so that the check below sees the single save made by this grant.
        mpTime->store.writeDefers.clear();
        mpFuseboxx->OnRewardedVideoFinish(Reward(c.type, 100));
        // The amount sits in the upper 16 bits of the parameter and the currency in the lower 16,
        // so finding this tag scheduled proves both at once.
        const unsigned long long tag = makeTimeEventTag(kTimeEventAdReward, (100u << 16) | c.currency);
        EXPECT_EQ(getEventType(tag), kTimeEventAdReward);
        EXPECT_TRUE(mpTime->manager->wasEventScheduled(tag)) << c.type;
        EXPECT_LE(mpTime->manager->getFinishTimestamp(tag), 0) << "end time 0: due at the next update";
        EXPECT_EQ(mpTime->store.writeDefers, std::vector<bool>{true}) << "saved without a forced write";
        EXPECT_EQ(player().WatchedRewardAds, ++watched);
    }
    // The high word, spelt out for runes.
    EXPECT_EQ(getEventParameter(makeTimeEventTag(kTimeEventAdReward, (100u << 16) | 2u)), 0x00640002u);
}

TEST_F(FuseboxxRewardTest, RandomGrantsDefinitionOneFirstThenNeverAChanceOfZero) {
    auto tagOf = [](uint32_t currency, uint32_t amount) {
        return makeTimeEventTag(kTimeEventAdReward, (amount << 16) | currency);
    };
    // The amount passed in is 0, so the 5 of currency 2 can only come from row 1 of the table.
    mpFuseboxx->OnRewardedVideoFinish(Reward("Random", 0));
    EXPECT_TRUE(mpTime->manager->wasEventScheduled(tagOf(2, 5))) << "definition 1 on the first video";
    EXPECT_EQ(player().WatchedRewardAds, 1);

    // The draw follows the drand48 generator, so a fixed seed makes the 200 results repeatable.
    srand48(7);
    std::map<unsigned long long, int> seen;
    for (int i = 0; i < 200; ++i) {
        // Equal rewards share a tag. Without clearing all four first, an event left from an
        // earlier round would be counted again.
        for (unsigned long long tag : {tagOf(2, 5), tagOf(1, 150), tagOf(3, 40), tagOf(2, 9)})
            mpTime->manager->unschedule(tag);
        mpFuseboxx->OnRewardedVideoFinish(Reward("Random", 0));
        for (unsigned long long tag : {tagOf(2, 5), tagOf(1, 150), tagOf(3, 40), tagOf(2, 9)})
            if (mpTime->manager->wasEventScheduled(tag)) ++seen[tag];
    }
    EXPECT_EQ(seen.count(tagOf(3, 40)), 0u) << "a chance of 0 is never drawn";
    // The chances 1, 3, 0 and 2 add up to 6, so 200 draws give about 33, 100, 0 and 67.
    EXPECT_GT(seen[tagOf(1, 150)], seen[tagOf(2, 5)]) << "3 to 1";
    EXPECT_EQ(seen[tagOf(2, 5)] + seen[tagOf(1, 150)] + seen[tagOf(2, 9)], 200);
    EXPECT_EQ(player().WatchedRewardAds, 201);

    // The same seed draws the same rewards.
    std::vector<unsigned long long> first, second;
    for (std::vector<unsigned long long>* run : {&first, &second}) {
        // Seeding again before each run restarts the sequence. The first-video rule no longer
        // applies, so all 20 rewards of a run are drawn.
        srand48(11);
        for (int i = 0; i < 20; ++i) {
            for (unsigned long long tag : {tagOf(2, 5), tagOf(1, 150), tagOf(2, 9)}) mpTime->manager->unschedule(tag);
            mpFuseboxx->OnRewardedVideoFinish(Reward("Random", 0));
            for (unsigned long long tag : {tagOf(2, 5), tagOf(1, 150), tagOf(2, 9)})
                if (mpTime->manager->wasEventScheduled(tag)) run->push_back(tag);
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(FuseboxxRewardTest, AnUnknownKindOrAnEmptyDrawGrantsNothing) {
    // Type names must match exactly, including case: "runes" is not "Runes".
    for (const char* type : {"Gems", "runes", ""}) {
        mpTime->store.writeDefers.clear();
        mpFuseboxx->OnRewardedVideoFinish(Reward(type, 100));
        EXPECT_TRUE(mpTime->store.writeDefers.empty()) << type;
        EXPECT_EQ(player().WatchedRewardAds, 0) << type;
    }
    // No definition 1 for the first video.
    DataFile file("Config/ad_reward.csv", "id,currency,value,chance\n2,1,150,3\n", CellRule::kCollapseRuns);
    Config::Cleanup();
    mpConfig = Config::Create();
    mpConfig->LoadAdRewardDefinitions(file);
    // The watched count is still 0, so this counts as the first video and asks for definition 1.
    // Row 2 is not drawn in its place, although its chance is 3.
    mpFuseboxx->OnRewardedVideoFinish(Reward("Random", 0));
    EXPECT_TRUE(mpTime->store.writeDefers.empty());
    EXPECT_EQ(player().WatchedRewardAds, 0);
}

TEST_F(FuseboxxRewardTest, EqualGrantsShareOneTagAndAmountsKeepSixteenBits) {
    mpFuseboxx->OnRewardedVideoFinish(Reward("Runes", 30));
    mpFuseboxx->OnRewardedVideoFinish(Reward("Runes", 30));
    // 70000 is 65536 + 4464, so the event carries an amount of 4464.
    mpFuseboxx->OnRewardedVideoFinish(Reward("Money", 70000));
    EXPECT_TRUE(mpTime->manager->wasEventScheduled(makeTimeEventTag(kTimeEventAdReward, (30u << 16) | 2u)))
        << "the second grant lands on the first one's event";
    EXPECT_TRUE(
        mpTime->manager->wasEventScheduled(makeTimeEventTag(kTimeEventAdReward, ((70000u & 0xFFFFu) << 16) | 1u)))
        << "the upper bits of the amount are lost";
    // Each video is counted, although the three grants left only two events.
    EXPECT_EQ(player().WatchedRewardAds, 3);
}

TEST_F(FuseboxxRewardTest, TheSdksRewardIsGrantedBeforeOrAfterTheClose) {
    for (const bool closeFirst : {true, false}) {
        mpFuseboxx->ShowAdForZone(FuseboxxHelper::AD_ZONE_SORCERESS_RANDOM);
        if (closeFirst) mpSdk->AdWillClose();
        // The two rounds use different amounts, 11 and 12, and so different tags. The second round
        // cannot pass on the event left by the first.
        mpSdk->RewardedVideoCompleted(Reward("Runes", closeFirst ? 11 : 12));
        if (!closeFirst) mpSdk->AdWillClose();
        EXPECT_TRUE(mpTime->manager->wasEventScheduled(
            makeTimeEventTag(kTimeEventAdReward, ((closeFirst ? 11u : 12u) << 16) | 2u)));
    }
    // One per video: closing the ad neither grants the reward a second time nor loses it.
    EXPECT_EQ(player().WatchedRewardAds, 2);
}

}  // namespace
