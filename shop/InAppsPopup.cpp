// InAppsPopup: the book, its tab strip and marks, the page of the chosen tab, the close report.

#include "shop/InAppsPopup.h"

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/InAppDefinition.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "shop/InAppEvents.h"
#include "shop/InAppsTab.h"
#include "ui/GUINodes.h"
#include "ui/PopupTab.h"
#include "ui/SRButton.h"
#include "ui/SRDecoratedLabel.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace {

// Builds the store popup on a book background, keeps one page alive for the chosen tab and reports
// on the visit when it closes. Creation draws the fixed parts first, then the tab strip, and ends
// by choosing the opening tab through the same mode change that later tab presses and tab events
// use. Each mode change moves and reorders the tabs, then replaces the page. Purchase events set
// two flags that stay set until the close step sends them with the tab-change count.
constexpr int kActiveTabZ = 1;
// Negative, so an inactive tab is drawn behind the book and the page, which has order 1.
constexpr int kInactiveTabZ = -1;
// A bonus counts as coins only when its kind and its value both match these two constants.
constexpr int kCoinsBonusKind = 1;
constexpr int kCoinsCurrency = 1;
const engine::Color3B kTitleColor(97, 62, 34);
constexpr float kTitleSpacing = 8.f;

/// The tab whose mark an offer of this kind sets; 0 for none.
InAppTabs TabOfMode(InAppMode mode) {
    switch (mode) {
        case kInAppModeCurrencyPack:
            return kInAppTabRunes;
        case kInAppModeSecondPack:
            return kInAppTabCoins;
        case kInAppModeNonConsumable:
        case kInAppModeDailyBundle:
        case kInAppModeSocialLike:
        case kInAppModeSocialFollow:
        case kInAppModeRateGame:
        case kInAppModeCrossPromotion:
        case kInAppModeWithoutCell:
            return kInAppTabExtras;
        default:
            return kInAppTabDefault;
    }
}

}  // namespace

// Returns null when the base or the fixed parts fail. The popup joins the autorelease pool only at
// the end, because the failure paths delete it directly and a pooled object would then be released
// again. The tabs come last, since choosing the opening tab also sets the title built before them.
InAppsPopup* InAppsPopup::create(SRScene* scene, InAppTabs tab) {
    auto* popup = new InAppsPopup(scene);
    if (!popup->SRPopup::init()) {
        delete popup;
        return nullptr;
    }
    popup->RegisterEvents();
    if (!popup->InitPopup()) {
        delete popup;
        return nullptr;
    }
    popup->InitTabs(tab);
    popup->autorelease();
    return popup;
}

InAppsPopup::InAppsPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeInApps) {}

// Only a missing close menu makes this fail; the book, the title and the close button are each
// left out when they can't be created. The title's first text is temporary, as filling the first
// page replaces it.
bool InAppsPopup::InitPopup() {
    setContentSize(POPUP_SIZE);
    if (SRScale9Node* book = SRScale9Node::create("gui_book_01.png", "gui_book_05.png", "gui_book_06.png",
                                                  "gui_book_02.png", "gui_book_12.png", "gui_book_09.png", POPUP_SIZE))
        addChild(book);
    mpTitle = SRDecoratedLabel::create("text_decoration.png", popupframe::Text("store_runes"), kTitleColor,
                                       kFontConfigBold30, kTitleSpacing);
    if (mpTitle) {
        mpTitle->setAnchorPoint(0.5f, 0.5f);
        mpTitle->setPosition(POPUP_SIZE.width / 2.f, TITLE_Y);
        addChild(mpTitle, 2);
    }
    mpCloseMenu = engine::Menu::create();
    if (!mpCloseMenu) return false;
    mpCloseMenu->setAnchorPoint(0.f, 0.f);
    mpCloseMenu->setPosition(0.f, 0.f);
    addChild(mpCloseMenu, 3);
    if (SRButton* close = CreateStandardCloseButton()) {
        close->SetCallback([this](engine::Ref*) { CloseCallback(); });
        mpCloseMenu->addChild(close);
    }
    return true;
}

// Builds the list afresh on each call, so the marks reflect the profile's present notifications.
// Without a profile the tabs come back unmarked. One offer with a pending notification is enough
// to mark its tab, and further ones change nothing.
std::vector<InAppsPopup::TabDefinition> InAppsPopup::TabDefinitions() {
    std::vector<TabDefinition> tabs = {
        {"book_tab_02.png", "gui_extras.png", kInAppTabExtras, false},
        {"book_tab_06.png", "gui_rune.png", kInAppTabRunes, false},
        {"book_tab_04.png", "gui_coins.png", kInAppTabCoins, false},
    };
    Profile* profile = Profile::GetInstance();
    if (!profile) return tabs;
    for (InAppDefinition* offer : profile->GetSpecialOffers()) {
        if (!profile->HasSpecialOfferNotification(offer->GetID())) continue;
        const InAppTabs tab = TabOfMode(offer->GetMode());
        for (TabDefinition& definition : tabs)
            if (definition.meTab == tab) definition.mbMark = true;
    }
    return tabs;
}

// Can be called repeatedly with the same value: the tag finds an existing mark, so a second one is
// never stacked on it and its pulsing isn't restarted.
void InAppsPopup::SetMark(PopupTab* tab, bool shown) {
    engine::Node* mark = tab->getChildByTag(EXCLAMATION_MARK_TAG);
    if (!shown) {
        if (mark) mark->removeFromParentAndCleanup(true);
        return;
    }
    if (mark) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(InAppsTab::MARK_FRAME);
    if (!sprite) return;
    const engine::Size size = tab->getContentSize();
    sprite->setPosition(0.1f * size.width, 0.8f * size.height);
    sprite->runAction(GUINodes::CreatePulsatingAction(1.f, 0.1f, 0.8f));
    tab->addChild(sprite, 1, EXCLAMATION_MARK_TAG);
}

// Needs the finished strip before the final mode change, which looks tabs up in it.
void InAppsPopup::InitTabs(InAppTabs tab) {
    int index = 0;
    for (const TabDefinition& definition : TabDefinitions()) {
        PopupTab* popupTab = PopupTab::createWithSpriteFrameName(definition.msBackgroundFrame);
        if (!popupTab) continue;
        addChild(popupTab, kInactiveTabZ);
        popupTab->SetIcon(definition.msIconFrame);
        popupTab->miMode = definition.meTab;
        popupTab->mCallback = [this](int mode) { ChangeMode(mode); };
        popupTab->SetInputEnabled(true);
        popupTab->SetActive(false);
        const engine::Size size = popupTab->getContentSize();
        popupTab->setAnchorPoint(0.f, 0.5f);
        popupTab->setPosition(-TAB_OFFSET_SHARE * size.width - INACTIVE_TAB_GAP,
                              static_cast<float>(index) * (-TAB_STEP * size.height) + FIRST_TAB_Y);
        mfTabOffset = TAB_OFFSET_SHARE * size.width;
        if (definition.mbMark) SetMark(popupTab, true);
        mvTabs.push_back(popupTab);
        // Advances only for a tab that was created, so a failed one leaves no gap. Index 2 sits
        // two steps below the first tab.
        ++index;
    }
    ChangeMode(tab);
}

PopupTab* InAppsPopup::GetTab(int tab) const {
    for (PopupTab* popupTab : mvTabs)
        if (popupTab->miMode == tab) return popupTab;
    return nullptr;
}

// Choosing the current tab again leaves the tab states alone but still rebuilds the page, keeping
// its scroll position. The opening choice goes through here too, so the counter is already 1 when
// the popup appears.
void InAppsPopup::ChangeMode(int tab) {
    ++miTabChanges;
    // Sent while the old page still exists, before its rows are removed.
    sendEvent(new VRNEventHideInAppBubbles());
    const InAppTabs previous = meCurrentTab;
    if (tab != previous) {
        ChangeTabState(tab, true);
        ChangeTabState(previous, false);
    }
    // Must precede the page fill, which reads the current tab. The reordering in turn relies on
    // the active states set above.
    meCurrentTab = static_cast<InAppTabs>(tab);
    ReorderTabs();
    FillContent(tab == previous);
}

// A number without a tab, such as 0, is ignored. Only x changes, so the tab keeps its place in the
// column; both positions lie left of the popup's edge.
void InAppsPopup::ChangeTabState(int tab, bool active) {
    PopupTab* popupTab = GetTab(tab);
    if (!popupTab) return;
    popupTab->SetActive(active);
    const float width = popupTab->getContentSize().width;
    popupTab->setPositionX(active ? -ACTIVE_TAB_SHARE * width - ACTIVE_TAB_GAP
                                  : -TAB_OFFSET_SHARE * width - INACTIVE_TAB_GAP);
}

void InAppsPopup::ReorderTabs() {
    for (PopupTab* popupTab : mvTabs) popupTab->setLocalZOrder(popupTab->IsActive() ? kActiveTabZ : kInactiveTabZ);
}

void InAppsPopup::FillContent(bool sameTab) {
    engine::Vec2 offset;
    if (mpPage) {
        // Read before the removal, which may destroy the page.
        offset = mpPage->GetTableOffset();
        mpPage->removeFromParentAndCleanup(true);
        mpPage = nullptr;
    }
    mpPage = InAppsTab::create(PAGE_SIZE, meCurrentTab);
    // The key ends in the tab's number: tab 2 gives "inapp_category_2".
    if (mpTitle) mpTitle->SetText(popupframe::Text("inapp_category_" + std::to_string(meCurrentTab)));
    if (!mpPage) return;
    addChild(mpPage, 1);
    if (sameTab) mpPage->SetTableOffset(offset);
    mpPage->setPosition(PAGE_POSITION);
    // A new page takes over the popup's input state, so a switch made while input is off doesn't
    // turn it on.
    mpPage->SetInputEnabled(mbInputEnabled);
}

// The three reports carry the same flags and differ in the scene, village or shop source they
// name. Without analytics the popup still closes.
void InAppsPopup::CloseCallback() {
    if (Fuseboxx::IsSupported()) {
        if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
            // The opening choice counts as 1, so 2 or more means a later mode change.
            const bool changed = miTabChanges > 1;
            SRScene* running = SRScene::GetRunningSRScene();
            const std::string scene = running ? running->GetSceneName() : std::string();
            const std::string village = running ? running->GetActiveVillageDesc() : std::string("Unknown village");
            const Profile* profile = Profile::GetInstance();
            analytics->SendFuseboxxEvent(
                new FuseboxxEventIAPShopScene(scene, mbAnyIAPBought, mbAnyCoinsBought, changed));
            analytics->SendFuseboxxEvent(
                new FuseboxxEventIAPShopVillage(village, mbAnyIAPBought, mbAnyCoinsBought, changed));
            analytics->SendFuseboxxEvent(new FuseboxxEventIAPShopSource(profile ? profile->InAppShopSource : "",
                                                                        mbAnyIAPBought, mbAnyCoinsBought, changed));
        }
    }
    sendEvent(new VRNEventHideInAppBubbles());
    // Unregisters before the popup is destroyed, so no event reaches it afterwards.
    removeListener(this);
    SelfDestroy();
}

// Remembers the value as well as applying it, because pages created later read it.
void InAppsPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    if (mpCloseMenu) mpCloseMenu->setEnabled(enabled);
    if (mpPage) mpPage->SetInputEnabled(enabled);
    for (PopupTab* popupTab : mvTabs) popupTab->SetInputEnabled(enabled);
}

void InAppsPopup::RegisterEvents() {
    registerListener(this, kVRNEventChangeInAppTab);
    registerListener(this, kVRNEventRefreshInAppButton);
    registerListener(this, kVRNEventInAppBought);
}

// Returns false for every event, so other listeners can still receive it.
bool InAppsPopup::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventChangeInAppTab:
            if (auto* data = event->GetDataAs<VRNEventData<InAppTabs>>()) ChangeMode(data->value);
            break;
        case kVRNEventRefreshInAppButton:
            // Goes over all tabs, so outdated marks disappear as well as new ones appearing.
            for (const TabDefinition& definition : TabDefinitions())
                if (PopupTab* popupTab = GetTab(definition.meTab)) SetMark(popupTab, definition.mbMark);
            break;
        case kVRNEventInAppBought: {
            auto* data = event->GetDataAs<VRNEventData<int>>();
            const Config* config = Config::GetInstance();
            const InAppDefinition* definition = data && config ? config->GetInAppsDefinition(data->value) : nullptr;
            // An id without a definition leaves both flags as they were.
            if (!definition) break;
            mbAnyIAPBought = true;
            // One matching bonus is enough, so a bundle that includes coins sets both flags.
            for (const BonusDesc& bonus : definition->mvParam1)
                if (bonus.miKind == kCoinsBonusKind && bonus.miValue == kCoinsCurrency) mbAnyCoinsBought = true;
            break;
        }
        default:
            break;
    }
    return false;
}
