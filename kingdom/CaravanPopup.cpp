/*
 * Builds the popup in one pass and turns its buttons into events. init picks the active challenge,
 * derives the skip price from its progress and measures the buttons, and only then sizes the
 * frame, because the popup must be wide enough for its button row. The path row, the challenge
 * card and the buttons are then placed on the background at fixed heights. A skip price of 0 means
 * that no skip is offered; the measuring and the button code both test it and must agree. Skipping
 * charges the profile here, while the rest of the work is left to the receivers of the events.
 */
#include "kingdom/CaravanPopup.h"

#include <algorithm>
#include <cmath>

#include "challenges/ChallengeManager.h"
#include "challenges/StoryChallengeCell.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/CaravanDefinition.h"
#include "data/ChallengeDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "kingdom/CaravanEvents.h"
#include "menus/TopBar.h"
#include "notifications/TutorialManager.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

namespace {

const engine::Color3B kTitleColour(243, 231, 217);
const engine::Color3B kOrColour(99, 63, 39);
constexpr float kButtonPadding = 28.f;
constexpr float kSideMargin = 120.f;
constexpr float kItemGap = 4.f;
constexpr float kDotGap = 4.f;
constexpr float kRowY = 260.f;
constexpr float kCardBarY = 104.f;
constexpr float kCardBarHeight = 146.f;
constexpr int kRunesTopBarPart = 32;
const char* const kSource = "caravan popup";

// A missing frame gives an empty sprite in place of null, since the callers here use the result
// without a test.
engine::Sprite* Frame(const char* name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : engine::Sprite::create();
}

// Null counts as width 0, so a label that could not be created simply takes no room in the sums.
float WidthOf(const engine::Node* node) { return node ? node->getContentSize().width : 0.f; }

}  // namespace

CaravanPopup* CaravanPopup::create(SRScene* scene, const CaravanDefinition* caravan, int currentObstacle,
                                   int obstacleCount, bool wagon) {
    auto* popup = new CaravanPopup(scene);
    // These fields must be set before init runs, because it computes the price, the widths and the
    // path from them.
    popup->mpCaravanDefinition = caravan;
    popup->miCurrentObstacle = currentObstacle;
    popup->miObstacleCount = obstacleCount;
    popup->mbWagon = wagon;
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CaravanPopup::init() {
    if (!SRPopup::init() || !mpCaravanDefinition) return false;
    if (ChallengeManager* challenges = ChallengeManager::GetInstance()) {
        const auto* active = challenges->GetActiveChallenges(3, -1);
        // With no active challenge mpChallenge stays null, which leads to a skip price of 0 and an
        // empty card.
        if (active && !active->empty()) mpChallenge = active->front();
    }
    // The count test avoids a division by zero, and the cap at 1 keeps an overshot objective from
    // making the price negative. The price falls with progress and is rounded up: 3 of 4 done at a
    // full price of 50 gives 0.25 * 50 = 12.5, so 13 runes. A completed challenge gives 0.
    if (mpChallenge && mpChallenge->miObjectiveCount > 0)
        mfProgress = std::min(
            1.f, static_cast<float>(mpChallenge->miCurrentCount) / static_cast<float>(mpChallenge->miObjectiveCount));
    // Without a challenge a skip would charge runes and complete nothing.
    miSkipPrice =
        mpChallenge
            ? static_cast<int>(std::ceil((1.f - mfProgress) * static_cast<float>(mpCaravanDefinition->miSkipPrice)))
            : 0;
    // Needs miSkipPrice, and must come before the width below, which is the button row plus its
    // margins but at least kMinWidth.
    CalculateButtonsSectionWidth();
    const float width = std::max(mfButtonsWidth + kSideMargin, kMinWidth);
    setContentSize({width, kHeight});

    SRScale9Node* panel = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", {width, kHeight});
    // The background is 22 smaller than the panel and centred on it, which leaves a border of 11
    // on each side.
    mpBackground = SRGUIBackground::create({width - 22.f, kHeight - 22.f}, true);
    if (!panel || !mpBackground) return false;
    panel->setAnchorPoint(0.f, 0.f);
    panel->setPosition(0.f, 0.f);
    addChild(panel, -5);
    mpBackground->setAnchorPoint(0.5f, 0.5f);
    mpBackground->setPosition(width * 0.5f, kHeight * 0.5f);
    panel->addChild(mpBackground, 1);

    if (engine::Label* title = popupframe::CreateText(popupframe::Text("k_roadblock"), kFontConfigBold30,
                                                      engine::TextHAlignment::LEFT, kTitleColour)) {
        title->setAnchorPoint(0.5f, 0.5f);
        // The title goes into the background's top row when there is one, otherwise 30 below the
        // background's upper edge.
        if (SRScaleBar* top = mpBackground->GetTopRow()) {
            const engine::Size row = top->getContentSize();
            title->setPosition(row.width * 0.5f, row.height * 0.5f);
            top->addChild(title, 2);
        } else {
            title->setPosition(mpBackground->getContentSize().width * 0.5f,
                               mpBackground->getContentSize().height - 30.f);
            mpBackground->addChild(title, 2);
        }
    }
    // The path keeps its fixed target width even when long button texts widen the popup; it is
    // centred and its lower edge lies at kRowY.
    mpPathRow = createPathRepresentation(kRowWidth);
    mpPathRow->setAnchorPoint(0.5f, 0.5f);
    mpPathRow->setPosition(mpBackground->getContentSize().width * 0.5f,
                           mpPathRow->getContentSize().height * 0.5f + kRowY);
    mpBackground->addChild(mpPathRow, 1);
    initChallengeRepresentation();
    initButtons();
    return true;
}

// Creates the button contents just to measure them; initButtons creates its own. The texts, the
// font and the price content must therefore stay the same in both methods, or the popup is sized
// for other buttons than it shows.
void CaravanPopup::CalculateButtonsSectionWidth() {
    engine::Label* enterLabel = SRButton::CreateButtonLabel(popupframe::Text("caravan_button").c_str());
    const float a = WidthOf(enterLabel) + kButtonPadding;
    if (miSkipPrice <= 0) {
        mfEnterWidth = mfButtonsWidth = a;
        mfSkipWidth = 0.f;
        return;
    }
    const float b = WidthOf(GUINodes::CreateBigPrizeContent(miSkipPrice, kCurrencyRunes)) + kButtonPadding;
    // Both buttons take the wider content, and the enter button gets kEnterExtra on top. Contents
    // of 150 and 120 with padding give an enter button of 163 and a skip button of 150.
    mfEnterWidth = std::max(a, b) + kEnterExtra;
    mfSkipWidth = mfEnterWidth - kEnterExtra;
    engine::Label* orLabel = popupframe::CreateText(popupframe::Text("caravan_or"), kFontConfigBold30,
                                                    engine::TextHAlignment::LEFT, kOrColour);
    engine::Sprite* badge = Frame("store_badge_ico_01.png");
    // The sum follows the layout in initButtons: two buttons, a gap on each side of the "or"
    // label, and the part of the badge that sticks out to the right of the skip button.
    mfButtonsWidth = mfEnterWidth + mfSkipWidth + 2.f * kOrGap + WidthOf(orLabel) + 10.f + WidthOf(badge) * 0.5f;
}

// The node is as wide as the dots it really holds, not as the length asked for. A length of 50
// with dots of 10 and a gap of 4 takes 10 + 14 + 14 = 38; the remaining 12 is too short for
// another dot. A length below one dot, or a negative one, gives a node of width 0.
engine::Node* CaravanPopup::CreateSmallDotsNode(float length, float gap, bool passed) {
    auto* node = engine::Node::create();
    const char* name = passed ? "journey_dot_01.png" : "journey_dot_02.png";
    engine::Sprite* probe = Frame(name);
    const engine::Size dot = probe->getContentSize();
    float left = length;
    float x = 0.f;
    bool first = true;
    // A dot without width would never use up the length, so the loop is not entered for it.
    while (dot.width > 0.f) {
        const float need = first ? dot.width : dot.width + gap;
        if (need > left) break;
        left -= need;
        if (!first) x += gap;
        engine::Sprite* sprite = Frame(name);
        sprite->setAnchorPoint(0.f, 0.5f);
        sprite->setPosition(x, dot.height * 0.5f);
        node->addChild(sprite);
        x += dot.width;
        first = false;
    }
    node->setContentSize({x, dot.height});
    return node;
}

// Lays out start, dots, obstacle, dots and so on up to the destination, with right as the edge
// reached so far. Obstacles before the current one, and the dots leading to them, are drawn as
// passed. With 3 obstacles and current 1, the first run and icon are passed, and the tooltip
// stands over the second icon.
engine::Node* CaravanPopup::createPathRepresentation(float width) {
    const int n = std::max(0, miObstacleCount);
    const int c = miCurrentObstacle;
    engine::Sprite* destination = Frame("journey_newvillage.png");
    engine::Sprite* start = Frame("journey_dot_start.png");
    const float iconWidth = WidthOf(Frame("journey_dot_finished.png"));
    const float h = std::max(destination->getContentSize().height, start->getContentSize().height);
    auto* row = engine::Node::create();
    start->setAnchorPoint(0.5f, 0.5f);
    start->setPosition(WidthOf(start) * 0.5f, h * 0.5f);
    row->addChild(start);
    float right = WidthOf(start);
    // Each obstacle takes its icon and a gap on both sides (8); what is left is shared by the n +
    // 1 runs of dots. For a width of 444, a start of 40, a destination of 60 and 2 icons of 30, a
    // run is (444 - 100 - 60 - 16) / 3, about 89.
    float run = (width - WidthOf(destination) - WidthOf(start) - static_cast<float>(n) * iconWidth -
                 8.f * static_cast<float>(n)) /
                static_cast<float>(n + 1);
    engine::Node* remembered = nullptr;
    for (int i = 0; i <= n; ++i) {
        engine::Node* dots = CreateSmallDotsNode(run, kDotGap, i < c);
        // Later runs ask for the width the first one really took, so the unused rest of a run is
        // not spread along the row.
        if (i == 0) run = WidthOf(dots);
        dots->setAnchorPoint(0.5f, 0.5f);
        dots->setPosition(right + kItemGap + WidthOf(dots) * 0.5f, h * 0.5f);
        row->addChild(dots);
        right += kItemGap + WidthOf(dots);
        // There is one run more than there are obstacles: the last one leads to the destination
        // and has no icon after it.
        if (i == n) break;
        engine::Sprite* icon = Frame(i < c ? "journey_dot_finished.png" : "journey_dot_obstacle.png");
        icon->setAnchorPoint(0.5f, 0.5f);
        icon->setPosition(right + kItemGap + WidthOf(icon) * 0.5f, h * 0.5f);
        row->addChild(icon);
        right += kItemGap + WidthOf(icon);
        if (i == c) remembered = icon;
    }
    destination->setAnchorPoint(0.5f, 0.5f);
    destination->setPosition(right + kItemGap + WidthOf(destination) * 0.5f, h * 0.5f);
    row->addChild(destination);
    const engine::Size size(destination->getPositionX() + WidthOf(destination) * 0.5f, h);
    row->setContentSize(size);
    row->setAnchorPoint(0.5f, 0.5f);
    // The row sits centred in an outer node of the same size, so positions in the row hold in the
    // outer node too. The tooltip relies on this, and it does not count towards the size the popup
    // lays out.
    auto* outer = engine::Node::create();
    outer->setContentSize(size);
    row->setPosition(size.width * 0.5f, size.height * 0.5f);
    outer->addChild(row);
    // When the current index is not below the obstacle count, no icon was remembered and mpTooltip
    // stays null.
    if (remembered) {
        engine::Sprite* tooltip = Frame(mbWagon ? "journey_caravan_tooltip.png" : "journey_caravan_02_tooltip.png");
        tooltip->setAnchorPoint(0.5f, 0.f);
        tooltip->setPosition(remembered->getPositionX(),
                             remembered->getPositionY() + remembered->getContentSize().height * 0.5f + kItemGap);
        outer->addChild(tooltip, 1);
        mpTooltip = tooltip;
    }
    return outer;
}

void CaravanPopup::initChallengeRepresentation() {
    if (!mpBackground) return;
    const float width = mpBackground->getContentSize().width;
    SRScaleBar* bar = SRScaleBar::create("info_bg_07.png", "info_bg_08.png", "info_bg_09.png", width);
    if (!bar) return;
    const float barHeight = bar->getContentSize().height;
    // Stretches the bar to the card height whatever its art measures; barHeight stays the unscaled
    // value, so art of 73 is scaled by 2.
    if (barHeight > 0.f) bar->setScaleY(kCardBarHeight / barHeight);
    bar->setAnchorPoint(0.f, 0.f);
    bar->setPosition(0.f, kCardBarY);
    mpBackground->addChild(bar, 2);
    // Without a challenge the bar remains as an empty strip.
    if (!mpChallenge) return;
    StoryChallengeCell* cell = StoryChallengeCell::create(nullptr, {438.f, 140.f}, mpChallenge, false, false);
    if (!cell) return;
    cell->setAnchorPoint(0.f, 0.f);
    cell->setPosition(bar->getPositionX() + bar->getContentSize().width * 0.5f - cell->getContentSize().width * 0.5f,
                      bar->getPositionY() + barHeight * 0.5f);
    mpBackground->addChild(cell, 2);
}

void CaravanPopup::initButtons() {
    // The close button has a menu on the popup itself, the others one on the background, so
    // SetInputEnabled has to switch both.
    mpCloseMenu = engine::Menu::create();
    mpCloseMenu->setPosition(0.f, 0.f);
    addChild(mpCloseMenu, 10);
    if (SRButton* close = CreateStandardCloseButton()) {
        close->setCallback([this](engine::Ref*) { CloseCallback(); });
        mpCloseMenu->addChild(close);
    }
    if (!mpBackground) return;
    mpButtonsMenu = engine::Menu::create();
    mpButtonsMenu->setPosition(0.f, 0.f);
    mpBackground->addChild(mpButtonsMenu, 2);
    const float middle = mpBackground->getContentSize().width * 0.5f;
    const std::string enterText = popupframe::Text("caravan_button");
    // Width 0 is passed when the button stands alone; the measured width matters only beside a
    // skip button.
    SRButton* enter = SRButton::create(
        kButtonBGColor2, SRButton::CreateButtonLabel(enterText.c_str()), SRButton::CreateButtonLabel(enterText.c_str()),
        [this](engine::Ref*) { EnterButtonCallback(); }, miSkipPrice > 0 ? mfEnterWidth : 0.f);
    if (!enter) return;
    mpEnterButton = enter;
    mpButtonsMenu->addChild(enter);
    if (miSkipPrice <= 0) {
        enter->setPosition(middle, kButtonsY);
        return;
    }
    // This point is reached only with a price above 0, which needs a challenge, so the button's
    // callback has one to send.
    SRButton* skip = SRButton::create(
        kButtonBGColor1, GUINodes::CreateBigPrizeContent(miSkipPrice, kCurrencyRunes),
        GUINodes::CreateBigPrizeContent(miSkipPrice, kCurrencyRunes), [this](engine::Ref*) { SkipButtonCallback(); },
        mfSkipWidth);
    engine::Label* orLabel = popupframe::CreateText(popupframe::Text("caravan_or"), kFontConfigBold30,
                                                    engine::TextHAlignment::LEFT, kOrColour);
    if (!skip || !orLabel) return;
    mpSkipButton = skip;
    mpOrLabel = orLabel;
    orLabel->setAnchorPoint(0.5f, 0.5f);
    orLabel->setPosition(middle, kButtonsY);
    mpBackground->addChild(orLabel, 2);
    const float orHalf = WidthOf(orLabel) * 0.5f;
    // The "or" label holds the middle and the buttons are set outwards from it. With a middle of
    // 250, a half label of 15 and widths of 163 and 150, the centres are 250 - 15 - 20 - 81.5 =
    // 133.5 and 250 + 15 + 20 + 75 = 360.
    enter->setPosition(middle - orHalf - kOrGap - WidthOf(enter) * 0.5f, kButtonsY);
    skip->setPosition(middle + orHalf + kOrGap + WidthOf(skip) * 0.5f, kButtonsY);
    mpButtonsMenu->addChild(skip);
    engine::Sprite* badge = Frame("store_badge_ico_01.png");
    badge->setScale(0.85f);
    badge->setPosition(skip->getPositionX() + WidthOf(skip) * 0.5f + 10.f, skip->getPositionY());
    mpBackground->addChild(badge, 3);
    mpBadge = badge;
    engine::Sprite* icon = Frame(mbWagon ? "journey_caravan_skip.png" : "journey_caravan_02_skip.png");
    icon->setPosition(badge->getPosition());
    mpBackground->addChild(icon, 3);
}

void CaravanPopup::CloseCallback() {
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypeCaravan);
}

void CaravanPopup::EnterButtonCallback() {
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypeCaravan);
    sendEvent(new VRNEventEnterCaravanBoardRequest());
}

void CaravanPopup::SkipButtonCallback() {
    Profile* profile = Profile::GetInstance();
    if (!profile || !mpScene) return;
    // A balance equal to the price is enough. When it is too low, the offer for more runes is
    // shown and nothing is charged or sent.
    if (miSkipPrice > profile->GetCurrencyValue(kCurrencyRunes)) {
        mpScene->ShowPopupForMoreCurrency(kCurrencyRunes, kSource);
        return;
    }
    profile->IncreaseRunesBy(-miSkipPrice, kSource);
    // The top bar is updated after the charge, so that it can pick up the new balance.
    if (TopBar* bar = TopBar::spInstance) bar->UpdateParts(kRunesTopBarPart, true);
    // The events take mpChallenge and miSkipPrice from this popup, so they are created before the
    // popup is asked to go. The challenge is finished first, then the obstacle skip is requested.
    sendEvent(new VRNEventForceCaravanChallengeFinish(mpChallenge));
    sendEvent(new VRNEventSkipCaravanObstacleRequest(miSkipPrice));
    mpScene->TryToDestroyPopup(kSRPopupTypeCaravan);
}

void CaravanPopup::HandleShowAnimationFinished() {
    SRPopup::HandleShowAnimationFinished();
    const Profile* profile = Profile::GetInstance();
    // The hint about skipping is tried only at the second caravan and while the profile counts
    // exactly one board entry.
    if (mpCaravanDefinition && mpCaravanDefinition->miID == kSecondCaravan && profile &&
        profile->miCaravanBoardEntries == 1) {
        if (TutorialManager* tutorials = TutorialManager::GetInstance())
            tutorials->tryToPlayTutorial(mpScene, kTutorialKingdomSuggestSkippingSecondObstacle);
    }
}

void CaravanPopup::SetInputEnabled(bool enabled) {
    // Both menus are null until initButtons has created them.
    if (mpCloseMenu) mpCloseMenu->setEnabled(enabled);
    if (mpButtonsMenu) mpButtonsMenu->setEnabled(enabled);
}
