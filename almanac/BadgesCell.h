#pragma once
// One row of the badges page: a badge group's current tier (its text, score and the next target),
// one pip per tier filling from the left, and the reward button of the lowest tier whose reward
// waits. A claimable row wears the highlighted frame. Touching the button collects that one tier,
// after which the row builds itself again for the next.

#include <vector>

#include "ui/TableCell.h"

class AchievementDefinition;
class BadgesTab;
class SRRewardButton;
class SRScale9Node;

namespace engine {
class Label;
}

class BadgesCell : public TableCell {
public:
    static constexpr int kPipTag = 12000;
    static constexpr int kPipFillTag = 420;
    static constexpr int kFingerTag = 156;
    static constexpr float kFirstPipX = 17.f;
    static constexpr float kPipGap = 7.f;
    static constexpr int kPipsPerRow = 5;

    /// Null when the group has no tiers.
    static BadgesCell* create(int group, const engine::Size& size, BadgesTab* tab,
                              ITableCellDestructionListener* listener);
    bool init(int group, const engine::Size& size);

    void SetSelected(bool) override {}
    void RefreshValues();
    void SuggestCollectingReward();
    void StopSuggesting();
    /// Collects the reward tier when the point (world space) is on the reward button.
    void HandleCellTouch(engine::Vec2 worldPoint);

    engine::Node* CreateRepresentationNode(AchievementDefinition* tier, int progress, int range, bool highlighted);
    engine::Node* PrepareProgressBadge(float fraction);
    void CreateRewardNode();

    int GetGroup() const { return miGroup; }
    bool IsClaimable() const { return mbClaimable; }
    AchievementDefinition* GetRewardTier() const { return mpRewardTier; }
    AchievementDefinition* GetCurrentTier() const { return mpCurrentTier; }
    SRScale9Node* GetBackground() const { return mpBackground; }
    engine::Label* GetNameLabel() const { return mpNameLabel; }
    engine::Label* GetValueLabel() const { return mpValueLabel; }
    engine::Label* GetTargetLabel() const { return mpTargetLabel; }
    SRRewardButton* GetRewardButton() const { return mpRewardButton; }

private:
    BadgesCell(BadgesTab* tab, ITableCellDestructionListener* listener) : TableCell(listener), mpTab(tab) {}
    /// Best minus the previous tier's target (0 below 1), and the range between the two targets.
    void ProgressOf(size_t index, int* progress, int* range) const;
    void SetBackground(bool claimable);
    /// The first pip row's top, measured from the cell's top so that taller rows keep their parts.
    float Top() const;

    int miGroup = -1;
    std::vector<AchievementDefinition*> mvTiers;
    AchievementDefinition* mpRewardTier = nullptr;
    AchievementDefinition* mpCurrentTier = nullptr;
    size_t miCurrentIndex = 0;
    bool mbClaimable = false;
    SRScale9Node* mpBackground = nullptr;
    engine::Label* mpNameLabel = nullptr;
    engine::Label* mpValueLabel = nullptr;
    engine::Label* mpTargetLabel = nullptr;
    SRRewardButton* mpRewardButton = nullptr;
    BadgesTab* mpTab = nullptr;
};
