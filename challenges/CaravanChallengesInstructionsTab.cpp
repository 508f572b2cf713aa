/*
 * Lays out the almanac page of a waiting caravan and sells the skip of its challenge. Init takes
 * the first active challenge and builds downwards: caption, road picture, then the button, with
 * each step passing its lower edge to the next. The price is fixed while the page is built and is
 * the amount later charged. A press takes the runes and then sends two events, the first of which
 * makes the caravan's challenge manager finish the challenge. With no active challenge, init stops
 * early and there is neither price nor button.
 */
#include "challenges/CaravanChallengesInstructionsTab.h"

#include <cmath>

#include "almanac/Almanac.h"
#include "challenges/ChallengeManager.h"
#include "challenges/HeroldInstructions.h"
#include "challenges/NoChallengesTextField.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/CaravanDefinition.h"
#include "data/ChallengeDefinition.h"
#include "data/CurrencyType.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "kingdom/CaravanEvents.h"
#include "kingdom/CaravanPopup.h"
#include "menus/TopBar.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/popups/PopupFrame.h"

namespace {
constexpr ChallengeMode kCaravanMode = 3;
const engine::Color3B kTextColour(97, 62, 34);
const engine::Color3B kPaleCaption(183, 167, 152);
constexpr float kCaptionGap = 11.f;
constexpr float kButtonY = 73.f;
constexpr float kOverlap = 22.f;
constexpr float kDotsLength = 42.f;
constexpr float kDotsGap = 4.f;
constexpr const char* kSource = "almanac caravan challenges";

// The content size leaves out the node's own scale, so it is multiplied in; the badge below is
// scaled to 0.85 and relies on this.
float Width(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }
float Height(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

engine::Sprite* AddSprite(engine::Node* parent, const char* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite) parent->addChild(sprite, 2);
    return sprite;
}
}  // namespace

CaravanChallengesInstructionsTab* CaravanChallengesInstructionsTab::create(const CaravanDefinition* caravan,
                                                                           float width, float height) {
    auto* tab = new CaravanChallengesInstructionsTab(caravan);
    if (!tab->init(width, height)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// The price falls with progress and is rounded up: at 1 of 4 with a full price of 25, 0.75 x 25 =
// 18.75 costs 19. Rounding up keeps an unfinished challenge from becoming free through rounding.
// The first test also prevents a division by zero.
int CaravanChallengesInstructionsTab::SkipPriceFor(const ChallengeDefinition* challenge, int fullPrice) {
    if (!challenge || challenge->miObjectiveCount <= 0) return 0;
    const float left =
        1.f - static_cast<float>(challenge->miCurrentCount) / static_cast<float>(challenge->miObjectiveCount);
    if (left <= 0.f) return 0;
    return static_cast<int>(std::ceil(left * static_cast<float>(fullPrice)));
}

bool CaravanChallengesInstructionsTab::init(float width, float height) {
    RegisterEvents();
    if (!mpCaravan) return false;
    mSize = engine::Size(width, height);
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    // The manager's own list.
    const std::vector<ChallengeDefinition*>* active =
        challenges ? challenges->GetActiveChallenges(kCaravanMode, -1) : nullptr;
    if (!active || active->empty()) {
        // Only the plain node is initialised here, without the herald and text of InstructionsTab.
        // mpChallenge stays null and miSkipPrice 0, which SkipButtonCallback takes as nothing to
        // sell.
        if (!engine::Node::init()) return false;
        CreateNoMoreChallenges();
        return true;
    }
    // The active list follows the order of registration, so this is the tier's first challenge.
    // Price and skip refer to it alone, even if the tier has more.
    mpChallenge = active->front();
    if (!InstructionsTab::init(popupframe::Text(mpCaravan->msInstructionsKey), width, height)) return false;

    // Half the height is subtracted because the herald's position is taken as its centre. Without
    // a herald, the space reserved for the title takes its place.
    const float heraldBottom =
        mpHerald ? mpHerald->getPositionY() - mpHerald->getContentSize().height / 2.f : height - kTitleDrop;
    float captionY = heraldBottom - kCaptionGap;
    if (engine::Label* caption = popupframe::CreateText(popupframe::Text("alm_caravan"), kFontConfigRegular20,
                                                        engine::TextHAlignment::CENTER, kTextColour, 300)) {
        caption->setAnchorPoint(0.5f, 1.f);
        caption->setPosition(width / 2.f, captionY);
        addChild(caption, 2);
        captionY = caption->getPositionY();
    }
    // Starts at the caption's height, so the button still gets a usable position when a picture is
    // missing and AddRoadPicture returns early.
    float obstacleBottom = captionY;
    AddRoadPicture(captionY, &obstacleBottom);
    miSkipPrice = SkipPriceFor(mpChallenge, mpCaravan->miSkipPrice);
    if (miSkipPrice > 0) AddSkipButton(obstacleBottom);
    return true;
}

// Stacks the pictures downwards from captionY by their centres. With captionY 300, a caravan 40
// high is centred at 300 - 62 - 20 = 218, and an obstacle 20 high at 218 - 20 - 4 - 10 = 184,
// which makes *obstacleBottom 174. Without the obstacle's picture the value is left as it was.
void CaravanChallengesInstructionsTab::AddRoadPicture(float captionY, float* obstacleBottom) {
    const float middle = mSize.width / 2.f;
    engine::Sprite* caravan = AddSprite(this, "journey_caravan_tooltip.png");
    if (!caravan) return;
    caravan->setPosition(middle, captionY - 62.f - Height(caravan) / 2.f);
    if (engine::Sprite* arrow = AddSprite(this, "travel_caravan_arrow.png"))
        arrow->setPosition(caravan->getPositionX() + Width(caravan) / 2.f + 3.f + Width(arrow) / 2.f,
                           caravan->getPositionY() + Height(caravan) / 2.f - 26.f);
    engine::Sprite* obstacle = AddSprite(this, "journey_dot_obstacle.png");
    if (!obstacle) return;
    obstacle->setPosition(middle, caravan->getPositionY() - Height(caravan) / 2.f - 4.f - Height(obstacle) / 2.f);
    *obstacleBottom = obstacle->getPositionY() - Height(obstacle) / 2.f;
    const float half = Width(obstacle) / 2.f;
    for (bool passed : {true, false}) {
        engine::Node* dots = CaravanPopup::CreateSmallDotsNode(kDotsLength, kDotsGap, passed);
        if (!dots) continue;
        // Mirrors the two rows of dots about the obstacle, passed ones to the left. An obstacle 20
        // wide and dots 42 wide give 10 + 4 + 21 = 35 to either side.
        const float reach = half + kDotsGap + Width(dots) / 2.f;
        dots->setPosition(obstacle->getPositionX() + (passed ? -reach : reach), obstacle->getPositionY());
        addChild(dots, 2);
    }
}

void CaravanChallengesInstructionsTab::AddSkipButton(float obstacleBottom) {
    const float middle = mSize.width / 2.f;
    if (engine::Label* orLabel = popupframe::CreateText(popupframe::Text("caravan_or"), kFontConfigBold24,
                                                        engine::TextHAlignment::CENTER, kTextColour)) {
        orLabel->setPosition(middle, obstacleBottom - 34.f);
        addChild(orLabel, 2);
    }
    // The content is created twice because the button takes two content nodes and a node can have
    // only one parent.
    mpSkipButton = SRButton::create(
        kButtonBGColor1, GUINodes::CreateBigPrizeContent(miSkipPrice, kCurrencyRunes),
        GUINodes::CreateBigPrizeContent(miSkipPrice, kCurrencyRunes), [this](engine::Ref*) { SkipButtonCallback(); },
        0.f);
    if (!mpSkipButton) return;
    // The content's width and the margins on both sides.
    engine::Node* badgeNode = engine::Node::create();
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("store_badge_ico_01.png");
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("journey_caravan_skip.png");
    if (badge) {
        badge->setScale(0.85f);
        badgeNode->setContentSize(engine::Size(Width(badge), Height(badge)));
    }
    const engine::Size badgeSize = badgeNode->getContentSize();
    for (engine::Sprite* sprite : {badge, icon}) {
        if (!sprite) continue;
        sprite->setPosition(badgeSize.width / 2.f, badgeSize.height / 2.f);
        badgeNode->addChild(sprite, 3);
    }
    badgeNode->setAnchorPoint(0.5f, 0.5f);
    addChild(badgeNode, 2);
    const float buttonWidth = Width(mpSkipButton);
    // Half the width of button and badge together, less their overlap, so the pair is centred as
    // one. With a badge of 60, a button of 180 and a middle of 150, v is 109: the button covers 41
    // to 221 and the badge 199 to 259, sharing 22.
    const float v = (badgeSize.width + buttonWidth - kOverlap) / 2.f;
    mpSkipButton->setPosition(middle - v + buttonWidth / 2.f, kButtonY);
    badgeNode->setPosition(v + middle - badgeSize.width / 2.f, kButtonY);
    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(0.f, 0.f);
    menu->setPosition(0.f, 0.f);
    // The menu lies below the badge's layer, so the badge is drawn over the button's edge. Its
    // zero origin lets the button use the page's coordinates.
    addChild(menu, 1);
    menu->addChild(mpSkipButton, 2);
}

void CaravanChallengesInstructionsTab::CreateNoMoreChallenges() {
    if (NoChallengesTextField* field = NoChallengesTextField::create(engine::Size(300.f, 90.f))) {
        field->setAnchorPoint(0.5f, 1.f);
        field->setPosition(13.f, 309.f);
        addChild(field);
    }
    if (engine::Label* caption = popupframe::CreateText(popupframe::Text("info_missions_t2"), kFontConfigRegular20,
                                                        engine::TextHAlignment::LEFT, kPaleCaption)) {
        caption->setAnchorPoint(0.5f, 0.f);
        caption->setPosition(13.f, 1.f);
        addChild(caption);
    }
}

void CaravanChallengesInstructionsTab::SkipButtonCallback() {
    // The book hangs off its scene's popup parent, which a scene may move to a layer of its own.
    auto* book = dynamic_cast<Almanac*>(getParent());
    SRScene* scene = book ? SRScene::GetRunningSRScene() : nullptr;
    Profile* profile = Profile::GetInstance();
    if (mbSkipped || !scene || !profile || miSkipPrice <= 0) return;
    // Too few runes only opens the offer for more. mbSkipped is still false at this point, so the
    // button works again once there are enough.
    if (profile->GetCurrencyValue(kCurrencyRunes) < miSkipPrice) {
        scene->ShowPopupForMoreCurrency(kCurrencyRunes, kSource);
        return;
    }
    // Set before the popup closes and the runes go, so that a repeated press cannot charge twice.
    mbSkipped = true;
    if (mpSkipButton) mpSkipButton->setEnabled(false);
    // Closing the book may let this page go: nothing of it is touched after.
    const int price = miSkipPrice;
    ChallengeDefinition* challenge = mpChallenge;
    scene->TryToDestroyPopup(kSRPopupTypeAlmanac);
    // The charge is saved with the caravan's document, which its manager writes at once.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // The transaction spans the charge and both events, so the profile with fewer runes and the
    // finished challenge belong to one stored step. The price is charged first, and the challenge
    // is finished before the obstacle's removal is requested.
    if (store) store->startTransaction();
    profile->IncreaseRunesBy(-price, kSource);
    profile->SaveProfile();
    if (TopBar* bar = TopBar::spInstance) bar->UpdateParts(kTopBarPartRunes, true);
    sendEvent(new VRNEventForceCaravanChallengeFinish(challenge));
    sendEvent(new VRNEventSkipCaravanObstacleRequest(price));
    if (store) store->finishTransaction();
}
