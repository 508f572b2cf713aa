/*
 * Shows a long list as a scroll view while keeping only the cells that overlap the view in the
 * container. The data source gives the number of cells and their sizes, and the table turns them
 * into running positions that all layout, hit testing and visibility searches share. An offset
 * change ends in refreshCells, which queues cells that left the view and asks the data source for
 * those that came in. Shown cells stay sorted by index, and the used list and the queue each own
 * one reference per cell. Callbacks may release the table or change it, so methods hold a
 * reference to it and look things up again afterwards.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {
constexpr const char* kTag = "TableView";

// Ordering for the binary searches in mCellsUsed; they work only while that list ascends by index.
bool byIdx(const TableViewCell* cell, int idx) { return cell->getIdx() < idx; }
}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container) {
    auto* table = new TableView();
    table->mDataSource = dataSource;
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // The data source is called before create returns, and no delegate is set yet, so none hears
    // of this first layout.
    table->reloadData();
    return table;
}

// Releases the references directly instead of recycling the cells, so the delegate gets no calls
// from a dying table.
TableView::~TableView() {
    safeRelease(mTouchedCell);
    for (TableViewCell* cell : mCellsUsed) cell->release();
    for (TableViewCell* cell : mCellsFreed) cell->release();
}

bool TableView::initWithViewSize(const Size& size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    mDirection = Direction::VERTICAL;
    return true;
}

// Keeps two pointers in step: the table's own for cell callbacks and the base's for scroll and
// zoom. The base setter is not virtual, so it must be called on the table type to set both.
void TableView::setDelegate(TableViewDelegate* delegate) {
    mTableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == mFillOrder) return;
    mFillOrder = order;
    if (mLaidOut) reloadData();
}

// Positions are sums of widths or of heights, so a change of axis needs all of them measured
// again.
void TableView::setDirection(Direction direction) {
    if (direction == mDirection) return;
    ScrollView::setDirection(direction);
    if (mLaidOut) reloadData();
}

// Cell positions are kept, since only the content's size across the scroll axis and the visible
// range depend on the view. Before the first layout there is nothing to refresh.
void TableView::setViewSize(const Size& size) {
    ScrollView::setViewSize(size);
    if (!mLaidOut) return;
    RefPtr<TableView> self(this);
    if (updateContentSize())
        notifyScroll();
    else
        refreshCells();
}

// --- layout ------------------------------------------------------------------------------------

void TableView::updateCellPositions() {
    int count = mDataSource ? mDataSource->numberOfCellsInTableView(this) : 0;
    if (count < 0) {
        ENGINE_WARN(kTag, "the data source reports %d cells; showing none", count);
        count = 0;
    }
    // One entry more than there are cells: cell i spans entry i to entry i + 1, and the last entry
    // is the total. Heights 40, 60 and 50 give 0, 40, 100, 150. With no cells the single 0 keeps
    // back() valid.
    mCellsPositions.assign(static_cast<size_t>(count) + 1, 0.f);
    float position = 0.f;
    for (int i = 0; i < count; ++i) {
        mCellsPositions[i] = position;
        const Size size = mDataSource->tableCellSizeForIndex(this, i);
        // A negative size counts as 0, so the positions never decrease, which the binary searches
        // rely on.
        position += std::max(0.f, isHorizontal() ? size.width : size.height);
    }
    mCellsPositions[count] = position;
}

// Returns true when it moved the container; telling anyone about the move is left to the caller.
bool TableView::updateContentSize() {
    // Must be read before setContentSize replaces the old size.
    const bool wasEmpty = (isHorizontal() ? getContentSize().width : getContentSize().height) <= 0.f;
    const float total = mCellsPositions.back();
    setContentSize(isHorizontal() ? Size(total, mViewSize.height) : Size(mViewSize.width, total));
    // Until the game or the player places the content, show its start: the top of a vertical
    // table (whatever the fill order), the left end of a horizontal one. An offset chosen for
    // an empty table means nothing for the content that arrives later.
    if (mOffsetChosen && !wasEmpty) return false;
    // At scale 1, a view 300 high with content 1000 high starts at y = -700, which puts the
    // content's top at the view's top.
    const Vec2 start = isHorizontal() ? Vec2::ZERO : Vec2(0.f, minContainerOffset().y);
    if (start == getContentOffset()) return false;
    mContainer->setPosition(start);
    return true;
}

// Gives the cell's bottom-left corner in the container, where y grows upwards. With positions 0,
// 40, 100, 150 filled top down, cell 0 sits at 150 - 40 = 110 and cell 2 at 0. An index out of
// range gives (0, 0), which is also a real place, so check the index first.
Vec2 TableView::offsetFromIndex(int idx) const {
    if (idx < 0 || idx >= getNumberOfCells()) return Vec2::ZERO;
    if (isHorizontal()) return Vec2(mCellsPositions[idx], 0.f);
    if (mFillOrder == VerticalFillOrder::TOP_DOWN) return Vec2(0.f, mCellsPositions.back() - mCellsPositions[idx + 1]);
    return Vec2(0.f, mCellsPositions[idx]);
}

// Takes a point in container space. With positions 0, 40, 100, 150 filled top down, y = 120 lies
// 30 from the top, so the first later start is 40 and the result is cell 0. A point exactly at the
// total still belongs to the last cell.
int TableView::indexFromOffset(const Vec2& offset) const {
    const int count = getNumberOfCells();
    if (count <= 0) return TableViewCell::INVALID_INDEX;
    const float total = mCellsPositions.back();
    float along = isHorizontal() ? offset.x : offset.y;
    if (!isHorizontal() && mFillOrder == VerticalFillOrder::TOP_DOWN) along = total - along;
    const float across = isHorizontal() ? offset.y : offset.x;
    const float acrossSize = isHorizontal() ? getContentSize().height : getContentSize().width;
    if (along < 0.f || along > total || across < 0.f || across > acrossSize) return TableViewCell::INVALID_INDEX;
    // The last cell starting at or before the point; a zero-sized cell never wins over the
    // cell that starts at the same place.
    auto it = std::upper_bound(mCellsPositions.begin(), mCellsPositions.begin() + count, along);
    int idx = static_cast<int>(it - mCellsPositions.begin()) - 1;
    return std::clamp(idx, 0, count - 1);
}

// Needed after any change of the list: filled top down, each cell's place depends on the total, so
// even an item added at the end shifts the cells already shown.
void TableView::repositionCells() {
    for (TableViewCell* cell : mCellsUsed) cell->setPosition(offsetFromIndex(cell->getIdx()));
}

void TableView::reloadData() {
    RefPtr<TableView> self(this);
    // A copy, because recycleCell erases from mCellsUsed during the loop.
    const std::vector<TableViewCell*> shown = mCellsUsed;
    for (TableViewCell* cell : shown) recycleCell(cell);
    updateCellPositions();
    updateContentSize();
    mLaidOut = true;
    if (getNumberOfCells() > 0)
        notifyScroll();
    else
        refreshCells();
}

void TableView::onContentOffsetChanged() { refreshCells(); }

void TableView::refreshCells() {
    // Callbacks below may move the content and lead back here; mRefreshing makes such a nested
    // call return at once.
    if (!mDataSource || !mContainer || mRefreshing) return;
    RefPtr<TableView> self(this);
    mRefreshing = true;
    const int count = getNumberOfCells();
    int first = 0;
    // This empty range stays when nothing is visible: every shown cell is then recycled and none
    // is built.
    int last = -1;
    if (count > 0) {
        // The visible stretch of the container along the scroll axis, from the first cell's edge.
        const Vec2 offset = getContentOffset();
        float lo, hi;
        if (isHorizontal()) {
            const float scale = mContainer->getScaleX();
            // The offset is in view units and the positions in unscaled container units, hence the
            // division.
            lo = -offset.x / scale;
            hi = (mViewSize.width - offset.x) / scale;
        } else {
            const float scale = mContainer->getScaleY();
            lo = -offset.y / scale;
            hi = (mViewSize.height - offset.y) / scale;
            // Positions count from the top here, so the stretch is mirrored. With total 1000, view
            // 300 and offset -700, 700 to 1000 becomes 0 to 300.
            if (mFillOrder == VerticalFillOrder::TOP_DOWN) {
                const float total = mCellsPositions.back();
                const float top = total - hi;
                hi = total - lo;
                lo = top;
            }
        }
        const float total = mCellsPositions.back();
        // Without this test the clamps below would pick the first or last cell even when the
        // content lies wholly outside the view.
        if (hi > 0.f && lo < total && hi > lo) {
            // First: the last cell that starts at or before lo. Last: the first cell that ends at
            // or after hi. A cell that only touches the view's edge is not shown.
            auto start = std::upper_bound(mCellsPositions.begin(), mCellsPositions.begin() + count, lo);
            first = std::clamp(static_cast<int>(start - mCellsPositions.begin()) - 1, 0, count - 1);
            // Searches the cells' ends, so it begins at entry 1. With cells of 100 and a stretch
            // of 0 to 300, the end 300 is entry 3 and the last cell is 2; cell 3 only touches the
            // edge.
            auto end = std::lower_bound(mCellsPositions.begin() + 1, mCellsPositions.end(), hi);
            last = std::clamp(static_cast<int>(end - mCellsPositions.begin()) - 1, 0, count - 1);
        }
    }
    // Cells out of range are queued before new ones are requested, so the data source can reuse
    // them in the same pass.
    const std::vector<TableViewCell*> shown = mCellsUsed;
    for (TableViewCell* cell : shown)
        if (cell->getIdx() < first || cell->getIdx() > last) recycleCell(cell);
    for (int idx = first; idx <= last; ++idx)
        if (!cellAtIndex(idx)) updateCellAtIndex(idx);
    mRefreshing = false;
}

// --- cells -------------------------------------------------------------------------------------

TableViewCell* TableView::dequeueCell() {
    // Hands out the cell that has waited longest, whatever its kind. On null the data source has
    // to make a new one.
    if (mCellsFreed.empty()) return nullptr;
    TableViewCell* cell = mCellsFreed.front();
    mCellsFreed.erase(mCellsFreed.begin());
    // The queue's reference becomes the pool's; the data source hands the cell back to us.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = std::lower_bound(mCellsUsed.begin(), mCellsUsed.end(), idx, byIdx);
    return it != mCellsUsed.end() && (*it)->getIdx() == idx ? *it : nullptr;
}

// Rebuilds one cell, queueing the old one first so that it can be reused. Its size is not measured
// again; a changed size needs reloadData.
void TableView::updateCellAtIndex(int idx) {
    if (!mDataSource || idx < 0 || idx >= getNumberOfCells()) return;
    RefPtr<TableView> self(this);
    if (TableViewCell* old = cellAtIndex(idx)) recycleCell(old);
    TableViewCell* cell = mDataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        ENGINE_ERROR(kTag, "the data source gave no cell for index %d", idx);
        return;
    }
    placeCell(cell, idx);
}

void TableView::placeCell(TableViewCell* cell, int idx) {
    // Holds the cell while the queue's or the used list's reference is dropped below, as that may
    // be the last one.
    RefPtr<TableViewCell> keep(cell);
    // A cell may come back without dequeueCell, or be moved from another index.
    auto queued = std::find(mCellsFreed.begin(), mCellsFreed.end(), cell);
    if (queued != mCellsFreed.end()) {
        mCellsFreed.erase(queued);
        cell->release();
    }
    auto used = std::find(mCellsUsed.begin(), mCellsUsed.end(), cell);
    if (used != mCellsUsed.end()) {
        // The cell must leave the list before setIdx, or the list would no longer be sorted.
        mCellsUsed.erase(used);
        cell->release();
    }
    if (TableViewCell* other = cellAtIndex(idx)) recycleCell(other);

    cell->setAnchorPoint(Vec2::ZERO);
    cell->setIdx(idx);
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != mContainer) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        mContainer->addChild(cell);
    }
    cell->retain();
    mCellsUsed.insert(std::lower_bound(mCellsUsed.begin(), mCellsUsed.end(), idx, byIdx), cell);
}

// The delegate is called first, while the cell still has its index and place. It may change the
// used list, so the cell is looked up only afterwards.
void TableView::recycleCell(TableViewCell* cell) {
    RefPtr<TableView> self(this);
    RefPtr<TableViewCell> keep(cell);
    if (mTableDelegate) mTableDelegate->tableCellWillRecycle(this, cell);
    auto used = std::find(mCellsUsed.begin(), mCellsUsed.end(), cell);
    if (used == mCellsUsed.end()) return;  // the delegate already took it away
    mCellsUsed.erase(used);
    // The touch is forgotten without an unhighlight call, and lifting the finger later reports no
    // tap.
    if (cell == mTouchedCell) safeRelease(mTouchedCell);
    // The used list's reference moves to the queue.
    mCellsFreed.push_back(cell);
    cell->reset();
    if (cell->getParent() == mContainer) mContainer->removeChild(cell, true);
}

// Call after the data source has gained the item, since the count checked here is the new one.
// With cells 3, 4, 5 shown, inserting at 4 renumbers them 3, 5, 6 and leaves 4 to be built.
void TableView::insertCellAtIndex(int idx) {
    if (!mDataSource) return;
    const int count = mDataSource->numberOfCellsInTableView(this);
    if (idx < 0 || idx >= count) return;
    RefPtr<TableView> self(this);
    // Cells keep their order, so the used list stays sorted.
    for (TableViewCell* cell : mCellsUsed)
        if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    updateCellPositions();
    const bool moved = updateContentSize();
    repositionCells();
    // The new item's index is free now; refreshing builds it when it is in view.
    if (moved)
        notifyScroll();
    else
        refreshCells();
}

// Call after the data source has dropped the item: idx is checked against the old layout, then
// updateCellPositions reads the new count. With 3, 4, 5 shown, removing 4 turns 5 into 4.
void TableView::removeCellAtIndex(int idx) {
    if (!mDataSource || idx < 0 || idx >= getNumberOfCells()) return;
    RefPtr<TableView> self(this);
    if (TableViewCell* cell = cellAtIndex(idx)) recycleCell(cell);
    for (TableViewCell* cell : mCellsUsed)
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    updateCellPositions();
    // Cells the shorter list no longer has go to the queue.
    const std::vector<TableViewCell*> shown = mCellsUsed;
    for (TableViewCell* cell : shown)
        if (cell->getIdx() >= getNumberOfCells()) recycleCell(cell);
    const bool moved = updateContentSize();
    repositionCells();
    if (moved)
        notifyScroll();
    else
        refreshCells();
}

// --- touches -----------------------------------------------------------------------------------

void TableView::setTouchedCell(TableViewCell* cell) {
    // Retaining before releasing keeps the cell alive when it is already the touched one.
    safeRetain(cell);
    safeRelease(mTouchedCell);
    mTouchedCell = cell;
}

void TableView::releaseTouchedCell(Touch* touch) {
    if (!mTouchedCell) return;
    // The local reference keeps the cell alive through the callback, after the table has let go of
    // it.
    RefPtr<TableViewCell> cell(mTouchedCell);
    safeRelease(mTouchedCell);
    if (touch && mTableDelegate)
        mTableDelegate->tableCellUnhighlight(this, cell.get(), cell->convertTouchToNodeSpace(touch));
}

void TableView::setTouchEnabled(bool enabled) {
    if (!enabled && mTouch) {
        RefPtr<TableView> self(this);
        // Done before the base call, while mTouch can still supply the point for the callback.
        releaseTouchedCell(mTouch);
    }
    ScrollView::setTouchEnabled(enabled);
}

void TableView::onExit() {
    // The delegate may be going away with this table: no calls, only forget the touch.
    safeRelease(mTouchedCell);
    ScrollView::onExit();
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    RefPtr<TableView> self(this);
    safeRelease(mTouchedCell);
    // Converting into container space takes scroll offset and zoom into account.
    const int idx = indexFromOffset(mContainer->convertTouchToNodeSpace(touch));
    if (TableViewCell* cell = idx >= 0 ? cellAtIndex(idx) : nullptr) {
        setTouchedCell(cell);
        if (mTableDelegate) mTableDelegate->tableCellHighlight(this, cell, cell->convertTouchToNodeSpace(touch));
    }
    // The touch is kept even when it hits no cell, so empty areas can be dragged too.
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    if (touch != mTouch) return;
    RefPtr<TableView> self(this);
    ScrollView::onTouchMoved(touch, event);
    // The base call has just updated isTouchMoved. Once a drag begins the cell is dropped until
    // the next touch, so dragging back does not make it a tap.
    if (mTouchedCell && isTouchMoved()) releaseTouchedCell(touch);
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (touch != mTouch) return;
    RefPtr<TableView> self(this);
    if (mTouchedCell) {
        RefPtr<TableViewCell> cell(mTouchedCell);
        // The point and the tap test are taken before the callbacks, which may move the cell or
        // change the touch state.
        const Vec2 point = cell->convertTouchToNodeSpace(touch);
        // A tap: no drag, and the finger lifted inside the view close to where it went down
        // (touches may end far away without any move being reported).
        const bool tap = !isTouchMoved() && getViewRect().containsPoint(touch->getLocation()) &&
                         touch->getLocation().distance(mTouchStart) < MOVE_THRESHOLD;
        releaseTouchedCell(touch);
        if (tap && mTableDelegate) mTableDelegate->tableCellTouched(this, cell.get(), point);
    }
    ScrollView::onTouchEnded(touch, event);
    tellTouchHandled();
}

void TableView::tellTouchHandled() {
    // By now a callback may have taken the table off the running scene; the delegate is then not
    // called.
    if (mTableDelegate && isRunning()) mTableDelegate->viewHandledOnTouchEndedEvent();
}

// Unhighlights the cell like a normal end, but never reports a tap.
void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (touch != mTouch) return;
    RefPtr<TableView> self(this);
    releaseTouchedCell(touch);
    ScrollView::onTouchCancelled(touch, event);
    tellTouchHandled();
}

}  // namespace engine
