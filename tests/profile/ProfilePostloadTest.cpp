/*
 * Checks what Profile::PostloadProcess repairs, recounts and marks once the profile and the game
 * data are both available. The fixture creates the managers and loads Config, whose definitions
 * the steps look up. A test then takes a profile from createProfile, sets its fields directly to
 * the state a load could leave, runs PostloadProcess and reads the outcome from the profile, the
 * achievements, the analytics or the store. Several tests run it a second time, to tell a repair
 * that depends on the current state from one that is settled once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileSupport.h"
#include "board/GameRuleset.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/helpers/DebugHelper.h"
#include "data/ChallengeDefinition.h"
#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "village/definition/VillageDefinition.h"

namespace {

using profiletest::ProfileTest;

// The per-game and start-up data the post-load steps read, from the sample world.
class ProfilePostloadTest : public ProfileTest {
protected:
    // The two managers are created before the configs load, because loading fills the achievement
    // manager with the sample world's entries. Version 1.4.2 set here is the running version that
    // the comparison tests measure against.
    void SetUp() override {
        ProfileTest::SetUp();
        DebugHelper::SetHostVersion("1.4.2", "100");
        AchievementManager::Create();
        ChallengeManager::Create();
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
    }
    // Config goes last, so its definitions still exist while the base fixture and the challenge
    // manager are taken down. Fuseboxx is cleaned up for all tests, although only the analytics
    // test installs an implementation.
    void TearDown() override {
        Fuseboxx::Cleanup();
        ProfileTest::TearDown();
        ChallengeManager::Cleanup();
        Config::Cleanup();
    }
    // Takes the parameter before the target, whereas the constructor wants the target first;
    // mixing them up compiles without a warning, since both are int. The manager keeps the object,
    // and callers use the returned pointer only to read the score, so they must not delete it.
    static AchievementDefinition* addAchievement(int id, int type, int parameter, int target, bool badge = false) {
        auto* achievement =
            new AchievementDefinition(id, "name", "text", 1, 1, 10, false, target, parameter, type, 0, "", badge);
        AchievementManager::GetInstance()->AddAchievement(achievement);
        AchievementManager::GetInstance()->PostprocessAchievements();
        return achievement;
    }
    Config* mpConfig = nullptr;
};

TEST_F(ProfilePostloadTest, ExperienceBelowTheLevelStartIsRaisedToIt) {
    Profile* profile = createProfile();
    profile->Level = 3;
    // LevelStartExpLimit is derived from Level, so CalculateXP has to run after the level is set
    // and before the limit is read.
    profile->CalculateXP();
    const uint32_t start = profile->LevelStartExpLimit;
    // The values are unsigned: with a start below 50, start - 50 would wrap round to a huge number
    // and the bar would no longer lie below its level's start.
    ASSERT_GT(start, 60u);
    profile->ExpCurrent = start - 50;
    profile->ExpPool = 0;
    profile->ExpTotal = 1000;
    profile->PostloadProcess();
    EXPECT_EQ(profile->ExpCurrent, start);
    EXPECT_EQ(profile->ExpTotal, 1000u) << "the bar is re-based; nothing was earned";

    // Experience waiting in the pool counts: nothing to repair.
    profile->ExpCurrent = start - 50;
    // The bar and the pool are judged together: start - 50 + 60 is start + 10, which is past the
    // level's start, so the bar is left as it is.
    profile->ExpPool = 60;
    profile->PostloadProcess();
    EXPECT_EQ(profile->ExpCurrent, start - 50);
}

TEST_F(ProfilePostloadTest, LoadedWorkersAreEmployedAgainAndTheListEmptied) {
    Profile* profile = createProfile();
    profile->LoadedWorkers = {{2012, 3}, {9999, 2}};
    profile->PostloadProcess();
    // The map's index operator would create a missing entry with the value 0, which is why the
    // unknown worker is checked with count instead.
    EXPECT_EQ(profile->Workers[2012], 3);
    EXPECT_EQ(profile->Workers.count(9999), 0u);  // no such worker in the data
    EXPECT_TRUE(profile->LoadedWorkers.empty());
}

TEST_F(ProfilePostloadTest, TotalsReachTheAchievementsAndAnUncollectedRewardMarksItsTab) {
    // Only this test's achievements, not the sample world's.
    AchievementManager::Cleanup();
    AchievementManager::Create();
    Profile* profile = createProfile();
    profile->Level = 4;
    // The villages map an ID to its state, and state 3 counts as finished. Villages 1 and 3 give
    // the count of 2 expected below, while the achievement with parameter 3 looks at village 3
    // alone and gets 1.
    profile->Villages = {{1, 3}, {2, 1}, {3, 3}};
    profile->UnlockedPuzzles = {1, 2, 7, 9999};
    // Only puzzle 1 is fully researched; puzzle 2 is still in progress and does not count, so the
    // score is 1.
    profile->ResearchedPuzzles = {{1, kResearchStatusResearched}, {2, kResearchStatusResearching}};
    // The worker achievement adds up all kinds, 3 + 4 = 7. The per-village building counters on
    // the next line are not added: the score is the larger of 5 and 9, so 9 and not 14.
    profile->Workers = {{2, 3}, {3, 4}};
    profile->BuildingsBuiltByPlayerCountersPerVillage = {{1, 5}, {2, 9}};
    profile->BuildingsBuiltByPlayerCountersPerID = {{20, 6}};
    profile->Influence = 77;
    AchievementDefinition* level = addAchievement(1, 1044, 0, 100);
    // The only achievement here whose score reaches its target, 1 of 1, and it is flagged as a
    // badge. That is why the badges tab is marked and the achievements tab is not.
    AchievementDefinition* village = addAchievement(2, 1000, 3, 1, true);
    AchievementDefinition* villages = addAchievement(3, 1002, 0, 10);
    AchievementDefinition* tile = addAchievement(4, 1015, 9999, 1);
    AchievementDefinition* researched = addAchievement(5, 1028, 0, 10);
    AchievementDefinition* workers = addAchievement(6, 1026, 0, 10);
    AchievementDefinition* most = addAchievement(7, 1025, 0, 100);
    AchievementDefinition* building = addAchievement(8, 1024, 20, 100);
    AchievementDefinition* influence = addAchievement(9, 1053, 0, 100);
    profile->PostloadProcess();
    EXPECT_EQ(level->miCurrentScore, 4);
    EXPECT_EQ(village->miCurrentScore, 1);
    EXPECT_EQ(villages->miCurrentScore, 2);
    EXPECT_EQ(tile->miCurrentScore, 0);  // a tile the data no longer knows is skipped
    EXPECT_EQ(researched->miCurrentScore, 1);
    EXPECT_EQ(workers->miCurrentScore, 7);
    EXPECT_EQ(most->miCurrentScore, 9);
    EXPECT_EQ(building->miCurrentScore, 6);
    EXPECT_EQ(influence->miCurrentScore, 77);
    // The finished village's badge is done and not collected: the badges tab has something to collect.
    EXPECT_TRUE(profile->IsAlmanacTabSetAs(kAlmanacModeBadges, kAlmanacFlagToCollect));
    EXPECT_FALSE(profile->IsAlmanacTabSetAs(kAlmanacModeAchievements, kAlmanacFlagToCollect));
    // The test itself never saves, so the tab flags can be in the stored document only because
    // PostloadProcess saved the profile after marking the tab.
    EXPECT_NE(storedProfile().find("\"UnlockedAlmanacTabs\""), std::string::npos);
}

TEST_F(ProfilePostloadTest, MarkersOfTilesThatNoLongerExistAreDroppedAndNotCounted) {
    Profile* profile = createProfile();
    // Tile 7 has to exist in the sample data; otherwise both markers would be dropped and the test
    // could not tell a kept marker from a lost one.
    ASSERT_NE(mpConfig->GetGlobalPuzzleDefinition(7), nullptr);
    profile->NewlyUnlockedObjects[kAlmanacModeEncyclopedia] = {7, 9999};
    // The same unknown number under the options tab must survive: the clean-up checks encyclopedia
    // markers against the tiles and leaves this tab's markers alone.
    profile->NewlyUnlockedObjects[kAlmanacModeOptions] = {9999};
    profile->PostloadProcess();
    EXPECT_EQ(profile->NewlyUnlockedObjects[kAlmanacModeEncyclopedia], std::set<int32_t>({7}));
    EXPECT_EQ(profile->GetRetainCountForAlmanacMode(kAlmanacModeEncyclopedia, -1), 1);
    EXPECT_EQ(profile->NewlyUnlockedObjects[kAlmanacModeOptions], std::set<int32_t>({9999}));
}

TEST_F(ProfilePostloadTest, ACompletedCollectionWithItsRewardUntakenAddsAMuseumBadge) {
    Profile* profile = createProfile();
    // Three cases give one badge: collection 5 is complete with its reward untaken and counts, 6
    // lacks its last item, and 8 is complete but its reward has been taken.
    profile->UnlockedCollections = {5, 6, 8};
    profile->FoundCollectionItems[5] = {true, true, true, true, true};
    profile->FoundCollectionItems[6] = {true, true, true, true, false};
    profile->FoundCollectionItems[8] = {true, true, true, true, true};
    profile->CollectionRewardStatus[8] = true;
    profile->PostloadProcess();
    EXPECT_EQ(profile->GetRetainCountForAlmanacMode(kAlmanacModeMuseum, -1), 1);
}

TEST_F(ProfilePostloadTest, CompletedCollectionsCountAndATakenExperienceBonusIsRebuilt) {
    Profile* profile = createProfile();
    ASSERT_NE(mpConfig->GetCollectionDefinition(2), nullptr);
    profile->UnlockedCollections = {1, 2};
    profile->FoundCollectionItems[1] = {true, true, true, true, true};
    profile->FoundCollectionItems[2] = {true, true, true, true, true};
    profile->CollectionRewardStatus[2] = true;  // the permanent experience bonus of 0.05
    // No collection 999 exists, so its marker is dropped, while the marker of collection 2 stays.
    profile->NewlyUnlockedObjects[kAlmanacModeMuseum] = {2, 999};
    AchievementDefinition* total = addAchievement(9001, 1038, 0, 100);
    AchievementDefinition* field = addAchievement(9002, 1039, kBoardModeField, 100);
    // The bonus is measured before and after, because the check concerns the 0.05 added by the
    // rebuild and not the starting value. Only collection 2 has its reward taken, so collection 1
    // adds no bonus although it is complete.
    const double bonus = profile->GetExpBonus();
    profile->PostloadProcess();
    EXPECT_NEAR(profile->GetExpBonus() - bonus, 0.05, 1e-6);
    EXPECT_EQ(total->miCurrentScore, 2);
    // Both collections belong to the field board, so the count limited to that mode equals the
    // total of 2.
    EXPECT_EQ(field->miCurrentScore, 2);
    EXPECT_EQ(profile->NewlyUnlockedObjects[kAlmanacModeMuseum], std::set<int32_t>({2}));
    // One badge for the marker that stays, one for collection 1's untaken reward.
    EXPECT_EQ(profile->GetRetainCountForAlmanacMode(kAlmanacModeMuseum, -1), 2);
}

TEST_F(ProfilePostloadTest, TheLastVillageFixWaitsForAFinishedVillage) {
    VillageDefinition* village = mpConfig->GetVillageDefinition(1);
    ASSERT_NE(village, nullptr);
    // The fix takes this amount off the profile's level increase once the village is finished: 5 -
    // 2 = 3. In state 1 the increase stays at 5 and the flag stays unset, so a later load can
    // still apply the fix.
    village->miFinishLevelIncrease = 2;
    Profile* profile = createProfile();
    profile->LastActiveVillageID = 1;
    profile->ActiveVillageLevelIncrease = 5;
    village->meVillageState = 1;
    profile->PostloadProcess();
    EXPECT_FALSE(profile->HasAppliedFixVersion1_4_0);
    EXPECT_EQ(profile->ActiveVillageLevelIncrease, 5);

    village->meVillageState = 3;
    // A value far from any level start makes it visible that the fix also puts the bar back to the
    // start of the current level.
    profile->ExpCurrent = 999999;
    profile->PostloadProcess();
    EXPECT_TRUE(profile->HasAppliedFixVersion1_4_0);
    EXPECT_EQ(profile->ActiveVillageLevelIncrease, 3);
    EXPECT_EQ(profile->ExpCurrent, profile->LevelStartExpLimit);
}

TEST_F(ProfilePostloadTest, StartedVillagesRaiseTheEntityMaxima) {
    VillageDefinition* village = mpConfig->GetVillageDefinition(1);
    ASSERT_NE(village, nullptr);
    ASSERT_NE(village->GetGameRuleset(), nullptr);
    village->GetGameRuleset()->SetEntityAvailablityCount(121, 4);
    Profile* profile = createProfile();
    // The stored maximum for 121 is 2 and the started village allows 4, so it rises to 4. Entity
    // 7777 keeps its 9, since the step only raises values and does not clear entries.
    profile->EntityGlobalMaxQuantities = {{121, 2}, {7777, 9}};
    profile->Villages = {{1, 1}};
    profile->PostloadProcess();
    EXPECT_EQ(profile->GetEntityGlobalMaxQuantity(121), 4);
    EXPECT_EQ(profile->GetEntityGlobalMaxQuantity(7777), 9);
    // State 0 means not started, so the ruleset's new count of 8 is ignored. The 4 reached earlier
    // stays, although no started village supports it any more.
    profile->Villages = {{1, 0}};
    village->GetGameRuleset()->SetEntityAvailablityCount(121, 8);
    profile->PostloadProcess();
    EXPECT_EQ(profile->GetEntityGlobalMaxQuantity(121), 4);  // a village not started counts nothing
}

TEST_F(ProfilePostloadTest, ChallengesPayingAnUnlockedTileAreSkippedOnce) {
    const int challengeId = 99001;
    const int tile = 7;
    auto* challenge = new ChallengeDefinition();
    challenge->miID = challengeId;
    // Each reward is a pair of kind and value. Kind 3 names a tile, here 7; kind 1 is coins, so
    // its 50 is an amount and is not matched against tiles.
    challenge->mvRewards = {{1, 50}, {3, tile}};
    ASSERT_TRUE(ChallengeManager::GetInstance()->AddNewChallenge(challenge));
    Profile* profile = createProfile();
    profile->PostloadProcess();
    EXPECT_FALSE(profile->ShouldChallengeBeSkipped(challengeId));
    // The tile goes straight into the set, past AddUnlockedPuzzle, so that only the post-load step
    // can put the challenge on the skip list.
    profile->UnlockedPuzzles.insert(tile);
    profile->PostloadProcess();
    EXPECT_TRUE(profile->ShouldChallengeBeSkipped(challengeId));
}

TEST_F(ProfilePostloadTest, BlackCoatColoursTakeTheDefaultCoatColour) {
    Profile* profile = createProfile();
    ASSERT_NE(mpConfig->GetDefaultCoatColor(), nullptr);
    // Only the right colour is set. The left one is still black and takes the default, while the
    // right one is not black and must keep its own value.
    profile->CoatRightColor = engine::Color3B{1, 2, 3};
    profile->PostloadProcess();
    const engine::Color3B expected = mpConfig->GetDefaultCoatColor()->GetColor();
    EXPECT_EQ(profile->CoatLeftColor.r, expected.r);
    EXPECT_EQ(profile->CoatLeftColor.g, expected.g);
    EXPECT_EQ(profile->CoatLeftColor.b, expected.b);
    EXPECT_EQ(profile->CoatRightColor.r, 1);
}

// The version comparison with the last run.
TEST_F(ProfilePostloadTest, AChangedVersionAsksForTheUpdatePopupUnlessTheProfileIsFresh) {
    struct Case {
        const char* previous;
        bool fresh;
        int reminders;
        bool updatePending;
        bool rateAgain;
    };
    const Case cases[] = {
        {"1.4.2", false, 5, false, false},  // same version: nothing
        {"1.4.1", false, 0, true, false},
        {"1.4.1", true, 0, false, false},
        {"1.3.0", false, 3, true, true},
    };
    for (const Case& c : cases) {
        // Each row needs a new profile, because PostloadProcess overwrites the previous version
        // with the running one; with the same profile and no reset, the next run would see no
        // change.
        Profile* profile = createProfile();
        profile->PreviousGameVersionString = c.previous;
        profile->IsFreshStart = c.fresh;
        profile->RateGameReminderCount = c.reminders;
        profile->PostloadProcess();
        EXPECT_EQ(profile->UpdatePopupPending, c.updatePending) << c.previous << " fresh " << c.fresh;
        EXPECT_EQ(profile->ShowRateGamePopup, c.rateAgain) << c.previous;
        EXPECT_EQ(profile->PreviousGameVersionString, "1.4.2");
    }
}

TEST_F(ProfilePostloadTest, TheStartingVersionIsReadByMajorAndMinorNumber) {
    struct Case {
        const char* version;
        bool fresh;
        bool on14;
        bool on15;
    };
    const Case cases[] = {
        {"1.4.0", true, true, false}, {"1.3.9", true, false, false},  {"1.5", true, true, true},
        {"1.10.0", true, true, true},  // not "11"
        {"2.0.1", true, true, true},  {"1.9.9", false, false, false}, {"", true, false, false},
    };
    for (const Case& c : cases) {
        DebugHelper::SetHostVersion(c.version, "1");
        Profile* profile = createProfile();
        profile->IsFreshStart = c.fresh;
        profile->PostloadProcess();
        EXPECT_EQ(profile->StartedOnVersion1_4, c.on14) << c.version;
        EXPECT_EQ(profile->StartedOnVersion1_5, c.on15) << c.version;
    }
}

TEST_F(ProfilePostloadTest, TheVersionFixesReadTheVillageSavesOnce) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string definition = "{\"VillageDefinition\":{\"BuildingsHistory\":[3,17,40]}}";
    const std::string scene = "{\"VillageInfo\":{\"VillageLocked\":true}}";
    // The number in the file name is the village ID. The building history belongs to village 2,
    // whereas the lock state is read from the scene of village 4, the last active one set below.
    ASSERT_TRUE(put(*store, "VillageDefs/villageDefSave2.vrn", definition, true));
    ASSERT_TRUE(put(*store, "VillageScenes/villageSceneSave4.vrn", scene, true));
    Profile* profile = createProfile();
    profile->LastActiveVillageID = 4;
    profile->PostloadProcess();
    EXPECT_EQ(profile->IsPortalBuiltInAnyVillage, 1);
    EXPECT_EQ(profile->IsSettlementBuiltInSecondVillage, 0);
    EXPECT_TRUE(profile->HasAppliedFixVersion1_3_0);
    EXPECT_TRUE(profile->IsLastActiveVillageLocked);
    // Without the last village's definition the 1.4.0 fix waits for a later load.
    EXPECT_FALSE(profile->HasAppliedFixVersion1_4_0);

    // Values already settled are never recomputed.
    profile->IsPortalBuiltInAnyVillage = 0;
    profile->IsLastActiveVillageLocked = false;
    profile->PostloadProcess();
    EXPECT_EQ(profile->IsPortalBuiltInAnyVillage, 0);
    EXPECT_FALSE(profile->IsLastActiveVillageLocked);
}

TEST_F(ProfilePostloadTest, AFreshProfileRegistersTheTwoCustomAnalyticsEvents) {
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(analytics);
    Profile* profile = createProfile();
    // The run without a fresh start comes first on the same recording implementation. Its empty
    // list shows that both events found later come from the second run.
    profile->IsFreshStart = false;
    profile->PostloadProcess();
    EXPECT_TRUE(analytics->GetCustomEvents().empty());
    profile->IsFreshStart = true;
    profile->PostloadProcess();
    ASSERT_EQ(analytics->GetCustomEvents().size(), 2u);
    EXPECT_EQ(analytics->GetCustomEvents()[0], std::make_pair(1, 0));
    EXPECT_EQ(analytics->GetCustomEvents()[1], std::make_pair(2, 0));
}

}  // namespace

// After a village's end the bar stands at 0, below its level's start. The load repairs the bar
// only: load, save and load again give the same total, bar and level, at each level.
TEST_F(ProfilePostloadTest, AfterAVillagesEndLoadSaveAndLoadGiveTheSameExperience) {
    for (int level : {2, 3, 4}) {
        SCOPED_TRACE(level);
        Profile* profile = createProfile();
        profile->Level = level;
        // The bar is put at 0 with an empty pool, so nothing waiting can make up the gap and the
        // repair has to act on the first load.
        profile->ExpCurrent = 0;
        profile->ExpPool = 0;
        profile->ExpTotal = 5000;
        ASSERT_EQ(profile->Save(), Profile::kSaveLoadSuccess);
        // The profile has to be created anew for the stored values to be read. The first round
        // repairs the bar, and the second starts from the repaired values and must change nothing.
        profile = createProfile();
        profile->PostloadProcess();
        const uint64_t total = profile->ExpTotal;
        const uint32_t current = profile->ExpCurrent;
        const int reached = profile->Level;
        // If the repair counted the raised bar as earned, the total would grow beyond 5000, and a
        // player could gain experience by loading alone.
        EXPECT_EQ(total, 5000u) << "nothing was earned";
        EXPECT_EQ(current, profile->LevelStartExpLimit);
        ASSERT_EQ(profile->Save(), Profile::kSaveLoadSuccess);
        profile = createProfile();
        profile->PostloadProcess();
        EXPECT_EQ(profile->ExpTotal, total);
        EXPECT_EQ(profile->ExpCurrent, current);
        EXPECT_EQ(profile->Level, reached);
    }
}
