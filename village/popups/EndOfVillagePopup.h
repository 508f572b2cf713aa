#pragma once
// The end-of-village popup (popup type 11). It first asks whether to leave the village; on yes the
// experience bar drains while an influence counter rises to the village's finishing influence, the
// village's tools and then its workers fly into the caravan's wagon while a bubble counts them, and
// a continue button shows. Continue grants the influence and closes the popup as continued; the
// close button at the question cancels (event 227). The resource cash-in is built but the sequence
// does not start it.

#include <vector>

#include "ui/popups/SRPopup.h"

class EntityDefinition;
class ResourceDefinition;
class SRScaleBar;
class SRButton;
class VillageDefinition;

namespace engine {
class AnimationNode;
class Label;
class Menu;
class ProgressTimer;
class Ref;
class Sprite;
}  // namespace engine

/// Lower shop priority first.
bool compareTools(EntityDefinition* a, EntityDefinition* b);

class EndOfVillagePopup : public SRPopup {
public:
    static EndOfVillagePopup* create(SRScene* scene, VillageDefinition* village);

    void ShowPopup(float duration) override;
    void SetInputEnabled(bool enabled) override;
    void HandleShowAnimationFinished() override;
    void update(float dt) override;

    bool init(VillageDefinition* village);
    void InitializeConfirmation();
    void InitializeLeaving(engine::Ref* sender);
    void CloseButtonClickedCallback();
    void ContinueButtonClickedCallback(engine::Ref* sender);

    void PlayXpConversionAnimation();
    void PlayToolsAnimation();
    void FadeInFadeOutCounter();
    void PlayWorkersToWagonAnimation();
    void PlayButtonAnimation();
    void IncreaseToolsCountCallback();
    void IncreaseWorkersCountCallback();
    void UpdateWorkersCountLabel(float count);
    void UpdateBonusCashLabel();

    void PreprocessTools();
    void PreprocessWorkers();
    void PreprocessResources();

    engine::Node* CreateConvertibleNode(const std::string& pictureName, int count);
    engine::Node* CreateToolNode(EntityDefinition* tool);
    engine::Node* CreateResourceNode(ResourceDefinition* resource);

    void PlayResourceConversionAnimation();
    void CashInSingleResourceCallback(engine::Node* node, ResourceDefinition* resource);
    void ToolSoundCallback();

    /// Closed with its continue button; its screen reads it as the popup closes.
    bool WasContinued() const { return mbContinued; }
    /// The yes button was pressed: the back key leaves the popup alone from then on.
    bool IsLeaving() const { return mbLeavingStarted; }

    int miWorkerIconsShown = 0;
    float mfWorkersShown = 0.f;
    float mfWorkersPerIcon = 0.f;
    float mfWorkersTotal = 0.f;
    float mfToolsShown = 0.f;
    float mfResourcePitchStep = 0.f;
    float mfResourcePitch = 1.f;
    float mfWorkerPitchStep = 0.f;
    float mfWorkerPitch = 1.f;
    float mfInfluenceTarget = 0.f;
    float mfInfluence = 0.f;
    float mfInfluenceRate = 0.f;
    float mfInfoBarTop = 0.f;
    float mfToolPitch = 1.f;
    float mfToolPitchStep = 0.f;
    bool mbLeavingStarted = false;
    bool mbContinued = false;
    engine::Menu* mpMenu = nullptr;
    SRButton* mpCloseButton = nullptr;
    engine::Node* mpFrame = nullptr;
    engine::Node* mpBackground = nullptr;
    engine::AnimationNode* mpRibbonAnimationRight = nullptr;
    engine::AnimationNode* mpRibbonAnimationLeft = nullptr;
    VillageDefinition* mpVillageDefinition = nullptr;
    engine::Label* mpTextLabel = nullptr;
    engine::Label* mpInfluenceLabel = nullptr;
    engine::Label* mpSubtitleLabel = nullptr;
    engine::Label* mpCounterLabel = nullptr;
    engine::Sprite* mpInfluenceIcon = nullptr;
    SRScaleBar* mpInfoBar = nullptr;
    engine::Sprite* mpWagonIcon = nullptr;
    SRScaleBar* mpCounterBubble = nullptr;
    SRButton* mpContinueButton = nullptr;
    engine::Sprite* mpXPBarBackground = nullptr;
    engine::ProgressTimer* mpXPBar = nullptr;
    std::vector<ResourceDefinition*> mvResources;
    std::vector<EntityDefinition*> mvTools;
    std::vector<int> mvWorkerIcons;

    static constexpr int kSoundLeaving = 75;
    static constexpr int kSoundInfluenceCount = 84;
    static constexpr int kSoundCountEnd = 21;
    static constexpr int kSoundTick = 78;
    static constexpr int kSoundCashIn = 77;
    static constexpr int kMaxWorkerIcons = 20;

private:
    explicit EndOfVillagePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEndOfVillage) {}
    void BumpWagonAndBubble(float delay, void (EndOfVillagePopup::*tick)());
    bool CaravanMayLeave() const;
};
