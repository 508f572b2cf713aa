// The building and coat-of-arms palettes: defaults, unlocked lists and colour groups.

#include <gtest/gtest.h>

#include <string>

#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "harness/LogCapture.h"

namespace {

// Needs Config alone, as both palettes are read back through it. Each test gets a new instance, so
// colours unlocked in one test don't reach the next.
class ColorTables : public ::testing::Test {
protected:
    void SetUp() override { mpConfig = Config::Create(); }
    void TearDown() override { Config::Cleanup(); }
    void LoadBuilding(const std::string& rows) {
        DataFile file("Config/colors.csv", "id,r,g,b,start,order,default,group\n" + rows, CellRule::kCollapseRuns);
        mpConfig->LoadColors(file);
    }
    // Reduces a list to its ids and keeps the order, so one comparison checks both which colours
    // are unlocked and how they are sorted.
    static std::vector<int> Ids(const std::vector<ColorDefinition*>& list) {
        std::vector<int> ids;
        for (const ColorDefinition* color : list) ids.push_back(color->GetID());
        return ids;
    }
    Config* mpConfig = nullptr;
};

// Rows 1 and 2 both carry the roof mark 2 in the default column. The first in the file wins,
// although row 2 has the lower order. No row marks a walls colour, so that default stays null.
TEST_F(ColorTables, DefaultsAreTheFirstMarkedRows) {
    LoadBuilding(
        "1,300,20,30,1,3,2,1\n"
        "2,10,20,30,1,1,2,1\n"
        "3,1,2,3,0,2,0,2\n");
    ASSERT_NE(mpConfig->GetDefaultRoofColor(), nullptr);
    EXPECT_EQ(mpConfig->GetDefaultRoofColor()->GetID(), 1);
    EXPECT_EQ(mpConfig->GetDefaultRoofColor()->GetColor(), engine::Color3B(44, 20, 30));  // 300 keeps its low 8 bits
    EXPECT_EQ(mpConfig->GetDefaultWallsColor(), nullptr);
    // Only rows with start 1 are unlocked, sorted by the order column: colour 2 has order 1 and
    // colour 1 has order 3. Colour 3 starts locked.
    EXPECT_EQ(Ids(mpConfig->GetUnlockedBuildingColors()), std::vector<int>({2, 1}));
    // Entities fall back to the defaults, and past them to fixed colours.
    EntityDefinition entity;
    EXPECT_EQ(entity.GetDefaultRoofColor(), engine::Color3B(44, 20, 30));
    EXPECT_EQ(entity.GetDefaultWallsColor(), engine::Color3B(255, 213, 179));
    entity.miRoofColorID = 3;
    EXPECT_EQ(entity.GetDefaultRoofColor(), engine::Color3B(1, 2, 3));
    // An id without a record goes straight to the fixed colour. It does not fall back to the
    // palette default, which would be (44, 20, 30).
    entity.miRoofColorID = 77;
    EXPECT_EQ(entity.GetDefaultRoofColor(), engine::Color3B(169, 40, 8));
}

// Lowest means the lowest id, not the lowest order. Group 5 counts as unlocked through colour 12,
// though 15 is locked and has the smaller order. A group without colours, such as 9, counts as
// locked.
TEST_F(ColorTables, GroupsUnlockOnceAndAreJudgedByTheirLowestColour) {
    LoadBuilding(
        "12,1,1,1,1,5,0,5\n"
        "15,1,1,1,0,1,0,5\n"
        "20,1,1,1,0,2,0,2\n"
        "21,1,1,1,0,3,0,2\n");
    EXPECT_TRUE(mpConfig->BuildingColourGroupUnlocked(5));
    EXPECT_FALSE(mpConfig->BuildingColourGroupUnlocked(2));
    EXPECT_FALSE(mpConfig->BuildingColourGroupUnlocked(9));
    mpConfig->UnlockBuildingsColorGroup(2);
    mpConfig->UnlockBuildingsColorGroup(2);
    // The second unlock adds no duplicates, and the new colours are sorted in by order: 2, 3, then
    // 5.
    EXPECT_EQ(Ids(mpConfig->GetUnlockedBuildingColors()), std::vector<int>({20, 21, 12}));
    EXPECT_TRUE(mpConfig->BuildingColourGroupUnlocked(2));
}

TEST_F(ColorTables, ARowWithoutEightNumbersIsLoggedAndSkipped) {
    testsupport::LogCapture log;
    // The first row has seven cells and the second has "x" for blue. Reading goes on after both,
    // so colour 3 is still stored.
    LoadBuilding("1,1,2,3,1,1,0\n2,1,2,x,1,1,0,1\n3,1,2,3,1,1,0,1\n");
    EXPECT_EQ(mpConfig->GetColorDefinition(1), nullptr);
    EXPECT_EQ(mpConfig->GetColorDefinition(2), nullptr);
    EXPECT_NE(mpConfig->GetColorDefinition(3), nullptr);
    EXPECT_TRUE(log.contains("Config/colors.csv line 2")) << log.all();
    EXPECT_TRUE(log.contains("Config/colors.csv line 3")) << log.all();
}

// Here 1 marks the default, so row 1 with its 2 is passed over for row 2. The default may be a
// locked colour: 2 is missing from the unlocked list until group 1 is unlocked.
TEST_F(ColorTables, CoatPaletteHasOneDefault) {
    DataFile file("Config/coat_colors.csv", "header\n1,1,2,3,1,1,2,1\n2,4,5,6,0,2,1,1\n3,7,8,9,1,0,1,2\n",
                  CellRule::kCollapseRuns);
    mpConfig->LoadCoatOfArmsColors(file);
    ASSERT_NE(mpConfig->GetDefaultCoatColor(), nullptr);
    EXPECT_EQ(mpConfig->GetDefaultCoatColor()->GetID(), 2);
    EXPECT_EQ(Ids(mpConfig->GetUnlockedCoatColors()), std::vector<int>({3, 1}));
    EXPECT_FALSE(mpConfig->CoatColourGroupUnlocked(1) && !mpConfig->GetCoatColorDefinition(1));
    mpConfig->UnlockCoatOfArmsColorGroup(1);
    EXPECT_EQ(Ids(mpConfig->GetUnlockedCoatColors()), std::vector<int>({3, 1, 2}));
    EXPECT_EQ(mpConfig->GetColorDefinition(1), nullptr);  // the palettes are apart
}

}  // namespace
