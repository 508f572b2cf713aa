#pragma once
// A booted sample world for the village scene's suites: static and dynamic data, a profile, the
// save store on the harness's directory and the atlases the game loads before its first village.

#include <string>

#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/TimeTestSupport.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "engine/base/Ref.h"
#include "harness/EngineHarness.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/VillageDefinition.h"
#include "village/VillageScene.h"

namespace villagetest {

class VillageWorld {
public:
    VillageWorld() {
        Loading::sbSaveInitialized = true;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        VRNEventManager::Create();
        AchievementManager::Create();
        ChallengeManager::Create();
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        Profile::Create();
        LocalisationManager::Create();
        Loading::LoadAdditionalAtlases();
    }
    ~VillageWorld() {
        Loading::UnloadAdditionalAtlases();
        LocalisationManager::Cleanup();
        ActionConductor::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        ChallengeManager::Cleanup();
        AchievementManager::Cleanup();
        VRNEventManager::Cleanup();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Loading::sbSaveInitialized = false;
    }
    VillageWorld(const VillageWorld&) = delete;
    VillageWorld& operator=(const VillageWorld&) = delete;

    VillageDefinition* Village(int id) const { return mpConfig->GetVillageDefinition(id); }
    /// The scene of a village as the main menu's start of play builds it.
    engine::RefPtr<VillageScene> Open(int id) const {
        VillageDefinition* village = Village(id);
        if (!village) return engine::RefPtr<VillageScene>();
        village->PreprocessEntities();
        return engine::RefPtr<VillageScene>(VillageScene::create(village, false, kSceneTypeMainMenu, nullptr));
    }
    static std::string Stored(const std::string& name) {
        std::string text = CloudSaveManager::GetInstance()->readSave(name);
        if (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
    static void Store(const std::string& name, const std::string& text) {
        CloudSaveManager::GetInstance()->writeSave(name, text.c_str(), -1, false);
    }

    Config* mpConfig = nullptr;
};

}  // namespace villagetest
