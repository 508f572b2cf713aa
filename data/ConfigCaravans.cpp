// Caravans ("Config/caravan.csv") and royal quests ("Config/social_quests.csv"): boards played outside
// a village, each with its own ruleset.

#include "data/CaravanDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/MapLookup.h"
#include "quests/RoyalQuestDefinition.h"

// Builds the caravan and royal quest records from their tables, finds them by id, tier or level,
// and deletes them. Caravan cells are read leniently, with -1 standing for most absent ones,
// whereas a royal quest row is dropped unless its numbers are all whole. The id map owns the
// caravans. Royal quests belong to mvRoyalQuestRecords, and their three lookup maps merely point
// at them.
void Config::LoadCaravanDefinitions() {
    DataFile file("Config/caravan.csv", CellRule::kCollapseRuns);
    LoadCaravanDefinitions(file);
}

void Config::LoadCaravanDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadCaravanDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        auto number = [&](size_t cell) { return row.HasCell(cell) ? row.GetLeadingNumber(cell) : -1; };
        const int id = row.GetLeadingNumber(0);
        // Tested before the record is allocated: emplace does not insert under a taken id, and the
        // new record would be left without an owner.
        if (mmCaravans.count(id)) {
            row.LogDataError(kWhere, "caravan %d is already defined; the first row stays", id);
            continue;
        }
        OutsideBoardValues board;
        board.meBoardMode = static_cast<BoardMode>(number(1));
        board.miPresetID = number(2);
        std::vector<std::string_view> pair;
        // Cell 3 carries up to two farm values: "5;7" sets 5 and 7, while "5" sets the first and
        // leaves the second at its OutsideBoardValues default. Further values are ignored.
        DataFile::SplitFields(row.GetCell(3), ';', true, pair);
        if (!pair.empty()) board.miFarmValue1 = DataFile::ReadLeadingNumber(pair[0]);
        if (pair.size() > 1) board.miFarmValue2 = DataFile::ReadLeadingNumber(pair[1]);
        // The four season lengths come from cells 4 to 7 and the four tier lengths from cells 10
        // to 13; i = 2 reads cells 6 and 12.
        for (size_t i = 0; i < 4; ++i) {
            board.miSeasonLength[i] = number(4 + i);
            board.miTierLength[i] = number(10 + i);
        }
        board.miMineMoves = number(9);
        board.miShipMoves = number(15);
        board.miIslandMoves = number(16);
        board.miShipRange = number(17);
        board.miActiveShip = number(21);
        mmCaravans.emplace(id, new CaravanDefinition(id, board, number(19), number(20),
                                                     row.HasCell(23) ? row.GetText(23) : std::string(), number(24)));
    }
}

void Config::LoadRoyalQuestsDefinitions() {
    DataFile file("Config/social_quests.csv", CellRule::kCollapseRuns);
    LoadRoyalQuestsDefinitions(file);
}

void Config::LoadRoyalQuestsDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadRoyalQuestsDefinitions";
    static constexpr size_t kCells = 23;
    DataRow row;
    while (file.NextRow(row)) {
        if (row.GetCellCount() < kCells) {
            row.LogDataError(kWhere, "a royal quest needs %zu cells, the row has %zu", kCells, row.GetCellCount());
            continue;
        }
        int v[kCells] = {};
        bool complete = true;
        for (size_t cell = 0; cell < kCells && complete; ++cell) {
            // Cell 7 is a pair, not a single number, and is split below. Its slot in v stays 0 and
            // is not passed on.
            if (cell == 7) continue;
            complete = row.GetWholeNumber(cell, v[cell], kWhere);
        }
        if (!complete) continue;
        std::vector<std::string_view> pair;
        DataFile::SplitFields(row.GetCell(7), ';', true, pair);
        int farm1 = -1, farm2 = -1;
        // Missing values keep the -1 set above: "12" gives 12 and -1. Both "12;x" and "1;2;3" drop
        // the row, and this happens before anything is allocated.
        if (pair.size() > 2 || (!pair.empty() && !DataFile::ReadWholeNumber(pair[0], farm1)) ||
            (pair.size() > 1 && !DataFile::ReadWholeNumber(pair[1], farm2))) {
            row.LogDataError(kWhere, "cell 7 must hold at most two whole numbers");
            continue;
        }
        // The arguments follow the order of the cells, with farm1 and farm2 standing where cell 7
        // would be.
        auto* quest = new RoyalQuestDefinition(
            v[0], v[1], v[2], static_cast<CurrencyType>(v[3]), v[4], static_cast<BoardMode>(v[5]), v[6], farm1, farm2,
            v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21] != 0, v[22]);
        // A quest with a repeated id is still filed under its tier and level, so every record is
        // owned by the list of all rows.
        mvRoyalQuestRecords.push_back(quest);
        mmRoyalQuestsByTier.emplace(quest->miChallengeTier, quest);
        mmRoyalQuestsByLevel[quest->miLevel].push_back(quest);
        if (!mmRoyalQuests.emplace(quest->miID, quest).second) {
            row.LogDataError(kWhere, "royal quest %d is already defined; the first stays in the id lookup",
                             quest->miID);
        }
    }
}

CaravanDefinition* Config::GetCaravanDefinition(int id) const { return FindOrNull(mmCaravans, id); }

RoyalQuestDefinition* Config::GetRoyalQuestDefinitionByID(int id) const { return FindOrNull(mmRoyalQuests, id); }

RoyalQuestDefinition* Config::GetRoyalQuestByChallengeTier(int tier) const {
    return FindOrNull(mmRoyalQuestsByTier, tier);
}

// The caller gets its own copy of the list, empty for an unknown level, but the quests in it still
// belong to Config.
std::vector<RoyalQuestDefinition*> Config::GetRoyalQuestsByLevel(int level) const {
    auto found = mmRoyalQuestsByLevel.find(level);
    return found == mmRoyalQuestsByLevel.end() ? std::vector<RoyalQuestDefinition*>() : found->second;
}

// The records are deleted through the list of all rows because a quest with a repeated id is
// missing from the id lookup. Pointers handed out by the getters are invalid afterwards.
void Config::CleanupRoyalQuests() {
    mmRoyalQuests.clear();
    mmRoyalQuestsByTier.clear();
    mmRoyalQuestsByLevel.clear();
    for (RoyalQuestDefinition* quest : mvRoyalQuestRecords) delete quest;
    mvRoyalQuestRecords.clear();
}

// Each caravan has exactly one entry in this map, so one pass frees each once.
void Config::CleanupCaravans() {
    for (auto& entry : mmCaravans) delete entry.second;
    mmCaravans.clear();
}
