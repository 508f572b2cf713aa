// The village rows, the entity counts per village, the endless presets of finished villages and
// the resource map each village prepares from its presets.

#include <gtest/gtest.h>

#include <string>

#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "harness/LogCapture.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Cells 0 to 38 of a village row; each test changes what it is about.
std::vector<std::string> VillageCells(int id) {
    // Starts from 39 cells of zero, so a cell not set below reads as a valid number.
    std::vector<std::string> c(39, "0");
    c[0] = std::to_string(id);
    c[1] = "1";
    c[2] = "village_atlas";
    c[3] = "-";
    c[4] = "Village_9.xml";
    // The farm preset id, matching the row with id 4 in the farm presets of SetUp. Cell 6 is the
    // mine preset, where -1 means none.
    c[5] = "4";
    c[6] = "-1";
    c[7] = "-1";
    // One list with every kind of entry: -1 and abc are dropped on loading, 101 and 102 name
    // entities from SetUp, and 999 is a number without an entity.
    c[15] = "101;-1;abc;102;999";
    c[16] = "101";
    // Board columns and rows, 7 by 5.
    c[34] = "7;5";
    c[35] = "46;2;0";
    c[36] = "-1";
    // Pairs of a music id and how often it is listed: 3 twice and 5 once gives 3, 3, 5.
    c[37] = "3;2;5;1";
    c[38] = "2";
    return c;
}

// Converts the music names to plain integers so they can be compared with the numbers in the
// cells.
std::vector<int> Ids(const std::vector<MusicName>& music) { return std::vector<int>(music.begin(), music.end()); }

// A smaller count cuts the row off, which is how a test builds a short row. The line end is
// included, so rows can be added together directly.
std::string Join(const std::vector<std::string>& cells, size_t count = 39) {
    std::string row;
    for (size_t i = 0; i < count && i < cells.size(); ++i) row += (i ? "," : "") + cells[i];
    return row + "\n";
}

// SetUp loads the tables that village rows refer to: tiles, resources, entities, and one farm and
// one mine preset. Each test then loads its own village rows on top and names ids from these
// tables.
class VillageData : public ::testing::Test {
protected:
    void SetUp() override {
        mpConfig = Config::Create();
        // The last cell of a tile row is its resource: 8, 9 and 77. The resource table below knows
        // 8, 9 and 10, which leaves 77 without a definition and 10 without a tile.
        DataFile tiles("Config/puzzle_def.csv",
                       "header\n"
                       "11,1,5,1,a,a.png,0,0,-1,-1,3,-1,0,8\n"
                       "12,1,5,1,b,b.png,0,0,-1,-1,3,-1,0,9\n"
                       "30,2,6,1,c,c.png,0,0,-1,-1,3,-1,0,77\n",
                       CellRule::kCollapseRuns);
        mpConfig->NewLoadPuzzleDefinitions(tiles);
        Load(&Config::LoadResourceDefinitions, "Config/resource_def.csv", "8,1,R\n9,1,S\n10,1,T\n");
        Load(&Config::LoadEntityDefinitions, "Config/entities.csv", "101,0,1,a,g\n102,0,2,b,g\n40,0,1,c,g\n");
        Load(&Config::LoadFarmPresets, "Config/farm.csv", "4,12,x,0.5,0.5,0.5,0.5\n");
        Load(&Config::LoadMinePresets, "Config/mine.csv", "6,30,x,0.5,0.5,0.5,0.5\n");
    }
    void TearDown() override { Config::Cleanup(); }
    void Load(void (Config::*loader)(DataFile&), const char* path, const std::string& rows) {
        DataFile file(path, "header\n" + rows, CellRule::kCollapseRuns);
        (mpConfig->*loader)(file);
    }
    Config* mpConfig = nullptr;
};

TEST_F(VillageData, EveryCellOfAVillageRow) {
    std::vector<std::string> c = VillageCells(1);
    // Each numeric cell gets 100 plus its index, so an expected value names its source: 119 is
    // cell 19. The two list cells 15 and 16 keep their contents.
    for (size_t i = 8; i <= 33; ++i)
        if (i != 15 && i != 16) c[i] = std::to_string(100 + i);
    Load(&Config::LoadVillageDefinitions, "Config/village.csv", Join(c));
    VillageDefinition* v = mpConfig->GetVillageDefinition(1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->miLandID, 1);
    EXPECT_EQ(v->msAtlasName, "village_atlas");
    EXPECT_EQ(v->msDescriptionFile, "Village_9.xml");
    // The id is padded with zeros to three digits.
    EXPECT_EQ(v->msIDString, "001");
    // The currency is taken as it stands; 119 is not held to a range here.
    EXPECT_EQ(v->meTaxesCurrency, 119);
    EXPECT_EQ(v->miTaxesValue, 120);
    EXPECT_EQ(v->miTaxTime, 121);
    EXPECT_EQ(v->miFinishInfluence, 122);
    EXPECT_EQ(v->miFinishLevelIncrease, 133);
    EXPECT_EQ(v->miStartLevel, 2);
    EXPECT_EQ(v->mvUnlockedAtStart, std::vector<int>({101, 102, 999}));
    EXPECT_EQ(v->mvUnlockedEntities, std::vector<int>({101, 102}));  // 999 names no entity
    EXPECT_EQ(v->mvInitialBuildings, std::vector<int>({101}));
    // The three numbers 46;2;0 make one action, with the type first.
    ASSERT_EQ(v->mvInitialActions.size(), 1u);
    EXPECT_EQ(v->mvInitialActions[0].miType, 46);
    EXPECT_EQ(Ids(v->mvMusicNames), std::vector<int>({3, 3, 5}));
    const FarmData* farm = v->GetFarmData();
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->miPresetID, 4);
    // The four season lengths are cells 9 to 12.
    EXPECT_EQ(farm->miSeasonLength[0], 109);
    EXPECT_EQ(farm->miSeasonLength[3], 112);
    EXPECT_EQ(farm->miEnterPrice, 117);
    EXPECT_EQ(farm->miSaveFieldsPrice, 131);
    EXPECT_EQ(farm->miColumns, 7);
    EXPECT_EQ(farm->miRows, 5);
    EXPECT_EQ(farm->miSeasonChoice, 1);
    const MineData* mine = v->GetMineData();
    EXPECT_EQ(mine->miMoves, 108);
    EXPECT_EQ(mine->miTutorialValue, 118);
    EXPECT_EQ(mine->miEnterPrice, 124);
    EXPECT_EQ(mine->miTierLength[0], 125);
    EXPECT_EQ(mine->miTierLength[3], 128);
    EXPECT_EQ(mine->miChangeTierPrice, 129);
    EXPECT_EQ(mine->miMoreMovesPrice, 130);
    // The first mine tier is open from the start; no cell of the row says so.
    EXPECT_EQ(mine->mbTierUnlocked[0], 1);
    const SeaData* sea = v->GetSeaData();
    EXPECT_EQ(sea->miShipSlots, 113);
    EXPECT_EQ(sea->miIslandSlots, 114);
    // Both ends of the ship range come from the single cell 23.
    EXPECT_EQ(sea->miShipRange[0], 123);
    EXPECT_EQ(sea->miShipRange[1], 123);
    EXPECT_EQ(sea->miSaveSeaPrice, 132);
    EXPECT_EQ(sea->miActiveShip, 1);
    EXPECT_EQ(sea->msShipImage, "sea_puzzle_ship_01");
    // The ruleset holds the records and a copy of the farm preset.
    GameRuleset* ruleset = v->GetGameRuleset();
    ASSERT_NE(ruleset, nullptr);
    // Compares the pointers: the ruleset refers to the village's own farm record, so a change to
    // that record is seen through both.
    EXPECT_EQ(ruleset->mpFarmData, farm);
    EXPECT_EQ(ruleset->GetRulesetType(), kRulesetVillage);
    EXPECT_TRUE(ruleset->mbGrantsExperience);
    ASSERT_NE(ruleset->GetBoardPresetForBoardMode(kBoardModeField), nullptr);
    EXPECT_EQ(ruleset->GetBoardPresetForBoardMode(kBoardModeField)->size(), 2u);
    // Cell 6 is -1 here, so there is no mine preset, but the lookup still gives an empty preset
    // and not null.
    EXPECT_TRUE(ruleset->GetBoardPresetForBoardMode(kBoardModeMine)->empty());
}

TEST_F(VillageData, ARowStoppingAfterCell30KeepsTheDefaults) {
    // Village 2 has cells 0 to 30 and village 3 has just an id and a land. Both must load, with
    // the cells that are absent left at their defaults.
    Load(&Config::LoadVillageDefinitions, "Config/village.csv", Join(VillageCells(2), 31) + "3,1\n");
    const VillageDefinition* v = mpConfig->GetVillageDefinition(2);
    ASSERT_NE(v, nullptr);
    // Without cell 34 the board is 6 by 6.
    EXPECT_EQ(v->GetFarmData()->miColumns, 6);
    EXPECT_EQ(v->GetFarmData()->miRows, 6);
    EXPECT_EQ(v->GetFarmData()->miSaveFieldsPrice, 0);
    EXPECT_EQ(v->GetSeaData()->miSaveSeaPrice, 0);
    EXPECT_EQ(v->miFinishLevelIncrease, 0);
    EXPECT_EQ(v->miStartLevel, 0);
    EXPECT_TRUE(v->mvMusicNames.empty());
    const VillageDefinition* bare = mpConfig->GetVillageDefinition(3);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->msDescriptionFile, "Village_1.xml");
    EXPECT_EQ(bare->miFinishInfluence, 1);
    EXPECT_EQ(bare->GetFarmData()->miPresetID, -1);
    EXPECT_EQ(bare->GetMineData()->miEnterPrice, 0);
}

TEST_F(VillageData, BoardSizeMusicAndBrokenRows) {
    std::vector<std::string> one = VillageCells(4);
    // One number sets the columns alone, and the rows stay at 6.
    one[34] = "8";
    // The final 5 has no count after it and is dropped, leaving 3 twice.
    one[37] = "3;2;5";
    std::vector<std::string> broken = VillageCells(5);
    // Text inside the action list rejects the whole village, unlike text in the unlock list of
    // cell 15, which costs just that entry.
    broken[36] = "12;x;1";
    std::vector<std::string> land = VillageCells(6);
    land[1] = "one";
    testsupport::LogCapture log;
    Load(&Config::LoadVillageDefinitions, "Config/village.csv",
         Join(one) + Join(broken) + Join(land) + Join(VillageCells(4)));
    const VillageDefinition* v = mpConfig->GetVillageDefinition(4);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetFarmData()->miColumns, 8);
    EXPECT_EQ(v->GetFarmData()->miRows, 6);
    EXPECT_EQ(Ids(v->mvMusicNames), std::vector<int>({3, 3}));
    EXPECT_EQ(mpConfig->GetVillageDefinition(5), nullptr);
    EXPECT_EQ(mpConfig->GetVillageDefinition(6), nullptr);
    for (int line = 3; line <= 5; ++line)
        EXPECT_TRUE(log.contains("Config/village.csv line " + std::to_string(line))) << line << "\n" << log.all();
}

// After three leading cells there is one count per village: 40,x,y,2,0,5 gives 2 to village 1, 0
// to village 2 and 5 to village 3. The villages are loaded first, as the counts are kept in their
// rulesets.
TEST_F(VillageData, EntityCountsByVillageColumn) {
    Load(&Config::LoadVillageDefinitions, "Config/village.csv",
         Join(VillageCells(1)) + Join(VillageCells(2)) + Join(VillageCells(3)));
    Load(&Config::LoadVillageEntityDefinitions, "Config/villages_def.csv", "40,x,y,2,0,5\n41,x,y,3\n101,x,y\n");
    EXPECT_EQ(mpConfig->GetVillageDefinition(1)->GetGameRuleset()->GetEntityAvailabilityCount(40), 2);
    // A count of 0 makes no entry at all, so the map is checked for the key and not for a zero.
    EXPECT_EQ(mpConfig->GetVillageDefinition(2)->GetGameRuleset()->GetEntityAvailabilityCounts().count(40), 0u);
    EXPECT_EQ(mpConfig->GetVillageDefinition(3)->GetGameRuleset()->GetEntityAvailabilityCount(40), 5);
    // Entity 41 does not exist; the row of 101 is too short.
    EXPECT_EQ(mpConfig->GetVillageDefinition(1)->GetGameRuleset()->GetEntityAvailabilityCounts().count(41), 0u);
    EXPECT_EQ(mpConfig->GetVillageDefinition(1)->GetGameRuleset()->GetEntityAvailabilityCounts().count(101), 0u);
}

TEST_F(VillageData, TheResourceMapHoldsEveryPresetTilesResource) {
    std::vector<std::string> c = VillageCells(1);
    // Adds the mine preset, which brings in tile 30.
    c[6] = "6";
    Load(&Config::LoadVillageDefinitions, "Config/village.csv", Join(c));
    VillageDefinition* v = mpConfig->GetVillageDefinition(1);
    // Resource 10 is known but belongs to no preset tile. Its 5 is gone after the preparation, so
    // the map is built anew and not added to.
    v->ChangeResourceQuantity(10, 5, false);
    mpConfig->PrepareResourceMapsForVillages();
    // Tiles 11 and 12 give resources 8 and 9; tile 30's resource 77 is not known and is left out.
    EXPECT_EQ(v->GetResourcesQuantities(), (std::map<int, int>{{8, 0}, {9, 0}, {31, 0}, {32, 0}}));
    // Tile 30 is counted as a collectible even though its resource is left out above. Resources 31
    // and 32 are in that map although no tile row here gives them.
    EXPECT_EQ(v->GetCollectiblesQuantities(), (std::map<PUZZLE_ID, int>{{11, 0}, {12, 0}, {30, 0}}));
    v->ChangeResourceQuantity(8, 4, false);
    v->ChangeResourceQuantity(55, -3, false);  // any id, not clamped
    EXPECT_EQ(v->GetResourceQuantity(8), 4);
    EXPECT_EQ(v->GetResourceQuantity(55), -3);
    // The two ways to write differ: ChangeResourceQuantity makes an entry for the unknown id 55,
    // while SetResourceQuantity checks the id first. Reading an id without an entry gives 0.
    v->SetResourceQuantity(99, 7, false, false);  // ids Config does not know are ignored
    EXPECT_EQ(v->GetResourceQuantity(99), 0);
}

TEST_F(VillageData, ReloadingGivesNewVillagesWithoutCounts) {
    Load(&Config::LoadVillageDefinitions, "Config/village.csv", Join(VillageCells(1)));
    Load(&Config::LoadVillageEntityDefinitions, "Config/villages_def.csv", "40,x,y,2\n");
    const VillageDefinition* before = mpConfig->GetVillageDefinition(1);
    // Read ahead of the reload on purpose of order: afterwards the lookup for id 1 gives null, so
    // a village has to be fetched again and an old pointer must not be kept.
    EXPECT_EQ(before->GetGameRuleset()->GetEntityAvailabilityCounts().count(40), 1u);
    // Without the packaged file the reload finds no rows.
    mpConfig->ReloadVillageDefinitions();
    EXPECT_EQ(mpConfig->GetVillageDefinition(1), nullptr);
}

// A row needs no more than an id and a village. The fifth row repeats id 7 for village 9 and is
// dropped altogether, which is why the lookup for village 9 is empty further down.
TEST_F(VillageData, EndlessPresetsOfFinishedVillages) {
    Load(&Config::LoadFinishedVillageBoardDefinitions, "Config/finished_villages.csv",
         "7,2,10,11,12,8;9,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,1,3,name_7,22\n"
         "3,2,1\n"
         "12,2\n"
         "5,4\n"
         "7,9\n");
    // The rows of village 2 stand in the file as 7, 3, 12 and come back sorted by id.
    std::vector<EndlessDataCollection*> two = mpConfig->GetEndlessDataCollectionsForVillage(2);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0]->miID, 3);
    EXPECT_EQ(two[1]->miID, 7);
    EXPECT_EQ(two[2]->miID, 12);
    const EndlessDataCollection* seven = mpConfig->GetEndlessDataCollectionByID(7);
    EXPECT_EQ(seven->mpFarmData->miPresetID, 10);
    EXPECT_EQ(seven->mpMineData->miPresetID, 11);
    EXPECT_EQ(seven->mpSeaData->miPresetID, 12);
    EXPECT_EQ(seven->mpFarmData->miColumns, 8);
    EXPECT_EQ(seven->mpFarmData->miRows, 9);
    // After the board size in cell 5 the values 1 to 19 fill cells 6 to 24, so a value is its cell
    // index minus 5: season lengths are 1 to 4, the farm's enter price 5.
    EXPECT_EQ(seven->mpFarmData->miSeasonLength[3], 4);
    EXPECT_EQ(seven->mpFarmData->miEnterPrice, 5);
    EXPECT_EQ(seven->mpFarmData->miSaveFieldsPrice, 6);
    EXPECT_EQ(seven->mpMineData->miMoves, 7);
    EXPECT_EQ(seven->mpMineData->miTierLength[3], 13);
    EXPECT_EQ(seven->mpMineData->miMoreMovesPrice, 15);
    EXPECT_EQ(seven->mpSeaData->miShipSlots, 16);
    EXPECT_EQ(seven->mpSeaData->miShipRange[1], 18);
    EXPECT_EQ(seven->mpSeaData->miSaveSeaPrice, 19);
    EXPECT_EQ(seven->mpSeaData->msShipImage, "sea_puzzle_ship_01");
    EXPECT_TRUE(seven->mpHeader->mbFirstTime);
    EXPECT_EQ(seven->mpHeader->miTier, 3);
    EXPECT_EQ(seven->mpHeader->msAnalyticsName, "name_7");
    EXPECT_EQ(seven->mpHeader->miDialogID, 22);
    // A row without cell 5 has a -1 by -1 board; other defaults are -1 too.
    const EndlessDataCollection* three = mpConfig->GetEndlessDataCollectionByID(3);
    EXPECT_EQ(three->mpFarmData->miColumns, -1);
    EXPECT_EQ(three->mpFarmData->miRows, -1);
    EXPECT_EQ(three->mpMineData->miTierLength[0], -1);
    EXPECT_EQ(three->mpHeader->miTier, -1);
    // The village's copy is its own.
    EndlessDataCollection copy(*seven);
    copy.mpFarmData->miPresetID = 99;
    copy.mpHeader->miTier = 0;
    EXPECT_EQ(seven->mpFarmData->miPresetID, 10);
    EXPECT_EQ(seven->mpHeader->miTier, 3);
    EXPECT_NE(copy.mpSeaData, seven->mpSeaData);
    EXPECT_TRUE(mpConfig->GetEndlessDataCollectionsForVillage(9).empty());
    // Drops the endless presets, so pointers taken from the lookups above are not used past this
    // call.
    mpConfig->CleanupDynamicConfigs();
    EXPECT_EQ(mpConfig->GetEndlessDataCollectionByID(7), nullptr);
}

// NextValue moves the position on and writes the output only when a cell is left. An empty cell
// counts as a value: the loop sees three cells, the second of them empty, and ends because the
// fourth call returns false.
TEST(NextValueCursor, WalksTheCellsAndStopsAtTheEnd) {
    const std::vector<std::string> cells = {"a", "", "c"};
    size_t position = 0;
    std::string out = "keep";
    std::vector<std::string> seen;
    while (NextValue(cells, position, out)) seen.push_back(out);
    EXPECT_EQ(seen, cells);
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(out, "c");  // left alone at the end
}

}  // namespace
