#pragma once
// A row of five trophies of a friend's achievements, on a friend's almanac page.

#include "quests/FriendIconRow.h"

class AchievementTableRow : public FriendIconRow {
public:
    /// Autoreleased; null when init fails.
    static AchievementTableRow* create(unsigned int index);

    engine::Vec2 getTouchedAchievementCenter(engine::Vec2 point) const { return getTouchedCenter(point); }
    int getTouchedAchievementId(engine::Vec2 point) const { return getTouchedId(point); }

protected:
    AchievementTableRow() = default;
    std::string PictureFor(int id) const override;
};
