// The profile's leaderboard scores through the games-service bridge over our Java host layer: the
// experience total after a gain and the distance traced, each with its leaderboard id; nothing
// without a VM.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileSupport.h"
#include "board/GameRuleset.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "data/Config.h"
#include "engine/base/JniEnvironment.h"
#include "harness/JavaHost.h"
#include "platform/games/PlayGamesImplementationAndroid.h"
#include "village/definition/VillageDefinition.h"

using profiletest::ProfileTest;
using testsupport::JavaHost;

namespace {

class ProfileLeaderboardTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // If the host can't be attached, SetUp ends here and the test body isn't run.
        ASSERT_TRUE(JavaHost::Attach());
        // The managers and the configuration are in place before the profile is created, and
        // TearDown lets them go in the opposite order, the profile first.
        AchievementManager::Create();
        ChallengeManager::Create();
        Config* config = Config::Create();
        config->LoadStaticConfigs();
        config->LoadDynamicConfigs();
        mpProfile = createProfile();
    }
    void TearDown() override {
        Profile::Cleanup();
        Config::Cleanup();
        ChallengeManager::Cleanup();
        AchievementManager::Cleanup();
        // Removes the bridge while the host is still attached, so that the next test starts with a
        // new one. If none was made, deleting null does nothing.
        delete PlayGamesImplementationAndroid::peekInstance();
        JavaHost::Detach();
        // Checked after detaching, so warnings raised on the way down count too.
        EXPECT_TRUE(JavaHost::Warnings().empty());
        ProfileTest::TearDown();
    }
    /// The scores the host was handed, in order.
    static std::vector<std::string> scores() {
        std::vector<std::string> reported;
        // rfind with position 0 matches only at the start of the call, so other host calls are
        // left out and the order is kept.
        for (const std::string& call : JavaHost::Calls())
            if (call.rfind("PlayGamesLifecycleListener.reportLeaderboardScore(", 0) == 0) reported.push_back(call);
        return reported;
    }

    Profile* mpProfile = nullptr;
};

}  // namespace

TEST_F(ProfileLeaderboardTest, AGainReportsTheExperienceTotalAndTheDistanceItsOwnBoard) {
    mpProfile->SetCurrentVillage(1);
    ASSERT_NE(mpProfile->CurrentVillageDefinition, nullptr);
    GameRuleset* ruleset = mpProfile->CurrentVillageDefinition->GetGameRuleset();
    ASSERT_NE(ruleset, nullptr);
    // Set by hand, so the test doesn't depend on whether the ruleset of village 1 grants
    // experience.
    ruleset->mbGrantsExperience = true;
    const uint64_t before = mpProfile->ExpTotal;
    mpProfile->IncreaseExp(30);
    mpProfile->IncreaseExp(5);
    mpProfile->TotalDistanceTraced = 4000000000u;  // beyond a signed 32-bit score
    mpProfile->SendDistanceToGamecenter();
    const std::string experience =
        std::string("PlayGamesLifecycleListener.reportLeaderboardScore(") + Profile::kExperienceLeaderboardID + ", ";
    // The score is the running total and not the gain: after 30 and 5 the host gets before + 30
    // and then before + 35. The distance has to arrive as 4000000000; cut to a signed 32-bit
    // number it would be negative.
    EXPECT_EQ(scores(), (std::vector<std::string>{experience + std::to_string(before + 30) + ")",
                                                  experience + std::to_string(before + 35) + ")",
                                                  std::string("PlayGamesLifecycleListener.reportLeaderboardScore(") +
                                                      Profile::kDistanceLeaderboardID + ", 4000000000)"}));
    EXPECT_EQ(JavaHost::Calls().size(), 3u) << "signed out or in, a score asks nothing else of the host";
}

TEST_F(ProfileLeaderboardTest, WithoutAVmNothingIsSent) {
    JavaVM* vm = engine::JniEnvironment::GetJavaVM();
    // The VM is taken away only around the two calls and put back before the check, since TearDown
    // needs it to detach the host.
    engine::JniEnvironment::SetJavaVM(nullptr);
    mpProfile->SendExpToGamecenter();
    mpProfile->SendDistanceToGamecenter();
    engine::JniEnvironment::SetJavaVM(vm);
    EXPECT_TRUE(scores().empty());
}
