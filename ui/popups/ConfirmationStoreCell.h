#pragma once
// The product's store cell a purchase confirmation shows (type 21): the shop builds it and
// registers how (start-up, and the programs that run scenes without it). The confirmation only
// places the cell and hands it the touches that end on it. With nothing registered, every
// confirmation shows the merchant's speech instead.

#include <functional>

#include "core/helpers/Registered.h"
#include "engine/base/Types.h"

class InAppDefinition;

namespace engine {
class Node;
}

struct ConfirmationStoreCell : Registered<ConfirmationStoreCell> {
    /// The cell of a product with one; null for none. `refused` is set for a kind that has no cell:
    /// the confirmation is then not built (as the store logs).
    std::function<engine::Node*(InAppDefinition* definition, bool& refused)> make;
    /// Whether the content is such a cell.
    std::function<bool(engine::Node* content)> isCell;
    /// A touch that ended on the cell, in the popup's space.
    std::function<void(engine::Node* cell, const engine::Vec2& point)> touchEnded;
};
