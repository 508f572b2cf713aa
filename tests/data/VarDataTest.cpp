/*
 * Feeds var_data rows from memory into a fresh Config and checks where each cell lands, what stays
 * at its default and what is logged. FullRow supplies a valid row, a test swaps single cells by
 * index, Join turns the cells into a comma-separated line, and the fixture's Load puts a header in
 * front and hands the text to LoadVarData. Because cells are found by position alone, the order in
 * FullRow is the contract between the row and the fields. Config is a singleton, so it is created
 * and cleaned up around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Config.h"
#include "data/DataFile.h"
#include "harness/LogCapture.h"

namespace {

// A full data row; cells are replaced by index in the tests.
std::vector<std::string> FullRow() {
    // 36 cells, numbered 0 to 35, twelve to a line. Cell 17 is text that is no number and still
    // loads without a message, because the loader passes over it. Cells 9, 31 and 32 are lists
    // separated by semicolons.
    return {"1.5",  "4",  "2.5", "3.5", "3",     "7.9",  "90", "40",      "60",  "1;17", "5", "2",
            "30",   "3",  "1",   "3",   "14400", "junk", "8",  "12",      "5",   "0.25", "3", "4",
            "0.15", "25", "4",   "2",   "3",     "600",  "6",  "141;142", "150", "9",    "1", "2.5"};
}

// Adds no line end, so a test that joins several rows puts its own between them. An empty cell
// leaves two commas side by side.
std::string Join(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
    return line;
}

class VarData : public ::testing::Test {
protected:
    void SetUp() override { mpConfig = Config::Create(); }
    void TearDown() override { Config::Cleanup(); }
    void Load(const std::string& text) {
        DataFile file("Config/var_data.csv", "header\r\n" + text, CellRule::kCollapseRuns);
        mpConfig->LoadVarData(file);
    }
    Config* mpConfig = nullptr;
};

TEST_F(VarData, DefaultsBeforeLoading) {
    EXPECT_EQ(mpConfig->miMagicFieldsMovesMultiplier, 1);
    EXPECT_EQ(mpConfig->miReshuffleCurrency, 2);
    // -1 lies outside the currencies 0 to 3 that the cell accepts, so a loaded currency can be
    // told from this default.
    EXPECT_EQ(mpConfig->miSkipTradeOfferCurrency, -1);
    EXPECT_FLOAT_EQ(mpConfig->mfReservedValue2, 1.f);
    EXPECT_FLOAT_EQ(mpConfig->mfReservedValue3, 1.f);
    EXPECT_FALSE(mpConfig->mbWinterHolidaysMode);
    EXPECT_TRUE(mpConfig->mvExemptedBuildings.empty());
    EXPECT_FLOAT_EQ(mpConfig->GetFingerYOffset(), 38.f);
    // Both delays are static and are read without going through the instance.
    EXPECT_EQ(Config::GetServerDataRefreshDelay(), 600);
    EXPECT_EQ(Config::GetServerQueriesQueueRefreshDelay(), 600);
}

// The expectations follow the cell order, so a cell added in the middle of FullRow would move
// every value after it to the wrong field.
TEST_F(VarData, FullRowFillsEveryCellInOrder) {
    Load(Join(FullRow()));
    Config& c = *mpConfig;
    EXPECT_FLOAT_EQ(c.mfBoardToolPriceMultiplier, 1.5f);
    EXPECT_EQ(c.miCaravanReservedValue, 4);
    EXPECT_FLOAT_EQ(c.mfReservedValue2, 2.5f);
    EXPECT_FLOAT_EQ(c.mfReservedValue3, 3.5f);
    EXPECT_EQ(c.miGenericChallengesCount, 3);
    EXPECT_FLOAT_EQ(c.mfScriptedTotal, 7.9f);
    EXPECT_FLOAT_EQ(c.mfSpeedUpSecondsPerRune, 90.f);
    EXPECT_EQ(c.miSwapBuildingsPrice, 40);
    EXPECT_EQ(c.miPaintPrice, 60);
    EXPECT_EQ(c.mvExemptedBuildings, (std::vector<int>{1, 17}));
    EXPECT_EQ(c.GetMagicFieldsEnterCost(), 5);
    EXPECT_EQ(c.miMagicFieldsMovesMultiplier, 2);
    EXPECT_EQ(c.miPirateShotCoins, 30);
    EXPECT_EQ(c.miReshufflePrice, 3);
    EXPECT_EQ(c.miReshuffleCurrency, 1);
    EXPECT_EQ(c.GetAmbassadorsCount(), 3);
    EXPECT_EQ(c.GetAmbassadorTimer(), 14400);
    // This is cell 18; the value before it came from cell 16, as cell 17 has no field.
    EXPECT_EQ(c.miObstacle264Cap, 8);
    EXPECT_EQ(c.miPortalTarget, 12);
    EXPECT_EQ(c.miPortalWorkerPriceStep, 5);
    EXPECT_FLOAT_EQ(c.GetUniqueToolGiftWeight(), 0.25f);
    EXPECT_EQ(c.GetMaximumQuestsPerDayCount(), 3);
    EXPECT_EQ(c.GetPriceForMoreQuestsPerDay(), 4);
    EXPECT_FLOAT_EQ(c.GetMineRuneProbability(), 0.15f);
    EXPECT_EQ(c.miLandDecoPriceRise, 25);
    EXPECT_EQ(c.miCheckRq, 4);
    EXPECT_EQ(c.miSkipTradeOfferPrice, 2);
    EXPECT_EQ(c.miSkipTradeOfferCurrency, 3);
    EXPECT_EQ(c.miTradeOfferWarningTime, 600);
    EXPECT_EQ(c.miPirateCooldown, 6);
    EXPECT_EQ(c.mvEnemySounds, (std::vector<int>{141, 142}));
    EXPECT_EQ(c.mvChangerSounds, (std::vector<int>{150}));
    EXPECT_EQ(c.miReservedValue33, 9);
    EXPECT_TRUE(c.mbWinterHolidaysMode);
    EXPECT_FLOAT_EQ(c.mfFriendXpBonus, 2.5f);
}

TEST_F(VarData, ShortRowLeavesLaterCellsAtTheirDefaults) {
    std::vector<std::string> cells = FullRow();
    // Cell 15, the ambassadors count, is the last one present. The timer in cell 16 and everything
    // after it must stay at the defaults, and the short row is still accepted.
    cells.resize(16);  // cells 0 to 15
    Load(Join(cells));
    EXPECT_EQ(mpConfig->GetAmbassadorsCount(), 3);
    EXPECT_EQ(mpConfig->GetAmbassadorTimer(), 0);
    EXPECT_EQ(mpConfig->miSkipTradeOfferCurrency, -1);
    EXPECT_FLOAT_EQ(mpConfig->mfFriendXpBonus, 0.f);
    EXPECT_TRUE(mpConfig->mvEnemySounds.empty());
}

// The pairs test both ends of the range: 0 and 3 are taken, while -1, 4, 7, 9 and plain text leave
// the defaults 2 and -1 in place.
TEST_F(VarData, CurrencyCellsTakeOnlyZeroToThree) {
    struct Case {
        const char* reshuffle;
        const char* skip;
        int reshuffleWanted;
        int skipWanted;
    };
    for (const Case& c : {Case{"7", "9", 2, -1}, Case{"-1", "4", 2, -1}, Case{"0", "0", 0, 0}, Case{"3", "1", 3, 1},
                          Case{"x", "y", 2, -1}}) {
        // A new Config for each pair, because a rejected cell keeps the value already there.
        // Without it the last pair would find 3 and 1 from the pair before instead of the
        // defaults.
        Config::Cleanup();
        mpConfig = Config::Create();
        testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
        std::vector<std::string> cells = FullRow();
        cells[14] = c.reshuffle;
        cells[28] = c.skip;
        Load(Join(cells));
        EXPECT_EQ(mpConfig->miReshuffleCurrency, c.reshuffleWanted) << c.reshuffle;
        EXPECT_EQ(mpConfig->miSkipTradeOfferCurrency, c.skipWanted) << c.skip;
    }
}

TEST_F(VarData, WinterModeIsAnyNonZeroNumber) {
    std::vector<std::string> cells = FullRow();
    cells[34] = "2";
    Load(Join(cells));
    EXPECT_TRUE(mpConfig->mbWinterHolidaysMode);
    cells[34] = "0";
    // The second load goes into the same Config, so a 0 must actively clear the flag that the
    // first load set.
    Load(Join(cells));
    EXPECT_FALSE(mpConfig->mbWinterHolidaysMode);
}

// Single values are overwritten by the later row, but list cells append: 1;17 followed by 66 gives
// 1, 17, 66. Loading the same row twice therefore doubles its list entries.
TEST_F(VarData, SecondRowOverwritesValuesAndAppendsToLists) {
    std::vector<std::string> first = FullRow();
    std::vector<std::string> second = FullRow();
    second[7] = "45";
    second[9] = "66";
    // A negative amount is taken as it stands; this cell has no lower bound such as the divisors
    // have.
    second[12] = "-20";
    second[31] = "143";
    second[32] = "151;152";
    Load(Join(first) + "\r\n" + Join(second) + "\r\n");
    EXPECT_EQ(mpConfig->miSwapBuildingsPrice, 45);
    EXPECT_EQ(mpConfig->miPirateShotCoins, -20);
    EXPECT_EQ(mpConfig->mvExemptedBuildings, (std::vector<int>{1, 17, 66}));
    EXPECT_EQ(mpConfig->mvEnemySounds, (std::vector<int>{141, 142, 143}));
    EXPECT_EQ(mpConfig->mvChangerSounds, (std::vector<int>{150, 151, 152}));
}

// In a list, 1;;2;3 gives three entries and no empty or zero one between them. A lone -1 stands
// for no entry, so the list stays empty.
TEST_F(VarData, ListSeparatorRunsCollapseAndNoneIsSkipped) {
    std::vector<std::string> cells = FullRow();
    cells[9] = "1;;2;3";
    cells[31] = "-1";
    Load(Join(cells));
    EXPECT_EQ(mpConfig->mvExemptedBuildings, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(mpConfig->mvEnemySounds.empty());
}

TEST_F(VarData, EmptyCellShiftsTheRestLeft) {
    // Runs of commas collapse: an empty cell 7 moves every later cell one place left.
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    std::vector<std::string> cells = FullRow();
    // The text becomes 90,,60,1;17 and so on. The two commas count as one, so 60 is read as cell 7
    // and the list as cell 8.
    cells[7] = "";
    Load(Join(cells));
    EXPECT_EQ(mpConfig->miSwapBuildingsPrice, 60);
    EXPECT_EQ(mpConfig->miPaintPrice, 1);  // the list "1;17" read as a leading number
}

// Two cells are not numbers and two are numbers below their minimum. Each of the four keeps its
// default of 0, gets one log line with its cell index, and does not stop the row.
TEST_F(VarData, BrokenNumbersAreLoggedWithFileAndLineAndKeepTheirValue) {
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    std::vector<std::string> cells = FullRow();
    cells[10] = "five";
    cells[21] = "heavy";
    cells[20] = "0";                      // a divisor
    cells[6] = "-3";                      // a divisor
    Load("\r\n" + Join(cells) + "\r\n");  // the data row stands on line 3
    EXPECT_EQ(mpConfig->GetMagicFieldsEnterCost(), 0);
    EXPECT_FLOAT_EQ(mpConfig->GetUniqueToolGiftWeight(), 0.f);
    EXPECT_EQ(mpConfig->miPortalWorkerPriceStep, 0);
    EXPECT_FLOAT_EQ(mpConfig->mfSpeedUpSecondsPerRune, 0.f);
    EXPECT_EQ(mpConfig->miMagicFieldsMovesMultiplier, 2) << "the rest of the row is read";
    // Exactly four lines, so neither the blank line nor cell 17 adds a message.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("Config::LoadVarData: Config/var_data.csv line 3: cell 10 is not a whole number"));
    EXPECT_TRUE(log.contains("line 3: cell 21 is not a decimal number"));
    EXPECT_TRUE(log.contains("line 3: cell 20 must be at least 1"));
    EXPECT_TRUE(log.contains("line 3: cell 6 must be above 0"));
}

TEST_F(VarData, CellSeventeenIsNeverRead) {
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    std::vector<std::string> cells = FullRow();
    cells[17] = "not a number";
    Load(Join(cells));
    EXPECT_TRUE(log.lines().empty());
    // Cell 18 still lands in its own field: cell 17 is skipped but keeps its place in the count.
    EXPECT_EQ(mpConfig->miObstacle264Cap, 8);
}

}  // namespace
