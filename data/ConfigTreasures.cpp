// Chests, treasures and collections: three start-up tables looked up by id and by the pair
// (chest level, board mode).

#include <algorithm>

#include "board/PuzzleInfo.h"
#include "challenges/CollectionDefinition.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/MapLookup.h"
#include "data/TreasureDefinition.h"

namespace {

// Reads the first `count` cells of a row as whole numbers; false (logged) when one is missing or
// is no number.
bool ReadWholeCells(const DataRow& row, std::initializer_list<size_t> cells, int* out, const char* where) {
    // Results are packed in the order of the list, not by cell number: with {0, 1, 2, 3, 7, 8},
    // cell 7 lands in out[4] and cell 8 in out[5]. The caller's array must have room for as many
    // values as cells are listed, and on failure it may be partly filled.
    size_t i = 0;
    for (size_t cell : cells) {
        if (!row.GetWholeNumber(cell, out[i++], where)) return false;
    }
    return true;
}

template <typename Record>
std::set<Record*, ByCreation> ListedUnder(const std::multimap<std::pair<int, int>, Record*>& index, int chestLevel,
                                          BoardMode mode) {
    std::set<Record*, ByCreation> records;
    // The index keys hold the board mode as an int, so the same cast is needed here as when the
    // records were added. A pair without records gives an empty range and therefore an empty set.
    auto range = index.equal_range({chestLevel, static_cast<int>(mode)});
    for (auto it = range.first; it != range.second; ++it) records.insert(it->second);
    return records;
}

}  // namespace

void Config::LoadChestsDefinitions() {
    DataFile file("Config/chests.csv", CellRule::kCollapseRuns);
    LoadChestsDefinitions(file);
}

void Config::LoadChestsDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadChestsDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        // A row with an empty first cell is passed over quietly; without this test ReadWholeCells
        // would log it as a data error.
        if (row.GetCell(0).empty()) continue;
        int v[5] = {};
        if (!ReadWholeCells(row, {0, 1, 2, 3, 4}, v, kWhere)) continue;
        auto* chest = new ChestDefinition(v[0], v[1], static_cast<BoardMode>(v[2]), v[3], v[4]);
        // A repeated id keeps the first chest in the id map; the new one is still listed under its
        // pair, so every chest is owned by the list of all rows.
        mvChestRecords.push_back(chest);
        mmChests.emplace(chest->miID, chest);
        // A multimap, because many chests can share one level and mode; GetChestDefinitions
        // collects them all.
        mmChestsForLevel.emplace(std::make_pair(chest->miChestLevel, static_cast<int>(chest->meBoardMode)), chest);
    }
}

void Config::LoadTreasuresDefinitions() {
    DataFile file("Config/treasures.csv", CellRule::kCollapseRuns);
    LoadTreasuresDefinitions(file);
}

void Config::LoadTreasuresDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadTreasuresDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        if (row.GetCell(0).empty()) continue;
        int v[6] = {};
        float chance = 0.f;
        // All cells are read before the object is created, so a row with a broken number leaves
        // nothing in any of the three containers.
        if (!ReadWholeCells(row, {0, 1, 2, 3, 4, 5}, v, kWhere) || !row.GetDecimalNumber(6, chance, kWhere)) continue;
        auto* treasure = new TreasureDefinition(v[0], v[1], static_cast<BoardMode>(v[2]), static_cast<RewardType>(v[3]),
                                                v[4], v[5], chance);
        // The record list owns every treasure, while the id map and the pair index only borrow. A
        // row that repeats an id is still listed under its pair, though a lookup by id keeps
        // finding the first.
        mvTreasureRecords.push_back(treasure);
        mmTreasures.emplace(treasure->miID, treasure);
        mmTreasuresForLevel.emplace(std::make_pair(treasure->miChestLevel, static_cast<int>(treasure->meBoardMode)),
                                    treasure);
    }
}

void Config::LoadCollections() {
    DataFile file("Config/collections.csv", CellRule::kCollapseRuns);
    LoadCollections(file);
}

void Config::LoadCollections(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadCollections";
    DataRow row;
    while (file.NextRow(row)) {
        if (row.GetCell(0).empty()) continue;
        int v[6] = {};
        int stacked = 0;
        float amount = 0.f;
        // Cells 4, 5 and 6 are left out of the list because they hold a text, the pictures and the
        // z orders, which are read separately below.
        if (!ReadWholeCells(row, {0, 1, 2, 3, 7, 8}, v, kWhere) || !row.GetDecimalNumber(9, amount, kWhere) ||
            !row.GetWholeNumber(10, stacked, kWhere)) {
            continue;
        }
        std::vector<std::string_view> parts;
        DataFile::SplitFields(row.GetCell(5), ';', true, parts);
        std::vector<std::string> pictures;
        for (std::string_view part : parts)
            if (!part.empty()) pictures.emplace_back(part);
        DataFile::SplitFields(row.GetCell(6), ';', true, parts);
        std::vector<int> zOrders;
        for (std::string_view part : parts) {
            int z = 0;
            // Entries that are no number are dropped, so "1;x;3" gives 1 and 3. The pictures are
            // filtered on their own and the two lengths are not compared.
            if (DataFile::ReadWholeNumber(part, z)) zOrders.push_back(z);
        }
        // The indexes of v follow the list passed to ReadWholeCells: v[4] is cell 7, the reward
        // type, and v[5] is cell 8. Any number but 0 in cell 10 turns the last flag on.
        auto* collection = new CollectionDefinition(v[0], v[1], static_cast<BoardMode>(v[2]), v[3], row.GetText(4),
                                                    std::move(pictures), std::move(zOrders),
                                                    static_cast<RewardType>(v[4]), v[5], amount, stacked != 0);
        // This list owns the collections, including those whose id repeats an earlier one.
        mvMuseumCollections.push_back(collection);
        mmCollections.emplace(collection->miID, collection);
        mmCollectionsForLevel.emplace(
            std::make_pair(collection->miChestLevel, static_cast<int>(collection->meBoardMode)), collection);
    }
    // Sorted once, after the last row. The maps hold pointers, so moving entries within the vector
    // does not disturb them. std::sort is not stable: collections with equal miOrder may end up in
    // either order.
    std::sort(mvMuseumCollections.begin(), mvMuseumCollections.end(),
              [](const CollectionDefinition* a, const CollectionDefinition* b) { return a->miOrder < b->miOrder; });
}

ChestDefinition* Config::GetChestDefinition(int id) const { return FindOrNull(mmChests, id); }

// Builds a new set on each call, but the chests in it still belong to Config and are gone after
// the cleanup.
std::set<ChestDefinition*, ByCreation> Config::GetChestDefinitions(int chestLevel, BoardMode mode) const {
    return ListedUnder(mmChestsForLevel, chestLevel, mode);
}

TreasureDefinition* Config::GetTreasureDefinition(int id) const { return FindOrNull(mmTreasures, id); }

std::set<TreasureDefinition*, ByCreation> Config::GetTreasureDefinitions(int chestLevel, BoardMode mode) const {
    return ListedUnder(mmTreasuresForLevel, chestLevel, mode);
}

CollectionDefinition* Config::GetCollectionDefinition(int id) const { return FindOrNull(mmCollections, id); }

std::set<CollectionDefinition*, ByCreation> Config::GetCollectionDefinitions(int chestLevel, BoardMode mode) const {
    return ListedUnder(mmCollectionsForLevel, chestLevel, mode);
}

// Ids come from the map, so they are in ascending order and each appears once even if the table
// repeats it.
std::vector<int> Config::GetCollectionsIDs() const {
    std::vector<int> ids;
    ids.reserve(mmCollections.size());
    for (const auto& entry : mmCollections) ids.push_back(entry.first);
    return ids;
}

// Starts from the base chance, not from mfCurrentChance, so earlier changes to the current chances
// have no effect on a new preset. Going through the id map means a repeated id contributes only
// its first row.
TreasurePreset Config::GetTreasurePreset() const {
    TreasurePreset preset;
    for (const auto& entry : mmTreasures) {
        // Config keeps no pointer to these heap objects; they are reachable only through the
        // returned preset.
        auto* info = new TreasureDynamicInfo();
        info->miTreasureID = entry.first;
        info->mfChance = entry.second->mfBaseChance;
        preset.insert(info);
    }
    return preset;
}

// Walks the record list rather than the id map, because treasures with a repeated id are missing
// from the map but can still be returned by GetTreasureDefinitions.
void Config::ResetTreasuresProbabilities() {
    for (TreasureDefinition* treasure : mvTreasureRecords) treasure->mfCurrentChance = treasure->mfBaseChance;
}

// Objects are deleted only through the record lists: the id maps lack the rows with repeated ids,
// and the pair indexes name the same objects again. The maps are emptied first so that they never
// hold deleted pointers.
void Config::CleanupChestsTreasuresAndCollections() {
    mmChests.clear();
    mmChestsForLevel.clear();
    for (ChestDefinition* chest : mvChestRecords) delete chest;
    mvChestRecords.clear();
    mmTreasures.clear();
    mmTreasuresForLevel.clear();
    for (TreasureDefinition* treasure : mvTreasureRecords) delete treasure;
    mvTreasureRecords.clear();
    mmCollections.clear();
    mmCollectionsForLevel.clear();
    // The sorted museum list doubles as the owner of the collections, so it takes the part the
    // record lists play for chests and treasures.
    for (CollectionDefinition* collection : mvMuseumCollections) delete collection;
    mvMuseumCollections.clear();
}
