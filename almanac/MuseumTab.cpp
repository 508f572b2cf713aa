/*
 * Shows collections in a scrolling table, either the player's own unlocked ones or those of a
 * friend's kingdom, with a speech bubble in place of an empty list. Which init runs decides the
 * mode: mpFriendKingdom then selects the list for the count and the cells, and switches off the
 * handling of touches. The player's page listens for the refresh event and scrolls to a waiting
 * reward; the friend's page does neither. Both pass through RefreshList, which reloads the table
 * and swaps the bubble in or out.
 */
#include "almanac/MuseumTab.h"

#include <algorithm>

#include "almanac/MuseumTabCell.h"
#include "challenges/ChallengeTabRows.h"
#include "challenges/CollectionDefinition.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "online/ServerKingdomData.h"
#include "profile/Profile.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace {
constexpr float kTableBottom = 12.f;
constexpr float kTableMargin = 22.f;
constexpr int kTableZ = 2;
const engine::Color3B kBubbleTextColour(99, 65, 37);
}  // namespace

MuseumTab* MuseumTab::create(float width, float height) {
    auto* page = new MuseumTab();
    if (!page->init(width, height)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

MuseumTab* MuseumTab::create(float width, float height, const ServerKingdomData* friendKingdom) {
    auto* page = new MuseumTab();
    if (!page->init(width, height, friendKingdom)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

MuseumTab::~MuseumTab() {
    UnregisterEvents();
    challengetabs::DetachTable(mpTableView, kRowTag, this);
}

// The view is 22 lower than the page and starts at y 12: a page of 600 gets a view of 578 that
// ends at 590, leaving 10 free above.
engine::TableView* MuseumTab::CreateTable(float width, float height) {
    mTableSize = engine::Size(width, height - kTableMargin);
    engine::TableView* table = engine::TableView::create(this, mTableSize);
    if (!table) return nullptr;
    table->setPosition(0.f, kTableBottom);
    return table;
}

bool MuseumTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    CustomShaderManager::GetInstance();
    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    int target = -1;
    if (config && profile) {
        // The table's rows in the order they were read.
        std::vector<CollectionDefinition*> rows = config->GetMuseumCollections();
        std::sort(rows.begin(), rows.end(), ByCreation());
        for (CollectionDefinition* collection : rows) {
            if (!profile->IsCollectionUnlocked(collection->miID)) continue;
            // The size before the push is the index the collection is about to get, so with two
            // rows already in the list the target becomes 2. Later rewards leave it alone, and
            // locked collections do not count.
            if (target == -1 && profile->IsCollectionComplete(collection->miID) &&
                !profile->IsCollectionRewardTaken(collection->miID))
                target = static_cast<int>(mvCollections.size());
            mvCollections.push_back(collection);
        }
    }
    // BuildEmptyState places the bubble by this size, so it is set before RefreshList.
    setContentSize(engine::Size(width, height));
    mpTableView = CreateTable(width, height);
    if (!mpTableView) return false;
    mpTableView->setDelegate(this);
    mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    addChild(mpTableView, kTableZ);
    RegisterEvents();
    ScrollToCollection(target);
    RefreshList();
    return true;
}

// The list holds pointers into the kingdom's Collections, so the kingdom must stay alive and its
// entries must not move while this page exists. Without a kingdom the player's own page is built
// instead.
bool MuseumTab::init(float width, float height, const ServerKingdomData* friendKingdom) {
    if (!friendKingdom) return init(width, height);
    if (!engine::Node::init()) return false;
    mpFriendKingdom = friendKingdom;
    const Config* config = Config::GetInstance();
    // Entries the config does not know are left out, and without a config the list stays empty;
    // the comparison below can therefore use the definitions unchecked.
    for (const ServerCollectionData& entry : friendKingdom->Collections)
        if (config && config->GetCollectionDefinition(entry.CollectionID)) mvFriendCollections.push_back(&entry);
    std::stable_sort(mvFriendCollections.begin(), mvFriendCollections.end(),
                     [config](const ServerCollectionData* a, const ServerCollectionData* b) {
                         return config->GetCollectionDefinition(a->CollectionID)->miOrder >
                                config->GetCollectionDefinition(b->CollectionID)->miOrder;
                     });
    // Bottom-up and opened at the top: the greatest sort value reads last.
    mpTableView = CreateTable(width, height);
    if (mpTableView) addChild(mpTableView, kTableZ);
    setContentSize(engine::Size(width, height));
    RefreshList();
    return true;
}

void MuseumTab::RefreshList() {
    if (mpTableView) challengetabs::ReloadKeepingTop(mpTableView);
    if (numberOfCellsInTableView(mpTableView) > 0) {
        removeChildByTag(kEmptyStateTag, true);
        return;
    }
    // The tag keeps repeated refreshes of an empty list from stacking bubbles.
    if (!getChildByTag(kEmptyStateTag)) BuildEmptyState();
}

void MuseumTab::BuildEmptyState() {
    const engine::Size page = getContentSize();
    engine::Node* bubble = engine::Node::create();
    bubble->setAnchorPoint(0.5f, 0.5f);
    bubble->setContentSize(engine::Size(kRowWidth, kRowHeight));
    bubble->setPosition(0.5f * page.width, 0.74f * page.height);
    addChild(bubble, 0, kEmptyStateTag);
    SRScale9Node* panel =
        SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png", engine::Size(324.f, 112.f));
    if (panel) {
        panel->setAnchorPoint(1.f, 1.f);
        panel->setPosition(0.98f * kRowWidth, 0.96f * kRowHeight);
        bubble->addChild(panel);
    }
    if (engine::Sprite* herald = engine::Sprite::createWithSpriteFrameName("worker_herold.png")) {
        herald->setAnchorPoint(0.5f, 0.f);
        herald->setPosition(0.11f * kRowWidth, 0.17f * kRowHeight);
        herald->setScale(0.8f);
        bubble->addChild(herald);
    }
    // Tail and text hang on the panel, so without it the herald stands alone.
    if (!panel) return;
    if (engine::Sprite* tail = engine::Sprite::createWithSpriteFrameName("text_bubble_tail.png")) {
        tail->setAnchorPoint(1.f, 0.5f);
        // Right-anchored at x 4, the tail overlaps the panel's left edge by 4.
        tail->setPosition(4.f, 0.38f * panel->getContentSize().height);
        panel->addChild(tail);
    }
    if (engine::Label* text = popupframe::CreateText(popupframe::Text("alm_build_museum"), kFontConfigRegular20,
                                                     engine::TextHAlignment::CENTER, kBubbleTextColour, 300)) {
        text->setPosition(162.f, 56.f);
        panel->addChild(text);
    }
}

// The smallest offset shows the first row at the top, and each row further down adds its height.
// With a minimum of -900 and rows of 150, row 2 gives -600, while row 7 gives 150 and is held at
// 0, the end of the list. False means that no offset was set: no table, the -1 that init passes
// when no reward waits, or a list shorter than the view.
bool MuseumTab::ScrollToCollection(int row) {
    if (!mpTableView || row < 0) return false;
    if (mpTableView->getContainer()->getContentSize().height < mpTableView->getViewSize().height) return false;
    engine::Vec2 offset(0.f, static_cast<float>(row) * kRowHeight + mpTableView->minContainerOffset().y);
    if (offset.y > 0.f) offset = engine::Vec2::ZERO;
    mpTableView->setContentOffset(offset, false);
    return true;
}

void MuseumTab::SetInputEnabled(bool enabled) {
    if (mpTableView) mpTableView->setTouchEnabled(enabled);
}

bool MuseumTab::HandleEvent(const VRNEvent* event) {
    if (!event || event->GetType() != kVRNEventRefreshMuseum) return false;
    RefreshList();
    return true;
}

void MuseumTab::RegisterEvents() { registerListener(this, kVRNEventRefreshMuseum); }

void MuseumTab::UnregisterEvents() { unregisterListener(this, kVRNEventRefreshMuseum); }

int MuseumTab::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<int>(mpFriendKingdom ? mvFriendCollections.size() : mvCollections.size());
}

engine::TableViewCell* MuseumTab::tableCellAtIndex(engine::TableView* table, int index) {
    engine::TableViewCell* cell = challengetabs::TakeCell(table, index);
    const engine::Size size(kRowWidth, kRowHeight);
    MuseumTabCell* row = nullptr;
    if (mpFriendKingdom) {
        if (index >= 0 && index < static_cast<int>(mvFriendCollections.size()))
            row = MuseumTabCell::create(this, mvFriendCollections[index], size);
    } else if (index >= 0 && index < static_cast<int>(mvCollections.size())) {
        CollectionDefinition* collection = mvCollections[index];
        row = MuseumTabCell::create(this, collection, size);
        const Profile* profile = Profile::GetInstance();
        // tableCellTouched clears the entry with the same mode, ID and -1, so the two calls must
        // stay in step.
        if (profile && profile->IsObjectNewlyUnlocked(kAlmanacModeMuseum, collection->miID, -1))
            challengetabs::AddNewMark(cell, size, kNewMarkTag);
    }
    if (!row) return cell;
    const engine::Size rowSize = row->getContentSize();
    // Uses the row's own size, which centres it across the view and within kRowHeight even if it
    // differs from the size asked for.
    row->setPosition(table->getViewSize().width / 2.f - rowSize.width / 2.f, kRowHeight / 2.f - rowSize.height / 2.f);
    cell->addChild(row, 0, kRowTag);
    return cell;
}

void MuseumTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2) {
    // The marks belong to the player's profile, so touches on a friend's page change nothing.
    if (mpFriendKingdom || !cell) return;
    // The mark leaves the cell at once; the profile forgets it below, so that it does not return
    // when the cell is built again.
    cell->removeChildByTag(kNewMarkTag, true);
    auto* row = dynamic_cast<MuseumTabCell*>(cell->getChildByTag(kRowTag));
    Profile* profile = Profile::GetInstance();
    if (row && row->GetCollection() && profile)
        profile->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeMuseum, row->GetCollection()->miID, true, -1);
}

void MuseumTab::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) {
    challengetabs::DetachRow(cell, kRowTag, this);
}
