/*
 * Runs the daily-reward cycle: a check inside or after an open window marks a reward as pending
 * and sends the popup event, and the collected event plans the next window and its notification.
 * Loading has to come first, because it registers the listener and the check does nothing without
 * it. The visible day moves when a reward opens, while the current day follows only on collection.
 */
#include "profile/DailyRewardsManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "data/DailyRewardDefinition.h"
#include "platform/notifications/SystemNotificationsManager.h"

void DailyRewardsManager::LoadFromSave(long start, long end, int day, const std::vector<int32_t>& takenIds) {
    if (mbLoaded) return;
    DailyRewardWindowStartTime = static_cast<int32_t>(start);
    DailyRewardWindowEndTime = static_cast<int32_t>(end);
    DailyRewardCurrentDay = day;
    DailyRewardTakenAlternativeRewards = takenIds;
    // Starting from the saved day means a reward that was opened but not collected does not use up
    // a calendar day.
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

int DailyRewardsManager::GetFirstAlternativeRewardNotTaken() const {
    const Config* config = Config::GetInstance();
    if (!config) return -1;
    for (const DailyRewardDefinition* day : config->GetDailyRewardsSortedByDay())
        if (day->miAlternative != -1 && !IsAlternativeDailyRewardTaken(day->miID)) return day->miID;
    return -1;
}

int DailyRewardsManager::CalendarLength() const {
    const Config* config = Config::GetInstance();
    if (!config) return 0;
    const std::vector<DailyRewardDefinition*> calendar = config->GetDailyRewardsSortedByDay();
    // The list is sorted by day, so the last record carries the highest day number; this is not
    // the record count if days are missing or repeated.
    return calendar.empty() ? 0 : calendar.back()->miDay;
}

void DailyRewardsManager::DailyRewardCheck() {
    if (!mbLoaded) return;
    // A pending reward only shows its popup again; going on would advance the visible day at each
    // check.
    if (DailyRewardReady) {
        sendEvent(new VRNEvent("Show daily reward popup", kVRNEventShowDailyRewardPopup));
        return;
    }
    const int32_t now = TimeManager::getTimestamp();
    if (now <= DailyRewardWindowStartTime) return;
    // A calendar of no days (or a last day number below 1) has nothing to show, and nothing to divide by.
    const int length = CalendarLength();
    if (length <= 0) return;
    // Inside the window the day moves on and wraps: with length 7, day 6 gives (6 + 1) % 7 = 0.
    // Once the window has ended the streak restarts at day 0, which is also where a new profile
    // with window 0 to 0 begins.
    DailyRewardVisibleDay = now < DailyRewardWindowEndTime ? (DailyRewardVisibleDay + 1) % length : 0;
    DailyRewardReady = true;
    sendEvent(new VRNEvent("Show daily reward popup", kVRNEventShowDailyRewardPopup));
}

void DailyRewardsManager::ScheduleNextReward() {
    DailyRewardReady = false;
    DailyRewardCurrentDay = DailyRewardVisibleDay;
    const time_t now = TimeManager::getTimestamp();
    std::tm local{};
    localtime_r(&now, &local);
    // The day may pass the end of the month: mktime turns 32 January into 1 February. The -1 for
    // tm_isdst lets it work out daylight saving for the new date.
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 1;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const time_t start = std::mktime(&local);
    // The upper bound leaves room for the 86400 seconds added next, so the end cannot overflow 32
    // bits.
    DailyRewardWindowStartTime = static_cast<int32_t>(std::clamp<int64_t>(start, INT32_MIN, INT32_MAX - 86400));
    DailyRewardWindowEndTime = DailyRewardWindowStartTime + 86400;
    if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance()) {
        // The earlier notification goes first, so repeated scheduling does not pile them up.
        notifications->cancelNotificationsByTag(kNotificationTag);
        notifications->tryToScheduleDailyRewardNotification(DailyRewardWindowStartTime, kNotificationTag, true);
    }
}

void DailyRewardsManager::SpeedUpDailyReward() {
    const int32_t now = TimeManager::getTimestamp();
    if (DailyRewardWindowStartTime <= now) return;
    // With now 1000 and a window of 5000 to 91400, the shift is 5000 - 990 = 4010, giving 990 to
    // 87390. The start must lie before now, since the check refuses a start equal to it.
    const int32_t shift = DailyRewardWindowStartTime - (now - 10);
    DailyRewardWindowStartTime -= shift;
    DailyRewardWindowEndTime -= shift;
}

bool DailyRewardsManager::HandleEvent(const VRNEvent* event) {
    if (event && event->GetType() == kVRNEventDailyRewardCollected) ScheduleNextReward();
    return false;
}

void DailyRewardsManager::RegisterEvents() { registerListener(this, kVRNEventDailyRewardCollected); }
