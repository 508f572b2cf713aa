#pragma once
// A friend's achievements, a left page of the almanac's friend book: the achievements of the
// friend's record that the game knows, by trophy level and then by their order in the level, five
// trophies a row; touching one names it for 3 seconds.

#include "quests/FriendAlmanacTab.h"

class AchievementDataSource;

class FriendAchievementsTab : public FriendAlmanacTab {
public:
    /// Autoreleased; null when init fails.
    static FriendAchievementsTab* create(float width, float height, const ServerKingdomData* kingdomData);
    bool init(float width, float height, const ServerKingdomData* kingdomData);
    ~FriendAchievementsTab() override;

    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;

    AchievementDataSource* GetDataSource() const { return mpDataSource; }

protected:
    FriendAchievementsTab() = default;

private:
    AchievementDataSource* mpDataSource = nullptr;
};
