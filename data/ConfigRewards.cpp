// Ad rewards ("Config/ad_reward.csv"), trade-port offers ("Config/trade_port.csv") and the
// daily-reward calendar ("Config/daily_rewards.csv"). In all three a cell a row does not reach
// repeats the value of the row above.

#include <algorithm>

#include "data/AdRewardDefinition.h"
#include "data/Config.h"
#include "data/DailyRewardDefinition.h"
#include "data/DataFile.h"
#include "data/MapLookup.h"
#include "data/TradeOfferDefinition.h"

namespace {

// A cell present and a whole number replaces the carried value; a present cell that is no number
// is a data error (false, logged).
bool Carry(const DataRow& row, size_t cell, int& value, const char* where) {
    // A missing cell ends the test at once and counts as success with value untouched, so the
    // carry works only because callers declare the variable outside their row loop.
    return !row.HasCell(cell) || row.GetWholeNumber(cell, value, where);
}

// kind;value;amount, taken only when the cell holds exactly three whole numbers.
void CarryTriple(const DataRow& row, size_t cell, BonusDesc& value) {
    // Any count other than three leaves the caller's triple as it was, which is how an absent or
    // malformed cell comes to repeat the row above.
    std::vector<std::string_view> parts;
    DataFile::SplitFields(row.GetCell(cell), ';', true, parts);
    if (parts.size() != 3) return;
    // All three parts are parsed into locals first, so a cell such as "4;12;x" cannot replace half
    // of the carried triple.
    int kind = 0, item = 0, amount = 0;
    if (!DataFile::ReadWholeNumber(parts[0], kind) || !DataFile::ReadWholeNumber(parts[1], item) ||
        !DataFile::ReadWholeNumber(parts[2], amount)) {
        return;
    }
    // The cell lists kind first but the struct takes it last: "4;12;3" becomes BonusDesc{12, 3,
    // 4}.
    value = BonusDesc{item, amount, kind};
}

}  // namespace

void Config::LoadAdRewardDefinitions() {
    DataFile file("Config/ad_reward.csv", CellRule::kCollapseRuns);
    LoadAdRewardDefinitions(file);
}

void Config::LoadAdRewardDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadAdRewardDefinitions";
    // These live outside the loop because they are the carry. Until some row gives a currency from
    // 1 to 3, definitions are built with currency -1.
    int currency = -1, value = 0;
    float chance = 0.f;
    DataRow row;
    while (file.NextRow(row)) {
        // The currency is read into a copy so that a well-formed number out of range can still be
        // dropped: with 2 carried, a cell holding 7 leaves currency at 2 and the row is still
        // used.
        int id = 0, rowCurrency = currency;
        if (!row.GetWholeNumber(0, id, kWhere) || !Carry(row, 1, rowCurrency, kWhere) ||
            !Carry(row, 2, value, kWhere) || (row.HasCell(3) && !row.GetDecimalNumber(3, chance, kWhere))) {
            continue;
        }
        // A currency outside 1 to 3 is not taken: the previous row's stays.
        if (rowCurrency >= 1 && rowCurrency <= 3) currency = rowCurrency;
        // Tested before the allocation, since emplace would refuse a known id and the new object
        // would have no owner. The repeated row has already updated the carried values, so the
        // next short row inherits from it.
        if (mmAdRewards.count(id)) continue;
        mmAdRewards.emplace(id, new AdRewardDefinition(id, static_cast<CurrencyType>(currency), value, chance));
    }
}

// The map keeps ownership; the pointer is good until CleanupRewards deletes the definition.
AdRewardDefinition* Config::GetAdRewardDefinition(int id) const { return FindOrNull(mmAdRewards, id); }

void Config::LoadTradeOfferDefinitions() {
    DataFile file("Config/trade_port.csv", CellRule::kCollapseRuns);
    LoadTradeOfferDefinitions(file);
}

void Config::LoadTradeOfferDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadTradeOfferDefinitions";
    // In the order BonusDesc takes its values, both triples start as kind 4 with value 0 and
    // amount 0; offers before the first well-formed triple get these.
    BonusDesc sold{0, 0, 4}, bought{0, 0, 4};
    int timer = 0, tier = 0, weight = 0;
    DataRow row;
    while (file.NextRow(row)) {
        int id = 0;
        // The id is the one cell that is never carried: a row without a readable one is skipped
        // before it can change any carried value.
        if (!row.GetWholeNumber(0, id, kWhere)) continue;
        // A malformed triple does not reject the row, it falls back to the previous one; a timer,
        // tier or weight that is no number does reject it.
        CarryTriple(row, 1, sold);
        CarryTriple(row, 2, bought);
        if (!Carry(row, 3, timer, kWhere) || !Carry(row, 4, tier, kWhere) || !Carry(row, 5, weight, kWhere)) continue;
        if (mmTradeOffers.count(id)) continue;
        // The constructor takes tier before timer although the cells hold timer (3) before tier
        // (4). Both are ints, so the compiler would accept them swapped.
        mmTradeOffers.emplace(id, new TradeOfferDefinition(id, tier, timer, weight, sold, bought));
    }
}

TradeOfferDefinition* Config::GetTradeOfferDefinitionByID(int id) const { return FindOrNull(mmTradeOffers, id); }

// Each offer is tested once against the list, so a tier named twice does not repeat an offer.
// Results come in id order, and an empty list of tiers gives an empty result.
std::vector<TradeOfferDefinition*> Config::GetTradeOfferDefinitionsForTiers(const std::vector<int>& tiers) const {
    std::vector<TradeOfferDefinition*> offers;
    for (const auto& entry : mmTradeOffers)
        if (std::find(tiers.begin(), tiers.end(), entry.second->miTier) != tiers.end()) offers.push_back(entry.second);
    return offers;
}

void Config::LoadDailyRewardDefinitions() {
    DataFile file("Config/daily_rewards.csv", CellRule::kCollapseRuns);
    LoadDailyRewardDefinitions(file);
}

void Config::LoadDailyRewardDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadDailyRewardDefinitions";
    DailyRewardDefinition carried;
    DataRow row;
    while (file.NextRow(row)) {
        // The row is applied to a copy, so one rejected halfway leaves carried exactly as the last
        // accepted row set it.
        DailyRewardDefinition reward = carried;
        int currency = reward.meRewardCurrency;
        if (!row.GetWholeNumber(0, reward.miID, kWhere) || !Carry(row, 1, reward.miDay, kWhere) ||
            !Carry(row, 2, reward.miAlternative, kWhere) || !Carry(row, 3, currency, kWhere) ||
            !Carry(row, 4, reward.miAmount, kWhere)) {
            continue;
        }
        reward.meRewardCurrency = static_cast<CurrencyType>(currency);
        if (row.HasCell(5)) reward.msIcon = row.GetText(5);
        // Committed before the duplicate test: a row with a known id is not stored, yet its day,
        // amount and icon still pass down to the rows below.
        carried = reward;
        if (mmDailyRewards.count(reward.miID)) continue;
        mmDailyRewards.emplace(reward.miID, new DailyRewardDefinition(reward));
    }
}

DailyRewardDefinition* Config::GetDailyRewardDefinition(int id) const { return FindOrNull(mmDailyRewards, id); }

// The map is walked in id order and then sorted by day: ids 1, 2 and 3 on days 2, 1 and 2 come out
// as 2, 1, 3.
std::vector<DailyRewardDefinition*> Config::GetDailyRewardsSortedByDay() const {
    std::vector<DailyRewardDefinition*> rewards;
    for (const auto& entry : mmDailyRewards) rewards.push_back(entry.second);
    // Stable, so rewards of one day keep their id order.
    std::stable_sort(
        rewards.begin(), rewards.end(),
        [](const DailyRewardDefinition* a, const DailyRewardDefinition* b) { return a->miDay < b->miDay; });
    return rewards;
}

// The mode comes from cell 34 of var_data.csv, so the answer can change once LoadVarData has run.
std::string Config::GetHeraldAnimationPath() const {
    return mbWinterHolidaysMode ? "Animations/herold_snowman.sam" : "Animations/herold.sam";
}

// The maps hold raw pointers, so the objects are deleted before the entries go. Clearing also
// matters for a later load, which would otherwise take the leftover ids for duplicates and skip
// their rows.
void Config::CleanupRewards() {
    for (auto& entry : mmAdRewards) delete entry.second;
    mmAdRewards.clear();
    for (auto& entry : mmTradeOffers) delete entry.second;
    mmTradeOffers.clear();
    CleanupDailyRewards();
}

// Kept apart from the other two tables so that the calendar can be dropped alone. Pointers from
// GetDailyRewardDefinition and GetDailyRewardsSortedByDay end here.
void Config::CleanupDailyRewards() {
    for (auto& entry : mmDailyRewards) delete entry.second;
    mmDailyRewards.clear();
}
