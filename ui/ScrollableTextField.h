#pragma once
// One tall content node (a long description) inside a fixed-size scrollable area: a table view with a
// single cell that holds the content. Subclasses say how to build the content; every build calls it
// twice, once to measure and once to fill the cell.

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/TableView.h"

class ScrollableTextField : public engine::Node, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    /// False when the node base fails.
    virtual bool init(const engine::Size& size);
    /// Builds the table view on the first call; later calls rebuild the content in the same view.
    void InitTable();

    void tableCellTouched(engine::TableView*, engine::TableViewCell*, engine::Vec2) override {}
    virtual engine::Node* createContent() = 0;
    engine::Size cellSizeForTable(engine::TableView*) override { return mContentSize; }
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView*) override { return 1; }

    engine::TableView* GetTableView() const { return mpTableView; }
    const engine::Size& GetViewSize() const { return mViewSize; }
    const engine::Size& GetMeasuredContentSize() const { return mContentSize; }

protected:
    ScrollableTextField() = default;
    /// The common content: a title (bold, wrapped to the field when asked) 3 above a wrapped text,
    /// both brown, from the bottom-left; already localised.
    engine::Node* CreateTitledContent(const std::string& title, const std::string& text, bool wrapTitle) const;

    engine::Size mViewSize;
    engine::Size mContentSize;
    engine::TableView* mpTableView = nullptr;
};
