#pragma once
// The level-up popup (popup type 6): the panel springs open under a ribbon, LEVEL and the new level
// drop in letter by letter, the level's reward shows below, a glow turns behind and particles burst
// around it until the player continues. The reward was credited when the level was reached; the
// popup only shows it.

#include <string>
#include <vector>

#include "core/events/VRNEvent.h"
#include "ui/popups/SRPopup.h"

class SRScale9Node;
class VillageDefinition;

namespace engine {
class AnimationNode;
class Label;
class Menu;
}  // namespace engine

/// Sent with the level shown when the player continues.
class VRNEventPlayerLeveledUp : public VRNEvent {
public:
    explicit VRNEventPlayerLeveledUp(int level);
};

class LevelUpPopup : public SRPopup {
public:
    static constexpr float kShowFinishedAt = 0.83f;
    static constexpr float kLetterDelay = 0.15f;
    static constexpr float kLetterStep = 0.03f;
    static constexpr float kNumberGap = 20.f;

    static LevelUpPopup* create(SRScene* scene, VillageDefinition* village);
    ~LevelUpPopup() override;

    void ShowPopup(float duration) override;
    void SetInputEnabled(bool enabled) override;
    void HandleShowAnimationFinished() override;

    void ContinueButtonClickedCallback(engine::Ref* sender);
    void PlaySmallRibbonAnimations(engine::Node* node);
    engine::Node* CreateSingleLetter(const std::string& text);
    void SpawnNextParticle();

    const std::vector<engine::Node*>& GetLetters() const { return mvLetters; }
    engine::Node* GetTitle() const { return mpTitle; }
    engine::Node* GetRewardRow() const { return mpRewardRow; }
    engine::Label* GetRewardAmount() const { return mpRewardAmount; }
    engine::Node* GetRewardIcon() const { return mpRewardIcon; }
    engine::Node* GetContinueButton() const { return mpContinueButton; }
    engine::Node* GetGlow() const { return mpGlow; }
    SRScale9Node* GetPanel() const { return mpPanel; }
    engine::Menu* GetMenu() const { return mpMenu; }
    engine::AnimationNode* GetRightRibbon() const { return mpRightRibbon; }
    engine::AnimationNode* GetLeftRibbon() const { return mpLeftRibbon; }
    VillageDefinition* GetVillage() const { return mpVillage; }

private:
    explicit LevelUpPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLevelUp) {}
    bool init(VillageDefinition* village);

    engine::Menu* mpMenu = nullptr;
    SRScale9Node* mpPanel = nullptr;
    engine::AnimationNode* mpRightRibbon = nullptr;
    engine::AnimationNode* mpLeftRibbon = nullptr;
    std::vector<engine::Node*> mvLetters;
    VillageDefinition* mpVillage = nullptr;

    engine::Node* mpTitle = nullptr;
    engine::Node* mpRewardRow = nullptr;
    engine::Label* mpRewardAmount = nullptr;
    engine::Node* mpRewardIcon = nullptr;
    engine::Node* mpContinueButton = nullptr;
    engine::Node* mpGlow = nullptr;
    bool mbContinued = false;
};
