/*
 * Builds the instructions page of a finished village. Its init counts the village's active endless
 * challenges once, and that count picks the shape of the page. Above zero, the description text of
 * the village's preset, if it has one, goes to the base tab's init and nothing is added. At zero
 * the base gets an empty text, and a panel fitted around a message is added on top.
 */
#include "challenges/EndlessChallengesInstructionsTab.h"

#include "challenges/ChallengeManager.h"
#include "engine/scene/Label.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr ChallengeMode kEndlessMode = 2;
const engine::Color3B kTextColour(97, 62, 34);
constexpr float kPanelPadding = 15.f;
// The panel's frame is 14 wide: the text keeps clear of it.
constexpr float kTextInset = 17.f;
constexpr float kPanelDrop = 69.f;
}  // namespace

EndlessChallengesInstructionsTab* EndlessChallengesInstructionsTab::create(VillageDefinition* village, float width,
                                                                           float height) {
    auto* tab = new EndlessChallengesInstructionsTab();
    if (!tab->init(village, width, height)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

bool EndlessChallengesInstructionsTab::init(VillageDefinition* village, float width, float height) {
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    // The count is also 0 without a village or a manager, so such a page shows the finished panel
    // instead of failing.
    const int count =
        village && challenges ? challenges->GetActiveChallengesCount(kEndlessMode, village->GetVillageID()) : 0;
    std::string text;
    const EndlessDataCollection* preset = village ? village->mpEndlessPreset : nullptr;
    if (count > 0 && preset && preset->mpHeader && !preset->mpHeader->msDescriptionKey.empty())
        text = popupframe::Text(preset->mpHeader->msDescriptionKey);
    if (!InstructionsTab::init(text, width, height)) return false;
    if (count > 0) return true;
    engine::Label* label = popupframe::CreateText(popupframe::Text("alm_finished_text"), kFontConfigRegular18,
                                                  engine::TextHAlignment::LEFT, kTextColour, 260);
    if (!label) return true;
    const engine::Size labelSize = label->getContentSize();
    // The panel is sized from the measured text: a label of 260 by 40 gives 260 + 2 * 17 = 294 by
    // 40 + 2 * 15 = 70, and the label's top left corner then goes to (17, 55) inside it.
    const engine::Size panelSize(labelSize.width + 2.f * kTextInset, labelSize.height + 2.f * kPanelPadding);
    SRScale9Node* panel = SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png", panelSize);
    if (!panel) return true;
    panel->setAnchorPoint(0.f, 1.f);
    panel->setPosition(kPanelPadding, height - kPanelDrop);
    label->setAnchorPoint(0.f, 1.f);
    label->setPosition(kTextInset, panelSize.height - kPanelPadding);
    panel->addChild(label, 1);
    addChild(panel);
    mpFinishedPanel = panel;
    return true;
}
