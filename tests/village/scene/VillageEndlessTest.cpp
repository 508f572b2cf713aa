// A finished village's endless presets (by tier, the first-time preset, random among the unused)
// and the roll of the tools booster its portal offers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "board/GameRuleset.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/FarmData.h"
#include "data/ToolsBoosterDefinition.h"
#include "profile/Profile.h"
#include "tests/village/VillageTestSupport.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/VillageDefinition.h"

namespace {

using villagetest::BusLog;
using villagetest::Heard;

// Runs the endless choices on village 7, which owns presets 1 to 4, while preset 5 belongs to
// village 8. The event manager, config and profile are singletons made anew for each test, so used
// presets and changed weights don't leak between tests.
class VillageEndlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        VRNEventManager::Create();
        mpConfig = Config::Create();
        Profile::Create();
        // Preset 1 is the first-time one (tier 0); 4 has tier 0 too and is never drawn at random.
        DataFile presets("Config/finished_villages.csv",
                         "header\n"
                         "1,7,-1,-1,-1,7;6,1,1,1,1,25,3,30,0,35,10,10,10,0,3,4,-1,-1,-1,3,1,0,first,-1\n"
                         "2,7,-1,-1,-1,7;6,2,2,2,2,25,3,30,0,35,10,10,10,0,3,4,-1,-1,-1,3,0,1,one,-1\n"
                         "3,7,-1,-1,-1,7;6,3,3,3,3,25,3,30,0,35,10,10,10,0,3,4,-1,-1,-1,3,0,2,two,-1\n"
                         "4,7,-1,-1,-1,7;6,4,4,4,4,25,3,30,0,35,10,10,10,0,3,4,-1,-1,-1,3,0,0,zero,-1\n"
                         "5,8,-1,-1,-1,7;6,5,5,5,5,25,3,30,0,35,10,10,10,0,3,4,-1,-1,-1,3,0,1,other,-1\n",
                         CellRule::kCollapseRuns);
        mpConfig->LoadFinishedVillageBoardDefinitions(presets);
        mpVillage = new VillageDefinition(7, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
        // A fixed seed makes draws from the drand48 family repeat on every run, so the statistical
        // checks below don't flicker.
        srand48(11);
    }
    void TearDown() override {
        // The village goes first, while the singletons it was used with still exist.
        delete mpVillage;
        ActionConductor::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    // Puts a header row before the given rows. Call it before any roll, as the fixture loads no
    // boosters itself.
    void LoadBoosters(const char* rows) {
        DataFile boosters("Config/boosters.csv", std::string("header\n") + rows, CellRule::kCollapseRuns);
        mpConfig->LoadToolsBoostersDefinitions(boosters);
    }
    // Gives -1 while the village keeps no preset, so a missing choice fails a comparison instead
    // of crashing.
    int ChosenId() const { return mpVillage->mpEndlessPreset ? mpVillage->mpEndlessPreset->miID : -1; }

    Config* mpConfig = nullptr;
    VillageDefinition* mpVillage = nullptr;
};

TEST_F(VillageEndlessTest, TierFirstTimeAndTheCopyTheVillageKeeps) {
    BusLog bus({kVRNEventEnableEndlessChallengeTier, kVRNEventRefreshStoryChallenges});
    mpVillage->ChooseRandomPresetDefinition(9);  // no such tier: nothing changes
    EXPECT_EQ(mpVillage->mpEndlessPreset, nullptr);
    EXPECT_TRUE(mpVillage->mbFirstTimeEndless);
    EXPECT_TRUE(bus.mvHeard.empty());

    // The tier is the number just before the name in a row: tier 2 finds the row named two, which
    // is preset 3.
    mpVillage->ChooseRandomPresetDefinition(2);
    EXPECT_EQ(ChosenId(), 3);
    EXPECT_TRUE(mpVillage->mbFirstTimeEndless);  // a tier's preset is not the first-time choice

    // Set by hand so that the next choice can be seen to clear it.
    mpVillage->mbPresetActionsRun = true;
    // With -1 no tier is asked for, and as the first-time flag is still set, preset 1 is taken.
    mpVillage->ChooseRandomPresetDefinition(-1);
    EXPECT_EQ(ChosenId(), 1);
    EXPECT_FALSE(mpVillage->mbFirstTimeEndless);
    EXPECT_FALSE(mpVillage->mbPresetActionsRun);
    EXPECT_EQ(mpVillage->mvUsedEndlessPresetIDs, std::vector<int>({3, 1}));
    // A choice that succeeds sends two events, the first with the village id and the preset's
    // tier: 2 for preset 3, then 0 for preset 1.
    EXPECT_EQ(bus.mvHeard, (std::vector<Heard>{{kVRNEventEnableEndlessChallengeTier, 7, 2},
                                               {kVRNEventRefreshStoryChallenges},
                                               {kVRNEventEnableEndlessChallengeTier, 7, 0},
                                               {kVRNEventRefreshStoryChallenges}}));

    // The village keeps a copy of its own and the ruleset plays it.
    EndlessDataCollection* kept = mpVillage->mpEndlessPreset;
    EXPECT_NE(kept, mpConfig->GetEndlessDataCollectionByID(1));
    EXPECT_EQ(mpVillage->mpChosenPresetInfo, kept->mpHeader);
    GameRuleset* ruleset = mpVillage->GetGameRuleset();
    EXPECT_EQ(ruleset->mpFarmData, kept->mpFarmData);
    EXPECT_EQ(ruleset->mpFarmData->miSeasonLength[0], 1);
    EXPECT_TRUE(ruleset->mbAllToolsOffered);
    EXPECT_EQ(mpVillage->GetChosenEndlessData(), nullptr);
}

TEST_F(VillageEndlessTest, FirstTimeWithoutAFirstTimePresetClearsTheFlagOnly) {
    // Village 8 owns only preset 5, which isn't marked as a first-time one.
    VillageDefinition other(8, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
    other.ChooseRandomPresetDefinition(-1);
    EXPECT_FALSE(other.mbFirstTimeEndless);
    EXPECT_EQ(other.mpEndlessPreset, nullptr);
    // The flag was spent by the call before, so this one draws at random, and 5 is the only
    // candidate.
    other.ChooseRandomPresetDefinition(-1);
    ASSERT_NE(other.mpEndlessPreset, nullptr);
    EXPECT_EQ(other.mpEndlessPreset->miID, 5);
}

TEST_F(VillageEndlessTest, RandomChoiceSkipsUsedAndTierZeroUntilAllAreUsed) {
    mpVillage->mbFirstTimeEndless = false;
    // One candidate left: always it.
    for (int round = 0; round < 20; ++round) {
        // Set again in each round because the choice appends its id; of the drawable 2 and 3 only
        // 3 is left.
        mpVillage->mvUsedEndlessPresetIDs = {2};
        mpVillage->ChooseRandomPresetDefinition(-1);
        EXPECT_EQ(ChosenId(), 3);
        EXPECT_EQ(mpVillage->mvUsedEndlessPresetIDs, std::vector<int>({2, 3}));
    }
    // Two candidates: each about half of the time, never a tier-0 preset.
    std::map<int, int> picks;
    for (int round = 0; round < 400; ++round) {
        mpVillage->mvUsedEndlessPresetIDs.clear();
        mpVillage->ChooseRandomPresetDefinition(-1);
        ++picks[ChosenId()];
    }
    // Checked before picks is indexed, since operator[] would add a missing id and change the
    // size.
    EXPECT_EQ(picks.size(), 2u);
    // With even odds the standard deviation over 400 draws is 10, so 40 allows four of them.
    EXPECT_NEAR(picks[2], 200, 40);
    EXPECT_NEAR(picks[3], 200, 40);
    // Everything drawable used: the list starts again and any preset of the village may come.
    std::set<int> seen;
    for (int round = 0; round < 200; ++round) {
        mpVillage->mvUsedEndlessPresetIDs = {2, 3};
        mpVillage->ChooseRandomPresetDefinition(-1);
        seen.insert(ChosenId());
        // The old list is dropped before the new id is added: after {2, 3} a draw of 4 leaves {4}.
        EXPECT_EQ(mpVillage->mvUsedEndlessPresetIDs, std::vector<int>({ChosenId()}));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(VillageEndlessTest, BoosterRollIsWeightedAndNeverTheSameTwice) {
    // The last two fields are the weight and the villages, so 71 has weight 3 and serves both 7
    // and 8.
    LoadBoosters(
        "70,1003;2,1,150,1.0,7\n"
        "71,1039;1,1,150,3.0,7;8\n"
        "72,1002;1,1,150,0,7\n"
        "73,1018;1,1,150,5.0,9\n");
    Profile* profile = Profile::GetInstance();
    profile->Villages[7] = 1;
    std::map<int, int> rolls;
    for (int round = 0; round < 4000; ++round) {
        // A roll leaves out the current booster. Without this reset 70 and 71 would take turns and
        // each come half of the time, whatever their weights.
        mpVillage->miRolledToolsBoosterID = -1;
        mpVillage->RollNextToolsBooster();
        ++rolls[mpVillage->miRolledToolsBoosterID];
    }
    // Weights 1 and 3; a weight of 0 and another village's booster never come.
    EXPECT_EQ(rolls.size(), 2u);
    // Weight 1 out of 1 + 3 gives 0.25, about 1000 of the 4000 rolls.
    EXPECT_NEAR(static_cast<double>(rolls[70]) / 4000.0, 0.25, 0.03);
    mpVillage->RollNextToolsBooster();
    const int now = mpVillage->miRolledToolsBoosterID;
    mpVillage->RollNextToolsBooster();
    EXPECT_NE(mpVillage->miRolledToolsBoosterID, now);
    ASSERT_NE(mpVillage->GetRolledToolsBooster(), nullptr);
    EXPECT_EQ(mpVillage->GetRolledToolsBooster()->miID, mpVillage->miRolledToolsBoosterID);

    // Scripted weights: the only drawable booster is the one rolled now, so nothing is.
    EXPECT_TRUE(mpVillage->OnRunAction(81, 70, 0));
    EXPECT_FLOAT_EQ(mpConfig->GetToolsBoosterDefinition(70)->mfCurrentWeight, 0.f);
    mpVillage->miRolledToolsBoosterID = 71;
    // Nothing can be drawn: 70 and 72 weigh 0, 71 is the current one and 73 belongs to village 9.
    // The id falls back to -1 instead of staying at 71.
    mpVillage->RollNextToolsBooster();
    EXPECT_EQ(mpVillage->miRolledToolsBoosterID, -1);
    EXPECT_EQ(mpVillage->GetRolledToolsBooster(), nullptr);
}

TEST_F(VillageEndlessTest, OverrideTakesOnlyABoosterOfThisVillage) {
    LoadBoosters(
        "70,1003;2,1,150,1.0,7\n"
        "73,1018;1,1,150,5.0,9\n");
    // Booster 73 exists but lists only village 9, so the id stays at its initial -1.
    mpVillage->OverrideNextToolsBooster(73);
    EXPECT_EQ(mpVillage->miRolledToolsBoosterID, -1);
    mpVillage->OverrideNextToolsBooster(70);
    EXPECT_EQ(mpVillage->miRolledToolsBoosterID, 70);
    // No booster has this id; the refusal keeps the earlier 70 rather than clearing it.
    mpVillage->OverrideNextToolsBooster(999);
    EXPECT_EQ(mpVillage->miRolledToolsBoosterID, 70);
}

}  // namespace
