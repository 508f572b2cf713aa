#pragma once
// The board's inventory panel on the left of the board scene. So far its frame: the tool list, the
// info node and the tool use come with the panel itself, and until then the refreshes do nothing
// and resources report the panel's origin as their position.

#include "engine/scene/Node.h"

class BoardScene;
class GameRuleset;
class VillageDefinition;

class BoardInventoryNode : public engine::Node {
public:
    static BoardInventoryNode* createWithVillage(BoardScene* scene, const engine::Size& size,
                                                 VillageDefinition* village);
    static BoardInventoryNode* createWithRuleset(BoardScene* scene, const engine::Size& size, GameRuleset* ruleset);

    void RefreshAll() {}
    void RefreshList() {}
    void SetInputEnabled(bool enabled) { mbInputEnabled = enabled; }
    bool IsInputEnabled() const { return mbInputEnabled; }
    /// The world position of the resource's icon in the info node.
    engine::Vec2 GetResourcePositionFromInfoNode(int /*resourceId*/) const { return engine::Vec2::ZERO; }

private:
    BoardInventoryNode() = default;
    bool init(const engine::Size& size);
    bool mbInputEnabled = true;
};
