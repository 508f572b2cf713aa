#pragma once
// A booted sample world for the village scene's suites: static and dynamic data, a profile, the
// save store on the harness's directory and the atlases the game loads before its first village.

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/TimeTestSupport.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "harness/EngineHarness.h"
#include "profile/CloudSaveManager.h"
#include "profile/DailyRewardsManager.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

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
        // The village suites enter villages without the entry's special offers in the way; the store's
        // own suites show them.
        Profile::GetInstance()->SpecialOfferPending = false;
        // Nor the daily-reward calendar: today's reward counts as claimed (the shop suites show it).
        Profile::GetInstance()->DailyRewards->DailyRewardWindowStartTime = INT32_MAX - 86400;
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
        // A village scene left for a bare one (as the tests end) never reaches the next scene's
        // end of the transition that closes its save step.
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
        store->deleteWholeSave();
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

/// Villages that read a layout written into the test's own folder, until the object goes; then
/// each has its own layout again and the search paths are the bundled assets'.
class TestLayouts {
public:
    explicit TestLayouts(const testsupport::EngineHarness& harness) : mDir(harness.writablePath() + "/layouts/") {}
    ~TestLayouts() {
        for (auto& [village, file] : mRestore) village->msDescriptionFile = file;
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    }
    TestLayouts(const TestLayouts&) = delete;
    TestLayouts& operator=(const TestLayouts&) = delete;
    /// The village reads `text` as its layout from now on.
    void Use(VillageDefinition* village, const std::string& text) {
        mRestore.emplace_back(village, village->msDescriptionFile);
        engine::FileUtils::getInstance()->addSearchPath(mDir, true);
        std::system(("mkdir -p " + mDir + "Villages").c_str());
        std::ofstream(mDir + "Villages/Test.json") << text;
        village->msDescriptionFile = "Test.json";
    }

private:
    std::string mDir;
    std::vector<std::pair<VillageDefinition*, std::string>> mRestore;
};

}  // namespace villagetest
