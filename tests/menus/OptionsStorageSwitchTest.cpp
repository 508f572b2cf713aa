// The save-storage switch of the options page: the question asked, the cancel that puts everything
// back, and the confirmed switch, at once or after the cloud's synchronisation, with its report. The
// switch runs over a cloud that is a directory and over our Java host layer's through its bridge.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "OptionsTestSupport.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/base/JniEnvironment.h"
#include "harness/AnalyticsLines.h"
#include "harness/InputHelper.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/cloud/CloudSaveImplementationAndroid.h"
#include "platform/cloud/CloudSaveImplementationDirectory.h"
#include "platform/cloud/CloudSaveImplementationLocal.h"
#include "platform/games/PlayGamesImplementationAndroid.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {

using testsupport::JavaHost;

// Drives the storage toggle of the options page from the tap to the restarted main menu. The
// fixture puts a cloud behind CloudSaveManager, signs in to it, sets the stored choice in Settings
// and only then opens the page. Both kinds of cloud go through the same helpers, which pick their
// way by meCloud, so a test body need not know which one it runs over. What the player did is then
// read back from four places: the popups, the stored settings document, the log and the analytics
// reports. Sign-in comes before holding synchronisations, because it needs an answer of its own.
std::string text(const std::string& key) { return LocalisationManager::GetInstance()->GetValue(key); }

enum class Cloud { Directory, JavaHost };

// The options page with its storage toggle: the games service signed in, or the cloud alone.
class OptionsStorageSwitchTest : public optionstest::OptionsTest {
protected:
    // The plain pointer stays in mpAnalytics so that tests can read the reports after handing the
    // implementation to Fuseboxx.
    OptionsStorageSwitchTest() {
        mpAnalytics = new FuseboxxImplementationTest();
        Fuseboxx::GetInstance()->SetImplementation(mpAnalytics);
    }
    // Runs before the base destructor, so the harness is still alive here. The local cloud goes in
    // first, which takes the Java-backed one out of use before the VM is detached. meCloud starts
    // as Directory, so tests that never attach the host skip that part. The streamed front() is
    // evaluated only when the expectation fails, that is, when there is a warning to show.
    ~OptionsStorageSwitchTest() override {
        CloudSaveManager::GetInstance()->setCloudSave(new CloudSaveImplementationLocal());
        if (meCloud == Cloud::JavaHost) {
            delete PlayGamesImplementationAndroid::peekInstance();
            JavaHost::Detach();
            EXPECT_TRUE(JavaHost::Warnings().empty()) << "the VM warned: " << JavaHost::Warnings().front();
        }
    }
    // A signed-in cloud of the given kind; `withSave` puts a save container in it.
    void signInToCloud(bool withSave, Cloud kind = Cloud::Directory) {
        // Set before the assertions below can leave the function, so the destructor detaches the
        // host even after a sign-in that stopped halfway.
        meCloud = kind;
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        std::string cloudSave;
        if (kind == Cloud::Directory) {
            // mpDirectory is filled for this kind alone and stays null over the Java host, so the
            // helpers below must look at meCloud before they use it.
            mpDirectory = new CloudSaveImplementationDirectory(mHarness->writablePath() + "cloud");
            store->setCloudSave(mpDirectory);
            cloudSave = mpDirectory->GetCloudSavePath();
        } else {
            // A failed ASSERT here returns from this helper only; the calling test carries on. The
            // order matters: the VM is attached first, then the natives are bound, then the
            // answers are set, and all of it precedes the sign-in that asks for them.
            ASSERT_TRUE(JavaHost::Attach());
            delete PlayGamesImplementationAndroid::peekInstance();
            ASSERT_TRUE(PlayGamesImplementationAndroid::BindNatives());
            JavaHost::SetAnswer("playgames.silent", "true");
            JavaHost::SetAnswer("playgames.delay", "0");
            JavaHost::SetAnswer("cloudsave.delay", "0");
            JavaHost::SetAnswer("cloudsave.root", mHarness->writablePath());
            store->setCloudSave(new CloudSaveImplementationAndroid());
            // Written out by hand, so it has to agree with the root given just above: the root
            // plus "cloud/sr2.vrnsave".
            cloudSave = mHarness->writablePath() + "cloud/sr2.vrnsave";
        }
        if (withSave) {
            // fopen creates the file but not its directory, so the directory has to exist first.
            // The container must be in place before the sign-in, because the check for an existing
            // save follows directly after it.
            std::filesystem::create_directories(std::filesystem::path(cloudSave).parent_path());
            FILE* file = std::fopen(cloudSave.c_str(), "wb");
            if (file) {
                std::fputs("save", file);
                std::fclose(file);
            }
        }
        // The callback writes to this local by reference, so the answer has to come before the
        // function ends. Over the directory no frame is stepped in between, so it must come within
        // the call itself.
        bool signedIn = false;
        store->authenticateCloud([&signedIn](bool succeeded) { signedIn = succeeded; });
        // Our host answers the silent sign-in, then the download asked after it.
        for (int answer = 0; kind == Cloud::JavaHost && answer < 2; ++answer) {
            ASSERT_TRUE(JavaHost::AwaitAnswers());
            mHarness->step();
        }
        EXPECT_TRUE(signedIn);
        EXPECT_EQ(store->isAnySaveAlreadyInCloud(), withSave);
        // The sign-in's own download is already in the count, so later checks compare against this
        // number. With 1 here, a synchronisation shows as 2.
        miDownloadsAtSignIn = downloads();
    }
    // Synchronisations asked from now on wait for answerSynchronisations.
    void holdSynchronisations() {
        // The directory answers after 2 seconds, the amount answerSynchronisations advances it by;
        // change both together. The Java host never answers, so there the test has to send the
        // callback itself.
        if (meCloud == Cloud::Directory)
            mpDirectory->SetAnswerDelay(2.f);
        else
            JavaHost::SetAnswer("cloudsave.download", "never");
    }
    // The Java host shows a synchronisation as one more download than at sign-in. The directory
    // records its calls by name, so there one matching entry is enough.
    bool synchronisationAsked() const {
        if (meCloud == Cloud::JavaHost) return downloads() > miDownloadsAtSignIn;
        const auto& calls = mpDirectory->GetCalls();
        return std::find(calls.begin(), calls.end(), "syncCloudSave") != calls.end();
    }
    void answerSynchronisations() {
        if (meCloud == Cloud::Directory)
            mpDirectory->Advance(2.f);
        else
            EXPECT_TRUE(engine::JniEnvironment::CallStaticVoidMethod("org/hostlayer/CloudSaveLifecycleListener",
                                                                     "syncCloudCallback", "()V"));
    }
    // Counts exact matches of the recorded call's text, so renaming the Java method would leave
    // this at 0.
    static size_t downloads() {
        const std::vector<std::string> calls = JavaHost::Calls();
        return static_cast<size_t>(
            std::count(calls.begin(), calls.end(), "CloudSaveLifecycleListener.readCloudFile()"));
    }
    // The toggle is on a page behind the popup's first one, so OptionsCallback has to run before
    // GetCloudToggle is used. Returns null if the popup did not open.
    OptionsPopup* openOptionsPage() {
        OptionsPopup* popup = open();
        if (popup) popup->OptionsCallback();
        return popup;
    }
    // Null when no question is open, since a dynamic_cast of null gives null; tests use it to
    // check for both presence and absence.
    ConfirmationPopup* confirmation() const {
        return dynamic_cast<ConfirmationPopup*>(mpMenu->GetPopupFromStack(kSRPopupTypeConfirmation));
    }
    // Taps the toggle and lets the confirmation open.
    ConfirmationPopup* tapToggle(OptionsPopup* popup) {
        testsupport::tap(worldCentre(popup->GetCloudToggle()));
        mHarness->runFor(0.5f);
        return confirmation();
    }
    // `storage` is the choice before the switch, 1 for the device and 2 for the cloud. `mode` is
    // the word expected in the report and names the direction: "on" when leaving 1, "off" when
    // leaving 2.
    void confirmAndRestart(int storage, bool cloudSave, bool waitsForSync, const char* mode);

    FuseboxxImplementationTest* mpAnalytics = nullptr;
    Cloud meCloud = Cloud::Directory;
    CloudSaveImplementationDirectory* mpDirectory = nullptr;
    size_t miDownloadsAtSignIn = 0;
};

// The confirmed switch, over each kind of cloud.
class OptionsStorageSwitchOverCloudTest : public OptionsStorageSwitchTest,
                                          public ::testing::WithParamInterface<Cloud> {};

TEST_F(OptionsStorageSwitchTest, TheQuestionNamesTheServiceTheDirectionAndWarnsOnlyTheFirstTime) {
    // `title` holds a text key, looked up when compared, while `message` holds the finished text.
    struct Case {
        bool gamesService;
        int storage;
        bool turnedOffBefore;
        std::string title;
        std::string message;
    };
    const std::string gpgsOff = text("gpgs_choose_storage_question_off");
    // Turning off for the first time puts the warning, a blank line and a closing line break
    // around the question; once the flag is set, the question stands alone. Turning on shows the
    // bare question with the flag clear (third case) or set (fifth).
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
        // Without the games service, a signed-in cloud is what gives the page its toggle.
        if (!c.gamesService) signInToCloud(false);
        // Both settings go in before the page opens, since the toggle is expected to show the
        // stored choice from the start.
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
        // Closes the question and the page together, so the next case builds its page from its own
        // settings.
        closeAll();
    }
}

TEST_F(OptionsStorageSwitchTest, CancellingPutsTheToggleAndTheInputBackWithoutAWrite) {
    mSocial.SetSupported(true);
    testsupport::SocialServices::SetPlayGamesSignedIn(true);
    Settings::GetInstance()->meSelectedSaveStorage = 1;
    OptionsPopup* popup = openOptionsPage();
    ASSERT_NE(popup, nullptr);
    // Taken after the page has opened, so the comparisons below cover the tap and the cancel and
    // nothing earlier.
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
    // Without this, the line logged by the first cancel would satisfy the check below.
    log.clear();
    testsupport::pressBack();
    mHarness->runFor(0.5f);
    EXPECT_EQ(confirmation(), nullptr);
    // The key must close just the question on top; the options popup stays the same object on the
    // stack.
    ASSERT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeOptions), popup);
    EXPECT_FALSE(popup->GetCloudToggle()->isOn());
    EXPECT_TRUE(popup->IsInputEnabled());
    EXPECT_TRUE(log.contains("cloud toggling cancelled!"));
    EXPECT_EQ(storedSettings(), before);
    // Looks through the reports of the whole test, so it covers both cancels.
    EXPECT_TRUE(std::none_of(mpAnalytics->GetReports().begin(), mpAnalytics->GetReports().end(),
                             [](const auto& report) { return report.miType == kFuseboxxEventICloudButtonClicked; }))
        << "a switch not made is not reported";
}

// Confirms a switch from `storage` with or without a save in the cloud, and follows it to the restart.
void OptionsStorageSwitchTest::confirmAndRestart(int storage, bool cloudSave, bool waitsForSync, const char* mode) {
    // The kind is passed on explicitly, because the default argument would put every run over the
    // directory.
    signInToCloud(cloudSave, meCloud);
    // Held only after the sign-in, which over the Java host waits for a download to be answered.
    holdSynchronisations();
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
    // One report of the switch, by the storage left behind, with no variables.
    std::vector<std::string> switches;
    // rfind with position 0 is a prefix test, so other events are skipped. Comparing with a list
    // of one line also fails on a second report of the same switch.
    for (const std::string& line : testsupport::AnalyticsLines(*mpAnalytics, 0))
        if (line.rfind("59 ", 0) == 0) switches.push_back(line);
    EXPECT_EQ(switches, std::vector<std::string>{std::string("59 iCloud button clicked / Mode = ") + mode});

    EXPECT_EQ(synchronisationAsked(), waitsForSync);
    if (waitsForSync) {
        // Nothing moves until the platform answers; both popups stay disabled meanwhile.
        mHarness->runFor(1.f);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), mpMenu);
        EXPECT_FALSE(popup->IsInputEnabled());
        EXPECT_NE(confirmation(), nullptr);
        EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, storage);
        // The second that has passed is shorter than the directory's delay of 2, so the answer is
        // still due until this call.
        answerSynchronisations();
    }
    MainMenuScene* restarted = stepUntilTheMenuRestarts();
    ASSERT_NE(restarted, nullptr);
    EXPECT_TRUE(restarted->GetLaunchFlag());
    // The choice flips: 2 becomes 1, and 1 becomes 2.
    EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, storage == 2 ? 1 : 2);
}

TEST_P(OptionsStorageSwitchOverCloudTest, ConfirmingFromTheDeviceWithoutACloudSaveSwitchesAtOnce) {
    // The shared helpers belong to a base class that has no GetParam, so the parameter reaches
    // them through meCloud.
    meCloud = GetParam();
    confirmAndRestart(1, false, false, "on");
}

TEST_P(OptionsStorageSwitchOverCloudTest, ConfirmingFromTheDeviceWithACloudSaveWaitsForTheSynchronisation) {
    meCloud = GetParam();
    // Same start as the test before, but the save in the cloud has to be synchronised before the
    // choice changes.
    confirmAndRestart(1, true, true, "on");
}

TEST_P(OptionsStorageSwitchOverCloudTest, ConfirmingFromTheCloudSwitchesAtOnce) {
    meCloud = GetParam();
    // A save lies in the cloud here too, yet leaving the cloud asks for no synchronisation.
    confirmAndRestart(2, true, false, "off");
}

// The host's sign-out takes a cloud player back to the device's save, which may be older than the
// cloud's: the restart plays the local container.
TEST_F(OptionsStorageSwitchTest, TheHostsSignOutSwitchesACloudPlayerToTheDeviceAndRestarts) {
    signInToCloud(true, Cloud::JavaHost);
    Settings::GetInstance()->meSelectedSaveStorage = 2;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Guards the start: the sign-out has something to switch only if the cloud is really in use.
    ASSERT_TRUE(store->isCloudStorageInUse());
    ASSERT_TRUE(engine::JniEnvironment::CallStaticVoidMethod("org/hostlayer/PlayGamesLifecycleListener",
                                                             "signOutFromHost", "()V"));
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    MainMenuScene* restarted = stepUntilTheMenuRestarts();
    ASSERT_NE(restarted, nullptr);
    EXPECT_TRUE(restarted->GetLaunchFlag());
    EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, 1);
    EXPECT_FALSE(store->isCloudTurnedOnForApp());
    // The cloud still holds its container from the sign-in above, and reading must go to the local
    // path all the same.
    EXPECT_EQ(store->getSavePathForReading(), CloudSaveManager::getLocalSavePath());
}

INSTANTIATE_TEST_SUITE_P(Clouds, OptionsStorageSwitchOverCloudTest,
                         ::testing::Values(Cloud::Directory, Cloud::JavaHost),
                         [](const ::testing::TestParamInfo<Cloud>& info) {
                             // The name ends each test's name, so the two must differ and use
                             // characters GoogleTest accepts. Three tests over two clouds make six
                             // runs.
                             return info.param == Cloud::Directory ? "Directory" : "JavaHost";
                         });

}  // namespace
