/*
 * Builds the shop's pages and turns its buttons into purchase requests on the event bus.
 * ChangeMode is the hub: it sets meMode, lays out the page, fills the data source, selects the
 * first entry and reloads the table. From then on meMode, the data source and miSelectedIndex must
 * agree, because GetEntry uses the mode to choose the list that the index refers to. A touch goes
 * from tableCellTouched through SelectItemByIndex into the pane, and the pane's callbacks come
 * back to the build, buy and sell methods, which look the entry up again by its index.
 */
#include "shop/ShopPopup.h"

#include <algorithm>
#include <cmath>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"
#include "shop/CastleInfoNode.h"
#include "shop/EntityTableCell.h"
#include "shop/ResourceInfoNode.h"
#include "shop/ShopDataSource.h"
#include "shop/ShopEvents.h"
#include "shop/ShopTableRow.h"
#include "shop/VillageEntityInfoNode.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageSceneHelpers.h"

using engine::Size;
using engine::Vec2;

namespace {
constexpr const char* kTag = "ShopPopup";
// FillList keeps these two resources out of the market even when they are unlocked and have a
// market value.
constexpr int kFreeWorkersResource = 31;
constexpr int kInfluenceResource = 32;

// BuyItem hands this name to the currency popup. Only the buildings page reaches the default
// there, because SelectedEntity returns null for the market and the castles, whose own methods
// pass their names directly.
const char* StoreName(ShopMode mode) {
    switch (mode) {
        case kShopModeTools:
            return "tools store";
        case kShopModeWorkers:
            return "workers store";
        default:
            return "buildings store";
    }
}
}  // namespace

ShopPopup::ShopPopup(SRScene* scene, ShopMode mode) : SRPopup(scene, kSRPopupTypeVillageShop), meMode(mode) {}

ShopPopup* ShopPopup::create(SRScene* scene, ShopMode mode, int suggestedEntityId) {
    // The requested mode is not passed on, so meMode starts at 0. If it were, ChangeMode inside
    // init would take the page for the one already shown and refuse to build it.
    auto* popup = new ShopPopup(scene);
    if (!popup->init(mode, suggestedEntityId)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

ShopPopup::~ShopPopup() {
    UnregisterEvents();
    // The table was given plain pointers to this popup and to the data source. mpDataSource is
    // destroyed right after this body, before the base class releases its child nodes, so the
    // table is cut off from both first. The pointer is already null when
    // HandleHideAnimationFinished has removed the table.
    if (mpTableView) {
        mpTableView->setDelegate(nullptr);
        mpTableView->setDataSource(nullptr);
    }
}

bool ShopPopup::init(ShopMode mode, int suggestedEntityId) {
    if (!SRPopup::init()) return false;
    // Stored before ChangeMode, which selects the first entry and thereby compares it with this
    // id.
    miSuggestedEntityId = suggestedEntityId;
    // Without a profile both pointers stay null, and every page comes up with an empty list.
    if (Profile* profile = Profile::GetInstance()) {
        mpVillage = profile->CurrentVillageDefinition;
        mpLand = profile->CurrentLandDefinition;
    }
    // The data source must exist before ChangeMode, which without one only records the mode and
    // sends its event.
    mpDataSource = std::make_unique<ShopDataSource>(mpVillage, mpLand);
    ChangeMode(mode);
    RefreshList();
    RegisterEvents();
    return true;
}

void ShopPopup::RegisterEvents() {
    registerListener(this, kVRNEventPopupDestroyed);
    registerListener(this, kVRNEventInAppBought);
}

void ShopPopup::UnregisterEvents() {
    unregisterListener(this, kVRNEventPopupDestroyed);
    unregisterListener(this, kVRNEventInAppBought);
}

bool ShopPopup::HandleEvent(const VRNEvent* event) {
    if (!mpDataSource) return false;
    // On the tools page a store purchase makes the tools be prepared and read again. The other
    // pages keep their lists and are only redrawn below.
    if (event->GetType() == kVRNEventInAppBought && meMode == kShopModeTools && mpVillage) {
        mpVillage->PreprocessToolsEntities();
        mpDataSource->changeToToolsMode(mpVillage->GetVisibleTools());
        // The pane follows the data source back to the first tool.
        miSelectedIndex = kNoSelection;
        // SelectItemByIndex refuses the index already selected, hence the reset just before. If no
        // tool is visible, the selection stays at kNoSelection.
        SelectItemByIndex(0);
    }
    RefreshAll();
    return false;
}

bool ShopPopup::ChangeMode(ShopMode mode) {
    if (!CanChangeMode(mode)) return false;
    if (!mpDataSource) {
        // A shop made by the base init alone has no page to build.
        meMode = mode;
        sendEvent(new VRNEventChangedShopMode(mode));
        return true;
    }
    // This has to come before meMode changes, because the marks are cleared on the list that
    // meMode names. During init the popup has no parent and there is no page to leave.
    if (getParent()) RemoveNewMarkersFromPreviousList();
    // Set before the layout is built: createInfoNode chooses the pane by meMode, and GetEntry
    // chooses the list by it.
    meMode = mode;
    initLayoutForMode(mode);
    FillList(mode);
    // Without the reset, leaving a page with entry 0 selected would make the new selection of 0 be
    // refused and the new pane stay without an entry. The selection follows FillList because it
    // reads the new list.
    if (mpInfoNode) {
        miSelectedIndex = kNoSelection;
        SelectItemByIndex(0);
    }
    // A plain reload, not RefreshList, so the scroll offset of the page just left is not carried
    // over.
    if (mpTableView) mpTableView->reloadData();
    sendEvent(new VRNEventChangedShopMode(mode));
    return true;
}

// Each case hands over a list even when the village, land or save is missing. The empty list then
// replaces the previous page's entries, so the new mode is not paired with old ones.
void ShopPopup::FillList(ShopMode mode) {
    switch (mode) {
        case kShopModeBuildings:
            mpDataSource->changeToBuildingsMode(mpVillage ? mpVillage->GetShopBuildings()
                                                          : std::vector<EntityDefinition*>());
            break;
        case kShopModeWorkers: {
            std::vector<EntityDefinition*> workers;
            // Indexes on this page count the filtered list. If the portal worker is second of
            // four, the third worker gets index 1, not 2.
            if (mpVillage)
                for (EntityDefinition* worker : mpVillage->GetShopWorkers())
                    if (worker && worker->miID != kPortalWorker) workers.push_back(worker);
            mpDataSource->changeToWorkersMode(workers);
            break;
        }
        case kShopModeTools:
            if (mpVillage) mpVillage->PreprocessToolsEntities();
            mpDataSource->changeToToolsMode(mpVillage ? mpVillage->GetVisibleTools()
                                                      : std::vector<EntityDefinition*>());
            break;
        case kShopModeMarket: {
            std::vector<ResourceDefinition*> resources;
            const Config* config = Config::GetInstance();
            const Profile* profile = Profile::GetInstance();
            if (mpVillage && config && profile)
                for (const auto& [id, held] : mpVillage->GetResourcesQuantities()) {
                    (void)held;
                    // The held amount plays no part: a resource with 0 held is still listed, and
                    // can be bought, if it has an entry here, is unlocked and has a market value
                    // above 0.
                    if (id == kFreeWorkersResource || id == kInfluenceResource || !profile->IsResourceUnlocked(id))
                        continue;
                    ResourceDefinition* resource = config->GetResourceDefinition(id);
                    if (resource && resource->miMarketValue > 0) resources.push_back(resource);
                }
            // The stable sort keeps resources that compare equal in the order in which the village
            // returned them.
            std::stable_sort(resources.begin(), resources.end(), ResourceDefinition::CompareResources);
            mpDataSource->changeToMarketMode(resources);
            break;
        }
        case kShopModeCastles: {
            LandSave* save = mpLand ? mpLand->GetLandSave() : nullptr;
            // Refreshed before the castle list is read, so that the page shows the refreshed
            // state.
            if (save) save->Refresh();
            mpDataSource->changeToCastleMode(save ? save->getCastleShopList() : std::vector<CastleEntityDefinition*>());
            break;
        }
    }
}

// Works on the page named by meMode; the market and castles have no list here and are left alone.
// The marks sit on the village's definitions rather than on the popup, so clearing them outlasts
// this shop.
void ShopPopup::RemoveNewMarkersFromPreviousList() {
    if (!mpVillage) return;
    const std::vector<EntityDefinition*>* list = nullptr;
    if (meMode == kShopModeBuildings)
        list = &mpVillage->GetShopBuildings();
    else if (meMode == kShopModeWorkers)
        list = &mpVillage->GetShopWorkers();
    else if (meMode == kShopModeTools)
        list = &mpVillage->GetVisibleTools();
    if (!list) return;
    for (EntityDefinition* entity : *list)
        if (entity) entity->mbNew = false;
}

// Runs at each page switch. The frame, list panel, table and close menu are made once and then
// resized or kept, while the pane is rebuilt each time because its class and width depend on the
// page.
void ShopPopup::initLayoutForMode(ShopMode mode) {
    const Size size(kShopWidth, kShopHeight);
    setContentSize(size);
    if (!mpFrame) {
        mpFrame = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
        if (mpFrame) addChild(mpFrame, -1);
    }
    if (mpFrame) mpFrame->SetSize(size);

    const Size list(GetListWidth(mode), kPanelHeight);
    // The table is 24 narrower than its panel and starts at x 12, which leaves 12 on both sides:
    // 416 of 440, or 529 of 553 in the market.
    const Size view(list.width - 24.f, list.height);
    if (!mpListPanel) {
        mpListPanel = SRScale9Node::create("popup_bg_01.png", "popup_bg_02.png", "popup_bg_03.png", list);
        if (mpListPanel) {
            mpListPanel->setPosition(kInset, kInset);
            addChild(mpListPanel, 0);
            mpWatermark = engine::Sprite::createWithSpriteFrameName("watermark.png");
            if (mpWatermark) {
                const float height = mpWatermark->getContentSize().height;
                // Scales the image to a fixed height whatever its own size: one 542 high gets a
                // scale of 0.5. The check avoids dividing by zero.
                if (height > 0.f) mpWatermark->setScale(kWatermarkHeight / height);
                mpListPanel->addChild(mpWatermark, 0);
            }
            mpTableView = engine::TableView::create(mpDataSource.get(), view);
            if (mpTableView) {
                mpTableView->setDirection(engine::ScrollView::Direction::VERTICAL);
                mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
                mpTableView->setDelegate(this);
                mpTableView->setPosition(12.f, 0.f);
                mpListPanel->addChild(mpTableView, 1);
            }
            mpOverlay = SRScale9Node::create("popup_bg_04.png", "popup_bg_05.png", "", list);
            if (mpOverlay) mpListPanel->addChild(mpOverlay, 2);
        }
    }
    if (mpListPanel) {
        mpListPanel->SetSize(list);
        if (mpWatermark) mpWatermark->setPosition(list.width * 0.5f, list.height * 0.5f);
        if (mpTableView) mpTableView->setViewSize(view);
        if (mpOverlay) mpOverlay->SetSize(list);
    }

    // The old pane may be freed by its removal, so the pointer is cleared at once. It stays null
    // if the new pane cannot be created, which is why the other methods test it.
    if (mpInfoNode) mpInfoNode->removeFromParentAndCleanup(true);
    mpInfoNode = nullptr;
    const float paneWidth = GetInfoNodeWidth(mode);
    createInfoNode(Size(paneWidth, kPanelHeight));
    if (mpInfoNode) {
        // The pane is aligned by its right edge. It starts at 860 - 398 = 462, just past the
        // list's end at 13 + 440 = 453; in the market it starts at 597, past 566.
        mpInfoNode->setPosition(kPaneRight - paneWidth, kInset);
        addChild(mpInfoNode, 1);
    }

    if (!mpCloseMenu) {
        mpCloseMenu = engine::Menu::create();
        mpCloseMenu->setPosition(Vec2::ZERO);
        addChild(mpCloseMenu, 1, kCloseMenuTag);
        if (SRButton* close = CreateStandardCloseButton()) {
            close->SetCallback([this](engine::Ref*) { CloseShop(); });
            mpCloseMenu->addChild(close);
        }
    }
}

void ShopPopup::createInfoNode(const Size& size) {
    switch (meMode) {
        case kShopModeCastles:
            mpInfoNode = CastleInfoNode::create(mpLand, size, [this] { BuyDecoration(); });
            break;
        case kShopModeMarket:
            mpInfoNode = ResourceInfoNode::create(
                mpVillage, nullptr, [this](engine::Ref*) { SellResource(); }, [this](engine::Ref*) { BuyResource(); },
                size);
            if (mpInfoNode) mpInfoNode->SetInputEnabled(true);
            break;
        default:
            // Buildings, workers and tools share this pane and its two callbacks; BuildItem and
            // BuyItem tell the pages apart by meMode.
            mpInfoNode = VillageEntityInfoNode::create(
                mpVillage, nullptr, [this] { BuildItem(); }, [this] { BuyItem(); }, size);
            break;
    }
    if (!mpInfoNode) return;
    mpInfoNode->setContentSize(size);
    mpInfoNode->setAnchorPoint(Vec2::ZERO);
}

BaseEntity* ShopPopup::GetEntry(unsigned index) const {
    // The bounds check also catches kNoSelection, since -1 becomes the largest unsigned value.
    if (!mpDataSource || index >= mpDataSource->GetCount()) return nullptr;
    switch (meMode) {
        case kShopModeMarket:
            return mpDataSource->GetResources()[index];
        case kShopModeCastles:
            return mpDataSource->GetCastles()[index];
        default:
            return mpDataSource->GetEntities()[index];
    }
}

bool ShopPopup::SelectItemByIndex(unsigned index) {
    // Selecting the same entry again reports false, so a repeated tap plays no sound and leaves
    // the pane as it is.
    if (static_cast<int>(index) == miSelectedIndex) return false;
    BaseEntity* entry = GetEntry(index);
    if (!entry) return false;
    miSelectedIndex = static_cast<int>(index);
    if (mpInfoNode) mpInfoNode->SetEntity(entry);
    if (miSuggestedEntityId != -1 && mpInfoNode) {
        // Resources are matched by miResourceID, all other entries by miID. The suggested id is
        // not cleared, so coming back to the entry suggests it again.
        const auto* resource = dynamic_cast<const ResourceDefinition*>(entry);
        const int id = resource ? resource->miResourceID : entry->miID;
        if (id == miSuggestedEntityId) {
            mpInfoNode->SetInputEnabled(true);
            VillageEntityInfoNode::SuggestBuying(mpInfoNode);
        }
    }
    return true;
}

void ShopPopup::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, Vec2 point) {
    auto* row = dynamic_cast<ShopTableRow*>(cell);
    if (!row || !mpDataSource) return;
    const int perRow = ShopTableRow::getMaxCellsCount(meMode);
    // Finds the column from the touch position. With three cells in a row 416 wide, each counts as
    // 138, so x = 300 gives column 2. The rounding leaves a strip at the right: x = 415 gives
    // column 3, which the size check below rejects.
    const float width = std::floor(row->getContentSize().width / static_cast<float>(perRow));
    if (width <= 0.f || point.x < 0.f) return;
    const auto column = static_cast<size_t>(std::floor(point.x / width));
    if (column >= row->GetCells().size()) return;
    TableCell* touched = row->GetCells()[column];
    if (!touched || !touched->isVisible()) return;
    // The finger goes away before the selection is tried, so it also disappears when the touched
    // entry is already the selected one.
    if (miSuggestedEntityId != -1 && touched->getChildByTag(kFingerTag)) {
        if (auto* entityCell = dynamic_cast<EntityTableCell*>(touched))
            entityCell->RemoveFinger(true);
        else
            touched->removeChildByTag(kFingerTag);
    }
    // Row 4 with three cells to a row and column 2 gives 4 * 3 + 2 = 14, the position in the data
    // source's list.
    const unsigned index = static_cast<unsigned>(row->getIdx() * perRow) + static_cast<unsigned>(column);
    if (!SelectItemByIndex(index)) return;
    villagescene::PlaySound(kSelectSound);
    mpDataSource->setSelectedCellIdx(index, touched);
}

void ShopPopup::RefreshList() {
    if (!mpTableView) return;
    // Read before the reload and put back after it, so a purchase or another event does not move
    // the list under the player.
    const Vec2 offset = mpTableView->getContentOffset();
    mpTableView->reloadData();
    mpTableView->setContentOffset(offset);
}

void ShopPopup::RefreshAll() {
    RefreshList();
    if (mpInfoNode) mpInfoNode->Refresh();
}

EntityDefinition* ShopPopup::SelectedEntity() const {
    if (meMode != kShopModeBuildings && meMode != kShopModeWorkers && meMode != kShopModeTools) return nullptr;
    if (miSelectedIndex == kNoSelection) return nullptr;
    return dynamic_cast<EntityDefinition*>(GetEntry(static_cast<unsigned>(miSelectedIndex)));
}

// The limit itself is excluded: with a limit of 3, owning 2 allows one more and owning 3 does not.
// Without a village nothing may be bought. The entity must not be null.
bool ShopPopup::IsBelowLimit(const EntityDefinition* entity) const {
    return mpVillage &&
           mpVillage->GetEntityQuantity(entity->miID) < mpVillage->GetEntityAvailabilityCount(entity->miID);
}

void ShopPopup::BuildItem() {
    EntityDefinition* entity = SelectedEntity();
    if (!entity || !mpScene) return;
    SRScene* scene = mpScene;
    // The earlier setting is remembered and restored at the end, rather than forced to true. The
    // early return stands before the change, so no path leaves notifications switched off.
    const bool notifications = scene->CanShowNotifications();
    scene->SetCanShowNotifications(false);
    if (IsBelowLimit(entity)) {
        if (meMode == kShopModeTools) {
            villagescene::PlaySound(kToolBuiltSound);
            sendEvent(new VRNEventToolBoughtResources(entity));
            RefreshAll();
        } else if (meMode == kShopModeWorkers) {
            sendEvent(new VRNEventWorkerBoughtResources(entity));
            // From here on only the local scene pointer is used, because the shop may be gone once
            // SelfDestroy has run.
            SelfDestroy();
            if (TopBar* bar = scene->GetTopBar()) bar->UpdateParts(kWorkersPart, true);
        } else {
            sendEvent(new VRNEventRequestedBuyingBuildingForResources(entity));
            SelfDestroy();
        }
    }
    scene->SetCanShowNotifications(notifications);
}

void ShopPopup::BuyItem() {
    EntityDefinition* entity = SelectedEntity();
    const Profile* profile = Profile::GetInstance();
    if (!entity || !mpScene || !profile) return;
    if (!IsBelowLimit(entity)) {
        // The pane hides its buttons at the limit; only a stale pane gets here, and more coins
        // would not help.
        engine::log(kTag, engine::LogLevel::Warning, "entity %d is at the village's limit: nothing bought",
                    entity->miID);
        return;
    }
    // Holding exactly the price is enough: 100 against a price of 100 goes on to the purchase, 99
    // opens the currency popup and leaves the shop open.
    if (profile->GetCurrencyValue(entity->meCurrency) < entity->GetBuyNowPrice()) {
        mpScene->ShowPopupForMoreCurrency(entity->meCurrency, StoreName(meMode));
        return;
    }
    SRScene* scene = mpScene;
    if (meMode == kShopModeTools) {
        sendEvent(new VRNEventToolBoughtInstant(entity, false));
        RefreshAll();
    } else if (meMode == kShopModeWorkers) {
        sendEvent(new VRNEventWorkerBoughtInstant(entity));
        SelfDestroy();
        if (TopBar* bar = scene->GetTopBar()) bar->UpdateParts(kWorkersPart, true);
    } else {
        sendEvent(new VRNEventRequestedBuyingBuildingForCash(entity));
        SelfDestroy();
    }
}

void ShopPopup::BuyDecoration() {
    if (meMode != kShopModeCastles || miSelectedIndex == kNoSelection || !mpScene) return;
    auto* castle = dynamic_cast<CastleEntityDefinition*>(GetEntry(static_cast<unsigned>(miSelectedIndex)));
    const Profile* profile = Profile::GetInstance();
    if (!castle || !profile) return;
    // Castle pieces have no limit check here; only the currency decides. Nothing of the popup is
    // touched after SelfDestroy.
    if (profile->GetCurrencyValue(castle->meCurrency) >= castle->GetBuyNowPrice()) {
        sendEvent(new VRNEventCastleBoughtInstant(castle));
        SelfDestroy();
    } else {
        mpScene->ShowPopupForMoreCurrency(castle->meCurrency, "castle/decorations store");
    }
}

void ShopPopup::BuyResource() {
    if (meMode != kShopModeMarket || miSelectedIndex == kNoSelection || !mpScene) return;
    auto* resource = dynamic_cast<ResourceDefinition*>(GetEntry(static_cast<unsigned>(miSelectedIndex)));
    const Profile* profile = Profile::GetInstance();
    if (!resource || !profile) return;
    // The market always charges coins, unlike the other pages, which use the entry's own currency.
    // The price is above 0 because FillList admits no other resource.
    if (profile->GetCurrencyValue(kCurrencyCoins) >= resource->miMarketValue) {
        sendEvent(new VRNEventResourceBought(resource));
        RefreshAll();
    } else {
        mpScene->ShowPopupForMoreCurrency(kCurrencyCoins, "resource market");
    }
}

void ShopPopup::SellResource() {
    // No scene is needed, unlike in BuyResource, because selling never opens the currency popup.
    if (meMode != kShopModeMarket || miSelectedIndex == kNoSelection) return;
    auto* resource = dynamic_cast<ResourceDefinition*>(GetEntry(static_cast<unsigned>(miSelectedIndex)));
    if (!resource) return;
    sendEvent(new VRNEventResourceSold(resource));
    RefreshAll();
}

void ShopPopup::CloseShop() { SelfDestroy(); }

void ShopPopup::SelfDestroy() {
    sendEvent(new VRNEventShopPopupClosed());
    SRPopup::SelfDestroy();
}

void ShopPopup::HidePopup(float, bool destroy) { SRPopup::HidePopup(kHideTime, destroy); }

// Leaves the table and mbInputEnabled alone. After SetInputEnabled(false), enabling the buttons
// here wakes the close menu and the pane while the list stays quiet, and a later
// SetInputEnabled(true) still does its full work.
void ShopPopup::SetButtonsEnabled(bool enabled) {
    mbButtonsEnabled = enabled;
    if (mpCloseMenu) mpCloseMenu->setEnabled(enabled);
    if (mpInfoNode) mpInfoNode->SetInputEnabled(enabled);
}

void ShopPopup::SetInputEnabled(bool enabled) {
    if (enabled == mbInputEnabled) return;
    mbInputEnabled = enabled;
    if (mpCloseMenu) mpCloseMenu->setEnabled(enabled);
    if (mpTableView) {
        mpTableView->setTouchEnabled(enabled);
        // Only the rows the table has in use are reached, and each passes the state on to its own
        // cells.
        for (engine::TableViewCell* cell : mpTableView->getCellsUsed())
            if (auto* row = dynamic_cast<ShopTableRow*>(cell)) row->SetInputEnabled(enabled);
    }
    // The pane's buttons sit in their own menu: a popup on top must keep them quiet too.
    if (mpInfoNode) mpInfoNode->SetInputEnabled(enabled);
    SetOnTouchEventsEnabled(enabled, 0);
}

void ShopPopup::HandleHideAnimationFinished() {
    // The delegate is cleared before the table is removed, so the table cannot call back into the
    // shop. With the pointer null, RefreshList and the destructor skip it.
    if (mbHiddenForDestruction && mpTableView) {
        mpTableView->setDelegate(nullptr);
        mpTableView->removeFromParentAndCleanup(true);
        mpTableView = nullptr;
    }
    // Clears the marks of the page shown last, which no ChangeMode call has left. It runs after
    // any hide, not only one that ends in destruction.
    RemoveNewMarkersFromPreviousList();
    SRPopup::HandleHideAnimationFinished();
}
