/*
 * Builds one offer panel of fixed height and turns a tap on its price button into an event. init
 * makes the goal, the reward and the button first, measures them, and only then derives the panel
 * width and adds the two sides. mfWidth is the shared state, so it must be set before PlaceSides
 * runs, both in init and in SetWidth. The balance is compared with the price here but nothing is
 * deducted.
 */
#include "quests/RoyalQuestCellSmall.h"

#include <algorithm>
#include <cstdio>

#include "challenges/ChallengeCell.h"
#include "challenges/ChallengeRepresentationNode.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SceneEvents.h"
#include "data/ChallengeDefinition.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "modes/scene/BoardSceneEvents.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestDefinition.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"

namespace {
constexpr const char* kTag = "RoyalQuestCellSmall";
}

// A cell whose init failed is deleted directly because it has not been given to the autorelease
// pool yet; doing both would release it twice.
RoyalQuestCellSmall* RoyalQuestCellSmall::create(RoyalQuestDefinition* definition) {
    auto* cell = new RoyalQuestCellSmall();
    if (!cell->init(definition)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool RoyalQuestCellSmall::init(RoyalQuestDefinition* definition) {
    if (!engine::Node::init()) return false;
    if (!definition || !definition->mpGoalChallenge) {
        ENGINE_ERROR(kTag, "royal quest %d has no goal challenge; no offer", definition ? definition->miID : -1);
        return false;
    }
    mpDefinition = definition;
    ChallengeDefinition* goal = definition->mpGoalChallenge;

    mpGoalNode = ChallengeRepresentationNode::create(goal, kGoalWidth, -1, false);
    if (!mpGoalNode) {
        ENGINE_ERROR(kTag, "royal quest %d: its goal %d cannot be shown; no offer", definition->miID, goal->miID);
        return false;
    }
    mpGoalNode->setAnchorPoint(0.5f, 0.5f);

    engine::Node* reward = ChallengeCell::GetRewardNode(goal, true, 1.f);
    reward->setAnchorPoint(0.5f, 0.5f);

    char price[16];
    std::snprintf(price, sizeof price, "%i", definition->miPrice);
    const std::string icon = SRButton::GetIconForCurrency(definition->meCurrencyType);
    mpPriceButton = SRButton::create(
        SRButton::GetButtonColorForCurrency(definition->meCurrencyType), icon.c_str(), price,
        [this](engine::Ref*) { FireStartQuestCallback(); }, 0.f);
    if (!mpPriceButton) return false;

    const engine::Size rewardSize = reward->getContentSize();
    const engine::Size buttonSize = mpPriceButton->getContentSize();
    const engine::Size containerSize(rewardSize.width + kRewardButtonGap + buttonSize.width,
                                     std::max(rewardSize.height, buttonSize.height));
    mpRightContainer = engine::Node::create();
    mpRightContainer->setContentSize(containerSize);
    mpRightContainer->setAnchorPoint(0.5f, 0.5f);
    reward->setPosition(rewardSize.width / 2.f, containerSize.height / 2.f);
    mpRightContainer->addChild(reward);
    // The menu has the container's size and sits at its origin, so the button inside it can be
    // placed in container coordinates, flush with the right edge.
    mpMenu = engine::Menu::create();
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    mpMenu->setContentSize(containerSize);
    mpPriceButton->setAnchorPoint(0.5f, 0.5f);
    mpPriceButton->setPosition(containerSize.width - buttonSize.width / 2.f, containerSize.height / 2.f);
    mpMenu->addChild(mpPriceButton);
    mpRightContainer->addChild(mpMenu, 1);

    // The panel fits its content exactly. With a goal 330 wide, a reward of 100 and a button of
    // 120, the container is 100 + 20 + 120 = 240 and the panel 330 + 240 + 24 + 21 = 615.
    mfWidth = mpGoalNode->getContentSize().width + containerSize.width + 2.f * kEdgeGap + kMiddleGap;
    mpBackground = SRScale9Node::create("tile_border_03.png", "tile_border_04.png", "", engine::Size(mfWidth, kHeight));
    if (!mpBackground) return false;
    mpBackground->setAnchorPoint(0.f, 0.f);
    mpBackground->setPosition(0.f, 0.f);
    addChild(mpBackground);
    setContentSize(engine::Size(mfWidth, kHeight));
    addChild(mpGoalNode, 1);
    addChild(mpRightContainer, 1);
    PlaceSides();
    return true;
}

// Both nodes are anchored at their centres, hence the half widths. At width 615 a 330-wide goal is
// centred at 177 and a 240-wide container at 483, which leaves 21 between them; at 700 the
// container moves to 568 and the gap grows to 106.
void RoyalQuestCellSmall::PlaceSides() {
    const float middle = kHeight / 2.f;
    mpGoalNode->setPosition(kEdgeGap + mpGoalNode->getContentSize().width / 2.f, middle);
    mpRightContainer->setPosition(mfWidth - kEdgeGap - mpRightContainer->getContentSize().width / 2.f, middle);
}

void RoyalQuestCellSmall::SetWidth(float width) {
    if (width == mfWidth) return;
    mfWidth = width;
    mpBackground->SetSize(engine::Size(width, kHeight));
    setContentSize(engine::Size(width, kHeight));
    PlaceSides();
}

// Switches the menu and leaves the price button's own enabled flag alone, which
// FireStartQuestCallback clears once a start has been requested.
void RoyalQuestCellSmall::SetInputEnabled(bool enabled) {
    if (mpMenu) mpMenu->setEnabled(enabled);
}

void RoyalQuestCellSmall::FireStartQuestCallback() {
    if (!mpDefinition) return;
    const Profile* profile = Profile::GetInstance();
    const int balance = profile ? profile->GetCurrencyValue(mpDefinition->meCurrencyType) : 0;
    // A missing profile counts as a balance of 0. A balance equal to the price is enough: at a
    // price of 50, 50 starts the quest and 49 asks for currency.
    if (balance < mpDefinition->miPrice) {
        sendEvent(new VRNEventShowPopupForCurrency(mpDefinition->meCurrencyType, kCurrencySource));
        return;
    }
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(kStartQuestSound));
    // The request goes once: the quests screen charges when the server answers.
    if (mpPriceButton) mpPriceButton->setEnabled(false);
    sendEvent(new VRNEventStartNewRoyalQuest(mpDefinition->miID));
}
