#pragma once
// The title scene in a harness: the launch steps, then either the real start-up chain or a player
// already loaded, and the helpers the menu tests share.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/startup/Loading.h"
#include "engine/anim/AnimationNode.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/HostLayer.h"
#include "harness/EngineHarness.h"
#include "menus/MainMenuScene.h"
#include "platform/jni/AndroidWrapper.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace menutest {

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        Loading::ResetFlags();
        Loading::StartupInitialization();
        // The store's archives live as long as the process: start each test from no save.
        CloudSaveManager::GetInstance()->deleteWholeSave();
        AndroidWrapper::ClearToasts();
        engine::HostLayer::clearCalls();
    }
    ~MenuTest() override {
        // The save is deleted while the harness's writable folder is still the store's: deleting
        // writes empty containers, which must not land in the current directory.
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        if (store && store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
        if (store) store->deleteWholeSave();
        mHarness.reset();
        Loading::CleanupAllDynamics();
        Loading::CleanupAllStatics();
        Settings::Cleanup();
        Loading::ResetFlags();
        AndroidWrapper::ClearToasts();
        engine::HostLayer::clearCalls();
    }

    /// The player's state as the chain leaves it, without the chain.
    Profile* LoadPlayer() {
        Loading::sbSaveInitialized = true;
        Loading::InitializeDynamicConfig();
        return Profile::GetInstance();
    }
    /// A fresh player, or one at `level` with a named kingdom.
    Profile* LoadPlayer(int level, const std::string& kingdom) {
        Profile* profile = LoadPlayer();
        profile->IsFreshStart = false;
        profile->Level = level;
        profile->KingdomName = kingdom;
        profile->CurrentVillage = 1;
        return profile;
    }
    /// The menu without the chain, entered and played `seconds` into its animation.
    MainMenuScene* ShowMenu(float seconds = 2.f) {
        MainMenuScene* menu = MainMenuScene::create(false);
        mHarness->runScene(menu);
        mHarness->runFor(seconds);
        return menu;
    }
    /// Steps until the running scene is no longer the menu's transition (at most 10 s); that scene.
    engine::Scene* StepUntilPlay() {
        for (int frame = 0; frame < 600; ++frame) {
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            if (running && !dynamic_cast<MainMenuScene*>(running) && !dynamic_cast<engine::TransitionScene*>(running))
                return running;
            mHarness->step();
        }
        return nullptr;
    }
    /// True while an effect of the sound file plays.
    static bool IsPlaying(const std::string& file) {
        for (const auto& effect : engine::AudioEngine::getInstance()->getActiveEffects())
            if (effect.path.find(file) != std::string::npos && effect.state == engine::AudioEngine::State::PLAYING)
                return true;
        return false;
    }
    static int StartedEffects() { return engine::AudioEngine::getInstance()->getStartedEffectCount(); }

    std::unique_ptr<testsupport::EngineHarness> mHarness = std::make_unique<testsupport::EngineHarness>();
};

}  // namespace menutest
