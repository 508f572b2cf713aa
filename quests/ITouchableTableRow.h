#pragma once
// A row of the friends leaderboard: a table cell that the tab hands the start and the end of a touch,
// the point in the row's own coordinates, so that the row shows what is pressed. What a touch does is
// the tab's to decide, through the row's hit tests.

#include "engine/ui/TableViewCell.h"

class ITouchableTableRow : public engine::TableViewCell {
public:
    virtual void onTouchBegan(engine::Vec2 point) = 0;
    virtual void onTouchEnded(engine::Vec2 point) = 0;
};
