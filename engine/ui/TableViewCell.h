#pragma once
// One row (or column) of a table view. The table sets its index when it places the cell and
// resets it when the cell goes to the reuse queue.

#include "engine/scene/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    /// The index of a cell that is not placed.
    static constexpr int INVALID_INDEX = -1;

    static TableViewCell* create();
    /// Public so that game cells can be made with new and autoreleased by hand.
    TableViewCell() = default;

    int getIdx() const { return mIdx; }
    void setIdx(int idx) { mIdx = idx; }
    /// Forgets the index; called when the cell is queued for reuse.
    virtual void reset() { mIdx = INVALID_INDEX; }

private:
    int mIdx = INVALID_INDEX;
};

}  // namespace engine
