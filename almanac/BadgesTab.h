#pragma once
// The kingdom's badges, the left page of the almanac's kingdom mode. Until the badges are built the
// page is empty and keeps what the book tells it.

#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacPages.h"

class BadgesTab : public AlmanacLeftTab {
public:
    static BadgesTab* create(float width, float height) { return CreateAlmanacPage(new BadgesTab(), width, height); }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

    void SuggestCollectingReward(int badgeGroup) { miSuggestedBadgeGroup = badgeGroup; }
    void StopSuggesting() { miSuggestedBadgeGroup = -1; }

    /// The badge group hinted at, -1 none.
    int miSuggestedBadgeGroup = -1;

protected:
    BadgesTab() = default;
};
