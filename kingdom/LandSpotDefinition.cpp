/*
 * Holds the values of one map spot and answers small questions about them; the paths start empty
 * and grow through AddPathToID, while the puzzle check reads the player's counts from the profile
 * instead of storing them.
 */
#include "kingdom/LandSpotDefinition.h"

#include <algorithm>

#include "profile/Profile.h"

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

// The linear search keeps the order of first adding: 5, 2, 5 leaves 5, 2.
void LandSpotDefinition::AddPathToID(int mapSpotId) {
    if (std::find(mvPaths.begin(), mvPaths.end(), mapSpotId) == mvPaths.end()) mvPaths.push_back(mapSpotId);
}

// With obstacles {4, 9}, index 1 gives 9, while -1 and 2 both give -1.
int LandSpotDefinition::getObstacleAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= mvCaravanObstacles.size()) return -1;
    return mvCaravanObstacles[static_cast<size_t>(index)];
}

bool LandSpotDefinition::isEnoughPuzzlesUnlocked() const {
    const Profile* profile = Profile::GetInstance();
    // With no profile the count is taken as zero, so only a spot that needs no puzzles passes.
    if (!profile) return miPuzzlesNeeded <= 0;
    // Widened: two large counts must not wrap below the need.
    const long long unlocked = static_cast<long long>(profile->GetUnlockedAnimalPuzzlesCount()) +
                               static_cast<long long>(profile->GetUnlockedPlantPuzzlesCount());
    return unlocked >= miPuzzlesNeeded;
}
