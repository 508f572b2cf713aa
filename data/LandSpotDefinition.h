#pragma once
// A spot of the kingdom map that holds a village, as far as the name entry reads it: the text key
// of the village's default name. The spots come with the kingdom map's data.

#include <cstdint>
#include <string>

class LandSpotDefinition {
public:
    LandSpotDefinition(int32_t villageId, std::string textKey) : miVillageID(villageId), msText(std::move(textKey)) {}
    int32_t GetVillageID() const { return miVillageID; }
    /// A localisation key.
    const std::string& GetText() const { return msText; }

private:
    int32_t miVillageID;
    std::string msText;
};
