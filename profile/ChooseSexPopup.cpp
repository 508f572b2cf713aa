/*
 * Builds a framed popup with two picture cards and turns the first answer into a stored choice.
 * The layout grows from the inside out: the cards fix the text width, text and cards fix the
 * holder, and the holder fixes the popup, its background and its panel. A card's button and a
 * touch on the card both end in Choose, while the close button ends in CloseCallback. These two
 * share the mbChosen latch, so whichever runs first makes the other do nothing.
 */
#include "profile/ChooseSexPopup.h"

#include <algorithm>

#include "core/localisation/LocalisationManager.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTextColor(110, 77, 56);
const engine::Color3B kHeaderColor(243, 231, 217);
constexpr float kButtonWidth = 150.f;
constexpr float kCardMargin = 50.f;
constexpr float kButtonBottom = 25.f;
// Covers the kButtonBottom margin of 25 below the button and leaves 30 above the picture.
constexpr float kCardExtraHeight = 55.f;
constexpr float kPictureGap = 10.f;
constexpr float kCardGap = 25.f;
constexpr float kLabelGap = 20.f;
}  // namespace

// A failed init leaves a half-built popup, which is deleted here. A finished one goes to the
// autorelease pool, so the caller must parent or retain it to keep it.
ChooseSexPopup* ChooseSexPopup::create(SRScene* scene) {
    auto* popup = new ChooseSexPopup(scene);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The member pointer lets both cards share this code, with the lambda binding it to this popup.
// `menu` is written before the checks, so it can be set even when null is returned.
SRScale9Node* ChooseSexPopup::CreateCard(const char* textKey, const char* pictureFrame,
                                         void (ChooseSexPopup::*choice)(), engine::Menu*& menu) {
    SRButton* button = SRButton::create(
        kButtonBGColor2, "", popupframe::Text(textKey).c_str(), [this, choice](engine::Ref*) { (this->*choice)(); },
        kButtonWidth);
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(pictureFrame);
    menu = engine::Menu::create();
    if (!button || !picture || !menu) return nullptr;
    const engine::Size buttonSize = button->getContentSize();
    const engine::Size pictureSize = picture->getContentSize();
    // The wider of button and picture sets the width. A 150 x 50 button with a 120 x 200 picture
    // gives 150 + 50 = 200 wide and 50 + 55 + 10 + 200 = 315 high.
    const engine::Size size(std::max(buttonSize.width, pictureSize.width) + kCardMargin,
                            buttonSize.height + kCardExtraHeight + kPictureGap + pictureSize.height);
    SRScale9Node* card = SRScale9Node::create("tile_border_28.png", "tile_border_29.png", "tile_border_30.png", size);
    if (!card) return nullptr;
    card->setAnchorPoint(0.f, 0.f);
    // With the menu at the card's origin, the button's position below is in card coordinates, like
    // the picture's.
    menu->setPosition(0.f, 0.f);
    card->addChild(menu);
    button->setAnchorPoint(0.5f, 0.f);
    button->setPosition(size.width / 2.f, kButtonBottom);
    menu->addChild(button);
    picture->setAnchorPoint(0.5f, 0.f);
    picture->setPosition(size.width / 2.f, kButtonBottom + buttonSize.height + kPictureGap);
    card->addChild(picture);
    return card;
}

bool ChooseSexPopup::init() {
    if (!SRPopup::init()) return false;
    mpMaleCard = CreateCard("sex_choice_male", "sex_male.png", &ChooseSexPopup::MaleCallback, mpMaleMenu);
    mpFemaleCard = CreateCard("sex_choice_female", "sex_female.png", &ChooseSexPopup::FemaleCallback, mpFemaleMenu);
    if (!mpMaleCard || !mpFemaleCard) return false;
    const engine::Size male = mpMaleCard->getContentSize();
    const engine::Size female = mpFemaleCard->getContentSize();

    // The text wraps at the width of both cards and their gap. Its height is known only after
    // that, so the label is created before the holder is sized.
    const float textWidth = male.width + kCardGap + female.width;
    mpTextLabel = popupframe::CreateText(popupframe::Text("sex_choice_t"), kFontConfigRegular20,
                                         engine::TextHAlignment::CENTER, kTextColor, static_cast<int>(textWidth));
    if (!mpTextLabel) return false;
    mpTextLabel->setAnchorPoint(0.5f, 0.f);
    const float labelHeight = mpTextLabel->getContentSize().height;

    auto* holder = engine::Node::create();
    const engine::Size holderSize(male.width + female.width + kCardGap, male.height + kLabelGap + labelHeight);
    holder->setContentSize(holderSize);
    mpMaleCard->setPosition(0.f, 0.f);
    mpFemaleCard->setPosition(mpMaleCard->getPositionX() + male.width + kCardGap, 0.f);
    mpTextLabel->setPosition(holderSize.width / 2.f, mpMaleCard->getPositionY() + male.height + kLabelGap);
    holder->addChild(mpMaleCard);
    holder->addChild(mpFemaleCard);
    holder->addChild(mpTextLabel);

    // For cards of 200 x 315 and a label 40 high, the holder is 425 x 375 and the popup 525 x 510.
    const engine::Size size(holderSize.width + 100.f, holderSize.height + 115.f + 20.f);
    setContentSize(size);
    holder->setAnchorPoint(0.5f, 0.5f);
    // Centring in the height less 55 shifts the holder down to leave space for the title row: at
    // 510 high its centre is 227.5, so it spans 40 to 415 and leaves 95 above.
    holder->setPosition(size.width / 2.f, (size.height - 55.f) / 2.f);
    // The z orders, not the order of adding, decide the layering: background 0, panel 1, holder 2,
    // close button 10.
    addChild(holder, 2);

    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    mpBackground = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
    mpInnerPanel = SRGUIBackground::create(engine::Size(size.width - 40.f, size.height - 40.f), true);
    if (!mpBackground || !mpInnerPanel) return false;
    mpBackground->setAnchorPoint(0.5f, 0.5f);
    mpBackground->setPosition(centre);
    addChild(mpBackground, 0);
    mpInnerPanel->setAnchorPoint(0.5f, 0.5f);
    mpInnerPanel->setPosition(centre);
    addChild(mpInnerPanel, 1);

    mpHeaderLabel = popupframe::CreateText(popupframe::Text("sex_choice_h"), kFontConfigBold30,
                                           engine::TextHAlignment::CENTER, kHeaderColor);
    if (!mpHeaderLabel) return false;
    // The header sits in the panel's title row, as in every framed popup of the kit.
    SRScaleBar* row = mpInnerPanel->GetTopRow();
    const engine::Size rowSize = row->getContentSize();
    mpHeaderLabel->setAnchorPoint(0.5f, 0.5f);
    mpHeaderLabel->setPosition(rowSize.width / 2.f, rowSize.height / 2.f);
    row->addChild(mpHeaderLabel);

    SRButton* close = CreateStandardCloseButton();
    auto* closeMenu = engine::Menu::create();
    if (!close || !closeMenu) return false;
    close->SetCallback([this](engine::Ref*) { CloseCallback(); });
    closeMenu->setPosition(0.f, 0.f);
    closeMenu->addChild(close);
    addChild(closeMenu, 10);

    // Touches are switched on last, so no earlier failure return leaves them enabled for a popup
    // that create deletes.
    SetOnTouchEventsEnabled(true, 0);
    return true;
}

void ChooseSexPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    // A menu is null until its card has been built, hence the checks.
    if (mpMaleMenu) mpMaleMenu->setEnabled(enabled);
    if (mpFemaleMenu) mpFemaleMenu->setEnabled(enabled);
}

// Converting to the card's own space makes the test independent of where the popup and holder
// stand. The edges count as inside: on a 200 x 315 card, (200, 0) hits and (-1, 10) misses.
bool ChooseSexPopup::IsInside(engine::Node* card, engine::Touch* touch) const {
    if (!card || !touch) return false;
    const engine::Vec2 point = card->convertToNodeSpace(touch->getLocation());
    const engine::Size size = card->getContentSize();
    return point.x >= 0.f && point.y >= 0.f && point.x <= size.width && point.y <= size.height;
}

// The choice falls when the touch begins, not on release. The cards lie kCardGap apart, so the
// order of the two tests does not matter.
bool ChooseSexPopup::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (mbChosen) return false;
    if (IsInside(mpMaleCard, touch)) {
        MaleCallback();
        return true;
    }
    if (IsInside(mpFemaleCard, touch)) {
        FemaleCallback();
        return true;
    }
    return false;
}

void ChooseSexPopup::MaleCallback() { Choose(true); }

void ChooseSexPopup::FemaleCallback() { Choose(false); }

void ChooseSexPopup::Choose(bool male) {
    // A card's button and the card itself both answer one touch; the popup chooses once.
    if (mbChosen) return;
    // The latch is set before any other work, so a second call arriving during the steps below
    // returns at once.
    mbChosen = true;
    mbChoiceMade = true;
    if (Profile* profile = Profile::GetInstance()) profile->PlayerSex = male;
    if (LocalisationManager* texts = LocalisationManager::GetInstance()) texts->SetPlayerSex(male);
    // GetInstance is asked only where analytics is supported. Like the profile and the texts, a
    // null instance is skipped and the popup still closes.
    if (Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr)
        analytics->SendFuseboxxEvent(new FuseboxxEventChooseSex(male ? "Male" : "Female", male));
    SelfDestroy();
    SetOnTouchEventsEnabled(false, 0);
}

void ChooseSexPopup::CloseCallback() {
    if (mbChosen) return;
    // Takes the latch but leaves mbChoiceMade false, which is how WasChoiceMade tells closing from
    // choosing. A later touch on a card is then ignored.
    mbChosen = true;
    SelfDestroy();
    SetOnTouchEventsEnabled(false, 0);
}
