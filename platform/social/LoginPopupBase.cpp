/*
 * Lays out a sign-in popup and drives it from the button press to the end of the pass. `init`
 * stores the callbacks and `build` makes the nodes, sizing the popup from its button, text and,
 * under the heading rule, its heading. A press locks the menus, asks for the waiting popup and
 * puts the pass off until the next popup-opened event. The subclass finishes through `close`,
 * while the close button takes the cancel path.
 */
#include "platform/social/LoginPopupBase.h"

#include <algorithm>

#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "platform/social/SocialManager.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTextColor(110, 77, 56);
const engine::Color3B kHeadingColor(243, 231, 217);
constexpr float kTextGap = 10.f;
constexpr float kSideMargin = 60.f;
constexpr float kHeightMargin = 105.f + 10.f;
constexpr float kPanelInset = 40.f;
constexpr float kTitleRow = 55.f;
}  // namespace

float LoginPopupBase::TextWidth(bool headingRule, float headingWidth) {
    if (!headingRule) return kButtonWidth;
    const float whole = static_cast<float>(static_cast<int>(headingWidth));
    return whole < kButtonWidth + 1.f ? kButtonWidth : whole;
}

LoginPopupBase::~LoginPopupBase() {
    // `GetInstance` does not build a manager just to remove nothing from it. The removal also
    // reaches a delivery in progress, so the popup's remaining callbacks go uncalled.
    if (SocialManager* social = SocialManager::GetInstance()) social->removeAuthenticationCallback(this);
    VRNEventListenerFunctional* waiting = mpOpenedListener;
    mpOpenedListener = nullptr;
    // A listener that has fired cleared the member already and deletes itself, so this handles one
    // still waiting.
    if (waiting && removeListener(waiting)) delete waiting;
}

bool LoginPopupBase::init(const std::function<void(bool)>& result, const std::function<void()>& cancel) {
    if (!SRPopup::init()) return false;
    mResultCallback = result;
    mCancelCallback = cancel;
    return build();
}

bool LoginPopupBase::build() {
    // Runs before the text under the heading rule, so that its width can widen the text, and after
    // the content otherwise, where a wide heading leaves the popup's width alone.
    auto heading = [&] {
        mNodes.mpHeadingLabel = popupframe::CreateText(popupframe::Text(mLook.heading), kFontConfigBold30,
                                                       engine::TextHAlignment::CENTER, kHeadingColor);
        return mNodes.mpHeadingLabel != nullptr;
    };
    if (mLook.headingFirst && !heading()) return false;

    mNodes.mpLoginButton = SRButton::create(
        mLook.color, "", popupframe::Text(mLook.button).c_str(), [this](engine::Ref*) { onLoginClicked(); },
        kButtonWidth);
    mNodes.mpLoginMenu = engine::Menu::create();
    if (!mNodes.mpLoginButton || !mNodes.mpLoginMenu) return false;
    mNodes.mpLoginButton->setAnchorPoint(0.5f, 0.f);
    mNodes.mpLoginMenu->setAnchorPoint(0.f, 0.f);
    mNodes.mpLoginMenu->setPosition(0.f, 0.f);
    mNodes.mpLoginMenu->addChild(mNodes.mpLoginButton);

    const float headingWidth = mNodes.mpHeadingLabel ? mNodes.mpHeadingLabel->getContentSize().width : 0.f;
    mNodes.mpTextLabel =
        popupframe::CreateText(popupframe::Text(mLook.text), kFontConfigRegular20, engine::TextHAlignment::CENTER,
                               kTextColor, static_cast<int>(TextWidth(mLook.headingFirst, headingWidth)));
    if (!mNodes.mpTextLabel) return false;
    mNodes.mpTextLabel->setAnchorPoint(0.5f, 0.f);

    const engine::Size button = mNodes.mpLoginButton->getContentSize();
    const engine::Size text = mNodes.mpTextLabel->getContentSize();
    // With button and text both 348 wide, the button 80 high and the text 60, the content is 348
    // by 150 and the popup below 408 by 265.
    const engine::Size content(std::max(button.width, text.width), button.height + kTextGap + text.height);
    mNodes.mpContent = engine::Node::create();
    mNodes.mpContent->setContentSize(content);
    mNodes.mpContent->addChild(mNodes.mpLoginMenu);
    mNodes.mpContent->addChild(mNodes.mpTextLabel);
    mNodes.mpLoginButton->setPosition(content.width / 2.f, 0.f);
    mNodes.mpTextLabel->setPosition(content.width / 2.f, button.height + kTextGap);
    addChild(mNodes.mpContent, 3);

    if (!mLook.headingFirst && !heading()) return false;
    const float width =
        mLook.headingFirst ? std::max(content.width, mNodes.mpHeadingLabel->getContentSize().width) : content.width;
    const engine::Size size(width + kSideMargin, content.height + kHeightMargin);
    setContentSize(size);
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);

    mNodes.mpPanel = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
    mNodes.mpBackground =
        SRGUIBackground::create(engine::Size(size.width - kPanelInset, size.height - kPanelInset), true);
    if (!mNodes.mpPanel || !mNodes.mpBackground) return false;
    mNodes.mpPanel->setAnchorPoint(0.5f, 0.5f);
    mNodes.mpPanel->setPosition(centre);
    // Drawing order follows the z values 0, 1, 3 and 4, not the order of the calls: the content
    // was added first yet lies above panel and background.
    addChild(mNodes.mpPanel, 0);
    mNodes.mpBackground->setAnchorPoint(0.5f, 0.5f);
    mNodes.mpBackground->setPosition(centre);
    addChild(mNodes.mpBackground, 1);
    SRScaleBar* row = mNodes.mpBackground->GetTopRow();
    const engine::Size rowSize = row->getContentSize();
    mNodes.mpHeadingLabel->setAnchorPoint(0.5f, 0.5f);
    mNodes.mpHeadingLabel->setPosition(rowSize.width / 2.f, rowSize.height / 2.f);
    row->addChild(mNodes.mpHeadingLabel);

    mNodes.mpCloseButton = CreateStandardCloseButton();
    mNodes.mpCloseMenu = engine::Menu::create();
    if (!mNodes.mpCloseButton || !mNodes.mpCloseMenu) return false;
    mNodes.mpCloseButton->SetCallback([this](engine::Ref*) { onCancelClicked(); });
    mNodes.mpCloseMenu->setAnchorPoint(0.f, 0.f);
    mNodes.mpCloseMenu->setPosition(0.f, 0.f);
    mNodes.mpCloseMenu->addChild(mNodes.mpCloseButton);
    addChild(mNodes.mpCloseMenu, 4);

    mNodes.mpContent->setAnchorPoint(0.5f, 0.5f);
    // Centred in what the title row leaves: at a height of 265 the middle is (265 - 55) / 2 = 105
    // instead of 132.5.
    mNodes.mpContent->setPosition(size.width / 2.f, (size.height - kTitleRow) / 2.f);
    return true;
}

void LoginPopupBase::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    if (mNodes.mpLoginMenu) mNodes.mpLoginMenu->setEnabled(enabled);
    if (mNodes.mpCloseMenu) mNodes.mpCloseMenu->setEnabled(enabled);
}

void LoginPopupBase::onLoginClicked() {
    SetInputEnabled(false);
    if (mpScene)
        mpScene->TryToAddPopup(kSRPopupTypeLoading,
                               new LoadingPopupData(popupframe::Text(mLook.waiting), nullptr, false, true), true);
    if (mpOpenedListener) return;  // already waiting
    mpOpenedListener = runOnEvent(kVRNEventPopupOpened, [this](const VRNEvent*) {
        mpOpenedListener = nullptr;  // the one-shot deletes itself after this
        // Registered before the pass starts, since a pass with nothing to wait for ends inside
        // `startPass` and calls what is registered by then. If another pass is already running,
        // `startPass` begins none and the end of that pass calls this.
        SocialManager::Create()->addAuthenticationCallback(this, [this](SocialStatus) { onAuthenticated(); });
        startPass();
        return true;
    });
}

void LoginPopupBase::close() {
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypeLoading);
    SelfDestroy();
}

void LoginPopupBase::onCancelClicked() {
    // Copied first, because `SelfDestroy` may take the popup's members with it and the callback
    // has to outlive them.
    const std::function<void()> cancel = mCancelCallback;
    SelfDestroy();
    if (cancel) cancel();
}
