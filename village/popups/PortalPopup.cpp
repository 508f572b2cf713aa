/*
 * Builds a popup of up to two purchase panels and carries out the clicks on them. init first
 * decides which offers exist and has CreatePortalPart make a panel for each, because the frame and
 * background are sized from the number of panels. Each price button calls a member function that
 * looks its offer up again and compares the price with the player's money. A paid purchase is
 * announced by event and the popup is taken down through the scene. The panels' menus are found
 * again by tag, so that input can be switched for them together with the close menu.
 */
#include "village/popups/PortalPopup.h"

#include <climits>
#include <cstdio>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/ToolsBoosterDefinition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"

namespace {
const engine::Color3B kHeaderColor(243, 231, 217);
const engine::Color3B kPartTextColor(87, 56, 33);
constexpr float kBackgroundExtraWidth = 20.f;
constexpr float kBackgroundExtraHeight = 77.f;
constexpr float kFrameMargin = 26.f;

// Formats one or two integers: "%i/%i" with 2 and 5 gives "2/5". With a single placeholder, as for
// a price, the extra argument is ignored. The buffer holds 63 characters and the terminator;
// longer text is cut.
std::string Formatted(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Null without a config or without the worker's definition. init then leaves the worker panel out
// and BuyWorkerCallback does nothing.
EntityDefinition* PortalWorker() {
    Config* config = Config::GetInstance();
    return config ? config->GetEntityDefinition(PortalPopup::kWorkerEntityID) : nullptr;
}
}  // namespace

PortalPopup::PortalPopup(SRScene* scene, VillageDefinition* village)
    : SRPopup(scene, kSRPopupTypePortal), mpVillage(village) {}

PortalPopup* PortalPopup::create(SRScene* scene, VillageDefinition* village) {
    auto* popup = new PortalPopup(scene, village);
    if (!popup->init()) {
        // A plain delete is right here because the popup joins the autorelease pool only after
        // init has succeeded.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool PortalPopup::init() {
    if (!SRPopup::init()) return false;
    const engine::Size partSize(kPartWidth, kPartHeight);
    Profile* profile = Profile::GetInstance();
    const Config* config = Config::GetInstance();
    EntityDefinition* worker = PortalWorker();
    const int bought = profile ? profile->WorkersFromPortalCount : 0;
    // Without a config the limit is 0, so the comparison below fails and no worker is offered.
    const int limit = config ? config->miPortalTarget : 0;

    // Strictly below the limit: with a limit of 5 the panel is still there at 4 bought and gone at
    // 5.
    if (worker && profile && bought < limit) {
        auto* picture = engine::Node::create();
        engine::Sprite* portal = engine::Sprite::createWithSpriteFrameName("portal_gui.png");
        if (portal) {
            // The holder takes the sprite's size, since the counter bar is placed relative to its
            // right edge. Without the sprite the holder keeps its own size and still carries the
            // counter.
            picture->setContentSize(portal->getContentSize());
            portal->setPosition(picture->getContentSize().width / 2.f, picture->getContentSize().height / 2.f);
            picture->addChild(portal);
        }
        engine::Label* count = popupframe::CreateText(Formatted("%i/%i", bought, limit), kFontConfigBold24,
                                                      engine::TextHAlignment::CENTER, kHeaderColor);
        const float countWidth = count ? count->getContentSize().width : 0.f;
        // The bar is 16 wider than the text and the text is centred in it, so longer counts keep
        // the same margin.
        SRScaleBar* bar = SRScaleBar::create("tile_counter_01.png", "tile_counter_02.png", countWidth + 16.f);
        if (bar) {
            bar->setAnchorPoint(0.5f, 0.5f);
            bar->setPosition(picture->getContentSize().width - 30.f, 20.f);
            picture->addChild(bar);
            if (count) {
                count->setAnchorPoint(0.5f, 0.5f);
                count->setPosition(bar->getContentSize().width / 2.f, bar->getContentSize().height / 2.f);
                bar->addChild(count, 5);
            }
        }
        picture->setAnchorPoint(0.5f, 0.5f);
        engine::Node* part =
            CreatePortalPart("b_portal_on_popup_h", picture, "b_portal_on_popup", worker->meCurrency,
                             profile->GetCurrentPriceForWorkerFromPortal(), &PortalPopup::BuyWorkerCallback, partSize);
        if (part) mvParts.push_back(part);
    }

    if (ToolsBoosterDefinition* booster = mpVillage ? mpVillage->GetRolledToolsBooster() : nullptr) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("booster_gui.png");
        engine::Node* part =
            CreatePortalPart("b_portal_on_tools_h", picture, "b_portal_on_tools", booster->mePriceCurrency,
                             booster->miPrice, &PortalPopup::BuyBoosterCallback, partSize);
        if (part) mvParts.push_back(part);
    }

    const float count = static_cast<float>(mvParts.size());
    // Spacing goes between panels only: one panel gives 248, two give 256 * 2 - 8 = 504. With two,
    // the background is 524 by 401 and the popup 550 by 427.
    const float innerWidth = (kPartWidth + kPartSpacing) * count - kPartSpacing;
    const engine::Size backgroundSize(innerWidth + kBackgroundExtraWidth, kPartHeight + kBackgroundExtraHeight);
    const engine::Size size(backgroundSize.width + kFrameMargin, backgroundSize.height + kFrameMargin);
    setContentSize(size);
    SRScale9Node* frame = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
    SRGUIBackground* background = SRGUIBackground::create(backgroundSize, true);
    if (!frame || !background) return false;
    frame->setAnchorPoint(0.5f, 0.5f);
    frame->setPosition(size.width / 2.f, size.height / 2.f);
    background->setAnchorPoint(0.5f, 0.5f);
    background->setPosition(size.width / 2.f, size.height / 2.f);

    if (SRScaleBar* header = background->GetTopRow()) {
        engine::Label* title = popupframe::CreateText(popupframe::Text("b_portal_on"), kFontConfigBold30,
                                                      engine::TextHAlignment::CENTER, kHeaderColor);
        if (title) {
            title->setAnchorPoint(0.5f, 0.5f);
            const engine::Size bar = header->getContentSize();
            title->setPosition(bar.width / 2.f, bar.height / 2.f + 4.f);
            header->addChild(title, 5);
        }
    }

    // With two panels they start at 8 and 264, and the second ends at 512 on a background 524
    // wide.
    float x = kPartSpacing;
    for (engine::Node* part : mvParts) {
        part->setPosition(x, 12.f);
        background->addChild(part, 2);
        // A panel whose button could not be made has no child with this tag; the cast of null
        // gives null and the panel is shown without a menu to switch.
        if (auto* menu = dynamic_cast<engine::Menu*>(part->getChildByTag(kPartMenuTag))) mvPartMenus.push_back(menu);
        x += kPartWidth + kPartSpacing;
    }

    mpCloseMenu = engine::Menu::create();
    SRButton* close = CreateStandardCloseButton();
    if (!mpCloseMenu || !close) return false;
    close->SetCallback([this](engine::Ref*) { CloseCallback(); });
    mpCloseMenu->setPosition(0.f, 0.f);
    mpCloseMenu->addChild(close);
    // The z orders decide what lies on top, whatever the order of these calls: frame 0, background
    // with the panels 1, close button 10.
    addChild(mpCloseMenu, 10);
    addChild(frame, 0);
    addChild(background, 1);
    return true;
}

// Lays one panel out from its top edge, so at a height of 324 the title sits at 286, the picture
// at 222 and the text at 121. Picture, title and text are each optional. Null comes back only when
// the panel itself cannot be made.
engine::Node* PortalPopup::CreatePortalPart(const std::string& titleKey, engine::Node* picture,
                                            const std::string& descriptionKey, CurrencyType currency, int price,
                                            void (PortalPopup::*callback)(), const engine::Size& size) {
    SRScale9Node* part = SRScale9Node::create("tile_border_05.png", "tile_border_06.png", "", size);
    if (!part) return nullptr;
    part->setAnchorPoint(0.f, 0.f);
    if (engine::Label* title = popupframe::CreateText(popupframe::Text(titleKey), kFontConfigBold24,
                                                      engine::TextHAlignment::CENTER, kPartTextColor)) {
        title->setAnchorPoint(0.5f, 0.f);
        title->setPosition(size.width / 2.f, size.height - 38.f);
        part->addChild(title, 2);
    }
    if (picture) {
        picture->setPosition(size.width / 2.f, size.height - 102.f);
        part->addChild(picture, 1);
    }
    if (engine::Label* text = popupframe::CreateText(popupframe::Text(descriptionKey), kFontConfigBold18,
                                                     engine::TextHAlignment::CENTER, kPartTextColor, 195)) {
        text->setAnchorPoint(0.5f, 0.5f);
        text->setPosition(size.width / 2.f, size.height - 203.f);
        part->addChild(text, 2);
    }
    auto* menu = engine::Menu::create();
    SRButton* button = SRButton::create(
        SRButton::GetButtonColorForCurrency(currency), SRButton::GetIconForCurrency(currency).c_str(),
        Formatted("%i", price).c_str(), [this, callback](engine::Ref*) { (this->*callback)(); }, 0.f);
    // A panel without a working button is still returned; it carries no menu tag, and
    // mpOfferButton keeps the button of an earlier panel.
    if (!menu || !button) return part;
    menu->setTag(kPartMenuTag);
    menu->setAnchorPoint(0.f, 0.f);
    menu->setPosition(0.f, 0.f);
    button->setPosition(size.width / 2.f, button->getContentSize().height / 2.f + 9.f);
    menu->addChild(button);
    part->addChild(menu, 3);
    // Each panel overwrites this, so the last one made wins. init makes the booster's panel
    // second, so with both offers this is the booster's button.
    mpOfferButton = button;
    return part;
}

void PortalPopup::BuyWorkerCallback() {
    EntityDefinition* worker = PortalWorker();
    Profile* profile = Profile::GetInstance();
    if (!worker || !profile) return;
    // Having exactly the price is enough. Nothing is deducted here: the event carries the worker's
    // definition to its listeners. The price is asked for again and not taken from the button's
    // text.
    if (profile->GetCurrencyValueForEntity(worker) >= profile->GetCurrentPriceForWorkerFromPortal()) {
        sendEvent(new VRNEvent("VRNEventType::kVRNEventWorkerBoughtGold", kVRNEventWorkerBoughtGold,
                               new VRNEventData<EntityDefinition*>(worker)));
        if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypePortal);
    } else if (mpScene) {
        mpScene->ShowPopupForMoreCurrency(worker->meCurrency, "Portal Popup worker");
    }
}

void PortalPopup::BuyBoosterCallback() {
    // The booster is fetched again at the click, so a booster that is no longer rolled ends the
    // call without a purchase.
    ToolsBoosterDefinition* booster = mpVillage ? mpVillage->GetRolledToolsBooster() : nullptr;
    Profile* profile = Profile::GetInstance();
    if (!booster || !profile) return;
    if (profile->GetCurrencyValue(booster->mePriceCurrency) < booster->miPrice) {
        if (mpScene) mpScene->ShowPopupForMoreCurrency(booster->mePriceCurrency, "Portal Popup booster");
        return;
    }
    const int id = booster->miID;
    // The scene may free this popup on destruction: keep what follows off its members.
    SRScene* scene = mpScene;
    if (scene) {
        scene->TryToDestroyPopup(kSRPopupTypePortal);
        scene->TryToAddPopup(kSRPopupTypeBoosterBought, new IntData(id), true);
    }
    sendEvent(new VRNEvent("ToolsBoosterBought", kVRNEventToolsBoosterBought, new VRNEventData<int>(id)));
}

void PortalPopup::CloseCallback() {
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypePortal);
}

// Covers the close menu, each panel's menu and the popup's own touch handling, so that no button
// stays active while input is off.
void PortalPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    if (mpCloseMenu) mpCloseMenu->setEnabled(enabled);
    for (engine::Menu* menu : mvPartMenus) menu->setEnabled(enabled);
    SetOnTouchEventsEnabled(enabled, 0);
}

void PortalPopup::SuggestBuyingBooster() {
    // One finger at most: a second call finds mpFinger set and leaves it alone. Without any panel
    // button there is nothing to point at.
    if (!mpOfferButton || mpFinger) return;
    mpFinger = FingerPointer::create(-40.f, FingerPointer::kAnimationTap);
    if (!mpFinger) return;
    engine::Node* parent = mpOfferButton->getParent();
    // The button's position is relative to its menu, while the finger is a child of the popup.
    // Going through world space accounts for the offsets of the panel and background between them.
    const engine::Vec2 world =
        parent ? parent->convertToWorldSpace(mpOfferButton->getPosition()) : mpOfferButton->getPosition();
    mpFinger->setPosition(convertToNodeSpace(world));
    addChild(mpFinger, INT_MAX);
    // Starts transparent so that the fade of 0.3 seconds has somewhere to begin.
    mpFinger->setOpacity(0);
    mpFinger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
}
