#pragma once
// A scroll view of cells in one line, vertical (the default) or horizontal. Only the cells
// that overlap the view exist; a cell scrolled out goes to a queue of reusable cells, which
// the data source takes back with `dequeueCell` when it builds another.
//
// Vertical fill order: BOTTOM_UP (the default) puts cell 0 at the bottom of the container,
// TOP_DOWN at its top. Either way a table opens showing the top of its content (the left end
// when horizontal), and keeps doing so across reloads until the content offset is set or the
// player drags it.
//
// A touch that begins on a cell highlights it; the highlight ends when the touch ends, is
// cancelled, or turns into a drag; a touch that ends without dragging also touches the cell.
// Each of these tells the delegate the touch point in the cell's own coordinates. Once the view
// has handled the end of a touch, the delegate hears viewHandledOnTouchEndedEvent.

#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// Size of cell `idx`; by default every cell has the size of cellSizeForTable.
    virtual Size tableCellSizeForIndex(TableView* table, int /*idx*/) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size::ZERO; }
    /// A cell for `idx`: one from `table->dequeueCell()` or a new one (autoreleased).
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A touch that began on `cell` ended there without dragging; `point` is in the cell's space.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell, Vec2 point) = 0;
    /// A touch began on `cell`.
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/, Vec2 /*point*/) {}
    /// The touch that highlighted `cell` ended, was cancelled or became a drag.
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/, Vec2 /*point*/) {}
    /// The view has handled the end (or cancel) of a touch it followed, tap, drag or neither:
    /// after tableCellUnhighlight and tableCellTouched, and after the scroll view's own handling.
    /// Not called when the table left the running scene meanwhile (the delegate may be gone).
    virtual void viewHandledOnTouchEndedEvent() {}
    /// `cell` is about to leave the view for the reuse queue.
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    /// Lays the cells out at once, asking `dataSource` for the visible ones.
    static TableView* create(TableViewDataSource* dataSource, const Size& size, Node* container = nullptr);
    ~TableView() override;

    bool initWithViewSize(const Size& size, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* dataSource) { mDataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return mDataSource; }
    /// Also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return mTableDelegate; }

    /// A change reloads the table.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return mFillOrder; }
    /// A change reloads the table.
    void setDirection(Direction direction) override;
    void setViewSize(const Size& size) override;

    /// Asks the data source again for the count, the sizes and the visible cells; every cell
    /// shown goes to the reuse queue first. The content offset stays (see the class comment).
    void reloadData();
    /// A cell from the reuse queue, or null; the caller adds it back to the table by returning
    /// it from tableCellAtIndex.
    TableViewCell* dequeueCell();
    /// The cell shown for `idx`, or null when it is not on show.
    TableViewCell* cellAtIndex(int idx) const;
    /// Builds the cell for `idx` anew (the old one goes to the queue).
    void updateCellAtIndex(int idx);
    /// Call after the data source gained the item at `idx`: later cells move up by one.
    void insertCellAtIndex(int idx);
    /// Call after the data source dropped the item at `idx`: later cells move down by one.
    void removeCellAtIndex(int idx);

    /// Bottom-left corner of cell `idx` in the container's space.
    Vec2 offsetFromIndex(int idx) const;
    /// The cell index under `offset` (container space), or TableViewCell::INVALID_INDEX.
    int indexFromOffset(const Vec2& offset) const;
    /// The number of cells the last layout found.
    int getNumberOfCells() const { return static_cast<int>(mCellsPositions.size()) - 1; }
    const std::vector<TableViewCell*>& getCellsUsed() const { return mCellsUsed; }
    size_t getQueuedCellCount() const { return mCellsFreed.size(); }

    void setTouchEnabled(bool enabled) override;
    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    TableView() = default;

    void onContentOffsetChanged() override;
    bool isHorizontal() const { return mDirection == Direction::HORIZONTAL; }
    /// Start of every cell along the scroll axis, and the total length at the end.
    void updateCellPositions();
    /// Sizes the container from the cell positions; returns whether the offset moved.
    bool updateContentSize();
    void repositionCells();
    /// Creates the cells that came into view and queues those that left it.
    void refreshCells();
    void placeCell(TableViewCell* cell, int idx);
    void recycleCell(TableViewCell* cell);
    void setTouchedCell(TableViewCell* cell);
    /// Ends the highlight of the touched cell (telling the delegate when `touch` is given).
    void releaseTouchedCell(Touch* touch);
    /// Tells the delegate that the end of a touch has been handled.
    void tellTouchHandled();

    TableViewDataSource* mDataSource = nullptr;
    TableViewDelegate* mTableDelegate = nullptr;
    VerticalFillOrder mFillOrder = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> mCellsPositions{0.f};
    std::vector<TableViewCell*> mCellsUsed;   ///< retained, sorted by index
    std::vector<TableViewCell*> mCellsFreed;  ///< retained, the reuse queue
    TableViewCell* mTouchedCell = nullptr;    ///< retained
    bool mLaidOut = false;
    bool mRefreshing = false;
};

}  // namespace engine
