// Sound and music tables: every row of "Config/sound.csv" and "Config/music.csv" goes to the audio
// manager, which keeps the dictionaries and decides which rows it accepts.

#include "data/Config.h"
#include "data/DataFile.h"

std::vector<Config::AudioTableRow> Config::ReadAudioTable(DataFile& file) {
    std::vector<AudioTableRow> rows;
    // A row without a name or a volume repeats the one before it.
    std::string pendingName;
    float pendingVolume = 100.f;
    DataRow row;
    while (file.NextRow(row)) {
        int id = row.GetLeadingNumber(0);
        if (row.HasCell(1)) pendingName = row.GetText(1);
        if (row.HasCell(2)) pendingVolume = row.GetLeadingDecimal(2);
        rows.push_back({id, pendingName, pendingVolume});
    }
    return rows;
}

void Config::LoadSoundDefinitions() {
    DataFile file("Config/sound.csv", CellRule::kCollapseRuns);
    FeedAudioRows(false, ReadAudioTable(file));
}

void Config::LoadMusicDefinitions() {
    DataFile file("Config/music.csv", CellRule::kCollapseRuns);
    FeedAudioRows(true, ReadAudioTable(file));
}
