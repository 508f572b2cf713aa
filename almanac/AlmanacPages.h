#pragma once
// What the almanac's pages share: building a page of a given size and the left pages built from a
// friend's kingdom record. The pages of the later almanac screens
// start as an empty page of their size that keeps the hints it is given, so the book's hand-over
// shows; their own screens replace them.

#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacRightTab.h"
#include "engine/scene/Node.h"

class ServerKingdomData;

/// Initialises `page` at the size and autoreleases it; deletes it and answers null when it cannot init.
template <class Page>
Page* CreateAlmanacPage(Page* page, float width, float height) {
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->setContentSize(engine::Size(width, height));
    page->autorelease();
    return page;
}

/// A left page that reads a friend's kingdom record (none for the player's own); the record is not
/// owned: the book keeps it while it is open. `Page` names this base a friend for its constructor.
template <class Page>
class AlmanacRecordPage : public AlmanacLeftTab {
public:
    static Page* create(float width, float height, const ServerKingdomData* record) {
        Page* page = CreateAlmanacPage(new Page(), width, height);
        if (page) page->mpFriendRecord = record;
        return page;
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

    const ServerKingdomData* GetFriendRecord() const { return mpFriendRecord; }

private:
    const ServerKingdomData* mpFriendRecord = nullptr;
};
