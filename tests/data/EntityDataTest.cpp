// The resource, entity and castle files: cell by cell, the list encodings inside cells, the
// indexes and what a broken row does.

#include <gtest/gtest.h>

#include <string>

#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "harness/LogCapture.h"

namespace {

// Feeds small CSV texts to the loaders of a Config store and checks the entity, resource and
// castle records that come out. A fixture creates the store before a test and cleans it up
// afterwards, so no record passes from one test to the next. Rows are joined to a header line,
// wrapped in a DataFile and given to the matching loader, which fills the store that the lookups
// by id, type, slot group, mode and land then read. Tests that expect messages create their log
// capture before the load, because a message written earlier would be missed.
constexpr const char* kEntityHeader =
    "id,mode,type,name,graphic,level,priority,exp,price,build_on,requirements,unlocks,bonuses,bonus_time,prices,"
    "actions,slot_group,graphic_kind,skirt,alt_sound,currency,influence,unused,colors\n";

class EntityData : public ::testing::Test {
protected:
    // GoogleTest runs SetUp and TearDown around each test, so an id such as 10 can appear in
    // several tests without counting as repeated.
    void SetUp() override { mpConfig = Config::Create(); }
    void TearDown() override { Config::Cleanup(); }

    void LoadEntities(const std::string& rows) {
        DataFile file("Config/entities.csv", kEntityHeader + rows, CellRule::kCollapseRuns);
        mpConfig->LoadEntityDefinitions(file);
    }
    void LoadResources(const std::string& rows) {
        DataFile file("Config/resource_def.csv", "header\n" + rows, CellRule::kCollapseRuns);
        mpConfig->LoadResourceDefinitions(file);
    }
    void LoadCastles(const std::string& rows) {
        DataFile file("Config/castle.csv", "header\n" + rows, CellRule::kCollapseRuns);
        mpConfig->LoadCastleEntities(file);
    }
    Config* mpConfig = nullptr;
};

// The row fills all 24 columns of the header, mostly with differing values, so that a cell read
// from a neighbouring column shows up as a wrong number.
TEST_F(EntityData, EveryCellOfAnEntityRow) {
    LoadEntities(
        "30,2,1,entity_name_30,building_x,3,7,12,150,1;2;-1,12;c4,7,3;3;1;1;2;10,3600,1;40;2;15,"
        "17;5.9;-2.7;-1;46;2;0,4,0,2,2,1,0.5,0,4;9\n");
    const EntityDefinition* e = mpConfig->GetEntityDefinition(30);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->meBoardMode, kBoardModeMine);
    EXPECT_EQ(e->meEntityType, kEntityTypeBuilding);
    EXPECT_EQ(e->msName, "entity_name_30");
    EXPECT_EQ(e->msGraphicName, "building_x");
    EXPECT_EQ(e->miRequiredLevel, 3);
    EXPECT_EQ(e->miPriority, 7);
    EXPECT_EQ(e->miExp, 12);
    EXPECT_EQ(e->miBuyNowPrice, 150);
    // The cell is "1;2;-1": the -1 is dropped and does not become a third id.
    EXPECT_EQ(e->mvBuildOnIDs, std::vector<int>({1, 2}));
    // One cell feeds two lists. In "12;c4" the plain 12 is a required entity, and the prefix c
    // sends 4 to the required collections.
    EXPECT_EQ(e->mvRequiredEntities, std::vector<int>({12}));
    EXPECT_EQ(e->mvRequiredCollections, std::vector<int>({4}));
    EXPECT_EQ(e->mvToBeUnlockedEntities, std::vector<int>({7}));
    // Bonuses are flat triples of kind, value and amount, so "3;3;1;1;2;10" gives (3, 3, 1) and
    // (1, 2, 10).
    ASSERT_EQ(e->mvBonuses.size(), 2u);
    EXPECT_EQ(e->mvBonuses[0].miKind, 3);
    EXPECT_EQ(e->mvBonuses[0].miValue, 3);
    EXPECT_EQ(e->mvBonuses[0].miAmount, 1);
    EXPECT_EQ(e->mvBonuses[1].miKind, 1);
    EXPECT_EQ(e->mvBonuses[1].miValue, 2);
    EXPECT_EQ(e->mvBonuses[1].miAmount, 10);
    EXPECT_EQ(e->miBonusTime, 3600);
    EXPECT_EQ(e->mmPrices, (std::map<int, int>{{1, 40}, {2, 15}}));
    // The cell is "17;5.9;-2.7;-1;46;2;0". A -1 standing where a type is expected is passed over
    // alone, which leaves (17, 5.9, -2.7) and (46, 2, 0). Inside a triple a negative number is an
    // ordinary parameter.
    ASSERT_EQ(e->mvActions.size(), 2u);
    EXPECT_EQ(e->mvActions[0].miType, 17);
    EXPECT_FLOAT_EQ(e->mvActions[0].mfParam1, 5.9f);
    EXPECT_FLOAT_EQ(e->mvActions[0].mfParam2, -2.7f);
    EXPECT_EQ(e->mvActions[1].miType, 46);
    EXPECT_EQ(e->miSlotGroup, 4);
    EXPECT_EQ(e->meGraphicKind, 0);
    EXPECT_TRUE(e->mbSkirtWalker);     // 2 counts as set
    EXPECT_FALSE(e->mbAltSpawnSound);  // only 1 does
    EXPECT_EQ(e->meCurrency, kCurrencyCoins);
    EXPECT_FLOAT_EQ(e->mfRequiredInfluence, 0.5f);
    EXPECT_EQ(e->miRoofColorID, 4);
    EXPECT_EQ(e->miWallsColorID, 9);
}

// The -1 works differently in the two list cells. Among bonuses it is passed over alone, so
// "-1;3;4;1" still gives the triple (3, 4, 1). Among prices it takes its partner with it:
// "-1;7;2;8" loses -1 and 7 and gives 2 at 8, where dropping the -1 alone would have given 7 at 2.
// A colour cell counts only as a pair; one or three numbers leave both colours at -1.
TEST_F(EntityData, ListEncodingsInsideCells) {
    struct Case {
        const char* bonuses;
        const char* prices;
        const char* colors;
        size_t bonusCount;
        int firstBonusKind, firstBonusValue, firstBonusAmount;
        std::map<int, int> priceMap;
        int roof, walls;
    };
    const Case cases[] = {
        {"-1", "-1", "4", 0, 0, 0, 0, {}, -1, -1},
        {"-1;3;4;1", "3;10;3;20", "4;9", 1, 3, 4, 1, {{3, 10}}, 4, 9},
        {"2;5;6;-1", "-1;7;2;8", "1;2;3", 1, 2, 5, 6, {{2, 8}}, -1, -1},
    };
    // The cases share one store, so each row needs an id of its own; a repeated id would keep the
    // record of the first case.
    int id = 100;
    for (const Case& c : cases) {
        LoadEntities(std::to_string(id) + ",0,1,n,g,1,1,1,1,-1,-1,-1," + c.bonuses + ",0," + c.prices +
                     ",-1,1,0,0,0,1,0,0," + c.colors + "\n");
        const EntityDefinition* e = mpConfig->GetEntityDefinition(id++);
        ASSERT_NE(e, nullptr) << c.bonuses;
        ASSERT_EQ(e->mvBonuses.size(), c.bonusCount) << c.bonuses;
        // The first case has no bonus, so reading element 0 without this check would go outside
        // the vector.
        if (c.bonusCount) {
            EXPECT_EQ(e->mvBonuses[0].miKind, c.firstBonusKind);
            EXPECT_EQ(e->mvBonuses[0].miValue, c.firstBonusValue);
            EXPECT_EQ(e->mvBonuses[0].miAmount, c.firstBonusAmount);
        }
        EXPECT_EQ(e->mmPrices, c.priceMap) << c.prices;
        EXPECT_EQ(e->miRoofColorID, c.roof) << c.colors;
        EXPECT_EQ(e->miWallsColorID, c.walls) << c.colors;
    }
}

// Five cells are enough for a valid row. The columns after the graphic are absent, and their
// fields keep the values a new record starts with instead of turning into 0.
TEST_F(EntityData, AShortRowKeepsTheDefaultsOfItsMissingCells) {
    LoadEntities("40,1,3,tool_name,tool_g\n");
    const EntityDefinition* e = mpConfig->GetToolDefinition(40);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->miRequiredLevel, -1);
    EXPECT_EQ(e->miBuyNowPrice, -1);
    EXPECT_EQ(e->miExp, -1);
    EXPECT_EQ(e->miSlotGroup, -1);
    EXPECT_EQ(e->meCurrency, kCurrencyNone);
    EXPECT_EQ(e->miRoofColorID, -1);
}

// Six rows cover types 0 to 3. Type 1 is reached through the building lookup, 2 through the worker
// lookup and 3 through the tool lookup, while the lookup by id alone finds a record of whatever
// type. Building 3 sits in slot group 2, so it must stay out of group 4.
TEST_F(EntityData, IndexesByTypeAndSlotGroup) {
    LoadEntities(
        "10,0,1,a,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,4\n"
        "5,0,2,b,g\n"
        "6,0,3,c,g\n"
        "7,0,0,d,g\n"
        "20,0,1,e,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,4\n"
        "3,0,1,f,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,2\n");
    // Id 5 exists but as a worker, so asking for it under type 1 finds nothing.
    EXPECT_EQ(mpConfig->GetEntityDefinition(1, 5), nullptr);
    EXPECT_NE(mpConfig->GetEntityDefinition(5), nullptr);
    EXPECT_EQ(mpConfig->GetEntityDefinition(2, 5), mpConfig->GetWorkerDefinition(5));
    EXPECT_NE(mpConfig->GetWorkerDefinition(5), nullptr);
    EXPECT_NE(mpConfig->GetToolDefinition(6), nullptr);
    EXPECT_EQ(mpConfig->GetEntityDefinition(3, 6), mpConfig->GetToolDefinition(6));
    EXPECT_NE(mpConfig->GetBuildingDefinition(10), nullptr);
    EXPECT_EQ(mpConfig->GetEntityDefinition(4, 10), nullptr);
    // Type 0 goes into no index but is an entity.
    EXPECT_NE(mpConfig->GetEntityDefinition(7), nullptr);
    for (int type = 0; type <= 4; ++type) EXPECT_EQ(mpConfig->GetEntityDefinition(type, 7), nullptr);
    // File order within a slot group, not id order.
    std::vector<EntityDefinition*> group = mpConfig->GetBuildingDefinitionsForSlotGroup(4);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0]->miID, 10);
    EXPECT_EQ(group[1]->miID, 20);
    // A slot group without buildings answers with an empty list, so callers need no null check
    // here, unlike with the castle list of a land.
    EXPECT_TRUE(mpConfig->GetBuildingDefinitionsForSlotGroup(9).empty());
    // Tool 6 can be found by id, yet loading its row adds nothing to this list of tool ids.
    EXPECT_TRUE(mpConfig->GetAllToolsIDs().empty());
}

TEST_F(EntityData, ARepeatedIdKeepsTheFirstRecordEverywhere) {
    testsupport::LogCapture log;
    LoadEntities(
        "10,0,1,first,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,4\n"
        "10,0,1,second,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,4\n");
    EXPECT_EQ(mpConfig->GetEntityDefinition(10)->msName, "first");
    EXPECT_EQ(mpConfig->GetBuildingDefinitionsForSlotGroup(4).size(), 1u);
    EXPECT_TRUE(log.contains("Config/entities.csv line 3")) << log.all();
}

// One unreadable cell drops the whole row, so no half-filled record reaches the lookups, and the
// rows after it still load. The last row is the counterpart of the first: "x7" is refused as a
// requirement, while "c5" is a collection.
TEST_F(EntityData, BrokenRowsAreLoggedWithFileAndLineAndSkipped) {
    testsupport::LogCapture log;
    LoadEntities(
        "50,0,1,a,g,1,1,1,1,-1,x7,-1,-1,0,-1,-1,1,0,0,0,1,0,0,-1\n"     // requirement without a number
        "51,0,1,b,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,1,0,0,0,1,lots,0,-1\n"  // influence not a number
        "52,0,1,c,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,1,0,0,0,1,0,0,4;x\n"    // colour pair not numbers
        "53,0,1,d,g,1,1,1,1,-1,c5,-1,-1,0,-1,-1,1,0,0,0,1,0,0,-1\n");
    EXPECT_EQ(mpConfig->GetEntityDefinition(50), nullptr);
    EXPECT_EQ(mpConfig->GetEntityDefinition(51), nullptr);
    EXPECT_EQ(mpConfig->GetEntityDefinition(52), nullptr);
    ASSERT_NE(mpConfig->GetEntityDefinition(53), nullptr);
    EXPECT_EQ(mpConfig->GetEntityDefinition(53)->mvRequiredCollections, std::vector<int>({5}));
    EXPECT_TRUE(log.contains("Config/entities.csv line 2")) << log.all();
    EXPECT_TRUE(log.contains("Config/entities.csv line 3")) << log.all();
    EXPECT_TRUE(log.contains("Config/entities.csv line 4")) << log.all();
    EXPECT_FALSE(log.contains("line 5")) << log.all();
}

// A list that ends too early costs only its unfinished tail. "1;2;3;3;4" keeps (1, 2, 3) and loses
// 3;4, "5;10;6" keeps the price 10 for resource 5, and "17;1" is too short for a single action.
// The row itself stays.
TEST_F(EntityData, CutShortTriplesArePassedOverWithAMessage) {
    testsupport::LogCapture log;
    LoadEntities("60,0,1,a,g,1,1,1,1,-1,-1,-1,1;2;3;3;4,0,5;10;6,17;1,1,0,0,0,1,0,0,-1\n");
    const EntityDefinition* e = mpConfig->GetEntityDefinition(60);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mvBonuses.size(), 1u);
    EXPECT_EQ(e->mmPrices, (std::map<int, int>{{5, 10}}));
    EXPECT_TRUE(e->mvActions.empty());
    // Three cells of the row are cut short, and each gives one message with the same line number.
    EXPECT_EQ(log.count("Config/entities.csv line 2"), 3u) << log.all();
}

// Fish fills its row to the end, Grain stops after the maximum sell value, and the third row
// repeats id 8 with another mode.
TEST_F(EntityData, ResourceRowsAndTheirSellValues) {
    LoadResources(
        "8,3,Fish,icon.png,x,y,5,6,2,9,1,12,-0.5,0.25,3\n"
        "9,1,Grain,grain.png,x,y,5,6,2,9,1,7\n"
        "8,2,Second,other.png\n");
    const ResourceDefinition* fish = mpConfig->GetResourceDefinition(8);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->miResourceID, 8);
    EXPECT_EQ(fish->meResourceMode, kBoardModeSea);
    EXPECT_EQ(fish->msResourceName, "Fish");
    EXPECT_EQ(fish->msIconName, "icon.png");
    EXPECT_EQ(fish->miEntryAmount, 5);
    EXPECT_EQ(fish->miMarketValue, 6);
    EXPECT_EQ(fish->miExp, 2);
    EXPECT_EQ(fish->miOrder, 9);
    EXPECT_EQ(fish->miMineValue, 1);
    EXPECT_EQ(fish->miMaxSellValue, 12);
    EXPECT_EQ(fish->mfSellValueFall, 0.f);  // a negative fall is taken as none
    EXPECT_FLOAT_EQ(fish->mfSellValueRise, 0.25f);
    EXPECT_EQ(fish->miSeaMoves, 3);
    // No cell holds the current value. It starts at the maximum, 12 here, both as the whole price
    // and as the float kept beside it.
    EXPECT_EQ(fish->miCurrentSellValue, 12);
    EXPECT_EQ(fish->mfRealCurrentSellValue, 12.f);
    // The resource file does not set the group; it stays at -1 until a tile kind is linked to the
    // resource.
    EXPECT_EQ(fish->miProducingGroup, -1);
    const ResourceDefinition* grain = mpConfig->GetResourceDefinition(9);
    ASSERT_NE(grain, nullptr);
    EXPECT_EQ(grain->mfSellValueFall, 0.f);
    EXPECT_EQ(grain->mfSellValueRise, 0.f);
    EXPECT_EQ(grain->miCurrentSellValue, 7);
    EXPECT_EQ(mpConfig->GetResourceDefinitionsForMode(kBoardModeSea).size(), 1u);
    EXPECT_EQ(mpConfig->GetResourceDefinitionsForMode(kBoardModeSea).begin()->second, fish);
    // The repeated row had mode 2, the mine. An empty result shows that it was kept out of the
    // mode index as well as the id lookup.
    EXPECT_TRUE(mpConfig->GetResourceDefinitionsForMode(kBoardModeMine).empty());
}

// The first link to a resource holds and later ones leave it alone, so the order of calls decides
// the group. Links for -1 and for 99, which no row defines, must pass without effect.
TEST_F(EntityData, TheLowestProducingTileDecidesAResourcesGroup) {
    LoadResources("8,1,R\n");
    // The walk runs in ascending tile id: kind 12 (group 2) comes before kind 30 (group 5).
    mpConfig->LinkResourceToProducingGroup(8, 2);
    mpConfig->LinkResourceToProducingGroup(8, 5);
    mpConfig->LinkResourceToProducingGroup(-1, 7);
    mpConfig->LinkResourceToProducingGroup(99, 7);
    EXPECT_EQ(mpConfig->GetResourceDefinition(8)->miProducingGroup, 2);
}

TEST_F(EntityData, TheLinkWalksTileKindsInAscendingId) {
    // Kind 30 (group 5) comes first in the file, kind 12 (group 2) has the lower id; kind 40
    // names a resource no row defines.
    DataFile tiles("Config/puzzle_def.csv",
                   "header\n"
                   "30,1,5,1,n30,a.png,0,0,-1,-1,3,-1,0,8\n"
                   "12,1,2,1,n12,b.png,0,0,-1,-1,3,-1,0,8\n"
                   "40,1,7,1,n40,c.png,0,0,-1,-1,3,-1,0,77\n",
                   CellRule::kCollapseRuns);
    mpConfig->NewLoadPuzzleDefinitions(tiles);
    LoadResources("8,1,R\n9,1,S\n");
    // The link needs both tables, so this call comes after the two loads. The file order of the
    // tiles must not matter: walking them as written would give resource 8 the group 5 of kind 30.
    mpConfig->PreprocessPuzzlesAndResourceDefinitions();
    EXPECT_EQ(mpConfig->GetResourceDefinition(8)->miProducingGroup, 2);
    // No tile kind names resource 9, so its group stays at -1 and its puzzle id reads as 0.
    EXPECT_EQ(mpConfig->GetResourceDefinition(9)->miProducingGroup, -1);
    EXPECT_EQ(mpConfig->GetResourceDefinition(9)->GetMyPuzzleID(), 0);
}

// The ids stand in the file as 1, 3, 2, so a land list sorted by id would differ from the expected
// one. The last row has "yes" in a cell where the full rows above hold 0 or 1, and it is dropped
// whole.
TEST_F(EntityData, CastleRowsJoinTheirLandInFileOrder) {
    testsupport::LogCapture log;
    LoadCastles(
        "1,1,castle,castle_g,1,1,1,500,-1,-1,2;3,2,7200,0,1,0,1,-1\n"
        "3,1,statue,statue_g,4,3,3,50,-1,1;c2,-1,1,3600,0,3,0,0,89\n"
        "2,1,tower,tower_g,3,2,1,200,5,1,4,1,3600,0,2,0,0,88\n"
        "2,2,again,tower_g\n"
        "9,3,broken,g,1,1,1,1,-1,-1,-1,0,0,0,1,0,yes,-1\n");
    const CastleEntityDefinition* castle = mpConfig->GetCastleDefinitionByID(1);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->msIDKey, "001");
    EXPECT_EQ(castle->miLandID, 1);
    EXPECT_TRUE(castle->mbCastle);
    EXPECT_EQ(castle->meClickSound, kSoundNone);  // -1 keeps none
    EXPECT_EQ(castle->meCurrency, kCurrencyCoins);
    EXPECT_EQ(castle->miBuyNowPrice, 500);
    EXPECT_EQ(castle->GetRuneBonus(), 2);
    EXPECT_EQ(castle->miBonusTime, 7200);
    EXPECT_EQ(castle->mvToBeUnlockedEntities, std::vector<int>({2, 3}));
    const CastleEntityDefinition* statue = mpConfig->GetCastleDefinitionByID(3);
    ASSERT_NE(statue, nullptr);
    EXPECT_FALSE(statue->mbCastle);
    EXPECT_EQ(statue->meClickSound, 89);
    EXPECT_EQ(statue->mvRequiredEntities, std::vector<int>({1}));
    EXPECT_EQ(statue->mvRequiredCollections, std::vector<int>({2}));
    EXPECT_EQ(mpConfig->GetCastleDefinitionByID(2)->mvBuildOnIDs, std::vector<int>({5}));
    EXPECT_EQ(mpConfig->GetCastleDefinitionByID(2)->msName, "tower");

    const std::vector<CastleEntityDefinition*>* land1 = mpConfig->GetCastleDefinitionsForLand(1);
    ASSERT_NE(land1, nullptr);
    ASSERT_EQ(land1->size(), 3u);
    EXPECT_EQ((*land1)[0]->miID, 1);
    EXPECT_EQ((*land1)[1]->miID, 3);
    EXPECT_EQ((*land1)[2]->miID, 2);
    // The repeated id still joins its land's list; the id lookup keeps the first.
    const std::vector<CastleEntityDefinition*>* land2 = mpConfig->GetCastleDefinitionsForLand(2);
    ASSERT_NE(land2, nullptr);
    ASSERT_EQ(land2->size(), 1u);
    EXPECT_EQ((*land2)[0]->msName, "again");
    // A land without castle rows gives a null pointer, not an empty list, so callers must check
    // before they use it.
    EXPECT_EQ(mpConfig->GetCastleDefinitionsForLand(7), nullptr);
    // The broken row is nowhere.
    EXPECT_EQ(mpConfig->GetCastleDefinitionByID(9), nullptr);
    EXPECT_EQ(mpConfig->GetCastleDefinitionsForLand(3), nullptr);
    EXPECT_TRUE(log.contains("Config/castle.csv line 6")) << log.all();
}

// Castle records outlive this cleanup, while the entity and resource lookups, the type indexes and
// the slot groups are emptied together. An index left behind would still offer entities that the
// id lookup no longer knows.
TEST_F(EntityData, ThePerGameCleanupEmptiesEntitiesAndResourcesButKeepsCastles) {
    LoadEntities("10,0,1,a,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,4\n5,0,2,b,g\n6,0,3,c,g\n");
    LoadResources("8,1,R\n");
    LoadCastles("1,1,castle,castle_g\n");
    mpConfig->CleanupDynamicConfigs();
    EXPECT_EQ(mpConfig->GetEntityDefinition(10), nullptr);
    EXPECT_EQ(mpConfig->GetBuildingDefinition(10), nullptr);
    EXPECT_EQ(mpConfig->GetWorkerDefinition(5), nullptr);
    EXPECT_EQ(mpConfig->GetToolDefinition(6), nullptr);
    EXPECT_TRUE(mpConfig->GetBuildingDefinitionsForSlotGroup(4).empty());
    EXPECT_EQ(mpConfig->GetResourceDefinition(8), nullptr);
    EXPECT_NE(mpConfig->GetCastleDefinitionByID(1), nullptr);
    // Loading again after the cleanup gives the records back.
    LoadEntities("10,0,1,a,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,4\n");
    // A count of 1 shows two things: the group had really been emptied, and id 10 was not taken
    // for a repeat.
    EXPECT_EQ(mpConfig->GetBuildingDefinitionsForSlotGroup(4).size(), 1u);
}

}  // namespace
