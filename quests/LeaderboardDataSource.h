#pragma once
// The rows of the friends leaderboard: the invite row on top, then one kingdom row per entry of the
// tab's list, ranked from 1, each drawn over the one below it; and which row carries the tutorial's
// hand on its almanac icon.

#include <vector>

#include "engine/ui/TableView.h"

class ServerKingdomData;

class LeaderboardDataSource : public engine::TableViewDataSource {
public:
    static constexpr float kWidth = 750.f;
    static constexpr float kInviteHeight = 130.f;
    static constexpr float kKingdomHeight = 120.f;

    /// The list is the tab's and outlives the source.
    explicit LeaderboardDataSource(const std::vector<ServerKingdomData>* kingdoms) : mpKingdoms(kingdoms) {}

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;

    /// The row of the first entry that is not the player's; none for an empty list.
    void TutorialSuggestOpeningFriendsAlmanac();
    void StopSuggesting();

    bool IsSuggesting() const { return mbSuggesting; }
    int GetSuggestedRow() const { return miSuggestedRow; }

private:
    const std::vector<ServerKingdomData>* mpKingdoms;
    bool mbSuggesting = false;
    int miSuggestedRow = -1;
};
