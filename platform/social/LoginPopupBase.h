#pragma once
// What the two sign-in popups share: the result and cancel callbacks, their nodes, the layout, the menus' input,
// and the sign-in button's steps: both menus off, the waiting popup, and at the next popup opened (whichever it
// is) the popup's authentication callback registered and its pass started. The popups differ in their texts,
// the button's colour, the games service's heading rule (its heading comes first, and a heading wider than the
// button widens the text and the popup), the pass and what its end does.

#include <functional>

#include "ui/SRButton.h"
#include "ui/popups/SRPopup.h"

namespace engine {
class Label;
class Menu;
class Node;
}  // namespace engine
class SRGUIBackground;
class SRScale9Node;
class VRNEventListenerFunctional;

/// The nodes in the order the popups hold them.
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
    const char* waiting;
    ButtonBGColor color;
    /// The games service's rules for the heading.
    bool headingFirst;
};

class LoginPopupBase : public SRPopup {
public:
    static constexpr float kButtonWidth = 348.f;
    /// The text's widest line for a heading of `headingWidth`: the button's width unless the heading is wider.
    static float TextWidth(bool headingRule, float headingWidth);

    /// Drops the popup's authentication callbacks and a wait for the next popup that has not come.
    ~LoginPopupBase() override;

    /// Both menus on or off.
    void SetInputEnabled(bool enabled) override;
    void onLoginClicked();
    void onCancelClicked();

    const LoginPopupNodes& GetNodes() const { return mNodes; }

protected:
    LoginPopupBase(SRScene* scene, SRPopupType type, const LoginPopupLook& look) : SRPopup(scene, type), mLook(look) {}
    bool init(const std::function<void(bool)>& result, const std::function<void()>& cancel);
    /// Starts the popup's pass; the social manager calls `onAuthenticated` when it ends.
    virtual void startPass() = 0;
    virtual void onAuthenticated() = 0;
    /// Destroys the waiting popup and this one.
    void close();
    template <typename Popup>
    static Popup* Made(Popup* popup, const std::function<void(bool)>& result, const std::function<void()>& cancel) {
        if (!popup->init(result, cancel)) {
            delete popup;
            return nullptr;
        }
        popup->autorelease();
        return popup;
    }

    std::function<void(bool)> mResultCallback;
    std::function<void()> mCancelCallback;
    LoginPopupNodes mNodes;

private:
    bool build();
    const LoginPopupLook& mLook;
    VRNEventListenerFunctional* mpOpenedListener = nullptr;
};
