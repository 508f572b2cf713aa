#pragma once
// The kingdom suites' set-up: the harness (director, assets, a temporary writable directory), the
// save step done with the game's save store emptied before and after, an event bus, the texts, the
// sample world's static and dynamic data, a fresh profile, and the atlases the kingdom map draws.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "harness/EngineHarness.h"
#include "harness/SampleGameData.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "profile/CloudSaveManager.h"
#include "profile/DailyRewardsManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace kingdomtest {

class KingdomTest : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        VRNEventManager::Create();
        mpConfig = testsupport::LoadSampleGameData(
            {"Atlases/gui.plist", "Atlases/Animations_Village.plist", "Atlases/land_01.plist"});
        // The map without the daily-reward calendar in the way: today's reward counts as claimed.
        Profile::GetInstance()->DailyRewards->DailyRewardWindowStartTime = INT32_MAX - 86400;
    }
    void TearDown() override {
        testsupport::UnloadSampleGameData();
        VRNEventManager::Cleanup();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Settings::Cleanup();
        Loading::sbSaveInitialized = false;
    }

    LandDefinition* land() const { return mpConfig->GetLandDefinition(1); }
    LandSave* save() const { return land()->GetLandSave(); }
    static Profile* profile() { return Profile::GetInstance(); }
    /// The land document as the store holds it, without its NUL.
    std::string storedDocument() const {
        std::string text = CloudSaveManager::GetInstance()->readSave(save()->GetDocumentName());
        while (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
    void storeDocument(const std::string& text) const {
        CloudSaveManager::GetInstance()->writeSave(save()->GetDocumentName(), text.c_str(), -1, true);
    }

    testsupport::EngineHarness harness;
    Config* mpConfig = nullptr;
};

}  // namespace kingdomtest
