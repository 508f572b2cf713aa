#pragma once
// What the two sign-in popups share: their nodes, in the order the popups hold them, and the layout that builds
// them. The popups differ in their texts, the button's colour and the games service's heading rule: its
// heading comes first, and a heading wider than the button widens the text and the popup.

#include <functional>

#include "ui/SRButton.h"

namespace engine {
class Label;
class Menu;
class Node;
}  // namespace engine
class SRGUIBackground;
class SRPopup;
class SRScale9Node;
class VRNEventListenerFunctional;

struct LoginPopupNodes {
    engine::Node* mpContent = nullptr;
    engine::Menu* mpLoginMenu = nullptr;
    SRButton* mpLoginButton = nullptr;
    engine::Label* mpTextLabel = nullptr;
    engine::Menu* mpCloseMenu = nullptr;
    SRButton* mpCloseButton = nullptr;
    engine::Label* mpHeadingLabel = nullptr;
    SRScale9Node* mpPanel = nullptr;
    SRGUIBackground* mpBackground = nullptr;
};

struct LoginPopupLook {
    const char* heading;
    const char* text;
    const char* button;
    ButtonBGColor color;
    /// The games service's rules for the heading.
    bool headingFirst;
};

namespace loginpopup {

constexpr float kButtonWidth = 348.f;

/// Builds the popup's nodes into `nodes` and sizes the popup; false when a part cannot be made.
bool Build(SRPopup& popup, const LoginPopupLook& look, const std::function<void()>& onLogin,
           const std::function<void()>& onCancel, LoginPopupNodes& nodes);
/// Both menus on or off.
void SetInputEnabled(LoginPopupNodes& nodes, bool enabled);
/// The sign-in button's first steps: both menus off, the waiting popup with `waitKey` (queued when it cannot
/// open now), and a one-shot wait that runs `start` at the next popup opened, whichever it is. The popup
/// holds the wait in `listener` until then.
void WaitForNextPopup(SRPopup& popup, const char* waitKey, std::function<void()> start,
                      VRNEventListenerFunctional*& listener);
/// Ends a wait that has not come.
void DropWait(VRNEventListenerFunctional*& listener);
/// The text's widest line for a heading of `headingWidth`: the button's width unless the heading is wider.
float TextWidth(bool headingRule, float headingWidth);

}  // namespace loginpopup
