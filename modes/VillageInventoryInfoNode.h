#pragma once
// The info node at the top of the board's inventory panel. So far only its node: the backpack, the
// active challenges and the tool descriptions it switches between come with the node itself; until
// then resources report the node's centre as their icon's position.

#include "engine/scene/Node.h"

class BoardInventoryNode;
class GameRuleset;
class VillageDefinition;

class VillageInventoryInfoNode : public engine::Node {
public:
    /// Null only when the engine node fails to initialise.
    static VillageInventoryInfoNode* create(BoardInventoryNode* inventory, VillageDefinition* village,
                                            GameRuleset* ruleset, const engine::Size& size);

    void SetInputEnabled(bool enabled) { mbInputEnabled = enabled; }
    bool IsInputEnabled() const { return mbInputEnabled; }
    /// The world position of the resource's icon.
    engine::Vec2 GetResourceIconPosition(int resourceId) const;

private:
    VillageInventoryInfoNode() = default;
    bool init(BoardInventoryNode* inventory, VillageDefinition* village, GameRuleset* ruleset,
              const engine::Size& size);

    BoardInventoryNode* mpInventory = nullptr;
    VillageDefinition* mpVillage = nullptr;
    GameRuleset* mpRuleset = nullptr;
    bool mbInputEnabled = false;
};
