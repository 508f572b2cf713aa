/*
 * Looks a name up in the sprite-frame cache first and in its own map second, so the map answers
 * only for names the cache no longer holds. Each map entry owns one reference, taken when the
 * entry is made or replaced and given back by removeAllSpriteFrames, which the destructor also
 * runs.
 */
#include "engine/anim/AnimationSpriteManager.h"

#include "engine/base/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
AnimationSpriteManager* gManager = nullptr;
}

AnimationSpriteManager* AnimationSpriteManager::getInstance() {
    if (!gManager) {
        gManager = new AnimationSpriteManager();
        Director::registerPurgeCallback(&AnimationSpriteManager::destroyInstance);
    }
    return gManager;
}

void AnimationSpriteManager::destroyInstance() {
    delete gManager;
    gManager = nullptr;
}

AnimationSpriteManager::~AnimationSpriteManager() { removeAllSpriteFrames(); }

SpriteFrame* AnimationSpriteManager::getSpriteFrame(const std::string& name) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    auto it = mFrames.find(name);
    if (SpriteFrame* live = cache->findSpriteFrame(name)) {
        // An atlas loaded again replaces its frames: follow the cache.
        if (it == mFrames.end()) {
            live->retain();
            mFrames.emplace(name, live);
        } else if (it->second != live) {
            live->retain();
            it->second->release();
            it->second = live;
        }
        return live;
    }
    if (it != mFrames.end()) return it->second;
    // The placeholder is not put into mFrames, so a later call picks up the real frame once the
    // cache has it.
    return cache->getSpriteFrameOrPlaceholder(name);
}

void AnimationSpriteManager::removeAllSpriteFrames() {
    for (auto& entry : mFrames) entry.second->release();
    mFrames.clear();
}

}  // namespace engine
