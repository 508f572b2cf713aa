#pragma once
// The rows of a friend's tiles page: PuzzleTableRows of five ids.

#include "quests/FriendIconDataSource.h"

class PuzzleDataSource : public FriendIconDataSource {
public:
    using FriendIconDataSource::FriendIconDataSource;

protected:
    FriendIconRow* CreateRow(unsigned int index) const override;
    bool IsOwnRow(const engine::TableViewCell* cell) const override;
};
