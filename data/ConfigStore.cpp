// Store data: the in-app offers ("Config/inapps.csv") with the set available in the villages
// reached, the promotions ("Config/promos.csv") and the tools boosters ("Config/boosters.csv").

#include <algorithm>

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/InAppDefinition.h"
#include "data/InAppPromoDefinition.h"
#include "data/MapLookup.h"
#include "data/ToolsBoosterDefinition.h"

namespace {

// Empty parts are dropped, so "3;;5;" yields 3 and 5, and callers that group entries count only
// the filled ones. The views do not own their text; whatever outlives the row has to be copied, as
// the picture lists do.
std::vector<std::string_view> Entries(const DataRow& row, size_t cell) {
    std::vector<std::string_view> parts, values;
    DataFile::SplitFields(row.GetCell(cell), ';', true, parts);
    for (std::string_view part : parts)
        if (!part.empty()) values.push_back(part);
    return values;
}

// The whole-number entries of a list; the others are skipped.
std::vector<int> WholeNumbers(const DataRow& row, size_t cell) {
    std::vector<int> ids;
    for (std::string_view entry : Entries(row, cell)) {
        int id = 0;
        if (DataFile::ReadWholeNumber(entry, id)) ids.push_back(id);
    }
    return ids;
}

// The colour groups sold by permanent unlocks: each bonus of value 1 names a group by its amount.
std::vector<int> ColourGroupsOf(const std::map<int, InAppDefinition*>& offers) {
    // A vector with a linear search rather than a set, so groups keep the order in which they are
    // first met, going through the offers by id.
    std::vector<int> groups;
    for (const auto& entry : offers) {
        // Offers of other categories are ignored even when they carry a bonus of value 1.
        if (entry.second->meCategory != kInAppModeNonConsumable) continue;
        for (const BonusDesc& bonus : entry.second->mvParam1) {
            // A bonus with value 1 and amount 7 adds group 7; a second offer with the same bonus
            // adds nothing.
            if (bonus.miValue == 1 && std::find(groups.begin(), groups.end(), bonus.miAmount) == groups.end())
                groups.push_back(bonus.miAmount);
        }
    }
    return groups;
}

}  // namespace

void Config::LoadInAppDefinitions() {
    DataFile file("Config/inapps.csv", CellRule::kCollapseRuns);
    LoadInAppDefinitions(file);
}

void Config::LoadInAppDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadInAppDefinitions";
    // A row that ends early repeats the previous row's cells, except the lists.
    int id = 0, category = 0, originalPrice = 0, priority = 0, sale = 0;
    // Declared outside the loop so that they survive from row to row. The goods, picture and
    // village lists are built afresh for each row instead.
    bool active = false, downloadable = false, best = false, popular = false;
    std::string desc, param2, iosId, androidId, windowsId;
    DataRow row;
    while (file.NextRow(row)) {
        // The three lambdas share one rule: a cell the row does not have leaves the variable, and
        // so the previous row's value, alone.
        auto number = [&](size_t cell, int& value) {
            if (row.HasCell(cell)) value = row.GetLeadingNumber(cell);
        };
        auto flag = [&](size_t cell, bool& value) {
            if (row.HasCell(cell)) value = row.GetLeadingNumber(cell) != 0;
        };
        auto text = [&](size_t cell, std::string& value) {
            if (row.HasCell(cell)) value = row.GetText(cell);
        };
        // Even the id is carried. A row without cell 0 takes the last id and is turned away below
        // if that id is already stored.
        number(0, id);
        text(1, desc);
        flag(2, active);
        number(3, category);
        text(5, param2);
        number(6, originalPrice);
        flag(9, downloadable);
        number(10, priority);
        flag(11, best);
        flag(12, popular);
        number(13, sale);
        text(16, iosId);
        text(18, androidId);
        text(22, windowsId);
        // Skipped only after the cells have been read, so a row of this category still passes its
        // values down to the next one.
        if (category == kInAppModeWithoutCell) continue;
        std::vector<BonusDesc> goods;
        std::vector<std::string_view> entries = Entries(row, 4);
        // A first entry of -1 marks the whole cell as having no goods; whatever follows it is
        // ignored too.
        if (!entries.empty() && DataFile::ReadLeadingNumber(entries.front()) != -1) {
            // Only a report: the whole items are still taken. Seven entries give two goods and the
            // seventh is dropped.
            if (entries.size() % 3 != 0)
                row.LogDataError(kWhere, "cell 4: %zu entries are not whole kind;value;amount items", entries.size());
            for (size_t i = 0; i + 2 < entries.size(); i += 3) {
                // Each item is written kind;value;amount while BonusDesc takes the kind last, so
                // "2;10;5" becomes {10, 5, 2}.
                goods.push_back(BonusDesc{DataFile::ReadLeadingNumber(entries[i + 1]),
                                          DataFile::ReadLeadingNumber(entries[i + 2]),
                                          DataFile::ReadLeadingNumber(entries[i])});
            }
        }
        std::vector<std::string> pictures;
        for (std::string_view entry : Entries(row, 7)) pictures.emplace_back(entry);
        std::vector<std::string> bonusPictures;
        // The exact text "-1" stands for no bonus pictures. The picture list of cell 7 has no such
        // marker.
        if (row.GetCell(8) != "-1")
            for (std::string_view entry : Entries(row, 8)) bonusPictures.emplace_back(entry);
        // Tested before anything is allocated. The row's cells have been carried by now, so short
        // rows below a duplicate inherit from it.
        if (mmAllInApps.count(id)) {
            row.LogDataError(kWhere, "in-app offer %d is already defined; the first row stays", id);
            continue;
        }
        // The new offer goes into the full table only. GetInAppsDefinition does not see it until
        // one of the UnlockInApps methods has copied its pointer to the available set.
        mmAllInApps.emplace(
            id, new InAppDefinition(id, static_cast<InAppMode>(category), priority, WholeNumbers(row, 14), sale,
                                    std::move(goods), param2, originalPrice, std::string(), active, downloadable, best,
                                    popular, desc, std::move(pictures), std::move(bonusPictures), iosId, androidId,
                                    windowsId));
    }
}

// Looks in the available set, not in the full table, so an offer that is loaded but not unlocked
// is not found here.
InAppDefinition* Config::GetInAppsDefinition(int id) const { return FindOrNull(mmAvailableInApps, id); }

// Adds to the available set without clearing it, so calls for several villages build up. An offer
// already in the set is left as it is, because emplace ignores a known id.
void Config::UnlockInAppsForVillageID(int village) {
    for (const auto& entry : mmAllInApps) {
        const std::vector<int>& villages = entry.second->mvUnlockedInVillage;
        if (std::find(villages.begin(), villages.end(), village) != villages.end())
            mmAvailableInApps.emplace(entry.first, entry.second);
    }
}

// Rebuilds the available set from nothing: offers unlocked earlier disappear unless one of these
// villages has them, and an empty list leaves no offer available. Use the single-village method to
// extend the set instead.
void Config::UnlockInAppsForVillageIDs(const std::vector<int>& villages) {
    mmAvailableInApps.clear();
    for (const auto& entry : mmAllInApps) {
        for (int village : entry.second->mvUnlockedInVillage) {
            if (std::find(villages.begin(), villages.end(), village) != villages.end()) {
                // Both maps now hold the same pointer. The full table owns the object and the
                // available set only borrows it.
                mmAvailableInApps.emplace(entry.first, entry.second);
                break;
            }
        }
    }
}

// Only available offers count: an id that is unknown or not yet unlocked is passed over, even if
// the full table has it with the right category.
bool Config::ContainsIAPType(const std::vector<int>& ids, int mode) const {
    for (int id : ids) {
        const InAppDefinition* offer = GetInAppsDefinition(id);
        if (offer && offer->meCategory == mode) return true;
    }
    return false;
}

std::vector<int> Config::GetIAPBuildingColourGroups() const { return ColourGroupsOf(mmAllInApps); }

std::vector<int> Config::GetIAPCoatColourGroups() const { return ColourGroupsOf(mmAllInApps); }

void Config::LoadPromoDefinitions() {
    DataFile file("Config/promos.csv", CellRule::kCollapseRuns);
    LoadPromoDefinitions(file);
}

void Config::LoadPromoDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadPromoDefinitions";
    // Only the level is carried. The village has to stand in every row, so a row with village 3
    // and no level cell after one of level 5 is stored as village 3, level 5.
    int level = 0;
    DataRow row;
    while (file.NextRow(row)) {
        int village = 0;
        if (!row.GetWholeNumber(0, village, kWhere)) continue;
        if (row.HasCell(1) && !row.GetWholeNumber(1, level, kWhere)) continue;
        // The index operator creates the inner map when a village is first met. The reference is
        // what makes the emplace below reach the stored map and not a copy.
        std::map<int, InAppPromoDefinition*>& levels = mmPromos[village];
        if (levels.count(level)) continue;  // the first promotion of a village and level stays
        levels.emplace(level, new InAppPromoDefinition(village, level, WholeNumbers(row, 2), WholeNumbers(row, 3)));
    }
}

// Uses find at both steps because the index operator would add an empty village on a mere lookup
// and does not work in a const method. Null means either part of the pair is unknown.
InAppPromoDefinition* Config::GetPromoDefinitionForVillageAndLevel(int village, int level) const {
    auto byVillage = mmPromos.find(village);
    if (byVillage == mmPromos.end()) return nullptr;
    auto byLevel = byVillage->second.find(level);
    return byLevel == byVillage->second.end() ? nullptr : byLevel->second;
}

void Config::LoadToolsBoostersDefinitions() {
    DataFile file("Config/boosters.csv", CellRule::kCollapseRuns);
    LoadToolsBoostersDefinitions(file);
}

void Config::LoadToolsBoostersDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadToolsBoostersDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        // Nothing is carried in this table: the values start afresh in each row, and a row lacking
        // one of the required cells is skipped.
        int id = 0, currency = 0, price = 0;
        float weight = 0.f;
        if (!row.GetWholeNumber(0, id, kWhere) || !row.GetWholeNumber(2, currency, kWhere) ||
            !row.GetWholeNumber(3, price, kWhere) || !row.GetDecimalNumber(4, weight, kWhere) || !row.HasCell(5)) {
            // Number cells that cannot be read are logged by their getters, so this message is
            // only for rows that are too short.
            if (row.GetCellCount() < 6)
                row.LogDataError(kWhere, "a booster needs 6 cells, the row has %zu", row.GetCellCount());
            continue;
        }
        std::vector<std::string_view> entries = Entries(row, 1);
        std::map<int, int> tools;
        // An odd number of entries condemns the row before any pair is read: "3;1;5" stores
        // nothing. An empty cell counts as even and gives a booster without tools.
        bool whole = entries.size() % 2 == 0;
        for (size_t i = 0; whole && i + 1 < entries.size(); i += 2) {
            int tool = 0, count = 0;
            // The first pair that is not two whole numbers also ends the loop, since whole is part
            // of its condition.
            whole = DataFile::ReadWholeNumber(entries[i], tool) && DataFile::ReadWholeNumber(entries[i + 1], count);
            if (whole) tools.emplace(tool, count);  // the first pair of a tool wins
        }
        std::vector<int> villages;
        for (std::string_view entry : Entries(row, 5)) {
            int village = 0;
            // Once whole is false the entry is no longer read and a 0 is pushed; the list is then
            // thrown away with the row below.
            whole = whole && DataFile::ReadWholeNumber(entry, village);
            villages.push_back(village);
        }
        if (!whole) {
            row.LogDataError(kWhere, "the tools must be tool;count pairs and the villages whole numbers");
            continue;
        }
        // Both rejections come before the allocation, so a skipped row leaves no object to free.
        if (mmToolsBoosters.count(id)) {
            row.LogDataError(kWhere, "booster %d is already defined; the first row stays", id);
            continue;
        }
        mmToolsBoosters.emplace(id, new ToolsBoosterDefinition(id, static_cast<CurrencyType>(currency), price, weight,
                                                               std::move(tools), std::move(villages)));
    }
}

ToolsBoosterDefinition* Config::GetToolsBoosterDefinition(int id) const { return FindOrNull(mmToolsBoosters, id); }

std::vector<ToolsBoosterDefinition*> Config::GetToolsBoostersForVillage(int village) const {
    return GetToolsBoostersForVillages({village});
}

// A booster is listed once however many of the villages offer it, because the inner loop stops at
// its first match. The result is in id order and empty when no village is given.
std::vector<ToolsBoosterDefinition*> Config::GetToolsBoostersForVillages(const std::vector<int>& villages) const {
    std::vector<ToolsBoosterDefinition*> boosters;
    for (const auto& entry : mmToolsBoosters) {
        for (int village : villages) {
            if (entry.second->IsAvailableInVillage(village)) {
                boosters.push_back(entry.second);
                break;
            }
        }
    }
    return boosters;
}

// Puts each booster's current weight back to its base weight, undoing whatever changed it since
// loading.
void Config::ResetToolsBoostersProbabilities() {
    for (auto& entry : mmToolsBoosters) entry.second->mfCurrentWeight = entry.second->mfBaseWeight;
}

void Config::CleanupStore() {
    // The available set borrows its pointers from the full table, so it is emptied without
    // deleting; freeing through both maps would delete each unlocked offer twice.
    mmAvailableInApps.clear();
    for (auto& entry : mmAllInApps) delete entry.second;
    mmAllInApps.clear();
    // Promotions sit two levels deep, by village and then by level. The objects have to go before
    // clear, which destroys the inner maps but not what their pointers refer to.
    for (auto& village : mmPromos)
        for (auto& level : village.second) delete level.second;
    mmPromos.clear();
    for (auto& entry : mmToolsBoosters) delete entry.second;
    mmToolsBoosters.clear();
}
