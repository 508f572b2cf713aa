#include "ui/ScrollableTextField.h"

#include "engine/ui/TableViewCell.h"

bool ScrollableTextField::init(const engine::Size& size) {
    if (!engine::Node::init()) return false;
    mViewSize = size;
    setContentSize(size);
    InitTable();
    return true;
}

void ScrollableTextField::InitTable() {
    // Measured only: this node is never shown.
    engine::Node* measured = createContent();
    mContentSize = measured ? measured->getContentSize() : engine::Size::ZERO;
    if (mpTableView) {
        mpTableView->reloadData();
        return;
    }
    mpTableView = engine::TableView::create(this, mViewSize);
    mpTableView->setDelegate(this);
    mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    addChild(mpTableView);
    mpTableView->setPosition(0.f, -5.f);
}

engine::TableViewCell* ScrollableTextField::tableCellAtIndex(engine::TableView* table, int index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::TableViewCell::create();
    cell->setIdx(index);
    if (engine::Node* content = createContent()) {
        cell->addChild(content);
        content->setPosition(0.f, 0.f);
    }
    return cell;
}
