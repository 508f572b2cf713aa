/*
 * Looks up the ray's frame in the sprite frame cache, initialises the sprite with it and starts
 * the endless turn; if either step fails, create deletes the sprite and returns null.
 */
#include "core/effects/RotatingRay.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

RotatingRay* RotatingRay::create() {
    auto* ray = new RotatingRay();
    if (!ray->init()) {
        delete ray;
        return nullptr;
    }
    ray->autorelease();
    return ray;
}

bool RotatingRay::init() {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(kFrameName);
    if (!frame) {
        engine::log("RotatingRay", engine::LogLevel::Error, "RotatingRay::create no sprite frame %s", kFrameName);
        return false;
    }
    if (!initWithSpriteFrame(frame)) return false;
    // The rotation is relative, so each repeat continues from the current angle, at 22.5 degrees
    // per second.
    runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnDuration, 360.f)));
    return true;
}
