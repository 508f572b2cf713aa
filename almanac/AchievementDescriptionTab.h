#pragma once
// One achievement described, the right page of the almanac's achievements mode: its name, its
// trophy in a frame (a silhouette with its fill while not done), the reward button while the
// reward waits, the description, and a button to the games service's own achievements view. The
// page fills on a selection (169) and again when the shown achievement's score changes (238).

#include "almanac/AlmanacRightTab.h"
#include "core/events/VRNEventListener.h"

class AchievementDefinition;

namespace engine {
class Menu;
class Ref;
}  // namespace engine

class AchievementDescriptionTab : public AlmanacRightTab, public VRNEventListener {
public:
    static constexpr int kFingerTag = 156;
    static constexpr int kFillTag = 99999;
    static constexpr int kPercentTag = 1234567;

    static AchievementDescriptionTab* create(float width, float height);

    /// Rebuilds the page for the achievement; a null one changes nothing.
    void FillWithAchievement(AchievementDefinition* achievement);
    void SuggestCollectingAchievementReward(int achievement);
    void StopSuggesting();
    /// After the reward button has paid: marks the reward taken, announces it (171) and saves.
    void RewardCallback(engine::Ref* sender);
    /// Four mirrored copies of the frame picture, anchored at its centre.
    engine::Node* CreateAchievementBG();
    /// The games-service button's press.
    void GamesServiceCallback();

    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override {}
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    AchievementDefinition* GetShownAchievement() const { return mpShown; }
    engine::Menu* GetRewardMenu() const { return mpRewardMenu; }
    engine::Menu* GetGamesServiceMenu() const { return mpGamesServiceMenu; }

    /// The achievement hinted at, -1 none.
    int miSuggestedAchievementId = -1;

private:
    AchievementDescriptionTab() = default;

    AchievementDefinition* mpShown = nullptr;
    engine::Menu* mpRewardMenu = nullptr;
    engine::Menu* mpGamesServiceMenu = nullptr;
};
