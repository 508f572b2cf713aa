// Chests, treasures and collections: rows, the lookups by pair, repeated ids, reward counts with the
// experience bonus and the treasure chances over a board's life.

#include <gtest/gtest.h>

#include <string>

#include "board/PuzzleInfo.h"
#include "challenges/CollectionDefinition.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/PuzzleDefinition.h"
#include "data/TreasureDefinition.h"
#include "harness/LogCapture.h"
#include "profile/Profile.h"

namespace {

// Every test starts with a fresh Config, so rows loaded by one test cannot reach the next. Profile
// is cleaned up in each TearDown although only two tests create one, which keeps an experience
// bonus from leaking into later reward counts.
class TreasureData : public ::testing::Test {
protected:
    void SetUp() override { mpConfig = Config::Create(); }
    void TearDown() override {
        Profile::Cleanup();
        Config::Cleanup();
    }
    void Load(void (Config::*loader)(DataFile&), const char* path, const std::string& rows) {
        DataFile file(path, "header\n" + rows, CellRule::kCollapseRuns);
        (mpConfig->*loader)(file);
    }
    Config* mpConfig = nullptr;
};

// The cells are id, level, board mode, puzzle group and chain extra. Id 3 stands in two rows: the
// lookup by id answers with the first (level 1, field, group 100), while the lookup by level and
// mode finds each row under its own pair.
TEST_F(TreasureData, ARepeatedChestIdKeepsTheFirstAndListsBoth) {
    Load(&Config::LoadChestsDefinitions, "Config/chests.csv", "3,1,1,100,2\n3,2,2,110,4\n,ignored\n4,1,1,101,0\n");
    const ChestDefinition* first = mpConfig->GetChestDefinition(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->miChestLevel, 1);
    EXPECT_EQ(first->meBoardMode, kBoardModeField);
    EXPECT_EQ(first->miPuzzleGroup, 100);
    EXPECT_EQ(first->miChainExtra, 2);
    // The first row of id 3 and the row of id 4 share this pair, so the row with an empty first
    // cell between them has not stopped the load.
    EXPECT_EQ(mpConfig->GetChestDefinitions(1, kBoardModeField).size(), 2u);
    const auto mine = mpConfig->GetChestDefinitions(2, kBoardModeMine);
    // Ends the test on failure, because begin() of an empty result must not be dereferenced on the
    // next line.
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ((*mine.begin())->miPuzzleGroup, 110);
    EXPECT_TRUE(mpConfig->GetChestDefinitions(5, kBoardModeSea).empty());
    EXPECT_EQ(mpConfig->GetChestDefinition(9), nullptr);
}

TEST_F(TreasureData, ShortOrBrokenRowsAreLoggedAndSkipped) {
    testsupport::LogCapture log;
    // The first row has four of the five cells; the second has all five but a group that is no
    // number. Neither makes a definition.
    Load(&Config::LoadChestsDefinitions, "Config/chests.csv", "1,1,1,100\n2,1,1,x,0\n");
    Load(&Config::LoadTreasuresDefinitions, "Config/treasures.csv", "1,1,1,1,1,40\n2,1,1,1,1,40,often\n");
    // Ten cells, one short of the eleven that the rows of the collection test carry.
    Load(&Config::LoadCollections, "Config/collections.csv", "1,1,1,1,name,a.png,0,1,1,10\n");
    EXPECT_EQ(mpConfig->GetChestDefinition(1), nullptr);
    EXPECT_EQ(mpConfig->GetChestDefinition(2), nullptr);
    EXPECT_EQ(mpConfig->GetTreasureDefinition(1), nullptr);
    EXPECT_EQ(mpConfig->GetTreasureDefinition(2), nullptr);
    EXPECT_EQ(mpConfig->GetCollectionDefinition(1), nullptr);
    for (const char* where : {"Config/chests.csv line 2", "Config/chests.csv line 3", "Config/treasures.csv line 2",
                              "Config/treasures.csv line 3", "Config/collections.csv line 2"})
        EXPECT_TRUE(log.contains(where)) << where << "\n" << log.all();
}

TEST_F(TreasureData, LegalTilesOfAChestChain) {
    // The third cell is compared with the chest's group of 5: tile 12 has 5 and fits, tile 13 has
    // 6 and does not, and tile 104 fits in spite of its 181.
    DataFile tiles("Config/puzzle_def.csv", "header\n12,1,5,1,a,a.png\n13,1,6,1,b,b.png\n104,1,181,1,c,c.png\n",
                   CellRule::kCollapseRuns);
    mpConfig->NewLoadPuzzleDefinitions(tiles);
    ChestDefinition chest(1, 1, kBoardModeField, 5, 0);
    EXPECT_TRUE(chest.isLegalPuzzle(mpConfig->GetGlobalPuzzleDefinition(12)));
    EXPECT_FALSE(chest.isLegalPuzzle(mpConfig->GetGlobalPuzzleDefinition(13)));
    EXPECT_TRUE(chest.isLegalPuzzle(mpConfig->GetGlobalPuzzleDefinition(104)));  // a chest of any group
    EXPECT_FALSE(chest.isLegalPuzzle(nullptr));
    EXPECT_EQ(ChestDefinition::GOLD_FOR_EXPERIENCE_CHEST, 50);
}

// The last two cells are the reward count and the base chance. Id 1 repeats with the pair 9 and 9:
// the lookup by id keeps the first row, yet the last check still finds the repeat under its own
// pair.
TEST_F(TreasureData, TreasureRowsAndRewardCounts) {
    Load(&Config::LoadTreasuresDefinitions, "Config/treasures.csv",
         "1,2,3,4,0,10,1.5\n2,2,3,1,1,10,0.5\n1,9,9,1,1,1,1\n");
    TreasureDefinition* experience = mpConfig->GetTreasureDefinition(1);
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(experience->miChestLevel, 2);
    EXPECT_EQ(experience->meBoardMode, kBoardModeSea);
    EXPECT_EQ(experience->meRewardType, kRewardExperience);
    EXPECT_FLOAT_EQ(experience->mfBaseChance, 1.5f);
    EXPECT_FLOAT_EQ(experience->mfCurrentChance, 1.5f);
    EXPECT_EQ(experience->mfNormalisedChance, 0.f);
    TreasureDefinition* coins = mpConfig->GetTreasureDefinition(2);
    // No Profile exists at this point, so getRewardCount has to manage without one and gives the
    // plain count.
    EXPECT_EQ(experience->getRewardCount(), 10);
    Profile::Create();
    Profile::GetInstance()->IncreaseExpBonus(0.15);
    EXPECT_EQ(experience->getRewardCount(), 12);  // 10 + ceil(1.5)
    // The bonus depends on the reward type: coins stay at 10 while the same bonus is active.
    EXPECT_EQ(coins->getRewardCount(), 10);
    EXPECT_EQ(mpConfig->GetTreasureDefinitions(2, kBoardModeSea).size(), 2u);
    EXPECT_EQ(mpConfig->GetTreasureDefinitions(9, static_cast<BoardMode>(9)).size(), 1u);
}

TEST_F(TreasureData, PresetsAreIndependentAndChancesReset) {
    Load(&Config::LoadTreasuresDefinitions, "Config/treasures.csv", "1,1,1,1,1,10,2\n2,1,1,4,0,5,3\n");
    // Each call builds new entries that belong to the caller, which is why the test deletes both
    // presets at the end.
    TreasurePreset a = mpConfig->GetTreasurePreset();
    TreasurePreset b = mpConfig->GetTreasurePreset();
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    // Writing 99 into the entries of one preset must show neither in the other preset nor in the
    // base chances it is compared with.
    for (TreasureDynamicInfo* entry : a) entry->mfChance = 99.f;
    for (TreasureDynamicInfo* entry : b) {
        EXPECT_FLOAT_EQ(entry->mfChance, mpConfig->GetTreasureDefinition(entry->miTreasureID)->mfBaseChance);
        EXPECT_FALSE(a.count(entry));
    }
    // A board writes its preset's chances, the reset brings back the base chances.
    mpConfig->GetTreasureDefinition(1)->mfCurrentChance = 7.f;
    mpConfig->GetTreasureDefinition(2)->mfCurrentChance = 0.f;
    // The current chances go from 7 back to 2 and from 0 back to 3, the last cells of the two
    // rows, so a chance that has dropped to zero is restored as well.
    mpConfig->ResetTreasuresProbabilities();
    EXPECT_FLOAT_EQ(mpConfig->GetTreasureDefinition(1)->mfCurrentChance, 2.f);
    EXPECT_FLOAT_EQ(mpConfig->GetTreasureDefinition(2)->mfCurrentChance, 3.f);
    for (TreasureDynamicInfo* entry : a) delete entry;
    for (TreasureDynamicInfo* entry : b) delete entry;
}

TEST_F(TreasureData, CollectionsInMuseumOrderAndById) {
    Load(&Config::LoadCollections, "Config/collections.csv",
         "7,1,1,3,col_a,a1.png;a2.png;a3.png;a4.png;a5.png,1;2;x;4;5,1,1,300,0\n"
         "3,2,2,1,col_b,b1.png;b2.png,0;0,6,0,0.05,1\n"
         "5,1,1,2,col_c,c1.png,0,4,0,10,0\n"
         "3,1,3,0,again,d.png,0,1,1,1,0\n");
    const CollectionDefinition* a = mpConfig->GetCollectionDefinition(7);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->msName, "col_a");
    // Pictures and z-orders are parsed separately: five pictures stay although one z-order is
    // dropped, so the two lists can differ in length.
    EXPECT_EQ(a->mvItemPictures.size(), 5u);
    EXPECT_EQ(a->mvItemZOrders, std::vector<int>({1, 2, 4, 5}));  // the entry that is no number is skipped
    EXPECT_EQ(a->meRewardType, kRewardCurrency);
    EXPECT_EQ(a->miRewardID, 1);
    EXPECT_FLOAT_EQ(a->getRewardCount(), 300.f);
    EXPECT_FALSE(a->mbStackedItems);
    const CollectionDefinition* b = mpConfig->GetCollectionDefinition(3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->msName, "col_b");  // the first row of a repeated id stays
    EXPECT_TRUE(b->mbStackedItems);
    EXPECT_FLOAT_EQ(b->getRewardCount(), 0.05f);  // a bonus fraction keeps its fraction
    // The ids come out sorted and once each, though id 3 has two rows.
    EXPECT_EQ(mpConfig->GetCollectionsIDs(), std::vector<int>({3, 5, 7}));
    std::vector<int> museum;
    // The museum lists all four rows, the repeated id included, sorted by miOrder; the file has
    // them as 3, 1, 2, 0.
    for (const CollectionDefinition* c : mpConfig->GetMuseumCollections()) museum.push_back(c->miOrder);
    EXPECT_EQ(museum, std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(mpConfig->GetCollectionDefinitions(1, kBoardModeField).size(), 2u);
    // This pair holds just the second row of id 3, which the lookup by id does not return.
    EXPECT_EQ(mpConfig->GetCollectionDefinitions(1, kBoardModeSea).size(), 1u);
    // Experience rewards take the profile's bonus.
    const CollectionDefinition* c = mpConfig->GetCollectionDefinition(5);
    EXPECT_FLOAT_EQ(c->getRewardCount(), 10.f);
    Profile::Create();
    Profile::GetInstance()->IncreaseExpBonus(0.15);
    // 10 * 0.15 is 1.5, rounded up to 2, which makes 12. The currency reward of 300 is not touched
    // by the bonus.
    EXPECT_FLOAT_EQ(c->getRewardCount(), 12.f);
    EXPECT_FLOAT_EQ(a->getRewardCount(), 300.f);
}

}  // namespace
