/*
 * Hangs a pictureless child under a node and, at each draw, reports the parent's content box to
 * the renderer with the child's own transform.
 */
#include "ui/BoxMarkNode.h"

#include <climits>

BoxMarkNode* BoxMarkNode::Attach(engine::Node* parent, engine::BoxMark kind) {
    if (!parent) return nullptr;
    auto* mark = new BoxMarkNode();
    if (!mark->init()) {
        delete mark;
        return nullptr;
    }
    mark->autorelease();
    mark->meKind = kind;
    // At the parent's origin, unscaled: its space is the parent's content box.
    parent->addChild(mark, INT_MIN);
    return mark;
}

void BoxMarkNode::draw(engine::Renderer* renderer, const engine::AffineTransform& transform) {
    engine::Node::draw(renderer, transform);
    // The size is read at each draw, so a parent resized later is marked correctly.
    if (renderer && getParent()) renderer->markBox(meKind, getGlobalZOrder(), transform, getParent()->getContentSize());
}
