/*
 * Builds one row for a generic challenge and handles the paid end of its waiting time. The
 * challenge's state at creation picks the layout: a waiting one gets a dark panel with countdown
 * and speed-up button, another the usual panel with representation, giver and reward line. The
 * layout is fixed from then on, so a change of state needs a new row. Countdown, price and
 * speed-up meet in the timer tag, which is made from the challenge's id.
 */
#include "challenges/GenericChallengeCell.h"

#include <cmath>
#include <cstdio>

#include "core/scene/SRScene.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "shop/InAppsPopup.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/TimerLabel.h"
#include "ui/popups/PopupFrame.h"

namespace {
constexpr float kRepresentationWidth = 285.f;
constexpr float kRewardY = 40.f;
constexpr int kWaitingState = 2;
constexpr uint32_t kChallengeTimerKind = 3;
const engine::Color3B kTimerColour(246, 241, 232);
const engine::Color3B kPriceColour(240, 243, 217);
constexpr float kPriceMiddle = 23.f;
constexpr float kPriceHeight = 46.f;
constexpr float kGap = 4.f;
constexpr const char* kStoreSource = "does not work - challenge";
constexpr const char* kSpeedUpSource = "caravan sped up";
}  // namespace

GenericChallengeCell* GenericChallengeCell::create(ITableCellDestructionListener* listener, const engine::Size& size,
                                                   ChallengeDefinition* challenge) {
    auto* cell = new GenericChallengeCell(listener);
    const ChallengeCellMode mode =
        challenge && challenge->miState == kWaitingState ? kChallengeCellModeWaiting : kChallengeCellModeNormal;
    if (!cell->init(size, mode, challenge)) {
        // The listener is cleared first, so that deleting a row which was never handed out is not
        // reported to it.
        cell->ClearDestructionListener();
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool GenericChallengeCell::init(const engine::Size& size, ChallengeCellMode mode, ChallengeDefinition* challenge) {
    if (!challenge || !engine::Node::init()) return false;
    // Set before any layout work, because InitWaiting reads the time left through GetTimerTag,
    // which takes the id from here.
    mpChallenge = challenge;
    meCellMode = mode;
    setContentSize(size);
    if (mode == kChallengeCellModeWaiting) {
        SRScale9Node* panel = SRScale9Node::create("tile_border_10.png", "tile_border_11.png", "tile_border_12.png",
                                                   engine::Size(size.width, kPanelHeight));
        if (!panel) return false;
        panel->setAnchorPoint(0.5f, 0.5f);
        panel->setPosition(size.width / 2.f, size.height / 2.f);
        addChild(panel, -2);
        return InitWaiting(panel);
    }
    engine::Node* panel = AddPanel(true);
    if (!panel) return false;
    AddRepresentationAndGiver(panel, kRepresentationWidth);
    return AddRewardLine(panel, kRewardY, true);
}

unsigned long long GenericChallengeCell::GetTimerTag() const {
    // Reading the time left and ending the timer both go through this tag, so they address the
    // same event. Without a challenge the id part is 0.
    return makeTimeEventTag(kChallengeTimerKind, mpChallenge ? static_cast<uint32_t>(mpChallenge->miID) : 0u);
}

int GenericChallengeCell::SecondsLeft() const {
    const TimeManager* time = TimeManager::getInstance();
    return time ? static_cast<int>(time->getSecondsLeft(GetTimerTag())) : 0;
}

bool GenericChallengeCell::InitWaiting(engine::Node* panel) {
    const engine::Size size = panel->getContentSize();
    // Read once, so that the countdown and the price on the button start from the same value.
    const int seconds = SecondsLeft();
    if (engine::Label* caption = popupframe::CreateText(popupframe::Text("ch_new_in"), kFontConfigBold24,
                                                        engine::TextHAlignment::CENTER, kTimerColour)) {
        caption->setPosition(size.width / 2.f, 0.82f * size.height);
        panel->addChild(caption, 1);
    }
    mpTimer = TimerLabel::create(kFontConfigBold30, static_cast<float>(seconds), kTimerLabelModeClock, 1);
    if (mpTimer) {
        mpTimer->setColor(kTimerColour);
        mpTimer->setPosition(size.width / 2.f, 0.6f * size.height);
        panel->addChild(mpTimer, 1);
    }
    if (!InitMenu()) return false;
    mpSpeedUpButton = SRButton::create(
        kButtonBGColor1, GetSpeedUpNode(seconds), GetSpeedUpNode(seconds),
        [this](engine::Ref* sender) { SpeedUpCallback(sender); }, 0.f);
    // A missing button leaves a row with just the countdown, whereas a missing menu fails the
    // whole row.
    if (!mpSpeedUpButton) return true;
    const engine::Vec2 at = OnCell(panel, 0.95f * size.width, kRewardY);
    // Anchored at its right edge, the button grows leftwards with the price. The caption's right
    // edge is then put 8 left of the button: with the button at x 380 and 100 wide, the caption
    // ends at 272.
    mpSpeedUpButton->setAnchorPoint(1.f, 0.5f);
    mpSpeedUpButton->setPosition(at);
    mpMenu->addChild(mpSpeedUpButton);
    // Light like the countdown: the waiting row's panel is dark.
    if (engine::Label* speedUp = popupframe::CreateText(popupframe::Text("ch_speed_up"), kFontConfigBold24,
                                                        engine::TextHAlignment::LEFT, kTimerColour)) {
        speedUp->setAnchorPoint(1.f, 0.5f);
        speedUp->setPosition(at.x - mpSpeedUpButton->getContentSize().width - 8.f, at.y);
        addChild(speedUp, 1);
    }
    return true;
}

int GenericChallengeCell::SpeedUpPrice(int seconds) {
    const Config* config = Config::GetInstance();
    const float perRune = config ? config->mfSpeedUpSecondsPerRune : 0.f;
    // An ended timer costs nothing. Otherwise a started unit is paid in full: at 60 seconds per
    // rune, 60 seconds cost 1 rune and 61 cost 2.
    if (seconds <= 0) return 0;
    // Without a rate a rune buys a second.
    return static_cast<int>(std::ceil(static_cast<float>(seconds) / (perRune > 0.f ? perRune : 1.f)));
}

engine::Node* GenericChallengeCell::GetSpeedUpNode(int seconds) {
    engine::Node* node = engine::Node::create();
    char text[16];
    std::snprintf(text, sizeof text, "%i", SpeedUpPrice(seconds));
    // The running width places the parts from left to right. A price 30 wide puts the rune at 34,
    // and a rune 28 wide makes the node 30 + 4 + 28 + 4 = 66 wide. A part that could not be
    // created adds no width of its own.
    float width = 0.f;
    if (engine::Label* price =
            popupframe::CreateText(text, kFontConfigBold24, engine::TextHAlignment::LEFT, kPriceColour)) {
        price->setAnchorPoint(0.f, 0.5f);
        price->setPosition(0.f, kPriceMiddle);
        node->addChild(price);
        width = price->getContentSize().width;
    }
    width += kGap;
    if (engine::Sprite* rune = engine::Sprite::createWithSpriteFrameName("gui_rune.png")) {
        rune->setAnchorPoint(0.f, 0.5f);
        rune->setPosition(width, kPriceMiddle);
        node->addChild(rune);
        width += rune->getContentSize().width;
    }
    node->setContentSize(engine::Size(width + kGap, kPriceHeight));
    node->setAnchorPoint(0.5f, 0.5f);
    return node;
}

void GenericChallengeCell::SpeedUpCallback(engine::Ref*) {
    Profile* profile = Profile::GetInstance();
    TimeManager* time = TimeManager::getInstance();
    if (mbSpedUp || !profile || !time) return;
    const int price = SpeedUpPrice(SecondsLeft());
    // A balance equal to the price is enough. On a shortage mbSpedUp stays false, so the button
    // can be pressed again after a purchase.
    if (profile->GetCurrencyValue(kCurrencyRunes) < price) {
        if (SRScene* scene = SRScene::GetRunningSRScene())
            scene->TryToAddPopup(kSRPopupTypeInApps, new InAppPopupData(kInAppTabRunes, kStoreSource), false);
        return;
    }
    // Set before the charge and the end of the timer, so that a further press during either
    // returns at the check above and is not charged twice.
    mbSpedUp = true;
    if (mpSpeedUpButton) mpSpeedUpButton->setEnabled(false);
    // The charge and the ended timer are saved together: a crash between cannot give it free.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    profile->IncreaseRunesBy(-price, kSpeedUpSource);
    profile->SaveProfile();
    // The code after this call uses no member of the row, and should stay so: ending the timer may
    // lead to a refresh that replaces the rows.
    time->forceFinishTimeEvent(GetTimerTag());
    if (store) store->finishTransaction();
    if (TopBar* bar = TopBar::spInstance) bar->UpdateParts(kTopBarPartRunes, true);
}
