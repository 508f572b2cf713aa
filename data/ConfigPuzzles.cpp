// Tile kinds ("Config/puzzle_def.csv"), mine morphers ("Config/minerals.csv") and tile lights
// ("Config/lights.csv"), with the lookups that answer straight from their maps.

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/LightInfo.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "profile/Settings.h"

namespace {

// Builds the tile, mine morpher and light tables from their data files and answers lookups on
// them. The tile load clears the old kinds, turns rows into records one by one, then makes two
// passes that need the full set: sorting the almanac lists and linking unlocked kinds back to
// their unlockers. The id maps own the records through raw pointers, while the flat vectors and
// almanac lists borrow them, so insertion and cleanup must keep them in step.
const char* const kPuzzleFile = "Config/puzzle_def.csv";
const char* const kWhere = "NewLoadPuzzleDefinitions";

// The range check keeps one huge id from sizing the vector. Gaps are filled with null: adding id
// 7, if in range, to a vector of size 3 grows it to 8 and leaves slots 3 to 6 null.
template <class T>
void IndexById(std::vector<T*>& flat, int id, T* entry, int range) {
    if (id < 0 || id >= range) return;
    if (static_cast<size_t>(id) >= flat.size()) flat.resize(static_cast<size_t>(id) + 1, nullptr);
    flat[static_cast<size_t>(id)] = entry;
}

// Ids in the flat range are found by index (the map holds them too), others in the map.
template <class T, class Map>
T* FindById(const std::vector<T*>& flat, const Map& map, int id, int range) {
    // For an id inside the range the map is not asked, so an entry put in the map without
    // IndexById under the same range would look absent here. An id past the vector's end and a
    // null slot both mean that nothing is loaded under it.
    if (id >= 0 && id < range) return static_cast<size_t>(id) < flat.size() ? flat[static_cast<size_t>(id)] : nullptr;
    auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

std::vector<std::string_view> ListOf(const DataRow& row, size_t cell) {
    std::vector<std::string_view> entries;
    DataFile::SplitFields(row.GetCell(cell), ';', true, entries);
    return entries;
}

}  // namespace

void Config::NewLoadPuzzleDefinitions() {
    DataFile file(kPuzzleFile, CellRule::kCollapseRuns);
    NewLoadPuzzleDefinitions(file);
}

void Config::NewLoadPuzzleDefinitions(DataFile& file) {
    // The cleanup before a per-game load has already deleted the records of the previous one.
    CleanupPuzzleDefinitions();
    DataRow row;
    while (file.NextRow(row)) ParseSinglePuzzleDefinition(row);

    // Kinds that PuzzleSort ranks as equal keep their order in the file.
    for (auto& entry : mmAlmanacPuzzles) std::stable_sort(entry.second.begin(), entry.second.end(), PuzzleSort);
    // A kind may unlock one defined on a later row, so the back links wait for the last row. A
    // target of 0 means none, and a target without a definition is passed over silently.
    for (auto& entry : mmPuzzleDefinitions) {
        PUZZLE_ID target = entry.second->miUnlocksPuzzle;
        if (target == 0) continue;
        if (PuzzleDefinition* unlocked = GetGlobalPuzzleDefinition(target)) unlocked->AddUnlockedBy(entry.first);
    }
}

// Reads one row by cell position; a short row leaves the later fields at their defaults, because
// each cell is tested with has() first. The record belongs to this method until the map takes it
// at the end.
void Config::ParseSinglePuzzleDefinition(const DataRow& row) {
    auto* kind = new PuzzleDefinition();
    const size_t cells = row.GetCellCount();
    auto has = [&](size_t cell) { return cell < cells; };
    // A malformed whole-number cell is reported and leaves the field at its default.
    auto whole = [&](size_t cell, int fallback) {
        int value = fallback;
        row.GetWholeNumber(cell, value, kWhere);
        return value;
    };

    if (has(0)) kind->SetPuzzleID(row.GetLeadingNumber(0));
    if (has(1)) kind->meBoardMode = static_cast<BoardMode>(row.GetLeadingNumber(1));
    if (has(2)) {
        kind->miGroup = row.GetLeadingNumber(2);
        // The reference is the map's own slot, which operator[] creates as null for a new group,
        // so assigning to it stores the group in the map. The id from cell 0 must be set by now,
        // since that is what the group receives.
        PuzzleGroup*& group = mmPuzzleGroups[kind->miGroup];
        if (!group) {
            group = new PuzzleGroup(kind->miGroup);
            IndexById(mvPuzzleGroupsById, kind->miGroup, group, kFlatIdRange);
        }
        group->AddPuzzleToGroup(kind->miId);
    }
    if (has(3)) kind->miType = row.GetLeadingNumber(3);
    if (has(4)) kind->msName = row.GetText(4);
    if (has(5)) kind->msPng = row.GetText(5);
    if (has(6)) kind->mbSeasonalGraphics = whole(6, 0) != 0;
    if (has(7)) {
        bool first = true;
        for (std::string_view entry : ListOf(row, 7)) {
            int sound = DataFile::ReadLeadingNumber(entry);
            // Entries of -1 do not use up the first place: "-1;12;15" gives 12 as the main sound
            // and 15 as a background sound.
            if (sound == -1) continue;
            if (first)
                kind->meSound = static_cast<SoundName>(sound);
            else
                kind->AddBackgroundSoundName(static_cast<SoundName>(sound));
            first = false;
        }
    }
    if (has(8) && row.GetLeadingNumber(8) != -1) {
        for (std::string_view entry : ListOf(row, 8)) kind->mvParticles.emplace_back(entry);
        kind->mbHasParticles = true;
    }
    if (has(9)) {
        for (std::string_view entry : ListOf(row, 9)) {
            int group = 0;
            // An entry that is no number is logged and dropped alone; the others of the list still
            // connect. -1 stands for no connection and passes without a message.
            if (!DataFile::ReadWholeNumber(entry, group)) {
                row.LogDataError(kWhere, "connected group \"%.*s\" is not a number", static_cast<int>(entry.size()),
                                 entry.data());
                continue;
            }
            if (group != -1) kind->AddConnectionToGroup(group);
        }
    }
    if (has(10)) {
        kind->miMinGroupBeforeResearch = row.GetLeadingNumber(10);
        kind->SetMinGroup(kind->miMinGroupBeforeResearch);
    }
    if (has(11)) kind->miNextGroup = row.GetLeadingNumber(11);
    if (has(12)) kind->miNextCount = kind->miNextCountBeforeResearch = row.GetLeadingNumber(12);
    if (has(13)) kind->miResource = row.GetLeadingNumber(13);
    if (has(14)) kind->miResourceCount = kind->miResourceCountBeforeResearch = whole(14, kind->miResourceCount);
    if (has(15)) kind->miLevel = row.GetLeadingNumber(15);
    if (has(16)) kind->miGold = row.GetLeadingNumber(16);
    if (has(17)) kind->miNextExp = row.GetLeadingNumber(17);
    if (has(18)) kind->miFreeCollections = row.GetLeadingNumber(18);
    if (has(19)) kind->mfJumpProbability = row.GetLeadingDecimal(19);
    if (has(20)) kind->miExp = row.GetLeadingNumber(20);
    if (has(21)) kind->miChestLevel = whole(21, kind->miChestLevel);
    if (has(22)) kind->SetChanceToUnlockPuzzle(row.GetLeadingDecimal(22));
    if (has(23)) {
        int unlocks = whole(23, 0);
        // The file's -1 becomes 0, the value that NewLoadPuzzleDefinitions treats as no target.
        kind->miUnlocksPuzzle = unlocks == -1 ? 0 : unlocks;
    }
    if (has(24)) kind->miRunes = whole(24, 0);
    if (has(25)) kind->mbInAlmanac = row.GetLeadingNumber(25) != 0;
    if (has(26)) kind->miRare = row.GetLeadingNumber(26);
    if (has(27)) kind->miUnlockType = row.GetLeadingNumber(27);
    if (has(28)) kind->miUnlockValue = row.GetLeadingNumber(28);
    if (has(29)) kind->miResearchTime = row.GetLeadingNumber(29);
    if (has(30)) {
        std::vector<std::string_view> entries = ListOf(row, 30);
        // Prices are resource;amount pairs, and a lone -1 means no price, so it is not reported as
        // odd. "3;50;7" is logged and yields the single price of 50 for resource 3.
        if (entries.size() % 2 != 0 && !(entries.size() == 1 && DataFile::ReadLeadingNumber(entries[0]) == -1))
            row.LogDataError(kWhere, "research prices hold an odd count of numbers; the last one is ignored");
        for (size_t i = 0; i + 1 < entries.size(); i += 2) {
            int resource = DataFile::ReadLeadingNumber(entries[i]);
            if (resource < 1) continue;
            kind->AddResearchPrice(resource, DataFile::ReadLeadingNumber(entries[i + 1]));
        }
    }
    if (has(31)) kind->miAlmanacOrder = row.GetLeadingNumber(31);
    if (has(32)) {
        for (std::string_view entry : ListOf(row, 32)) {
            int id = 0;
            if (!DataFile::ReadWholeNumber(entry, id)) {
                row.LogDataError(kWhere, "connected tile \"%.*s\" is not a number", static_cast<int>(entry.size()),
                                 entry.data());
                continue;
            }
            if (id != -1) kind->AddConnectionToPuzzle(id);
        }
    }
    if (has(33)) {
        std::vector<std::string_view> entries = ListOf(row, 33);
        // A single entry, such as -1, means no unlock actions and is not reported. From two
        // entries on, the list is read as type;param1;param2: seven entries give two actions and a
        // logged remainder.
        if (entries.size() >= 2) {
            if (entries.size() % 3 != 0)
                row.LogDataError(kWhere, "unlock actions are not whole triples; the incomplete one is ignored");
            for (size_t i = 0; i + 2 < entries.size(); i += 3) {
                ActionDesc action;
                if (!DataFile::ReadWholeNumber(entries[i], action.miType)) {
                    row.LogDataError(kWhere, "unlock action type is not a number");
                    continue;
                }
                action.mfParam1 = DataFile::ReadLeadingDecimal(entries[i + 1]);
                action.mfParam2 = DataFile::ReadLeadingDecimal(entries[i + 2]);
                kind->mvUnlockActions.push_back(action);
            }
        }
    }
    if (has(34)) {
        for (std::string_view entry : ListOf(row, 34)) {
            int n = DataFile::ReadLeadingNumber(entry);
            // n is a bit position counted from 1: 1 gives 1, 5 gives 16, and 32 gives the top bit,
            // which is why the shift is done on an unsigned value. Numbers outside 1 to 32 would
            // shift by an undefined amount.
            if (n < 1 || n > 32) continue;
            kind->AddSpecialProperty(static_cast<SpecialProperty>(static_cast<int>(1u << (n - 1))));
        }
    }
    if (has(35))
        for (std::string_view entry : ListOf(row, 35)) kind->AddDescription(std::string(entry));
    if (has(36)) kind->miAnimation = whole(36, 0);
    if (has(37)) kind->miSpeedUpPrice = whole(37, 0);
    if (has(38)) kind->miAltNextGroup = whole(38, 0);
    if (has(39)) kind->miUnlockMethod = whole(39, -1);
    if (has(40)) kind->mbNavigable = whole(40, 0) != 0;

    // The first row of an id stays; a later one would leave a dangling entry in an almanac list,
    // so it is dropped whole.
    if (!mmPuzzleDefinitions.emplace(kind->miId, kind).second) {
        row.LogDataError(kWhere, "tile %d is defined again; the first row stays", kind->miId);
        delete kind;
        return;
    }
    // Index and almanac list are filled after the map has accepted the kind, so neither can point
    // at a record deleted as a duplicate.
    IndexById(mvPuzzleDefinitionsById, kind->miId, kind, kFlatIdRange);
    if (kind->mbInAlmanac) mmAlmanacPuzzles[kind->miGroup].push_back(kind);
}

void Config::LoadMorpherDefinitions() {
    DataFile file("Config/minerals.csv", CellRule::kCollapseRuns);
    LoadMorpherDefinitions(file);
}

// Adds to whatever mmMorphers already holds: nothing is cleared here, and an id already present
// keeps its first record.
void Config::LoadMorpherDefinitions(DataFile& file) {
    DataRow row;
    while (file.NextRow(row)) {
        if (row.GetCellCount() < 6) {
            row.LogDataError("LoadMorpherDefinitions", "a morpher needs six cells; the row is skipped");
            continue;
        }
        auto* morpher = new MorpherDefinition();
        morpher->miId = row.GetLeadingNumber(0);
        morpher->miTier = row.GetLeadingNumber(1);
        // The file puts the morpher tile before the required chain.
        morpher->miMorpherPuzzle = row.GetLeadingNumber(2);
        morpher->miRequiredChain = row.GetLeadingNumber(3);
        morpher->miKind = row.GetLeadingNumber(4);
        morpher->miResultPuzzle = row.GetLeadingNumber(5);
        // When the id is taken, the map has not adopted the pointer, so it must be freed here.
        if (!mmMorphers.emplace(morpher->miId, morpher).second) delete morpher;
    }
}

void Config::LoadLightInfo() {
    DataFile file("Config/lights.csv", CellRule::kCollapseRuns);
    LoadLightInfo(file);
}

void Config::LoadLightInfo(DataFile& file) {
    Settings* settings = Settings::GetInstance();
    bool fastDevice = settings && settings->miPerformanceLevel == 4;
    DataRow row;
    while (file.NextRow(row)) {
        const char* where = "LoadLightInfo";
        int id = 0;
        if (!row.GetWholeNumber(0, id, where)) continue;
        int flag = 0;
        // Lights with a non-zero flag load on fast devices alone, and a device without settings
        // does not count as fast. A missing or malformed flag leaves the light loaded everywhere.
        if (row.HasCell(4) && row.GetWholeNumber(4, flag, where) && flag != 0 && !fastDevice) continue;
        // Channels go from 0..255 in the file to 0..1 in the record, so 51 becomes 0.2; a missing
        // channel stays 0.
        int channel[3] = {0, 0, 0};
        for (size_t i = 0; i < 3; ++i)
            if (row.HasCell(1 + i)) row.GetWholeNumber(1 + i, channel[i], where);
        auto* light = new LightInfo();
        light->mfRed = static_cast<float>(channel[0]) / 255.f;
        light->mfGreen = static_cast<float>(channel[1]) / 255.f;
        light->mfBlue = static_cast<float>(channel[2]) / 255.f;
        if (!mmLights.emplace(id, light).second) delete light;
    }
}

PuzzleDefinition* Config::GetGlobalPuzzleDefinition(PUZZLE_ID id) const {
    return FindById(mvPuzzleDefinitionsById, mmPuzzleDefinitions, id, kFlatIdRange);
}

PuzzleGroup* Config::GetPuzzleGroupByID(int group) const {
    return FindById(mvPuzzleGroupsById, mmPuzzleGroups, group, kFlatIdRange);
}

// Goes from group to active tile id to definition; null comes back when the group is unknown or
// its active id has no definition.
PuzzleDefinition* Config::GetGlobalPuzzleDefinitionFromGroup(int group) const {
    PuzzleGroup* found = GetPuzzleGroupByID(group);
    return found ? GetGlobalPuzzleDefinition(found->GetActivePuzzle()) : nullptr;
}

MorpherDefinition* Config::GetMorpherDefinitionByID(int id) const {
    auto found = mmMorphers.find(id);
    return found == mmMorphers.end() ? nullptr : found->second;
}

// Null is a normal answer: the tile has no light row, or its flagged light was skipped at load for
// this device.
LightInfo* Config::GetLightInfoForPuzzle(PUZZLE_ID id) const {
    auto found = mmLights.find(id);
    return found == mmLights.end() ? nullptr : found->second;
}

// Walks the map instead of the flat vector, so kinds with ids outside the flat range are reset as
// well.
void Config::ResetAllPuzzleProbabilitiesAndConnections() {
    for (auto& entry : mmPuzzleDefinitions) {
        PuzzleDefinition* kind = entry.second;
        kind->SetCurrentProbability(0.f);
        for (int season = 1; season <= 4; ++season) kind->SetSeasonProbability(season, 0.f);
        kind->ClearConnections();
    }
}

// The almanac lists and the flat vector point at the same records as the map, so all three are
// emptied together; a leftover entry would point at freed memory. Groups stay, having their own
// cleanup.
void Config::CleanupPuzzleDefinitions() {
    mmAlmanacPuzzles.clear();
    for (auto& entry : mmPuzzleDefinitions) delete entry.second;
    mmPuzzleDefinitions.clear();
    mvPuzzleDefinitionsById.clear();
}

void Config::CleanupMorpherDefinitions() {
    for (auto& entry : mmMorphers) delete entry.second;
    mmMorphers.clear();
}

void Config::CleanupPuzzleGroups() {
    for (auto& entry : mmPuzzleGroups) delete entry.second;
    mmPuzzleGroups.clear();
    mvPuzzleGroupsById.clear();
}

void Config::CleanupLightInfo() {
    for (auto& entry : mmLights) delete entry.second;
    mmLights.clear();
}
