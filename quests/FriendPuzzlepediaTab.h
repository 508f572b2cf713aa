#pragma once
// A friend's tiles, a left page of the almanac's friend book: the tile kinds of the friend's record
// that the game knows, in the tile list's order, five a row; touching one names it for 3 seconds.

#include "quests/FriendAlmanacTab.h"

class PuzzleDataSource;

class FriendPuzzlepediaTab : public FriendAlmanacTab {
public:
    /// Autoreleased; null when init fails.
    static FriendPuzzlepediaTab* create(float width, float height, const ServerKingdomData* kingdomData);
    bool init(float width, float height, const ServerKingdomData* kingdomData);
    ~FriendPuzzlepediaTab() override;

    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;

    PuzzleDataSource* GetDataSource() const { return mpDataSource; }

protected:
    FriendPuzzlepediaTab() = default;

private:
    PuzzleDataSource* mpDataSource = nullptr;
};
