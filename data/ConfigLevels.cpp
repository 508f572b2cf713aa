// Experience levels table: entry 0 is always {0, 0, 0, -1}; the file's rows follow in order.

#include "data/Config.h"
#include "data/DataFile.h"

void Config::LoadLevelsData() {
    DataFile file("Config/levels.csv", CellRule::kCollapseRuns);
    LoadLevelsData(file);
}

void Config::LoadLevelsData(DataFile& file) {
    // Entry L must be the file's L-th row, so a second load builds the table afresh instead of
    // appending a second copy behind the first.
    mvLevels.clear();
    LevelStruct working;
    mvLevels.push_back(working);
    DataRow row;
    while (file.NextRow(row)) {
        // A row that stops early repeats the previous row's values in its missing cells.
        // Cell 1 (a label) is never read.
        if (row.HasCell(0)) working.miLevel = row.GetLeadingNumber(0);
        if (row.HasCell(2)) working.miExpLimit = row.GetLeadingNumber(2);
        if (row.HasCell(3)) working.miRewardAmount = row.GetLeadingNumber(3);
        if (row.HasCell(4)) working.miRewardCurrency = row.GetLeadingNumber(4);
        mvLevels.push_back(working);
    }
}

const LevelStruct& Config::LevelAt(unsigned index) const {
    static const LevelStruct kFirst;
    if (mvLevels.empty()) return kFirst;
    return index < mvLevels.size() ? mvLevels[index] : mvLevels.back();
}

unsigned Config::GetExpLevelValue(unsigned index) const { return static_cast<unsigned>(LevelAt(index).miExpLimit); }

int Config::GetCurrencyValueForLevel(unsigned index) const { return LevelAt(index).miRewardAmount; }

int Config::GetCurrencyTypeForLevel(unsigned index) const { return LevelAt(index).miRewardCurrency; }

int Config::GetDifferenceBetweenLastTwoLimits() const {
    size_t n = mvLevels.size();
    if (n < 2) return 1;
    return mvLevels[n - 1].miExpLimit - mvLevels[n - 2].miExpLimit;
}

unsigned Config::GetLastButOneLevelValue() const {
    size_t n = mvLevels.size();
    if (n < 2) return GetExpLevelValue(0);
    return static_cast<unsigned>(mvLevels[n - 2].miExpLimit);
}
