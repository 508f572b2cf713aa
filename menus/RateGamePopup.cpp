/*
 * Shows a picture, a text and a rate button in a frame whose height follows the length of the
 * text, and sends the player's choice to the shop and the profile. init first looks for the rating
 * offer and gives up without one, which lets RateGame use the offer with no check of its own. Both
 * ways out, RateGame and CloseCallback, first set the profile flag that decides whether to ask
 * again and then destroy the popup.
 */
#include "menus/RateGamePopup.h"

#include "data/Config.h"
#include "data/InAppDefinition.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "shop/InApp.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTitleColor(243, 231, 217);
const engine::Color3B kTextColor(97, 62, 34);
constexpr float kTextInset = 48.f;
constexpr float kTextBelowPicture = 5.f;
constexpr int kMenuZOrder = 10;

// Walks the offers in id order and returns the first non-null one in rate-game mode. Null means
// there is no configuration or no such offer, and init then fails.
InAppDefinition* FindRatingOffer() {
    Config* config = Config::GetInstance();
    if (!config) return nullptr;
    // The map is ordered by id: the first rating offer has the lowest id.
    for (const auto& [id, offer] : config->GetAllInAppDefinitions())
        if (offer && offer->GetMode() == kInAppModeRateGame) return offer;
    return nullptr;
}
}  // namespace

RateGamePopup* RateGamePopup::create(SRScene* scene) {
    auto* popup = new RateGamePopup(scene);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool RateGamePopup::init() {
    if (!SRPopup::init()) return false;
    mpRatingOffer = FindRatingOffer();
    if (!mpRatingOffer) return false;
    // Cleared once an offer is found but before the graphics are built, so it stays cleared for
    // this session even if a later step of init fails.
    if (Profile* profile = Profile::GetInstance()) profile->SetShowRateGamePopupForCurrentSession(false);

    // The text wraps at 370 - 48 = 322 units. It has to exist before the popup's size is worked
    // out, because its height is part of that size.
    mpText =
        popupframe::CreateText(popupframe::Text("rate_our_game_t"), kFontConfigRegular20,
                               engine::TextHAlignment::CENTER, kTextColor, static_cast<int>(kPopupWidth - kTextInset));
    engine::Label* title = popupframe::CreateText(popupframe::Text("rate_our_game_h"), kFontConfigBold30,
                                                  engine::TextHAlignment::CENTER, kTitleColor);
    if (!mpText || !title) return false;
    // Half the text's height is added to the base height: a text 80 units high gives 360 + 40 =
    // 400.
    const engine::Size size(kPopupWidth, kPopupHeight + mpText->getContentSize().height / 2.f);
    setContentSize(size);

    SRScale9Node* panel = popupframe::CreateFrame(size);
    // The background is smaller by the margin on both sides, so its width is 370 - 2 * 16 = 338,
    // and it is placed at (16, 16) to sit centred in the frame.
    SRGUIBackground* background =
        SRGUIBackground::create(engine::Size(size.width - 2 * kMargin, size.height - 2 * kMargin), true);
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("rate_game.png");
    mpMenu = engine::Menu::create();
    SRButton* rate = SRButton::create(
        kButtonBGColor2, "", popupframe::Text("rate_button").c_str(), [this](engine::Ref*) { RateGame(); }, 0.f);
    SRButton* close = CreateStandardCloseButton();
    if (!panel || !background || !picture || !mpMenu || !rate || !close) return false;

    panel->setAnchorPoint(0.f, 0.f);
    panel->setPosition(0.f, 0.f);
    background->setAnchorPoint(0.f, 0.f);
    background->setPosition(kMargin, kMargin);
    SRScaleBar* top = background->GetTopRow();
    title->setAnchorPoint(0.5f, 0.5f);
    title->setPosition(top->getContentSize().width / 2.f, top->getContentSize().height / 2.f + 4.f);
    top->addChild(title);

    picture->setAnchorPoint(0.5f, 0.5f);
    // The picture's centre is at 60 percent of the height, 240 in a popup 400 high. The text hangs
    // by its top edge from just below the picture, so a longer text grows downwards towards the
    // rate button.
    picture->setPosition(size.width / 2.f, 0.6f * size.height);
    const float pictureBottom = picture->getPositionY() - picture->getContentSize().height / 2.f;
    mpText->setAnchorPoint(0.5f, 1.f);
    mpText->setPosition(picture->getPositionX(), pictureBottom - kTextBelowPicture);

    rate->setAnchorPoint(0.5f, 0.5f);
    rate->setPosition(size.width / 2.f, kRateButtonBottom);
    mpRateButton = rate;
    close->SetCallback([this](engine::Ref*) { CloseCallback(); });
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    mpMenu->addChild(close);
    mpMenu->addChild(rate);

    addChild(panel);
    addChild(background);
    addChild(picture);
    addChild(mpText);
    addChild(mpMenu, kMenuZOrder);
    return true;
}

void RateGamePopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    SetOnTouchEventsEnabled(enabled, 0);
    // Touches stay swallowed even while input is disabled, whatever value was passed in.
    if (mpTouchListener) mpTouchListener->setSwallowTouches(true);
    if (mpMenu) mpMenu->setEnabled(enabled);
}

bool RateGamePopup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void RateGamePopup::onTouchEnded(engine::Touch*, engine::Event*) {}

void RateGamePopup::RateGame() {
    if (Profile* profile = Profile::GetInstance()) profile->ShowRateGamePopup = false;
    InApp::InitializeInApps(mpRatingOffer->mbDownloadable, mpRatingOffer);
    // Destroying the popup comes last, after its offer member has been read.
    SelfDestroy();
}

void RateGamePopup::CloseCallback() {
    if (Profile* profile = Profile::GetInstance()) profile->ShowRateGamePopup = true;
    SelfDestroy();
}
