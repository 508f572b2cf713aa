/*
 * Tests how a table places its cells, reuses them while scrolling and reports touches.
 * CountingSource supplies cells and records which were built, RecordingTableDelegate records the
 * callbacks, and the fixture puts a table into a running scene. A test sets up the source, makes
 * the table, moves it by content offset or simulated touches, and compares indices, positions and
 * logs. With the table at kOrigin in an unscaled parent, world y is 100 + content offset +
 * container y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;
using FillOrder = engine::TableView::VerticalFillOrder;
using Strings = std::vector<std::string>;

namespace {

/// Cells of 300 x 50 (or the sizes given); counts the cells it had to create.
class CountingSource : public engine::TableViewDataSource {
public:
    // While sizes is empty every cell has the uniform size; otherwise it needs an entry for each
    // index asked for, since at() throws on a missing one.
    Size tableCellSizeForIndex(TableView* table, int idx) override {
        return sizes.empty() ? cellSizeForTable(table) : sizes.at(static_cast<size_t>(idx));
    }
    Size cellSizeForTable(TableView*) override { return Size(300.f, 50.f); }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        // Asks for a recycled cell first, so created rises only when the queue has nothing to
        // offer. Tests read it as the measure of reuse.
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            EXPECT_EQ(cell->getIdx(), TableViewCell::INVALID_INDEX) << "a queued cell is reset";
            EXPECT_EQ(cell->getParent(), nullptr);
        } else {
            cell = TableViewCell::create();
            ++created;
        }
        built.push_back(idx);
        return cell;
    }
    int numberOfCellsInTableView(TableView*) override { return count; }

    int count = 20;
    std::vector<Size> sizes;
    int created = 0;
    std::vector<int> built;
};

std::string pointText(const Vec2& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

// Puts the touch callbacks into one log, so a single comparison checks their order as well as
// their content. Recycling and scrolling are kept apart, as they would disturb those exact
// comparisons.
class RecordingTableDelegate : public engine::TableViewDelegate {
public:
    void tableCellTouched(TableView*, TableViewCell* cell, Vec2 point) override {
        log.push_back("touched " + std::to_string(cell->getIdx()) + " at " + pointText(point));
    }
    void tableCellHighlight(TableView*, TableViewCell* cell, Vec2 point) override {
        log.push_back("highlight " + std::to_string(cell->getIdx()) + " at " + pointText(point));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell, Vec2 point) override {
        log.push_back("unhighlight " + std::to_string(cell->getIdx()) + " at " + pointText(point));
    }
    // The index is read during the callback, while the cell still has it; once the cell is
    // dequeued it is INVALID_INDEX.
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override { recycled.push_back(cell->getIdx()); }
    void viewHandledOnTouchEndedEvent() override { log.push_back("handled"); }
    void scrollViewDidScroll(engine::ScrollView*) override { ++scrolls; }

    Strings log;
    std::vector<int> recycled;
    int scrolls = 0;
};

/// Reloads the table when a cell lights up and takes the table away when one is touched, as
/// popups that rebuild or close themselves from a row's callback do.
class DisruptiveDelegate : public RecordingTableDelegate {
public:
    void tableCellHighlight(TableView* table, TableViewCell* cell, Vec2 point) override {
        // Logs before the reload, because the reload recycles this cell and its index is then
        // gone.
        RecordingTableDelegate::tableCellHighlight(table, cell, point);
        table->reloadData();
    }
    void tableCellTouched(TableView* table, TableViewCell* cell, Vec2 point) override {
        RecordingTableDelegate::tableCellTouched(table, cell, point);
        table->removeFromParent();
    }
};

// The table: 300 x 200 at (100, 100), world x 100..400, y 100..300.
const Vec2 kOrigin(100.f, 100.f);
const Size kView(300.f, 200.f);

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The empty sink drops log output during the test; TearDown takes it out so that it does
        // not stay set for later tests.
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        scene = engine::Scene::create();
        harness.runScene(scene);
    }
    void TearDown() override { engine::setLogSink(nullptr); }

    // Adds the table to parent, or to the scene if none is given, and runs one step before
    // returning. The member table is overwritten, so loops remove the previous table first.
    TableView* makeTable(FillOrder order, Node* parent = nullptr) {
        table = TableView::create(&source, kView);
        table->setDelegate(&delegate);
        table->setVerticalFillOrder(order);
        table->setPosition(kOrigin);
        (parent ? parent : scene)->addChild(table);
        harness.step();
        return table;
    }

    // Keeps the order of getCellsUsed, so comparing with an ascending list also checks that the
    // shown cells are sorted by index.
    std::vector<int> shownIndices() const {
        std::vector<int> indices;
        for (TableViewCell* cell : table->getCellsUsed()) indices.push_back(cell->getIdx());
        return indices;
    }

    /// Exactly the cells that overlap the view exist, each where its index puts it.
    void expectShownCellsMatchTheView() {
        const Rect view = table->getViewRect();
        for (int i = 0; i < table->getNumberOfCells(); ++i) {
            SCOPED_TRACE(i);
            // The size is used in world units below, so this check fits only a table whose
            // ancestors are not scaled.
            const Size size = source.tableCellSizeForIndex(table, i);
            const Vec2 corner = table->getContainer()->convertToWorldSpace(table->offsetFromIndex(i));
            // Strict comparisons leave out a cell that only touches an edge. At offset -790
            // top-down, cell 4 covers world y 60 to 110 and counts, while cell 5 ends at 60 and
            // does not. A cell of height 0 strictly inside the view counts as shown.
            const bool overlaps = corner.x < view.getMaxX() && corner.x + size.width > view.getMinX() &&
                                  corner.y < view.getMaxY() && corner.y + size.height > view.getMinY();
            TableViewCell* cell = table->cellAtIndex(i);
            EXPECT_EQ(cell != nullptr, overlaps);
            if (cell) {
                EXPECT_EQ(cell->getIdx(), i);
                EXPECT_EQ(cell->getParent(), table->getContainer());
                EXPECT_EQ(cell->getPosition(), table->offsetFromIndex(i));
            }
        }
    }

    testsupport::EngineHarness harness;
    engine::Scene* scene = nullptr;
    CountingSource source;
    RecordingTableDelegate delegate;
    TableView* table = nullptr;
};

// Both orders open at 200 - 1000 = -800 but show opposite ends of the list: the highest cell is 19
// bottom-up and 0 top-down. Top-down, cell 3 starts at 1000 - 4 x 50 = 800.
TEST_F(TableViewTest, FillOrdersPlaceCellsAndOpenAtTheTop) {
    struct Case {
        const char* name;
        FillOrder order;
        Vec2 cell0;              // container position of cell 0
        Vec2 cell3;              // and of cell 3
        std::vector<int> shown;  // on opening
        int topCell;             // the cell at the top of the view on opening
    };
    const Case cases[] = {
        {"bottom-up (the default)", FillOrder::BOTTOM_UP, {0.f, 0.f}, {0.f, 150.f}, {16, 17, 18, 19}, 19},
        {"top-down", FillOrder::TOP_DOWN, {0.f, 950.f}, {0.f, 800.f}, {0, 1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable(c.order);
        EXPECT_EQ(table->getVerticalFillOrder(), c.order);
        EXPECT_EQ(table->getContentSize(), Size(300.f, 1000.f));
        EXPECT_EQ(table->minContainerOffset(), Vec2(0.f, -800.f));
        EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -800.f));
        EXPECT_EQ(table->offsetFromIndex(0), c.cell0);
        EXPECT_EQ(table->offsetFromIndex(3), c.cell3);
        EXPECT_EQ(shownIndices(), c.shown);
        TableViewCell* top = table->cellAtIndex(c.topCell);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->convertToWorldSpace(Vec2(0.f, 50.f)), Vec2(100.f, 300.f));
        expectShownCellsMatchTheView();
        table->removeFromParent();
    }
    EXPECT_EQ(TableView::create(&source, kView)->getVerticalFillOrder(), FillOrder::BOTTOM_UP);
}

// Bottom-up, a cell starts at the sum of the heights before it: 0, 40, 100, 100. Top-down, it
// starts at 200 minus the sum up to and including itself: 160, 100, 100, 0.
TEST_F(TableViewTest, CellsOfDifferentSizesFollowEachOtherInBothOrders) {
    source.count = 4;
    source.sizes = {{300.f, 40.f}, {300.f, 60.f}, {300.f, 0.f}, {300.f, 100.f}};
    makeTable(FillOrder::BOTTOM_UP);
    EXPECT_EQ(table->getContentSize().height, 200.f);
    EXPECT_EQ(table->offsetFromIndex(1), Vec2(0.f, 40.f));
    EXPECT_EQ(table->offsetFromIndex(3), Vec2(0.f, 100.f));
    // Cell 1 covers 40 up to but not including 100, so 99 still hits it and 100 belongs to the
    // next cell that has a height.
    EXPECT_EQ(table->indexFromOffset(Vec2(10.f, 99.f)), 1);
    EXPECT_EQ(table->indexFromOffset(Vec2(10.f, 100.f)), 3) << "the empty cell 2 is never hit";
    // No reload follows, so the change of order itself has to lay the cells out again.
    table->setVerticalFillOrder(FillOrder::TOP_DOWN);
    EXPECT_EQ(table->offsetFromIndex(0), Vec2(0.f, 160.f));
    EXPECT_EQ(table->offsetFromIndex(1), Vec2(0.f, 100.f));
    EXPECT_EQ(table->offsetFromIndex(3), Vec2(0.f, 0.f));
    EXPECT_EQ(table->indexFromOffset(Vec2(10.f, 170.f)), 0);
    EXPECT_EQ(table->indexFromOffset(Vec2(10.f, 201.f)), TableViewCell::INVALID_INDEX);
    EXPECT_EQ(table->indexFromOffset(Vec2(301.f, 100.f)), TableViewCell::INVALID_INDEX);
    expectShownCellsMatchTheView();
}

// Content of 120 in a view of 200 gets a minimum offset of 200 - 120 = +80, which lifts the cell's
// top to world y 100 + 80 + 120 = 300. With one cell, both orders must agree.
TEST_F(TableViewTest, ContentSmallerThanTheViewSitsAtItsTop) {
    source.count = 1;
    source.sizes = {{280.f, 120.f}};
    for (FillOrder order : {FillOrder::TOP_DOWN, FillOrder::BOTTOM_UP}) {
        makeTable(order);
        EXPECT_EQ(table->minContainerOffset(), Vec2(0.f, 80.f));
        EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 80.f));
        ASSERT_NE(table->cellAtIndex(0), nullptr);
        EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2(0.f, 120.f)), Vec2(100.f, 300.f));
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, CellsScrolledOutAreQueuedAndReused) {
    makeTable(FillOrder::TOP_DOWN);
    EXPECT_EQ(source.created, 4);
    std::set<int> everBuilt;
    // Through the whole list and back, in uneven steps.
    for (float y = -800.f; y <= 0.f; y += 7.f) {
        table->setContentOffset(Vec2(0.f, y));
        expectShownCellsMatchTheView();
        EXPECT_LE(table->getCellsUsed().size(), 5u);
    }
    // Steps of 33 end at -792, not at -800, so five cells are in use and the queue is empty when
    // the sums below are checked.
    for (float y = 0.f; y >= -800.f; y -= 33.f) table->setContentOffset(Vec2(0.f, y));
    everBuilt.insert(source.built.begin(), source.built.end());
    EXPECT_EQ(everBuilt.size(), 20u);
    EXPECT_EQ(source.created, 5) << "at most five cells of 50 overlap a view of 200";
    EXPECT_EQ(table->getCellsUsed().size() + table->getQueuedCellCount(), 5u);
    // Each build is matched by one recycle, except for the cells still shown; a cell dropped
    // silently or reported twice would break the balance.
    EXPECT_EQ(delegate.recycled.size(), source.built.size() - table->getCellsUsed().size());

    // A reload recycles what is shown and builds it again from the queue.
    source.built.clear();
    delegate.recycled.clear();
    const std::vector<int> before = shownIndices();
    table->reloadData();
    EXPECT_EQ(delegate.recycled, before);
    EXPECT_EQ(source.built, before);
    EXPECT_EQ(source.created, 5);
    harness.step();  // the queue's cells survive the autorelease pool
    // No shown cell stays on this jump: 0 to 4 give way to 8 to 11. The count remains five only if
    // the old cells are queued before the new ones are built.
    table->setContentOffset(Vec2(0.f, -400.f));
    expectShownCellsMatchTheView();
    EXPECT_EQ(source.created, 5);
}

TEST_F(TableViewTest, DequeueCellIsEmptyUntilACellLeavesTheView) {
    makeTable(FillOrder::TOP_DOWN);
    EXPECT_EQ(table->dequeueCell(), nullptr);
    table->setContentOffset(Vec2(0.f, -700.f));  // cells 0 and 1 leave; 4 and 5 are built from them
    table->setContentOffset(Vec2(0.f, -800.f));  // and back
    // Still four, because leaving cells are queued before the entering ones are requested, in both
    // directions.
    EXPECT_EQ(source.created, 4);
    EXPECT_EQ(table->dequeueCell(), nullptr);
    table->setContentOffset(Vec2(0.f, -790.f));  // five cells overlap the view
    EXPECT_EQ(source.created, 5);
    table->setContentOffset(Vec2(0.f, -800.f));  // four again: one waits in the queue
    TableViewCell* queued = table->dequeueCell();
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->getIdx(), TableViewCell::INVALID_INDEX);
    EXPECT_EQ(table->dequeueCell(), nullptr);
}

// Points are logged in the cell's own space. Top-down, cell 0 has its lower left corner at world
// (100, 250), so a tap at (130, 290) reads 30,40; cell 1 starts at y 200, so 201 reads 1. Under
// the scaled parent, (260, 580) is halved to (130, 290) first.
TEST_F(TableViewTest, TapHighlightsThenTouchesTheCellWithThePointInItsSpace) {
    struct Case {
        const char* name;
        FillOrder order;
        float parentScale;
        Vec2 tap;
        Strings expected;
    };
    const Case cases[] = {
        {"top-down, top cell",
         FillOrder::TOP_DOWN,
         1.f,
         {130.f, 290.f},
         {"highlight 0 at 30,40", "unhighlight 0 at 30,40", "touched 0 at 30,40", "handled"}},
        {"top-down, third cell",
         FillOrder::TOP_DOWN,
         1.f,
         {390.f, 201.f},
         {"highlight 1 at 290,1", "unhighlight 1 at 290,1", "touched 1 at 290,1", "handled"}},
        {"bottom-up, top cell",
         FillOrder::BOTTOM_UP,
         1.f,
         {130.f, 290.f},
         {"highlight 19 at 30,40", "unhighlight 19 at 30,40", "touched 19 at 30,40", "handled"}},
        // The table inside a parent scaled by 2 at the origin covers x 200..800, y 200..600.
        {"scaled parent",
         FillOrder::TOP_DOWN,
         2.f,
         {260.f, 580.f},
         {"highlight 0 at 30,40", "unhighlight 0 at 30,40", "touched 0 at 30,40", "handled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.log.clear();
        Node* parent = Node::create();
        parent->setScale(c.parentScale);
        scene->addChild(parent);
        makeTable(c.order, parent);
        testsupport::touchDown(c.tap);
        // The press alone must bring the highlight and nothing more; the other lines wait for the
        // lift. ASSERT also guards the access to log[0].
        ASSERT_EQ(delegate.log.size(), 1u);
        EXPECT_EQ(delegate.log[0], c.expected[0]);
        testsupport::touchUp(c.tap);
        EXPECT_EQ(delegate.log, c.expected);
        parent->removeFromParent();
    }
}

// At offset -500, world y 120 is container y 520, which is 20 into cell 9 (500 to 550). The move
// to 140 ends the press and is reported at 40, before the content has moved.
TEST_F(TableViewTest, ADragUnhighlightsAndTouchesNothing) {
    makeTable(FillOrder::TOP_DOWN);
    table->setContentOffset(Vec2(0.f, -500.f));
    testsupport::touchDown(Vec2(150.f, 120.f));
    testsupport::touchMove(Vec2(150.f, 125.f));  // under the threshold: still a press
    EXPECT_EQ(delegate.log.size(), 1u);
    // This move starts the drag without scrolling. Only the next one shifts the content, by 190 -
    // 140 = 50, from -500 to -450.
    testsupport::touchMove(Vec2(150.f, 140.f));
    testsupport::touchMove(Vec2(150.f, 190.f));
    testsupport::touchUp(Vec2(150.f, 190.f));
    EXPECT_EQ(delegate.log, (Strings{"highlight 9 at 50,20", "unhighlight 9 at 50,40", "handled"}));
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -450.f));
}

// The two cells fill world y 200 to 300. A tap at 150 hits neither, yet the delegate still hears
// that the touch ended.
TEST_F(TableViewTest, TouchesWithoutACellOrOutsideTheViewReachNoCell) {
    source.count = 2;  // 100 of content in a view of 200: the lower half is empty
    makeTable(FillOrder::TOP_DOWN);
    testsupport::tap(Vec2(150.f, 150.f));
    EXPECT_EQ(delegate.log, (Strings{"handled"}));
    delegate.log.clear();
    // Lifted outside the view, or far from where it went down without a reported move.
    testsupport::touchDown(Vec2(150.f, 290.f));
    // 320 is above the view's edge at 300 and is logged as 320 - 250 = 70. The later lift at 255
    // is still inside cell 0 but 35 away from the press, so neither gives a "touched" line.
    testsupport::touchUp(Vec2(150.f, 320.f));
    testsupport::touchDown(Vec2(150.f, 290.f));
    testsupport::touchUp(Vec2(150.f, 255.f));
    EXPECT_EQ(delegate.log, (Strings{"highlight 0 at 50,40", "unhighlight 0 at 50,70", "handled",
                                     "highlight 0 at 50,40", "unhighlight 0 at 50,5", "handled"}));
    delegate.log.clear();
    testsupport::touchDown(Vec2(150.f, 290.f));
    testsupport::touchCancel(Vec2(150.f, 290.f));
    // A cancel ends the touch too: press tracking that waits for the end is cleared either way.
    EXPECT_EQ(delegate.log, (Strings{"highlight 0 at 50,40", "unhighlight 0 at 50,40", "handled"}));
}

TEST_F(TableViewTest, ReloadKeepsAChosenOffsetAndOtherwiseShowsTheTop) {
    // Made with an empty view, sized later and reloaded: it still opens at the top.
    table = TableView::create(&source, Size::ZERO);
    table->setVerticalFillOrder(FillOrder::TOP_DOWN);
    table->setDelegate(&delegate);
    table->setViewSize(kView);
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -800.f));
    EXPECT_NE(table->cellAtIndex(0), nullptr);

    source.count = 10;  // the list shrinks while nobody scrolled: still the top
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -300.f));

    // The game's refresh keeps the distance from the top: old y + old height - new height.
    table->setContentOffset(Vec2(0.f, -200.f));
    const Vec2 old = table->getContentOffset();
    // Offset and height must be read before the reload, which changes the height from 500 to 700.
    const float oldHeight = table->getContentSize().height;
    ASSERT_NE(table->cellAtIndex(2), nullptr);
    const float cell2Before = table->cellAtIndex(2)->convertToWorldSpace(Vec2::ZERO).y;
    source.count = 14;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), old) << "a chosen offset survives a reload";
    // -200 + 500 - 700 = -400, which is 100 from the new top limit of -500, just as -200 was from
    // -300. Cell 2 stays where it was: 350 - 200 and 550 - 400 are both 150.
    table->setContentOffset(Vec2(old.x, old.y + oldHeight - table->getContentSize().height));
    ASSERT_NE(table->cellAtIndex(2), nullptr);
    EXPECT_EQ(table->cellAtIndex(2)->convertToWorldSpace(Vec2::ZERO).y, cell2Before);
    expectShownCellsMatchTheView();
}

// The source's count changes before each valid insertion or removal, so that it already agrees
// with the table's new number of cells. The pointer comparisons show that a cell moves to its new
// index instead of being replaced.
TEST_F(TableViewTest, InsertAndRemoveShiftTheFollowingCells) {
    makeTable(FillOrder::TOP_DOWN);
    TableViewCell* second = table->cellAtIndex(1);

    source.count = 19;
    table->removeCellAtIndex(0);
    EXPECT_EQ(table->cellAtIndex(0), second);
    EXPECT_EQ(table->getContentSize().height, 950.f);
    expectShownCellsMatchTheView();

    source.count = 20;
    table->insertCellAtIndex(1);
    EXPECT_EQ(table->cellAtIndex(0), second);
    EXPECT_NE(table->cellAtIndex(1), nullptr);
    EXPECT_NE(table->cellAtIndex(1), second);
    expectShownCellsMatchTheView();

    table->setContentOffset(Vec2(0.f, 0.f));  // the end of the list
    source.count = 19;
    // Index 19 is the last of 20 and on screen at offset 0, so the content shrinks at the end
    // being looked at.
    table->removeCellAtIndex(19);
    expectShownCellsMatchTheView();
    table->removeCellAtIndex(40);  // out of range: nothing
    expectShownCellsMatchTheView();

    source.built.clear();
    table->updateCellAtIndex(table->getCellsUsed().front()->getIdx());
    EXPECT_EQ(source.built.size(), 1u);
    expectShownCellsMatchTheView();
}

TEST_F(TableViewTest, ScrollingTellsTheDelegateAndAFlickSettlesWithinTheLimits) {
    makeTable(FillOrder::TOP_DOWN);
    delegate.scrolls = 0;
    testsupport::touchDown(Vec2(150.f, 150.f));
    // This move only starts the drag. The four moves of 30 that follow each report one scroll and
    // bring the offset to -800 + 120 = -680.
    testsupport::touchMove(Vec2(150.f, 160.f));
    for (float y = 190.f; y <= 280.f; y += 30.f) testsupport::touchMove(Vec2(150.f, y));
    testsupport::touchUp(Vec2(150.f, 280.f));
    EXPECT_EQ(delegate.scrolls, 4);
    // Gives the glide time to finish. The offset must then have passed the -680 reached by
    // dragging alone, yet lie within the limits.
    harness.runFor(2.f);
    EXPECT_FALSE(table->isScrolling());
    const float y = table->getContentOffset().y;
    EXPECT_GE(y, table->minContainerOffset().y);
    EXPECT_LE(y, table->maxContainerOffset().y);
    EXPECT_GT(y, -800.f + 120.f) << "the list glided on after the finger let go";
    EXPECT_GT(delegate.scrolls, 10);
    expectShownCellsMatchTheView();
}

TEST_F(TableViewTest, DelegatesMayReloadOrRemoveTheTableFromTheirCallbacks) {
    DisruptiveDelegate disruptive;
    makeTable(FillOrder::TOP_DOWN);
    table->setDelegate(&disruptive);
    // The reload recycles the pressed cell: the press is forgotten, nothing else is told.
    testsupport::tap(Vec2(130.f, 290.f));
    EXPECT_EQ(disruptive.log, (Strings{"highlight 0 at 30,40", "handled"}));
    EXPECT_EQ(disruptive.recycled, (std::vector<int>{0, 1, 2, 3}));

    // Touched, and removed from inside the callback.
    disruptive.log.clear();
    // The press goes to the plain delegate, whose highlight does not reload and lose the pressed
    // cell. The disruptive one takes over for the lift, so its log holds no highlight.
    table->setDelegate(&delegate);
    testsupport::touchDown(Vec2(130.f, 290.f));
    table->setDelegate(&disruptive);
    testsupport::touchUp(Vec2(130.f, 290.f));
    // The table left the scene in the callback: the delegate, possibly gone with it, hears no more.
    EXPECT_EQ(disruptive.log, (Strings{"unhighlight 0 at 30,40", "touched 0 at 30,40"}));
    // The table was deleted when the touch ended; nothing of it runs any more.
    table = nullptr;
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Runs on after the deletion, so that anything still scheduled for the table would run here.
    harness.runFor(0.5f);
}

TEST_F(TableViewTest, HorizontalTablesRunLeftToRightFromTheLeftEnd) {
    // The default cells are as wide as the view. Twenty of 100 x 200 make a row 2000 wide, of
    // which three fit into 300.
    source.sizes.assign(20, Size(100.f, 200.f));
    table = TableView::create(&source, kView);
    table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    table->setPosition(kOrigin);
    scene->addChild(table);
    EXPECT_EQ(table->getContentSize(), Size(2000.f, 200.f));
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 0.f));
    EXPECT_EQ(table->offsetFromIndex(4), Vec2(400.f, 0.f));
    EXPECT_EQ(shownIndices(), (std::vector<int>{0, 1, 2}));
    // This is 50 past the limit of 300 - 2000 = -1700. Cells 17 to 19 overlap the view whether or
    // not the offset is held at the limit.
    table->setContentOffset(Vec2(-1750.f, 0.f));
    EXPECT_EQ(shownIndices(), (std::vector<int>{17, 18, 19}));
    expectShownCellsMatchTheView();
}

}  // namespace
