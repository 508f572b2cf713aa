// Lands, kingdom map spots and kingdom levels as the start-up half reads them.

#include <gtest/gtest.h>

#include <string>

#include "data/Config.h"
#include "data/DataFile.h"
#include "harness/LogCapture.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "kingdom/LandSpotDefinition.h"

namespace {

class LandData : public ::testing::Test {
protected:
    void SetUp() override { mpConfig = Config::Create(); }
    void TearDown() override { Config::Cleanup(); }

    void LoadLands(const std::string& rows) {
        DataFile file("Config/land.csv", "id,name,start,end\n" + rows, CellRule::kCollapseRuns);
        mpConfig->LoadLandDefinitions(file);
    }
    void LoadSpots(const std::string& rows) {
        // With empty cells kept, a blank name or list still takes up its column. Were it dropped,
        // the later cells of the row would move left and be read into the wrong fields.
        DataFile file("Config/land_slots.csv", "header\n" + rows, CellRule::kKeepEmpty);
        mpConfig->LoadLandSlotsDefinitions(file);
    }
    void LoadLevels(const std::string& rows) {
        DataFile file("Config/kingdom_levels.csv", "header\n" + rows, CellRule::kCollapseRuns);
        mpConfig->LoadKingdomLevels(file);
    }
    Config* mpConfig = nullptr;
};

// Actions are triples of a type and two parameters, so "46;2;0;31;5.5;-1" gives (46, 2, 0) and
// (31, 5.5, -1). A cell that is just -1 means no actions, but as a parameter -1 is an ordinary
// value. The last row repeats id 1 and must change neither the name nor the empty action list of
// the first.
TEST_F(LandData, LandsWithTheirActionLists) {
    LoadLands(
        "1,land_01,-1,-1\n"
        "2,land_02,46;2;0;31;5.5;-1,\n"
        "3,land_03\n"
        "1,land_again,7;1;1\n");
    const LandDefinition* first = mpConfig->GetLandDefinition(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "land_01");
    EXPECT_TRUE(first->GetStartActions().empty());
    EXPECT_TRUE(first->GetEndActions().empty());
    ASSERT_NE(first->GetLandSave(), nullptr);
    // Land and save are linked both ways: the definition hands out its save, and the save points
    // back to the same definition.
    EXPECT_EQ(first->GetLandSave()->GetLand(), first);
    const LandDefinition* second = mpConfig->GetLandDefinition(2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetStartActions().size(), 2u);
    EXPECT_EQ(second->GetStartActions()[0].miType, 46);
    EXPECT_FLOAT_EQ(second->GetStartActions()[0].mfParam1, 2.f);
    EXPECT_EQ(second->GetStartActions()[1].miType, 31);
    EXPECT_FLOAT_EQ(second->GetStartActions()[1].mfParam1, 5.5f);
    EXPECT_FLOAT_EQ(second->GetStartActions()[1].mfParam2, -1.f);
    EXPECT_TRUE(second->GetEndActions().empty());  // the trailing empty cell
    ASSERT_NE(mpConfig->GetLandDefinition(3), nullptr);
    EXPECT_TRUE(mpConfig->GetLandDefinition(3)->GetStartActions().empty());
    EXPECT_EQ(mpConfig->GetLandDefinition(4), nullptr);
}

// The three rows fail in different ways. An id or an action entry that is no number drops the row,
// while "46;2;0;31" is merely cut short: it keeps its first action, loses the 31 and still leaves
// a message.
TEST_F(LandData, BrokenLandRowsAreLoggedAndCutShortActionsDropped) {
    testsupport::LogCapture log;
    LoadLands(
        "x,land_x\n"
        "5,land_05,46;two;0\n"
        "6,land_06,46;2;0;31\n");
    EXPECT_EQ(mpConfig->GetLandDefinitions().size(), 1u);
    EXPECT_EQ(mpConfig->GetLandDefinition(5), nullptr);
    ASSERT_NE(mpConfig->GetLandDefinition(6), nullptr);
    EXPECT_EQ(mpConfig->GetLandDefinition(6)->GetStartActions().size(), 1u);
    EXPECT_TRUE(log.contains("Config/land.csv line 2")) << log.all();
    EXPECT_TRUE(log.contains("Config/land.csv line 3")) << log.all();
    EXPECT_TRUE(log.contains("Config/land.csv line 4")) << log.all();
}

TEST_F(LandData, SpotCellsKeepTheirPlaceAndPathsLeadOn) {
    LoadSpots(
        "3,2,13,0,7;8;-1,village_name_2,4,2;-1;5,1,22,10,1\n"
        "7,-1,17,5,,,0,,3,-1,25,0\n"
        "9,-1,19,0,,,0,,3,-1,0,1\n"
        ",ignored\n"
        "10,5,20,0,-1,village_name_5,12,,3,-1,0,1\n"
        "11,6,21,0,,village_name_6,0,,3,-1,0,1\n");
    const LandSpotDefinition* spot = mpConfig->GetLandSpotDefinition(3);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->miVillageID, 2);
    EXPECT_EQ(spot->miSpotID, 13);
    // The next spots are a set, so their order in the cell is lost, and the closing -1 is dropped.
    EXPECT_EQ(spot->msNextSpots, (std::set<int>{7, 8}));
    EXPECT_EQ(spot->msDefaultVillageName, "village_name_2");
    EXPECT_EQ(spot->miPuzzlesNeeded, 4);
    EXPECT_EQ(spot->mvCaravanObstacles, std::vector<int>({2, 5}));
    // The cell is "2;-1;5". The -1 takes no position in the list, so index 1 is 5, and an index
    // outside the list answers -1.
    EXPECT_EQ(spot->getObstacleAt(1), 5);
    EXPECT_EQ(spot->getObstacleAt(2), -1);
    EXPECT_EQ(spot->getObstacleAt(-1), -1);
    // No row defines spot 1; the row still loads and simply keeps the number.
    EXPECT_EQ(spot->miPreviousSpot, 1);
    EXPECT_EQ(spot->miDialogID, 22);
    EXPECT_EQ(spot->miBarrierPrice, 10);
    EXPECT_TRUE(spot->mbBarrierPassable);
    // An empty name in the middle leaves every later cell in its column.
    const LandSpotDefinition* barrier = mpConfig->GetLandSpotDefinition(7);
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->miCellValue, 5);
    EXPECT_TRUE(barrier->msDefaultVillageName.empty());
    EXPECT_EQ(barrier->miBarrierPrice, 25);
    EXPECT_FALSE(barrier->mbBarrierPassable);
    EXPECT_TRUE(barrier->mvCaravanObstacles.empty());
    // Spot 3 leads to every spot whose previous spot it is, each once, in definition order.
    EXPECT_EQ(spot->mvPaths, std::vector<int>({17, 19, 20, 21}));
    EXPECT_TRUE(barrier->mvPaths.empty());
    EXPECT_EQ(mpConfig->GetLandSpotDefinitionForSpot(17), barrier);
    EXPECT_EQ(mpConfig->GetLandSpotDefinitionForVillage(2), spot);
    // Several spots without a village: the first in file order.
    EXPECT_EQ(mpConfig->GetLandSpotDefinitionForVillage(-1), barrier);
    EXPECT_EQ(mpConfig->GetLandSpotDefinitionForVillage(4), nullptr);
    // The row with the empty id is skipped, which leaves five of the six.
    EXPECT_EQ(mpConfig->GetLandSpotDefinitions().size(), 5u);
}

// Spot 9 stands last, after the two rows that name it as their previous spot. The paths must
// therefore also be found when the spot they start from is read later than the ones they lead to.
TEST_F(LandData, ListCellsDropTheirMinusOnesAndPathsKeepFileOrder) {
    LoadSpots(
        "1,1,1,0,-1,a,0,-1,-1,-1,0,1\n"
        "2,2,2,0,3;-1;5,b,0,4;-1;6,9,-1,0,1\n"
        "3,3,30,0,,c,0,,9,-1,0,1\n"
        "9,-1,90,0,,d,0,,-1,-1,0,1\n");
    const LandSpotDefinition* first = mpConfig->GetLandSpotDefinition(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->msNextSpots.empty());
    EXPECT_TRUE(first->mvCaravanObstacles.empty());
    EXPECT_EQ(first->getObstacleAt(0), -1);
    const LandSpotDefinition* second = mpConfig->GetLandSpotDefinition(2);
    EXPECT_EQ(second->msNextSpots, (std::set<int>{3, 5}));
    EXPECT_EQ(second->mvCaravanObstacles, (std::vector<int>{4, 6}));
    EXPECT_EQ(second->getObstacleAt(0), 4);
    // Two rows with previous spot 9: two paths, spot ids in file order.
    EXPECT_EQ(mpConfig->GetLandSpotDefinition(9)->mvPaths, (std::vector<int>{2, 30}));
    EXPECT_FALSE(second->mbVisited);
}

// The second load meets the same ids again. Adding the path without looking for it first would
// give 17 twice.
TEST_F(LandData, ALoadedTwiceSpotGetsItsPathOnce) {
    const std::string rows = "3,2,13,0,,,0,,-1,-1,0,1\n7,-1,17,0,,,0,,3,-1,0,1\n";
    LoadSpots(rows);
    LoadSpots(rows);
    EXPECT_EQ(mpConfig->GetLandSpotDefinition(3)->mvPaths, std::vector<int>({17}));
}

// Spot rows are stricter than land rows: eleven cells instead of twelve are enough to refuse one.
// An empty list cell is fine, but ";;" contains empty entries, and those are not numbers. The good
// sixth row shows that loading goes on after the failures.
TEST_F(LandData, BrokenSpotRowsAreLoggedWithTheirLine) {
    testsupport::LogCapture log;
    LoadSpots(
        "1,1,1,0,2,name,0,-1,-1,-1,0\n"           // eleven cells
        "2,1,2,0,2;x,name,0,-1,-1,-1,0,1\n"       // a list entry without a number
        "3,one,3,0,,name,0,,-1,-1,0,1\n"          // a village that is no number
        "4,1,4,0,;;,name,0,,-1,-1,0,1\n"          // empty entries in a list split at every ";"
        "5,1,5,99999999999,,name,0,,-1,-1,0,1\n"  // beyond the 32-bit range
        "6,1,6,0,,name,0,,-1,-1,0,1\n");
    EXPECT_EQ(mpConfig->GetLandSpotDefinitions().size(), 1u);
    EXPECT_NE(mpConfig->GetLandSpotDefinition(6), nullptr);
    for (int line = 2; line <= 6; ++line)
        EXPECT_TRUE(log.contains("Config/land_slots.csv line " + std::to_string(line))) << line << "\n" << log.all();
}

// The answer is the definition with the highest threshold that the level has reached, so 7 gives 5
// and 50 gives 10. A level below the lowest threshold, such as 0 or -5, still gets the lowest
// definition.
TEST_F(LandData, KingdomLevelsByThreshold) {
    LoadLevels(
        "1,1,base.png;field.png,kingdom_level_1,kingdom_title_1\n"
        "2,5,base.png;;crown.png,kingdom_level_2,kingdom_title_2\n"
        "3,10,base.png,kingdom_level_3,kingdom_title_3\n"
        "4,5,other.png,kingdom_level_x,kingdom_title_x\n");
    struct Case {
        int level;
        int threshold;
    };
    for (const Case& c :
         {Case{7, 5}, Case{0, 1}, Case{-5, 1}, Case{12, 10}, Case{50, 10}, Case{5, 5}, Case{1, 1}, Case{10, 10}}) {
        const KingdomLevelDefinition* definition = mpConfig->GetKingdomLevelDefinitionForKingdomLevel(c.level);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->miKingdomLevel, c.threshold) << "level " << c.level;
    }
    const KingdomLevelDefinition* second = mpConfig->GetKingdomLevelDefinitionForKingdomLevel(5);
    // Rows 2 and 4 share the threshold 5; the first in the file wins.
    EXPECT_EQ(second->miID, 2);
    // The layer list splits at every ";", so the empty layer stays in its place.
    EXPECT_EQ(second->mvLayers, (std::vector<std::string>{"base.png", "", "crown.png"}));
    EXPECT_EQ(second->msText, "kingdom_level_2");
    EXPECT_EQ(second->msTitleKey, "kingdom_title_2");
}

// Falling back to the lowest definition needs at least one row, so with none loaded the caller
// gets null.
TEST_F(LandData, AnEmptyKingdomTableAnswersNull) {
    EXPECT_EQ(mpConfig->GetKingdomLevelDefinitionForKingdomLevel(3), nullptr);
}

// The save of each land is filled first, so that the values after the cleanup cannot pass merely
// because nothing was ever stored. An unset spot state reads as -1, the counts as 0.
TEST_F(LandData, ThePerGameCleanupClearsEveryLandsSave) {
    LoadLands("1,land_01\n2,land_02\n");
    for (const auto& [id, land] : mpConfig->GetLandDefinitions()) {
        land->GetLandSave()->setSpotState(1, 6);
        land->GetLandSave()->addDecorToSpotHistory(1, 2);
    }
    mpConfig->CleanupDynamicConfigs();
    for (const auto& [id, land] : mpConfig->GetLandDefinitions()) {
        EXPECT_EQ(land->GetLandSave()->getSpotState(1), -1) << id;
        EXPECT_EQ(land->GetLandSave()->getBuiltDecorationsCount(), 0) << id;
        EXPECT_EQ(land->GetLandSave()->getEntityCount(2), 0) << id;
    }
    // The cleanup empties the player's progress, not the lands themselves.
    EXPECT_EQ(mpConfig->GetLandDefinitions().size(), 2u);
}

}  // namespace
