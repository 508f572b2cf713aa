// Villages, their history and names, the level re-basing of a village that becomes active, and the
// small records: highscores, seen friends and what's-new popups, the challenge queues.

#include <gtest/gtest.h>

#include "ProfileSupport.h"
#include "core/time/TimeManager.h"
#include "harness/LogCapture.h"
#include "ui/RewardData.h"

using profiletest::ProfileTest;
using testsupport::LogCapture;

namespace {

// Loads a profile for each test but no Config data of its own, so lookups of villages and texts
// meet their fallback values.
class ProfileRecordsTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        mpProfile = createProfile();
    }
    Profile* mpProfile = nullptr;
};

TEST_F(ProfileRecordsTest, AVillageThatBecomesActiveAfterLoadingStartsAtItsOwnLevelOnce) {
    mpProfile->Level = 14;
    LogCapture log;
    mpProfile->SetVillageState(3, 1);
    // Two things follow from state 1: the village becomes the last active one, and the level
    // increase is set to the global level less the village's starting level. Here that is 14 - 0 =
    // 14, so the local level is 14 - 14 = 0.
    EXPECT_EQ(mpProfile->LastActiveVillageID, 3);
    // A village the per-game data does not define starts at level 0.
    EXPECT_EQ(mpProfile->ActiveVillageLevelIncrease, 14);
    EXPECT_EQ(mpProfile->GetLocalLevel(), 0);
    EXPECT_EQ(log.count("Before correction: Global level: 14"), 2u) << log.all();
    EXPECT_TRUE(log.contains("Profile is loaded, village 3 changes its state to Active  = level correction"));

    // The level is moved to 20 so that a second re-basing would show up as an increase of 20.
    // Setting the state the village already has must leave the 14 alone.
    mpProfile->Level = 20;
    mpProfile->SetVillageState(3, 1);
    EXPECT_EQ(mpProfile->ActiveVillageLevelIncrease, 14) << "already active: no second re-basing";

    // With the profile not loaded the last active village still follows the change, but the
    // increase is left alone; otherwise putting stored states back would overwrite the stored
    // increase.
    mpProfile->IsLoaded = false;
    mpProfile->SetVillageState(5, 1);
    EXPECT_EQ(mpProfile->LastActiveVillageID, 5);
    EXPECT_EQ(mpProfile->ActiveVillageLevelIncrease, 14) << "no re-basing before the profile has loaded";

    // State 2 does not make a village the last active one, and a village with no entry reads as
    // state 0.
    mpProfile->SetVillageState(6, 2);
    EXPECT_EQ(mpProfile->LastActiveVillageID, 5);
    EXPECT_EQ(mpProfile->GetVillageState(6), 2);
    EXPECT_EQ(mpProfile->GetVillageState(8), 0);
}

TEST_F(ProfileRecordsTest, VillageHistoryCountsAndNames) {
    // A repeated ID moves to the end instead of being added twice: 3, 5, 7 and then 5 again gives
    // 3, 7, 5, so the last entry is the latest visit.
    for (int id : {3, 5, 7, 5}) mpProfile->AddVillageToHistory(id);
    EXPECT_EQ(mpProfile->VillagesHistory, (std::vector<int32_t>{3, 7, 5}));
    EXPECT_EQ(mpProfile->GetLastVillageFromHistory(), 5);
    // Keeps the level re-basing out of this test, which is only about the states.
    mpProfile->IsLoaded = false;
    mpProfile->SetVillageState(3, 1);
    mpProfile->SetVillageState(7, 2);
    EXPECT_EQ(mpProfile->GetLastVillageFromHistoryWithState(1), 3);
    EXPECT_EQ(mpProfile->GetLastVillageFromHistoryWithState(4), -1);
    EXPECT_EQ(mpProfile->GetLastVillageFromHistoryWithState(0), 5) << "a village without a state counts as 0";
    EXPECT_EQ(mpProfile->GetStartedVillagesCount(), 2);
    EXPECT_EQ(mpProfile->GetNumOfStartedVillages(), 2);
    EXPECT_TRUE(mpProfile->CanShowHeroldsOnClosedVillages());
    EXPECT_EQ(mpProfile->GetPlayableVillagesIDs(), (std::vector<int>{3, 7}));

    mpProfile->SetVillageName(3, "Mossbrook");
    EXPECT_EQ(mpProfile->GetVillageName(3), "Mossbrook");
    // An empty name removes the entry instead of storing an empty text, so the map is empty
    // afterwards and the getter falls back to an empty string.
    mpProfile->SetVillageName(3, "");
    EXPECT_EQ(mpProfile->GetVillageName(3), "");
    EXPECT_TRUE(mpProfile->VillagesNames.empty());
    EXPECT_EQ(mpProfile->GetKingdomName(), "DEFAULT_KINGDOM_NAME") << "without texts the key itself";
    mpProfile->KingdomName = "Ashen Vale";
    EXPECT_EQ(mpProfile->GetKingdomName(), "Ashen Vale");
}

TEST_F(ProfileRecordsTest, DailyRewardsOpenWithTheEndlessFirstVillageOrTheSecondVillage) {
    EXPECT_FALSE(mpProfile->CanReceiveDailyRewards());
    mpProfile->SetVillageState(1, 3);
    EXPECT_FALSE(mpProfile->CanReceiveDailyRewards());
    mpProfile->SetVillageState(1, 4);
    EXPECT_TRUE(mpProfile->CanReceiveDailyRewards());
    // Village 1 goes back to state 3, which was not enough before, so the permission can now come
    // only from village 2.
    mpProfile->SetVillageState(1, 3);
    mpProfile->SetVillageState(2, 2);
    EXPECT_TRUE(mpProfile->CanReceiveDailyRewards());
}

TEST_F(ProfileRecordsTest, CountersHighscoresAndMaximaKeepTheirRules) {
    // The arguments are the village and then the building. One call raises both counters: after
    // two calls village 2 stands at 2, while building 68 stands at 1.
    mpProfile->IncreaseBuildingsBuiltByPlayerCounters(2, 68);
    mpProfile->IncreaseBuildingsBuiltByPlayerCounters(2, 3);
    EXPECT_EQ(mpProfile->GetBuildingsBuiltByPlayerCounterForVillage(2), 2);
    EXPECT_EQ(mpProfile->GetBuildingsBuiltByPlayerCounterForVillage(9), 0);
    EXPECT_EQ(mpProfile->BuildingsBuiltByPlayerCountersPerID.at(68), 1);

    // A missing score is not the same as 0: the first 0 is accepted as a record, the second is
    // refused because a new score must be higher.
    EXPECT_TRUE(mpProfile->TrySetHighscoreForBoard(1, 0)) << "no score stored yet";
    EXPECT_FALSE(mpProfile->TrySetHighscoreForBoard(1, 0)) << "equal scores do not count";
    EXPECT_TRUE(mpProfile->TrySetHighscoreForBoard(1, 10));
    EXPECT_FALSE(mpProfile->TrySetHighscoreForBoard(1, 9));
    EXPECT_EQ(mpProfile->BoardHighscore.at(1), 10);

    mpProfile->SetEntityGlobalMaxQuantity(7, 3);
    // Despite its name the setter only raises the value: 1 after 3 leaves 3.
    mpProfile->SetEntityGlobalMaxQuantity(7, 1);
    EXPECT_EQ(mpProfile->GetEntityGlobalMaxQuantity(7), 3);
    EXPECT_EQ(mpProfile->GetEntityGlobalMaxQuantity(8), 0);
}

TEST_F(ProfileRecordsTest, ListsKeepEachIdOnceInArrivalOrder) {
    // A repeated name keeps its first place, unlike in the village history, where a repeat moves
    // to the end. The rule holds within one call and across calls.
    mpProfile->AddSeenFriends({"b", "a", "b"});
    mpProfile->AddSeenFriends({"a", "c"});
    EXPECT_EQ(mpProfile->SeenFriendsList, (std::vector<std::string>{"b", "a", "c"}));

    mpProfile->UpdatePopupPending = true;
    mpProfile->MarkUpdatePopupAsSeen(4);
    mpProfile->MarkUpdatePopupAsSeen(4);
    EXPECT_FALSE(mpProfile->UpdatePopupPending);
    EXPECT_EQ(mpProfile->SeenUpdatePopups, (std::vector<int32_t>{4}));
    EXPECT_TRUE(mpProfile->WasUpdatePopupSeen(4));

    // The second 8 is not queued. Had it been, one removal would leave a copy behind and the list
    // would not be just 3. Removing the unknown 99 changes nothing.
    for (int id : {8, 3, 8}) mpProfile->AddImportantChallengeToQueue(id);
    mpProfile->RemoveImportantChallengeFromQueue(8);
    mpProfile->RemoveImportantChallengeFromQueue(99);
    EXPECT_EQ(mpProfile->QueuedImportantChallengesIDs, (std::vector<int32_t>{3}));
    for (int id : {5, 5, 6}) mpProfile->AddOneTimeChallengeToBeSkipped(id);
    EXPECT_EQ(mpProfile->OneTimeChallengesToBeSkippedIDs, (std::vector<int32_t>{5, 6}));
    EXPECT_TRUE(mpProfile->ShouldChallengeBeSkipped(6));
}

TEST_F(ProfileRecordsTest, RewardsArePaidByTheirKind) {
    // The expected amounts are running totals, because all rows pay into the same profile. A row
    // that repeats the numbers of the row before it is one that must pay nothing.
    struct Case {
        RewardData reward;
        int gold, runes;
        uint32_t influence;
        int tools;
    } cases[] = {
        {{kRewardDataCoins, -1, 30, false}, 30, 0, 0, 0},    {{kRewardDataRunes, -1, 4, false}, 30, 4, 0, 0},
        {{kRewardDataInfluence, -1, 9, false}, 30, 4, 9, 0}, {{kRewardDataEntity, 61, 2, false}, 30, 4, 9, 0},
        {{kRewardDataEntity, 61, 2, true}, 30, 4, 9, 2},     {{kRewardDataExperience, -1, -5, false}, 30, 4, 9, 2},
        {{kRewardDataNone, -1, 50, false}, 30, 4, 9, 2},     {{17, -1, 50, false}, 30, 4, 9, 2},
    };
    for (Case& c : cases) {
        mpProfile->ClaimReward(&c.reward, "challenge");
        EXPECT_EQ(mpProfile->Gold, c.gold) << c.reward.meType;
        EXPECT_EQ(mpProfile->Runes, c.runes) << c.reward.meType;
        EXPECT_EQ(mpProfile->Influence, c.influence) << c.reward.meType;
        EXPECT_EQ(mpProfile->GetToolQuantity(61), c.tools) << c.reward.meType;
    }
    EXPECT_EQ(mpProfile->ExpPool, 0u) << "a negative experience reward pays nothing";
    // There is nothing to compare here: the call only has to return without reading the missing
    // reward.
    mpProfile->ClaimReward(nullptr, "challenge");
}

TEST_F(ProfileRecordsTest, TheRateGamePopupIsOfferedThreeTimesAtMost) {
    // The fixed time is 1728005 seconds. Divided by 172800, the seconds in two days, that is 10
    // whole periods with 5 seconds over, which gives the delay of 10 expected in each step.
    TimeManager::SetWallClock([] { return 172800 * 10 + 5; });
    struct Step {
        bool show;
        int countAfter;
        bool popupAfter;
    } steps[] = {{true, 0, true}, {false, 1, true}, {false, 2, true}, {false, 3, false}, {false, 3, false}};
    mpProfile->ShowRateGamePopup = true;
    for (const Step& s : steps) {
        // Set to true before each call, so that a false value afterwards is the work of the call
        // and not left over from the previous step.
        mpProfile->ShowRateGamePopupThisSession = true;
        mpProfile->SetShowRateGamePopupForCurrentSession(s.show);
        EXPECT_EQ(mpProfile->RateGameReminderCount, s.countAfter);
        EXPECT_EQ(mpProfile->ShowRateGamePopup, s.popupAfter);
        EXPECT_EQ(mpProfile->ShowRateGamePopupThisSession, s.popupAfter && s.show);
        EXPECT_EQ(mpProfile->RateGameDelay, 10);
    }
    // The clock was replaced through a static function, so it has to be taken out again or the
    // fixed time would outlast this test.
    TimeManager::SetWallClock(nullptr);
}

}  // namespace
