#pragma once
// Set-up shared by the village scene's fuzz targets: the save-store set-up, a design frame, the
// sample world's static data and a profile, and one village scene built as the main menu's start
// of play builds it.

#include <cstdint>
#include <string>

#include "FuzzSaveSupport.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SceneType.h"
#include "core/startup/Loading.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Ref.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace fuzzvillage {

constexpr int kVillage = 1;

/// The sample world's static data, a profile and the managers they report to.
inline void setUpWorld() {
    VRNEventManager::Create();
    AchievementManager::Create();
    ChallengeManager::Create();
    Config* config = Config::Create();
    config->LoadStaticConfigs();
    config->LoadDynamicConfigs();
    Profile::Create();
}

/// The save store, a design frame, the world and what a village scene draws with.
inline void setUp() {
    fuzzsave::setUp();
    auto* view = engine::GLView::createWithRect("Stonerill 2", engine::Rect(0.f, 0.f, 1024.f, 768.f));
    view->setDesignResolutionSize(1024.f, 768.f, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director::getInstance()->setOpenGLView(view);
    setUpWorld();
    LocalisationManager::Create();
    TimeManager::Create();
    Loading::LoadAdditionalAtlases();
}

/// Builds the village's scene from what the store and the search paths hold now, lets it go, and
/// drops what the frame left behind.
template <typename Prepare, typename Check>
void buildScene(Prepare prepare, Check check) {
    {
        Config* config = Config::GetInstance();
        config->ReloadVillageDefinitions();  // a fresh definition for every input
        VillageDefinition* village = config->GetVillageDefinition(kVillage);
        prepare(*village);
        village->PreprocessEntities();
        engine::RefPtr<VillageScene> scene(VillageScene::create(village, false, kSceneTypeMainMenu, nullptr));
        if (scene) check(*scene);
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    VRNParticleGenerator::Cleanup();
}

}  // namespace fuzzvillage
