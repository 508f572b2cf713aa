#pragma once
// A friend's badges, a left page of the almanac's friend book, built from the friend's kingdom
// record. Until the page is built it is empty.

#include "almanac/AlmanacPages.h"

class FriendBadgesTab : public AlmanacRecordPage<FriendBadgesTab> {
    friend class AlmanacRecordPage<FriendBadgesTab>;

protected:
    FriendBadgesTab() = default;
};
