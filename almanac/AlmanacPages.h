#pragma once
// What the almanac's pages share: building a page of a given size. The pages of the later almanac screens
// start as an empty page of their size that keeps the hints it is given, so the book's hand-over
// shows; their own screens replace them.

#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacRightTab.h"
#include "engine/scene/Node.h"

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
