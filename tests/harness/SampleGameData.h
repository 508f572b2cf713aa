#pragma once
// The game data a scene's suites start from: the texts, the sample world's static and dynamic data,
// a fresh profile and the atlases the scene draws; and their clean-up, with what the game built on
// them along the way (achievements, the particle generator).

#include <initializer_list>

#include "challenges/AchievementManager.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/scene/SpriteFrameCache.h"
#include "profile/Profile.h"

namespace testsupport {

/// Needs the event bus in place; returns the loaded data.
inline Config* LoadSampleGameData(std::initializer_list<const char*> atlases) {
    LocalisationManager::Create();
    Config* config = Config::Create();
    config->LoadStaticConfigs();
    config->LoadDynamicConfigs();
    Profile::Create();
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : atlases) frames->addSpriteFramesWithFile(atlas);
    return config;
}

inline void UnloadSampleGameData() {
    Profile::Cleanup();
    AchievementManager::Cleanup();
    Config::Cleanup();
    LocalisationManager::Cleanup();
    VRNParticleGenerator::Cleanup();
}

}  // namespace testsupport
