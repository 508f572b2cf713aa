/*
 * Both searches walk the visible tree from a root through walkDrawOrder and let each match
 * overwrite the one before, so the last one drawn wins. The point they return is in world space,
 * taken from the middle of the matching node or part. An empty result means that nothing matched.
 */
#include "host/NodeFinder.h"

#include <functional>

#include "engine/anim/AnimationNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace host {

namespace {
// Calls `visit` on every visible node in the order the scene draws them: children below zero,
// the node, then the others.
void walkDrawOrder(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    // A hidden node ends the walk for its whole subtree, so its children are not visited even when
    // they are visible themselves.
    if (!node || !node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    // This loop stops at the first child with z 0 or more, so the walk relies on the list being
    // sorted by z.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walkDrawOrder(children[i], visit);
    visit(node);
    for (; i < children.size(); ++i) walkDrawOrder(children[i], visit);
}

engine::Vec2 middleOf(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}
}  // namespace

std::optional<engine::Vec2> FindLabelShowing(engine::Node* root, const std::string& text) {
    std::optional<engine::Vec2> found;
    walkDrawOrder(root, [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label && label->getString() == text) found = middleOf(label);
    });
    return found;
}

std::optional<engine::Vec2> FindFrame(engine::Node* root, const std::string& frameName) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // A name without a cached frame rules out the sprites, but the walk still runs because an
    // animation part may bear it.
    engine::SpriteFrame* frame = frames->hasSpriteFrame(frameName) ? frames->getSpriteFrameByName(frameName) : nullptr;
    std::optional<engine::Vec2> found;
    walkDrawOrder(root, [&](engine::Node* node) {
        if (auto* animation = dynamic_cast<engine::AnimationNode*>(node)) {
            for (const engine::AnimationPartPlacement& placed : animation->getPartPlacements(frameName)) {
                if (placed.opacity == 0) continue;
                // The middle of the diagonal from corner 0 to corner 2: (10,20) and (30,60) give
                // (20,40), also for a rotated part.
                const engine::Vec2 middle((placed.corners[0].x + placed.corners[2].x) / 2.f,
                                          (placed.corners[0].y + placed.corners[2].y) / 2.f);
                found = animation->convertToWorldSpace(middle);
            }
            return;
        }
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite && frame && sprite->getSpriteFrame() == frame && sprite->getDisplayedOpacity() > 0)
            found = middleOf(sprite);
    });
    return found;
}

}  // namespace host
