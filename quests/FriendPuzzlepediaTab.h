#pragma once
// A friend's tiles, a left page of the almanac's friend book, built from the friend's kingdom
// record. Until the page is built it is empty.

#include "almanac/AlmanacPages.h"

class FriendPuzzlepediaTab : public AlmanacRecordPage<FriendPuzzlepediaTab> {
    friend class AlmanacRecordPage<FriendPuzzlepediaTab>;

protected:
    FriendPuzzlepediaTab() = default;
};
