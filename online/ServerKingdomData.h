#pragma once
// A player's public kingdom summary as the server knows it: who the player is, the kingdom's level,
// name and counts, and the crest description of the coat of arms. The reply parsing that fills it
// comes with the online client; the game frame reads the user id, the kingdom pages the rest.

#include <string>
#include <vector>

class ServerKingdomData {
public:
    std::string UserID;
    std::string Name;
    bool IsMale = true;
    int Level = 1;
    int KingdomLevel = 1;
    int VillagesCount = 0;
    int BuildingsCount = 0;
    int WorkersCount = 0;
    int GoldCount = 0;
    int RunesCount = 0;
    int ResourcesCount = 0;
    int ToolsCount = 0;
    std::string KingdomName;
    /// Left colour ("r,g,b"), icon frame name, right colour ("r,g,b"); outside input, checked by its readers.
    std::vector<std::string> CrestDescription;
};
