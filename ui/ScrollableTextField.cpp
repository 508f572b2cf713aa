/*
 * Shows a node built by the subclass as the only cell of a table view. init stores the view size
 * and calls InitTable, which measures one build of the content and then creates or reloads the
 * table. The table gets the measured size as its cell size and a fresh build from
 * tableCellAtIndex.
 */
#include "ui/ScrollableTextField.h"

#include "engine/scene/Label.h"
#include "engine/ui/TableViewCell.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTextColor(99, 63, 39);
constexpr float kTitleGap = 3.f;
}  // namespace

engine::Node* ScrollableTextField::CreateTitledContent(const std::string& title, const std::string& text,
                                                       bool wrapTitle) const {
    engine::Node* node = engine::Node::create();
    const float width = mViewSize.width;
    engine::Label* body = popupframe::CreateText(text, kFontConfigRegular20, engine::TextHAlignment::LEFT, kTextColor,
                                                 static_cast<int>(width));
    engine::Label* header = popupframe::CreateText(title, kFontConfigBold30, engine::TextHAlignment::LEFT, kTextColor,
                                                   wrapTitle ? static_cast<int>(width) : 0);
    float textHeight = 0.f;
    if (body) {
        body->setAnchorPoint(0.f, 0.f);
        body->setPosition(0.f, 0.f);
        node->addChild(body);
        textHeight = body->getContentSize().height;
    }
    float titleHeight = 0.f;
    if (header) {
        header->setAnchorPoint(0.f, 0.f);
        header->setPosition(0.f, textHeight + kTitleGap);
        node->addChild(header);
        titleHeight = header->getContentSize().height;
    }
    // Heights add up from the bottom: a text 200 high and a title 36 high put the title at y = 203
    // and make the node 239 high. A missing label counts as 0, but the gap stays.
    node->setContentSize(engine::Size(width, textHeight + kTitleGap + titleHeight));
    return node;
}

bool ScrollableTextField::init(const engine::Size& size) {
    if (!engine::Node::init()) return false;
    // Set before InitTable, because the content's build may read the width, as CreateTitledContent
    // does.
    mViewSize = size;
    setContentSize(size);
    InitTable();
    return true;
}

void ScrollableTextField::InitTable() {
    // Measured only: this node is never shown.
    engine::Node* measured = createContent();
    // Measured before the table is created or reloaded, since cellSizeForTable answers from this
    // field. No content gives a zero size.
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
    // A reused cell still holds its earlier content and is emptied first, or the old text would
    // stay beside the new.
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
