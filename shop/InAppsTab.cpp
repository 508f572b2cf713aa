// InAppsTab: which offers a tab lists and in what order, the rows of the table, the price scales,
// the touches and the purchase start.

#include "shop/InAppsTab.h"

#include <algorithm>
#include <cmath>

#include "challenges/ChallengeTabRows.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/InAppDefinition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"
#include "profile/Profile.h"
#include "shop/InApp.h"
#include "shop/InAppEvents.h"
#include "shop/InAppTableCell.h"
#include "ui/GUINodes.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/PopupFrame.h"
#include "ui/popups/SRPopup.h"

namespace {

using engine::Size;
using engine::Vec2;

constexpr const char* kDecorationFrame = "text_decoration.png";
constexpr float kDecorationY = -20.f;
constexpr float kDecorationGap = 5.f;

// A range test, so it relies on the social kinds standing next to each other in InAppMode.
// CollectInApps relies on the same order when it subtracts kInAppModeSocialLike to index the
// one-time flags.
bool IsSocial(InAppMode mode) { return mode >= kInAppModeSocialLike && mode <= kInAppModeCrossPromotion; }

// The daily bundle is named for the extras tab, but CollectInApps skips that mode in its loop and
// takes the bundle from the profile instead. An unknown tab yields no modes and so an empty page.
std::vector<InAppMode> ModesOfTab(InAppTabs tab) {
    switch (tab) {
        case kInAppTabExtras:
            return {kInAppModeNonConsumable, kInAppModeDailyBundle,    kInAppModeSocialLike, kInAppModeSocialFollow,
                    kInAppModeRateGame,      kInAppModeCrossPromotion, kInAppModeWithoutCell};
        case kInAppTabCoins:
            return {kInAppModeSecondPack};
        case kInAppTabRunes:
            return {kInAppModeCurrencyPack};
        default:
            return {};
    }
}

// The mark hangs on the store row, not on the table cell. Its tag 112 therefore does not clash
// with the second store row, which has tag 111 + 1 under the table cell. tableCellTouched finds
// the mark again by this tag.
void AddMark(engine::Node* node) {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(InAppsTab::MARK_FRAME);
    if (!mark) return;
    const Size size = node->getContentSize();
    mark->setPosition(0.99f * size.width, 0.95f * size.height);
    mark->runAction(GUINodes::CreatePulsatingAction(1.f, 0.1f, 0.8f));
    node->addChild(mark, 1, InAppsTab::EXCLAMATION_MARK_TAG);
}

}  // namespace

InAppsTab* InAppsTab::create(const Size& size, InAppTabs tab) {
    auto* page = new InAppsTab(tab);
    if (page->init(size)) {
        page->autorelease();
        return page;
    }
    // A failed init may leave the table view or the listener unset, so the destructor checks both.
    delete page;
    return nullptr;
}

// Registering here rather than in init pairs with the destructor even when init fails. Within a
// constructor the virtual call resolves to this class's own RegisterEvents.
InAppsTab::InAppsTab(InAppTabs tab) : meTab(tab) { RegisterEvents(); }

InAppsTab::~InAppsTab() {
    UnregisterEvents();
    if (mpTouchListener) {
        // The dispatcher may already have dropped the listener. The release that follows is still
        // due, as it balances the retain in init.
        if (mpTouchListener->isRegistered()) mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
    }
    if (mpTableView) {
        mpTableView->setDataSource(nullptr);
        mpTableView->setDelegate(nullptr);
    }
    // Rows are detached before the children are removed. A row destroyed by that removal, or later
    // by another holder, then no longer calls into this page, nor changes the vector while it is
    // being walked.
    for (TableCell* row : mvListenedRows) row->ClearDestructionListener();
    mvListenedRows.clear();
    removeAllChildrenWithCleanup(true);
}

// The cell is on its way out, so its pointer is only compared, never followed.
void InAppsTab::HandleEntityTableCellDestruction(TableCell* cell) {
    mvListenedRows.erase(std::remove(mvListenedRows.begin(), mvListenedRows.end(), cell), mvListenedRows.end());
}

bool InAppsTab::init(const Size& size) {
    if (!Node::init()) return false;
    setContentSize(size);
    mpTouchListener = engine::EventListenerTouchOneByOne::create();
    mpTouchListener->retain();
    // Returning true claims the touch, without which the move events that hide the bubbles would
    // not arrive.
    mpTouchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    mpTouchListener->onTouchMoved = [](engine::Touch*, engine::Event*) { sendEvent(new VRNEventHideInAppBubbles()); };
    mEventDispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);

    // The list is gathered once per page, and before the table exists, because the table asks this
    // object for its row count and sizes. RefreshList later rebuilds rows from the same list
    // without gathering it again.
    CollectInApps();
    mpTableView = engine::TableView::create(this, size);
    if (!mpTableView) return false;
    mpTableView->setDelegate(this);
    mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    mpTableView->setPosition(TABLE_VIEW_MARGIN, 0.f);
    addChild(mpTableView);
    RefreshList();
    return true;
}

// Ordinary offers go straight into the list, while social ones are set aside so that at most one
// of them joins. The result is sorted by priority and the current bundle is put in front.
void InAppsTab::CollectInApps() {
    mvInApps.clear();
    Profile* profile = Profile::GetInstance();
    const std::vector<InAppMode> modes = ModesOfTab(meTab);
    if (!profile || modes.empty()) return;
    std::vector<InAppDefinition*> social;
    bool storeProducts = false;
    for (InAppDefinition* inApp : profile->GetInAppsForVillageAndLevel()) {
        const InAppMode mode = inApp->GetMode();
        // The bundle is added from CurrentDailyBundle further down; letting it through here could
        // list it twice.
        if (mode == kInAppModeDailyBundle || !inApp->GetActive()) continue;
        if (std::find(modes.begin(), modes.end(), mode) == modes.end()) continue;
        if (IsSocial(mode)) {
            social.push_back(inApp);
            continue;
        }
        mvInApps.push_back(inApp);
        storeProducts = storeProducts || inApp->mbDownloadable;
    }
    InAppDefinition* bundle = meTab == kInAppTabExtras ? profile->CurrentDailyBundle : nullptr;
    if (!social.empty()) {
        // After this sort the find below returns the lowest priority number of a kind. Equal
        // priorities keep the order the profile gave them.
        std::stable_sort(social.begin(), social.end(), CompareInApps);
        for (InAppMode mode :
             {kInAppModeSocialLike, kInAppModeSocialFollow, kInAppModeRateGame, kInAppModeCrossPromotion}) {
            // Kinds whose flag is set are passed over, and the first kind without one ends the
            // search. With only the like flag set, the follow kind is the one looked up.
            if (profile->InAppOneTimeOffers[mode - kInAppModeSocialLike]) continue;
            auto first = std::find_if(social.begin(), social.end(),
                                      [mode](const InAppDefinition* d) { return d->GetMode() == mode; });
            if (first != social.end()) mvInApps.push_back(*first);
            break;
        }
    }
    std::stable_sort(mvInApps.begin(), mvInApps.end(), CompareInApps);
    // The layout gives only the first table row the full width: the bundle leads whatever its priority.
    if (bundle) mvInApps.insert(mvInApps.begin(), bundle);
    InApp::InitializeInApps(storeProducts, nullptr);
}

bool InAppsTab::CompareInApps(const InAppDefinition* a, const InAppDefinition* b) {
    return a && b && a->miPriority < b->miPriority;
}

bool InAppsTab::CompareBundlesInApps(const InAppDefinition* a, const InAppDefinition* b) {
    return a && b && a->miSale > b->miSale;
}

bool InAppsTab::CompareIntVectors(const std::vector<int>* a, const std::vector<int>* b) {
    return a && b && !a->empty() && *a == *b;
}

// Looking at the front entry is enough, since CollectInApps puts the bundle there after sorting.
bool InAppsTab::HasDailyBundleRow() const {
    return meTab == kInAppTabExtras && !mvInApps.empty() && mvInApps.front()->GetMode() == kInAppModeDailyBundle;
}

// Settles the shared price scales and description font first, then reloads, so that all rebuilt
// rows use the final values. Both scales and the font only ever go down during the page's life, as
// each pass takes the minimum with the earlier value.
void InAppsTab::RefreshList() {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (engine::Label* label =
            texts ? texts->CreateLabel("", kFontConfigBold40, engine::TextHAlignment::CENTER, 0) : nullptr) {
        label->retain();
        const float room = InAppTableCell::BUTTON_SIZE.width - PRICE_MARGIN;
        for (InAppDefinition* inApp : mvInApps) {
            label->setString(inApp->msParam2);
            label->setScale(1.f);
            // With room for 100 and a text 112 wide, the steps give 108.6, 105.3, 101.9 and 98.6,
            // so the scale ends at 0.88. The lower bound stops an extremely wide text at step 33
            // with 0.01, before the scale reaches zero.
            float scale = 1.f;
            // Whole steps from 1: 0.97, 0.94 ... as a player sees them, not drifting sums.
            for (int step = 1; label->getContentSize().width * scale > room && scale > PRICE_SCALE_STEP; ++step)
                scale = 1.f - static_cast<float>(step) * PRICE_SCALE_STEP;
            // A reference to the group's member, so the smallest scale needed by one price applies
            // to its whole group and prices there match in size.
            float& group = inApp->mbDownloadable ? mfStorePriceScale : mfOtherPriceScale;
            group = std::min(group, scale);
        }
        label->release();
    }
    if (!mpTableView) return;
    // Only rows now in use can report a font. The minimum is taken over the enum values, so the
    // order of FontConfigType decides which font wins.
    for (engine::TableViewCell* cell : mpTableView->getCellsUsed())
        for (engine::Node* child : cell->getChildren())
            if (auto* row = dynamic_cast<InAppTableCell*>(child))
                meDescriptionFont = std::min(meDescriptionFont, row->GetDescriptionFont());
    // Saved across the reload so that a refresh does not move the player's place in the list.
    const Vec2 offset = mpTableView->getContentOffset();
    mpTableView->reloadData();
    if (mpTableView->getNumberOfCells() > 0) mpTableView->setContentOffset(offset);
}

// With a bundle and five others, rows 0 to 3 start at entries 0, 1, 3 and 5. For a row beyond the
// list the result can exceed the entry count, so callers must check it before indexing.
int InAppsTab::FirstEntryOfRow(int row) const {
    int index = 0;
    for (int r = 0; r < row && index < static_cast<int>(mvInApps.size()); ++r)
        index += mvInApps[index]->GetMode() == kInAppModeDailyBundle ? 1 : CELLS_IN_ROW;
    return index;
}

// Row 0 is 151 + 10 = 161 high, or 201 with a bundle, whose extra 40 matches the higher
// BUNDLE_ROW_Y. Later rows stay at 151.
Size InAppsTab::tableCellSizeForIndex(engine::TableView*, int index) {
    Size size = ROW_SIZE;
    if (index != 0) return size;
    size.height += FIRST_ROW_EXTRA;
    if (HasDailyBundleRow()) size.height += BUNDLE_CELL_VERTICAL_MARGIN;
    return size;
}

// Others are rounded up to whole pairs: a bundle and five others make 1 + (5 + 1) / 2 = 4 rows.
// This must agree with the walk in FirstEntryOfRow.
int InAppsTab::numberOfCellsInTableView(engine::TableView*) {
    int bundles = 0;
    int others = 0;
    for (const InAppDefinition* inApp : mvInApps) (inApp->GetMode() == kInAppModeDailyBundle ? bundles : others)++;
    return bundles + (others + CELLS_IN_ROW - 1) / CELLS_IN_ROW;
}

engine::TableViewCell* InAppsTab::tableCellAtIndex(engine::TableView* table, int index) {
    engine::TableViewCell* cell = challengetabs::TakeCell(table, index);
    // Each later row over the one above it, so that a bubble opening upwards from it stays on top.
    cell->setLocalZOrder(index);
    const int first = FirstEntryOfRow(index);
    const int count = static_cast<int>(mvInApps.size());
    Profile* profile = Profile::GetInstance();
    for (int column = 0; column < CELLS_IN_ROW && first + column < count; ++column) {
        InAppDefinition* inApp = mvInApps[first + column];
        const InAppMode mode = inApp->GetMode();
        const bool bundle = mode == kInAppModeDailyBundle;
        // A bundle needs the full width, so it may only open a row.
        if (bundle && column > 0) break;
        const float scale = inApp->mbDownloadable ? mfStorePriceScale : mfOtherPriceScale;
        InAppTableCell* row = nullptr;
        if (bundle) {
            // The width is 2 * 366 + 7 = 739, both columns and the gap between them.
            row = InAppTableBundleCell::create(inApp, Size(2.f * CELL_WIDTH + CELL_HORIZONTAL_MARGIN, CELL_HEIGHT),
                                               meStoreState, scale, kFontConfigRegular30, this);
        } else if (mode == kInAppModeRateGame || mode == kInAppModeCrossPromotion || mode == kInAppModeWithoutCell) {
            row = InAppTableNonRewardCell::create(inApp, Size(CELL_WIDTH, CELL_HEIGHT), meStoreState, scale,
                                                  meDescriptionFont, this);
        } else {
            const FontConfigType font = mode == kInAppModeNonConsumable ? meDescriptionFont : kFontConfigRegular30;
            row = InAppTableCell::create(inApp, Size(CELL_WIDTH, CELL_HEIGHT), meStoreState, scale, font, this);
        }
        if (!row) continue;
        // Each row was given this page as its destruction listener, so it must be recorded here
        // for the destructor to detach it.
        mvListenedRows.push_back(row);
        const bool bundleRow = index == 0 && HasDailyBundleRow();
        // Columns start at x 12 and 385. The bundle sits 40 higher, leaving space for the
        // ornaments placed below its lower edge.
        row->setPosition(static_cast<float>(column) * COLUMN_STEP + ROW_X, bundleRow ? BUNDLE_ROW_Y : ROW_Y);
        if (bundleRow) {
            for (float side : {-1.f, 1.f}) {
                engine::Sprite* ornament = engine::Sprite::createWithSpriteFrameName(kDecorationFrame);
                if (!ornament) break;
                const float width = row->getContentSize().width;
                const float own = ornament->getContentSize().width;
                // For a row 739 wide and an ornament 100 wide, the centres fall at 314.5 and
                // 424.5, which leaves 5 on either side of the row's middle.
                ornament->setPosition(
                    side < 0.f ? (width - own) / 2.f - kDecorationGap : (width + own) / 2.f + kDecorationGap,
                    kDecorationY);
                if (side > 0.f) ornament->setScaleX(-1.f);
                row->addChild(ornament);
            }
        }
        if (profile && profile->HasSpecialOfferNotification(inApp->GetID())) AddMark(row);
        // The tag carries the entry's index in the whole list, not the column; TouchedRow rebuilds
        // the same sum.
        cell->addChild(row, 0, TABLE_CELL_TAG + first + column);
        if (bundle) break;
    }
    return cell;
}

// The children are taken as equal columns: with two in a width of 746, x = 400 gives 400 / 373,
// column 1. A lone child answers for the full width. Any other child added to the table cell would
// upset this count.
InAppTableCell* InAppsTab::TouchedRow(engine::TableViewCell* cell, const Vec2& point) const {
    if (!cell) return nullptr;
    const int children = static_cast<int>(cell->getChildrenCount());
    if (children == 0) return nullptr;
    const float share = cell->getContentSize().width > 0.f ? cell->getContentSize().width : ROW_SIZE.width;
    const int column =
        std::clamp(static_cast<int>(std::floor(point.x / (share / static_cast<float>(children)))), 0, children - 1);
    const int first = FirstEntryOfRow(static_cast<int>(cell->getIdx()));
    return dynamic_cast<InAppTableCell*>(cell->getChildByTag(TABLE_CELL_TAG + first + column));
}

void InAppsTab::tableCellHighlight(engine::TableView*, engine::TableViewCell* cell, Vec2 point) {
    if (InAppTableCell* row = TouchedRow(cell, point)) row->onTouchBegan(point);
}

void InAppsTab::tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell, Vec2 point) {
    if (InAppTableCell* row = TouchedRow(cell, point)) row->onTouchEnded(point);
}

// A touch anywhere on the row counts as seeing the offer. The profile is updated before the
// refresh event, so listeners read the new state. Buying comes last and needs the price button,
// and a non-consumable already owned is not bought again.
void InAppsTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, Vec2 point) {
    InAppTableCell* row = TouchedRow(cell, point);
    if (!row || !row->GetDefinition()) return;
    InAppDefinition* inApp = row->GetDefinition();
    if (Profile* profile = Profile::GetInstance()) profile->MarkSpecialOfferAsSeen(inApp->GetID());
    sendEvent(new VRNEventRefreshInAppButton());
    if (engine::Node* mark = row->getChildByTag(EXCLAMATION_MARK_TAG)) mark->removeFromParentAndCleanup(true);
    if (row->IsButtonClicked(point) && !row->IsBoughtNonConsumable()) HandleInAppTouched(inApp);
}

// Input is shut off before anything else, so a second tap cannot start another purchase; this
// method does not turn it back on. Without a popup as direct parent, those steps are skipped and
// the purchase still goes ahead.
void InAppsTab::HandleInAppTouched(InAppDefinition* definition) {
    if (!definition) return;
    auto* popup = dynamic_cast<SRPopup*>(getParent());
    if (popup) popup->SetInputEnabled(false);
    if (popup && popup->mpScene && definition->mbDownloadable)
        popup->mpScene->TryToAddPopup(
            kSRPopupTypeLoading, new LoadingPopupData(popupframe::Text("inapp_connecting_t"), nullptr, false, true),
            false);
    // Cleared before the lock event goes out, so a listener that reads the flag already finds it
    // locked.
    if (Profile* profile = Profile::GetInstance()) profile->InAppsUnlocked = false;
    sendEvent(new VRNEventLockInAppButton(false));
    InApp::InitializeInApps(definition->mbDownloadable, definition);
}

Vec2 InAppsTab::GetTableOffset() const { return mpTableView ? mpTableView->getContentOffset() : Vec2::ZERO; }

void InAppsTab::SetTableOffset(const Vec2& offset) {
    if (mpTableView) mpTableView->setContentOffset(offset);
}

void InAppsTab::SetInputEnabled(bool enabled) {
    if (mpTableView) mpTableView->setTouchEnabled(enabled);
}

void InAppsTab::RegisterEvents() {
    registerListener(this, kVRNEventStoreStateChanged);
    registerListener(this, kVRNEventRefreshInAppTab);
}

void InAppsTab::UnregisterEvents() { removeListener(this); }

bool InAppsTab::HandleEvent(const VRNEvent* event) {
    if (event->GetType() == kVRNEventStoreStateChanged) {
        // Only stored here: tableCellAtIndex hands the state to the rows it creates afterwards. An
        // event without the expected data leaves the last state standing.
        if (auto* data = event->GetDataAs<VRNEventData<InAppStoreState>>()) meStoreState = data->value;
    } else if (event->GetType() == kVRNEventRefreshInAppTab) {
        RefreshList();
    }
    return false;
}
