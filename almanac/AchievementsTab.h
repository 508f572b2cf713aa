#pragma once
// The list of achievements, the left page of the almanac's achievements mode. Until it is
// built the page is empty and keeps what the book tells it.

#include "almanac/AlmanacPages.h"

class AchievementsTab : public AlmanacAchievementPage<AchievementsTab, AlmanacLeftTab> {
    friend class AlmanacAchievementPage<AchievementsTab, AlmanacLeftTab>;

protected:
    AchievementsTab() = default;
};
