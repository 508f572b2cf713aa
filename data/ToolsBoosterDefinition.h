#pragma once
// A tools booster ("Config/boosters.csv"): tools a village offers at random for a price, with the
// weight of its draw and the villages that offer it.

#include <map>
#include <string>
#include <vector>

#include "data/CurrencyType.h"

class ToolsBoosterDefinition {
public:
    /// Sorts the villages and sets both weights.
    ToolsBoosterDefinition(int id, CurrencyType priceCurrency, int price, float weight, std::map<int, int> tools,
                           std::vector<int> villages);

    bool IsAvailableInVillage(int village) const;

    int miID;
    std::string msIDKey;
    CurrencyType mePriceCurrency;
    int miPrice;
    float mfBaseWeight;
    float mfCurrentWeight;
    /// Tool entity id to count.
    std::map<int, int> mmTools;
    /// Ascending.
    std::vector<int> mvVillages;
};
