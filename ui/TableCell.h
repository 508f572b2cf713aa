#pragma once
// The base of the cells the game's table views show, and the interface through which a cell tells
// the owner of its table that it is being destroyed: owners that keep pointers to cells (a remembered
// selection, tutorial fingers) drop them when the table's recycling or a reload frees a cell.

#include "engine/scene/Node.h"

class TableCell;

class ITableCellDestructionListener {
public:
    virtual ~ITableCellDestructionListener() = default;
    virtual void HandleEntityTableCellDestruction(TableCell* cell) = 0;
};

class TableCell : public engine::Node {
public:
    explicit TableCell(ITableCellDestructionListener* listener) : mpDestructionListener(listener) {}
    /// Tells the listener, when there is one, before the node is torn down.
    ~TableCell() override;

    /// Each cell shows its own selection look and stores the mark.
    virtual void SetSelected(bool selected) = 0;
    virtual bool GetSelected() const { return mbSelected; }
    /// For an owner that goes before its cells.
    void ClearDestructionListener() { mpDestructionListener = nullptr; }

protected:
    ITableCellDestructionListener* mpDestructionListener;
    bool mbSelected = false;
};
