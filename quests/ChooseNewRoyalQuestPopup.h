#pragma once
// The choice of a new royal quest (popup type 33): one RoyalQuestCellSmall per quest offered now,
// the first offer on top, all as wide as the widest, under the title "sq_new_quest_h". Opened with
// no offers rolled it rolls them and saves; with offers it shows the same ones (a started quest
// rerolls them). A rolled definition without a goal challenge is left out with a log line. The close
// button asks the scene to destroy the popup; a price button's request goes to the quests screen.

#include <vector>

#include "ui/popups/SRPopup.h"

class RoyalQuestCellSmall;
class SRGUIBackground;
class SRScale9Node;

namespace engine {
class Label;
class Menu;
}  // namespace engine

class ChooseNewRoyalQuestPopup : public SRPopup {
public:
    static constexpr float kCellGap = 5.f;
    static const engine::Color3B kTitleColor;

    static ChooseNewRoyalQuestPopup* create(SRScene* scene);

    bool init() override;
    void SetInputEnabled(bool enabled) override;

    /// Top to bottom: the offers in roll order.
    const std::vector<RoyalQuestCellSmall*>& GetCells() const { return mvCells; }
    engine::Menu* GetMenu() const { return mpMenu; }
    engine::Node* GetCellsContainer() const { return mpContainer; }
    SRGUIBackground* GetPanel() const { return mpPanel; }
    SRScale9Node* GetFrame() const { return mpFrame; }
    engine::Label* GetTitle() const { return mpTitle; }

private:
    explicit ChooseNewRoyalQuestPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeChooseNewRoyalQuest) {}

    engine::Menu* mpMenu = nullptr;
    /// Not owned: the node tree holds them.
    std::vector<RoyalQuestCellSmall*> mvCells;
    engine::Node* mpContainer = nullptr;
    SRGUIBackground* mpPanel = nullptr;
    SRScale9Node* mpFrame = nullptr;
    engine::Label* mpTitle = nullptr;
};
