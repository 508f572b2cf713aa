// The player's own kingdom record built from the local save: the profile's counters and crest, the
// listed tiles, the done achievements level by level, the found collection items and the best
// badge score of each group.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "harness/EngineHarness.h"
#include "online/ServerKingdomData.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace onlinetest {
namespace {

// Checks the record that ServerKingdomData::createUsingSaveData assembles from the Profile, Config
// and AchievementManager singletons. The fixture wipes the save, loads four tile rows built from
// this header and PuzzleRow, then creates the profile and the achievement manager. The tests
// change those singletons in place and build the record afterwards. Record makes the achievements
// and badges, which a test adds and post-processes before it reads any list. Achievements, badges
// and collections go in out of order, so the expected lists also prove the sorting.
const char* kPuzzleHeader =
    "id,board_mode,group,type,name,png,seasonal_graphics,sounds,particles,connected_groups,min_group,next_group,"
    "next_count,resource,resource_count,level,gold,next_exp,free_collections,jump_probability,exp,chest_level,"
    "chance_to_unlock_puzzle,unlocks_puzzle,runes,in_almanac,rare,unlock_type,unlock_value,research_time,"
    "research_prices,almanac_order,connected_puzzles,unlock_actions,special_properties,descriptions,animation,"
    "speed_up_price,alt_next_group,unlock_method,navigable\n";

/// One tile row: its id, whether the almanac lists it, and its research time (0: never researched).
std::string PuzzleRow(int id, bool inAlmanac, int researchTime) {
    // The cells must line up one for one with the 41 columns of kPuzzleHeader, so a column added
    // there needs a cell at the same place here. PuzzleRow(2, true, 5) gives group 102, name n2,
    // picture t2.png, in_almanac 1, research_time 5 and almanac_order 2; the other cells are the
    // same for every tile.
    return std::to_string(id) + ",1," + std::to_string(100 + id) + ",1,n" + std::to_string(id) + ",t" +
           std::to_string(id) + ".png,0,0,-1,-1,3,-1,6,-1,-1,1,0,2,0,0,1,-1,0,-1,0," + (inAlmanac ? "1" : "0") +
           ",0,1,0," + std::to_string(researchTime) + ",-1," + std::to_string(id) + ",-1,-1,-1,d,0,0,0,7,0\n";
}

// One argument serves two purposes: the order within a level for a plain achievement, the group
// for a badge. Record(12, 1, 2, false, ...) has order 2 in level 1, while Record(22, 2, 4, true,
// ...) is the level 2 tier of group 4. The tests hand the raw pointer to AddAchievement and do not
// delete it themselves.
AchievementDefinition* Record(int id, int level, int orderOrGroup, bool badge, bool done, int score) {
    auto* a = new AchievementDefinition(id, "N", "T", level, 1, 10, false, 5, 0, 1000, orderOrGroup, "", badge);
    a->mbIsDone = done;
    a->miCurrentScore = score;
    return a;
}

class KingdomFromSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        // Starts from an empty save, so that nothing stored by an earlier test reaches the profile
        // created below.
        CloudSaveManager::GetInstance()->deleteWholeSave();
        VRNEventManager::Create();
        Config* config = Config::Create();
        // 1: researchable; 2: researchable, researched; 3: never researched; 4: not in the almanac.
        DataFile file("Config/puzzle_def.csv",
                      std::string(kPuzzleHeader) + PuzzleRow(1, true, 5) + PuzzleRow(2, true, 5) +
                          PuzzleRow(3, true, 0) + PuzzleRow(4, false, 0),
                      CellRule::kCollapseRuns);
        config->NewLoadPuzzleDefinitions(file);
        Profile::Create();
        AchievementManager::Create();
    }
    // Takes the singletons down in the reverse order of their creation, then wipes the save again
    // so the next test inherits nothing. The save flag goes down last, after the calls that work
    // on the save.
    void TearDown() override {
        AchievementManager::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Settings::Cleanup();
        Loading::sbSaveInitialized = false;
    }

    static Profile* profile() { return Profile::GetInstance(); }
    static AchievementManager* achievements() { return AchievementManager::GetInstance(); }

    // As a member it is built before SetUp and destroyed after TearDown, so the singletons live
    // wholly within its lifetime.
    testsupport::EngineHarness harness;
};

TEST_F(KingdomFromSaveTest, NoneBeforeTheProfileAndTheAchievementManager) {
    // Each singleton is missing in turn while the other exists, which shows that neither alone is
    // enough for a record. Without a profile the score is 0. TearDown cleans up the profile a
    // second time, so Cleanup has to cope with an instance that is already gone.
    AchievementManager::Cleanup();
    EXPECT_EQ(ServerKingdomData::createUsingSaveData("u", "Ann"), nullptr);
    AchievementManager::Create();
    Profile::Cleanup();
    EXPECT_EQ(ServerKingdomData::createUsingSaveData("u", "Ann"), nullptr);
    EXPECT_EQ(ServerKingdomData::getScoreUsingSaveData(), 0);
}

TEST_F(KingdomFromSaveTest, TheCountersNameAndCrestComeFromTheProfile) {
    Profile* p = profile();
    p->PlayerSex = true;
    p->Influence = 345;
    p->Gold = 1200;
    p->Runes = 33;
    p->Level = 14;
    p->KingdomLevel = 5;
    // Villages are counted by entry, so these two give 2, whereas workers and tools add up their
    // amounts: 4 + 6 = 10 and 2 + 1 = 3.
    p->Villages = {{1, 2}, {3, 1}};
    p->ConstructionsInAllVillagesCount = 27;
    p->Workers = {{1, 4}, {2, 6}};
    p->ResourcesCountInCurrentVillage = 81;
    p->ToolMap = {{1, 2}, {5, 1}};
    p->KingdomName = "Hollowmere";
    p->CoatLeftColor = {10, 20, 30};
    p->CoatIconName = "grass.png";
    p->CoatRightColor = {255, 0, 7};

    const auto record = ServerKingdomData::createUsingSaveData("u42", "");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->UserID, "u42");
    // An empty name argument still yields a name, one this test never sets; a non-empty argument
    // is taken as given, as with Ann below.
    EXPECT_EQ(record->Name, "Quillory Bramblecut");
    EXPECT_TRUE(record->IsMale);
    EXPECT_EQ(record->Score, 345);
    EXPECT_EQ(ServerKingdomData::getScoreUsingSaveData(), 345);
    EXPECT_EQ(record->Level, 14);
    EXPECT_EQ(record->KingdomLevel, 5);
    EXPECT_EQ(record->VillagesCount, 2);
    EXPECT_EQ(record->BuildingsCount, 27);
    EXPECT_EQ(record->WorkersCount, 10);
    EXPECT_EQ(record->GoldCount, 1200);
    EXPECT_EQ(record->RunesCount, 33);
    EXPECT_EQ(record->ResourcesCount, 81);
    EXPECT_EQ(record->ToolsCount, 3);
    EXPECT_EQ(record->PlayerNicknameID, -1);
    EXPECT_EQ(record->KingdomName, "Hollowmere");
    // The crest is three strings in a fixed order: left colour, icon file, right colour. Each
    // colour is written as its decimal components joined by commas, without padding.
    EXPECT_EQ(record->CrestDescription, (std::vector<std::string>{"10,20,30", "grass.png", "255,0,7"}));
    EXPECT_TRUE(record->isValid());

    EXPECT_EQ(ServerKingdomData::createUsingSaveData("u42", "Ann")->Name, "Ann");
    // Not signed in: the record is built but not valid.
    EXPECT_FALSE(ServerKingdomData::createUsingSaveData("", "Ann")->isValid());
}

TEST_F(KingdomFromSaveTest, TilesAreListedOnceTheAlmanacShowsThemAndResearchIsDone) {
    Profile* p = profile();
    p->UnlockedPuzzles = {1, 2, 3, 4, 99};
    // Tile 3 needs no entry here: its research time is 0, so being unlocked and in the almanac is
    // enough. Tile 1 shows that an entry alone does not count, only the researched status.
    p->ResearchedPuzzles = {{1, kResearchStatusResearching}, {2, kResearchStatusResearched}};
    // 1 is still in research, 4 is not in the almanac, 99 has no definition.
    EXPECT_EQ(ServerKingdomData::createUsingSaveData("u", "n")->Puzzles, (std::vector<int32_t>{2, 3}));
}

TEST_F(KingdomFromSaveTest, AchievementsAreTheDoneOnesLevelByLevelWithoutBadges) {
    AchievementManager* m = achievements();
    // Level lists go by order (the shared column), then id.
    m->AddAchievement(Record(10, 2, 1, false, true, 0));
    m->AddAchievement(Record(11, 1, 5, false, true, 0));
    m->AddAchievement(Record(12, 1, 2, false, true, 0));
    m->AddAchievement(Record(13, 1, 3, false, false, 0));
    m->AddAchievement(Record(14, 6, 0, false, true, 0));
    // Done like 14, yet absent from the expected list: level 6 is still collected, level 7 is not.
    m->AddAchievement(Record(15, 7, 0, false, true, 0));
    m->AddAchievement(Record(16, 3, 9, true, true, 4));
    m->PostprocessAchievements();
    EXPECT_EQ(m->GetAchievementsForLevel(4), nullptr);
    ASSERT_NE(m->GetAchievementsForLevel(1), nullptr);
    // The level list holds all three plain achievements, including 13, which is not done; the done
    // filter applies only when the record is built.
    EXPECT_EQ(m->GetAchievementsForLevel(1)->size(), 3u);
    // Level 1 gives 12 (order 2) before 11 (order 5), then level 2 gives 10 and level 6 gives 14,
    // although 10 was added first.
    EXPECT_EQ(ServerKingdomData::createUsingSaveData("u", "n")->Achievements, (std::vector<int32_t>{12, 11, 10, 14}));
}

TEST_F(KingdomFromSaveTest, CollectionsCarryTheFiveFoundFlags) {
    profile()->FoundCollectionItems = {{7, {true, false, false, true, false}},
                                       {2, {false, false, false, false, false}}};
    const auto record = ServerKingdomData::createUsingSaveData("u", "n");
    ASSERT_EQ(record->Collections.size(), 2u);
    // Collection 2 comes first because entries are sorted by id, and it is kept although none of
    // its items is found. The flags travel as 0 or 1.
    EXPECT_EQ(record->Collections[0], ServerCollectionData(2, {0, 0, 0, 0, 0}));
    EXPECT_EQ(record->Collections[1], ServerCollectionData(7, {1, 0, 0, 1, 0}));
}

TEST_F(KingdomFromSaveTest, EachBadgeGroupWithProgressGivesItsHighestScoreAtItsFirstTier) {
    AchievementManager* m = achievements();
    // Group 4: tiers 21 (level 1), 22 (level 2), 20 (level 3); the second tier holds the best score.
    m->AddAchievement(Record(20, 3, 4, true, false, 2));
    m->AddAchievement(Record(21, 1, 4, true, true, 3));
    m->AddAchievement(Record(22, 2, 4, true, false, 7));
    // Group 2: every tier at 0.
    m->AddAchievement(Record(30, 1, 2, true, false, 0));
    m->AddAchievement(Record(31, 2, 2, true, false, 0));
    m->PostprocessAchievements();
    EXPECT_EQ(m->GetBadgeGroupSize(4), 3);
    EXPECT_EQ(m->GetBadgeGroupSize(8), 0);
    EXPECT_TRUE(m->GetBadgesFromGroup(8).empty());
    std::vector<int> order;
    // Badges are sorted by group and then by level, so 20, added first, comes last as level 3 of
    // group 4.
    for (const AchievementDefinition* b : m->GetOnlyBadges()) order.push_back(b->miID);
    EXPECT_EQ(order, (std::vector<int>{30, 31, 21, 22, 20}));

    const auto record = ServerKingdomData::createUsingSaveData("u", "n");
    // Group 4 has scores 3, 7 and 2 from its first tier to its last: the record pairs the highest,
    // 7, with the id of the first tier, 21, not with 22 that earned it. Group 2 has no score above
    // 0 and gives no entry.
    EXPECT_EQ(record->Badges, (std::vector<ServerBadgeData>{ServerBadgeData(21, 7)}));
    // Badge 21 is done, but badges do not count as achievements.
    EXPECT_TRUE(record->Achievements.empty());
}

}  // namespace
}  // namespace onlinetest
