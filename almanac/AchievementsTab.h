#pragma once
// The list of achievements, the left page of the almanac's achievements mode. Until the list is
// built the page is empty and keeps what the book tells it.

#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacPages.h"

class AchievementsTab : public AlmanacLeftTab {
public:
    static AchievementsTab* create(float width, float height) {
        return CreateAlmanacPage(new AchievementsTab(), width, height);
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

    void SuggestCollectingAchievementReward(int achievement) { miSuggestedAchievementId = achievement; }
    void StopSuggesting() { miSuggestedAchievementId = -1; }

    /// The achievement hinted at, -1 none.
    int miSuggestedAchievementId = -1;

protected:
    AchievementsTab() = default;
};
