#pragma once
// The daily-reward calendar of the profile: the 24-hour window in which the next reward can be
// collected, the calendar day reached and the alternative tiles already taken. The profile owns it
// and keeps its four saved values in "profile.vrn"; it loads once, from the document or empty.
// Times are seconds since the epoch.

#include <cstdint>
#include <vector>

#include "core/events/VRNEventListener.h"

class DailyRewardsManager : public VRNEventListener {
public:
    DailyRewardsManager() = default;
    ~DailyRewardsManager() override = default;

    /// Only before the first load: takes the saved values, the visible day = the saved day.
    void LoadFromSave(long start, long end, int day, const std::vector<int32_t>& takenIds);
    /// Only before the first load: a new profile (window 0 to 0, day 0).
    void LoadWithEmptySave();
    bool IsLoaded() const { return mbLoaded; }

    bool IsAlternativeDailyRewardTaken(int id) const;
    void AddTakenAlternativeRewardID(int id);
    /// The id of the first calendar day, in day order, whose alternative tile is not taken; -1 when none.
    int GetFirstAlternativeRewardNotTaken() const;

    /// Opens the next day's reward when its window has begun (or the pending one again).
    void DailyRewardCheck();
    /// The next window opens at 00:01:00 local time tomorrow and lasts a day.
    void ScheduleNextReward();
    void OnDailyRewardCollected() { ScheduleNextReward(); }
    /// A window that opens in the future opens now (10 s ago), keeping its length.
    void SpeedUpDailyReward();

    /// Tag of the daily-reward notification.
    static constexpr int kNotificationTag = 12;

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    int32_t DailyRewardWindowStartTime = 0;
    int32_t DailyRewardWindowEndTime = 0;
    int32_t DailyRewardCurrentDay = 0;
    int32_t DailyRewardVisibleDay = 0;  // runtime
    std::vector<int32_t> DailyRewardTakenAlternativeRewards;
    bool DailyRewardReady = false;  // runtime

private:
    /// The calendar's length: the day number of its last record; 0 without records.
    int CalendarLength() const;

    bool mbLoaded = false;
};
