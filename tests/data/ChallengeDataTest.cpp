// Challenge and achievement rows handed to their owners, the challenge record's progress and
// village list, and the icon each kind of task shows.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

namespace {

// Fixture for rows that Config parses and the two managers then own. Tests feed text straight to a
// loader and read the stored record back through its manager, so no data file on disk takes part.
class ChallengeData : public ::testing::Test {
protected:
    // The managers are created before a test loads rows, because a loader hands each finished
    // record to its manager. A load without one frees the records instead.
    void SetUp() override {
        mpConfig = Config::Create();
        ChallengeManager::Create();
        AchievementManager::Create();
    }
    // Releases in the reverse order of SetUp, so the managers and the records they own go while
    // Config still exists.
    void TearDown() override {
        AchievementManager::Cleanup();
        ChallengeManager::Cleanup();
        Config::Cleanup();
    }
    void LoadChallenges(const std::string& rows) {
        DataFile file("Config/challenges.csv", "header\n" + rows, CellRule::kCollapseRuns);
        mpConfig->LoadChallangesDefinitions(file);
    }
    void LoadAchievements(const std::string& rows) {
        DataFile file("Config/achievements_def.csv", "header\n" + rows, CellRule::kCollapseRuns);
        mpConfig->LoadAchievementsDefinitions(file);
    }
    static ChallengeDefinition* Challenge(int id) { return ChallengeManager::GetInstance()->GetChallenge(id); }
    static AchievementDefinition* Achievement(int id) {
        return AchievementManager::GetInstance()->GetAchievementDefinitionByID(id);
    }
    Config* mpConfig = nullptr;
};

TEST_F(ChallengeData, AShortRowKeepsTheDefaults) {
    // Only the id and the mode are given. Every value checked below the mode is therefore what the
    // record holds when its cell is absent.
    LoadChallenges("7,3\n");
    const ChallengeDefinition* c = Challenge(7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->meChallengeMode, 3);
    EXPECT_EQ(c->miTier, -1);
    // 26 is a kind that shows no icon and does not accept a missing objective id, which agrees
    // with the CanAcceptNoObjectiveID check below.
    EXPECT_EQ(c->meChallengeType, 26);
    EXPECT_TRUE(c->mvRewards.empty());
    EXPECT_TRUE(c->mvVillages.empty());
    EXPECT_FALSE(c->CanAcceptNoObjectiveID());
    EXPECT_FALSE(c->mbImportant);
}

// Cells 7 to 11 hold reward amounts, and the cell's place decides the first number of the pair. In
// row 1 they are 50, 0, 20, -5 and 9: 50 gives {1, 50}, 20 gives {0, 20} and 9 gives {4, 9}, while
// 0 and -5 give no reward. The pairs stay in cell order, so 1 comes before 0, and sorting them
// would break the check.
TEST_F(ChallengeData, EveryCellAndTheRewardOrder) {
    LoadChallenges(
        "1,1,2,13,challenge_text_1,4,3,50,0,20,-5,9,2261,1;;4;x;-1,6,1\n"
        "2,0,1,2,t,-1,10,50,0,20\n");
    const ChallengeDefinition* c = Challenge(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->miTier, 2);
    EXPECT_EQ(c->meChallengeType, 13);
    EXPECT_EQ(c->msTextKey, "challenge_text_1");
    EXPECT_EQ(c->miObjectiveID, 4);
    EXPECT_EQ(c->miObjectiveCount, 3);
    EXPECT_EQ(c->mvRewards, (std::vector<std::pair<int, int>>{{1, 50}, {0, 20}, {4, 9}}));
    EXPECT_EQ(c->miGiverEntityID, 2261);
    // The cell is "1;;4;x;-1". The empty entry and the "x" are dropped, but -1 is kept.
    // DataRow::GetIdList would do the opposite with the last two, skipping -1 and reading "x" as
    // 0, so it can't stand in for this parsing.
    EXPECT_EQ(c->mvVillages, std::vector<int>({1, 4, -1}));
    EXPECT_TRUE(c->IsAvailableInVillage(4));
    EXPECT_FALSE(c->IsAvailableInVillage(2));
    EXPECT_EQ(c->miDisplayPriority, 6);
    EXPECT_TRUE(c->mbImportant);
    // Row 2 stops after cell 9. The amounts it does have still count, and the missing cells add
    // nothing.
    EXPECT_EQ(Challenge(2)->mvRewards, (std::vector<std::pair<int, int>>{{1, 50}, {0, 20}}));
}

// Row 6 is complete up to cell 15, the important flag, where "yes" is not a number. One unreadable
// flag drops the whole row rather than leaving the flag false.
TEST_F(ChallengeData, ARepeatedIdIsRefusedAndABrokenFlagSkipsTheRow) {
    testsupport::LogCapture log;
    LoadChallenges("5,0,1,2,first\n5,0,1,2,second\n6,0,1,2,t,-1,1,0,0,0,0,0,-1,1,0,yes\n");
    EXPECT_EQ(Challenge(5)->msTextKey, "first");
    EXPECT_EQ(Challenge(6), nullptr);
    // Neither the second row 5 nor the broken row 6 leaves a record behind, so only the first row
    // 5 is counted.
    EXPECT_EQ(ChallengeManager::GetInstance()->GetChallenges().size(), 1u);
    EXPECT_TRUE(log.contains("Config/challenges.csv line 3")) << log.all();
    EXPECT_TRUE(log.contains("Config/challenges.csv line 4")) << log.all();
}

TEST_F(ChallengeData, WithoutAHubTheRecordsAreFreed) {
    // TearDown calls Cleanup again after this, so Cleanup has to accept that the manager is
    // already gone.
    ChallengeManager::Cleanup();
    LoadChallenges("5,0,1,2,first\n");  // nothing to hand them to; nothing leaks (the sanitizer build checks)
    SUCCEED();
}

// Progress is a plain signed count: it may go below zero, and the returned flag tells whether it
// has reached miObjectiveCount. From 3, a change of -5 gives -2 and false; setting 4 meets the
// target of 4 and gives true.
TEST(ChallengeRecord, ProgressAndObjectiveIds) {
    ChallengeDefinition c;
    c.miObjectiveCount = 4;
    c.miCurrentCount = 3;
    EXPECT_FALSE(c.ChangeCurrentObjectiveCount(-5));
    EXPECT_EQ(c.miCurrentCount, -2);
    EXPECT_TRUE(c.SetCurrentObjectiveCount(4));
    // 4 + INT_MAX would overflow an int, so the sum has to be limited before it is stored.
    EXPECT_TRUE(c.ChangeCurrentObjectiveCount(INT_MAX));  // stops at the int range
    EXPECT_EQ(c.miCurrentCount, INT_MAX);
    c.Reset();
    EXPECT_EQ(c.miCurrentCount, 0);
    std::set<int> accepting;
    // The sweep runs past the default kind 26 up to 30, so a kind that wrongly starts to accept a
    // missing id shows up in the set as surely as one that stops.
    for (int type = 0; type <= 30; ++type) {
        c.meChallengeType = type;
        if (c.CanAcceptNoObjectiveID()) accepting.insert(type);
    }
    EXPECT_EQ(accepting, (std::set<int>{0, 1, 2, 5, 6, 7, 8, 9, 12, 13, 20, 22, 23, 24, 25}));
}

// Row 2 has -1 in cell 15 and so keeps the service id of cell 13. Row 3 has -1 in both id cells
// and 1 in cell 16, and leaves no record. Row 4 has only its id and shows the defaults.
TEST_F(ChallengeData, AchievementCellsAndDefaults) {
    testsupport::LogCapture log;
    LoadAchievements(
        "1,name_1,text_1,2,1000,50,7,2,30,1,0,3,1,svc_13,0,svc_15,0\n"
        "2,name_2,text_2,1,1000,5,7,2,30,0,0,3,0,svc_13,0,-1\n"
        "3,name_3,text_3,1,1000,5,7,2,30,0,0,3,0,-1,0,-1,1\n"
        "4\n"
        "1,again\n");
    const AchievementDefinition* a = Achievement(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->msNameKey, "name_1");
    EXPECT_EQ(a->msTextKey, "text_1");
    EXPECT_EQ(a->miTrophyLevel, 2);
    EXPECT_EQ(a->meType, 1000);
    EXPECT_EQ(a->miTargetScore, 50);
    EXPECT_EQ(a->miTypeParameter, 7);
    EXPECT_EQ(a->meRewardCurrency, 2);
    EXPECT_EQ(a->miRewardAmount, 30);
    EXPECT_FALSE(a->mbIncreaseProgressAfterFinished) << "the data's flag is not the continuing flag";
    EXPECT_EQ(a->miBadgeGroup, 3);
    EXPECT_TRUE(a->mbIsBadge);
    EXPECT_EQ(a->msGamesServiceID, "svc_15");  // cell 15 replaces cell 13
    EXPECT_EQ(Achievement(2)->msGamesServiceID, "svc_13");
    EXPECT_EQ(Achievement(3), nullptr);  // skipped
    const AchievementDefinition* bare = Achievement(4);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->miTrophyLevel, -1);
    EXPECT_EQ(bare->meType, -1);
    EXPECT_EQ(bare->miTargetScore, 0);
    EXPECT_EQ(bare->miTypeParameter, 4);
    EXPECT_EQ(bare->meRewardCurrency, 1);
    EXPECT_EQ(bare->miRewardAmount, -1);
    EXPECT_FALSE(bare->mbIsBadge);
    EXPECT_TRUE(bare->msGamesServiceID.empty());
    // Five rows leave three records: row 3 is skipped and the second row with id 1 is refused.
    EXPECT_EQ(AchievementManager::GetInstance()->GetAchievements().size(), 3u);
    EXPECT_TRUE(log.contains("achievement 1 is already defined; the first row stays")) << log.all();
    // The lists are built after the last row.
    ASSERT_NE(AchievementManager::GetInstance()->GetAchievementsForType(1000), nullptr);
    // Rows 1 and 2 both name group 3, but only row 1 has the badge flag set, so the group size
    // counts badges and not group members.
    EXPECT_EQ(AchievementManager::GetInstance()->GetBadgeGroupSize(3), 1);
}

// Icons drawn from the bundled atlases and the sample world's records.
class ChallengeIcons : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body but still run TearDown, which works
    // because Config::Cleanup accepts a missing instance.
    void SetUp() override {
        for (const char* atlas : {"Atlases/gui.plist", "Atlases/resources.plist", "Atlases/tools.plist",
                                  "Atlases/buildings.plist", "Atlases/puzzles.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas)) << atlas;
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
    }
    void TearDown() override { Config::Cleanup(); }
    // Reuses one record and overwrites the three fields set here on each call, so a case can't
    // inherit the kind, id or count of the case before it.
    engine::Node* Icon(int type, int objectiveId, int objectiveCount = 1) {
        mChallenge.meChallengeType = type;
        mChallenge.miObjectiveID = objectiveId;
        mChallenge.miObjectiveCount = objectiveCount;
        return mChallenge.GetSpriteForThisTask();
    }
    // Compares frame pointers, so the sprite must use the very frame held in the cache. The check
    // for a null frame comes first because an unknown name would otherwise match a sprite without
    // a frame.
    static bool ShowsFrame(engine::Node* node, const char* name) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() &&
               sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // As a member, the harness is built before SetUp and destroyed after TearDown, so the engine
    // is there for the whole life of Config.
    testsupport::EngineHarness mHarness;
    Config* mpConfig = nullptr;
    ChallengeDefinition mChallenge;
};

TEST_F(ChallengeIcons, EachTaskKindShowsItsIcon) {
    struct Case {
        int type, objectiveId;
        const char* frame;  // null: no icon
    };
    // The id chooses between three outcomes. For kind 5, -1 shows a general icon, 2 shows the icon
    // of that resource, and 999, which has no record, shows none. Kind 17 has icons for ids 1 and
    // 3 but not for 4.
    const Case cases[] = {
        {0, -1, "puzzle_group_0.png"},
        {5, -1, "menu_ico_market_01.png"},
        {5, 2, "resource_grain.png"},
        {5, 999, nullptr},
        {9, -1, "menu_ico_tools_01.png"},
        {9, 1003, "tool_rake.png"},
        {10, -1, nullptr},
        {11, 0, "exp_bar_star.png"},
        {13, -1, "menu_ico_buildings_01.png"},
        {17, 1, "icon_farm.png"},
        {17, 3, "icon_sea.png"},
        {17, 4, nullptr},
        {19, 0, "gui_influence.png"},
        {22, 0, "booster_gui.png"},
        {25, 0, "sea_puzzle_pirate_01.png"},
        {26, 0, nullptr},
        {3, 0, nullptr},
    };
    for (const Case& c : cases) {
        engine::Node* icon = Icon(c.type, c.objectiveId);
        if (!c.frame) {
            EXPECT_EQ(icon, nullptr) << c.type << "/" << c.objectiveId;
        } else {
            ASSERT_NE(icon, nullptr) << c.type << "/" << c.objectiveId;
            EXPECT_TRUE(ShowsFrame(icon, c.frame)) << c.type << "/" << c.objectiveId << " " << c.frame;
        }
    }
    // Buildings built of one entity and buildings painted show a building node.
    auto* building = dynamic_cast<EntityGraphicalRepresentation*>(Icon(13, 4));
    ASSERT_NE(building, nullptr);
    EXPECT_FALSE(building->IsAnimating());
    auto* painted = dynamic_cast<EntityGraphicalRepresentation*>(Icon(15, -1));
    ASSERT_NE(painted, nullptr);
    // With no objective id, kind 15 shows entity 118. The pointers must match, so the node refers
    // to Config's own record and not to a copy.
    EXPECT_EQ(painted->GetEntity(), static_cast<BaseEntity*>(mpConfig->GetEntityDefinition(118)));
    // Tiles: a tile's own sprite, none for a tile that does not exist.
    EXPECT_NE(Icon(0, 1), nullptr);
    EXPECT_EQ(Icon(18, 9999), nullptr);
    // Here 9999 goes in as the objective count, the third argument, and the id is -1.
    EXPECT_EQ(Icon(4, -1, 9999), nullptr);
}

}  // namespace
