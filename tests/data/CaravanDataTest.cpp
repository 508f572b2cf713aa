// Caravans and royal quests: their rows, the board each builds into its own ruleset, the lookups by
// tier and level, and the action text of a caravan.

#include <gtest/gtest.h>

#include <string>

#include "board/GameRuleset.h"
#include "data/CaravanDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "harness/LogCapture.h"
#include "quests/RoyalQuestDefinition.h"

namespace {

// Every test gets a new configuration, so ids used in one test cannot collide with those of
// another.
class CaravanData : public ::testing::Test {
protected:
    void SetUp() override { mpConfig = Config::Create(); }
    void TearDown() override { Config::Cleanup(); }
    void Load(void (Config::*loader)(DataFile&), const char* path, const std::string& rows) {
        DataFile file(path, "header\n" + rows, CellRule::kCollapseRuns);
        (mpConfig->*loader)(file);
    }
    // A royal-quest row of 23 cells.
    static std::string Quest(int id, int tier, int level, int mode, const std::string& farm = "-1") {
        // Only the cells the tests vary are parameters. The fixed ones include currency 2 at price
        // 5, four seasons of 4, 20 mine moves, tier lengths 10, 0, 5, 0, then 12 ship and 8 island
        // moves, and a first reward of 100 at the end. The farm size is a single cell, even when
        // it holds a pair such as 8;6.
        return std::to_string(id) + "," + std::to_string(tier) + "," + std::to_string(level) + ",2,5," +
               std::to_string(mode) + ",3," + farm + ",4,4,4,4,20,10,0,5,0,12,8,2,3,0,100\n";
    }
    Config* mpConfig = nullptr;
};

// The three cells are the id, the board mode and the preset; everything after them is absent and
// takes its default.
TEST_F(CaravanData, AThreeCellRowIsAFarmCaravanWithDefaults) {
    Load(&Config::LoadCaravanDefinitions, "Config/caravan.csv", "5,1,9\n");
    const CaravanDefinition* c = mpConfig->GetCaravanDefinition(5);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->mpFarmData, nullptr);
    EXPECT_EQ(c->mpMineData, nullptr);
    EXPECT_EQ(c->mpFarmData->miPresetID, 9);
    EXPECT_EQ(c->mpFarmData->miSeasonLength[0], -1);
    EXPECT_EQ(c->mpFarmData->miColumns, -1);
    EXPECT_EQ(c->mpFarmData->miRows, -1);
    // The entry price defaults to 0, unlike the -1 of its neighbours.
    EXPECT_EQ(c->mpFarmData->miEnterPrice, 0);
    EXPECT_EQ(c->miSkipPrice, -1);
    EXPECT_EQ(c->miChallengeTier, -1);
    EXPECT_EQ(c->miDialogID, -1);
    EXPECT_TRUE(c->mvActions.empty());
    GameRuleset* ruleset = c->mpGameRuleset;
    ASSERT_NE(ruleset, nullptr);
    EXPECT_EQ(ruleset->GetRulesetType(), kRulesetCaravan);
    EXPECT_EQ(ruleset->GetVillage(), nullptr);
    // The ruleset points at the caravan's own farm data and not at a copy, so a change to one is
    // seen through the other.
    EXPECT_EQ(ruleset->mpFarmData, c->mpFarmData);
    EXPECT_TRUE(ruleset->mbAllToolsOffered);
    EXPECT_FALSE(ruleset->mbGrantsExperience);
    EXPECT_FALSE(ruleset->mbVillageResources);
    EXPECT_TRUE(ruleset->mbUnlockedKindsOnly);
    // Asked about the sea on purpose of contrast: the answer is yes although this caravan plays on
    // a farm board.
    EXPECT_TRUE(ruleset->IsNextSpawnUnlockedForMode(kBoardModeSea));
}

TEST_F(CaravanData, FarmPairsAreRowsFirstAndMineTiersUnlockByLength) {
    // An x holds a place that the checked values do not depend on. Empty cells would collapse in
    // this table and shift all later cells to the left, so the gaps have to be filled with
    // something.
    Load(&Config::LoadCaravanDefinitions, "Config/caravan.csv",
         "1,1,9,8;6,5,5,5,5\n"
         "2,2,4,-1,-1,-1,-1,-1,x,30,10,0,5,0,x,-1,-1,-1,x,7,3,-1,-1,caravan_text_2,18\n"
         "3,3,6,-1,-1,-1,-1,-1,x,-1,-1,-1,-1,-1,x,12,8,2,x,7,4,3,-1,caravan_text_3,19\n"
         "4,7,1\n"
         "1,2,2\n");
    // The cell 8;6 gives the rows first: 8 rows and 6 columns.
    EXPECT_EQ(mpConfig->GetCaravanDefinition(1)->mpFarmData->miColumns, 6);
    EXPECT_EQ(mpConfig->GetCaravanDefinition(1)->mpFarmData->miRows, 8);
    const CaravanDefinition* mine = mpConfig->GetCaravanDefinition(2);
    ASSERT_NE(mine->mpMineData, nullptr);
    const MineData* m = mine->mpMineData;
    // The single moves cell of 30 feeds all four of these fields for a caravan.
    EXPECT_EQ(m->miMoves, 30);
    EXPECT_EQ(m->miTutorialValue, 30);
    EXPECT_EQ(m->miEnterPrice, 30);
    EXPECT_EQ(m->miEntryMoves, 30);
    EXPECT_EQ(m->miStartingTier, 0);
    // The tier lengths 10, 0, 5, 0 decide this: a tier with a length is unlocked and one of length
    // 0 is locked, giving 1, 0, 1, 0. A locked tier may lie between two unlocked ones.
    EXPECT_EQ(m->mbTierUnlocked[0], 1);
    EXPECT_EQ(m->mbTierUnlocked[1], 0);
    EXPECT_EQ(m->mbTierUnlocked[2], 1);
    EXPECT_EQ(m->mbTierUnlocked[3], 0);
    EXPECT_EQ(mine->miSkipPrice, 7);
    EXPECT_EQ(mine->miChallengeTier, 3);
    EXPECT_EQ(mine->msInstructionsKey, "caravan_text_2");
    EXPECT_EQ(mine->miDialogID, 18);
    const SeaData* s = mpConfig->GetCaravanDefinition(3)->mpSeaData;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->miDefaultShipMoves, 12);
    EXPECT_EQ(s->miDefaultIslandMoves, 8);
    EXPECT_EQ(s->miShipMoves, 12);
    EXPECT_EQ(s->miIslandMoves, 8);
    // One cell supplies both ends of the range, so 2 becomes 2 to 2.
    EXPECT_EQ(s->miShipRange[0], 2);
    EXPECT_EQ(s->miShipRange[1], 2);
    EXPECT_EQ(s->miShipSlots, 0);
    EXPECT_EQ(s->miActiveShip, 3);
    // The picture name comes from the active ship, padded to two digits: 3 gives 03.
    EXPECT_EQ(s->msShipImage, "sea_puzzle_ship_03");
    // Another mode builds no mode data; a repeated id keeps the first caravan.
    const CaravanDefinition* none = mpConfig->GetCaravanDefinition(4);
    EXPECT_EQ(none->mpFarmData, nullptr);
    EXPECT_EQ(none->mpMineData, nullptr);
    EXPECT_EQ(none->mpSeaData, nullptr);
    // The last row repeats id 1 with mode 2; a field board here shows that the repeat replaced
    // nothing.
    EXPECT_EQ(mpConfig->GetCaravanDefinition(1)->meBoardMode, kBoardModeField);
    EXPECT_EQ(mpConfig->GetCaravanDefinition(9), nullptr);
}

TEST_F(CaravanData, ActionTexts) {
    Load(&Config::LoadCaravanDefinitions, "Config/caravan.csv", "5,1,9\n");
    CaravanDefinition* c = mpConfig->GetCaravanDefinition(5);
    // A lone -1 stands for no actions and is not taken as the start of one.
    c->ParseActions("-1");
    EXPECT_TRUE(c->mvActions.empty());
    // Actions are read in groups of three: a type and two parameters. Six numbers make two
    // actions, 3 with 0.5 and 2, then 7 with 1 and 0.
    c->ParseActions("3;0.5;2;7;1;0");
    ASSERT_EQ(c->mvActions.size(), 2u);
    EXPECT_EQ(c->mvActions[0].miType, 3);
    EXPECT_FLOAT_EQ(c->mvActions[0].mfParam1, 0.5f);
    EXPECT_FLOAT_EQ(c->mvActions[0].mfParam2, 2.f);
    EXPECT_EQ(c->mvActions[1].miType, 7);
    testsupport::LogCapture log;
    // Two numbers do not fill a group. The text is rejected with a log line naming the caravan,
    // and the two actions from before stay as they were.
    c->ParseActions("4;1");
    EXPECT_EQ(c->mvActions.size(), 2u);
    EXPECT_TRUE(log.contains("caravan 5")) << log.all();
    c->RunActionsOnEnter();  // the ruleset takes what it knows
}

// Quests 1 and 2 share tier 4 and level 5, quest 3 sits at level 7, and the fourth row repeats id
// 1 under tier 11 and level 7.
TEST_F(CaravanData, RoyalQuestsByIdTierAndLevel) {
    Load(&Config::LoadRoyalQuestsDefinitions, "Config/social_quests.csv",
         Quest(1, 4, 5, 1, "8;6") + Quest(2, 4, 5, 2) + Quest(3, 9, 7, 3) + Quest(1, 11, 7, 1));
    const RoyalQuestDefinition* first = mpConfig->GetRoyalQuestDefinitionByID(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->miChallengeTier, 4);
    EXPECT_EQ(first->meCurrencyType, kCurrencyRunes);
    EXPECT_EQ(first->miPrice, 5);
    EXPECT_FALSE(first->mbDisabled);
    EXPECT_EQ(first->miFirstPlaceReward, 100);
    EXPECT_EQ(first->mpGoalChallenge, nullptr);
    EXPECT_EQ(first->mpFarmData->miColumns, 6);
    EXPECT_EQ(first->mpFarmData->miRows, 8);
    EXPECT_EQ(first->mpRuleset->GetRulesetType(), kRulesetRoyalQuest);
    EXPECT_FALSE(first->mpRuleset->mbUnlockedKindsOnly);
    // Two quests have tier 4; the one loaded first is returned.
    EXPECT_EQ(mpConfig->GetRoyalQuestByChallengeTier(4), first);
    const MineData* m = mpConfig->GetRoyalQuestDefinitionByID(2)->mpMineData;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->miMoves, 20);
    EXPECT_EQ(m->miEntryMoves, 20);
    // A quest's moves go only to the move counters. The tutorial value and entry price stay 0,
    // where a caravan's mine takes the moves for these as well.
    EXPECT_EQ(m->miTutorialValue, 0);
    EXPECT_EQ(m->miEnterPrice, 0);
    std::vector<RoyalQuestDefinition*> five = mpConfig->GetRoyalQuestsByLevel(5);
    ASSERT_EQ(five.size(), 2u);
    // The result is the caller's own copy, so emptying it leaves the configuration's list at two.
    five.clear();
    EXPECT_EQ(mpConfig->GetRoyalQuestsByLevel(5).size(), 2u);
    // The repeated id 1 is still filed under its tier and level.
    ASSERT_NE(mpConfig->GetRoyalQuestByChallengeTier(11), nullptr);
    EXPECT_EQ(mpConfig->GetRoyalQuestsByLevel(7).size(), 2u);
    EXPECT_TRUE(mpConfig->GetRoyalQuestsByLevel(8).empty());
    // Two levels hold quests, 5 and 7. Coming after the lookup of level 8, this also shows that
    // asking for an unknown level does not add an entry for it.
    EXPECT_EQ(mpConfig->GetRoyalQuestsByLevelMap().size(), 2u);
    mpConfig->CleanupDynamicConfigs();
    EXPECT_EQ(mpConfig->GetRoyalQuestDefinitionByID(1), nullptr);
    // The level index has to go together with the quests, or it would be left holding pointers to
    // deleted records.
    EXPECT_TRUE(mpConfig->GetRoyalQuestsByLevelMap().empty());
}

TEST_F(CaravanData, BrokenRoyalQuestRowsAreLoggedAndSkipped) {
    testsupport::LogCapture log;
    std::string shortRow = "1,2,3\n";
    std::string badNumber = Quest(2, 4, 5, 1);
    // Turns the currency cell into text: the row starts 2,4,5,2,5,1 and becomes 2,4,5,x,5,1, with
    // the number of cells unchanged, so only the bad number can be the cause of the rejection.
    badNumber.replace(badNumber.find(",2,5,"), 5, ",x,5,");
    // Too few cells, a number that is none, a farm size of three numbers, and last a good row,
    // which must still load after the broken ones.
    Load(&Config::LoadRoyalQuestsDefinitions, "Config/social_quests.csv",
         shortRow + badNumber + Quest(3, 4, 5, 1, "1;2;3") + Quest(4, 4, 5, 1));
    EXPECT_EQ(mpConfig->GetRoyalQuestDefinitionByID(1), nullptr);
    EXPECT_EQ(mpConfig->GetRoyalQuestDefinitionByID(2), nullptr);
    EXPECT_EQ(mpConfig->GetRoyalQuestDefinitionByID(3), nullptr);
    EXPECT_NE(mpConfig->GetRoyalQuestDefinitionByID(4), nullptr);
    for (int line = 2; line <= 4; ++line)
        EXPECT_TRUE(log.contains("Config/social_quests.csv line " + std::to_string(line))) << log.all();
}

}  // namespace

// The board a royal quest builds, apart from a caravan's: its own flags, mode data and presets.
TEST(RoyalQuestBoard, EachModeBuildsItsDataIntoARoyalQuestRuleset) {
    struct Case {
        const char* name;
        BoardMode mode;
        int rows, columns;
        int tiers[4];
    };
    // The size is given as rows and columns, with -1 for a number that is absent. Mode 4 is one
    // that has no data of its own, so all three pointers are expected to be null.
    const Case cases[] = {
        {"farm 4;5", kBoardModeField, 4, 5, {0, 0, 0, 0}},
        {"farm 4", kBoardModeField, 4, -1, {0, 0, 0, 0}},
        {"farm without a size", kBoardModeField, -1, -1, {0, 0, 0, 0}},
        {"mine 5, 0, 7, 0", kBoardModeMine, -1, -1, {5, 0, 7, 0}},
        {"sea", kBoardModeSea, -1, -1, {0, 0, 0, 0}},
        {"mode 4", static_cast<BoardMode>(4), -1, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Built directly through the constructor, without a table or a configuration. The season
        // lengths 6 to 9 and the moves 11 and 12 all differ, so a mix-up in the argument order
        // would show.
        const RoyalQuestDefinition quest(1, 2, 3, kCurrencyCoins, 10, c.mode, 0, c.rows, c.columns, 6, 7, 8, 9, 30,
                                         c.tiers[0], c.tiers[1], c.tiers[2], c.tiers[3], 11, 12, 4, 2, false, 50);
        const GameRuleset* r = quest.mpRuleset;
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->GetRulesetType(), kRulesetRoyalQuest) << c.name;
        EXPECT_EQ(r->GetVillage(), nullptr) << c.name;
        // By declaration order: first off, second as made, third on, fourth off, fifth off, sixth off.
        EXPECT_FALSE(r->mbGrantsExperience) << c.name;
        EXPECT_FALSE(r->mbActiveGasAllowed) << c.name;
        EXPECT_TRUE(r->mbAllToolsOffered) << c.name;
        EXPECT_FALSE(r->mbVillageResources) << c.name;
        EXPECT_FALSE(r->mbUnlockedKindsOnly) << c.name;
        EXPECT_FALSE(r->mbBonusIsland) << c.name;
        // Compares two truths, so it checks both directions: the data exists for its own mode and
        // is null for the others.
        EXPECT_EQ(quest.mpFarmData != nullptr, c.mode == kBoardModeField) << c.name;
        EXPECT_EQ(quest.mpMineData != nullptr, c.mode == kBoardModeMine) << c.name;
        EXPECT_EQ(quest.mpSeaData != nullptr, c.mode == kBoardModeSea) << c.name;
        // The ruleset shares the quest's objects; where the mode has none, both sides are null.
        EXPECT_EQ(r->mpFarmData, quest.mpFarmData) << c.name;
        EXPECT_EQ(r->mpMineData, quest.mpMineData) << c.name;
        EXPECT_EQ(r->mpSeaData, quest.mpSeaData) << c.name;
        if (const FarmData* farm = quest.mpFarmData) {
            EXPECT_EQ(farm->miRows, c.rows) << c.name;
            EXPECT_EQ(farm->miColumns, c.columns) << c.name;
            EXPECT_EQ(farm->miSeasonLength[3], 9) << c.name;
            EXPECT_EQ(farm->miSeasonChoice, 1) << c.name;
            EXPECT_EQ(farm->miSaveFieldsPrice, 0) << c.name;
        }
        if (const MineData* mine = quest.mpMineData) {
            EXPECT_EQ(mine->miMoves, 30) << c.name;
            EXPECT_EQ(mine->miEntryMoves, 30) << c.name;
            EXPECT_EQ(mine->miStartingTier, 0) << c.name;
            // Follows from tier lengths 5, 0, 7, 0, the one mine case in the table.
            const int unlocked[4] = {1, 0, 1, 0};
            for (int t = 0; t < 4; ++t) EXPECT_EQ(mine->mbTierUnlocked[t], unlocked[t]) << c.name << " tier " << t;
        }
        if (const SeaData* sea = quest.mpSeaData) {
            EXPECT_EQ(sea->miDefaultShipMoves, 11) << c.name;
            EXPECT_EQ(sea->miDefaultIslandMoves, 12) << c.name;
            // The argument 4 becomes both ends of the range, as with a caravan.
            EXPECT_EQ(sea->miShipRange[0], 4) << c.name;
            EXPECT_EQ(sea->miShipRange[1], 4) << c.name;
            EXPECT_EQ(sea->miActiveShip, 2) << c.name;
        }
    }
}

TEST_F(CaravanData, ARoyalQuestFarmSizeMissingANumberReadsItAsMinusOne) {
    Load(&Config::LoadRoyalQuestsDefinitions, "Config/social_quests.csv",
         Quest(1, 1, 5, 1, "4;5") + Quest(2, 2, 5, 1, "4"));
    // An empty cell never reaches the record: the file's empty cells collapse, and a farm without a
    // size is the record's own case above.
    struct Case {
        int id, rows, columns;
    };
    // The cell 4;5 gives 4 rows and 5 columns; a lone 4 is taken as the rows, and the columns
    // become -1.
    for (const Case& c : {Case{1, 4, 5}, Case{2, 4, -1}}) {
        const RoyalQuestDefinition* quest = mpConfig->GetRoyalQuestDefinitionByID(c.id);
        ASSERT_NE(quest, nullptr) << c.id;
        ASSERT_NE(quest->mpFarmData, nullptr) << c.id;
        EXPECT_EQ(quest->mpFarmData->miRows, c.rows) << c.id;
        EXPECT_EQ(quest->mpFarmData->miColumns, c.columns) << c.id;
        // The first season length is the cell right after the size, so a correct 4 shows that the
        // short size did not shift the cells behind it.
        EXPECT_EQ(quest->mpFarmData->miSeasonLength[0], 4) << c.id;
    }
}
