#include "data/InAppPromoDefinition.h"

#include <algorithm>

namespace {

// A sorted copy; no list (empty, or -1 first) is empty. Duplicates stay: [5, 5] is not [5].
std::vector<int> Sorted(const std::vector<int>& ids) {
    if (ids.empty() || ids.front() == -1) return {};
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace

bool InAppPromoDefinition::CompareInAppPromoDefinitions(const InAppPromoDefinition* a, const InAppPromoDefinition* b) {
    if (!a || !b) return false;
    return Sorted(a->mvOn) == Sorted(b->mvOn) && Sorted(a->mvOff) == Sorted(b->mvOff);
}
