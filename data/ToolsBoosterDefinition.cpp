/*
 * Builds a booster whose current weight starts equal to its base weight, and answers which
 * villages offer it by searching the list sorted at construction.
 */
#include "data/ToolsBoosterDefinition.h"

#include <algorithm>

#include "data/DataKey.h"

ToolsBoosterDefinition::ToolsBoosterDefinition(int id, CurrencyType priceCurrency, int price, float weight,
                                               std::map<int, int> tools, std::vector<int> villages)
    : miID(id),
      msIDKey(FormatDataKey(id)),
      mePriceCurrency(priceCurrency),
      miPrice(price),
      mfBaseWeight(weight),
      mfCurrentWeight(weight),
      mmTools(std::move(tools)),
      mvVillages(std::move(villages)) {
    std::sort(mvVillages.begin(), mvVillages.end());
}

// The binary search needs mvVillages ascending, so code that changes the list must sort it again.
bool ToolsBoosterDefinition::IsAvailableInVillage(int village) const {
    return std::binary_search(mvVillages.begin(), mvVillages.end(), village);
}
