// SpecialOfferPopup: the layout by the entry's kind, the purchase touch, the store state and the
// close, which a one-time offer confirms first.

#include "shop/SpecialOfferPopup.h"

#include <algorithm>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/InAppDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "shop/InApp.h"
#include "shop/InAppEvents.h"
#include "shop/InAppTableCell.h"
#include "shop/InAppsTab.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupFrame.h"

namespace {

using engine::Size;
using engine::Vec2;

constexpr const char* kRibbonAnimation = "Animations/ribbon_01.sam";
constexpr int kTitleZ = 2;
// Orders the ribbons among the background's children only. The title is a child of the popup
// itself, so its 2 puts it above the background with all its ribbons.
constexpr int kRibbonZ = 1;

}  // namespace

const engine::Color3B SpecialOfferPopup::TITLE_COLOR(242, 139, 13);

SpecialOfferPopup* SpecialOfferPopup::create(SRScene* scene, InAppDefinition* definition) {
    auto* popup = new SpecialOfferPopup(scene);
    if (popup->init(definition)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

// Listening starts before init has built a row, so HandleEvent has to test mpRow before it passes
// a state on.
SpecialOfferPopup::SpecialOfferPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeSpecialOffer) { RegisterEvents(); }

SpecialOfferPopup::~SpecialOfferPopup() { UnregisterEvents(); }

// Builds the popup from the inside out: title and row first, because their sizes decide the size
// of the background, then the close menu and the ribbons. Returns false without a definition or
// when a required part cannot be made; create then deletes the popup, and the destructor ends the
// listening.
bool SpecialOfferPopup::init(InAppDefinition* definition) {
    if (!SRPopup::init() || !definition) return false;
    mpDefinition = definition;
    InApp::InitializeInApps(definition->mbDownloadable, nullptr);

    // This flag also brings the ribbons, the white title and the lower placing further down;
    // CloseCallback tests the same mode to decide whether to ask first.
    const bool oneTime = definition->GetMode() == kInAppModeBundlePurchase;
    mpTitle = popupframe::CreateText(popupframe::Text(oneTime ? "inapp_onetime_h" : "inapp_offer_popup_h"),
                                     kFontConfigBold40, engine::TextHAlignment::CENTER, TITLE_COLOR);
    if (!mpTitle) return false;
    // Orange on the pale page and the row's glow reads only with a broad dark rim.
    mpTitle->enableOutline(engine::Color4B(80, 40, 6, 255), 6);
    const Size cell(InAppsTab::CELL_WIDTH, InAppsTab::CELL_HEIGHT);
    switch (definition->GetMode()) {
        case kInAppModeDailyBundle:
            // This row spans two store cells and the margin between them.
            mpRow = InAppTableBundleCell::create(
                definition, Size(2.f * InAppsTab::CELL_WIDTH + InAppsTab::CELL_HORIZONTAL_MARGIN, cell.height),
                meStoreState, 1.f, kFontConfigRegular30, nullptr);
            break;
        case kInAppModeRateGame:
        case kInAppModeCrossPromotion:
        case kInAppModeWithoutCell:
            mpRow = InAppTableNonRewardCell::create(definition, cell, meStoreState, 1.f, kFontConfigRegular30, nullptr);
            break;
        case kInAppModeBundlePurchase:
            mpRow = InAppTablePrivateOfferCell::create(definition, meStoreState, 1.f, kFontConfigRegular30, nullptr);
            break;
        default:
            mpRow = InAppTableCell::create(definition, cell, meStoreState, 1.f, kFontConfigRegular30, nullptr);
            break;
    }
    if (!mpRow) return false;

    // Sizes are read back from the finished parts, since the row's width depends on the case taken
    // above and one kind of cell is not given a size at all.
    const Size title = mpTitle->getContentSize();
    const Size row = mpRow->getContentSize();
    // The extra 80 is split into 20 above the title, 20 between title and row, and 40 below the
    // row. With a title 40 high and a row 300 high the popup is 420 high, the title's centre lies
    // at 380 and the row's bottom at 40.
    const Size size(std::max(title.width, row.width + 2.f * HORIZONTAL_MARGIN),
                    title.height + EXTRA_HEIGHT + row.height);
    setContentSize(size);
    mpBackground = SRScale9Node::create("gui_book_01.png", "gui_book_05.png", "gui_book_06.png", "gui_book_02.png",
                                        "gui_book_12.png", "gui_book_09.png", size);
    if (!mpBackground) return false;
    mpTitle->setAnchorPoint(0.5f, 0.5f);
    const float titleY = size.height - VERTICAL_MARGIN - title.height / 2.f;
    mpTitle->setPosition(size.width / 2.f, titleY);
    mpRow->setPosition((size.width - row.width) / 2.f, titleY - title.height / 2.f - TITLE_ROW_GAP - row.height);

    mpCloseMenu = engine::Menu::create();
    if (!mpCloseMenu) return false;
    mpCloseMenu->setAnchorPoint(0.f, 0.f);
    mpCloseMenu->setPosition(0.f, 0.f);
    if (SRButton* close = CreateStandardCloseButton()) {
        close->SetCallback([this](engine::Ref*) { CloseCallback(); });
        mpCloseMenu->addChild(close);
    }

    if (oneTime) {
        if (engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("ribbon.png")) {
            const Size own = ribbon->getContentSize();
            // The ribbon is stretched to stand out 3 units on either side: for a popup 400 wide
            // and a sprite 200 wide the scale is 406 / 200 = 2.03. The test avoids a division by
            // zero.
            if (own.width > 0.f) ribbon->setScaleX((size.width + 6.f) / own.width);
            ribbon->setPosition(size.width / 2.f, size.height - RIBBON_OFFSET_Y - own.height / 2.f);
            mpBackground->addChild(ribbon, kRibbonZ);
        }
        mpRightRibbon = engine::AnimationNode::create(kRibbonAnimation);
        mpLeftRibbon = engine::AnimationNode::create(kRibbonAnimation);
        // The side ribbons come as a pair: if either is missing both pointers become null, and
        // ShowPopup then skips them.
        if (mpRightRibbon && mpLeftRibbon) {
            const Size own = mpRightRibbon->getContentSize();
            const float y = size.height - SIDE_RIBBON_OFFSET.y - own.height / 2.f;
            // Each side ribbon reaches 6 units into the popup and hangs outside with the rest. At
            // a popup width of 400 and a ribbon width of 60 the right one covers 394 to 454 and
            // the left one -54 to 6.
            mpRightRibbon->setPosition(size.width + own.width / 2.f - SIDE_RIBBON_OFFSET.x, y);
            mpLeftRibbon->setPosition(SIDE_RIBBON_OFFSET.x - own.width / 2.f, y);
            mpLeftRibbon->setFlippedX(true);
            for (engine::AnimationNode* side : {mpLeftRibbon, mpRightRibbon}) {
                // Kept hidden until ShowPopup, which reveals them and starts their animation
                // together.
                side->setVisible(false);
                mpBackground->addChild(side, kRibbonZ);
            }
        } else {
            mpLeftRibbon = mpRightRibbon = nullptr;
        }
        mpTitle->setColor(engine::Color3B::WHITE);
        mpTitle->setPositionY(mpTitle->getPositionY() - ONE_TIME_TITLE_DROP);
        // With these drops the gap between title and row grows from 20 to 26, and the space below
        // the row shrinks from 40 to 20.
        mpRow->setPositionY(mpRow->getPositionY() - ONE_TIME_ROW_DROP);
    }
    // The members are plain pointers without a reference of their own, so these calls are what
    // keeps the parts alive with the popup.
    addChild(mpBackground);
    addChild(mpTitle, kTitleZ);
    addChild(mpRow);
    addChild(mpCloseMenu);
    return true;
}

void SpecialOfferPopup::ShowPopup(float duration) {
    SRPopup::ShowPopup(duration);
    for (engine::AnimationNode* side : {mpLeftRibbon, mpRightRibbon}) {
        if (!side) continue;
        side->setVisible(true);
        side->playSection("01", false);
    }
}

// Locks the row and the close button together. The purchase path uses it so that a second tap can
// neither buy again nor close the popup meanwhile.
void SpecialOfferPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    SetOnTouchEventsEnabled(enabled, 0);
    if (mpCloseMenu) mpCloseMenu->setEnabled(enabled);
}

Vec2 SpecialOfferPopup::ToPopup(const engine::Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// Accepts a touch wherever it lands, not just on the price; onTouchEnded decides by the point of
// release whether to buy.
bool SpecialOfferPopup::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!mpRow || !touch) return false;
    mpRow->onTouchBegan(ToPopup(touch));
    return true;
}

void SpecialOfferPopup::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!mpRow || !touch) return;
    const Vec2 point = ToPopup(touch);
    // A non-consumable that is already owned starts no purchase; its touch goes on to the row like
    // one outside the button.
    if (mpRow->IsButtonClicked(point) && !mpRow->IsBoughtNonConsumable()) {
        sendEvent(new VRNEventHideInAppBubbles());
        SetInputEnabled(false);
        InAppDefinition* definition = mpDefinition;
        const int id = definition->GetID();
        // The grant may close this popup at once: nothing of it is used after the purchase starts.
        InApp::InitializeInApps(definition->mbDownloadable, definition);
        // The offer counts as seen once the purchase has been started, whatever its outcome. The
        // refresh event follows, so a handler that reads the profile finds the mark already set.
        if (Profile* profile = Profile::GetInstance()) profile->MarkSpecialOfferAsSeen(id);
        sendEvent(new VRNEventRefreshInAppButton());
        return;
    }
    mpRow->onTouchEnded(point);
}

void SpecialOfferPopup::RegisterEvents() {
    registerListener(this, kVRNEventStoreStateChanged);
    registerListener(this, kVRNEventHideSpecialOffer);
}

void SpecialOfferPopup::UnregisterEvents() { removeListener(this); }

bool SpecialOfferPopup::HandleEvent(const VRNEvent* event) {
    if (event->GetType() == kVRNEventStoreStateChanged) {
        if (auto* data = event->GetDataAs<VRNEventData<InAppStoreState>>()) {
            // The state is stored even when there is no row yet, because init hands meStoreState
            // to the row it creates.
            meStoreState = data->value;
            if (mpRow) mpRow->ChangeCellState(meStoreState);
        }
    } else if (event->GetType() == kVRNEventHideSpecialOffer) {
        auto* data = event->GetDataAs<VRNEventData<InAppDefinition*>>();
        // Definitions are compared by address, so an event for another offer leaves this popup
        // open.
        if (data && mpDefinition && data->value == mpDefinition) SelfDestroy();
    }
    return false;
}

void SpecialOfferPopup::CloseCallback() {
    sendEvent(new VRNEventHideInAppBubbles());
    if (!mpDefinition || mpDefinition->GetMode() != kInAppModeBundlePurchase) {
        SelfDestroy();
        return;
    }
    // A one-time offer can only ask through the scene, so without one this call leaves the popup
    // as it is.
    if (!mpScene) return;
    SRScene* scene = mpScene;
    // By type, not by this pointer: the offer may have closed while the question was open.
    auto leave = [scene] {
        scene->TryToDestroyPopup(kSRPopupTypeSpecialOffer);
        scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
    };
    // Going back removes the question alone and leaves the offer open beneath it.
    auto back = [scene] { scene->TryToDestroyPopup(kSRPopupTypeConfirmation); };
    scene->TryToAddPopup(
        kSRPopupTypeConfirmation,
        new ConfirmationPopupData(popupframe::Text("inapp_offer_close_h"), popupframe::Text("inapp_offer_close_t"),
                                  leave, back, popupframe::Text("inapp_offer_close_yes"), true,
                                  popupframe::Text("inapp_offer_close_back")),
        false);
}
