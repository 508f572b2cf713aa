/*
 * Checks the version texts the host supplies and the counting of Stopwatch. Most watch tests swap
 * the clock for a nanosecond counter that only wait() moves, so elapsed times are exact and no
 * test sleeps. The last test runs on the default clock and therefore checks bounds only.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/helpers/DebugHelper.h"
#include "core/helpers/Stopwatch.h"

namespace {

TEST(DebugHelper, VersionAndPlatformTextsFromTheHost) {
    DebugHelper::SetHostVersion("1.4.2", "57");
    EXPECT_EQ(DebugHelper::getVersionString(), "v. 1.4.2 (57)");
    EXPECT_EQ(DebugHelper::getVersionWithoutBuildString(), "1.4.2");
    EXPECT_EQ(DebugHelper::getPlatformString(), "AndroidGoogle");
    EXPECT_EQ(DebugHelper::getIDFA(), "");
}

TEST(DebugHelperDeathTest, TestCrashEndsTheProcessWithStatusOne) {
    // The threadsafe style starts the test binary afresh for the child, so the exit doesn't depend
    // on threads already running in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DebugHelper::testCrash(), ::testing::ExitedWithCode(1), "");
}

class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock reads this fixture through the captured pointer, so TearDown() has to take it
        // out before the fixture goes.
        Stopwatch::SetClock([this] { return mNow; });
    }
    void TearDown() override { Stopwatch::SetClock(nullptr); }
    // Turns seconds into whole nanoseconds: 1.5 becomes 1'500'000'000.
    void wait(double seconds) { mNow += static_cast<int64_t>(seconds * 1e9); }

    int64_t mNow = 5'000'000'000;
};

TEST_F(StopwatchTest, StoppedWatchKeepsItsCount) {
    Stopwatch watch;
    EXPECT_FALSE(watch.isRunning());
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 0.f);
    watch.start();
    wait(1.5);
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 1.5f);
    watch.start();  // already running: the start instant stays
    wait(0.5);
    watch.stop();
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 2.f);
    wait(3600.);
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 2.f);
    watch.stop();
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 2.f);

    // Counting goes on from the count when started again.
    watch.start();
    wait(1.);
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 3.f);
}

TEST_F(StopwatchTest, ResetsAndSetting) {
    Stopwatch watch;
    watch.start();
    wait(4.);
    watch.resetAndStart();
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 0.f);
    wait(0.25);
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 0.25f);

    watch.reset();  // keeps running
    EXPECT_TRUE(watch.isRunning());
    wait(1.);
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 1.f);
    watch.stop();
    watch.reset();  // keeps stopped
    wait(1.);
    EXPECT_FALSE(watch.isRunning());
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 0.f);

    watch.setSecondsPassed(7.f);
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 7.f);
    watch.start();
    wait(1.);
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 8.f);
    watch.setSecondsPassed(2.f);  // the start instant becomes now
    // Had the old start instant stayed, the earlier second would count too and give 3.5, not 2.5.
    wait(0.5);
    EXPECT_FLOAT_EQ(watch.getSecondsPassed(), 2.5f);
}

TEST(Stopwatch, RunsOnTheSteadyClock) {
    Stopwatch watch;
    watch.start();
    int64_t before = Stopwatch::Now();
    // Spins until the clock has moved, since a reading within the same tick could give 0 and fail
    // the first check.
    while (Stopwatch::Now() == before) {
    }
    EXPECT_GT(watch.getSecondsPassed(), 0.f);
    EXPECT_LT(watch.getSecondsPassed(), 10.f);
}

}  // namespace
