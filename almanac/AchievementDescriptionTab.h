#pragma once
// One achievement described, the right page of the almanac's achievements mode. Until it is built
// the page is empty and keeps what the book tells it.

#include "almanac/AlmanacPages.h"
#include "almanac/AlmanacRightTab.h"

class AchievementDescriptionTab : public AlmanacRightTab {
public:
    static AchievementDescriptionTab* create(float width, float height) {
        return CreateAlmanacPage(new AchievementDescriptionTab(), width, height);
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

    void SuggestCollectingAchievementReward(int achievement) { miSuggestedAchievementId = achievement; }
    void StopSuggesting() { miSuggestedAchievementId = -1; }

    /// The achievement hinted at, -1 none.
    int miSuggestedAchievementId = -1;

protected:
    AchievementDescriptionTab() = default;
};
