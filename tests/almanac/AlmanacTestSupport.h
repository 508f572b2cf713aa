#pragma once
// The almanac suites' set-up: a running test scene whose factory builds the real book, the sample
// world's data with a fresh profile and the interface atlas, the tutorial manager that records its
// requests, a scene that plays in a village, and helpers to open the player's or a friend's book with chosen tabs
// unlocked.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "almanac/Almanac.h"
#include "almanac/AlmanacTab.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "harness/SampleGameData.h"
#include "notifications/TutorialManager.h"
#include "online/ServerKingdomData.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "tests/core/SceneTestSupport.h"
#include "village/definition/VillageDefinition.h"

namespace almanactest {

/// A test scene that plays in a village, as the village scene does.
class VillageTestScene : public scenetest::TestScene {
public:
    static VillageTestScene* create(VillageDefinition* village) {
        auto* scene = Started(new VillageTestScene());
        if (scene) scene->mpVillage = village;
        return scene;
    }
    VillageDefinition* GetCurrentVillageDefinition() const override { return mpVillage; }

private:
    VillageTestScene() : scenetest::TestScene(kSceneTypeVillage) {}
    VillageDefinition* mpVillage = nullptr;
};

class AlmanacTest : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        mpFixture = std::make_unique<scenetest::SceneFixture>();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        mpConfig = testsupport::LoadSampleGameData({"Atlases/gui.plist", "Atlases/coatOfArms.plist"});
        TutorialManager::Create();
        // Every tab starts locked: each test unlocks what it needs.
        for (auto& tab : profile()->UnlockedAlmanacTabs) tab.second = {};
    }
    void TearDown() override {
        mpFixture->harness().step(0.f);
        TutorialManager::Cleanup();
        testsupport::UnloadSampleGameData();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        mpFixture.reset();
        Loading::sbSaveInitialized = false;
    }

    static Profile* profile() { return Profile::GetInstance(); }
    scenetest::TestScene* scene() const { return mpFixture->scene(); }
    testsupport::EngineHarness& harness() { return mpFixture->harness(); }
    VillageDefinition* village() const { return mpConfig->GetVillageDefinition(1); }

    static void Unlock(const std::vector<AlmanacMode>& modes) {
        for (AlmanacMode mode : modes) profile()->SetAlmanacTabAs(mode, kAlmanacFlagUnlocked, true, false);
    }
    static void Set(AlmanacMode mode, AlmanacModeMapEnum flag) { profile()->SetAlmanacTabAs(mode, flag, true, false); }

    /// The player's book through the scene's factory, shown; null when the scene refused it.
    Almanac* OpenOwn(VillageDefinition* forVillage) {
        scene()->TryToAddPopup(kSRPopupTypeAlmanac, new AlmanacPopupData(nullptr, forVillage), false);
        harness().runFor(0.5f);
        return dynamic_cast<Almanac*>(scene()->GetPopupFromStack(kSRPopupTypeAlmanac));
    }
    Almanac* OpenOwn() { return OpenOwn(village()); }

    /// A friend's book over a leaderboard stand-in, as a leaderboard row asks for it.
    Almanac* OpenFriend(const ServerKingdomData& record) {
        mpFixture->Push(kSRPopupTypeLeaderboard);
        ServerKingdomData copy = record;
        scene()->TryToAddPopup(kSRPopupTypeAlmanacFromLeaderboard, new AlmanacPopupData(&copy, nullptr), false);
        harness().runFor(0.5f);
        return dynamic_cast<Almanac*>(scene()->GetPopupFromStack(kSRPopupTypeAlmanacFromLeaderboard));
    }

    static std::vector<int> Strip(const Almanac* book) {
        std::vector<int> modes;
        for (const AlmanacTab* tab : book->GetTabs()) modes.push_back(tab->GetMode());
        return modes;
    }

    std::unique_ptr<scenetest::SceneFixture> mpFixture;
    Config* mpConfig = nullptr;
};

}  // namespace almanactest
