#pragma once
// The world a challenge manager's test runs in: an empty save store, the bus, the sample world's
// data, a profile and the challenge hub; closed in the reverse order, leaving the store empty.

#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace testsupport {

/// With `achievements`, the achievement manager subscribes before the hub, as the loading step
/// has it, and after the data, so the sample rows go nowhere and a test adds its own records.
inline ChallengeManager* OpenChallengeWorld(Config*& config, Profile*& profile, bool achievements = false) {
    Loading::sbSaveInitialized = true;
    CloudSaveManager::GetInstance()->deleteWholeSave();
    VRNEventManager::Create();
    // The static data before the hub: the sample world's challenge rows go nowhere, and each test
    // hands the hub its own.
    config = Config::Create();
    config->LoadStaticConfigs();
    config->LoadDynamicConfigs();
    Profile::Create();
    profile = Profile::GetInstance();
    if (achievements) AchievementManager::Create();
    return ChallengeManager::Create();
}

inline void CloseChallengeWorld() {
    ChallengeManager::Cleanup();
    AchievementManager::Cleanup();
    Profile::Cleanup();
    Config::Cleanup();
    VRNEventManager::Cleanup();
    CloudSaveManager::GetInstance()->deleteWholeSave();
    Loading::sbSaveInitialized = false;
}

}  // namespace testsupport
