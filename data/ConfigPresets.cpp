// Board presets ("Config/farm.csv", "Config/mine.csv", "Config/sea.csv") and the tutorial boards'
// scripted tile columns ("Config/tutorial_puzzle.csv").

#include "board/ConnectionInfo.h"
#include "board/PuzzleInfo.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/MapLookup.h"
#include "data/PuzzleDefinition.h"
#include "data/PuzzleTutorialDefinition.h"

namespace {

// Makes a deep copy: each entry is a new PuzzleInfo, so changing it leaves the stored preset
// alone. The copies are not filed in mmPuzzleInfoForGroup, so CleanupPresets does not free them
// and they are left to the caller. An unknown id gives an empty preset.
PuzzlePreset CopyPreset(const std::map<int, PuzzlePreset>& presets, int id) {
    PuzzlePreset copies;
    auto found = presets.find(id);
    if (found == presets.end()) return copies;
    for (const PuzzleInfo* entry : found->second) copies.insert(new PuzzleInfo(*entry));
    return copies;
}

}  // namespace

void Config::LoadFarmPresets() {
    DataFile file("Config/farm.csv", CellRule::kCollapseRuns);
    LoadFarmPresets(file);
}

void Config::LoadFarmPresets(DataFile& file) { LoadPresetFile(file, kBoardModeField); }

void Config::LoadMinePresets() {
    DataFile file("Config/mine.csv", CellRule::kCollapseRuns);
    LoadMinePresets(file);
}

void Config::LoadMinePresets(DataFile& file) { LoadPresetFile(file, kBoardModeMine); }

void Config::LoadSeaPresets() {
    DataFile file("Config/sea.csv", CellRule::kCollapseRuns);
    LoadSeaPresets(file);
}

void Config::LoadSeaPresets(DataFile& file) { LoadPresetFile(file, kBoardModeSea); }

// One loader serves all three boards; the mode selects the target map, the name used in messages
// and the number of season cells. Tile kinds and groups must be loaded first, since rows whose
// tile has neither are dropped.
void Config::LoadPresetFile(DataFile& file, BoardMode mode) {
    const char* where = mode == kBoardModeField  ? "Config::LoadFarmPresets"
                        : mode == kBoardModeMine ? "Config::LoadMinePresets"
                                                 : "Config::LoadSeaPresets";
    std::map<int, PuzzlePreset>& presets = mode == kBoardModeField  ? mmFarmPresets
                                           : mode == kBoardModeMine ? mmMinePresets
                                                                    : mmSeaPresets;
    const int seasons = mode == kBoardModeSea ? 1 : 4;
    DataRow row;
    while (file.NextRow(row)) {
        const int presetId = row.GetLeadingNumber(0);
        PUZZLE_ID tile = 0;
        // Field rows take the tile as a leading number, while mine and sea rows need a whole
        // number and are skipped without one. A row lacking the cell goes through the lenient read
        // in any mode.
        if (mode == kBoardModeField || !row.HasCell(1)) {
            tile = row.GetLeadingNumber(1);
        } else if (!row.GetWholeNumber(1, tile, where)) {
            continue;
        }
        // A sea row fills just the first slot, so the other three stay 0. In the other modes all
        // four are overwritten: a row with 0.2 and 0.3 in cells 3 and 4 and nothing after them
        // gives {0.2, 0.3, -1, -1}.
        float probabilities[4] = {-1.f, 0.f, 0.f, 0.f};
        bool complete = true;
        for (int season = 0; season < seasons && complete; ++season) {
            const size_t cell = 3 + static_cast<size_t>(season);
            if (!row.HasCell(cell)) {
                probabilities[season] = -1.f;
            } else {
                complete = row.GetDecimalNumber(cell, probabilities[season], where);
            }
        }
        if (!complete) continue;
        const PuzzleDefinition* kind = GetGlobalPuzzleDefinition(tile);
        const PuzzleGroup* group = kind ? GetPuzzleGroupByID(kind->GetGroup()) : nullptr;
        if (!group) {
            // A preset naming a tile the tile table lacks would give a board without that line.
            row.LogDataError(where, "tile %d of preset %d has no tile kind or group", tile, presetId);
            continue;
        }
        // The subscript creates the preset when its id is new, so it comes after the checks;
        // otherwise a rejected row could leave an empty preset behind.
        PuzzlePreset& preset = presets[presetId];
        // One row brings in the whole group of its tile. If tile 12 is in a group with 13 and 14,
        // three entries are made with the row's probabilities, and only the one for 12 is active.
        // The other values come from each member's own kind.
        for (PUZZLE_ID member : group->GetPuzzles()) {
            const PuzzleDefinition* memberKind = GetGlobalPuzzleDefinition(member);
            if (!memberKind) continue;
            auto* entry = new PuzzleInfo();
            entry->miPuzzleID = member;
            entry->miGroupID = memberKind->GetGroup();
            for (int season = 0; season < 4; ++season) entry->mfProbability[season] = probabilities[season];
            entry->miMinGroup = memberKind->GetMinGroup();
            entry->miFreeCollections = memberKind->GetFreeCollections();
            entry->mfJumpProbability = memberKind->GetJumpProbability();
            entry->miGold = memberKind->GetGold();
            if (const ConnectionInfo* connections = memberKind->GetConnectionInfo()) {
                entry->msPuzzleConnections = connections->GetPuzzleConnections();
                entry->msGroupConnections = connections->GetGroupConnections();
            }
            entry->mbActive = member == tile;
            // This map holds every stored entry and is the one cleanup deletes through; the preset
            // shares the pointer. An entry left out here would never be freed.
            mmPuzzleInfoForGroup.emplace(entry->miGroupID, entry);
            preset.insert(entry);
        }
    }
}

PuzzlePreset Config::GetFarmBoardPresetByID(int id) const { return CopyPreset(mmFarmPresets, id); }
PuzzlePreset Config::GetMineBoardPresetByID(int id) const { return CopyPreset(mmMinePresets, id); }
PuzzlePreset Config::GetSeaBoardPresetByID(int id) const { return CopyPreset(mmSeaPresets, id); }

// Returns the stored entries themselves, gathered from the farm, mine and sea presets alike, not
// copies as the preset getters do. Callers must not delete them or use them after CleanupPresets.
PuzzlePreset Config::GetPuzzleInfoForGroup(int group) const {
    PuzzlePreset entries;
    auto range = mmPuzzleInfoForGroup.equal_range(group);
    for (auto it = range.first; it != range.second; ++it) entries.insert(it->second);
    return entries;
}

void Config::CleanupPresets() {
    // Each entry is deleted once, through the group map. The three preset maps hold the same
    // pointers and are only cleared.
    for (auto& entry : mmPuzzleInfoForGroup) delete entry.second;
    mmPuzzleInfoForGroup.clear();
    mmFarmPresets.clear();
    mmMinePresets.clear();
    mmSeaPresets.clear();
}

void Config::LoadTutorialPuzzles() {
    DataFile file("Config/tutorial_puzzle.csv", CellRule::kKeepEmpty);
    LoadTutorialPuzzles(file);
}

// Rows with the same id add up: each one is pushed onto the definition in file order, so the order
// of the rows matters.
void Config::LoadTutorialPuzzles(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadTutorialPuzzles";
    DataRow row;
    while (file.NextRow(row)) {
        int id = 0;
        if (!row.GetWholeNumber(0, id, kWhere)) continue;
        std::array<int, PuzzleTutorialDefinition::kColumns> values;
        // -1 stands for a column without a value, and it stays wherever the cell is empty or
        // missing.
        values.fill(-1);
        bool complete = true;
        for (size_t column = 0; column < values.size() && complete; ++column) {
            // A row cut short leaves its missing columns empty, as an empty cell does.
            if (row.GetCell(column + 1).empty()) continue;
            // Cell 0 holds the id, so column 0 is read from cell 1. One unreadable column drops
            // the whole row.
            complete = row.GetWholeNumber(column + 1, values[column], kWhere);
        }
        if (!complete) continue;
        // The definition is looked up or created only after the row has been read in full, so an
        // id whose rows are all unreadable gets no definition and the getter returns null for it.
        auto found = mmTutorialPuzzles.find(id);
        if (found == mmTutorialPuzzles.end())
            found = mmTutorialPuzzles.emplace(id, new PuzzleTutorialDefinition(id)).first;
        found->second->pushRow(values);
    }
}

PuzzleTutorialDefinition* Config::GetPuzzleTutorialDefinition(int id) const {
    return FindOrNull(mmTutorialPuzzles, id);
}

void Config::CleanupTutorialPuzzles() {
    for (auto& entry : mmTutorialPuzzles) delete entry.second;
    mmTutorialPuzzles.clear();
}
