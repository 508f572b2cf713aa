#pragma once
// One spot of the kingdom map ("Config/land_slots.csv"): its village, the spots it opens when it is
// finished, the tiles it needs, the caravan obstacles on the journey to it, its barrier, and the
// paths leading on from it (filled after loading).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class LandSpotDefinition {
public:
    LandSpotDefinition(int definitionId, int villageId, int spotId, int64_t cellValue, std::set<int> nextSpots,
                       std::string defaultVillageName, int puzzlesNeeded, std::vector<int> caravanObstacles,
                       int previousSpot, int dialogId, int barrierPrice, bool barrierPassable);
    virtual ~LandSpotDefinition() = default;

    /// Appends a map spot id to the paths unless it is there.
    void AddPathToID(int mapSpotId);
    /// The caravan id at that place of the obstacle list; -1 outside it.
    int getObstacleAt(int index) const;
    /// The player has unlocked at least the needed number of animal and plant tiles together.
    bool isEnoughPuzzlesUnlocked() const;

    int miDefinitionID;
    int miVillageID;
    int miSpotID;
    int64_t miCellValue;
    std::set<int> msNextSpots;
    std::string msDefaultVillageName;
    int miPuzzlesNeeded;
    int miDialogID;
    int miBarrierPrice;
    bool mbBarrierPassable;
    std::vector<int> mvCaravanObstacles;
    std::vector<int> mvPaths;
    int miPreviousSpot;
    bool mbVisited = false;
};
