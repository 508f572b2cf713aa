#include "data/InAppPromoDefinition.h"

#include <set>

namespace {

std::set<int> AsSet(const std::vector<int>& ids) {
    if (ids.empty() || ids.front() == -1) return {};
    return std::set<int>(ids.begin(), ids.end());
}

}  // namespace

bool InAppPromoDefinition::CompareInAppPromoDefinitions(const InAppPromoDefinition* a, const InAppPromoDefinition* b) {
    if (!a || !b) return false;
    return AsSet(a->mvOn) == AsSet(b->mvOn) && AsSet(a->mvOff) == AsSet(b->mvOff);
}
