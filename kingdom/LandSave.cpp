#include "kingdom/LandSave.h"

void LandSave::Clear() {
    mmDecorsCounts.clear();
    mmSpotsDecorsHistory.clear();
    mmSpotsStates.clear();
    mbLoaded = false;
}

int LandSave::getBuiltDecorationsCount() const {
    long long count = 0;
    for (const auto& entry : mmSpotsDecorsHistory) count += static_cast<long long>(entry.second.size());
    return count > 2147483647LL ? 2147483647 : static_cast<int>(count);
}

void LandSave::addDecorToSpotHistory(int decorSpot, int entity) {
    mmSpotsDecorsHistory[decorSpot].push_back(entity);
    ++mmDecorsCounts[entity];
}

int LandSave::getEntityCount(int entity) const {
    auto found = mmDecorsCounts.find(entity);
    return found == mmDecorsCounts.end() ? 0 : found->second;
}

int LandSave::getSpotState(int spot) const {
    auto found = mmSpotsStates.find(spot);
    return found == mmSpotsStates.end() ? -1 : found->second;
}

void LandSave::setSpotState(int spot, int state) {
    if (state == -1) {
        mmSpotsStates.erase(spot);
    } else {
        mmSpotsStates[spot] = state;
    }
}
