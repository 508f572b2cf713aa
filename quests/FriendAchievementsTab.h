#pragma once
// A friend's achievements, a left page of the almanac's friend book, built from the friend's kingdom
// record. Until the page is built it is empty.

#include "almanac/AlmanacPages.h"

class FriendAchievementsTab : public AlmanacRecordPage<FriendAchievementsTab> {
    friend class AlmanacRecordPage<FriendAchievementsTab>;

protected:
    FriendAchievementsTab() = default;
};
