#pragma once
// One achievement described, the right page of the almanac's achievements mode. Until it is
// built the page is empty and keeps what the book tells it.

#include "almanac/AlmanacPages.h"

class AchievementDescriptionTab : public AlmanacAchievementPage<AchievementDescriptionTab, AlmanacRightTab> {
    friend class AlmanacAchievementPage<AchievementDescriptionTab, AlmanacRightTab>;

protected:
    AchievementDescriptionTab() = default;
};
