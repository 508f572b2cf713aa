/*
 * Runs the bottom bar of a kingdom, village or board scene and keeps it in step with popups,
 * purchases and unlocks. init builds the buttons for the mode, and mvButtons records for each
 * whether it is switched on. The almanac and store buttons stand in two side menus beside the bar,
 * so they can be lifted over a popup apart from it; position, visibility and parent are passed on
 * to them. An opening popup pushes an enabled mask and a set of z-orders, and its hiding pops
 * both. Other events refresh the enabled states, badges, counters and pulses.
 */
#include "menus/BottomMenuBar.h"

#include <algorithm>

#include "almanac/Almanac.h"
#include "challenges/ChallengeManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/BaseEntity.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "menus/BottomBarButtonSprite.h"
#include "platform/share/SharePopupData.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "shop/InAppsPopup.h"
#include "shop/ShopPopup.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/ResourceCountChangedData.h"

// The bar whose init finished last; the destructor clears it only while it still points to the bar
// being destroyed.
BottomMenuBar* BottomMenuBar::spInstance = nullptr;
// These sets are static and so outlive a single bar: a new one starts with what the last one
// stored.
std::set<int> BottomMenuBar::svPrevPossibleBuildings;
std::set<int> BottomMenuBar::svPrevPossibleTools;
std::set<int> BottomMenuBar::svPrevPossibleWorkers;
std::set<PUZZLE_ID> BottomMenuBar::svPrevPuzzlesThatCanBeResearched;

const BottomMenuBar::ButtonsVisibility BottomMenuBar::ButtonsVisibility::DEFAULT{30, 30, 30};
// In a push, -1 means that the field keeps its current order. SetButtonsVisibility copies the
// values as they are, so there a -1 would become a real z-order.
const BottomMenuBar::ButtonsVisibility BottomMenuBar::ButtonsVisibility::EMPTY{-1, -1, -1};

namespace {
constexpr char kBadgeFrame[] = "gui_almanac_notification_01.png";
constexpr float kFadeTime = 0.2f;
constexpr uint8_t kDimmedOpacity = 100;
constexpr float kSlide = 150.f;
constexpr float kSlideTime = 0.4f;
constexpr float kSlideRate = 0.3f;
constexpr float kSwitchedScale = 0.8f;

// The anchor is a fraction of the button's size: (0.5, 0) on a button 100 x 80 is the local point
// (50, 0), which is then taken to world space. A button the mode does not have gives the zero
// point, which looks like a real position to the caller.
engine::Vec2 WorldPoint(const engine::Node* button, const engine::Vec2& anchor) {
    if (!button) return engine::Vec2::ZERO;
    const engine::Size& size = button->getContentSize();
    return button->convertToWorldSpace(engine::Vec2(size.width * anchor.x, size.height * anchor.y));
}

SRPopup* PopupOf(const VRNEvent* event) {
    auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
    return data ? data->value : nullptr;
}

bool IsBoardScene(const SRScene* scene) {
    return scene && (scene->GetSceneType() == kSceneTypeFieldBoard || scene->GetSceneType() == kSceneTypeMineBoard ||
                     scene->GetSceneType() == kSceneTypeSeaBoard);
}
}  // namespace

// ---- creation -----------------------------------------------------------------------------------

BottomMenuBar* BottomMenuBar::create(SRScene* scene, VillageDefinition* village, LandDefinition* land,
                                     BottomMenuBarMode mode) {
    auto* bar = new BottomMenuBar();
    if (!bar->init(scene, village, land, mode)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

void BottomMenuBar::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
                          bool parentDirty) {
    if (!isVisible()) return;
    // The scope object has to live until the base visit returns, so that the bar's buttons are
    // drawn inside the overlay.
    engine::OverlayScope overlay(renderer, getGlobalZOrder());
    engine::Menu::visit(renderer, parentTransform, parentDirty);
}

BottomMenuBar::~BottomMenuBar() {
    mpVillage = nullptr;
    // Comes first, so that no event reaches HandleEvent while the members below are being taken
    // apart.
    UnregisterEvents();
    // A bar taken out without its override leaves its side menus behind (its parent may be going
    // too, so they are not removed here): their buttons must no longer call into this bar.
    for (BottomBarButtonSprite* button : {mpStoreButton, mpAlmanacButton})
        if (button) button->setCallback(nullptr);
    // Released after the callbacks are cleared, because these may be the last references that keep
    // the two buttons alive.
    if (mpStoreMenu) mpStoreMenu->release();
    if (mpAlmanacMenu) mpAlmanacMenu->release();
    if (mpForcingListener) {
        if (mpForcingListener->isRegistered()) mEventDispatcher->removeEventListener(mpForcingListener);
        mpForcingListener->release();
        mpForcingListener = nullptr;
    }
    mvButtons.clear();
    mvMaskStack.clear();
    mvVisibilityStack.clear();
    if (spInstance == this) spInstance = nullptr;
}

BottomBarButtonSprite* BottomMenuBar::MakeButton(const char* normal, const char* selected,
                                                 void (BottomMenuBar::*callback)(engine::Ref*)) {
    engine::Sprite* normalImage = engine::Sprite::createWithSpriteFrameName(normal);
    engine::Sprite* selectedImage = engine::Sprite::createWithSpriteFrameName(selected);
    // A missing normal image means no button, and callers have to cope with null; a missing
    // selected image is let through.
    if (!normalImage) return nullptr;
    // The callback captures the bar by bare pointer, which is why the destructor takes it off the
    // buttons that can outlive the bar.
    return BottomBarButtonSprite::create(normalImage, selectedImage,
                                         [this, callback](engine::Ref* sender) { (this->*callback)(sender); });
}

bool BottomMenuBar::init(SRScene* scene, VillageDefinition* village, LandDefinition* land, BottomMenuBarMode mode) {
    if (!engine::Menu::init()) return false;
    meMode = mode;
    mpScene = scene;
    mpVillage = village;
    mpLand = land;
    const Settings* settings = Settings::GetInstance();
    // Boards have no share button, and elsewhere it appears only when meCoppaMode is 1.
    const bool withShare = mode != kBottomMenuBarModeBoard && settings && settings->meCoppaMode == 1;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(engine::Size(win.width, BOTTOM_MENU_BAR_HEIGHT));

    mpAlmanacMenu = engine::Menu::create();
    // Retained because the menu has no parent until setParent adds it beside the bar; the
    // destructor gives the reference back.
    mpAlmanacMenu->retain();
    mpAlmanacMenu->setPosition(getPosition());
    mpAlmanacButton = MakeButton("almanac_ico_01.png", "almanac_ico_02.png", &BottomMenuBar::AlmanacCallback);
    if (mpAlmanacButton) {
        mpAlmanacMenu->addChild(mpAlmanacButton);
        // The almanac goes in first and takes index 0, which the layout below counts on when it
        // subtracts 1 from the index.
        mvButtons.push_back({mpAlmanacButton, false});
        if (AlmanacBadgeCount() > 0) AddBadge(mpAlmanacButton);
    }

    if (mode == kBottomMenuBarModeKingdom) {
        mpCastleButton =
            MakeButton("menu_ico_castle_01.png", "menu_ico_castle_02.png", &BottomMenuBar::OpenCastleCallback);
        AddButton(mpCastleButton);
    }
    // The order of these four buttons in the list is their order on screen from left to right.
    if (mode == kBottomMenuBarModeVillage) {
        mpBuildingsButton =
            MakeButton("menu_ico_buildings_01.png", "menu_ico_buildings_02.png", &BottomMenuBar::OpenBuildingsCallback);
        AddButton(mpBuildingsButton);
        mpWorkersButton =
            MakeButton("menu_ico_workers_01.png", "menu_ico_workers_02.png", &BottomMenuBar::OpenWorkersCallback);
        AddButton(mpWorkersButton);
        mpToolsButton = MakeButton("menu_ico_tools_01.png", "menu_ico_tools_02.png", &BottomMenuBar::OpenToolsCallback);
        AddButton(mpToolsButton);
        mpMarketButton =
            MakeButton("menu_ico_market_01.png", "menu_ico_market_02.png", &BottomMenuBar::OpenMarketCallback);
        AddButton(mpMarketButton);
    }
    if (withShare) {
        mpShareButton =
            MakeButton("menu_ico_share_01.png", "menu_ico_share_02.png", &BottomMenuBar::OpenSharePopupCallback);
        AddButton(mpShareButton);
    }
    if (mode != kBottomMenuBarModeBoard) {
        mpStoreMenu = engine::Menu::create();
        mpStoreMenu->retain();
        mpStoreMenu->setPosition(getPosition());
        mpStoreButton =
            MakeButton("menu_ico_store_01.png", "menu_ico_store_02.png", &BottomMenuBar::OpenInappsCallback);
        if (mpStoreButton) {
            mpStoreMenu->addChild(mpStoreButton);
            mvButtons.push_back({mpStoreButton, false});
            const Profile* profile = Profile::GetInstance();
            Profile* mutableProfile = Profile::GetInstance();
            // An offer alone is not enough for the badge: the store must be unlocked too.
            if (profile && mutableProfile->HasSpecialOfferNotifications() && profile->InAppsUnlocked)
                AddBadge(mpStoreButton);
        }
    }

    // Layout in the bar's coordinates; the side menus stand where the bar stands.
    const float width = getContentSize().width;
    // Centres the four village buttons: with a width of 640 the start is 140, and indices 1 to 4
    // land at 140, 260, 380 and 500.
    float start = width * 0.5f - 180.f;
    float step = 120.f;
    if (mode == kBottomMenuBarModeKingdom) {
        // The castle button has index 1 and so stands at the start itself, 100 from the middle of
        // the almanac button.
        start = (mpAlmanacButton ? mpAlmanacButton->getContentSize().width * 0.5f : 0.f) + 100.f;
        step = 100.f;
    }
    for (size_t i = 0; i < mvButtons.size(); ++i) {
        BottomBarButtonSprite* button = mvButtons[i].mpButton;
        const float half = button->getContentSize().width * 0.5f;
        if (button == mpAlmanacButton)
            button->setPosition(half, 48.f);
        else if (button == mpStoreButton)
            button->setPosition(width - half, 48.f);
        else if (button == mpShareButton)
            button->setPosition(width - half - 100.f, 48.f);
        else
            button->setPosition(start + step * (static_cast<float>(i) - 1.f), 45.f);
    }
    for (const BottomBarButton& entry : mvButtons) {
        // The marker is added hidden; for the shop buttons RefreshButtonEnablity finds it by its
        // tag and decides whether it shows.
        if (engine::Sprite* marker = PrepareNewMarker()) {
            const engine::Size& size = entry.mpButton->getContentSize();
            marker->setPosition(size.width * 0.2f, size.height * 0.7f);
            marker->setVisible(false);
            entry.mpButton->addChild(marker, 5, kMarkerTag);
        }
    }

    // Has to follow the marker loop, since it looks the markers up on the buttons.
    RefreshButtonEnablity();
    RefreshButtonsVisibility();
    TryToPulsateButtons();
    RegisterEvents();
    // Set at the end, so that spInstance is not pointed at a half-built bar.
    spInstance = this;
    return true;
}

void BottomMenuBar::AddButton(BottomBarButtonSprite* button) {
    if (!button) return;
    addChild(button);
    // mpCurrentSwitchedButton points into mvButtons, and push_back may move the entries to new
    // memory. The index is kept across the push, for example 2, and the pointer is taken again
    // from it.
    const ptrdiff_t current = mpCurrentSwitchedButton ? mpCurrentSwitchedButton - mvButtons.data() : -1;
    mvButtons.push_back({button, false});
    if (current >= 0) mpCurrentSwitchedButton = &mvButtons[static_cast<size_t>(current)];
}

engine::Sprite* BottomMenuBar::PrepareNewMarker() {
    engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(kBadgeFrame);
    if (marker) marker->setTag(kMarkerTag);
    return marker;
}

int BottomMenuBar::AlmanacBadgeCount() const {
    const Profile* profile = Profile::GetInstance();
    if (!profile) return 0;
    return profile->GetRetainCountForAlmanacMode(profile->GetCurrentlyVisibleAlmanacTabs(), profile->CurrentVillage);
}

void BottomMenuBar::AddBadge(BottomBarButtonSprite* button) {
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName(kBadgeFrame);
    if (!badge || !button) return;
    // Both badges are placed by the almanac button's size, the store's too.
    const engine::Size size = mpAlmanacButton ? mpAlmanacButton->getContentSize() : button->getContentSize();
    badge->setPosition(size.width * 0.3f, size.height * 0.68f);
    button->addChild(badge, 1, kMarkerTag);
    // A badge on a pulsing button already moves with it, so it gets no pulse of its own.
    if (!RunsPulse(button)) badge->runAction(Pulse());
}

// ---- node overrides -----------------------------------------------------------------------------

void BottomMenuBar::setPosition(const engine::Vec2& position) {
    // The side menus are not children of the bar, so they would stay behind without this. The
    // checks cover a call before init has made them and the board mode, which has no store menu.
    engine::Menu::setPosition(position);
    if (mpAlmanacMenu) mpAlmanacMenu->setPosition(position);
    if (mpStoreMenu) mpStoreMenu->setPosition(position);
}

void BottomMenuBar::setPosition(float x, float y) { setPosition(engine::Vec2(x, y)); }

// Hiding the bar alone would leave the almanac and store buttons on screen.
void BottomMenuBar::setVisible(bool visible) {
    engine::Menu::setVisible(visible);
    if (mpAlmanacMenu) mpAlmanacMenu->setVisible(visible);
    if (mpStoreMenu) mpStoreMenu->setVisible(visible);
}

void BottomMenuBar::setParent(engine::Node* parent) {
    engine::Menu::setParent(parent);
    // A null parent comes with removal, and there is nothing to join then.
    if (!parent) return;
    // The side menus become siblings of the bar; the getParent check keeps a menu that already has
    // a parent from being added twice.
    if (mpAlmanacMenu && !mpAlmanacMenu->getParent()) parent->addChild(mpAlmanacMenu, mCurrentVisibility.miAlmanac);
    if (mpStoreMenu && !mpStoreMenu->getParent()) parent->addChild(mpStoreMenu, mCurrentVisibility.miStoreAndShare);
}

void BottomMenuBar::removeFromParentAndCleanup(bool cleanup) {
    if (mpAlmanacMenu) mpAlmanacMenu->removeFromParentAndCleanup(cleanup);
    if (mpStoreMenu) mpStoreMenu->removeFromParentAndCleanup(cleanup);
    // Last, because the base call may drop the final reference to the bar, and its members must
    // not be read after that.
    engine::Menu::removeFromParentAndCleanup(cleanup);
}

// ---- callbacks ----------------------------------------------------------------------------------

void BottomMenuBar::AlmanacCallback(engine::Ref*) {
    if (!mpScene || !mpAlmanacButton) return;
    if (mpScene->GetPopupFromStack(kSRPopupTypeAlmanac)) {
        mpScene->TryToDestroyPopup(kSRPopupTypeAlmanac);
        SwitchButton(mpAlmanacButton, false);
        return;
    }
    SwitchButton(mpAlmanacButton, true);
    // The button was switched on ahead of the request, so a refusal by the scene has to switch it
    // back.
    if (!mpScene->TryToAddPopup(kSRPopupTypeAlmanac, new AlmanacPopupData(nullptr, mpVillage), false))
        SwitchButton(mpAlmanacButton, false);
}

void BottomMenuBar::OpenCastleCallback(engine::Ref* sender) { OpenShopCallback(sender, kShopModeCastles); }
void BottomMenuBar::OpenBuildingsCallback(engine::Ref* sender) { OpenShopCallback(sender, kShopModeBuildings); }
void BottomMenuBar::OpenWorkersCallback(engine::Ref* sender) { OpenShopCallback(sender, kShopModeWorkers); }
void BottomMenuBar::OpenToolsCallback(engine::Ref* sender) { OpenShopCallback(sender, kShopModeTools); }
void BottomMenuBar::OpenMarketCallback(engine::Ref* sender) { OpenShopCallback(sender, kShopModeMarket); }

void BottomMenuBar::OpenShopCallback(engine::Ref* sender, ShopMode mode) {
    if (!mpScene || mpScene->GetPopupFromStack(kSRPopupTypeInApps) || mpScene->GetPopupFromStack(kSRPopupTypeAlmanac))
        return;
    auto* button = dynamic_cast<BottomBarButtonSprite*>(sender);
    const BottomBarButton* entry = button ? FindEntry(button) : nullptr;
    // A tap on the switched button closes the shop. So does a sender that is null or no bar
    // button, since the cast then gives null.
    if (!button || (entry && entry->mbSwitched)) {
        mpScene->TryToDestroyPopup(kSRPopupTypeVillageShop);
        if (button) SwitchButton(button, false);
        mpCurrentSwitchedButton = nullptr;
        return;
    }
    // Nothing is switched before this point, so a refused popup leaves the buttons as they were.
    if (!mpScene->TryToAddPopup(kSRPopupTypeVillageShop, new VillageShopPopupData(mode, miSuggestedEntity), false))
        return;
    SwitchButton(button, true);
    // Moving from one shop to another: with buildings on and tools tapped, tools goes on,
    // buildings goes off, and the pointer then moves to the tools entry.
    if (mpCurrentSwitchedButton && mpCurrentSwitchedButton->mpButton != button)
        SwitchButton(*mpCurrentSwitchedButton, false);
    SetCurrentSwitchedButton(button);
}

void BottomMenuBar::OpenSharePopupCallback(engine::Ref*) {
    if (!mpScene) return;
    const SharePopupType kind =
        meMode == kBottomMenuBarModeKingdom ? static_cast<SharePopupType>(1) : static_cast<SharePopupType>(2);
    mpScene->TryToAddPopup(kSRPopupTypeShare, new SharePopupData(kind), false);
}

void BottomMenuBar::OpenInappsCallback(engine::Ref*) {
    if (!mpScene || !mpStoreButton) return;
    // Goes by the button's own state and not the popup stack: a store opened from elsewhere leaves
    // the button off.
    if (GetButtonState(mpStoreButton)) {
        mpScene->TryToDestroyPopup(kSRPopupTypeInApps);
        SwitchButton(mpStoreButton, false);
        return;
    }
    // Switched on before the popup is requested, because PushForPopup reads this state to tell
    // whether the store was opened from its button.
    SwitchButton(mpStoreButton, true);
    if (!mpScene->TryToAddPopup(kSRPopupTypeInApps, new InAppPopupData(kInAppTabExtras, "iap store"), false))
        SwitchButton(mpStoreButton, false);
}

// ---- buttons ------------------------------------------------------------------------------------

BottomMenuBar::BottomBarButton* BottomMenuBar::FindEntry(const engine::Ref* button) {
    // The result points into mvButtons and holds only until an entry is added; an unknown or null
    // button gives null.
    for (BottomBarButton& entry : mvButtons)
        if (entry.mpButton == button) return &entry;
    return nullptr;
}

const BottomMenuBar::BottomBarButton* BottomMenuBar::FindEntry(const engine::Ref* button) const {
    for (const BottomBarButton& entry : mvButtons)
        if (entry.mpButton == button) return &entry;
    return nullptr;
}

void BottomMenuBar::SwitchButton(BottomBarButton& entry, bool on) {
    // Needed for more than speed: the swap below is a toggle, so a second call with the same state
    // would turn the pictures back.
    if (entry.mbSwitched == on || !entry.mpButton) return;
    BottomBarButtonSprite* button = entry.mpButton;
    auto* normal = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    auto* selected = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
    if (normal && selected) {
        // Both new sprites are made before either image is replaced, as setting the normal image
        // may free the old sprite whose frame is still needed.
        engine::Sprite* newNormal = engine::Sprite::createWithSpriteFrame(selected->getSpriteFrame());
        engine::Sprite* newSelected = engine::Sprite::createWithSpriteFrame(normal->getSpriteFrame());
        button->setNormalImage(newNormal);
        button->setSelectedImage(newSelected);
    }
    entry.mbSwitched = on;
    button->setScale(on ? kSwitchedScale : 1.f);
}

void BottomMenuBar::SwitchButton(BottomBarButtonSprite* button, bool on) {
    for (BottomBarButton& entry : mvButtons)
        if (entry.mpButton == button) SwitchButton(entry, on);
}

bool BottomMenuBar::GetButtonState(BottomBarButtonSprite* button) const {
    const BottomBarButton* entry = FindEntry(button);
    return entry && entry->mbSwitched;
}

void BottomMenuBar::SetCurrentSwitchedButton(BottomBarButtonSprite* button) {
    mpCurrentSwitchedButton = FindEntry(button);
}

void BottomMenuBar::EnableButton(BottomBarButtonSprite* button, bool enable) {
    if (!button) return;
    // Input changes at once, while the picture fades over 0.2 seconds to full or to 100 of 255.
    button->setEnabled(enable);
    button->runAction(engine::EaseSineInOut::create(engine::FadeTo::create(kFadeTime, enable ? 255 : kDimmedOpacity)));
}

void BottomMenuBar::RefreshButtonEnablity() {
    const Profile* profile = Profile::GetInstance();
    // A button is enabled when its own conditions hold and its bit is set in miEnabledMask, so a
    // popup can shut buttons off without touching what is unlocked or stocked.
    if (mpLand && mpCastleButton) {
        LandSave* save = mpLand->GetLandSave();
        // Refreshed first, so that the shop list and the enabled flag read next are up to date.
        if (save) save->Refresh();
        EnableButton(mpCastleButton, save && !save->getCastleShopList().empty() && save->IsCastleShopEnabled() &&
                                         (miEnabledMask & kBuildings));
    }
    if (mpVillage) {
        struct ShopButton {
            BottomBarButtonSprite* button;
            EntityType type;
            bool stocked;
            int32_t bit;
        };
        const ShopButton shops[] = {
            {mpBuildingsButton, kEntityTypeBuilding, !mpVillage->GetShopBuildings().empty(), kBuildings},
            {mpWorkersButton, kEntityTypeWorker, !mpVillage->GetShopWorkers().empty(), kWorkers},
            {mpToolsButton, kEntityTypeTool, !mpVillage->GetVisibleTools().empty(), kTools},
        };
        for (const ShopButton& shop : shops) {
            if (!shop.button) continue;
            // While the mask is kStore | kAlmanac, as under the popups for entering a board, even
            // a stocked shop is dimmed.
            const bool enable = shop.stocked && (miEnabledMask & shop.bit);
            EnableButton(shop.button, enable);
            // A disabled button keeps its marker and counter as they last were.
            if (!enable) continue;
            if (engine::Node* marker = shop.button->getChildByTag(kMarkerTag)) {
                marker->setVisible(mpVillage->HasNewEntities(shop.type));
                // Starts a pulse only if neither the button nor the marker has one, because this
                // method runs again on many events and pulses would pile up.
                if (!RunsPulse(shop.button) && !RunsPulse(marker)) marker->runAction(Pulse());
            }
            UpdateCounterValueForButton(shop.button, shop.type);
        }
        if (mpMarketButton)
            EnableButton(mpMarketButton, (miEnabledMask & kMarket) && profile && profile->IsSellingResourcesUnlocked());
    }
    if (mpShareButton) EnableButton(mpShareButton, (miEnabledMask & kShare) && profile && profile->SharingUnlocked);
    if (mpStoreButton) EnableButton(mpStoreButton, (miEnabledMask & kStore) && profile && profile->InAppsUnlocked);
    if (mpAlmanacButton) EnableButton(mpAlmanacButton, miEnabledMask & kAlmanac);
}

void BottomMenuBar::ResetBuildingsThatCanBeBuilt() {
    if (!mpVillage) return;
    // Emptied before they are filled again, so that entities which can no longer be built do not
    // stay in the sets.
    svPrevPossibleBuildings.clear();
    svPrevPossibleTools.clear();
    svPrevPossibleWorkers.clear();
    mpVillage->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeBuilding, &svPrevPossibleBuildings);
    mpVillage->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeTool, &svPrevPossibleTools);
    mpVillage->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeWorker, &svPrevPossibleWorkers);
}

engine::Node* BottomMenuBar::PrepareCounter() {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("gui_notification_bg.png");
    // No background, no counter; a missing label is tolerated, as UpdateCounterValueForButton
    // checks for it.
    if (!background) return nullptr;
    engine::Node* counter = engine::Node::create();
    const engine::Size size = background->getContentSize();
    counter->setContentSize(size);
    background->setPosition(size.width * 0.5f, size.height * 0.5f);
    counter->addChild(background);
    if (LocalisationManager* texts = LocalisationManager::GetInstance())
        if (engine::Label* label = texts->CreateLabel("0", kFontConfigBold20)) {
            label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            label->setPosition(background->getPosition());
            counter->addChild(label, 0, kCounterLabelTag);
        }
    return counter;
}

void BottomMenuBar::AddCounterToButton(engine::Node* button) {
    if (!button) return;
    engine::Node* counter = PrepareCounter();
    if (!counter) return;
    const engine::Size& size = button->getContentSize();
    counter->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // The centre sits 10 in from the top right corner: a button 100 x 90 puts it at (90, 80).
    counter->setPosition(size.width - 10.f, size.height - 10.f);
    counter->setVisible(false);
    button->addChild(counter, 5, kCounterTag);
}

void BottomMenuBar::UpdateCounterValueForButton(engine::Node* button, EntityType type) {
    engine::Node* counter = button ? button->getChildByTag(kCounterTag) : nullptr;
    if (!counter || !mpVillage) return;
    const int count = mpVillage->GetNumberOfEntitiesThanCanBeBuild(type, nullptr);
    // At 0 the counter is hidden and its text left alone; from 1 up the number is written.
    counter->setVisible(count >= 1);
    if (count < 1) return;
    if (auto* label = dynamic_cast<engine::Label*>(counter->getChildByTag(kCounterLabelTag)))
        label->setString(std::to_string(count));
}

void BottomMenuBar::SetInputEnabled(bool enabled) { setEnabled(enabled); }

void BottomMenuBar::Show() {
    // miShowState is 0 when shown, 1 while sliding in, 2 when hidden and 3 while sliding out. A
    // call when shown or sliding in is ignored, as another relative move would push the bar 150
    // too high.
    if (miShowState != 2 && miShowState != 3) return;
    miShowState = 1;
    if (mpFinger) mpFinger->setVisible(true);
    runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::EaseIn::create(engine::MoveBy::create(kSlideTime, engine::Vec2(0.f, kSlide)), kSlideRate),
        engine::CallFunc::create([this] { miShowState = 0; })));
}

void BottomMenuBar::Hide() {
    if (miShowState != 0 && miShowState != 1) return;
    miShowState = 3;
    if (mpFinger) mpFinger->setVisible(false);
    // Hiding comes after the move, so that the slide can be seen, and the state turns to 2 last.
    runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveBy::create(kSlideTime, engine::Vec2(0.f, -kSlide)), kSlideRate),
        engine::Hide::create(), engine::CallFunc::create([this] { miShowState = 2; })));
}

// ---- positions ----------------------------------------------------------------------------------

engine::Vec2 BottomMenuBar::GetAlmanacButtonWorldPosition() const {
    return WorldPoint(mpAlmanacButton, engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
}

engine::Vec2 BottomMenuBar::GetIAPButtonWorldPosition() const {
    return WorldPoint(mpStoreButton, engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
}

engine::Vec2 BottomMenuBar::GetMarketWorldPosition() const {
    return WorldPoint(mpMarketButton, engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
}

engine::Vec2 BottomMenuBar::GetToolsShopWorldPosition(const engine::Vec2& anchor) const {
    return WorldPoint(mpToolsButton, anchor);
}

engine::Size BottomMenuBar::GetAlmanacButtonSize() const {
    return mpAlmanacButton ? mpAlmanacButton->getContentSize() : engine::Size();
}

engine::Size BottomMenuBar::GetIAPButtonSize() const {
    return mpStoreButton ? mpStoreButton->getContentSize() : engine::Size();
}

// ---- stacks -------------------------------------------------------------------------------------

void BottomMenuBar::PushEnabledButtonsMask(int32_t mask) {
    // The stack holds the masks that were replaced, while the current one stays in miEnabledMask.
    mvMaskStack.push_back(miEnabledMask);
    miEnabledMask = mask;
    RefreshButtonEnablity();
}

void BottomMenuBar::PopEnabledButtonsMask() {
    if (mvMaskStack.empty()) return;
    miEnabledMask = mvMaskStack.back();
    mvMaskStack.pop_back();
    RefreshButtonEnablity();
}

void BottomMenuBar::SetEnabledButtonsMask(int32_t mask) {
    // The stack is untouched, so the next pop discards this mask and brings back the one stored by
    // the last push.
    miEnabledMask = mask;
    RefreshButtonEnablity();
}

void BottomMenuBar::PushButtonsVisibility(const ButtonsVisibility& visibility) {
    mvVisibilityStack.push_back(mCurrentVisibility);
    // With 30, 30, 30 current, a push of -1, 51, 51 gives 30, 51, 51: the bar stays put while
    // store and almanac rise. The full old set is on the stack, so the pop restores all three.
    if (visibility.miBar != -1) mCurrentVisibility.miBar = visibility.miBar;
    if (visibility.miStoreAndShare != -1) mCurrentVisibility.miStoreAndShare = visibility.miStoreAndShare;
    if (visibility.miAlmanac != -1) mCurrentVisibility.miAlmanac = visibility.miAlmanac;
    RefreshButtonsVisibility();
}

void BottomMenuBar::PopButtonsVisibility() {
    if (mvVisibilityStack.empty()) return;
    mCurrentVisibility = mvVisibilityStack.back();
    mvVisibilityStack.pop_back();
    RefreshButtonsVisibility();
}

void BottomMenuBar::SetButtonsVisibility(const ButtonsVisibility& visibility) {
    mCurrentVisibility = visibility;
    RefreshButtonsVisibility();
}

void BottomMenuBar::RefreshButtonsVisibility() {
    setLocalZOrder(mCurrentVisibility.miBar);
    if (mpStoreMenu) mpStoreMenu->setLocalZOrder(mCurrentVisibility.miStoreAndShare);
    if (mpShareButton) mpShareButton->setLocalZOrder(mCurrentVisibility.miStoreAndShare);
    if (mpAlmanacMenu) mpAlmanacMenu->setLocalZOrder(mCurrentVisibility.miAlmanac);
}

// ---- events -------------------------------------------------------------------------------------

namespace {
// Purchases, unlocks, bonuses, level-ups and refresh requests: the run both lists share.
constexpr VRNEventType kRefreshKinds[] = {kVRNEventNewEntityUnlocked,
                                          kVRNEventNewMarkerRemoved,
                                          kVRNEventRequestedBuyingBuildingForResources,
                                          kVRNEventWorkerBoughtResources,
                                          kVRNEventToolBought,
                                          kVRNEventBuildingBoughtGold,
                                          kVRNEventWorkerBoughtGold,
                                          kVRNEventToolBoughtGold,
                                          kVRNEventBonusesSpawnedAfterBuilding,
                                          kVRNEventMoneyCollectedFromBonus,
                                          kVRNEventToolCollectedFromBonus,
                                          kVRNEventResourceCollectedFromBonus,
                                          kVRNEventPlayerLeveledUp,
                                          kVRNEventBuildModeEnded,
                                          kVRNEventAlmanacButtonStateChanged,
                                          kVRNEventRefreshBottomMenuBar,
                                          kVRNEventRefreshInAppButton,
                                          kVRNEventLockInAppButton,
                                          kVRNEventShopPopupClosed};
}  // namespace

void BottomMenuBar::RegisterEvents() {
    for (VRNEventType type : {kVRNEventPopupWillHide, kVRNEventPopupWillOpen, kVRNEventPopupClosed,
                              kVRNEventPopupDestroyed, kVRNEventNoMoreNotifications})
        registerListener(this, type);
    // UnregisterEvents walks the same list, so a kind added to kRefreshKinds is both registered
    // and removed; it still needs a case in HandleEvent to have an effect.
    for (VRNEventType type : kRefreshKinds) registerListener(this, type);
    registerListener(this, kVRNEventResourceCountChanged);
}

void BottomMenuBar::UnregisterEvents() {
    // The listener base removes the popup events left behind.
    unregisterListener(this, kVRNEventPopupDestroyed);
    for (VRNEventType type : kRefreshKinds) unregisterListener(this, type);
    unregisterListener(this, kVRNEventPopupOpened);
    unregisterListener(this, kVRNEventResourceCountChanged);
}

SRScene* BottomMenuBar::RunningScene() const { return mpScene ? mpScene : SRScene::GetRunningSRScene(); }

void BottomMenuBar::PushForPopup(SRPopup* popup) {
    // One above the popup: for a popup at 50 the raised buttons get 51 and stay visible over it.
    const int32_t z = popup->getLocalZOrder() + 1;
    // The starting mask: a popup that disables what lies beneath shuts off the buttons, another
    // keeps the current mask. The cases below override it by type.
    int32_t mask = popup->mbDisablesPopupBeneath ? 0 : miEnabledMask;
    ButtonsVisibility visibility = ButtonsVisibility::EMPTY;
    switch (popup->mePopupType) {
        case kSRPopupTypeVillageShop:
            // With all bits set the mask holds no shop button back, so a tap can change shops or
            // close the open one.
            mask = -1;
            break;
        case kSRPopupTypeNonBlocking:
            // Puts the current mask back even if mbDisablesPopupBeneath had set it to 0.
            mask = miEnabledMask;
            break;
        case kSRPopupTypeEnterField:
        case kSRPopupTypeEnterCave:
        case kSRPopupTypeEnterMine:
        case kSRPopupTypeEnterSea:
            // The store and the almanac stay in use over these popups, so both are raised as well
            // as enabled.
            mask = kStore | kAlmanac;
            visibility.miStoreAndShare = z;
            visibility.miAlmanac = z;
            break;
        case kSRPopupTypeInApps:
            // Opened from its own button, the store leaves that button usable on top, so a second
            // tap can close it; opened another way, it shuts the whole bar off.
            if (mpStoreButton && GetButtonState(mpStoreButton)) {
                mask = kStore;
                visibility.miStoreAndShare = z;
            } else {
                mask = 0;
            }
            break;
        case kSRPopupTypeAlmanac:
            mask = kAlmanac;
            visibility.miAlmanac = z;
            break;
        default:
            break;
    }
    // One mask, one set of orders and one entry in mvPushers for each popup: OnPopupWillHide
    // relies on the three being added together.
    PushEnabledButtonsMask(mask);
    PushButtonsVisibility(visibility);
    mvPushers.push_back(popup);
}

void BottomMenuBar::OnPopupWillHide(SRPopup* popup) {
    switch (popup->mePopupType) {
        case kSRPopupTypeVillageShop:
            // Entries that are already off are not changed by SwitchButton. The store is left out,
            // as its state belongs to its own popup.
            for (BottomBarButton& entry : mvButtons)
                if (entry.mpButton != mpStoreButton) SwitchButton(entry, false);
            mpCurrentSwitchedButton = nullptr;
            break;
        case kSRPopupTypeInApps:
            if (mpStoreButton) SwitchButton(mpStoreButton, false);
            break;
        case kSRPopupTypeAlmanac:
            if (mpAlmanacButton) SwitchButton(mpAlmanacButton, false);
            break;
        case kSRPopupTypeSpecialOffer:
            ApplyStoreBadgeRule();
            break;
        default:
            break;
    }
    // Only a popup whose opening pushed pops: a level-up popup over a board pushes nothing, and its
    // pop would drop the entry of the popup beneath it.
    auto it = std::find(mvPushers.begin(), mvPushers.end(), popup);
    if (it == mvPushers.end()) return;
    // Erased so that a second hide event for the same popup pops nothing. The pops take the newest
    // entries, which are this popup's own when popups hide in the reverse order of their opening.
    mvPushers.erase(it);
    PopEnabledButtonsMask();
    PopButtonsVisibility();
}

void BottomMenuBar::OnPopupDestroyed() {
    SRScene* scene = RunningScene();
    // Only when no popup is left are the default orders, the finger and the forcing listener
    // brought back; with another still open they stay as they are.
    if (!scene || !scene->GetTopmostPopup()) {
        SetButtonsVisibility(ButtonsVisibility::DEFAULT);
        if (mpFinger && mpFinger->getOpacity() != 255)
            mpFinger->runAction(engine::EaseSineInOut::create(engine::FadeTo::create(kFadeTime, 255)));
        if (mpForcingListener) mpForcingListener->setEnabled(true);
    }
    TryToPulsateButtons();
}

bool BottomMenuBar::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        case kVRNEventPopupWillHide:
            if (SRPopup* popup = PopupOf(event)) OnPopupWillHide(popup);
            break;
        case kVRNEventPopupDestroyed:
            OnPopupDestroyed();
            break;
        case kVRNEventPopupWillOpen: {
            SRPopup* popup = PopupOf(event);
            if (!popup) break;
            // Leaves before PushForPopup, so this popup is not in mvPushers and its hiding pops
            // nothing. The finger and the forcing listener are not touched either.
            if (popup->mePopupType == kSRPopupTypeLevelUp && IsBoardScene(RunningScene())) break;
            PushForPopup(popup);
            if (mpFinger && mpFinger->getOpacity() != 0)
                mpFinger->runAction(engine::EaseSineInOut::create(engine::FadeTo::create(kFadeTime, 0)));
            // Off while a popup is up; OnPopupDestroyed turns it on again after the last one.
            if (mpForcingListener) mpForcingListener->setEnabled(false);
            break;
        }
        case kVRNEventPopupClosed:
            if (SRPopup* popup = PopupOf(event); popup && popup->mePopupType == kSRPopupTypeTradeOffers)
                BoingAllButtons(false, true, true, true, true, false);
            break;
        case kVRNEventShopPopupClosed:
            BoingAllButtons(false, true, true, true, true, false);
            break;
        case kVRNEventNewEntityUnlocked:
        case kVRNEventRequestedBuyingBuildingForResources:
        case kVRNEventWorkerBoughtResources:
        case kVRNEventToolBought:
        case kVRNEventBuildingBoughtGold:
        case kVRNEventWorkerBoughtGold:
        case kVRNEventToolBoughtGold:
        case kVRNEventNewMarkerRemoved:
        case kVRNEventBonusesSpawnedAfterBuilding:
        case kVRNEventResourceCollectedFromBonus:
        case kVRNEventMoneyCollectedFromBonus:
        case kVRNEventToolCollectedFromBonus:
        case kVRNEventPlayerLeveledUp:
        case kVRNEventBuildModeEnded:
        case kVRNEventNoMoreNotifications:
        case kVRNEventRefreshBottomMenuBar:
            if (event->GetType() == kVRNEventResourceCollectedFromBonus)
                BoingAllButtons(false, true, true, true, true, false);
            if (event->GetType() == kVRNEventPlayerLeveledUp) ResetBuildingsThatCanBeBuilt();
            RefreshButtonEnablity();
            TryToPulsateButtons();
            break;
        case kVRNEventResourceCountChanged:
            // A drop, say from 10 to 4, can put entities out of reach, so the sets are taken
            // again; a rise leaves them unchanged.
            if (auto* data = event->GetDataAs<ResourceCountChangedData>();
                data && data->miNewAmount < data->miOldAmount)
                ResetBuildingsThatCanBeBuilt();
            break;
        case kVRNEventAlmanacButtonStateChanged:
            if (auto* data = event->GetDataAs<VRNEventData<bool>>()) ApplyAlmanacBadgeRule(data->value);
            break;
        case kVRNEventRefreshInAppButton:
            ApplyStoreBadgeRule();
            break;
        case kVRNEventLockInAppButton:
            // The data itself is not read; an event without it is ignored.
            if (event->GetData()) RefreshButtonEnablity();
            break;
        default:
            break;
    }
    return false;
}

void BottomMenuBar::ApplyAlmanacBadgeRule(bool on) {
    if (!mpAlmanacButton) return;
    if (on && AlmanacBadgeCount() > 0) {
        // The tagged node is taken off before a new badge goes on, so repeated events do not pile
        // badges up.
        mpAlmanacButton->removeChildByTag(kMarkerTag);
        AddBadge(mpAlmanacButton);
        return;
    }
    // With nothing to count, a request to switch on leaves a pulsing button as it is.
    if (on && RunsPulse(mpAlmanacButton)) return;
    mpAlmanacButton->removeChildByTag(kMarkerTag);
}

void BottomMenuBar::ApplyStoreBadgeRule() {
    if (!mpStoreButton) return;
    Profile* profile = Profile::GetInstance();
    if (profile && profile->HasSpecialOfferNotifications()) {
        if (!mpStoreButton->getChildByTag(kMarkerTag) && profile->InAppsUnlocked) AddBadge(mpStoreButton);
    } else {
        // Reached without a profile as well as without offers.
        mpStoreButton->removeChildByTag(kMarkerTag);
    }
}
