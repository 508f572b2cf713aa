/*
 * Shows the royal quests the player can start next as a column of small cells inside a framed
 * panel. Initialisation fetches the rolled offers, rolling new ones if there are none, then builds
 * from the inside out: the cells fix the container size, which fixes the panel, which fixes the
 * frame and the popup. Input switching later reaches the menu and the cells kept from that pass.
 */
#include "quests/ChooseNewRoyalQuestPopup.h"

#include <algorithm>

#include "challenges/ChallengeManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "quests/RoyalQuestCellSmall.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestsManager.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

const engine::Color3B ChooseNewRoyalQuestPopup::kTitleColor(243, 231, 217);

namespace {
constexpr const char* kTag = "ChooseNewRoyalQuestPopup";
/// The standard panel around the offers: 8 at the sides and below, 67 above for the title row.
constexpr float kPanelSide = 8.f;
constexpr float kPanelTop = 67.f;
/// The popup frame around the standard panel.
constexpr float kFrameInset = 13.f;
}  // namespace

ChooseNewRoyalQuestPopup* ChooseNewRoyalQuestPopup::create(SRScene* scene) {
    auto* popup = new ChooseNewRoyalQuestPopup(scene);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool ChooseNewRoyalQuestPopup::init() {
    if (!SRPopup::init()) return false;
    ChallengeManager* hub = ChallengeManager::GetInstance();
    std::vector<RoyalQuestDefinition*> rolled =
        hub ? hub->GetRolledQuestsToBeStarted() : std::vector<RoyalQuestDefinition*>();
    // Existing offers are shown again as they are; a new roll happens only when the list is empty,
    // and it is saved before it is displayed. Without a manager the list stays empty and the popup
    // is still built.
    if (hub && rolled.empty()) {
        hub->RerollQuestsToBeStarted(RoyalQuestsManager::MAX_QUESTS_TO_BE_STARTED);
        hub->SaveRoyalQuests();
        rolled = hub->GetRolledQuestsToBeStarted();
    }

    // Stacked from the bottom, so the first offer ends on top.
    mpContainer = engine::Node::create();
    std::vector<RoyalQuestCellSmall*> bottomUp;
    float height = 0.f;
    float width = 0.f;
    // Walks the offers backwards because y grows upwards: for A, B, C the cell of C is placed at
    // height 0 and A ends highest.
    for (auto it = rolled.rbegin(); it != rolled.rend(); ++it) {
        RoyalQuestDefinition* definition = *it;
        if (!definition->mpGoalChallenge) {
            ENGINE_WARN(kTag, "royal quest %d has no goal challenge; left out of the offers", definition->miID);
            continue;
        }
        RoyalQuestCellSmall* cell = RoyalQuestCellSmall::create(definition);
        if (!cell) continue;
        // The gap goes in only before a second or later cell, so skipped offers leave no hole and
        // the column has no gap at its edges.
        if (!bottomUp.empty()) height += kCellGap;
        cell->setAnchorPoint(0.f, 0.f);
        cell->setPosition(0.f, height);
        height += cell->getContentSize().height;
        width = std::max(width, cell->getContentSize().width);
        mpContainer->addChild(cell);
        bottomUp.push_back(cell);
    }
    mpContainer->setContentSize(engine::Size(width, height));
    // Has to wait for the loop to end, since the widest cell is not known earlier. The list is
    // then stored reversed, which puts the cells back in the order of the offers.
    for (RoyalQuestCellSmall* cell : bottomUp) cell->SetWidth(width);
    mvCells.assign(bottomUp.rbegin(), bottomUp.rend());

    // A column of 300 by 200 gives a panel of 316 by 275 and, with 13 on each side, a frame of 342
    // by 301.
    const engine::Size panelSize(width + 2.f * kPanelSide, height + kPanelSide + kPanelTop);
    mpPanel = SRGUIBackground::create(panelSize, true);
    mpFrame = popupframe::CreateFrame(
        engine::Size(panelSize.width + 2.f * kFrameInset, panelSize.height + 2.f * kFrameInset));
    if (!mpPanel || !mpFrame) return false;
    mpFrame->setAnchorPoint(0.f, 0.f);
    mpFrame->setPosition(0.f, 0.f);
    addChild(mpFrame);
    setContentSize(mpFrame->getContentSize());
    mpPanel->setAnchorPoint(0.f, 0.f);
    mpPanel->setPosition(kFrameInset, kFrameInset);
    mpFrame->addChild(mpPanel, 1);

    mpTitle = popupframe::CreateText(popupframe::Text("sq_new_quest_h"), kFontConfigBold30,
                                     engine::TextHAlignment::CENTER, kTitleColor);
    // The title is optional, unlike the panel, frame, menu and close button, whose absence makes
    // init fail.
    if (mpTitle) {
        const SRScaleBar* top = mpPanel->GetTopRow();
        const engine::Size topSize = top->getContentSize();
        mpTitle->setAnchorPoint(0.5f, 0.5f);
        mpTitle->setPosition(top->getPosition() + engine::Vec2(topSize.width / 2.f, topSize.height / 2.f));
        mpPanel->addChild(mpTitle, 2);
    }

    mpContainer->setAnchorPoint(0.f, 0.f);
    mpContainer->setPosition(kPanelSide, kPanelSide);
    mpPanel->addChild(mpContainer, 1);

    mpMenu = engine::Menu::create();
    SRButton* close = CreateStandardCloseButton();
    if (!mpMenu || !close) return false;
    close->SetCallback([this](engine::Ref*) { SelfDestroy(); });
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    mpMenu->addChild(close);
    mpFrame->addChild(mpMenu, 2);
    return true;
}

// The menu is tested because it stays unset until the end of init; the cell list is simply empty
// before it is filled.
void ChooseNewRoyalQuestPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    if (mpMenu) mpMenu->setEnabled(enabled);
    for (RoyalQuestCellSmall* cell : mvCells) cell->SetInputEnabled(enabled);
}
