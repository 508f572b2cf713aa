/*
 * Cuts the id list into slices of kPerRow, and fills a recycled or new row with the slice for its
 * index.
 */
#include "quests/FriendIconDataSource.h"

#include <algorithm>

#include "quests/FriendIconRow.h"

engine::Size FriendIconDataSource::tableCellSizeForIndex(engine::TableView*, int) {
    return engine::Size(kPerRow * FriendIconRow::kIconSize + 40.f, FriendIconRow::kIconSize + FriendIconRow::kGap);
}

int FriendIconDataSource::numberOfCellsInTableView(engine::TableView*) {
    // Rounds up: 12 ids give 3 rows, none give 0.
    return static_cast<int>((mvIds.size() + kPerRow - 1) / kPerRow);
}

engine::TableViewCell* FriendIconDataSource::tableCellAtIndex(engine::TableView* table, int index) {
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    // The kind is checked first because the cast itself checks nothing.
    auto* row = cell && IsOwnRow(cell) ? static_cast<FriendIconRow*>(cell) : nullptr;
    if (row)
        row->setIdx(index);
    else
        row = CreateRow(static_cast<unsigned int>(index));
    if (!row) return nullptr;
    // Upper rows draw over lower ones.
    row->setLocalZOrder(-index);
    // Of 12 ids, row 2 gets those from 10 up to 12; the clamping keeps both ends inside the list.
    const size_t from = std::min(mvIds.size(), static_cast<size_t>(index) * kPerRow);
    const size_t to = std::min(mvIds.size(), from + kPerRow);
    row->setData(std::vector<int>(mvIds.begin() + static_cast<long>(from), mvIds.begin() + static_cast<long>(to)));
    return row;
}
