/*
 * Clones an endless preset deeply: the header and the three board records are duplicated and
 * missing ones stay null, so the copy and its source can be destroyed in either order.
 */
#include "village/definition/EndlessDataCollection.h"

// Stores the pointers as given, so each must be null or a heap object that nobody else deletes.
EndlessDataCollection::EndlessDataCollection(int id, int villageId, EndlessPresetHeader* header, FarmData* farm,
                                             MineData* mine, SeaData* sea)
    : miID(id), miVillageID(villageId), mpHeader(header), mpFarmData(farm), mpMineData(mine), mpSeaData(sea) {}

EndlessDataCollection::EndlessDataCollection(const EndlessDataCollection& other)
    : miID(other.miID),
      miVillageID(other.miVillageID),
      mpHeader(other.mpHeader ? new EndlessPresetHeader(*other.mpHeader) : nullptr),
      mpFarmData(other.mpFarmData ? new FarmData(*other.mpFarmData) : nullptr),
      mpMineData(other.mpMineData ? new MineData(*other.mpMineData) : nullptr),
      mpSeaData(other.mpSeaData ? new SeaData(*other.mpSeaData) : nullptr) {}

EndlessDataCollection::~EndlessDataCollection() {
    delete mpHeader;
    delete mpFarmData;
    delete mpMineData;
    delete mpSeaData;
}
