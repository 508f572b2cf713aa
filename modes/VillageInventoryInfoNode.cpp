/*
 * Sets up an information node of a given size for the board inventory and reports where resource
 * icons belong on screen. The inventory, village and ruleset are kept as plain pointers.
 */
#include "modes/VillageInventoryInfoNode.h"

VillageInventoryInfoNode* VillageInventoryInfoNode::create(BoardInventoryNode* inventory, VillageDefinition* village,
                                                           GameRuleset* ruleset, const engine::Size& size) {
    auto* node = new VillageInventoryInfoNode();
    if (!node->init(inventory, village, ruleset, size)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool VillageInventoryInfoNode::init(BoardInventoryNode* inventory, VillageDefinition* village, GameRuleset* ruleset,
                                    const engine::Size& size) {
    if (!engine::Node::init()) return false;
    mpInventory = inventory;
    mpVillage = village;
    mpRuleset = ruleset;
    setContentSize(size);
    return true;
}

engine::Vec2 VillageInventoryInfoNode::GetResourceIconPosition(int) const {
    // The index is ignored, so every resource gets the node's centre: local (100, 50) for a size
    // of 200 x 100, converted to world space.
    const engine::Size size = getContentSize();
    return convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}
