// Board presets expanded per group member, their independent copies, the tutorial boards' tile
// columns and the tile lookups over a small tile table.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "board/PuzzleInfo.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/PuzzleTutorialDefinition.h"
#include "data/SeaData.h"
#include "harness/LogCapture.h"

namespace {

// Gives each test a fresh Config singleton that already holds six tiles, because the preset rows
// refer to tiles by id and draw their group from this table. Tiles 11, 12 and 13 share group 5,
// while 20, 30 and 40 sit alone in groups 9, 6 and 8, so a preset naming one of the last three
// yields a single entry.
class Presets : public ::testing::Test {
protected:
    void SetUp() override {
        mpConfig = Config::Create();
        // id, mode, group, type, name, png, seasonal, sounds, particles, connected groups, min group,
        // next group, next count, resource, resource count, level, gold, next exp, free collections, jump
        DataFile tiles("Config/puzzle_def.csv",
                       "header\n"
                       "11,1,5,1,n11,a.png,0,0,-1,7,3,-1,0,-1,0,1,4,0,2,0.5\n"
                       "12,1,5,1,n12,b.png,0,0,-1,-1,4,-1,0,-1,0,1,6,0,0,0\n"
                       "13,1,5,2,n13,c.png,0,0,-1,-1,5,-1,0,-1,0,1,8,0,0,0\n"
                       "20,0,9,2,n20,d.png,0,0,-1,-1,2,-1,0,-1,0,1,1,0,0,0\n"
                       "30,2,6,3,n30,e.png,0,0,-1,-1,3,-1,0,-1,0,1,1,0,0,0\n"
                       "40,3,8,4,n40,f.png,0,0,-1,-1,3,-1,0,-1,0,1,1,0,0,0\n",
                       CellRule::kCollapseRuns);
        mpConfig->NewLoadPuzzleDefinitions(tiles);
    }
    void TearDown() override { Config::Cleanup(); }

    void Load(void (Config::*loader)(DataFile&), const char* path, const std::string& rows) {
        DataFile file(path, "header\n" + rows, CellRule::kCollapseRuns);
        (mpConfig->*loader)(file);
    }
    // The preset getters hand out copies owned by the caller, so a test has to delete the entries
    // itself. Clearing afterwards leaves no dangling pointers in the container.
    static void Free(PuzzlePreset& entries) {
        for (PuzzleInfo* entry : entries) delete entry;
        entries.clear();
    }
    // Searches by tile id so that the tests do not depend on the order of the entries; nullptr
    // means the preset has no entry for that tile.
    static const PuzzleInfo* Entry(const PuzzlePreset& entries, PUZZLE_ID id) {
        for (const PuzzleInfo* entry : entries)
            if (entry->miPuzzleID == id) return entry;
        return nullptr;
    }
    Config* mpConfig = nullptr;
};

// The row names tile 12 alone, yet the preset gets entries for 11, 12 and 13, because 12 belongs
// to group 5. All three share the row's four season probabilities, and the named tile is the one
// marked active.
TEST_F(Presets, AFarmRowExpandsIntoEveryMemberOfItsGroup) {
    Load(&Config::LoadFarmPresets, "Config/farm.csv", "4,12,x,0.5,0.25,0,1\n");
    PuzzlePreset preset = mpConfig->GetFarmBoardPresetByID(4);
    ASSERT_EQ(preset.size(), 3u);
    for (PUZZLE_ID id : {11, 12, 13}) {
        const PuzzleInfo* entry = Entry(preset, id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->miGroupID, 5);
        EXPECT_FLOAT_EQ(entry->mfProbability[0], 0.5f);
        EXPECT_FLOAT_EQ(entry->mfProbability[1], 0.25f);
        EXPECT_FLOAT_EQ(entry->mfProbability[2], 0.f);
        EXPECT_FLOAT_EQ(entry->mfProbability[3], 1.f);
        EXPECT_EQ(entry->mbActive, id == 12) << id;
    }
    // Unlike the probabilities, these values come from each member's own tile row: 11 has a
    // minimum group of 3 and 13 has 5, although the preset row named 12.
    const PuzzleInfo* first = Entry(preset, 11);
    EXPECT_EQ(first->miMinGroup, 3);
    EXPECT_EQ(first->miGold, 4);
    EXPECT_EQ(first->miFreeCollections, 2);
    EXPECT_FLOAT_EQ(first->mfJumpProbability, 0.5f);
    EXPECT_EQ(first->msGroupConnections, std::set<int>({7}));
    EXPECT_EQ(Entry(preset, 13)->miMinGroup, 5);
    Free(preset);
    // An unknown preset id gives an empty result. Farm and mine presets are numbered separately,
    // so farm preset 4 is not visible as mine preset 4.
    EXPECT_TRUE(mpConfig->GetFarmBoardPresetByID(5).empty());
    EXPECT_TRUE(mpConfig->GetMineBoardPresetByID(4).empty());
}

// Two kinds of absence are told apart: a probability cell the loader reads but the row lacks
// becomes -1, while seasons the sea loader does not read stay at 0.
TEST_F(Presets, SeaRowsHaveOneProbabilityAndMissingOnesReadMinusOne) {
    Load(&Config::LoadSeaPresets, "Config/sea.csv", "2,40,x\n3,40,x,0.75,0.5\n");
    PuzzlePreset two = mpConfig->GetSeaBoardPresetByID(2);
    ASSERT_EQ(two.size(), 1u);
    const PuzzleInfo* entry = *two.begin();
    EXPECT_FLOAT_EQ(entry->mfProbability[0], -1.f);
    for (int season = 1; season < 4; ++season) EXPECT_FLOAT_EQ(entry->mfProbability[season], 0.f);
    PuzzlePreset three = mpConfig->GetSeaBoardPresetByID(3);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_FLOAT_EQ((*three.begin())->mfProbability[0], 0.75f);
    EXPECT_FLOAT_EQ((*three.begin())->mfProbability[1], 0.f);  // the sea reads one probability only
    Free(two);
    Free(three);
    // The farm loader does read a second probability, so here the cell missing after 0.5 shows up
    // as -1 at index 1 and not as 0.
    Load(&Config::LoadFarmPresets, "Config/farm.csv", "6,11,x,0.5\n");
    PuzzlePreset farm = mpConfig->GetFarmBoardPresetByID(6);
    ASSERT_EQ(farm.size(), 3u);
    EXPECT_FLOAT_EQ((*farm.begin())->mfProbability[1], -1.f);
    Free(farm);
}

TEST_F(Presets, CopiesAreIndependentOfEachOtherAndOfTheStore) {
    Load(&Config::LoadMinePresets, "Config/mine.csv", "1,30,x,0.5,0.5,0.5,0.5\n7,30,x,0.1,0.1,0.1,0.1\n");
    PuzzlePreset a = mpConfig->GetMineBoardPresetByID(1);
    PuzzlePreset b = mpConfig->GetMineBoardPresetByID(1);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // Two requests for the same preset must return different objects. The changes to a cover both
    // a plain number and a set, so an entry that shared its connection set with another would be
    // caught as well.
    EXPECT_NE(*a.begin(), *b.begin());
    (*a.begin())->mfProbability[0] = 9.f;
    (*a.begin())->msPuzzleConnections.insert(99);
    EXPECT_FLOAT_EQ((*b.begin())->mfProbability[0], 0.5f);
    EXPECT_TRUE((*b.begin())->msPuzzleConnections.empty());
    // A third copy, taken after the change, shows that the 9 written into a did not reach the
    // stored preset either.
    PuzzlePreset again = mpConfig->GetMineBoardPresetByID(1);
    EXPECT_FLOAT_EQ((*again.begin())->mfProbability[0], 0.5f);
    // The same tile in two presets gives two stored entries under its group.
    PuzzlePreset stored = mpConfig->GetPuzzleInfoForGroup(6);
    EXPECT_EQ(stored.size(), 2u);
    // These are the store's own entries, distinct from the copies in a and b, which is why they
    // are not passed to Free below.
    for (PuzzleInfo* entry : stored) EXPECT_FALSE(a.count(entry) || b.count(entry));
    EXPECT_TRUE(mpConfig->GetPuzzleInfoForGroup(77).empty());
    Free(a);
    Free(b);
    Free(again);
}

// A bad row is dropped as a whole and loading goes on with the next one, so preset 4 still arrives
// after three failures.
TEST_F(Presets, RowsNamingNoTileKindAreLoggedAndAddNothing) {
    // The capture has to exist before the load, since the messages are written while the rows are
    // read.
    testsupport::LogCapture log;
    Load(&Config::LoadMinePresets, "Config/mine.csv",
         "1,99,x,0.5,0.5,0.5,0.5\n"   // no such tile
         "2,abc,x,0.5,0.5,0.5,0.5\n"  // the mine's tile cell must be a number
         "3,30,x,lots,0.5,0.5,0.5\n"  // nor a probability
         "4,30,x,0.5,0.5,0.5,0.5\n");
    EXPECT_TRUE(mpConfig->GetMineBoardPresetByID(1).empty());
    EXPECT_TRUE(mpConfig->GetMineBoardPresetByID(2).empty());
    EXPECT_TRUE(mpConfig->GetMineBoardPresetByID(3).empty());
    PuzzlePreset four = mpConfig->GetMineBoardPresetByID(4);
    EXPECT_EQ(four.size(), 1u);
    Free(four);
    for (int line = 2; line <= 4; ++line)
        EXPECT_TRUE(log.contains("Config/mine.csv line " + std::to_string(line))) << log.all();
}

// The cleanup must clear the lookup by preset id and the one by group together; otherwise one of
// them would still offer entries of the finished game.
TEST_F(Presets, ThePerGameCleanupEmptiesThePresets) {
    Load(&Config::LoadFarmPresets, "Config/farm.csv", "4,12,x,0.5,0.25,0,1\n");
    mpConfig->CleanupDynamicConfigs();
    EXPECT_TRUE(mpConfig->GetFarmBoardPresetByID(4).empty());
    EXPECT_TRUE(mpConfig->GetPuzzleInfoForGroup(5).empty());
}

// Misses have their own answer for each return type: -1 for a group id, nullptr for a group and an
// empty vector for a list.
TEST_F(Presets, TileLookups) {
    EXPECT_EQ(mpConfig->GetPuzzleGroupIdForPuzzle(12), 5);
    EXPECT_EQ(mpConfig->GetPuzzleGroupIdForPuzzle(99), -1);
    ASSERT_NE(mpConfig->GetPuzzleGroupForPuzzle(12), nullptr);
    EXPECT_EQ(mpConfig->GetPuzzleGroupForPuzzle(12)->GetGroupID(), 5);
    EXPECT_EQ(mpConfig->GetPuzzleGroupForPuzzle(99), nullptr);
    std::vector<PuzzleDefinition*> group = mpConfig->GetAllPuzzleDefinitionsFromGroup(5);
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[0]->GetPuzzleID(), 11);
    EXPECT_EQ(group[2]->GetPuzzleID(), 13);
    EXPECT_TRUE(mpConfig->GetAllPuzzleDefinitionsFromGroup(77).empty());
    // The type lookup crosses groups: 13 is in group 5 and 20 in group 9, and they come back in id
    // order.
    std::vector<PuzzleDefinition*> type2 = mpConfig->GetAllPuzzleDefinitionsByType(2);
    ASSERT_EQ(type2.size(), 2u);
    EXPECT_EQ(type2[0]->GetPuzzleID(), 13);
    EXPECT_EQ(type2[1]->GetPuzzleID(), 20);
    // A tile with mode 0 fits any board, so tile 20 is returned beside the mine's own tile 30, and
    // below it joins 11, 12 and 13 to make four for the field.
    std::map<PUZZLE_ID, PuzzleDefinition*> mine = mpConfig->GetPuzzleDefinitionsForMode(kBoardModeMine);
    EXPECT_EQ(mine.size(), 2u);
    EXPECT_TRUE(mine.count(30) && mine.count(20));
    EXPECT_EQ(mpConfig->GetPuzzleDefinitionsForMode(kBoardModeField).size(), 4u);
    // A group whose active member was never set has no active kind.
    EXPECT_EQ(mpConfig->GetGlobalPuzzleDefinitionFromGroup(77), nullptr);
}

TEST_F(Presets, MorphersByTierAndWorkerModifiers) {
    DataFile morphers("Config/minerals.csv", "header\n5,2,3,30,1,20\n2,2,4,30,1,20\n7,1,3,30,1,20\n",
                      CellRule::kCollapseRuns);
    mpConfig->LoadMorpherDefinitions(morphers);
    // The file lists morpher 5 before 2, but the result is ordered by id. The tier is the second
    // cell, so row 7 with tier 1 is left out.
    std::vector<MorpherDefinition*> tier2 = mpConfig->GetMorpherDefinitionsForTier(2);
    ASSERT_EQ(tier2.size(), 2u);
    EXPECT_EQ(tier2[0]->miId, 2);
    EXPECT_EQ(tier2[1]->miId, 5);
    EXPECT_TRUE(mpConfig->GetMorpherDefinitionsForTier(9).empty());

    // The last cell holds triples of a type and two parameters. Type 17 changes the puzzle number
    // and 18 the resource number. Worker 70 has two triples of type 17 and the first counts: 5.9
    // and -2.7 are cut toward zero to 5 and -2. Without a matching triple, as for worker 71, or
    // without the worker, as for 99, the answer is (-1, 0).
    DataFile entities("Config/entities.csv",
                      "header\n"
                      "70,0,2,w,g,1,1,1,1,-1,-1,-1,-1,0,-1,17;5.9;-2.7;17;1;1;18;3;4\n"
                      "71,0,2,w,g,1,1,1,1,-1,-1,-1,-1,0,-1,46;1;1\n"
                      "72,0,2,w,g,1,1,1,1,-1,-1,-1,-1,0,-1,18;1e30;-1e30\n",
                      CellRule::kCollapseRuns);
    mpConfig->LoadEntityDefinitions(entities);
    EXPECT_EQ(mpConfig->GetPuzzleNumberModifiedByWorker(70), std::make_pair(5, -2));
    EXPECT_EQ(mpConfig->GetPuzzleResourceNumberModifiedByWorker(70), std::make_pair(3, 4));
    EXPECT_EQ(mpConfig->GetPuzzleNumberModifiedByWorker(71), std::make_pair(-1, 0));
    EXPECT_EQ(mpConfig->GetPuzzleNumberModifiedByWorker(99), std::make_pair(-1, 0));
    // Parameters far outside the int range stop at its ends rather than wrapping.
    EXPECT_EQ(mpConfig->GetPuzzleResourceNumberModifiedByWorker(72), std::make_pair(INT_MAX, INT_MIN));
}

TEST(TutorialPuzzles, ColumnsPopNewestFirst) {
    Config* config = Config::Create();
    // Keeping empty cells holds the columns in place: in the first row 5 goes to column 0 and 7 to
    // column 2, with nothing pushed for the gap. The second row then puts an 8 on top of all seven
    // columns.
    DataFile file("Config/tutorial_puzzle.csv", "header\n1,5,,7,,,,\n1,8,8,8,8,8,8,8\n2,3\n2,x,1\n",
                  CellRule::kKeepEmpty);
    testsupport::LogCapture log;
    config->LoadTutorialPuzzles(file);
    PuzzleTutorialDefinition* script = config->GetPuzzleTutorialDefinition(1);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->popPuzzle(0), 8);
    EXPECT_EQ(script->popPuzzle(0), 5);
    EXPECT_EQ(script->popPuzzle(0), -1);
    EXPECT_EQ(script->popPuzzle(1), 8);
    EXPECT_EQ(script->popPuzzle(1), -1);
    // A row takes the newest tile of each column. Column 0 is already used up and gives -1, while
    // column 2 gives its 8 and keeps the older 7 for the next pop.
    std::array<PUZZLE_ID, 7> row = script->popRow();
    EXPECT_EQ(row[0], -1);
    EXPECT_EQ(row[2], 8);
    EXPECT_EQ(script->popPuzzle(2), 7);
    // A short row fills only its columns; a broken one is logged and skipped.
    PuzzleTutorialDefinition* two = config->GetPuzzleTutorialDefinition(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetColumnSize(0), 1u);
    // The row "2,x,1" is dropped entirely, so its readable 1 does not reach column 1.
    EXPECT_EQ(two->GetColumnSize(1), 0u);
    EXPECT_TRUE(log.contains("Config/tutorial_puzzle.csv line 5")) << log.all();
    EXPECT_EQ(config->GetPuzzleTutorialDefinition(3), nullptr);
    // Columns run from 0 to 6; a pop beyond them answers -1, just like an empty column.
    EXPECT_EQ(script->popPuzzle(7), -1);
    // -1 means "no tile" and is not stored. Column 3 is empty at this point because popRow took
    // its only 8.
    script->pushPuzzle(3, -1);
    EXPECT_EQ(script->GetColumnSize(3), 0u);
    // With nine values for seven columns, the last two are dropped.
    script->pushRow(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(script->popRow(), (std::array<PUZZLE_ID, 7>{1, 2, 3, 4, 5, 6, 7}));
    Config::Cleanup();
}

TEST(ModeData, SmallOperations) {
    FarmData farm;
    farm.miSeasonLength[0] = 3;
    farm.miSeasonLength[1] = 4;
    farm.miSeasonLength[2] = 5;
    farm.miSeasonLength[3] = 6;
    EXPECT_EQ(farm.GetYearTime(), 18);
    MineData mine;
    // Tier 1 is given a length and can be unlocked; tier 2 is left without one, and the request to
    // unlock it has no effect.
    mine.miTierLength[1] = 5;
    mine.SetTierUnlocked(2, true);
    EXPECT_EQ(mine.mbTierUnlocked[2], 0);
    mine.SetTierUnlocked(1, true);
    EXPECT_EQ(mine.mbTierUnlocked[1], 1);
    mine.SetTierUnlocked(0, false);
    EXPECT_EQ(mine.mbTierUnlocked[0], 0);
    mine.SetTierUnlocked(4, true);  // no such tier
    SeaData sea;
    struct Case {
        int ship;
        const char* image;
    };
    // Ship numbers are padded to two digits, so the cases stand on both sides of the step from 9
    // to 10.
    for (const Case& c : {Case{1, "sea_puzzle_ship_01"}, Case{9, "sea_puzzle_ship_09"}, Case{10, "sea_puzzle_ship_10"},
                          Case{12, "sea_puzzle_ship_12"}}) {
        sea.SetupActiveShip(c.ship);
        EXPECT_EQ(sea.miActiveShip, c.ship);
        EXPECT_EQ(sea.msShipImage, c.image);
    }
}

}  // namespace
