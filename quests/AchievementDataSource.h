#pragma once
// The rows of a friend's achievements page: AchievementTableRows of five ids.

#include "quests/FriendIconDataSource.h"

class AchievementDataSource : public FriendIconDataSource {
public:
    using FriendIconDataSource::FriendIconDataSource;

protected:
    FriendIconRow* CreateRow(unsigned int index) const override;
    bool IsOwnRow(const engine::TableViewCell* cell) const override;
};
