#include "profile/DailyRewardsManager.h"

#include <algorithm>

#include "core/events/VRNEventManager.h"

void DailyRewardsManager::LoadFromSave(long start, long end, int day, const std::vector<int32_t>& takenIds) {
    if (mbLoaded) return;
    DailyRewardWindowStartTime = static_cast<int32_t>(start);
    DailyRewardWindowEndTime = static_cast<int32_t>(end);
    DailyRewardCurrentDay = day;
    DailyRewardTakenAlternativeRewards = takenIds;
    DailyRewardVisibleDay = day;
    mbLoaded = true;
    RegisterEvents();
}

void DailyRewardsManager::LoadWithEmptySave() {
    if (mbLoaded) return;
    DailyRewardWindowStartTime = 0;
    DailyRewardWindowEndTime = 0;
    DailyRewardCurrentDay = 0;
    DailyRewardVisibleDay = 0;
    mbLoaded = true;
    RegisterEvents();
}

bool DailyRewardsManager::IsAlternativeDailyRewardTaken(int id) const {
    return std::find(DailyRewardTakenAlternativeRewards.begin(), DailyRewardTakenAlternativeRewards.end(), id) !=
           DailyRewardTakenAlternativeRewards.end();
}

void DailyRewardsManager::AddTakenAlternativeRewardID(int id) { DailyRewardTakenAlternativeRewards.push_back(id); }

bool DailyRewardsManager::HandleEvent(const VRNEvent*) { return false; }

void DailyRewardsManager::RegisterEvents() { registerListener(this, kVRNEventDailyRewardCollected); }
