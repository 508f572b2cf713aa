/*
 * Builds an empty framed panel of a given size; both factories end in the same init, and neither
 * uses the scene, village or ruleset it is given.
 */
#include "modes/BoardInventoryNode.h"

#include "ui/SRGUIBackground.h"

BoardInventoryNode* BoardInventoryNode::createWithVillage(BoardScene*, const engine::Size& size, VillageDefinition*) {
    auto* node = new BoardInventoryNode();
    if (!node->init(size)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

BoardInventoryNode* BoardInventoryNode::createWithRuleset(BoardScene* scene, const engine::Size& size, GameRuleset*) {
    return createWithVillage(scene, size, nullptr);
}

bool BoardInventoryNode::init(const engine::Size& size) {
    if (!engine::Node::init()) return false;
    setContentSize(size);
    // A frame that cannot be created is left out, and the panel still counts as built.
    if (SRGUIBackground* frame = SRGUIBackground::create(size, false)) addChild(frame);
    return true;
}
