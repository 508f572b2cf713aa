#pragma once
// The shop's cell of one entity, as the board's inventory panel shows its tools: a tile panel with
// the tool's picture, the count the player holds (or the coin badge with the instant price when
// none is held), the lock of a tool that cannot be used now, and the selection frame. The cell keeps
// its entity, which the panel reads back as the cell's tool.
//
// The shop's own lists build their cells elsewhere; this is only the board's kind so far.

#include "engine/scene/Node.h"
#include "ui/TableCell.h"

class EntityDefinition;
class GameRuleset;

namespace engine {
class Sprite;
}

class EntityTableCell : public TableCell {
public:
    static constexpr int kLockerTag = 1112;
    static constexpr int kCoinTag = 1234;
    static constexpr float kLockerInset = 6.f;

    static EntityTableCell* createForBoard(GameRuleset* ruleset, const engine::Size& size,
                                           ITableCellDestructionListener* listener);

    /// Shows the tool (picture, count or price) and keeps it; null empties the cell.
    void SetEntityDefinition(EntityDefinition* entity);
    EntityDefinition* GetEntityDefinition() const { return mpEntity; }
    void SetSelected(bool selected) override;
    /// The lock 6 points inside the bottom-right corner, once.
    void AddLocker();
    /// Drops every coin badge.
    void RemoveCoin();

private:
    explicit EntityTableCell(ITableCellDestructionListener* listener) : TableCell(listener) {}
    bool init(GameRuleset* ruleset, const engine::Size& size);

    GameRuleset* mpRuleset = nullptr;
    EntityDefinition* mpEntity = nullptr;
    engine::Node* mpContent = nullptr;
    engine::Node* mpSelection = nullptr;
};
