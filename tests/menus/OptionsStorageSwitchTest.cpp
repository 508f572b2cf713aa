// The save-storage switch of the options page: the question asked, the cancel that puts everything
// back, and the confirmed switch, at once or after the cloud's synchronisation, with its report.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "OptionsTestSupport.h"
#include "core/localisation/LocalisationManager.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "platform/CloudSaveImplementationDirectory.h"
#include "platform/CloudSaveImplementationLocal.h"
#include "platform/Fuseboxx.h"
#include "platform/FuseboxxImplementationTest.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {

std::string text(const std::string& key) { return LocalisationManager::GetInstance()->GetValue(key); }

// The options page with its storage toggle: the games service signed in, or the cloud alone.
class OptionsStorageSwitchTest : public optionstest::OptionsTest {
protected:
    OptionsStorageSwitchTest() {
        mpAnalytics = new FuseboxxImplementationTest();
        Fuseboxx::GetInstance()->SetImplementation(mpAnalytics);
    }
    ~OptionsStorageSwitchTest() override {
        CloudSaveManager::GetInstance()->setCloudSave(new CloudSaveImplementationLocal());
    }
    // A cloud that is a directory, signed in; `withSave` puts a save container in it.
    CloudSaveImplementationDirectory* signInToCloud(bool withSave) {
        auto* cloud = new CloudSaveImplementationDirectory(mHarness->writablePath() + "cloud");
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        store->setCloudSave(cloud);
        bool signedIn = false;
        store->authenticateCloud([&signedIn](bool succeeded) { signedIn = succeeded; });
        EXPECT_TRUE(signedIn);
        if (withSave) {
            std::filesystem::create_directories(std::filesystem::path(cloud->GetCloudSavePath()).parent_path());
            FILE* file = std::fopen(cloud->GetCloudSavePath().c_str(), "wb");
            if (file) {
                std::fputs("save", file);
                std::fclose(file);
            }
        }
        EXPECT_EQ(store->isAnySaveAlreadyInCloud(), withSave);
        return cloud;
    }
    OptionsPopup* openOptionsPage() {
        OptionsPopup* popup = open();
        if (popup) popup->OptionsCallback();
        return popup;
    }
    ConfirmationPopup* confirmation() const {
        return dynamic_cast<ConfirmationPopup*>(mpMenu->GetPopupFromStack(kSRPopupTypeConfirmation));
    }
    // Taps the toggle and lets the confirmation open.
    ConfirmationPopup* tapToggle(OptionsPopup* popup) {
        testsupport::tap(worldCentre(popup->GetCloudToggle()));
        mHarness->runFor(0.5f);
        return confirmation();
    }
    void confirmAndRestart(int storage, bool cloudSave, bool waitsForSync, const char* mode);

    FuseboxxImplementationTest* mpAnalytics = nullptr;
};

TEST_F(OptionsStorageSwitchTest, TheQuestionNamesTheServiceTheDirectionAndWarnsOnlyTheFirstTime) {
    struct Case {
        bool gamesService;
        int storage;
        bool turnedOffBefore;
        std::string title;
        std::string message;
    };
    const std::string gpgsOff = text("gpgs_choose_storage_question_off");
    const Case cases[] = {
        {true, 2, false, "gpgs_choose_storage_title_off", text("gpgs_off_t1") + "\n\n" + gpgsOff + "\n"},
        {true, 2, true, "gpgs_choose_storage_title_off", gpgsOff},
        {true, 1, false, "gpgs_choose_storage_title_on", text("gpgs_choose_storage_question_on")},
        {false, 2, false, "cloud_choose_storage_title_off",
         text("cloud_off_t1") + "\n\n" + text("cloud_choose_storage_question_off") + "\n"},
        {false, 1, true, "cloud_choose_storage_title_on", text("cloud_choose_storage_question_on")},
    };
    for (const Case& c : cases) {
        mSocial.SetSupported(c.gamesService);
        testsupport::SocialServices::SetPlayGamesSignedIn(c.gamesService);
        if (!c.gamesService) signInToCloud(false);
        Settings::GetInstance()->meSelectedSaveStorage = c.storage;
        Settings::GetInstance()->mbCloudBeingTurnedOffBefore = c.turnedOffBefore;
        OptionsPopup* popup = openOptionsPage();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetCloudToggle(), nullptr) << c.title;
        EXPECT_EQ(popup->GetCloudToggle()->isOn(), c.storage == 2);
        ConfirmationPopup* question = tapToggle(popup);
        ASSERT_NE(question, nullptr) << c.title;
        EXPECT_FALSE(popup->IsInputEnabled());
        ASSERT_NE(question->GetTitleLabel(), nullptr);
        EXPECT_EQ(question->GetTitleLabel()->getString(), text(c.title));
        auto* content = dynamic_cast<engine::Label*>(question->GetContent());
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getString(), c.message) << c.title;
        closeAll();
    }
}

TEST_F(OptionsStorageSwitchTest, CancellingPutsTheToggleAndTheInputBackWithoutAWrite) {
    mSocial.SetSupported(true);
    testsupport::SocialServices::SetPlayGamesSignedIn(true);
    Settings::GetInstance()->meSelectedSaveStorage = 1;
    OptionsPopup* popup = openOptionsPage();
    ASSERT_NE(popup, nullptr);
    const std::string before = storedSettings();
    ConfirmationPopup* question = tapToggle(popup);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(popup->GetCloudToggle()->isOn()) << "the tap flipped it";
    testsupport::LogCapture log;
    question->GetNoButton()->activate();
    mHarness->runFor(0.5f);
    EXPECT_TRUE(log.contains("cloud toggling cancelled!"));
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_FALSE(popup->GetCloudToggle()->isOn());
    EXPECT_TRUE(popup->IsInputEnabled());
    EXPECT_EQ(storedSettings(), before);
    EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, 1);

    // The back key closes the question without an answer: the same as the cancel.
    question = tapToggle(popup);
    ASSERT_NE(question, nullptr);
    log.clear();
    testsupport::pressBack();
    mHarness->runFor(0.5f);
    EXPECT_EQ(confirmation(), nullptr);
    ASSERT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeOptions), popup);
    EXPECT_FALSE(popup->GetCloudToggle()->isOn());
    EXPECT_TRUE(popup->IsInputEnabled());
    EXPECT_TRUE(log.contains("cloud toggling cancelled!"));
    EXPECT_EQ(storedSettings(), before);
}

// Confirms a switch from `storage` with or without a save in the cloud, and follows it to the restart.
void OptionsStorageSwitchTest::confirmAndRestart(int storage, bool cloudSave, bool waitsForSync, const char* mode) {
    CloudSaveImplementationDirectory* cloud = signInToCloud(cloudSave);
    cloud->SetAnswerDelay(2.f);
    Settings::GetInstance()->meSelectedSaveStorage = storage;
    OptionsPopup* popup = openOptionsPage();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetCloudToggle(), nullptr);
    ConfirmationPopup* question = tapToggle(popup);
    ASSERT_NE(question, nullptr);
    testsupport::LogCapture log;
    question->GetYesButton()->activate();
    EXPECT_TRUE(log.contains("toggling cloud!"));
    EXPECT_TRUE(Settings::GetInstance()->mbCloudBeingTurnedOffBefore);
    EXPECT_NE(storedSettings().find("true"), std::string::npos) << "written with the flag";
    ASSERT_FALSE(mpAnalytics->GetSentEvents().empty());
    EXPECT_EQ(mpAnalytics->GetSentEvents().back(), std::make_pair(59, std::string(mode)));

    const auto& calls = cloud->GetCalls();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "syncCloudSave") != calls.end(), waitsForSync);
    if (waitsForSync) {
        // Nothing moves until the platform answers; both popups stay disabled meanwhile.
        mHarness->runFor(1.f);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), mpMenu);
        EXPECT_FALSE(popup->IsInputEnabled());
        EXPECT_NE(confirmation(), nullptr);
        EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, storage);
        cloud->Advance(2.f);
    }
    MainMenuScene* restarted = stepUntilTheMenuRestarts();
    ASSERT_NE(restarted, nullptr);
    EXPECT_TRUE(restarted->GetLaunchFlag());
    EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, storage == 2 ? 1 : 2);
}

TEST_F(OptionsStorageSwitchTest, ConfirmingFromTheDeviceWithoutACloudSaveSwitchesAtOnce) {
    confirmAndRestart(1, false, false, "on");
}

TEST_F(OptionsStorageSwitchTest, ConfirmingFromTheDeviceWithACloudSaveWaitsForTheSynchronisation) {
    confirmAndRestart(1, true, true, "on");
}

TEST_F(OptionsStorageSwitchTest, ConfirmingFromTheCloudSwitchesAtOnce) { confirmAndRestart(2, true, false, "off"); }

}  // namespace
