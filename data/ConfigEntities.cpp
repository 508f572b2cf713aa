// Resources, village entities (buildings, workers, tools) and castles: their data files, the list
// encodings inside their cells and the lookups on them.

#include <string>
#include <vector>

#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "data/MapLookup.h"
#include "data/ResourceDefinition.h"

namespace {

// The entries of a ";" list (runs of ";" count as one), empty entries dropped.
std::vector<std::string_view> ListEntries(const DataRow& row, size_t cell) {
    // Splits the cell and copies over the non-empty entries, so callers may read the front
    // character of any entry. The results are views that own no text, so use them while the row's
    // text is still in place.
    std::vector<std::string_view> entries;
    DataFile::SplitFields(row.GetCell(cell), ';', true, entries);
    std::vector<std::string_view> values;
    values.reserve(entries.size());
    for (std::string_view entry : entries) {
        if (!entry.empty()) values.push_back(entry);
    }
    return values;
}

// Ids read as leading numbers; -1 skipped.
template <typename Add>
void ReadIdList(const DataRow& row, size_t cell, Add add) {
    // Entries are read leniently here, so unlike ReadWholeIdList this has no failure to report and
    // cannot make a caller drop the row.
    for (int id : row.GetIdList(cell)) add(id);
}

// Ids read as whole numbers; -1 skipped. False (logged) for an entry without a number.
template <typename Add>
bool ReadWholeIdList(const DataRow& row, size_t cell, Add add, const char* where) {
    // Stops at the first entry that is not a whole number. Ids before it have already gone to add,
    // so on false the caller has to discard the half-filled record.
    for (std::string_view entry : ListEntries(row, cell)) {
        int id = 0;
        if (!DataFile::ReadWholeNumber(entry, id)) {
            std::string text(entry.substr(0, 40));
            row.LogDataError(where, "cell %zu: list entry \"%s\" is not a whole number", cell, text.c_str());
            return false;
        }
        if (id != -1) add(id);
    }
    return true;
}

// "c<n>" names a collection, any other entry an entity; -1 skipped either way.
bool ReadRequirements(const DataRow& row, size_t cell, BaseEntity& entity, const char* where) {
    // "12;c5;-1" adds required entity 12 and required collection 5 and skips the last entry. "c-1"
    // is skipped too, because the -1 test runs on the number left after the prefix is removed.
    for (std::string_view entry : ListEntries(row, cell)) {
        // Taking front() needs a non-empty entry, which ListEntries guarantees.
        const bool collection = entry.front() == 'c';
        std::string_view number = collection ? entry.substr(1) : entry;
        int id = 0;
        if (!DataFile::ReadWholeNumber(number, id)) {
            std::string text(entry.substr(0, 40));
            row.LogDataError(where, "cell %zu: requirement \"%s\" is not an id", cell, text.c_str());
            return false;
        }
        if (id == -1) continue;
        if (collection) {
            entity.AddRequiredCollection(id);
        } else {
            entity.AddRequiredEntity(id);
        }
    }
    return true;
}

// Walks a list in groups of three; an entry of -1 where a group would start is skipped alone, and
// a group cut short at the end is dropped with a message.
template <typename Take>
void ForEachTriple(const DataRow& row, size_t cell, const char* what, const char* where, Take take) {
    // For "-1;3;10;2;7" the leading -1 is stepped over alone, (3, 10, 2) goes to take, and the
    // single 7 is logged and dropped. A -1 in the second or third place of a group is ordinary
    // data and reaches take unchanged.
    std::vector<std::string_view> values = ListEntries(row, cell);
    size_t i = 0;
    while (i < values.size()) {
        // Advancing by one rather than three lets a list hold a bare -1 for "nothing" without
        // shifting the groups that follow it.
        if (DataFile::ReadLeadingNumber(values[i]) == -1) {
            ++i;
            continue;
        }
        // A full group needs indexes i to i + 2. With 5 values and i = 4, index 6 is out of range,
        // so the walk ends here with the earlier groups already taken.
        if (i + 2 >= values.size()) {
            row.LogDataError(where, "cell %zu: the last %s has fewer than 3 entries; it is dropped", cell, what);
            return;
        }
        take(values[i], values[i + 1], values[i + 2]);
        i += 3;
    }
}

// Bonuses are written kind;value;amount, all leading numbers.
void ReadBonuses(const DataRow& row, size_t cell, EntityDefinition& entity, const char* where) {
    ForEachTriple(row, cell, "bonus", where,
                  [&](std::string_view kind, std::string_view value, std::string_view amount) {
                      // The list order differs from the order of the BonusDesc members: the kind
                      // comes first in the cell but last in the initializer. "1;50;3" becomes
                      // value 50, amount 3, kind 1.
                      entity.AddBonus(BonusDesc{DataFile::ReadLeadingNumber(value), DataFile::ReadLeadingNumber(amount),
                                                DataFile::ReadLeadingNumber(kind)});
                  });
}

// Pairs resource;amount; a pair whose resource is -1 is skipped whole.
void ReadPrices(const DataRow& row, size_t cell, EntityDefinition& entity, const char* where) {
    // "4;10;-1;5;6" adds a price of 10 of resource 4, skips the pair -1;5 and logs the 6, which
    // has no amount. Unlike ForEachTriple, a -1 here takes its partner with it, because the loop
    // steps by two in every case.
    std::vector<std::string_view> values = ListEntries(row, cell);
    for (size_t i = 0; i < values.size(); i += 2) {
        int resource = DataFile::ReadLeadingNumber(values[i]);
        if (i + 1 >= values.size()) {
            // A lone -1 is the usual way to write "no price", so it ends the list without a
            // message.
            if (resource != -1)
                row.LogDataError(where, "cell %zu: the last price lacks its amount; it is dropped", cell);
            return;
        }
        if (resource == -1) continue;
        entity.AddPrice(resource, DataFile::ReadLeadingNumber(values[i + 1]));
    }
}

// Actions are written type;param1;param2, the parameters as decimals.
void ReadActions(const DataRow& row, size_t cell, EntityDefinition& entity, const char* where) {
    // The type is read as an integer but both parameters as decimals, so "2;1.5;3" keeps the
    // fraction of the first parameter.
    ForEachTriple(
        row, cell, "action", where, [&](std::string_view type, std::string_view first, std::string_view second) {
            entity.AddAction(ActionDesc{DataFile::ReadLeadingNumber(type), DataFile::ReadLeadingDecimal(first),
                                        DataFile::ReadLeadingDecimal(second)});
        });
}

// Exactly two entries: roof and walls colour ids; any other count leaves both at -1.
bool ReadColorPair(const DataRow& row, size_t cell, BaseEntity& entity, const char* where) {
    std::vector<std::string_view> values = ListEntries(row, cell);
    // A count other than two is not an error: the row stays valid and the colours are left as they
    // were.
    if (values.size() != 2) return true;
    int roof = 0, walls = 0;
    // Both numbers are parsed into locals before either field is written, so a bad second entry
    // cannot leave one colour set and the other not.
    if (!DataFile::ReadWholeNumber(values[0], roof) || !DataFile::ReadWholeNumber(values[1], walls)) {
        row.LogDataError(where, "cell %zu: the colour pair is not two whole numbers", cell);
        return false;
    }
    entity.miRoofColorID = roof;
    entity.miWallsColorID = walls;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Resources

void Config::LoadResourceDefinitions() {
    DataFile file("Config/resource_def.csv", CellRule::kCollapseRuns);
    LoadResourceDefinitions(file);
}

// Cells missing from a short row leave the record's initial values in place. A record belongs to
// mmResources once it is filed, and CleanupEntitiesAndResources deletes it from there.
void Config::LoadResourceDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadResourceDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        auto* resource = new ResourceDefinition();
        resource->SetID(row.GetLeadingNumber(0));
        if (row.HasCell(1)) resource->meResourceMode = static_cast<BoardMode>(row.GetLeadingNumber(1));
        if (row.HasCell(2)) resource->msResourceName = row.GetText(2);
        if (row.HasCell(3)) resource->msIconName = row.GetText(3);
        if (row.HasCell(6)) resource->miEntryAmount = row.GetLeadingNumber(6);
        if (row.HasCell(7)) resource->miMarketValue = row.GetLeadingNumber(7);
        if (row.HasCell(8)) resource->miExp = row.GetLeadingNumber(8);
        if (row.HasCell(9)) resource->miOrder = row.GetLeadingNumber(9);
        if (row.HasCell(10)) resource->miMineValue = row.GetLeadingNumber(10);
        if (row.HasCell(11)) resource->miMaxSellValue = row.GetLeadingNumber(11);
        // Negative rates are raised to zero, so -0.5 is stored as 0 for both the fall and the
        // rise.
        if (row.HasCell(12)) resource->mfSellValueFall = std::max(0.f, row.GetLeadingDecimal(12));
        if (row.HasCell(13)) resource->mfSellValueRise = std::max(0.f, row.GetLeadingDecimal(13));
        if (row.HasCell(14)) resource->miSeaMoves = row.GetLeadingNumber(14);
        // The running sell value starts at the maximum, in an integer and a float form. This has
        // to follow the read of cell 11, or both would start from the initial value instead of the
        // row's.
        resource->miCurrentSellValue = resource->miMaxSellValue;
        resource->mfRealCurrentSellValue = static_cast<float>(resource->miMaxSellValue);
        // emplace leaves the map alone when the id is taken, so the new record has no owner and is
        // deleted here. The message uses its id and therefore comes before the delete.
        if (!mmResources.emplace(resource->miResourceID, resource).second) {
            row.LogDataError(kWhere, "resource %d is already defined; the first row stays", resource->miResourceID);
            delete resource;
        }
    }
}

ResourceDefinition* Config::GetResourceDefinition(int id) const { return FindOrNull(mmResources, id); }

// Scans all resources and returns a new map by id, empty if none has the mode. The map is the
// caller's, but the definitions in it still belong to Config and must not be deleted.
std::map<int, ResourceDefinition*> Config::GetResourceDefinitionsForMode(BoardMode mode) const {
    std::map<int, ResourceDefinition*> result;
    for (const auto& entry : mmResources) {
        if (entry.second->meResourceMode == mode) result.emplace(entry.first, entry.second);
    }
    return result;
}

// The first link wins: after linking resource 4 to group 7, a later call with group 9 changes
// nothing, since miProducingGroup is no longer -1. Negative and unknown resource ids are ignored.
void Config::LinkResourceToProducingGroup(int resourceId, int groupId) {
    if (resourceId < 0) return;
    ResourceDefinition* resource = GetResourceDefinition(resourceId);
    if (resource && resource->miProducingGroup == -1) resource->miProducingGroup = groupId;
}

// ---------------------------------------------------------------------------------------------------
// Village entities

void Config::LoadEntityDefinitions() {
    DataFile file("Config/entities.csv", CellRule::kCollapseRuns);
    LoadEntityDefinitions(file);
}

// Each row is read into a fresh record, checked, and filed only when it passes. Until the switch
// below no map knows the record, so each early exit from the loop body has to delete it.
void Config::LoadEntityDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadEntityDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        auto* entity = new EntityDefinition();
        EntityDefinition& e = *entity;
        e.SetID(row.GetLeadingNumber(0));
        if (row.HasCell(1)) e.meBoardMode = static_cast<BoardMode>(row.GetLeadingNumber(1));
        if (row.HasCell(2)) e.meEntityType = static_cast<EntityType>(row.GetLeadingNumber(2));
        if (row.HasCell(3)) e.msName = row.GetText(3);
        if (row.HasCell(4)) e.msGraphicName = row.GetText(4);
        if (row.HasCell(5)) e.miRequiredLevel = row.GetLeadingNumber(5);
        if (row.HasCell(6)) e.miPriority = row.GetLeadingNumber(6);
        if (row.HasCell(7)) e.miExp = row.GetLeadingNumber(7);
        if (row.HasCell(8)) e.miBuyNowPrice = row.GetLeadingNumber(8);
        ReadIdList(row, 9, [&](int id) { e.AddBuildOnID(id); });
        // A failure is only remembered here. The cells up to 20 are still read, and the record is
        // dropped at the check on ok below.
        bool ok = ReadRequirements(row, 10, e, kWhere);
        ReadIdList(row, 11, [&](int id) { e.AddToBeUnlockedEntity(id); });
        ReadBonuses(row, 12, e, kWhere);
        if (row.HasCell(13)) e.miBonusTime = row.GetLeadingNumber(13);
        ReadPrices(row, 14, e, kWhere);
        ReadActions(row, 15, e, kWhere);
        if (row.HasCell(16)) e.miSlotGroup = row.GetLeadingNumber(16);
        if (row.HasCell(17)) e.meGraphicKind = row.GetLeadingNumber(17);
        if (row.HasCell(18)) e.mbSkirtWalker = row.GetLeadingNumber(18) != 0;
        if (row.HasCell(19)) e.mbAltSpawnSound = row.GetLeadingNumber(19) == 1;
        if (row.HasCell(20)) e.meCurrency = static_cast<CurrencyType>(row.GetLeadingNumber(20));
        // Cell 22 is checked but its value is discarded: text that is not a whole number there
        // still costs the row.
        int unused = 0;
        // The chain stops at the first failure, so a row is not checked further once one of these
        // cells or the requirements were bad. Missing cells 21 and 22 count as fine.
        ok = ok && (!row.HasCell(21) || row.GetDecimalNumber(21, e.mfRequiredInfluence, kWhere)) &&
             (!row.HasCell(22) || row.GetWholeNumber(22, unused, kWhere)) && ReadColorPair(row, 23, e, kWhere);
        if (!ok) {
            delete entity;
            continue;
        }
        // The test covers all entity types at once, so a worker cannot reuse a building's id. It
        // comes before the switch because the type maps and the slot group index must not receive
        // a record that is about to be deleted.
        if (mmEntities.count(e.miID)) {
            // Filed nowhere, so that every filed record has its owner.
            row.LogDataError(kWhere, "entity %d is already defined; the first row stays", e.miID);
            delete entity;
            continue;
        }
        // The type maps only point at records that mmEntities owns. An entity of another type is
        // still filed there, and is found by the lookup that takes an id alone but not by the one
        // that takes a type.
        switch (e.meEntityType) {
            case kEntityTypeBuilding:
                mmBuildings.emplace(e.miID, entity);
                // The slot group is a key shared by several buildings;
                // GetBuildingDefinitionsForSlotGroup collects them with equal_range.
                mmBuildingsForSlotGroup.emplace(e.miSlotGroup, entity);
                if (e.meGraphicKind == kEntityGraphicLayout) LoadBuildingXML(entity, false);
                break;
            case kEntityTypeWorker:
                mmWorkers.emplace(e.miID, entity);
                break;
            case kEntityTypeTool:
                mmTools.emplace(e.miID, entity);
                break;
            default:
                break;
        }
        mmEntities.emplace(e.miID, entity);
    }
}

EntityDefinition* Config::GetEntityDefinition(int id) const { return FindOrNull(mmEntities, id); }

// Looks only in the map of the given type: asking for a worker's id as a building gives null,
// though the overload without a type finds it. An unknown type gives null as well.
EntityDefinition* Config::GetEntityDefinition(int type, int id) const {
    switch (type) {
        case kEntityTypeBuilding:
            return FindOrNull(mmBuildings, id);
        case kEntityTypeWorker:
            return FindOrNull(mmWorkers, id);
        case kEntityTypeTool:
            return FindOrNull(mmTools, id);
        default:
            return nullptr;
    }
}

EntityDefinition* Config::GetBuildingDefinition(int id) const { return FindOrNull(mmBuildings, id); }
EntityDefinition* Config::GetWorkerDefinition(int id) const { return FindOrNull(mmWorkers, id); }
EntityDefinition* Config::GetToolDefinition(int id) const { return FindOrNull(mmTools, id); }

// Returns a new vector of pointers that Config still owns, empty for a group without buildings.
std::vector<EntityDefinition*> Config::GetBuildingDefinitionsForSlotGroup(int group) const {
    std::vector<EntityDefinition*> result;
    auto range = mmBuildingsForSlotGroup.equal_range(group);
    for (auto it = range.first; it != range.second; ++it) result.push_back(it->second);
    return result;
}

void Config::CleanupEntitiesAndResources() {
    // Step 2 of the per-game cleanup (resources; morphers go with the tile kinds), then steps 3 and 4.
    for (auto& entry : mmResources) delete entry.second;
    mmResources.clear();
    // Deleting goes through mmEntities alone, because each filed entity is in it exactly once. The
    // type maps and the slot group index hold the same pointers, so they are just cleared;
    // deleting through them too would free records twice.
    for (auto& entry : mmEntities) delete entry.second;
    mmEntities.clear();
    mmBuildings.clear();
    mmWorkers.clear();
    mmTools.clear();
    mmBuildingsForSlotGroup.clear();
    mmEntityLayouts.clear();
}

// ---------------------------------------------------------------------------------------------------
// Castles

void Config::LoadCastleEntities() {
    DataFile file("Config/castle.csv", CellRule::kCollapseRuns);
    LoadCastleEntities(file);
}

// Works like the entity loader with two differences: the id lists are strict, so one bad entry
// drops the row, and a castle with a repeated id is kept rather than deleted.
void Config::LoadCastleEntities(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadCastleEntities";
    DataRow row;
    while (file.NextRow(row)) {
        auto* castle = new CastleEntityDefinition();
        CastleEntityDefinition& c = *castle;
        c.SetID(row.GetLeadingNumber(0));
        if (row.HasCell(1)) c.miLandID = row.GetLeadingNumber(1);
        if (row.HasCell(2)) c.msName = row.GetText(2);
        if (row.HasCell(3)) c.msGraphicName = row.GetText(3);
        if (row.HasCell(4)) c.miRequiredLevel = row.GetLeadingNumber(4);
        if (row.HasCell(5)) c.miPriority = row.GetLeadingNumber(5);
        if (row.HasCell(6)) c.meCurrency = static_cast<CurrencyType>(row.GetLeadingNumber(6));
        if (row.HasCell(7)) c.miBuyNowPrice = row.GetLeadingNumber(7);
        // The three lists are read in order and the first failure skips the rest. The lambdas
        // write straight into the castle, which is acceptable because a failed row's castle is
        // deleted below.
        bool ok = ReadWholeIdList(
                      row, 8, [&](int id) { c.AddBuildOnID(id); }, kWhere) &&
                  ReadRequirements(row, 9, c, kWhere) &&
                  ReadWholeIdList(
                      row, 10, [&](int id) { c.AddToBeUnlockedEntity(id); }, kWhere);
        if (row.HasCell(11)) c.miRuneBonus = row.GetLeadingNumber(11);
        if (row.HasCell(12)) c.miBonusTime = row.GetLeadingNumber(12);
        if (row.HasCell(14)) c.miSlotGroup = row.GetLeadingNumber(14);
        if (row.HasCell(15)) c.meGraphicKind = row.GetLeadingNumber(15);
        int castleFlag = 0, clickSound = 0;
        // Testing ok first keeps a row that has already failed from logging further messages for
        // cells 16 and 17.
        if (ok && row.HasCell(16)) {
            ok = row.GetWholeNumber(16, castleFlag, kWhere);
            c.mbCastle = castleFlag != 0;
        }
        if (ok && row.HasCell(17)) {
            ok = row.GetWholeNumber(17, clickSound, kWhere);
            // A value of -1 means no choice and leaves the click sound at its initial value.
            if (clickSound != -1) c.meClickSound = static_cast<SoundName>(clickSound);
        }
        if (!ok) {
            delete castle;
            continue;
        }
        if (c.meGraphicKind == kEntityGraphicLayout) LoadBuildingXML(castle, true);
        // This vector owns the castles. It is filled before the id lookup so that a castle whose
        // id is taken, and which mmCastles therefore refuses, still has an owner.
        mvCastleRecords.push_back(castle);
        if (!mmCastles.emplace(c.miID, castle).second) {
            row.LogDataError(kWhere, "castle entity %d is already defined; the first stays in the id lookup", c.miID);
        }
        // Runs for repeated ids too, so such a castle can be reached through its land though not
        // by its id. The first castle of a land creates that land's list.
        mmCastlesForLand[c.miLandID].push_back(castle);
    }
}

CastleEntityDefinition* Config::GetCastleDefinitionByID(int id) const { return FindOrNull(mmCastles, id); }

// Hands out a pointer to the stored list itself, not a copy, and null for a land without castles.
// The pointer must not be used after CleanupCastles, which destroys the lists.
const std::vector<CastleEntityDefinition*>* Config::GetCastleDefinitionsForLand(int land) const {
    auto found = mmCastlesForLand.find(land);
    return found == mmCastlesForLand.end() ? nullptr : &found->second;
}

void Config::CleanupCastles() {
    mmCastles.clear();
    mmCastlesForLand.clear();
    // Deletes through mvCastleRecords because mmCastles lacks the castles with repeated ids. The
    // two lookup maps are emptied first, so neither holds a pointer to a deleted castle.
    for (CastleEntityDefinition* castle : mvCastleRecords) delete castle;
    mvCastleRecords.clear();
    mmCastleLayouts.clear();
}
