#pragma once
// The challenge summary (popup type 36) that closes a caravan or royal-quest board instead of the
// board-finished popup: the challenge's task icon with its progress against the objective, and a
// completion level (0, 10, 20 or 100) that picks the status text, the sound, the small ribbons and
// the bursts of particles. Its one button closes it.

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class ChallengeDefinition;
class SRScale9Node;
namespace engine {
class AnimationNode;
class Label;
class Menu;
class Node;
class Ref;
}  // namespace engine

class ChallengeSummaryPopupData : public PopupData {
public:
    ChallengeSummaryPopupData(ChallengeDefinition* challenge, bool royalQuest)
        : mpChallenge(challenge), mbRoyalQuest(royalQuest) {}
    ChallengeDefinition* mpChallenge;
    bool mbRoyalQuest;
};

class ChallengeSummaryPopup : public SRPopup {
public:
    /// Null without a challenge.
    static ChallengeSummaryPopup* create(SRScene* scene, ChallengeDefinition* challenge, bool royalQuest);
    bool init(ChallengeDefinition* challenge, bool royalQuest);

    /// A challenge is 100 once its count reaches the objective (an objective of 0 counts as
    /// reached), else 0; a royal quest is 10 up to 10 %, 20 up to 20 %, 100 above.
    static int CompletionLevel(int current, int objective, bool royalQuest);
    /// Stores the level of the stored counts and flag.
    void CalculateCompletionLevel();
    void ContinueButtonClickedCallback(engine::Ref* sender);

    void ShowPopup(float duration) override;
    void SetInputEnabled(bool enabled) override;
    void HandleShowAnimationFinished() override { SRPopup::HandleShowAnimationFinished(); }
    void PlaySmallRibbonAnimations();
    void SpawnNextParticle();

    int GetCompletionLevel() const { return miCompletionLevel; }
    int GetCurrentCount() const { return miCurrentCount; }
    int GetObjectiveCount() const { return miObjectiveCount; }
    engine::Menu* GetMenu() const { return mpMenu; }
    SRScale9Node* GetPanel() const { return mpPanel; }
    engine::Node* GetTaskIcon() const { return mpTaskIcon; }
    engine::Node* GetCounters() const { return mpCounters; }
    engine::Node* GetInfluenceIcon() const { return mpInfluenceIcon; }
    engine::Label* GetStatusLabel() const { return mpStatusLabel; }
    engine::AnimationNode* GetRibbonRight() const { return mpRibbonRight; }
    engine::AnimationNode* GetRibbonLeft() const { return mpRibbonLeft; }

private:
    explicit ChallengeSummaryPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeChallengeSummary) {}
    engine::Node* CreateCounters() const;

    engine::Menu* mpMenu = nullptr;
    SRScale9Node* mpPanel = nullptr;
    engine::AnimationNode* mpRibbonRight = nullptr;
    engine::AnimationNode* mpRibbonLeft = nullptr;
    engine::Node* mpTaskIcon = nullptr;
    engine::Node* mpCounters = nullptr;
    engine::Node* mpInfluenceIcon = nullptr;
    engine::Label* mpStatusLabel = nullptr;
    int miCompletionLevel = 0;
    int miCurrentCount = 0;
    int miObjectiveCount = 0;
    bool mbRoyalQuest = false;
};
