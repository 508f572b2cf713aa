#include "kingdom/LandSpotDefinition.h"

#include <algorithm>

LandSpotDefinition::LandSpotDefinition(int definitionId, int villageId, int spotId, int64_t cellValue,
                                       std::set<int> nextSpots, std::string defaultVillageName, int puzzlesNeeded,
                                       std::vector<int> caravanObstacles, int previousSpot, int dialogId,
                                       int barrierPrice, bool barrierPassable)
    : miDefinitionID(definitionId),
      miVillageID(villageId),
      miSpotID(spotId),
      miCellValue(cellValue),
      msNextSpots(std::move(nextSpots)),
      msDefaultVillageName(std::move(defaultVillageName)),
      miPuzzlesNeeded(puzzlesNeeded),
      miDialogID(dialogId),
      miBarrierPrice(barrierPrice),
      mbBarrierPassable(barrierPassable),
      mvCaravanObstacles(std::move(caravanObstacles)),
      miPreviousSpot(previousSpot) {}

void LandSpotDefinition::AddPathToID(int mapSpotId) {
    if (std::find(mvPaths.begin(), mvPaths.end(), mapSpotId) == mvPaths.end()) mvPaths.push_back(mapSpotId);
}

int LandSpotDefinition::getObstacleAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= mvCaravanObstacles.size()) return -1;
    return mvCaravanObstacles[static_cast<size_t>(index)];
}
