#pragma once
// What the almanac's pages share: building a page of a given size, the left pages built from a
// friend's kingdom record, and the two achievement pages. The pages of the later almanac screens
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

/// An achievement page on either side (`Side`: the left or the right page's base) that keeps the
/// reward hint it is given; the two achievement pages share it until they are built.
template <class Page, class Side>
class AlmanacAchievementPage : public Side {
public:
    static Page* create(float width, float height) { return CreateAlmanacPage(new Page(), width, height); }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

    void SuggestCollectingAchievementReward(int achievement) { miSuggestedAchievementId = achievement; }
    void StopSuggesting() { miSuggestedAchievementId = -1; }

    /// The achievement hinted at, -1 none.
    int miSuggestedAchievementId = -1;
};
