/*
 * Lays out a sign-in popup from a LoginPopupLook and runs the wait that follows a press of its
 * button. Build works from the inside out: button and text fix the content's size, the content
 * fixes the popup's size, and panel, background and heading are then placed against that. The
 * calling popup holds the nodes and the listener pointer, which these functions fill and clear.
 * WaitForNextPopup and DropWait share that pointer, and it is non-null only while a wait is
 * pending.
 */
#include "platform/LoginPopupLayout.h"

#include <algorithm>

#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/PopupFrame.h"
#include "ui/popups/SRPopup.h"

namespace loginpopup {

namespace {
const engine::Color3B kTextColor(110, 77, 56);
const engine::Color3B kHeadingColor(243, 231, 217);
constexpr float kTextGap = 10.f;
constexpr float kSideMargin = 60.f;
constexpr float kHeightMargin = 105.f + 10.f;
constexpr float kPanelInset = 40.f;
constexpr float kTitleRow = 55.f;
}  // namespace

// The fraction of the heading's width is dropped first, so 348.9 counts as 348 and gives the
// button's 348, while 400.7 gives 400.
float TextWidth(bool headingRule, float headingWidth) {
    if (!headingRule) return kButtonWidth;
    const float whole = static_cast<float>(static_cast<int>(headingWidth));
    return whole < kButtonWidth + 1.f ? kButtonWidth : whole;
}

bool Build(SRPopup& popup, const LoginPopupLook& look, const std::function<void()>& onLogin,
           const std::function<void()>& onCancel, LoginPopupNodes& nodes) {
    // Runs at one of two points, chosen by headingFirst, because only a heading made before the
    // text can set the text's width.
    auto heading = [&] {
        nodes.mpHeadingLabel = popupframe::CreateText(popupframe::Text(look.heading), kFontConfigBold30,
                                                      engine::TextHAlignment::CENTER, kHeadingColor);
        return nodes.mpHeadingLabel != nullptr;
    };
    if (look.headingFirst && !heading()) return false;

    // onLogin is copied into the button's callback, since the button can be pressed long after
    // Build has returned.
    nodes.mpLoginButton = SRButton::create(
        look.color, "", popupframe::Text(look.button).c_str(), [onLogin](engine::Ref*) { onLogin(); }, kButtonWidth);
    nodes.mpLoginMenu = engine::Menu::create();
    if (!nodes.mpLoginButton || !nodes.mpLoginMenu) return false;
    nodes.mpLoginButton->setAnchorPoint(0.5f, 0.f);
    nodes.mpLoginMenu->setAnchorPoint(0.f, 0.f);
    nodes.mpLoginMenu->setPosition(0.f, 0.f);
    nodes.mpLoginMenu->addChild(nodes.mpLoginButton);

    const float headingWidth = nodes.mpHeadingLabel ? nodes.mpHeadingLabel->getContentSize().width : 0.f;
    nodes.mpTextLabel =
        popupframe::CreateText(popupframe::Text(look.text), kFontConfigRegular20, engine::TextHAlignment::CENTER,
                               kTextColor, static_cast<int>(TextWidth(look.headingFirst, headingWidth)));
    if (!nodes.mpTextLabel) return false;
    nodes.mpTextLabel->setAnchorPoint(0.5f, 0.f);

    const engine::Size button = nodes.mpLoginButton->getContentSize();
    const engine::Size text = nodes.mpTextLabel->getContentSize();
    // With a button of 348 by 60 and a text of 348 by 50, the content is 348 by 120 and the popup
    // becomes 408 by 235.
    const engine::Size content(std::max(button.width, text.width), button.height + kTextGap + text.height);
    nodes.mpContent = engine::Node::create();
    nodes.mpContent->setContentSize(content);
    nodes.mpContent->addChild(nodes.mpLoginMenu);
    nodes.mpContent->addChild(nodes.mpTextLabel);
    nodes.mpLoginButton->setPosition(content.width / 2.f, 0.f);
    nodes.mpTextLabel->setPosition(content.width / 2.f, button.height + kTextGap);
    // The child orders 0, 1, 3 and 4 decide the stacking, so the content can be added before the
    // panel and background, whose size depends on it.
    popup.addChild(nodes.mpContent, 3);

    if (!look.headingFirst && !heading()) return false;
    // The text's limit lost the heading's fraction and a short text may not fill it, so the
    // content can be narrower than the heading.
    const float width =
        look.headingFirst ? std::max(content.width, nodes.mpHeadingLabel->getContentSize().width) : content.width;
    const engine::Size size(width + kSideMargin, content.height + kHeightMargin);
    popup.setContentSize(size);
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);

    nodes.mpPanel = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
    nodes.mpBackground =
        SRGUIBackground::create(engine::Size(size.width - kPanelInset, size.height - kPanelInset), true);
    if (!nodes.mpPanel || !nodes.mpBackground) return false;
    nodes.mpPanel->setAnchorPoint(0.5f, 0.5f);
    nodes.mpPanel->setPosition(centre);
    popup.addChild(nodes.mpPanel, 0);
    nodes.mpBackground->setAnchorPoint(0.5f, 0.5f);
    nodes.mpBackground->setPosition(centre);
    popup.addChild(nodes.mpBackground, 1);
    SRScaleBar* row = nodes.mpBackground->GetTopRow();
    const engine::Size rowSize = row->getContentSize();
    nodes.mpHeadingLabel->setAnchorPoint(0.5f, 0.5f);
    nodes.mpHeadingLabel->setPosition(rowSize.width / 2.f, rowSize.height / 2.f);
    row->addChild(nodes.mpHeadingLabel);

    nodes.mpCloseButton = popup.CreateStandardCloseButton();
    nodes.mpCloseMenu = engine::Menu::create();
    if (!nodes.mpCloseButton || !nodes.mpCloseMenu) return false;
    nodes.mpCloseButton->SetCallback([onCancel](engine::Ref*) { onCancel(); });
    nodes.mpCloseMenu->setAnchorPoint(0.f, 0.f);
    nodes.mpCloseMenu->setPosition(0.f, 0.f);
    nodes.mpCloseMenu->addChild(nodes.mpCloseButton);
    popup.addChild(nodes.mpCloseMenu, 4);

    nodes.mpContent->setAnchorPoint(0.5f, 0.5f);
    // Centres the content in the height left by the title row: a popup 235 high puts it at (235 -
    // 55) / 2 = 90, so content 120 high spans 30 to 150.
    nodes.mpContent->setPosition(size.width / 2.f, (size.height - kTitleRow) / 2.f);
    return true;
}

// A menu is still null when input is switched before Build has made it.
void SetInputEnabled(LoginPopupNodes& nodes, bool enabled) {
    if (nodes.mpLoginMenu) nodes.mpLoginMenu->setEnabled(enabled);
    if (nodes.mpCloseMenu) nodes.mpCloseMenu->setEnabled(enabled);
}

void WaitForNextPopup(SRPopup& popup, const char* waitKey, std::function<void()> start,
                      VRNEventListenerFunctional*& listener) {
    popup.SetInputEnabled(false);
    // Overwriting the pointer of an earlier wait would leave that listener registered with nothing
    // able to remove it.
    DropWait(listener);
    if (popup.mpScene)
        popup.mpScene->TryToAddPopup(kSRPopupTypeLoading,
                                     new LoadingPopupData(popupframe::Text(waitKey), nullptr, false, true), true);
    // The listener writes through the address of the popup's own member, so the popup must call
    // DropWait before it is destroyed.
    VRNEventListenerFunctional** holder = &listener;
    listener = runOnEvent(kVRNEventPopupOpened, [holder, start = std::move(start)](const VRNEvent*) {
        *holder = nullptr;  // the one-shot deletes itself after this
        // The pointer is already null here, so a DropWait reached from within start finds nothing
        // to delete.
        start();
        return true;
    });
}

void DropWait(VRNEventListenerFunctional*& listener) {
    VRNEventListenerFunctional* waiting = listener;
    listener = nullptr;
    // Deleted only when removeListener reports that it took the listener out; a null pointer makes
    // the call a no-op.
    if (waiting && removeListener(waiting)) delete waiting;
}

}  // namespace loginpopup
