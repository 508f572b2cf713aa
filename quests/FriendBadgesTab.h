#pragma once
// A friend's badges, a left page of the almanac's friend book, built from the friend's kingdom
// record. Until the page is built it is empty.

#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacPages.h"

class ServerKingdomData;

class FriendBadgesTab : public AlmanacLeftTab {
public:
    /// The record is not owned: the book keeps it while it is open.
    static FriendBadgesTab* create(float width, float height, const ServerKingdomData* record) {
        FriendBadgesTab* page = CreateAlmanacPage(new FriendBadgesTab(), width, height);
        if (page) page->mpFriendRecord = record;
        return page;
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

    const ServerKingdomData* GetFriendRecord() const { return mpFriendRecord; }

protected:
    FriendBadgesTab() = default;

private:
    const ServerKingdomData* mpFriendRecord = nullptr;
};
