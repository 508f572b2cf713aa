// A collection's reward count: only an experience reward takes the profile's experience bonus,
// rounded up to a whole number before it is added.

#include <gtest/gtest.h>

#include "challenges/CollectionDefinition.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "harness/EngineHarness.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace {

class CollectionRewardTest : public ::testing::Test {
protected:
    // No profile is created here. A test that needs one calls Profile::Create itself, which leaves
    // the case without a profile testable.
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        VRNEventManager::Create();
    }
    // The profile goes before the event manager, the reverse of the order in which a test gets
    // them.
    void TearDown() override {
        Profile::Cleanup();
        VRNEventManager::Cleanup();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Settings::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    // Only the kind and the amount vary between tests; the rest are fixed values that the
    // constructor test reads back.
    static CollectionDefinition collection(RewardType kind, float amount) {
        return CollectionDefinition(3, 2, kBoardModeMine, 5, "col_name", {"a.png", "b.png", "c.png", "d.png", "e.png"},
                                    {1, 2, 3, 4, 5}, kind, 1, amount, true);
    }

    testsupport::EngineHarness harness;
};

TEST_F(CollectionRewardTest, TheConstructorKeepsEveryArgument) {
    const CollectionDefinition c = collection(kRewardPuzzle, 2.f);
    EXPECT_EQ(c.miID, 3);
    EXPECT_EQ(c.miChestLevel, 2);
    EXPECT_EQ(c.meBoardMode, kBoardModeMine);
    EXPECT_EQ(c.miOrder, 5);
    EXPECT_EQ(c.msName, "col_name");
    EXPECT_EQ(c.mvItemPictures.size(), 5u);
    EXPECT_EQ(c.mvItemZOrders, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(c.meRewardType, kRewardPuzzle);
    EXPECT_EQ(c.miRewardID, 1);
    EXPECT_FLOAT_EQ(c.mfRewardAmount, 2.f);
    EXPECT_TRUE(c.mbStackedItems);
}

// The bonus is rounded up before it is added: 10 at 0.15 gives 1.5, then 2, so 12.
TEST_F(CollectionRewardTest, OnlyAnExperienceRewardTakesTheBonusRoundedUp) {
    struct Case {
        const char* what;
        RewardType kind;
        float amount;
        double bonus;
        float count;
    };
    const Case cases[] = {
        {"experience 10 with 0.15: 10 + ceil(1.5)", kRewardExperience, 10.f, 0.15, 12.f},
        {"experience 10 without a bonus", kRewardExperience, 10.f, 0.0, 10.f},
        {"experience 10 with 0.01: a tenth rounds up to 1", kRewardExperience, 10.f, 0.01, 11.f},
        {"a currency reward keeps its amount", kRewardCurrency, 7.5f, 0.15, 7.5f},
        {"an experience bonus reward keeps its fraction", kRewardExperienceBonus, 0.05f, 0.5, 0.05f},
    };
    Profile::Create();
    Profile* profile = Profile::GetInstance();
    profile->CanShowLeaderboardsIcon = false;
    for (const Case& c : cases) {
        // The bonus is read when the count is asked for, so one profile serves all cases. The last
        // case would give 1.05 if its kind took the bonus.
        profile->ExpBonus = c.bonus;
        EXPECT_FLOAT_EQ(collection(c.kind, c.amount).getRewardCount(), c.count) << c.what;
    }
}

TEST_F(CollectionRewardTest, WithoutAProfileTheBareAmountCounts) {
    // States the precondition: with no profile there is no bonus to read, and the count must fall
    // back to the amount.
    ASSERT_EQ(Profile::GetInstance(), nullptr);
    EXPECT_FLOAT_EQ(collection(kRewardExperience, 10.f).getRewardCount(), 10.f);
}

}  // namespace
