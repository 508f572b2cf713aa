#pragma once
// A row of five tiles a friend has discovered, on a friend's almanac page.

#include "quests/FriendIconRow.h"

class PuzzleTableRow : public FriendIconRow {
public:
    /// Autoreleased; null when init fails.
    static PuzzleTableRow* create(unsigned int index);

    engine::Vec2 getTouchedPuzzleCenter(engine::Vec2 point) const { return getTouchedCenter(point); }
    int getTouchedPuzzleId(engine::Vec2 point) const { return getTouchedId(point); }

protected:
    PuzzleTableRow() = default;
    std::string PictureFor(int id) const override;
};
