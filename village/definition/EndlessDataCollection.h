#pragma once
// A board preset a finished village draws from in endless mode ("Config/finished_villages.csv"):
// its header and its own field, mine and sea records. The village keeps a copy of the one it chose.

#include <string>

#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/SeaData.h"

class EndlessPresetHeader {
public:
    /// Presets of a tier below 1 are never drawn at random.
    int miTier = -1;
    /// Shown when the preset starts; -1 for none.
    int miDialogID = -1;
    /// Taken the first time the village enters endless mode.
    bool mbFirstTime = false;
    std::string msAnalyticsName;
    /// The text the almanac's herald tells of the preset; the presets' data give none yet.
    std::string msDescriptionKey;
};

class EndlessDataCollection {
public:
    /// Takes ownership of the four records.
    EndlessDataCollection(int id, int villageId, EndlessPresetHeader* header, FarmData* farm, MineData* mine,
                          SeaData* sea);
    EndlessDataCollection(const EndlessDataCollection& other);
    EndlessDataCollection& operator=(const EndlessDataCollection&) = delete;
    ~EndlessDataCollection();

    int miID;
    int miVillageID;
    EndlessPresetHeader* mpHeader;
    FarmData* mpFarmData;
    MineData* mpMineData;
    SeaData* mpSeaData;
};
