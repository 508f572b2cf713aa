// The main menu's start-up chain: the loading popup first, the dynamic steps once it has opened,
// the menu once it has closed; and the chain again after a teardown, as a storage switch runs it.

#include <gtest/gtest.h>

#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "engine/base/Director.h"
#include "harness/EngineHarness.h"
#include "menus/MainMenuScene.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "ui/popups/LoadingPopup.h"

namespace {

class MainMenuChainTest : public ::testing::Test {
protected:
    MainMenuChainTest() {
        Loading::ResetFlags();
        Loading::StartupInitialization();
    }
    ~MainMenuChainTest() override {
        mHarness.reset();
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
        Loading::CleanupAllDynamics();
        Loading::CleanupAllStatics();
        Settings::Cleanup();
        Loading::ResetFlags();
    }
    std::unique_ptr<testsupport::EngineHarness> mHarness = std::make_unique<testsupport::EngineHarness>();
};

}  // namespace

TEST_F(MainMenuChainTest, LoadingPopupThenTheStepsThenTheMenu) {
    for (int run = 0; run < 2; ++run) {
        MainMenuScene* menu = MainMenuScene::create(true);
        ASSERT_NE(menu, nullptr);
        mHarness->runScene(menu);
        auto* loading = dynamic_cast<LoadingPopup*>(menu->GetTopmostPopup());
        ASSERT_NE(loading, nullptr) << "run " << run;
        EXPECT_FALSE(menu->IsMenuShown());
        EXPECT_FALSE(menu->GetMenuContent()->isVisible());
        EXPECT_FALSE(Loading::sbSaveInitialized) << "the steps wait for the popup to open";

        mHarness->runFor(0.25f);
        EXPECT_TRUE(Loading::sbSaveInitialized);
        EXPECT_TRUE(Loading::sbDynamicConfigInitialized);
        EXPECT_TRUE(Loading::sbNotificationsInitialized);
        EXPECT_NE(Profile::GetInstance(), nullptr);
        mHarness->runFor(0.2f);
        EXPECT_FALSE(menu->HasAnyActivePopups()) << "the last step closed the loading popup";
        EXPECT_TRUE(menu->IsMenuShown());
        EXPECT_TRUE(menu->GetMenuContent()->isVisible());

        // A storage switch: the dynamic teardown, then the chain from the start.
        Loading::CleanupAllDynamics();
        EXPECT_EQ(Profile::GetInstance(), nullptr);
        EXPECT_FALSE(Loading::sbDynamicConfigInitialized);
    }
}
