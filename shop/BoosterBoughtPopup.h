#pragma once
// The booster-bought popup (popup type 37): the booster opens, the bought tools pop out of its
// middle and land in a row with their counts; a tap then sends them to the bottom bar's tools
// button (a tools booster) or closes the popup (an in-app pack). It only shows what was bought:
// the village or the profile credits it.

#include <string>
#include <utility>
#include <vector>

#include "ui/popups/SRPopup.h"

namespace engine {
class AnimationNode;
class Node;
}  // namespace engine

class InAppDefinition;

class BoosterBoughtPopup : public SRPopup {
public:
    enum Stage : int { kStageCreated = 0, kStagePlaying = 1, kStageDropped = 2, kStageCollecting = 3 };

    static constexpr float kDropDelay = 2.5f;
    static constexpr float kSlotWidth = 205.f;
    static constexpr float kToolDelay = 0.05f;
    static constexpr float kLandTime = 1.12f;
    static constexpr float kCollectDelay = 0.08f;
    static constexpr float kCollectTime = 0.4f;
    static constexpr int kIconTag = 124;
    static constexpr const char* kAnimationFile = "Animations/UI_booster_popup.sam";

    /// The tools of a tools booster; an unknown id is logged and shows none.
    static BoosterBoughtPopup* create(SRScene* scene, int toolsBoosterId);
    /// The tools of an in-app pack.
    static BoosterBoughtPopup* create(SRScene* scene, InAppDefinition* inApp);

    bool init() override;
    void ShowPopup(float duration) override;
    void HidePopup(float duration, bool destroy) override;
    void SetInputEnabled(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void StartPlayingAnimation();
    void DropTools();
    engine::Node* CreateIconBackground();
    void CollectTools();
    void DestroyThisPopupInNextFrame();

    /// Icon frame and count of each tool shown, in the booster's or the pack's order.
    std::vector<std::pair<std::string, int>> GetToolsToShow() const;

    int GetStage() const { return miStage; }
    const std::vector<engine::Node*>& GetToolNodes() const { return mvToolNodes; }
    const std::vector<engine::Node*>& GetIconBackgrounds() const { return mvIconBackgrounds; }
    engine::AnimationNode* GetAnimation() const { return mpAnimation; }

private:
    BoosterBoughtPopup(SRScene* scene, int toolsBoosterId, InAppDefinition* inApp);
    static BoosterBoughtPopup* Build(BoosterBoughtPopup* popup);

    int miToolsBoosterId;
    InAppDefinition* mpInApp;
    engine::AnimationNode* mpAnimation = nullptr;
    std::vector<engine::Node*> mvToolNodes;
    std::vector<engine::Node*> mvIconBackgrounds;
    int miStage = kStageCreated;
};
