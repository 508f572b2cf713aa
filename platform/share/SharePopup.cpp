/*
 * Builds the popup with its row of target buttons and turns a press into a share. The title is
 * measured first, because the popup's width, and with it the frame, the panel and the row, follow
 * from it. A press passes through Share to ShareCommand, whose answer returns to ShareCallback.
 * That opens a result popup, and closing it after a success removes this popup as well.
 */
#include "platform/share/SharePopup.h"

#include <algorithm>
#include <vector>

#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "platform/social/FacebookManager.h"
#include "platform/social/InstagramManager.h"
#include "platform/social/TwitterManager.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTitleColor(243, 231, 217);
// Taken off the whole width and height. As frame and panel share a centre, half of it, 16, shows
// on each side: a 440 wide popup has a 408 wide panel.
constexpr float kPanelInset = 32.f;
constexpr float kButtonRise = 0.33f;
constexpr float kPressedScale = 0.8f;

// The same frame is loaded twice because the item needs a separate sprite for each state; the
// pressed one is drawn smaller. Returns null when the frame is missing, and the caller then leaves
// the button out. The anchor at the lower left corner is what the row layout in init counts on.
engine::MenuItemSprite* CreateTargetButton(const char* frame, const engine::MenuItem::Callback& callback) {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(frame);
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName(frame);
    if (!normal || !pressed) return nullptr;
    pressed->setScale(kPressedScale);
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(normal, pressed, callback);
    if (button) button->setAnchorPoint(0.f, 0.f);
    return button;
}
}  // namespace

SharePopup* SharePopup::create(SRScene* scene, SharePopupType type) {
    auto* popup = new SharePopup(scene);
    if (!popup->init(type)) {
        // Deleted directly, as the popup has not been given to the autorelease pool yet. After
        // autorelease the caller must add or retain it before the pool drains.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

SharePopup::~SharePopup() = default;

bool SharePopup::init(SharePopupType type) {
    if (!SRPopup::init()) return false;
    meSharePopupType = type;
    mpTitleLabel =
        popupframe::CreateText(popupframe::Text(type == kSharePopupTypeKingdom ? "share_kingdom" : "share_village"),
                               kFontConfigBold30, engine::TextHAlignment::LEFT, kTitleColor);
    if (!mpTitleLabel) return false;
    // The title gets 64 points of room, but the popup never shrinks below its minimum: a 300 wide
    // title gives 364, raised to 440, while a 500 wide one gives 564.
    const engine::Size size(std::max(mpTitleLabel->getContentSize().width + 64.f, kMinWidth), kHeight);
    setContentSize(size);

    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    SRScale9Node* frame = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
    SRGUIBackground* panel =
        SRGUIBackground::create(engine::Size(size.width - kPanelInset, size.height - kPanelInset), true);
    if (!frame || !panel) return false;
    frame->setAnchorPoint(0.5f, 0.5f);
    frame->setPosition(centre);
    addChild(frame, 0);
    panel->setAnchorPoint(0.5f, 0.5f);
    panel->setPosition(centre);
    addChild(panel, 1);
    SRScaleBar* row = panel->GetTopRow();
    const engine::Size rowSize = row->getContentSize();
    mpTitleLabel->setAnchorPoint(0.5f, 0.5f);
    // Measured in the row's own coordinates, since the row becomes the title's parent.
    mpTitleLabel->setPosition(rowSize.width / 2.f, rowSize.height / 2.f);
    row->addChild(mpTitleLabel);

    mpMenu = engine::Menu::create();
    SRButton* close = CreateStandardCloseButton();
    if (!mpMenu || !close) return false;
    // With anchor and position at zero, the buttons in the menu can be placed in the popup's
    // coordinates.
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    close->SetCallback([this](engine::Ref*) { CloseCallback(); });
    mpMenu->addChild(close);
    addChild(mpMenu, 10);

    // A button that could not be created is skipped, so the list holds no nulls and the layout
    // below can use its entries unchecked.
    auto add = [this](const char* frameName, void (SharePopup::*action)()) {
        if (engine::MenuItemSprite* button =
                CreateTargetButton(frameName, [this, action](engine::Ref*) { (this->*action)(); })) {
            mvTargetButtons.push_back(button);
            mpMenu->addChild(button);
        }
    };
    // The order of these calls is the order in the row. Instagram must also be able to share a
    // picture; that is asked once, here, so the row does not change while the popup is open.
    if (FacebookManager::IsSupported()) add("facebook_btn.png", &SharePopup::ShareViaFacebook);
    if (TwitterManager::IsSupported()) add("twitter_btn.png", &SharePopup::ShareViaTwitter);
    if (InstagramManager::IsSupported() && InstagramManager::GetInstance()->canSharePicture())
        add("instagram_btn.png", &SharePopup::ShareViaInstagram);

    // The row is centred as if every button had the first one's width.
    if (!mvTargetButtons.empty()) {
        const float count = static_cast<float>(mvTargetButtons.size());
        const float first = mvTargetButtons.front()->getContentSize().width;
        // Two buttons of width 100 in a 440 wide popup take 232, so the first starts at 104 and
        // the second at 236, leaving 104 on the right.
        float x = (size.width - (count * first + (count - 1.f) * kButtonGap)) / 2.f;
        for (engine::MenuItemSprite* button : mvTargetButtons) {
            const engine::Size own = button->getContentSize();
            // The factor is the share of the free height that lies below the button; 0.5 would
            // centre it. A 114 high button leaves 100 free and sits at 33.
            button->setPosition(x, (size.height - own.height) * kButtonRise);
            x += own.width + kButtonGap;
        }
    }
    SetOnTouchEventsEnabled(true, 0);
    return true;
}

void SharePopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    SetOnTouchEventsEnabled(enabled, 0);
    // The menu is null until init has created it.
    if (mpMenu) mpMenu->setEnabled(enabled);
}

void SharePopup::CloseCallback() { SelfDestroy(); }

void SharePopup::ShareViaFacebook() { Share(kShareTargetFacebook); }

void SharePopup::ShareViaTwitter() { Share(kShareTargetTwitter); }

void SharePopup::ShareViaInstagram() { Share(kShareTargetInstagram); }

void SharePopup::Share(ShareTarget target) {
    meChosenTarget = target;
    // The answer may come after the popup went: it acts only while the popup is still stacked.
    SharePopup* popup = this;
    // The last argument is false because this popup shows the outcome itself. A share that cannot
    // start runs the lambda before this call returns.
    ShareCommand::SharePicture(
        meSharePopupType, target,
        [popup](bool shared) {
            if (SRScene::IsPopupOnCurrentSceneStack(popup)) popup->ShareCallback(shared);
        },
        false);
}

void SharePopup::ShareCallback(bool shared) {
    // The closure below captures this local copy instead of the popup, because it may destroy the
    // popup and must not read its members.
    SRScene* scene = mpScene;
    if (!scene) return;
    auto close = [scene, shared] {
        // The result popup goes first, then this one, each only if it is still stacked. After a
        // failure this popup stays, so the player can choose a target again.
        if (scene->GetPopupFromStack(kSRPopupTypeConfirmation)) scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
        if (shared && scene->GetPopupFromStack(kSRPopupTypeShare)) scene->TryToDestroyPopup(kSRPopupTypeShare);
    };
    scene->TryToAddPopup(kSRPopupTypeConfirmation,
                         new ConfirmationPopupData(popupframe::Text(shared ? "share_success_h" : "share_failed_h"),
                                                   popupframe::Text(shared ? "share_success_t" : "share_failed_t"),
                                                   close, close, popupframe::Text("ok_button"), false, std::string()),
                         true);
}
