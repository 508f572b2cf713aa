// The daily-reward window: the next one opens at 00:01 local time the day after a collection, in the
// device's time zone, on the time manager's clock; the pending reward is announced again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "ProfileSupport.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "profile/DailyRewardsManager.h"

using profiletest::ProfileTest;

namespace {

// Gives epoch seconds for a UTC date whatever TZ is set to, because timegm ignores the local zone
// where mktime would follow it. The tm fields count years from 1900 and months from 0, so March
// 2024 goes in as 124 and 2. Dates must stay before late January 2038 to fit 32 bits.
int32_t utc(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return static_cast<int32_t>(timegm(&t));
}

class DailyRewardsTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        const char* zone = std::getenv("TZ");
        // Copied because a later setenv may invalidate the pointer from getenv. The flag beside it
        // tells an unset TZ from an empty one, so TearDown can restore either.
        mSavedZone = zone ? zone : "";
        mHadZone = zone != nullptr;
        // The clock reads mNow on every call, so a test moves time by assigning to it. It refers
        // to this fixture and must be removed in TearDown before the fixture goes.
        TimeManager::SetWallClock([this] { return mNow; });
        mpProfile = createProfile();
    }
    void TearDown() override {
        TimeManager::SetWallClock(nullptr);
        if (mHadZone)
            setenv("TZ", mSavedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ProfileTest::TearDown();
    }
    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        // Changing the variable alone may not reach the C library's zone data; tzset makes it read
        // TZ again.
        tzset();
    }
    // Runs one check and counts the popups announced during it. The count starts at 0 on each
    // call, so a reward that stays pending gives 1 every time.
    int countPopups() {
        int shown = 0;
        VRNEventListenerFunctional listener([&shown](VRNEventListenerFunctional*, const VRNEvent*) {
            ++shown;
            return false;
        });
        registerListener(&listener, kVRNEventShowDailyRewardPopup);
        mpProfile->DailyRewards->DailyRewardCheck();
        return shown;
    }

    int32_t mNow = 0;
    Profile* mpProfile = nullptr;
    std::string mSavedZone;
    bool mHadZone = false;
};

TEST_F(DailyRewardsTest, TheNextWindowOpensAtOneMinutePastMidnightLocalTimeTomorrow) {
    // Starts are 00:01 local time written in UTC. For JST-9, 20:00 UTC on 10 March is already
    // 05:00 on the 11th, so the window opens on the 12th at 00:01, which is 15:01 UTC on the 11th.
    // The EST5EDT rows lie on both sides of the change to summer time on 10 March, hence 05:01 and
    // then 04:01.
    struct Case {
        const char* zone;
        int32_t now;
        int32_t start;
    } cases[] = {
        {"UTC0", utc(2024, 3, 10, 15, 30), utc(2024, 3, 11, 0, 1)},
        {"JST-9", utc(2024, 3, 10, 20, 0), utc(2024, 3, 11, 15, 1)},
        {"EST5EDT,M3.2.0,M11.1.0", utc(2024, 3, 9, 17, 0), utc(2024, 3, 10, 5, 1)},
        {"EST5EDT,M3.2.0,M11.1.0", utc(2024, 3, 10, 17, 0), utc(2024, 3, 11, 4, 1)},
        {"UTC0", utc(2024, 12, 31, 23, 59), utc(2025, 1, 1, 0, 1)},
    };
    DailyRewardsManager& rewards = *mpProfile->DailyRewards;
    for (const Case& c : cases) {
        useZone(c.zone);
        mNow = c.now;
        rewards.DailyRewardVisibleDay = 3;
        rewards.DailyRewardReady = true;
        sendEvent(new VRNEvent("collected", kVRNEventDailyRewardCollected));
        EXPECT_EQ(rewards.DailyRewardWindowStartTime, c.start) << c.zone << " " << c.now;
        // The length is a fixed 86400 seconds, also across a clock change: the window opening at
        // 00:01 on 10 March in EST5EDT ends at 01:01 local time on the 11th.
        EXPECT_EQ(rewards.DailyRewardWindowEndTime, c.start + 86400) << c.zone;
        EXPECT_EQ(rewards.DailyRewardCurrentDay, 3);
        EXPECT_FALSE(rewards.DailyRewardReady);
    }
}

TEST_F(DailyRewardsTest, APendingRewardIsAnnouncedAgainAndNothingOpensBeforeTheWindowOrWithoutACalendar) {
    useZone("UTC0");
    DailyRewardsManager& rewards = *mpProfile->DailyRewards;
    mNow = utc(2024, 5, 1, 12, 0);
    rewards.ScheduleNextReward();
    mNow = utc(2024, 5, 2, 0, 0);
    EXPECT_EQ(countPopups(), 0) << "before 00:01";
    mNow = utc(2024, 4, 20, 0, 0);
    EXPECT_EQ(countPopups(), 0) << "a clock set backwards opens nothing";
    // This is inside the window from 00:01 on 2 May to 00:01 on 3 May, so only the missing
    // calendar holds the reward back.
    mNow = utc(2024, 5, 2, 0, 2);
    EXPECT_EQ(countPopups(), 0) << "no calendar, no day to show";
    // A reward already pending is announced without a look at the window or the calendar.
    rewards.DailyRewardReady = true;
    EXPECT_EQ(countPopups(), 1);
    EXPECT_EQ(countPopups(), 1) << "every check while pending";
}

TEST_F(DailyRewardsTest, ASpedUpWindowOpensNowAndKeepsItsLength) {
    useZone("UTC0");
    DailyRewardsManager& rewards = *mpProfile->DailyRewards;
    mNow = utc(2024, 5, 1, 12, 0);
    rewards.ScheduleNextReward();
    rewards.SpeedUpDailyReward();
    EXPECT_EQ(rewards.DailyRewardWindowStartTime, mNow - 10);
    EXPECT_EQ(rewards.DailyRewardWindowEndTime, mNow - 10 + 86400);
    rewards.SpeedUpDailyReward();
    EXPECT_EQ(rewards.DailyRewardWindowStartTime, mNow - 10) << "an open window stays";
}

TEST_F(DailyRewardsTest, TheProfileChecksOnlyOnceTheSecondVillageIsStarted) {
    useZone("UTC0");
    // Already pending, so the village state alone decides whether the popup is announced.
    mpProfile->DailyRewards->DailyRewardReady = true;
    int shown = 0;
    VRNEventListenerFunctional listener([&shown](VRNEventListenerFunctional*, const VRNEvent*) {
        ++shown;
        return false;
    });
    registerListener(&listener, kVRNEventShowDailyRewardPopup);
    mpProfile->DailyRewardCheck();
    EXPECT_EQ(shown, 0);
    mpProfile->IsLoaded = false;
    mpProfile->SetVillageState(2, 1);
    mpProfile->DailyRewardCheck();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(mpProfile->GetFirstAlternativeRewardNotTaken(), -1);
}

TEST_F(DailyRewardsTest, ASevenDayCalendarAdvancesDailyAndStartsAgainAfterAMissedDay) {
    useZone("UTC0");
    Config* config = Config::Create();
    DataFile file("Config/daily_rewards.csv",
                  "id,day,alternative,currency,amount,icon\n"
                  "11,1,-1,1,100,a\n12,2,-1,1,200,b\n13,3,3,2,1,c\n14,4,-1,1,400,d\n"
                  "15,5,9,1,500,e\n16,6,-1,1,600,f\n17,7,-1,2,5,g\n",
                  CellRule::kCollapseRuns);
    config->LoadDailyRewardDefinitions(file);
    DailyRewardsManager& rewards = *mpProfile->DailyRewards;
    std::vector<int> shown;
    mNow = utc(2024, 6, 1, 9, 0);
    for (int day = 0; day < 9; ++day) {
        mNow += 86400;
        ASSERT_EQ(countPopups(), 1) << "day " << day;
        shown.push_back(rewards.DailyRewardVisibleDay);
        // Collecting schedules the window for the next day. Without it the reward would stay
        // pending and the day would not move on.
        sendEvent(new VRNEvent("collected", kVRNEventDailyRewardCollected));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1})) << "a new profile's window 0 to 0 opens day 0";
    // The last collection was on 10 June at 09:00, so its window ran from 00:01 on the 11th to
    // 00:01 on the 12th. The clock now says 09:00 on the 12th, past its end.
    mNow += 2 * 86400;
    ASSERT_EQ(countPopups(), 1);
    EXPECT_EQ(rewards.DailyRewardVisibleDay, 0) << "two days late: the calendar starts again";

    // The answer is the reward's id, 13, and not the 3 in its alternative column. Rows with -1
    // there are passed over.
    EXPECT_EQ(rewards.GetFirstAlternativeRewardNotTaken(), 13);
    rewards.AddTakenAlternativeRewardID(13);
    EXPECT_EQ(mpProfile->GetFirstAlternativeRewardNotTaken(), 15);
    rewards.AddTakenAlternativeRewardID(15);
    EXPECT_EQ(mpProfile->GetFirstAlternativeRewardNotTaken(), -1);
    EXPECT_TRUE(mpProfile->IsAlternativeDailyRewardTaken(15));
    Config::Cleanup();
}

TEST_F(DailyRewardsTest, ACalendarWhoseLastDayNumberIsZeroOpensNothing) {
    useZone("UTC0");
    Config* config = Config::Create();
    DataFile file("Config/daily_rewards.csv", "id,day,alternative,currency,amount,icon\n1,0,-1,1,100,a\n",
                  CellRule::kCollapseRuns);
    config->LoadDailyRewardDefinitions(file);
    mNow = utc(2024, 6, 1, 9, 0);
    // A new profile's window counts as open, as the calendar test shows, so it is the day number 0
    // that stops the popup here.
    EXPECT_EQ(countPopups(), 0) << "no division by zero, no reward";
    Config::Cleanup();
}

}  // namespace
