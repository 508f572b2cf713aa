/*
 * Resolves a path to a key, looks it up in one map and, on a miss, builds a definition and stores
 * it. Lookup, query and removal build their key with the same function, so spellings that resolve
 * to one full path meet at one entry. The single instance is made on first use and registers its
 * own destruction with the director at that point.
 */
#include "engine/anim/AnimationDefinitionManager.h"

#include "engine/anim/AnimationDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
AnimationDefinitionManager* gManager = nullptr;
}

AnimationDefinitionManager* AnimationDefinitionManager::getInstance() {
    if (!gManager) {
        gManager = new AnimationDefinitionManager();
        Director::registerPurgeCallback(&AnimationDefinitionManager::destroyInstance);
    }
    return gManager;
}

void AnimationDefinitionManager::destroyInstance() {
    delete gManager;
    gManager = nullptr;
}

std::string AnimationDefinitionManager::keyFor(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

std::shared_ptr<const AnimationDefinition> AnimationDefinitionManager::getDefinition(const std::string& path) {
    const std::string key = keyFor(path);
    auto it = mDefinitions.find(key);
    if (it != mDefinitions.end()) return it->second;

    std::shared_ptr<const AnimationDefinition> def;
    FileUtils* files = FileUtils::getInstance();
    if (path.empty()) {
        ENGINE_ERROR("Animation", "an animation was asked for without a file name; it is empty");
        def = AnimationDefinition::createEmpty(path);
    } else if (!files->isFileExist(key)) {
        ENGINE_ERROR("Animation", "%s: animation file not found; the animation is empty", path.c_str());
        def = AnimationDefinition::createEmpty(path);
    } else {
        // The path as given, not the key, goes along for log lines, so a shared definition keeps
        // the spelling of whoever asked first.
        def = AnimationDefinition::createFromString(files->getStringFromFile(key), path);
    }
    // A missing file sits under the name as given; should that name later resolve to a different
    // full path, the key changes and the file is read.
    mDefinitions.emplace(key, def);
    return def;
}

bool AnimationDefinitionManager::isDefinitionCached(const std::string& path) const {
    return mDefinitions.count(keyFor(path)) > 0;
}

void AnimationDefinitionManager::removeDefinition(const std::string& path) { mDefinitions.erase(keyFor(path)); }

}  // namespace engine
