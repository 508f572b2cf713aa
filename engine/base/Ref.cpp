#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

AutoreleasePool::AutoreleasePool() { mObjects.reserve(128); }

AutoreleasePool::~AutoreleasePool() { clear(); }

void AutoreleasePool::addObject(Ref* object) { mObjects.push_back(object); }

void AutoreleasePool::clear() {
    // A release may delete an object whose destructor autoreleases others: swap first so that
    // those land in the fresh list and are drained next time.
    std::vector<Ref*> releasing;
    releasing.swap(mObjects);
    mClearing = true;
    for (Ref* obj : releasing) obj->release();
    mClearing = false;
    // The drained list's room serves the next frame, unless releases made a list of their own.
    if (mObjects.empty()) {
        releasing.clear();
        mObjects.swap(releasing);
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

namespace {
PoolManager* gPoolManager = nullptr;
}

PoolManager* PoolManager::getInstance() {
    if (!gPoolManager) gPoolManager = new PoolManager();
    return gPoolManager;
}

void PoolManager::destroyInstance() {
    delete gPoolManager;
    gPoolManager = nullptr;
}

PoolManager::PoolManager() { mPools.push_back(new AutoreleasePool()); }

PoolManager::~PoolManager() {
    while (!mPools.empty()) {
        AutoreleasePool* pool = mPools.back();
        pool->clear();
        // Objects released from the bottom pool may autorelease more; drain until empty.
        while (pool->size() > 0) pool->clear();
        mPools.pop_back();
        delete pool;
    }
}

}  // namespace engine
