/*
 * Pins down how data text becomes rows, cells and numbers. One table of cases runs whole texts
 * through DataFile and compares the rows and their physical line numbers; a second runs single
 * cells through the four number readers. Smaller tests cover list splitting, access past the end
 * of a row and a file that does not exist. The lenient readers return a usable value for anything,
 * while the strict ones report failure and leave the caller's value alone, and the loaders depend
 * on that difference.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "data/DataFile.h"
#include "harness/LogCapture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// One text, the rule to read it with and the rows it must give. The text is a std::string because
// it is handed to DataFile as the file's content, with no file on disk.
struct ReadCase {
    // Becomes part of the gtest test name, so it must be unique in the table and use letters and
    // digits without spaces.
    const char* name;
    std::string text;
    CellRule rule;
    Rows rows;
    std::vector<int> lines;  // physical line of each row; empty to skip the check
};

// Reads to the end and copies each cell into a string, because the same DataRow is filled again by
// the next NextRow call.
Rows ReadAll(DataFile& file, std::vector<int>* lines = nullptr) {
    Rows rows;
    DataRow row;
    while (file.NextRow(row)) {
        std::vector<std::string> cells;
        for (size_t i = 0; i < row.GetCellCount(); ++i) cells.push_back(row.GetText(i));
        rows.push_back(cells);
        if (lines) lines->push_back(row.GetLine());
    }
    return rows;
}

class ReadingRule : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRule, RowsAndCells) {
    const ReadCase& c = GetParam();
    DataFile file("Config/test.csv", c.text, c.rule);
    std::vector<int> lines;
    EXPECT_EQ(ReadAll(file, &lines), c.rows);
    if (!c.lines.empty()) {
        EXPECT_EQ(lines, c.lines);
    }
    // Reading again from the start gives the same rows.
    file.Rewind();
    EXPECT_EQ(ReadAll(file), c.rows);
}

const CellRule kRuns = CellRule::kCollapseRuns;
const CellRule kKeep = CellRule::kKeepEmpty;

INSTANTIATE_TEST_SUITE_P(
    Table, ReadingRule,
    ::testing::Values(ReadCase{"LF", "h\na,b\nc\n", kRuns, {{"a", "b"}, {"c"}}, {2, 3}},
                      ReadCase{"CRLF", "h\r\na,b\r\nc\r\n", kRuns, {{"a", "b"}, {"c"}}, {2, 3}},
                      ReadCase{"LoneCR", "h\ra\rb", kRuns, {{"a"}, {"b"}}, {2, 3}},
                      ReadCase{"NoFinalBreak", "h\r\na", kRuns, {{"a"}}, {2}},
                      ReadCase{"TrailingBreaks", "h\na\n\n\r\n\r\n", kRuns, {{"a"}}, {2}},
                      ReadCase{"EmptyLinesVanish", "h\n\n\na\r\n\r\nb", kRuns, {{"a"}, {"b"}}, {4, 6}},
                      ReadCase{"LeadingEmptyLineMakesHeaderData", "\nh,x\na", kRuns, {{"h", "x"}, {"a"}}, {2, 3}},
                      ReadCase{"LeadingCRLFMakesHeaderData", "\r\nh\r\na", kRuns, {{"h"}, {"a"}}, {2, 3}},
                      ReadCase{"EmptyText", "", kRuns, {}, {}}, ReadCase{"HeaderOnly", "id,name\r\n", kRuns, {}, {}},
                      ReadCase{"OnlyBreaks", "\r\n\r\n\n", kRuns, {}, {}},
                      ReadCase{"RunsCollapse", "h\n5,,7", kRuns, {{"5", "7"}}, {}},
                      ReadCase{"EmptyCellsKept", "h\n5,,7", kKeep, {{"5", "", "7"}}, {}},
                      ReadCase{"LeadingCommaCollapsing", "h\n,,a", kRuns, {{"", "a"}}, {}},
                      ReadCase{"LeadingCommaKept", "h\n,,a", kKeep, {{"", "", "a"}}, {}},
                      ReadCase{"TrailingCommasCollapsing", "h\na,,,\n", kRuns, {{"a", ""}}, {}},
                      ReadCase{"TrailingCommasKept", "h\na,,,\n", kKeep, {{"a", "", "", ""}}, {}},
                      ReadCase{"OnlyCommas", "h\n,,\n", kRuns, {{"", ""}}, {}},
                      ReadCase{"QuotedCommaSplits", "h\n\"a,b\",c", kRuns, {{"\"a", "b\"", "c"}}, {}},
                      ReadCase{"CellsNotTrimmed", "h\n a , b ", kRuns, {{" a ", " b "}}, {}},
                      ReadCase{"SemicolonsStayInCell", "h\n1;2;;3,x", kRuns, {{"1;2;;3", "x"}}, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Expected results of the lenient and the strict reader, first for whole numbers, then for
// decimals. The whole and decimal values matter only where their flag is true.
struct NumberCase {
    const char* text;
    int leading;
    bool wholeOk;
    int whole;
    float leadingDecimal;
    bool decimalOk;
    float decimal;
};

class NumberKinds : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberKinds, FourWaysOfReading) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(DataFile::ReadLeadingNumber(c.text), c.leading);
    // 12345 and 54 are start values that no case expects as a result, so a failed read that still
    // writes is noticed.
    int whole = 12345;
    EXPECT_EQ(DataFile::ReadWholeNumber(c.text, whole), c.wholeOk);
    EXPECT_EQ(whole, c.wholeOk ? c.whole : 12345) << "a failed read leaves the value alone";
    EXPECT_FLOAT_EQ(DataFile::ReadLeadingDecimal(c.text), c.leadingDecimal);
    float decimal = 54.f;
    EXPECT_EQ(DataFile::ReadDecimalNumber(c.text, decimal), c.decimalOk);
    EXPECT_FLOAT_EQ(decimal, c.decimalOk ? c.decimal : 54.f);
}

// Strict does not mean the whole cell must be a number: "-7x" reads as -7 and "3.75" as 3. Strict
// fails when no digits lead or the value is out of range, as with 2147483648, where the lenient
// reader stops at INT_MAX. Only decimals know exponents, so "1e3" is 1 or 1000. Too large a
// decimal fails, but too small a one, "1e-400", passes as 0. "0x1A" stops at the x, and "inf" and
// "nan" are not numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberKinds,
    ::testing::Values(
        NumberCase{"42", 42, true, 42, 42.f, true, 42.f}, NumberCase{"  -7x", -7, true, -7, -7.f, true, -7.f},
        NumberCase{"\t+3", 3, true, 3, 3.f, true, 3.f}, NumberCase{"3.75", 3, true, 3, 3.75f, true, 3.75f},
        NumberCase{"5.", 5, true, 5, 5.f, true, 5.f}, NumberCase{".5", 0, false, 0, 0.5f, true, 0.5f},
        NumberCase{"-0.25abc", 0, true, 0, -0.25f, true, -0.25f}, NumberCase{"1e3", 1, true, 1, 1000.f, true, 1000.f},
        NumberCase{"2E-2", 2, true, 2, 0.02f, true, 0.02f}, NumberCase{"7e", 7, true, 7, 7.f, true, 7.f},
        NumberCase{"abc", 0, false, 0, 0.f, false, 0.f}, NumberCase{"", 0, false, 0, 0.f, false, 0.f},
        NumberCase{"-", 0, false, 0, 0.f, false, 0.f}, NumberCase{".", 0, false, 0, 0.f, false, 0.f},
        NumberCase{"- 5", 0, false, 0, 0.f, false, 0.f}, NumberCase{"0x1A", 0, true, 0, 0.f, true, 0.f},
        NumberCase{"inf", 0, false, 0, 0.f, false, 0.f}, NumberCase{"nan", 0, false, 0, 0.f, false, 0.f},
        NumberCase{"2147483647", INT_MAX, true, INT_MAX, 2147483647.f, true, 2147483647.f},
        NumberCase{"-2147483648", INT_MIN, true, INT_MIN, -2147483648.f, true, -2147483648.f},
        NumberCase{"2147483648", INT_MAX, false, 0, 2147483648.f, true, 2147483648.f},
        NumberCase{"-2147483649", INT_MIN, false, 0, -2147483649.f, true, -2147483649.f},
        NumberCase{"99999999999999999999999", INT_MAX, false, 0, 1e23f, true, 1e23f},
        NumberCase{"1e40", 1, true, 1, FLT_MAX, false, 0.f}, NumberCase{"-1e400", -1, true, -1, -FLT_MAX, false, 0.f},
        NumberCase{"1e-400", 1, true, 1, 0.f, true, 0.f},
        NumberCase{"0.0000000000000000000000000000000000000000000000001", 0, true, 0, 0.f, true, 0.f}));

TEST(ReadingRuleSplit, ListsCollapseOrSplitAtEverySeparator) {
    // The same vector serves every call, so SplitFields must replace its content and not append.
    // The entries are views into the text passed in and are valid only as long as that text;
    // literals outlive the test.
    std::vector<std::string_view> out;
    DataFile::SplitFields("1;2;;3", ';', true, out);
    EXPECT_EQ(out, (std::vector<std::string_view>{"1", "2", "3"}));
    DataFile::SplitFields("1;2;;3", ';', false, out);
    EXPECT_EQ(out, (std::vector<std::string_view>{"1", "2", "", "3"}));
    DataFile::SplitFields(";1;", ';', true, out);
    EXPECT_EQ(out, (std::vector<std::string_view>{"", "1", ""}));
    // Empty text gives no field at all, not one empty field.
    DataFile::SplitFields("", ';', true, out);
    EXPECT_TRUE(out.empty());
}

TEST(ReadingRuleRow, ShortRowIsNeverReadOutOfRangeAndStrictReadsNameFileAndLine) {
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    DataFile file("Config/short.csv", "h\r\n\r\n7,x\r\n", CellRule::kCollapseRuns);
    DataRow row;
    ASSERT_TRUE(file.NextRow(row));
    EXPECT_EQ(row.GetLine(), 3);
    EXPECT_EQ(row.GetCell(5), "");
    EXPECT_EQ(row.GetLeadingNumber(5), 0);
    EXPECT_FLOAT_EQ(row.GetLeadingDecimal(9), 0.f);
    EXPECT_TRUE(row.GetIdList(4).empty());
    int value = 3;
    EXPECT_FALSE(row.GetWholeNumber(4, value, "Test::Read"));
    EXPECT_FALSE(row.GetWholeNumber(1, value, "Test::Read"));
    EXPECT_EQ(value, 3);
    // Exactly two messages: the strict reads each log one, and the lenient reads past the end of
    // the row log none.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("Test::Read: Config/short.csv line 3: cell 4 is missing"));
    EXPECT_TRUE(log.contains("Config/short.csv line 3: cell 1 is not a whole number: \"x\""));
}

TEST(ReadingRuleRow, IdListsSkipNoneAndEmptyEntries) {
    // -1 stands for none in an id list and is left out, as is the empty entry. The space before 5
    // does no harm, because leading blanks are skipped when a number is read.
    DataFile file("Config/ids.csv", "h\n1;-1;;4; 5;x\n", CellRule::kCollapseRuns);
    DataRow row;
    ASSERT_TRUE(file.NextRow(row));
    // "x" has no leading number and reads as 0, as the rule reads every entry.
    EXPECT_EQ(row.GetIdList(0), (std::vector<int>{1, 4, 5, 0}));
}

// A missing file behaves like an empty one: the constructor returns normally and the first NextRow
// is false, so a loader's row loop simply does not run.
TEST(ReadingRuleFile, MissingFileHasNoRows) {
    DataFile file("Config/does_not_exist.csv", CellRule::kCollapseRuns);
    DataRow row;
    EXPECT_FALSE(file.NextRow(row));
}

}  // namespace
