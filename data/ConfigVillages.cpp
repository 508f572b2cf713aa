// The villages ("Config/village.csv"), the presets a finished village draws from in endless mode
// ("Config/finished_villages.csv") and the entity counts each village offers ("Config/villages_def.csv").

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "data/FarmData.h"
#include "data/MapLookup.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/VillageDefinition.h"

namespace {

// The first two whole-number entries of a ";" list; entries that are no number are dropped.
void ReadBoardSize(const DataRow& row, size_t cell, int& columns, int& rows) {
    std::vector<std::string_view> parts;
    DataFile::SplitFields(row.GetCell(cell), ';', true, parts);
    // Counts numbers, not positions: "x;9;7" gives 9 columns and 7 rows. With a single number only
    // columns is set, and with none both outputs keep what the caller put there, so callers choose
    // the defaults beforehand.
    int found = 0;
    for (std::string_view part : parts) {
        int value = 0;
        if (!DataFile::ReadWholeNumber(part, value)) continue;
        if (found == 0) columns = value;
        if (found == 1) rows = value;
        if (++found == 2) return;
    }
}

// Whole-number entries of a ";" list; -1 and entries that are no number are dropped.
std::vector<int> ReadEntityList(const DataRow& row, size_t cell) {
    std::vector<std::string_view> parts;
    DataFile::SplitFields(row.GetCell(cell), ';', true, parts);
    std::vector<int> ids;
    for (std::string_view part : parts) {
        int value = 0;
        if (DataFile::ReadWholeNumber(part, value) && value != -1) ids.push_back(value);
    }
    return ids;
}

// Triples type;param1;param2; an entry of -1 where a triple would start is skipped alone. With
// `strict` the parameters must be numbers (false, logged, when one is not).
bool ReadVillageActions(const DataRow& row, size_t cell, bool strict, std::vector<ActionDesc>& out, const char* where) {
    std::vector<std::string_view> parts, values;
    DataFile::SplitFields(row.GetCell(cell), ';', true, parts);
    // Empty parts are removed before grouping, so stray separators do not shift the triples.
    for (std::string_view part : parts)
        if (!part.empty()) values.push_back(part);
    size_t i = 0;
    while (i < values.size()) {
        ActionDesc action;
        action.miType = DataFile::ReadLeadingNumber(values[i]);
        // The test is made only where a triple would start. "-1;3;-1;2" skips the first entry and
        // then reads type 3 with the parameters -1 and 2.
        if (action.miType == -1) {
            ++i;
            continue;
        }
        if (i + 2 >= values.size()) {
            row.LogDataError(where, "cell %zu: the last action has fewer than 3 entries; it is dropped", cell);
            // A cut-off last triple is no failure even in strict mode: the actions before it stay
            // in out and the caller goes on with the row.
            return true;
        }
        if (strict) {
            if (!DataFile::ReadDecimalNumber(values[i + 1], action.mfParam1) ||
                !DataFile::ReadDecimalNumber(values[i + 2], action.mfParam2)) {
                row.LogDataError(where, "cell %zu: action %zu has a parameter that is no number", cell, i / 3);
                // Actions already read remain in out, so a caller that gets false should not use
                // the list; LoadVillageDefinitions drops the whole row.
                return false;
            }
        } else {
            action.mfParam1 = DataFile::ReadLeadingDecimal(values[i + 1]);
            action.mfParam2 = DataFile::ReadLeadingDecimal(values[i + 2]);
        }
        out.push_back(action);
        i += 3;
    }
    return true;
}

// Pairs id;count, each adding the music id count times; a last id without a count adds nothing.
std::vector<MusicName> ReadMusic(const DataRow& row, size_t cell) {
    std::vector<std::string_view> parts, values;
    DataFile::SplitFields(row.GetCell(cell), ';', true, parts);
    for (std::string_view part : parts)
        if (!part.empty()) values.push_back(part);
    std::vector<MusicName> music;
    // "5;2;7;1" gives 5, 5, 7. Requiring i + 1 to be in range is what drops a last id without a
    // count.
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        const int id = DataFile::ReadLeadingNumber(values[i]);
        // A count is how often the id repeats in a playlist of a few entries; a huge one is a
        // broken cell, not a reason to fill memory.
        const int count = std::min(DataFile::ReadLeadingNumber(values[i + 1]), 1000);
        // A count of zero or below adds nothing, since the loop does not start.
        for (int n = 0; n < count; ++n) music.push_back(static_cast<MusicName>(id));
    }
    return music;
}

}  // namespace

// Steps through a row with a position the caller keeps. At the end it returns false and changes
// neither out nor position, so further calls are harmless and a default placed in out survives.
bool NextValue(const std::vector<std::string>& cells, size_t& position, std::string& out) {
    if (position >= cells.size()) return false;
    out = cells[position++];
    return true;
}

void Config::LoadVillageDefinitions() {
    DataFile file("Config/village.csv", CellRule::kCollapseRuns);
    LoadVillageDefinitions(file);
}

void Config::LoadVillageDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadVillageDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        // Rows of this table do not inherit from the row above: a missing cell takes the fallback
        // given at the call, and these differ from cell to cell.
        auto number = [&](size_t cell, int fallback) {
            return row.HasCell(cell) ? row.GetLeadingNumber(cell) : fallback;
        };
        const int id = number(0, -1);
        int landId = -1, startLevel = 0;
        // The land id and the start level are the strict numbers here. If the cell is missing the
        // default stands, but if it is present and unreadable the row is skipped.
        if ((row.HasCell(1) && !row.GetWholeNumber(1, landId, kWhere)) ||
            (row.HasCell(38) && !row.GetWholeNumber(38, startLevel, kWhere))) {
            continue;
        }
        // Every test that can reject the row is made before the first allocation below, so a
        // skipped village leaves nothing to free.
        std::vector<ActionDesc> initialActions, endActions;
        // The result is ignored because without strict the function returns true on every path.
        ReadVillageActions(row, 35, false, initialActions, kWhere);
        if (!ReadVillageActions(row, 36, true, endActions, kWhere)) continue;
        if (mmVillages.count(id)) {
            row.LogDataError(kWhere, "village %d is already defined; the first row stays", id);
            continue;
        }
        auto* farm = new FarmData();
        farm->miPresetID = number(5, -1);
        // Cells 9 to 12, one per season.
        for (size_t s = 0; s < 4; ++s) farm->miSeasonLength[s] = number(9 + s, -1);
        farm->miEnterPrice = number(17, -1);
        farm->miSaveFieldsPrice = number(31, 0);
        // If the cell has fewer than two numbers, FarmData's own initial size remains. The
        // finished-village loader sets -1 beforehand instead.
        ReadBoardSize(row, 34, farm->miColumns, farm->miRows);
        auto* mine = new MineData();
        mine->miPresetID = number(6, -1);
        mine->miMoves = number(8, -1);
        mine->miTutorialValue = number(18, -1);
        mine->miEnterPrice = number(24, 0);
        // Cells 25 to 28, one per tier, with 0 where the row ends early.
        for (size_t t = 0; t < 4; ++t) mine->miTierLength[t] = number(25 + t, 0);
        mine->miChangeTierPrice = number(29, 0);
        mine->miMoreMovesPrice = number(30, 0);
        auto* sea = new SeaData();
        sea->miPresetID = number(7, -1);
        sea->miShipSlots = number(13, -1);
        sea->miIslandSlots = number(14, -1);
        // A single cell sets both entries of the range, so they start out equal.
        sea->miShipRange[0] = sea->miShipRange[1] = number(23, -1);
        sea->miSaveSeaPrice = number(32, 0);
        sea->SetupActiveShip(1);
        // The cells are not passed in file order, and many arguments are plain ints, so a swap
        // would go unnoticed by the compiler. A row without cell 4 uses "Village_1.xml".
        auto* village = new VillageDefinition(
            id, landId, row.GetText(2), row.HasCell(4) ? row.GetText(4) : std::string("Village_1.xml"),
            static_cast<CurrencyType>(number(19, -1)), number(20, -1), number(21, -1), number(22, 1),
            ReadEntityList(row, 15), ReadEntityList(row, 16), number(33, 0), initialActions, endActions,
            ReadMusic(row, 37), startLevel);
        // The village is in the map before the next two calls, so GetVillageDefinition already
        // finds it while they run. Its boards are handed over before RunAtStartUnlock.
        mmVillages.emplace(id, village);
        village->InitializeBoardDefinitions(farm, mine, sea);
        village->RunAtStartUnlock();
    }
}

void Config::LoadFinishedVillageBoardDefinitions() {
    DataFile file("Config/finished_villages.csv", CellRule::kCollapseRuns);
    LoadFinishedVillageBoardDefinitions(file);
}

void Config::LoadFinishedVillageBoardDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadFinishedVillageBoardDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        auto number = [&](size_t cell, int fallback) {
            return row.HasCell(cell) ? row.GetLeadingNumber(cell) : fallback;
        };
        const int id = row.GetLeadingNumber(0);
        // The id is checked before the five objects below are allocated, so a repeated preset has
        // nothing to clean up.
        if (mmEndlessCollections.count(id)) {
            row.LogDataError(kWhere, "endless preset %d is already defined; the first row stays", id);
            continue;
        }
        auto* farm = new FarmData();
        farm->miPresetID = number(2, -1);
        // Set first because ReadBoardSize leaves alone what it does not find: a cell with one
        // number gives columns from the file and rows of -1.
        farm->miColumns = farm->miRows = -1;
        ReadBoardSize(row, 5, farm->miColumns, farm->miRows);
        for (size_t s = 0; s < 4; ++s) farm->miSeasonLength[s] = number(6 + s, -1);
        farm->miEnterPrice = number(10, -1);
        farm->miSaveFieldsPrice = number(11, -1);
        auto* mine = new MineData();
        mine->miPresetID = number(3, -1);
        mine->miMoves = number(12, -1);
        mine->miTutorialValue = number(13, -1);
        mine->miEnterPrice = number(14, -1);
        // Cells 15 to 18. Missing numbers here become -1, where LoadVillageDefinitions uses 0 for
        // the same mine fields.
        for (size_t t = 0; t < 4; ++t) mine->miTierLength[t] = number(15 + t, -1);
        mine->miChangeTierPrice = number(19, -1);
        mine->miMoreMovesPrice = number(20, -1);
        auto* sea = new SeaData();
        sea->miPresetID = number(4, -1);
        sea->miShipSlots = number(21, -1);
        sea->miIslandSlots = number(22, -1);
        sea->miShipRange[0] = sea->miShipRange[1] = number(23, -1);
        sea->miSaveSeaPrice = number(24, -1);
        sea->SetupActiveShip(1);
        auto* header = new EndlessPresetHeader();
        header->mbFirstTime = number(25, 0) != 0;
        header->miTier = number(26, -1);
        // Without cell 27 the header keeps the name it was constructed with.
        if (row.HasCell(27)) header->msAnalyticsName = row.GetText(27);
        header->miDialogID = number(28, -1);
        mmEndlessCollections.emplace(id, new EndlessDataCollection(id, number(1, -1), header, farm, mine, sea));
    }
}

void Config::LoadVillageEntityDefinitions() {
    DataFile file("Config/villages_def.csv", CellRule::kCollapseRuns);
    LoadVillageEntityDefinitions(file);
}

// Needs the entities and the villages to be loaded already. Rows and cells that refer to one not
// yet known are passed over without a message, so calling it too early has no effect.
void Config::LoadVillageEntityDefinitions(DataFile& file) {
    DataRow row;
    while (file.NextRow(row)) {
        if (row.GetCellCount() < 4) continue;
        const int entity = row.GetLeadingNumber(0);
        if (!GetEntityDefinition(entity)) continue;
        // The column decides the village: cell 3 belongs to village 1, cell 4 to village 2, and so
        // on to the end of the row. Cells 1 and 2 are not used, which is why a row needs at least
        // 4 cells to matter.
        for (size_t cell = 3; cell < row.GetCellCount(); ++cell) {
            const int count = row.GetLeadingNumber(cell);
            // A zero is not passed on, so it leaves the village's count for this entity unset
            // rather than setting it to 0.
            if (count == 0) continue;
            if (VillageDefinition* village = GetVillageDefinition(static_cast<int>(cell) - 2))
                village->SetEntityAvailabilityCount(entity, count);
        }
    }
}

VillageDefinition* Config::GetVillageDefinition(int id) const { return FindOrNull(mmVillages, id); }

// Scans all presets, since they are keyed by their own id and several can belong to one village.
// The result is in preset id order and empty when there are none.
std::vector<EndlessDataCollection*> Config::GetEndlessDataCollectionsForVillage(int village) const {
    std::vector<EndlessDataCollection*> collections;
    for (const auto& entry : mmEndlessCollections)
        if (entry.second->miVillageID == village) collections.push_back(entry.second);
    return collections;
}

EndlessDataCollection* Config::GetEndlessDataCollectionByID(int id) const {
    return FindOrNull(mmEndlessCollections, id);
}

void Config::PrepareResourceMapsForVillages() {
    for (auto& entry : mmVillages) entry.second->PrepareResourceMap();
}

// The old villages have to go first: the loader keeps the first definition of an id, so they would
// win over the new rows. Village pointers obtained earlier are invalid afterwards, and the
// resource maps are prepared again because the objects are new.
void Config::ReloadVillageDefinitions() {
    CleanupVillages();
    LoadVillageDefinitions();
    PrepareResourceMapsForVillages();
}

// Clearing after the deletes keeps GetVillageDefinition from handing out a dead pointer between
// cleanup and the next load.
void Config::CleanupVillages() {
    for (auto& entry : mmVillages) delete entry.second;
    mmVillages.clear();
}

// Separate from CleanupVillages: presets are matched to their village by number, in miVillageID,
// so reloading the villages does not require reloading these.
void Config::CleanupEndlessCollections() {
    for (auto& entry : mmEndlessCollections) delete entry.second;
    mmEndlessCollections.clear();
}
