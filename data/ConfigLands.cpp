// Lands, the spots of the kingdom map and the kingdom levels: three start-up tables.

#include <iterator>
#include <set>

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/MapLookup.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "kingdom/LandSpotDefinition.h"

namespace {

// A ";" list split at every ";" whose entries are whole numbers; -1 entries are dropped.
bool ReadStrictIdList(const DataRow& row, size_t cell, std::vector<int>& out, const char* where) {
    // Runs of ";" are not merged here, so an empty entry as in "3;;5" goes to the number check
    // instead of being dropped as ListEntries would do.
    std::vector<std::string_view> entries;
    DataFile::SplitFields(row.GetCell(cell), ';', false, entries);
    for (std::string_view entry : entries) {
        int id = 0;
        if (!DataFile::ReadWholeNumber(entry, id)) {
            std::string text(entry.substr(0, 40));
            row.LogDataError(where, "cell %zu: list entry \"%s\" is not a whole number", cell, text.c_str());
            // Ids read before the bad entry stay in out, so a caller has to throw the list away
            // when this returns false.
            return false;
        }
        if (id != -1) out.push_back(id);
    }
    return true;
}

}  // namespace

// Appends the cell's type;number;number groups to out. "2;1.5;3;7" gives one action of type 2 with
// parameters 1.5 and 3, then logs the leftover 7 and still returns true. False is kept for a
// complete group with an unreadable number.
bool Config::ReadLandActions(const DataRow& row, size_t cell, std::vector<ActionDesc>& out, const char* where) {
    std::string_view text = row.GetCell(cell);
    int whole = 0;
    // An empty cell, or one that is -1 as a whole, means no actions. Inside a longer list a -1
    // gets no such treatment: at the start of a group it becomes the action's type, unlike in
    // ForEachTriple.
    if (text.empty() || (DataFile::ReadWholeNumber(text, whole) && whole == -1)) return true;
    std::vector<std::string_view> entries;
    DataFile::SplitFields(text, ';', true, entries);
    std::vector<std::string_view> values;
    for (std::string_view entry : entries) {
        if (!entry.empty()) values.push_back(entry);
    }
    // The bound admits full groups only, so the three reads below stay in range. With 4 values the
    // loop ends at i = 3, since 5 is not below 4.
    for (size_t i = 0; i + 2 < values.size(); i += 3) {
        ActionDesc action;
        if (!DataFile::ReadWholeNumber(values[i], action.miType) ||
            !DataFile::ReadDecimalNumber(values[i + 1], action.mfParam1) ||
            !DataFile::ReadDecimalNumber(values[i + 2], action.mfParam2)) {
            row.LogDataError(where, "cell %zu: action %zu is not type;number;number", cell, i / 3);
            return false;
        }
        out.push_back(action);
    }
    if (values.size() % 3 != 0) {
        // The complete actions stay; the cut-short one is dropped.
        row.LogDataError(where, "cell %zu: the last action has %zu of its 3 entries", cell, values.size() % 3);
    }
    return true;
}

void Config::LoadLandDefinitions() {
    DataFile file("Config/land.csv", CellRule::kCollapseRuns);
    LoadLandDefinitions(file);
}

void Config::LoadLandDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadLandDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        int id = 0;
        if (!row.GetWholeNumber(0, id, kWhere)) continue;
        std::vector<ActionDesc> start, end;
        // Both lists are local and are discarded with the row on failure, so actions parsed before
        // a bad one never reach a land.
        if (!ReadLandActions(row, 2, start, kWhere) || !ReadLandActions(row, 3, end, kWhere)) continue;
        // Tested before the new below, so a repeated id leaves no record to free.
        if (mmLands.count(id)) {
            row.LogDataError(kWhere, "land %d is already defined; the first row stays", id);
            continue;
        }
        mmLands.emplace(id, new LandDefinition(id, row.GetText(1), std::move(start), std::move(end)));
    }
}

void Config::LoadLandSlotsDefinitions() {
    DataFile file("Config/land_slots.csv", CellRule::kKeepEmpty);
    LoadLandSlotsDefinitions(file);
}

void Config::LoadLandSlotsDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadLandSlotsDefinitions";
    static constexpr size_t kCells = 12;
    DataRow row;
    while (file.NextRow(row)) {
        // A row with an empty first cell is passed over silently, while a row that has an id but
        // too few cells is logged.
        if (row.GetCell(0).empty()) continue;
        // The reads below take cells 0 to 11 without asking HasCell, so the count has to be
        // settled first.
        if (row.GetCellCount() < kCells) {
            row.LogDataError(kWhere, "a spot needs %zu cells, the row has %zu", kCells, row.GetCellCount());
            continue;
        }
        int definitionId = 0, villageId = 0, spotId = 0, cellValue = 0, puzzlesNeeded = 0, previous = 0, dialog = 0,
            price = 0, passable = 0;
        std::vector<int> next, obstacles;
        // Cells are checked from left to right and the first bad one drops the row. No spot has
        // been created yet, so there is nothing to undo.
        if (!row.GetWholeNumber(0, definitionId, kWhere) || !row.GetWholeNumber(1, villageId, kWhere) ||
            !row.GetWholeNumber(2, spotId, kWhere) || !row.GetWholeNumber(3, cellValue, kWhere) ||
            !ReadStrictIdList(row, 4, next, kWhere) || !row.GetWholeNumber(6, puzzlesNeeded, kWhere) ||
            !ReadStrictIdList(row, 7, obstacles, kWhere) || !row.GetWholeNumber(8, previous, kWhere) ||
            !row.GetWholeNumber(9, dialog, kWhere) || !row.GetWholeNumber(10, price, kWhere) ||
            !row.GetWholeNumber(11, passable, kWhere)) {
            continue;
        }
        if (mmLandSpots.count(definitionId)) {
            row.LogDataError(kWhere, "spot definition %d is already defined; the first row stays", definitionId);
            continue;
        }
        // The next spots become a set and the obstacles stay a vector: "4;4;7" is stored as {4, 7}
        // in the former but keeps both fours, in order, in the latter.
        auto* spot = new LandSpotDefinition(definitionId, villageId, spotId, cellValue,
                                            std::set<int>(next.begin(), next.end()), row.GetText(5), puzzlesNeeded,
                                            std::move(obstacles), previous, dialog, price, passable != 0);
        // mmLandSpots owns the spot; the two maps after it point to the same object under its map
        // spot id and its village id.
        mmLandSpots.emplace(definitionId, spot);
        mmLandSpotsForSpot.emplace(spotId, spot);
        mmLandSpotsForVillage.emplace(villageId, spot);
    }
    // Paths are added in a second pass because a spot may name a previous spot that stands further
    // down the table.
    for (const auto& entry : mmLandSpots) {
        // The previous spot is looked up by definition id, but the path added to it is a map spot
        // id. A row with definition 5, spot 12 and previous 3 gives definition 3 a path to 12. A
        // previous id without a definition adds no path.
        LandSpotDefinition* from = GetLandSpotDefinition(entry.second->miPreviousSpot);
        if (from) from->AddPathToID(entry.second->miSpotID);
    }
}

void Config::LoadKingdomLevels() {
    DataFile file("Config/kingdom_levels.csv", CellRule::kCollapseRuns);
    LoadKingdomLevels(file);
}

void Config::LoadKingdomLevels(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadKingdomLevels";
    static constexpr size_t kCells = 5;
    DataRow row;
    while (file.NextRow(row)) {
        if (row.GetCell(0).empty()) continue;
        if (row.GetCellCount() < kCells) {
            row.LogDataError(kWhere, "a kingdom level needs %zu cells, the row has %zu", kCells, row.GetCellCount());
            continue;
        }
        int id = 0, threshold = 0;
        if (!row.GetWholeNumber(0, id, kWhere) || !row.GetWholeNumber(1, threshold, kWhere)) continue;
        std::vector<std::string_view> parts;
        // Splits at every ";", so "a;;b" gives three layers with an empty one in the middle and
        // later layers keep their positions.
        DataFile::SplitFields(row.GetCell(2), ';', false, parts);
        std::vector<std::string> layers(parts.begin(), parts.end());
        // Levels are keyed by threshold, not by id, because the lookup searches by threshold. Two
        // rows may share an id, but not a threshold.
        if (mmKingdomLevels.count(threshold)) {
            row.LogDataError(kWhere, "kingdom level threshold %d is already defined; the first row stays", threshold);
            continue;
        }
        mmKingdomLevels.emplace(threshold,
                                new KingdomLevelDefinition(id, threshold, layers, row.GetText(3), row.GetText(4)));
    }
}

LandDefinition* Config::GetLandDefinition(int landId) const { return FindOrNull(mmLands, landId); }

LandSpotDefinition* Config::GetLandSpotDefinition(int definitionId) const {
    return FindOrNull(mmLandSpots, definitionId);
}

LandSpotDefinition* Config::GetLandSpotDefinitionForSpot(int mapSpotId) const {
    return FindOrNull(mmLandSpotsForSpot, mapSpotId);
}

LandSpotDefinition* Config::GetLandSpotDefinitionForVillage(int villageId) const {
    return FindOrNull(mmLandSpotsForVillage, villageId);
}

// No value means that no spot belongs to the village. A spot whose name is empty gives an empty
// string instead, so callers can tell the two apart.
std::optional<std::string> Config::GetDefaultVillageNameKey(int villageId) const {
    const LandSpotDefinition* spot = GetLandSpotDefinitionForVillage(villageId);
    if (!spot) return std::nullopt;
    return spot->msDefaultVillageName;
}

// Picks the highest threshold that is not above the level. With thresholds 1, 5 and 10, level 7
// gives the entry for 5, level 10 the one for 10 and level 20 also the one for 10.
KingdomLevelDefinition* Config::GetKingdomLevelDefinitionForKingdomLevel(int level) const {
    if (mmKingdomLevels.empty()) return nullptr;
    auto above = mmKingdomLevels.upper_bound(level);
    // A level below every threshold, such as 0 in that example, gets the lowest entry. The test
    // for an empty map above is needed because begin() would then equal end() and could not be
    // read.
    if (above == mmKingdomLevels.begin()) return above->second;
    return std::prev(above)->second;
}

void Config::CleanupLandsAndKingdom() {
    // Both spot indexes are cleared without deleting, since their pointers are freed once, through
    // mmLandSpots.
    mmLandSpotsForSpot.clear();
    mmLandSpotsForVillage.clear();
    for (auto& entry : mmLandSpots) delete entry.second;
    mmLandSpots.clear();
    for (auto& entry : mmLands) delete entry.second;
    mmLands.clear();
    for (auto& entry : mmKingdomLevels) delete entry.second;
    mmKingdomLevels.clear();
}
