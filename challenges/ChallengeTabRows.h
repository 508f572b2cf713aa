#pragma once
// What the almanac's two challenge lists share: a row's table cell with the challenge row placed in
// it, the pulsing mark of a challenge the player has not looked at, its removal at a touch, and the
// reload that keeps the list's distance from the top.

#include "ui/TableCell.h"

class ChallengeCell;

namespace engine {
class TableView;
class TableViewCell;
}  // namespace engine

namespace challengetabs {

constexpr int kMarkTag = 2344;
constexpr int kNoRow = -2147483648;

/// A reused (emptied) or new table cell for row `index`, drawn over the rows below it.
engine::TableViewCell* TakeCell(engine::TableView* table, int index);
/// Places `row` (may be null) in `cell` under `tag`, centred across the table, 80 up.
void PlaceRow(engine::TableViewCell* cell, engine::TableView* table, ChallengeCell* row, int tag);
/// The pulsing mark at (0.05 x width + its half width, 0.9 x height) of the row's size.
void AddNewMark(engine::TableViewCell* cell, const engine::Size& rowSize, int tag = kMarkTag);
/// Drops the mark of a touched row and the profile's newly-unlocked entry of its challenge.
void ForgetNewMark(engine::TableViewCell* cell, int tag);
/// A row leaving the view (to the reuse queue, or with its page) stops calling its listener, which
/// forgets it now: the queue may outlive the page.
void DetachRow(engine::TableViewCell* cell, int tag, ITableCellDestructionListener* listener);
/// Detaches every row shown and takes the page off the table.
void DetachTable(engine::TableView* table, int tag, ITableCellDestructionListener* listener);
/// Reloads the table with the top of the list where it was.
void ReloadKeepingTop(engine::TableView* table);

}  // namespace challengetabs
