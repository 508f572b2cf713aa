// Global tuning values: one row of "Config/var_data.csv".

#include "data/Config.h"
#include "data/DataFile.h"

namespace {

constexpr const char* kWhere = "Config::LoadVarData";
// Must stay one above the highest case in LoadVarData. Cells beyond it are ignored, so a longer
// row does no harm.
constexpr size_t kCellCount = 36;

// A broken number keeps the value it had (its default, or an earlier row's), so one bad cell
// does not cost the rest of the row.
void ReadWhole(const DataRow& row, size_t cell, int& value) {
    int read = 0;
    if (row.GetWholeNumber(cell, read, kWhere)) value = read;
}

void ReadDecimal(const DataRow& row, size_t cell, float& value) {
    float read = 0.f;
    if (row.GetDecimalNumber(cell, read, kWhere)) value = read;
}

// Currency cells change their value only when they hold a currency type 0 to 3.
void ReadCurrency(const DataRow& row, size_t cell, int& value) {
    int read = 0;
    // A value such as 5 leaves the previous currency in place, and unlike the divisor readers this
    // one writes no message of its own about the range.
    if (row.GetWholeNumber(cell, read, kWhere) && read >= 0 && read <= 3) value = read;
}

// Divisors of their users: a value below 1 is reported and not taken.
void ReadDivisor(const DataRow& row, size_t cell, int& value) {
    int read = 0;
    if (!row.GetWholeNumber(cell, read, kWhere)) return;
    // With 10 stored, a cell of 0 is logged and 10 stays, so the code that divides by it never
    // receives the 0.
    if (read < 1) {
        row.LogDataError(kWhere, "cell %zu must be at least 1, not %d", cell, read);
        return;
    }
    value = read;
}

void ReadDecimalDivisor(const DataRow& row, size_t cell, float& value) {
    float read = 0.f;
    if (!row.GetDecimalNumber(cell, read, kWhere)) return;
    // Written as a negated comparison so that NaN is refused as well: NaN <= 0 is false and would
    // let it through.
    if (!(read > 0.f)) {
        row.LogDataError(kWhere, "cell %zu must be above 0, not %g", cell, static_cast<double>(read));
        return;
    }
    value = read;
}

void AppendList(const DataRow& row, size_t cell, std::vector<int>& list) {
    // Ids are added behind those already in the list, so several rows build it up, whereas a
    // number cell is replaced by each later row.
    for (int id : row.GetIdList(cell)) list.push_back(id);
}

}  // namespace

void Config::LoadVarData() {
    DataFile file("Config/var_data.csv", CellRule::kCollapseRuns);
    LoadVarData(file);
}

// Every row is applied to the same members in turn. With two rows the later one wins wherever it
// has a usable cell, and the earlier one shows through elsewhere.
void Config::LoadVarData(DataFile& file) {
    DataRow row;
    while (file.NextRow(row)) {
        // Cells past the end of a short row keep what they had.
        size_t cells = row.GetCellCount() < kCellCount ? row.GetCellCount() : kCellCount;
        // A row of 10 cells runs cases 0 to 9 only; the members behind the other cases are not
        // touched.
        for (size_t i = 0; i < cells; ++i) {
            // The case number is the column in the file, so a column inserted in the middle would
            // shift every setting after it. New settings belong at the end, together with a higher
            // kCellCount.
            switch (i) {
                case 0:
                    // The plain assignments in cases 0 to 5, 7 and 8 store whatever the lenient
                    // getter returns. They do not have the rule of the Read helpers that a broken
                    // number keeps the old value.
                    mfBoardToolPriceMultiplier = row.GetLeadingDecimal(i);
                    break;
                case 1:
                    miCaravanReservedValue = row.GetLeadingNumber(i);
                    break;
                case 2:
                    mfReservedValue2 = row.GetLeadingDecimal(i);
                    break;
                case 3:
                    mfReservedValue3 = row.GetLeadingDecimal(i);
                    break;
                case 4:
                    miGenericChallengesCount = row.GetLeadingNumber(i);
                    break;
                case 5:
                    mfScriptedTotal = row.GetLeadingDecimal(i);
                    break;
                case 6:
                    // Goes through the divisor reader, so zero and negative numbers never reach
                    // the member from here.
                    ReadDecimalDivisor(row, i, mfSpeedUpSecondsPerRune);
                    break;
                case 7:
                    miSwapBuildingsPrice = row.GetLeadingNumber(i);
                    break;
                case 8:
                    miPaintPrice = row.GetLeadingNumber(i);
                    break;
                case 9:
                    // Cells 9, 31 and 32 hold lists of ids rather than one number.
                    AppendList(row, i, mvExemptedBuildings);
                    break;
                case 10:
                    ReadWhole(row, i, miMagicFieldsCost);
                    break;
                case 11:
                    ReadWhole(row, i, miMagicFieldsMovesMultiplier);
                    break;
                case 12:
                    ReadWhole(row, i, miPirateShotCoins);
                    break;
                case 13:
                    ReadWhole(row, i, miReshufflePrice);
                    break;
                case 14:
                    // Cells 14 and 28 are the two currencies and share the 0 to 3 check; both
                    // members are plain ints.
                    ReadCurrency(row, i, miReshuffleCurrency);
                    break;
                case 15:
                    ReadWhole(row, i, miAmbasadors);
                    break;
                case 16:
                    ReadWhole(row, i, miAmbasadorTimer);
                    break;
                case 17:
                    // The column still takes up its place in the file. The case keeps the
                    // numbering complete and the cell's content has no effect.
                    break;  // reserved, never read
                case 18:
                    ReadWhole(row, i, miObstacle264Cap);
                    break;
                case 19:
                    ReadWhole(row, i, miPortalTarget);
                    break;
                case 20:
                    // Whole-number divisors, here and in cell 26, have to be at least 1.
                    ReadDivisor(row, i, miPortalWorkerPriceStep);
                    break;
                case 21:
                    ReadDecimal(row, i, mfGiftWeight);
                    break;
                case 22:
                    ReadWhole(row, i, miSocialQuestsMax);
                    break;
                case 23:
                    ReadWhole(row, i, miSocialQuestsBuy);
                    break;
                case 24:
                    ReadDecimal(row, i, mfMineRuneProbability);
                    break;
                case 25:
                    ReadWhole(row, i, miLandDecoPriceRise);
                    break;
                case 26:
                    ReadDivisor(row, i, miCheckRq);
                    break;
                case 27:
                    ReadWhole(row, i, miSkipTradeOfferPrice);
                    break;
                case 28:
                    ReadCurrency(row, i, miSkipTradeOfferCurrency);
                    break;
                case 29:
                    ReadWhole(row, i, miTradeOfferWarningTime);
                    break;
                case 30:
                    ReadWhole(row, i, miPirateCooldown);
                    break;
                case 31:
                    AppendList(row, i, mvEnemySounds);
                    break;
                case 32:
                    AppendList(row, i, mvChangerSounds);
                    break;
                case 33:
                    ReadWhole(row, i, miReservedValue33);
                    break;
                case 34: {
                    // ReadWhole needs an int, so the flag takes a detour. Starting from the
                    // current mode means an unreadable cell leaves it as it was: if the mode is
                    // on, on stays 1 and the flag is set to true again.
                    int on = mbWinterHolidaysMode ? 1 : 0;
                    ReadWhole(row, i, on);
                    // Any number but 0 turns the mode on. GetHeraldAnimationPath chooses its
                    // animation by this flag.
                    mbWinterHolidaysMode = on != 0;
                    break;
                }
                case 35:
                    ReadDecimal(row, i, mfFriendXpBonus);
                    break;
                // Not reached while kCellCount matches the cases. If the count is raised without a
                // new case, the extra cell ends here and is ignored.
                default:
                    break;
            }
        }
    }
}
