#pragma once
// The rows of a friend's tiles or achievements page: five ids a row, in the order given (a copy made
// here). Rows the table hands back are refilled; the kind of row is the subclass's.

#include <utility>
#include <vector>

#include "engine/ui/TableView.h"

class FriendIconRow;

class FriendIconDataSource : public engine::TableViewDataSource {
public:
    static constexpr int kPerRow = 5;

    explicit FriendIconDataSource(std::vector<int> ids) : mvIds(std::move(ids)) {}

    engine::Size tableCellSizeForIndex(engine::TableView* table, int index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    const std::vector<int>& GetIds() const { return mvIds; }

protected:
    /// A new row of the subclass's kind, autoreleased; null when it cannot be made.
    virtual FriendIconRow* CreateRow(unsigned int index) const = 0;
    /// Whether a recycled cell is a row of the subclass's kind.
    virtual bool IsOwnRow(const engine::TableViewCell* cell) const = 0;

private:
    std::vector<int> mvIds;
};
