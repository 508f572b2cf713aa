/*
 * Lays a resource icon and a "have/need" badge out once, in init, from their scaled sizes.
 */
#include "ui/ResourceCounter.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "ui/GUINodes.h"
#include "ui/SRCounter.h"

ResourceCounter* ResourceCounter::create(ResourceDefinition* resource, int have, int need, bool badge) {
    auto* counter = new ResourceCounter();
    if (counter->init(resource, have, need, badge)) {
        counter->autorelease();
        return counter;
    }
    delete counter;
    return nullptr;
}

bool ResourceCounter::init(ResourceDefinition* resource, int have, int need, bool badge) {
    if (!Node::init()) return false;
    mpResource = resource;
    mpIcon = GUINodes::CreateResourceIcon(resource);
    mpBadge = SRCounter::create(std::to_string(have) + "/" + std::to_string(need),
                                badge ? SRCounter::kCounterBackground2 : SRCounter::kCounterBackground1);
    // Either part missing fails the creation, so the getters of a created counter return real
    // nodes.
    if (!mpIcon || !mpBadge) return false;
    mpIcon->setAnchorPoint(engine::Vec2::ZERO);
    mpIcon->setScale(0.55f);
    mpBadge->setAnchorPoint(0.5f, 0.f);
    // The sizes are read after scaling: an icon 100 wide counts as 55 and puts the badge at x
    // 27.5.
    const engine::Size icon = mpIcon->getScaledContentSize();
    const engine::Size badgeSize = mpBadge->getScaledContentSize();
    mpBadge->setPosition(icon.width / 2.f, 0.f);
    addChild(mpBadge, 2);
    // Lifts the icon by half the badge's height less 10, so a badge 50 high raises it by 15; the
    // badge's higher z keeps it in front.
    mpIcon->setPosition(0.f, badgeSize.height / 2.f - 10.f);
    addChild(mpIcon);
    setContentSize(engine::Size(std::max(badgeSize.width, icon.width), icon.height));
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    return true;
}
