/*
 * Builds a framed box with a title, some content and one OK button, and runs the caller's callback
 * when the button is tapped. Each preset factory pairs a popup type with an init method through
 * make; that method picks the localisation keys and goes through initAsTutorial (animation above
 * text) or initWithText (text alone). Both end in init, which measures the content, the button and
 * the title before it sizes the frame. A false result travels back up this chain, and the factory
 * then deletes the popup and returns null.
 */
#include "ui/popups/MessagePopup.h"

#include <algorithm>

#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "platform/social/SocialManager.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTitleColor(243, 231, 217);
const engine::Color3B kTextColor(110, 77, 56);
constexpr float kButtonWidth = 147.f;
constexpr float kTitleStrip = 105.f;
constexpr float kButtonBottom = 40.f;
constexpr float kGap = 10.f;
}  // namespace

// The init method is a template argument, so one body serves all the presets, which take nothing
// but the callback. A failed init deletes the popup directly, as it is not autoreleased yet; a
// good one comes back autoreleased, so a caller that keeps it must retain it or give it a parent.
template <bool (MessagePopup::*Init)(const MessagePopup::Callback&)>
MessagePopup* MessagePopup::make(SRScene* scene, SRPopupType type, const Callback& ok) {
    auto* popup = new MessagePopup(scene, type);
    if (!(popup->*Init)(ok)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

MessagePopup* MessagePopup::create(SRScene* scene, SRPopupType type, const std::string& titleKey,
                                   const std::string& buttonKey, engine::Node* content, const Callback& ok) {
    auto* popup = new MessagePopup(scene, type);
    if (!popup->init(titleKey, buttonKey, content, ok)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

MessagePopup* MessagePopup::createAsFieldTutorial(SRScene* scene, const Callback& ok) {
    return make<&MessagePopup::initAsFieldTutorial>(scene, kSRPopupTypeFieldTutorial, ok);
}
MessagePopup* MessagePopup::createAsBarrierPopup(SRScene* scene, const Callback& ok) {
    return make<&MessagePopup::initAsBarrierPopup>(scene, kSRPopupTypeBarrier, ok);
}
MessagePopup* MessagePopup::createAsLongChainsTutorial(SRScene* scene, const Callback& ok) {
    return make<&MessagePopup::initAsLongChainsTutorial>(scene, kSRPopupTypeLongChainsTutorial, ok);
}
MessagePopup* MessagePopup::createAsSeaIslandMovesTutorial(SRScene* scene, const Callback& ok) {
    return make<&MessagePopup::initAsSeaIslandMovesTutorial>(scene, kSRPopupTypeSeaIslandMovesTutorial, ok);
}
MessagePopup* MessagePopup::createAsSeaShipMovesTutorial(SRScene* scene, const Callback& ok) {
    return make<&MessagePopup::initAsSeaShipMovesTutorial>(scene, kSRPopupTypeSeaShipMovesTutorial, ok);
}
MessagePopup* MessagePopup::createAsUpdateGamePopup(SRScene* scene, const Callback& ok) {
    return make<&MessagePopup::initAsUpdateGamePopup>(scene, kSRPopupTypeUpdateGame, ok);
}
MessagePopup* MessagePopup::createAsCloudTurnedOffPopup(SRScene* scene, const Callback& ok) {
    return make<&MessagePopup::initAsCloudTurnedOffPopup>(scene, kSRPopupTypeCloudTurnedOff, ok);
}
MessagePopup* MessagePopup::createAsSavesNotWrittenPopup(SRScene* scene, const Callback& ok) {
    return make<&MessagePopup::initAsSavesNotWrittenPopup>(scene, kSRPopupTypeSavesNotWritten, ok);
}

// The layout is counted from the bottom up: button at 40, content 10 above the button, 105 left
// over for the title. With content of 300 x 250, a button of 147 x 60 and a title 200 wide, the
// frame is 300 + 60 = 360 wide and 250 + 105 + 10 + 60 + 40 = 465 high; the content then spans 110
// to 360.
bool MessagePopup::init(const std::string& titleKey, const std::string& buttonKey, engine::Node* content,
                        const Callback& ok) {
    if (!SRPopup::init() || !content) return false;
    mpContent = content;
    mOkCallback = ok;
    // Added first but drawn last: the z-orders run panel 0, background 1, menu 3, content 4. As a
    // child, the content is also let go with the popup if a later step fails.
    addChild(mpContent, 4);

    mpTitleLabel = popupframe::CreateText(popupframe::Text(titleKey), kFontConfigBold30, engine::TextHAlignment::LEFT,
                                          kTitleColor);
    mpMenu = engine::Menu::create();
    mpOkButton = SRButton::create(
        kButtonBGColor3, "", popupframe::Text(buttonKey).c_str(), [this](engine::Ref*) { OnOkClicked(); },
        kButtonWidth);
    if (!mpTitleLabel || !mpMenu || !mpOkButton) return false;
    addChild(mpMenu, 3);
    mpMenu->addChild(mpOkButton);

    const engine::Size contentSize = content->getContentSize();
    const engine::Size buttonSize = mpOkButton->getContentSize();
    // The title is measured too, so a long translation widens the frame; the 60 leaves 30 on
    // either side of the widest part.
    const float width = std::max({contentSize.width, buttonSize.width, mpTitleLabel->getContentSize().width}) + 60.f;
    const float height = contentSize.height + kTitleStrip + kGap + buttonSize.height + kButtonBottom;

    mpPanel = popupframe::CreateFrame(engine::Size(width, height));
    mpPanelBackground = SRGUIBackground::create(engine::Size(width - 40.f, height - 40.f), true);
    if (!mpPanel || !mpPanelBackground) return false;
    addChild(mpPanel, 0);
    addChild(mpPanelBackground, 1);
    SRScaleBar* top = mpPanelBackground->GetTopRow();
    // From here on the title lives in the top row, so its position further down is in the row's
    // coordinates, not the popup's.
    top->addChild(mpTitleLabel);

    const engine::Vec2 middle(width / 2.f, height / 2.f);
    mpPanel->setAnchorPoint(0.5f, 0.5f);
    mpPanel->setPosition(middle);
    mpPanelBackground->setAnchorPoint(0.5f, 0.5f);
    mpPanelBackground->setPosition(middle);
    mpTitleLabel->setAnchorPoint(0.5f, 0.5f);
    const engine::Size topSize = top->getContentSize();
    mpTitleLabel->setPosition(topSize.width / 2.f, topSize.height / 2.f);
    mpMenu->setAnchorPoint(0.f, 0.f);
    // With anchor and position at zero, the menu's coordinates are the popup's, so the button
    // inside it can be placed from the frame's width.
    mpMenu->setPosition(0.f, 0.f);
    mpOkButton->setAnchorPoint(0.5f, 0.f);
    mpOkButton->setPosition(width / 2.f, kButtonBottom);
    mpContent->setAnchorPoint(0.5f, 0.f);
    mpContent->setPosition(width / 2.f, kButtonBottom + buttonSize.height + kGap);
    setContentSize(engine::Size(width, height));
    return true;
}

bool MessagePopup::initAsTutorial(const std::string& animationFile, const std::string& textKey,
                                  const std::string& titleKey, const std::string& buttonKey, const Callback& ok) {
    auto* animation =
        engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(animationFile));
    if (!animation) return false;
    animation->setAnchorPoint(0.5f, 0.f);
    animation->playSection("01", true);
    const engine::Size animationSize = animation->getContentSize();
    // The text takes the animation's width as its line width, cut to a whole number (320.7 becomes
    // 320), so the animation has to be made and measured first.
    engine::Label* text =
        popupframe::CreateText(popupframe::Text(textKey), kFontConfigRegular20, engine::TextHAlignment::LEFT,
                               kTextColor, static_cast<int>(animationSize.width));
    if (!text) return false;
    text->setAnchorPoint(0.5f, 0.f);
    const engine::Size textSize = text->getContentSize();
    const float width = std::max(animationSize.width, textSize.width);
    // The top tenth of the animation reaches above the container, into the title strip.
    const float height = 0.9f * animationSize.height + textSize.height + kGap;
    engine::Node* content = engine::Node::create();
    content->setContentSize(engine::Size(width, height));
    content->addChild(text);
    content->addChild(animation);
    text->setPosition(width / 2.f, 0.f);
    // An animation 200 high over a text 60 high gives a container of 180 + 60 + 10 = 250; the
    // animation stands at 70 and ends at 270, 20 above the container's top.
    animation->setPosition(width / 2.f, textSize.height + kGap);
    return init(titleKey, buttonKey, content, ok);
}

bool MessagePopup::initWithText(const std::string& textKey, int lineWidth, const std::string& titleKey,
                                const std::string& buttonKey, const Callback& ok) {
    engine::Label* text = popupframe::CreateText(popupframe::Text(textKey), kFontConfigRegular20,
                                                 engine::TextHAlignment::LEFT, kTextColor, lineWidth);
    return text && init(titleKey, buttonKey, text, ok);
}

bool MessagePopup::initAsFieldTutorial(const Callback& ok) {
    return initAsTutorial("Animations/tutorial_01.sam", "tut_popup_1_t", "tut_popup_1_h", "ok_button", ok);
}
bool MessagePopup::initAsLongChainsTutorial(const Callback& ok) {
    return initAsTutorial("Animations/tutorial_02.sam", "tut_popup_2_t", "tut_popup_2_h", "ok_button", ok);
}
// The animation's number matches the one in both text keys: 4 here, 3 for the ship preset.
bool MessagePopup::initAsSeaIslandMovesTutorial(const Callback& ok) {
    return initAsTutorial("Animations/tutorial_04.sam", "tut_popup_4_t", "tut_popup_4_h", "ok_button", ok);
}
bool MessagePopup::initAsSeaShipMovesTutorial(const Callback& ok) {
    return initAsTutorial("Animations/tutorial_03.sam", "tut_popup_3_t", "tut_popup_3_h", "ok_button", ok);
}
bool MessagePopup::initAsBarrierPopup(const Callback& ok) {
    return initWithText("popup_barrier1_t", 450, "popup_barrier1_h", "ok_button", ok);
}
bool MessagePopup::initAsUpdateGamePopup(const Callback& ok) {
    // The flag is read only at the tap, in OnOkClicked, so setting it before the build is enough.
    mbClosesOnOk = false;
    return initWithText("popup_update_t", 350, "popup_update_h", "popup_update_b", ok);
}
bool MessagePopup::initAsCloudTurnedOffPopup(const Callback& ok) {
    // Asked once, so that the text and the title come from the same pair of keys.
    const bool games = SocialManager::IsPlayGamesSupported();
    return initWithText(games ? "gpgs_off_t2" : "cloud_off_t2", 350, games ? "gpgs_off_h" : "cloud_off_h", "ok_button",
                        ok);
}
bool MessagePopup::initAsSavesNotWrittenPopup(const Callback& ok) {
    return initWithText("saves_not_written_t", 350, "saves_not_written_h", "ok_button", ok);
}

// The callback runs first, with the popup still up; an empty one is skipped and the button just
// closes. The hide turns input off before its animation, so a second tap during those 0.1 s does
// not run the callback again.
void MessagePopup::OnOkClicked() {
    if (mOkCallback) mOkCallback();
    if (mbClosesOnOk) HidePopup(kHideTime, true);
}

// The base calls this with false at the start of each show and hide. The pointers are null if init
// stopped early.
void MessagePopup::SetInputEnabled(bool enabled) {
    if (mpMenu) mpMenu->setEnabled(enabled);
    if (mpOkButton) mpOkButton->setEnabled(enabled);
}
