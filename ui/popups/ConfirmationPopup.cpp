/*
 * Builds modal question and result popups from a title, a content node and a menu of buttons. The
 * factories run an initialiser through make; the text, in-app, picture share and invitation forms
 * prepare a content node and pass it to the node-based init, while the pass barrier form repeats
 * the same steps with a price button. Buttons and content are measured first, the frame is sized
 * from them, and only then is everything placed. The popup type, set before the layout, later
 * decides about events, touches and closing from outside.
 */
#include "ui/popups/ConfirmationPopup.h"

#include <algorithm>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/InAppDefinition.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "platform/device/TermsManager.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/ConfirmationStoreCell.h"
#include "ui/popups/PopupFrame.h"

namespace {
constexpr const char* kTag = "ConfirmationPopup";
constexpr float kTextWidth = 420.f;
constexpr float kMinButtonWidth = 162.f;
constexpr float kButtonGap = 20.f;
// Lower edge of the button row. The 60 added to the popup heights is this margin plus an equal one
// above the content.
constexpr float kBottom = 30.f;
constexpr float kTitleHeight = 55.f;
constexpr float kPassBarrierButtonWidth = 147.f;
const engine::Color4B kButtonShadow(0, 0, 0, 50);

}  // namespace

bool ConfirmationPopup::IsWebAddress(const std::string& url) {
    auto starts = [&url](const char* prefix) {
        const std::string p(prefix);
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

namespace {

// The price stands on the left and the icon 5 to its right. A 40 x 30 label and a 32 x 36 icon
// give a node of 77 x 36, with both centred at height 18.
engine::Node* CreateRunePriceNode(int price) {
    engine::Node* node = engine::Node::create();
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(SRButton::GetIconForCurrency(kCurrencyRunes));
    engine::Label* label = popupframe::CreateText(std::to_string(price), kFontConfigBold30,
                                                  engine::TextHAlignment::LEFT, engine::Color3B(255, 255, 255));
    if (!label) return node;
    label->setAnchorPoint(0.f, 0.5f);
    label->enableShadow(SRButton::GetShadowColorForCurrency(kCurrencyRunes), engine::Size(2.f, -2.f), 0);
    node->addChild(label);
    const engine::Size labelSize = label->getContentSize();
    engine::Size iconSize;
    if (icon) {
        icon->setAnchorPoint(0.f, 0.5f);
        node->addChild(icon);
        iconSize = icon->getContentSize();
    }
    const engine::Size size(iconSize.width + 5.f + labelSize.width, std::max(iconSize.height, labelSize.height));
    node->setContentSize(size);
    label->setPosition(0.f, size.height / 2.f);
    if (icon) icon->setPosition(labelSize.width + 5.f, size.height / 2.f);
    return node;
}
}  // namespace

// ---- factories --------------------------------------------------------------------------------------

template <typename Init>
ConfirmationPopup* ConfirmationPopup::make(SRScene* scene, Init init) {
    // The popup starts with the plain confirmation type; the variants' initialisers overwrite it.
    // Autorelease waits for success, so a failed popup is deleted directly and is not released a
    // second time by the pool.
    auto* popup = new ConfirmationPopup(scene, kSRPopupTypeConfirmation);
    if (!init(popup)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

ConfirmationPopup* ConfirmationPopup::create(SRScene* scene, const std::string& title, const std::string& text,
                                             const Callback& yes, const Callback& no, const std::string& yesText,
                                             const std::string& noText) {
    // Capturing by reference works in these factories because make runs the initialiser before it
    // returns.
    return make(scene, [&](ConfirmationPopup* p) { return p->init(title, text, yes, no, yesText, noText); });
}

ConfirmationPopup* ConfirmationPopup::create(SRScene* scene, const std::string& title, engine::Node* content,
                                             const Callback& yes, const Callback& no, const std::string& yesText,
                                             const std::string& noText) {
    return make(scene, [&](ConfirmationPopup* p) { return p->init(title, content, yes, no, yesText, noText); });
}

ConfirmationPopup* ConfirmationPopup::createInAppConfirmation(SRScene* scene, const std::string& title,
                                                              const std::string& text, bool success,
                                                              InAppDefinition* definition, const Callback& callback,
                                                              const std::string& buttonText) {
    return make(scene, [&](ConfirmationPopup* p) {
        return p->initInAppConfirmation(title, text, success, definition, callback, buttonText);
    });
}

ConfirmationPopup* ConfirmationPopup::createPassBarrierConfirmation(SRScene* scene, const std::string& title,
                                                                    const std::string& text, int price,
                                                                    const Callback& yes, const Callback& no) {
    return make(scene,
                [&](ConfirmationPopup* p) { return p->initPassBarrierConfirmation(title, text, price, yes, no); });
}

ConfirmationPopup* ConfirmationPopup::createPictureShareConfirmation(SRScene* scene, const Callback& share,
                                                                     const Callback& cancel) {
    return make(scene, [&](ConfirmationPopup* p) { return p->initPictureShareConfirmation(share, cancel); });
}

ConfirmationPopup* ConfirmationPopup::createInvitationConfirmation(SRScene* scene, bool success, const Callback& ok,
                                                                   const Callback& other) {
    return make(scene, [&](ConfirmationPopup* p) { return p->initInvitationConfirmation(success, ok, other); });
}

// ---- the common layout ------------------------------------------------------------------------------

ConfirmationPopup::Callback ConfirmationPopup::Wrap(const Callback& callback) {
    // An empty callback stays empty instead of becoming a wrapper around nothing: the layouts test
    // mNoCallback to decide whether there is a second button or a close cross at all.
    if (!callback) return Callback();
    // The caller's callback is copied, since the reference need not live until the press. The
    // popup is held as a bare pointer, so the wrapper may run only while the popup exists; the
    // type is read at the press, not here.
    return [this, callback] {
        if (mePopupType == kSRPopupTypeInAppConfirmation)
            sendEvent(new VRNEvent("HideInAppBubbles", kVRNEventHideInAppBubbles));
        // One press only: the popup is closing.
        if (mpMenu) mpMenu->setEnabled(false);
        // Last on purpose: the callback may close the popup, so nothing after it touches the
        // members.
        callback();
    };
}

engine::Label* ConfirmationPopup::CreateText(const std::string& text) {
    engine::Label* label = popupframe::CreateText(text, kFontConfigRegular24, engine::TextHAlignment::LEFT, kTextColor);
    if (!label) return nullptr;
    label->setMaxLineWidth(kTextWidth);
    // The bottom centre anchor is what the layouts count on: they place the content by its
    // horizontal middle and its lower edge.
    label->setAnchorPoint(0.5f, 0.f);
    return label;
}

engine::Label* ConfirmationPopup::createYesButtonContents(const std::string& text) {
    engine::Label* label =
        popupframe::CreateText(text, kFontConfigBold30, engine::TextHAlignment::LEFT, engine::Color3B(255, 255, 255));
    if (!label) return nullptr;
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    // The natural size is read before the box is widened. A text 100 wide gets the minimum of 150,
    // one 200 wide gets 220; the centre alignment then puts the words in the middle of the wider
    // box.
    const engine::Size size = label->getContentSize();
    label->setDimensions(std::max(size.width + 20.f, 150.f), size.height);
    label->enableShadow(kButtonShadow, engine::Size(2.f, -2.f), 0);
    return label;
}

engine::Label* ConfirmationPopup::createNoButtonContents() {
    engine::Label* label = popupframe::CreateText(popupframe::Text("t_no"), kFontConfigBold30,
                                                  engine::TextHAlignment::CENTER, engine::Color3B(255, 255, 255));
    if (!label) return nullptr;
    label->setDimensions(150.f, label->getContentSize().height);
    label->enableShadow(kButtonShadow, engine::Size(2.f, -2.f), 0);
    return label;
}

bool ConfirmationPopup::init(const std::string& title, const std::string& text, const Callback& yes, const Callback& no,
                             const std::string& yesText, const std::string& noText) {
    // A null label is not checked here; the node-based init refuses null content and the creation
    // fails.
    return init(title, CreateText(text), yes, no, yesText, noText);
}

bool ConfirmationPopup::BuildFrame(float width, float height, bool withTitle) {
    auto* frame = popupframe::CreateFrame(engine::Size(width, height));
    // The panel leaves a border of 14 on every side: a 500 x 300 popup gets a 472 x 272 panel
    // centred at (250, 150).
    auto* panel = SRGUIBackground::create(engine::Size(width - 28.f, height - 28.f), withTitle);
    if (!frame || !panel) return false;
    mpBackground = frame;
    frame->setAnchorPoint(0.f, 0.f);
    frame->setPosition(0.f, 0.f);
    panel->setAnchorPoint(0.5f, 0.5f);
    panel->setPosition(width / 2.f, height / 2.f);
    // Tag 1 is how AddTitle finds the panel again; change both together.
    frame->addChild(panel, 0, 1);
    // The popup takes the frame's size here, but the frame is not yet its child: the calling
    // initialiser adds it.
    setContentSize(engine::Size(width, height));
    return true;
}

void ConfirmationPopup::AddTitle(const std::string& title) {
    if (title.empty()) return;
    mpTitleLabel = popupframe::CreateText(title, kFontConfigBold30, engine::TextHAlignment::LEFT, kTitleColor);
    // Needs the frame that BuildFrame stored in mpBackground, so it has to run after it. A panel
    // without a top row leaves the popup untitled rather than failing the creation.
    auto* panel = dynamic_cast<SRGUIBackground*>(mpBackground->getChildByTag(1));
    if (!mpTitleLabel || !panel || !panel->GetTopRow()) return;
    mpTitleLabel->setAnchorPoint(0.5f, 0.5f);
    SRScaleBar* top = panel->GetTopRow();
    top->addChild(mpTitleLabel);
    // The label is a child of the top row, so its position is in the row's space, not the popup's.
    mpTitleLabel->setPosition(top->getContentSize().width / 2.f, top->getContentSize().height / 2.f);
}

bool ConfirmationPopup::init(const std::string& title, engine::Node* content, const Callback& yes, const Callback& no,
                             const std::string& yesText, const std::string& noText) {
    // Each false return in this method makes the factory delete the popup.
    if (!SRPopup::init() || !content) return false;
    mpContent = content;
    mpMenu = engine::Menu::create();
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    // Wrapped before any button is made, because whether mNoCallback is empty selects the layout
    // below.
    mYesCallback = Wrap(yes);
    mNoCallback = Wrap(no);

    float rowWidth = 0.f;
    bool twoButtons = false;
    if (mNoCallback) {
        // Three layouts: no callback gives the yes button alone, a callback with a text gives two
        // buttons side by side, and a callback without a text gives a close cross in the corner.
        if (!noText.empty()) {
            // One label for each button state, because a node can have only one parent.
            engine::Label* normal = createYesButtonContents(noText);
            engine::Label* pressed = createYesButtonContents(noText);
            if (!normal || !pressed) return false;
            const float width = std::max(normal->getContentSize().width + 15.f, kMinButtonWidth);
            mpNoButton = SRButton::create(
                kButtonBGColor11, normal, pressed, [this](engine::Ref*) { mNoCallback(); }, width);
            if (!mpNoButton) return false;
            mpNoButton->setAnchorPoint(0.5f, 0.f);
            rowWidth = mpNoButton->getContentSize().width;
            twoButtons = true;
        } else {
            mpNoButton = CreateStandardCloseButton();
            if (!mpNoButton) return false;
            // No test for an empty callback is needed here: the cross is made only when
            // mNoCallback is set.
            mpNoButton->SetCallback([this](engine::Ref*) { mNoCallback(); });
        }
    }
    // The yes button is made in every case. Without a yes callback it still shows, and a press
    // calls nothing and leaves the menu enabled.
    const std::string yesLabel = yesText.empty() ? popupframe::Text("t_yes") : yesText;
    engine::Label* normal = createYesButtonContents(yesLabel);
    engine::Label* pressed = createYesButtonContents(yesLabel);
    if (!normal || !pressed) return false;
    const float yesWidth = std::max(normal->getContentSize().width + 15.f, kMinButtonWidth);
    mpYesButton = SRButton::create(
        kButtonBGColor2, normal, pressed,
        [this](engine::Ref*) {
            if (mYesCallback) mYesCallback();
        },
        yesWidth);
    if (!mpYesButton) return false;
    mpYesButton->setAnchorPoint(0.5f, 0.f);
    const engine::Size yesSize = mpYesButton->getContentSize();
    // Only buttons in the bottom row count. Two buttons of 165 give 165 + 165 + 20 = 350; a close
    // cross adds nothing, as it does not stand in the row.
    rowWidth += yesSize.width;
    if (mpNoButton) {
        mpMenu->addChild(mpNoButton);
        if (twoButtons) rowWidth += kButtonGap;
    }
    mpMenu->addChild(mpYesButton);

    const engine::Size contentSize = content->getContentSize();
    // The wider of row and content decides, with 30 to spare on each side: a row of 350 and a
    // content of 420 give 480.
    const float width = std::max(rowWidth, contentSize.width) + 60.f;
    // Without a title the corner's close cross stands where the content's top line would: the popup
    // grows by half the cross's height, which keeps the content below it.
    const float crossRoom =
        mpNoButton && !twoButtons && title.empty() ? mpNoButton->getContentSize().height / 2.f : 0.f;
    // With a 60 high button and a 100 high content: 60 + 10 + 100 + 60 = 230. A title makes it
    // 285; a cross 50 high without a title makes it 255.
    const float height =
        yesSize.height + 10.f + contentSize.height + 60.f + (title.empty() ? 0.f : kTitleHeight) + crossRoom;

    // Has to precede AddTitle and the adding of mpBackground below, which both use the frame it
    // makes.
    if (!BuildFrame(width, height, !title.empty())) return false;

    // The row is centred, with yes at its right end and no at its left. In a popup 480 wide with a
    // row of 350 and buttons of 165, yes is centred at 332.5 and no at 147.5, which leaves the gap
    // of 20.
    mpYesButton->setPosition(width / 2.f + rowWidth / 2.f - yesSize.width / 2.f, kBottom);
    if (mpNoButton) {
        if (twoButtons)
            mpNoButton->setPosition(width / 2.f - rowWidth / 2.f + mpNoButton->getContentSize().width / 2.f, kBottom);
        else
            mpNoButton->setPosition(CalculateStandardCloseButtonPosition());
    }
    // The content is placed by its own anchor, 10 above the button. A node handed in by a caller
    // therefore needs the anchor (0.5, 0); any other shifts it out of the room measured for it.
    content->setPosition(width / 2.f, mpYesButton->getPositionY() + yesSize.height + 10.f);
    AddTitle(title);

    // The frame goes below the menu and the content, which share the order above it.
    addChild(mpBackground, 0);
    addChild(mpMenu, 1);
    addChild(content, 1);
    return true;
}

// ---- variants ---------------------------------------------------------------------------------------

engine::Node* ConfirmationPopup::CreateSpeechLayout(bool invitation, bool success, const std::string& text) {
    // The area has a fixed size, with the character on the left and the speech bubble on the
    // right; invitations get the wider one. Failure shows the same character in both forms.
    const engine::Size size = invitation ? engine::Size(557.f, 170.f) : engine::Size(387.f, 170.f);
    const float left = invitation ? 25.f : 28.f;
    const float bubbleWidth = invitation ? 395.f : 195.f;
    const char* character =
        success ? (invitation ? "worker_herold.png" : "worker_picker_27_ink.png") : "worker_trader_24_jade.png";
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(0.5f, 0.f);

    // Pictures are optional: a missing sprite is left out and the rest is still built. The
    // character is added after its backdrop, so it is drawn on top, and it does not appear without
    // the backdrop, whose size gives the shared centre.
    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("store_ico_bg.png")) {
        const engine::Size backSize = back->getContentSize();
        const engine::Vec2 centre(backSize.width / 2.f + left, size.height - 25.f - backSize.height / 2.f);
        back->setPosition(centre);
        node->addChild(back);
        if (engine::Sprite* person = engine::Sprite::createWithSpriteFrameName(character)) {
            person->setPosition(centre);
            node->addChild(person);
        }
    }
    // The text wraps 20 narrower than the bubble, 375 in 395 or 175 in 195, and the bubble is 20
    // taller than the text, so there is a margin of 10 all round.
    engine::Label* label = popupframe::CreateText(text, kFontConfigRegular24, engine::TextHAlignment::CENTER,
                                                  kTextColor, invitation ? 375 : 175);
    const float textHeight = label ? label->getContentSize().height : 0.f;
    SRScale9Node* bubble = SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png",
                                                engine::Size(bubbleWidth, textHeight + 20.f));
    if (bubble) {
        const engine::Size bubbleSize = bubble->getContentSize();
        bubble->setAnchorPoint(0.f, 0.f);
        // Hung from the top right corner, 18 from the side and 10 from the top, so a longer text
        // grows the bubble downwards. A bubble 70 high in the 170 high area stands at y = 90.
        bubble->setPosition(size.width - 18.f - bubbleSize.width, size.height - 10.f - bubbleSize.height);
        node->addChild(bubble);
        if (engine::Sprite* tail = engine::Sprite::createWithSpriteFrameName("text_bubble_tail.png")) {
            tail->setAnchorPoint(1.f, 0.f);
            // Anchored at its right edge and pushed 2 into the bubble, so that no seam shows
            // between them.
            tail->setPosition(bubble->getPositionX() + 2.f, bubble->getPositionY() + bubbleSize.height / 2.f);
            node->addChild(tail);
        }
        if (label) {
            label->setPosition(bubble->getPositionX() + bubbleSize.width / 2.f,
                               bubble->getPositionY() + bubbleSize.height / 2.f);
            node->addChild(label, 1);
        }
    }
    return node;
}

bool ConfirmationPopup::initInAppConfirmation(const std::string& title, const std::string& text, bool success,
                                              InAppDefinition* definition, const Callback& callback,
                                              const std::string& buttonText) {
    // Set before init, though the wrapped callback reads it only at the press; HasStoreCell and
    // CloseConfirmationPopup depend on it too.
    mePopupType = kSRPopupTypeInAppConfirmation;
    engine::Node* content = nullptr;
    // A store row is tried only for a successful purchase whose definition is known and has a mode
    // with a cell. All other results get the speech layout.
    if (definition && success && definition->GetMode() != kInAppModeWithoutCell) {
        if (const ConfirmationStoreCell& cells = ConfirmationStoreCell::Get(); cells.make) {
            // Two kinds of missing row: a refusal fails the whole popup, while a null row without
            // a refusal falls through to the speech layout.
            bool refused = false;
            content = cells.make(definition, refused);
            if (refused) return false;
        }
        if (content) content->setAnchorPoint(0.5f, 0.f);
    }
    // An entry whose row cannot be drawn still gets its result, from the merchant.
    if (!content) content = CreateSpeechLayout(false, success, text);
    // The empty second callback leaves a single button, with no close cross.
    return init(title, content, callback, Callback(), buttonText, std::string());
}

bool ConfirmationPopup::initPassBarrierConfirmation(const std::string& title, const std::string& text, int price,
                                                    const Callback& yes, const Callback& no) {
    // Follows the steps of the node-based init, but the second choice is always a close cross and
    // the yes button carries a price in place of a word.
    if (!SRPopup::init()) return false;
    mePopupType = kSRPopupTypePassBarrierConfirmation;
    mpContent = CreateText(text);
    // Checked at once because the measuring below reads the content's size.
    if (!mpContent) return false;
    mpMenu = engine::Menu::create();
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    mYesCallback = Wrap(yes);
    mNoCallback = Wrap(no);
    if (mNoCallback) {
        mpNoButton = CreateStandardCloseButton();
        if (!mpNoButton) return false;
        mpNoButton->SetCallback([this](engine::Ref*) { mNoCallback(); });
        mpMenu->addChild(mpNoButton);
    }
    mpYesButton = SRButton::create(
        SRButton::GetButtonColorForCurrency(kCurrencyRunes), CreateRunePriceNode(price), CreateRunePriceNode(price),
        [this](engine::Ref*) {
            if (mYesCallback) mYesCallback();
        },
        kPassBarrierButtonWidth);
    if (!mpYesButton) return false;
    mpYesButton->setAnchorPoint(0.5f, 0.f);
    mpMenu->addChild(mpYesButton);
    const engine::Size yesSize = mpYesButton->getContentSize();
    const engine::Size textSize = mpContent->getContentSize();
    const float width = std::max(yesSize.width, textSize.width) + 60.f;
    // A 60 high button and a 90 high text under a title give 60 + 10 + 90 + 60 + 55 = 275.
    const float height = yesSize.height + 10.f + textSize.height + 60.f + (title.empty() ? 0.f : kTitleHeight);
    if (!BuildFrame(width, height, !title.empty())) return false;
    mpYesButton->setPosition(width / 2.f, kBottom);
    mpContent->setPosition(width / 2.f, kBottom + yesSize.height + 10.f);
    if (mpNoButton) mpNoButton->setPosition(CalculateStandardCloseButtonPosition());
    AddTitle(title);
    addChild(mpBackground, 0);
    addChild(mpMenu, 1);
    addChild(mpContent, 1);
    return true;
}

bool ConfirmationPopup::initPictureShareConfirmation(const Callback& share, const Callback& cancel) {
    mePopupType = kSRPopupTypePictureShareConfirmation;
    engine::Node* node = engine::Node::create();
    struct Line {
        engine::TextHAlignment alignment;
        int width;
        engine::Vec2 anchor;
    };
    // From top to bottom: two centred lines, a left-aligned block of three, and two wider centred
    // lines. The anchors match the alignment, so x means the middle for the centred lines and the
    // left edge for the block.
    const Line lines[7] = {
        {engine::TextHAlignment::CENTER, 400, {0.5f, 0.f}}, {engine::TextHAlignment::CENTER, 400, {0.5f, 0.f}},
        {engine::TextHAlignment::LEFT, 400, {0.f, 0.f}},    {engine::TextHAlignment::LEFT, 400, {0.f, 0.f}},
        {engine::TextHAlignment::LEFT, 400, {0.f, 0.f}},    {engine::TextHAlignment::CENTER, 550, {0.5f, 0.f}},
        {engine::TextHAlignment::CENTER, 550, {0.5f, 0.f}},
    };
    std::vector<engine::Label*> labels;
    float widest = 0.f, heights = 0.f;
    for (int i = 0; i < 7; ++i) {
        // The text keys count from 1 and the array from 0: lines[0] styles "shared_content_1". One
        // label that cannot be made fails the whole popup.
        engine::Label* label =
            popupframe::CreateText(popupframe::Text("shared_content_" + std::to_string(i + 1)), kFontConfigRegular24,
                                   lines[i].alignment, kTextColor, lines[i].width);
        if (!label) return false;
        label->setAnchorPoint(lines[i].anchor);
        node->addChild(label);
        labels.push_back(label);
        widest = std::max(widest, label->getContentSize().width);
        heights += label->getContentSize().height;
    }
    // The 40 is the sum of the four gaps of 10 used below: under the last line, between the last
    // two, under the block and above it. The first line's top therefore meets the node's upper
    // edge.
    const engine::Size size(widest + 60.f, heights + 40.f);
    node->setContentSize(size);
    node->setAnchorPoint(0.5f, 0.f);
    const float c = size.width / 2.f;
    auto top = [](engine::Label* label) { return label->getPositionY() + label->getContentSize().height; };
    // Placed from the bottom up, because each line's height is worked out from the position of the
    // one below it; another order would read positions not yet set.
    labels[6]->setPosition(c, 10.f);
    labels[5]->setPosition(c, top(labels[6]) + 10.f);
    const float blockX = c - labels[2]->getContentSize().width / 2.f;
    labels[4]->setPosition(blockX, top(labels[5]) + 10.f);
    labels[3]->setPosition(blockX, top(labels[4]));
    labels[2]->setPosition(blockX, top(labels[3]));
    labels[1]->setPosition(c, top(labels[2]) + 10.f);
    labels[0]->setPosition(c, top(labels[1]));

    // Runs while the last line is still in the node, so the space for it stays in the layout. It
    // also creates mpMenu, which the link needs below.
    if (!init(popupframe::Text("shared_content_title"), node, share, cancel, popupframe::Text("ok_button"),
              popupframe::Text("cancel_button")))
        return false;
    // The last line becomes the link to the terms.
    engine::Label* link = labels[6];
    // Keeps the label alive after the node lets go of it and until the menu item has taken it; the
    // release below gives this hold back.
    link->retain();
    link->removeFromParentAndCleanup(false);
    link->setColor(kLinkColor);
    // The link does not go through Wrap, so opening the terms neither disables the menu nor runs
    // the share or cancel callback.
    auto* item = engine::MenuItemLabel::create(link, [this](engine::Ref*) { ShowToS(); });
    link->release();
    item->setAnchorPoint(0.5f, 0.f);
    // The menu stands at the popup's origin, so this is popup space. The fixed 120 equals the
    // line's former place for a 70 high yes button: 30 + 70 + 10, plus the line's own 10. Changes
    // to the button height or to these margins have to be carried over here.
    item->setPosition(getContentSize().width / 2.f, 120.f);
    // Being in the popup's menu, the link is switched off together with the buttons once one of
    // them is pressed.
    mpMenu->addChild(item);
    mpTermsLink = item;
    return true;
}

bool ConfirmationPopup::initInvitationConfirmation(bool success, const Callback& ok, const Callback& other) {
    mePopupType = kSRPopupTypeInvitationConfirmation;
    // The success flag picks both the character and the text. The empty last text passed to init
    // turns a given second callback into a close cross.
    engine::Node* content = CreateSpeechLayout(
        true, success, popupframe::Text(success ? "invite_confirmation" : "invite_confirmation_fail"));
    return init(popupframe::Text("invite_confirmation_h"), content, ok, other, popupframe::Text("ok_button"),
                std::string());
}

// ---- behaviour --------------------------------------------------------------------------------------

void ConfirmationPopup::ShowToS() {
    TermsManager* terms = TermsManager::GetInstance();
    // Without the service there is no address, and the tap does nothing.
    if (!terms) return;
    const std::string url = terms->getURLForTOS();
    // Only a web address is handed to the system: the address comes from the platform's terms service.
    if (!IsWebAddress(url)) {
        engine::log(kTag, engine::LogLevel::Warning, "ConfirmationPopup::ShowToS - not a web address, not opened");
        return;
    }
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(url);
}

bool ConfirmationPopup::CloseConfirmationPopup() {
    // False tells the caller that nothing was done: the other types have to be answered through
    // their own buttons.
    if (mePopupType != kSRPopupTypeInAppConfirmation || !mYesCallback) return false;
    // Same path as a press on the button: the wrapper sends the hide event, disables the menu and
    // then runs the caller's callback.
    mYesCallback();
    return true;
}

void ConfirmationPopup::SetInputEnabled(bool enabled) {
    // The popup's own touches and its menu are switched together, because touches on a store row
    // arrive through the popup and not through the menu. The menu is null until an initialiser has
    // made it.
    SetOnTouchEventsEnabled(enabled, 0);
    if (mpMenu) mpMenu->setEnabled(enabled);
}

bool ConfirmationPopup::HasStoreCell() const {
    // Even an in-app popup may hold the speech layout, so after the type the content itself is
    // checked, through a hook that may be unset.
    if (mePopupType != kSRPopupTypeInAppConfirmation) return false;
    const ConfirmationStoreCell& cells = ConfirmationStoreCell::Get();
    return cells.isCell && cells.isCell(mpContent);
}

// Claiming the touch is what brings the matching onTouchEnded; popups without a store row let it
// pass.
bool ConfirmationPopup::onTouchBegan(engine::Touch*, engine::Event*) { return HasStoreCell(); }

void ConfirmationPopup::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!HasStoreCell() || !getParent()) return;
    // The location is taken as being in the parent's space, hence the need for a parent. It goes
    // to world space and then into the popup's own space, which is what the row's hook receives.
    const engine::Vec2 world = getParent()->convertToWorldSpace(touch->getLocation());
    if (const ConfirmationStoreCell& cells = ConfirmationStoreCell::Get(); cells.touchEnded)
        cells.touchEnded(mpContent, convertToNodeSpace(world));
}
