// Three small start-up tables: the scripted dialogs, the what's-new entries and the credits pictures.

#include <set>

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/DialogDefinition.h"
#include "data/MurmurHash2.h"
#include "data/WhatsNewDefinition.h"

// Reads three tables into maps and answers lookups by dialog id and by credits key. A dialog may
// spread over several rows, which are joined by their id in file order, while a what's-new entry
// or a credits picture takes a single row. Credits keys are stored as hashes, so a lookup has to
// hash its key in the same way.
void Config::LoadDialogs() {
    DataFile file("Config/dialogs.csv", CellRule::kKeepEmpty);
    LoadDialogs(file);
}

void Config::LoadDialogs(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadDialogs";
    static constexpr size_t kCells = 8;
    // A dialog that an earlier load made keeps its parts: loading the file again must not
    // append its lines a second time.
    std::set<int> madeNow;
    DataRow row;
    while (file.NextRow(row)) {
        // Comes before the cell count so that rows with an empty first cell are passed over
        // without a message.
        if (row.GetCell(0).empty()) continue;
        if (row.GetCellCount() < kCells) {
            row.LogDataError(kWhere, "a dialog line needs %zu cells, the row has %zu", kCells, row.GetCellCount());
            continue;
        }
        int id = 0, speaker = 0, position = 0, showOnce = 0, lightBubble = 0;
        float scale = 1.f;
        // Every number is checked before a dialog is looked up or made, so a bad row cannot leave
        // a dialog without lines. An empty cell 5 is allowed and keeps the scale at 1.
        if (!row.GetWholeNumber(0, id, kWhere) || !row.GetWholeNumber(1, speaker, kWhere) ||
            !row.GetWholeNumber(2, position, kWhere) ||
            (!row.GetCell(5).empty() && !row.GetDecimalNumber(5, scale, kWhere)) ||
            !row.GetWholeNumber(6, showOnce, kWhere) || !row.GetWholeNumber(7, lightBubble, kWhere)) {
            continue;
        }
        // Take two rows with id 7. On the first load one makes the dialog and notes 7 in madeNow,
        // and the other finds it and adds its line. On a second load madeNow starts empty, so both
        // rows are skipped.
        auto found = mmDialogs.find(id);
        if (found == mmDialogs.end()) {
            found = mmDialogs.emplace(id, new DialogDefinition(id)).first;
            madeNow.insert(id);
        } else if (!madeNow.count(id)) {
            continue;
        }
        found->second->addDialogPart(speaker, position, row.GetText(3), row.GetText(4), scale, showOnce != 0,
                                     lightBubble != 0);
    }
}

DialogDefinition* Config::GetDialogDefinition(int id) const {
    auto found = mmDialogs.find(id);
    return found == mmDialogs.end() ? nullptr : found->second;
}

void Config::LoadWhatsNewDefinitions() {
    DataFile file("Config/updatepopup.csv", CellRule::kCollapseRuns);
    LoadWhatsNewDefinitions(file);
}

void Config::LoadWhatsNewDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadWhatsNewDefinitions";
    DataRow row;
    while (file.NextRow(row)) {
        int id = 0;
        int active = 0;
        if (!row.GetWholeNumber(0, id, kWhere)) continue;
        // An absent cell 1 leaves the entry inactive, and so does any whole number but 1; a cell
        // that is no whole number drops the row.
        if (row.HasCell(1) && !row.GetWholeNumber(1, active, kWhere)) continue;
        if (mmWhatsNew.count(id)) continue;  // the first entry of an id stays
        mmWhatsNew.emplace(id, new WhatsNewDefinition(id, active == 1, row.GetText(2)));
    }
}

void Config::LoadCreditWorkers() {
    DataFile file("Config/credits.csv", CellRule::kCollapseRuns);
    LoadCreditWorkers(file);
}

void Config::LoadCreditWorkers(DataFile& file) {
    DataRow row;
    while (file.NextRow(row)) {
        if (row.GetCellCount() < 2) {
            row.LogDataError("Config::LoadCreditWorkers", "a credits row needs a key and a picture");
            continue;
        }
        // The first row of a key wins.
        mmCreditWorkers.emplace(HashDataKey(row.GetCell(0)), row.GetText(1));
    }
}

// An unknown key gives an empty string, so callers need no separate test for presence.
std::string Config::GetWorkerNameForCredits(const std::string& key) const {
    auto found = mmCreditWorkers.find(HashDataKey(key));
    return found == mmCreditWorkers.end() ? std::string() : found->second;
}
