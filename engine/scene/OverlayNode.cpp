#include "engine/scene/OverlayNode.h"

#include "engine/render/Renderer.h"

namespace engine {

OverlayNode* OverlayNode::create() {
    auto* node = new OverlayNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void OverlayNode::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    // A hidden overlay still goes through the node's visit, which settles it.
    if (!isVisible()) {
        Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    OverlayScope overlay(renderer, getGlobalZOrder());
    Node::visit(renderer, parentTransform, parentDirty);
}

}  // namespace engine
