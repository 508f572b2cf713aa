#pragma once
// One step of the kingdom's levels ("Config/kingdom_levels.csv"): the lowest kingdom level it applies
// from, its coat-of-arms layers (bottom first) and its two text keys.

#include <string>
#include <vector>

class KingdomLevelDefinition {
public:
    KingdomLevelDefinition(int id, int kingdomLevel, const std::vector<std::string>& layers, const std::string& text,
                           const std::string& titleKey)
        : miID(id), miKingdomLevel(kingdomLevel), mvLayers(layers), msText(text), msTitleKey(titleKey) {}

    int miID;
    int miKingdomLevel;
    std::vector<std::string> mvLayers;
    std::string msText;
    std::string msTitleKey;
};
