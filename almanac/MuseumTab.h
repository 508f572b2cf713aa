#pragma once
// The museum of collections, the left page of the almanac's museum mode, the player's own or a
// friend's. Until the museum is built the page is empty.

#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacPages.h"

class ServerKingdomData;

class MuseumTab : public AlmanacLeftTab {
public:
    static MuseumTab* create(float width, float height) { return create(width, height, nullptr); }
    /// A friend's museum; the record is not owned (the book keeps it).
    static MuseumTab* create(float width, float height, const ServerKingdomData* record) {
        MuseumTab* page = CreateAlmanacPage(new MuseumTab(), width, height);
        if (page) page->mpFriendRecord = record;
        return page;
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

    const ServerKingdomData* GetFriendRecord() const { return mpFriendRecord; }

protected:
    MuseumTab() = default;

private:
    const ServerKingdomData* mpFriendRecord = nullptr;
};
