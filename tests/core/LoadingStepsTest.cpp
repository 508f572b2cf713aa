// The dynamic loading steps and their teardown: the save step's paths with a cloud service that
// signs in (or not, or never answers), the version stop, the flags of the table, and a second chain
// after a teardown in one process.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/LogCapture.h"
#include "harness/RecordingNotifications.h"
#include "notifications/PNManager.h"
#include "notifications/TutorialManager.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/TrackingManager.h"
#include "platform/cloud/CloudSaveImplementationLocal.h"
#include "platform/device/TermsManager.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "platform/social/SocialManager.h"
#include "platform/store/InAppImplementationTest.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "quests/GiftMessengerManager.h"
#include "shop/InApp.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/popups/MessagePopup.h"

namespace {

// A cloud service that answers as the test says and records what it was asked.
class FakeCloud : public ICloudSave {
public:
    // Refused calls back with false, while Never drops the callback, which is how a test reaches
    // the time limit of the save step.
    enum class Answer { SignedIn, Refused, Never };
    Answer answer = Answer::SignedIn;
    bool inCloud = false;
    bool conflict = false;
    // The answer resolveCloudSaveConflicts gives. It stays false here, so a resolved conflict is
    // reported as one that kept the present save.
    bool replaced = false;
    int moves = 0;
    int resolves = 0;
    std::string directory;

    void appDidEnterBackground() override {}
    void appWillEnterForeground() override {}
    bool isCloudTurnedOnForDevice() const override { return true; }
    bool isCloudTurnedOnForApp() const override { return true; }
    std::string getCloudDirectory() const override { return directory; }
    bool isFileAlreadyInCloud(const std::string&) const override { return inCloud; }
    bool isCloudFileInConflict(const std::string&) const override { return conflict; }
    bool isCloudFileSynchronized(const std::string&) const override { return true; }
    // Calls back before it returns, so with SignedIn or Refused the whole save step has finished
    // by the time InitializeSave comes back, and the tests can check it without running frames.
    void authenticate(std::function<void(bool)> callback) override {
        if (answer != Answer::Never) callback(answer == Answer::SignedIn);
    }
    void moveFileToCloud(const std::string&, bool) override { ++moves; }
    void moveFileFromCloud(const std::string&, bool) override {}
    bool resolveCloudSaveConflicts() override {
        ++resolves;
        return replaced;
    }
    void syncCloudSave(std::function<void()> callback) override { callback(); }
    // The coordinated calls hand back the path they were given and report success, so reads and
    // writes land in the plain file that WriteSaveOfVersion made.
    void coordinatedCloudFileRead(const std::string& path, FileCallback callback) const override {
        callback(path, true);
    }
    void coordinatedCloudFileWrite(const std::string& path, FileCallback callback) const override {
        callback(path, true);
    }
    void coordinatedCloudFileWriteWithLocalWorkingCopy(const std::string& path, FileCallback callback) const override {
        callback(path, true);
    }
    void deleteCloud() override {}
    void printDebugInfo() const override {}
    std::string getDebugInfoString() const override { return std::string(); }
};

// A terms service that keeps the callback until the test answers for the player.
class FakeTerms : public ITerms {
public:
    bool IsSupported() const override { return true; }
    void initialize() override {}
    void showTerms(const std::function<void(bool)>& callback) override {
        ++shown;
        pending = callback;
    }
    void showPopOffer() override {}
    void hidePopOffer() override {}
    std::string getURLForTOS() const override { return std::string(); }
    std::string getURLForPrivacyPolicy() const override { return std::string(); }
    std::string getURLForEULA() const override { return std::string(); }
    int shown = 0;
    // Empty until showTerms has run. Calling it plays the player's answer: true for normal use,
    // false for child protection.
    std::function<void(bool)> pending;
};

// Gives each test a scene, cleared loading flags and created texts, and takes down whatever the
// loading steps built. The flags and managers are process-wide, so without this one test would see
// the steps of another as already done.
class LoadingStepsTest : public ::testing::Test {
protected:
    LoadingStepsTest() {
        Loading::ResetFlags();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        LocalisationManager::Create();
    }
    // CleanupAllDynamics leaves the flags of terms, tracking and notifications set, so ResetFlags
    // has to follow it. The local cloud service replaces any fake a test installed, which keeps
    // its canned answers out of the next test.
    ~LoadingStepsTest() override {
        LocalisationManager::Cleanup();
        CloudSaveManager::GetInstance()->setCloudSave(new CloudSaveImplementationLocal());
        Loading::CleanupAllDynamics();
        Loading::ResetFlags();
    }
    // Installs a new fake whose counters start at zero and returns a plain pointer for setting
    // answers and reading counts. The tests never delete it; once another service is installed,
    // they use only the newer pointer.
    FakeCloud* InstallCloud() {
        auto* cloud = new FakeCloud();
        cloud->directory = mFixture.harness().writablePath() + "cloud";
        CloudSaveManager::GetInstance()->setCloudSave(cloud);
        return cloud;
    }
    // Writes only an eight-byte header with the version in its fourth byte, so the version must
    // fit in one char. Opening the stream truncates an older file, and the stream closes on
    // return, so the save is complete on disk before a loading step looks at it. In the tests here
    // version 4 is accepted and version 5 counts as newer than the game.
    void WriteSaveOfVersion(int version) {
        const std::string path = CloudSaveManager::getLocalSavePath();
        std::ofstream out(path, std::ios::binary);
        const char header[8] = {'v', 'r', 'n', static_cast<char>(version), 0, 0, 0, '$'};
        out.write(header, sizeof header);
    }
    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so the engine is there for both the set-up and the clean-up calls.
    scenetest::SceneFixture mFixture;
};

}  // namespace

// Storage 0 means no choice yet, 1 local and 2 cloud. A signed-in player without a choice is
// switched to the cloud, and a local choice is kept.
TEST_F(LoadingStepsTest, SignedInSaveStepPathsByStorage) {
    struct Case {
        int storage;
        bool inCloud;
        bool conflict;
        int storageAfter;
        int moves;
        int resolves;
    };
    // The first two cases find no file in the cloud and move the local save there once. The third
    // finds one in conflict, so it resolves once and moves nothing. The fourth reports a conflict
    // too, but storage 1 keeps the step away from the cloud: no move and no resolve.
    for (const Case& c : {Case{0, false, false, 2, 1, 0}, Case{2, false, false, 2, 1, 0}, Case{2, true, true, 2, 0, 1},
                          Case{1, false, true, 1, 0, 0}}) {
        // Cleared in each round, so that the check for true further down proves this call set the
        // flag and not the round before.
        Loading::sbSaveInitialized = false;
        FakeCloud* cloud = InstallCloud();
        cloud->inCloud = c.inCloud;
        cloud->conflict = c.conflict;
        Settings::GetInstance()->meSelectedSaveStorage = c.storage;
        WriteSaveOfVersion(4);
        testsupport::LogCapture log;
        int continued = 0;
        Loading::InitializeSave([&continued] { ++continued; });
        EXPECT_EQ(continued, 1) << "storage " << c.storage;
        EXPECT_TRUE(Loading::sbSaveInitialized);
        EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, c.storageAfter) << "storage " << c.storage;
        EXPECT_EQ(cloud->moves, c.moves) << "storage " << c.storage;
        EXPECT_EQ(cloud->resolves, c.resolves) << "storage " << c.storage;
        if (c.resolves) {
            EXPECT_TRUE(log.contains("Save was in conflict but WAS NOT replaced with other version."));
        }
        EXPECT_TRUE(log.contains(c.storageAfter == 2 ? "WillUseCloudOrLocal=Cloud" : "WillUseCloudOrLocal=Local"))
            << log.all();
    }
}

TEST_F(LoadingStepsTest, AFailedOrSilentSignInGoesOnLocally) {
    // A refusal arrives inside InitializeSave, so the chain has already gone on when the call
    // returns.
    FakeCloud* cloud = InstallCloud();
    cloud->answer = FakeCloud::Answer::Refused;
    Settings::GetInstance()->meSelectedSaveStorage = 0;
    int continued = 0;
    Loading::InitializeSave([&continued] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, 0) << "no storage choice without a sign-in";
    EXPECT_EQ(cloud->moves, 0);

    // The second half starts over with a cleared flag, a new fake and a counter at zero, because
    // the refused sign-in has already completed the step once.
    Loading::sbSaveInitialized = false;
    cloud = InstallCloud();
    cloud->answer = FakeCloud::Answer::Never;
    continued = 0;
    testsupport::LogCapture log;
    Loading::InitializeSave([&continued] { ++continued; });
    // Time advances in half-second steps. At 29.5 s the limit of 30 s is not reached; one more
    // second makes 30.5 s and trips it.
    mFixture.harness().runFor(29.5f, 0.5f);
    EXPECT_EQ(continued, 0) << "still waiting";
    EXPECT_FALSE(Loading::sbSaveInitialized);
    mFixture.harness().runFor(1.f, 0.5f);
    EXPECT_EQ(continued, 1) << "a sign-in that never answers counts as failed after 30 s";
    EXPECT_TRUE(log.contains("cloud sign-in gave no answer"));
    // The total is now 70.5 s, long enough for a timer that wrongly repeated every 30 s to fire
    // again and raise the count to 2.
    mFixture.harness().runFor(40.f, 0.5f);
    EXPECT_EQ(continued, 1) << "once";
}

// No fake is installed, so the stored choice of 2 meets a service that offers no cloud. The step
// then waits for the player: neither the flag nor the continuation may come before the message is
// confirmed.
TEST_F(LoadingStepsTest, CloudChosenButUnavailableShowsTheCloudMessageFirst) {
    Settings::GetInstance()->meSelectedSaveStorage = 2;
    int continued = 0;
    Loading::InitializeSave([&continued] { ++continued; });
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(Loading::sbSaveInitialized);
    // The popup is looked up by its type on the scene's stack. The cast gives null for a missing
    // popup as well as for one of another class, and the ASSERT ends the test before it is used.
    auto* message = dynamic_cast<MessagePopup*>(mFixture.scene()->GetPopupFromStack(kSRPopupTypeCloudTurnedOff));
    ASSERT_NE(message, nullptr);
    message->OnOkClicked();  // the player confirms
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Loading::sbSaveInitialized);
}

// The save step itself counts as done here, since its flag is true, and yet the continuation is
// never called. Code that wants to know whether the chain went on must therefore not rely on the
// flag alone.
TEST_F(LoadingStepsTest, ASaveFromANewerGameStopsTheChainAtTheUpdateMessage) {
    WriteSaveOfVersion(5);
    int continued = 0;
    scenetest::EventRecorder events({kVRNEventPopupWillOpen});
    Loading::InitializeSave([&continued] { ++continued; });
    EXPECT_TRUE(Loading::sbSaveInitialized);
    EXPECT_EQ(continued, 0) << "terms and every later step never run";
    scenetest::TestScene* scene = mFixture.scene();
    auto* update = dynamic_cast<MessagePopup*>(scene->GetPopupFromStack(kSRPopupTypeUpdateGame));
    ASSERT_NE(update, nullptr);
    update->OnOkClicked();
    EXPECT_EQ(continued, 0) << "the store page opens; the chain stays stopped";

    // With the flag cleared and the file overwritten by version 4, the same call goes through,
    // which shows that the version alone had stopped it.
    Loading::sbSaveInitialized = false;
    WriteSaveOfVersion(4);
    Loading::InitializeSave([&continued] { ++continued; });
    EXPECT_EQ(continued, 1);
}

TEST_F(LoadingStepsTest, FlagsOfTheTableAcrossATeardownAndASecondChain) {
    // Save and terms take the following steps as continuations because either may have to wait for
    // the player; the other four simply run in order. With no cloud choice stored and no terms
    // service installed by this test, nothing waits, and the whole chain is over when the lambda
    // returns.
    auto chain = [] {
        Loading::InitializeSave([] {
            Loading::InitializeTerms([] {
                Loading::InitializeTracking();
                Loading::InitializeSocial();
                Loading::InitializeDynamicConfig();
                Loading::InitializeNotifications();
            });
        });
    };
    // The fixture's constructor creates the texts but no config, so this test makes the config the
    // chain reads and cleans it up itself at the end.
    Config::Create();
    auto* store = new InAppImplementationTest();
    // The test shares ownership of the record, so mbReleased can still be read after the teardown
    // has let go of the store.
    const std::shared_ptr<InAppImplementationTest::Record> record = store->GetRecord();
    InApp::SetPlatformStore(store);
    chain();
    EXPECT_TRUE(Loading::sbSaveInitialized);
    EXPECT_TRUE(Loading::sbTermsInitialized);
    EXPECT_TRUE(Loading::sbTrackingInitialized);
    EXPECT_TRUE(Loading::sbSocialInitialized);
    EXPECT_TRUE(Loading::sbDynamicConfigInitialized);
    EXPECT_TRUE(Loading::sbNotificationsInitialized);
    EXPECT_TRUE(TrackingManager::GetInstance()->IsInitialized());
    EXPECT_NE(AchievementManager::GetInstance(), nullptr);
    EXPECT_NE(Profile::GetInstance(), nullptr);
    EXPECT_NE(ChallengeManager::GetInstance(), nullptr);
    EXPECT_NE(TimeManager::getInstance(), nullptr);
    EXPECT_NE(TutorialManager::GetInstance(), nullptr);
    EXPECT_NE(PNManager::GetInstance(), nullptr);
    EXPECT_NE(GiftMessengerManager::GetInstance(), nullptr);
    EXPECT_NE(SocialManager::GetInstance(), nullptr);
    // The store front started the product initialisation with every in-app definition, once.
    ASSERT_EQ(record->mvInitializations.size(), 1u);
    // Reading the first entry relies on the ASSERT above it, which guarantees exactly one
    // initialisation.
    EXPECT_EQ(record->mvInitializations.front().size(), Config::GetInstance()->GetAllInAppDefinitions().size());
    EXPECT_TRUE(InApp::IS_INITIALIZING) << "the test store has not answered";
    VRNEventManager* busBefore = VRNEventManager::Manager();
    (void)busBefore;

    // The teardown clears the flags only of the steps whose managers it destroys: save, social and
    // dynamic config. Those three have to build again in the second chain, while terms, tracking
    // and notifications keep their flags and are passed over.
    Loading::CleanupAllDynamics();
    EXPECT_FALSE(Loading::sbSaveInitialized);
    EXPECT_FALSE(Loading::sbSocialInitialized);
    EXPECT_FALSE(Loading::sbDynamicConfigInitialized);
    EXPECT_TRUE(Loading::sbTermsInitialized) << "terms, tracking and notifications are not asked again";
    EXPECT_TRUE(Loading::sbTrackingInitialized);
    EXPECT_TRUE(Loading::sbNotificationsInitialized);
    // The list is evaluated as a whole before the first check. Apart from the managers it covers
    // two facts about the shop: the store was released, and the mark of a running initialisation
    // was cleared although the store never answered.
    for (bool gone : {AchievementManager::GetInstance() == nullptr, Profile::GetInstance() == nullptr,
                      ChallengeManager::GetInstance() == nullptr, TimeManager::getInstance() == nullptr,
                      TutorialManager::GetInstance() == nullptr, PNManager::GetInstance() == nullptr,
                      GiftMessengerManager::GetInstance() == nullptr, SocialManager::GetInstance() == nullptr,
                      record->mbReleased, !InApp::IS_INITIALIZING})
        EXPECT_TRUE(gone);
    ASSERT_NE(VRNEventManager::Manager(), nullptr) << "the bus is re-created";

    // The second chain in the same process builds everything once more; the gift manager is a new
    // one, registered with the new time manager.
    chain();
    EXPECT_TRUE(Loading::sbDynamicConfigInitialized);
    ASSERT_NE(GiftMessengerManager::GetInstance(), nullptr);
    ASSERT_NE(TimeManager::getInstance(), nullptr);
    Config::Cleanup();
}

// A step that has already run must still call its continuation, or a second chain would stop
// there; hence a count of 2 after two calls.
TEST_F(LoadingStepsTest, TermsAndNotificationsRunOncePerProcess) {
    int continued = 0;
    Loading::InitializeTerms([&continued] { ++continued; });
    Loading::InitializeTerms([&continued] { ++continued; });
    EXPECT_EQ(continued, 2);
    EXPECT_TRUE(Loading::sbTermsInitialized);
    Loading::InitializeTerms(nullptr);  // no continuation is fine

    Loading::InitializeNotifications();
    EXPECT_TRUE(Loading::sbNotificationsInitialized);
    // Setting the reminder back to 0 makes a repeated run visible: a step that registered again
    // and was granted would turn it to 1.
    Settings::GetInstance()->meNotificationPlayReminder = 0;
    Loading::InitializeNotifications();
    EXPECT_EQ(Settings::GetInstance()->meNotificationPlayReminder, 0);
}

TEST_F(LoadingStepsTest, TheTermsAnswerSetsTheChildProtectionModeAndSavesIt) {
    for (const bool normal : {true, false}) {
        // Without this the second round would find the terms already answered and never show them.
        Loading::ResetFlags();
        Settings::GetInstance()->meCoppaMode = 0;
        // Installed before the step runs, since the step asks the manager for its service. The
        // pointer is used until TermsManager::Cleanup at the end of the round, and not after it.
        auto* terms = new FakeTerms();
        TermsManager::Create()->SetImplementation(terms);
        ASSERT_TRUE(TermsManager::IsSupported());
        int continued = 0;
        Loading::InitializeTerms([&continued] { ++continued; });
        EXPECT_EQ(terms->shown, 1);
        EXPECT_EQ(continued, 0) << "the chain waits for the player's answer";
        EXPECT_FALSE(Loading::sbTermsInitialized);
        ASSERT_TRUE(terms->pending);
        // Plays the player's answer. True becomes mode 1 and false mode 2; 0, set above, stands
        // for no answer yet.
        terms->pending(normal);
        EXPECT_EQ(continued, 1);
        EXPECT_TRUE(Loading::sbTermsInitialized);
        const int mode = normal ? 1 : 2;
        EXPECT_EQ(Settings::GetInstance()->meCoppaMode, mode);
        // Saved at once: the settings read back from the disk hold the answer.
        Settings::Cleanup();
        EXPECT_EQ(Settings::Create()->meCoppaMode, mode) << "answer " << normal;
        // The flag is set by now, so this call goes straight on: the terms stay at one showing
        // while the continuation count rises to 2.
        Loading::InitializeTerms([&continued] { ++continued; });
        EXPECT_EQ(terms->shown, 1) << "asked once per process";
        EXPECT_EQ(continued, 2);
        TermsManager::Cleanup();
    }
}

// Two independent switches decide what is registered. Mode 2 suppresses the remote registration,
// and the permission for local notifications decides over the reminders; the permission itself is
// requested in every case.
TEST_F(LoadingStepsTest, ChildProtectionRegistersNoPushNotifications) {
    struct Case {
        int coppa;
        bool allow;
        int remoteRequests;
        int reminders;
    };
    // For example, mode 2 with permission gives no remote request but one round of reminders,
    // while mode 0 without permission gives the remote request and no reminders.
    for (const Case& c : {Case{1, true, 1, 1}, Case{2, true, 0, 1}, Case{0, false, 1, 0}, Case{2, false, 0, 0}}) {
        Loading::ResetFlags();
        Settings::GetInstance()->meCoppaMode = c.coppa;
        // Reset in each round, because the granted case before would otherwise leave a 1 behind
        // and spoil the check of a refused one.
        Settings::GetInstance()->meNotificationPlayReminder = 0;
        auto* notifications = new testsupport::RecordingNotifications();
        notifications->localGranted = c.allow;
        SystemNotificationsManager::Create()->SetImplementation(notifications);
        Loading::InitializeNotifications();
        const std::string what = "coppa " + std::to_string(c.coppa) + (c.allow ? ", allowed" : ", refused");
        EXPECT_EQ(notifications->count("registerForLocalNotifications"), 1) << what;
        EXPECT_EQ(notifications->count("registerForRemoteNotifications"), c.remoteRequests) << what;
        // One round of reminders is three scheduled notifications, so the column holds 0 or 1 and
        // is multiplied by three.
        EXPECT_EQ(notifications->count("scheduleDelta"), 3 * c.reminders) << what;
        EXPECT_EQ(Settings::GetInstance()->meNotificationPlayReminder, c.allow ? 1 : 0) << what;
        SystemNotificationsManager::Cleanup();
    }
}

TEST_F(LoadingStepsTest, TheFirstCloudSignInSavesTheStorageChoice) {
    FakeCloud* cloud = InstallCloud();
    Settings::GetInstance()->meSelectedSaveStorage = 0;
    // Puts a 0 on disk first, so that the 2 read back inside the continuation can only come from
    // the step's own save.
    Settings::GetInstance()->Save();
    WriteSaveOfVersion(4);
    int continued = 0;
    // The check runs inside the continuation because the order matters: if the game ended during a
    // later step, the choice would already be stored.
    Loading::InitializeSave([&continued] {
        // Saved before the step goes on: the settings read back from the disk already name the cloud.
        Settings::Cleanup();
        EXPECT_EQ(Settings::Create()->meSelectedSaveStorage, 2);
        ++continued;
    });
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(cloud->moves, 1) << "the local save moved to the cloud";
}

TEST_F(LoadingStepsTest, AdditionalAtlasesLeaveTheFormatAtRgbaAndTheUnloadKeepsTheBackground) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    Loading::LoadAdditionalAtlases();
    EXPECT_TRUE(Loading::sbAdditionalAtlasesLoaded);
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), engine::Texture2D::PixelFormat::RGBA8888);
    // Taken while the additional atlases are loaded; the count after the unload must be strictly
    // lower, though not zero, as the background atlas and other frames remain.
    const size_t loaded = frames->getSpriteFrameCount();
    Loading::UnloadAdditionalAtlases();
    EXPECT_FALSE(Loading::sbAdditionalAtlasesLoaded);
    EXPECT_LT(frames->getSpriteFrameCount(), loaded);
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(Loading::kBackgroundAtlas)) << "the background atlas stays";
    testsupport::LogCapture log;
    // The flag is already false, so the second call must find nothing to do; exactly one log line
    // shows that it returned early.
    Loading::UnloadAdditionalAtlases();
    EXPECT_EQ(log.lines().size(), 1u) << "a second unload only logs its first line";
}

// Runs without the fixture, which would already have created the texts. Here each service has to
// come from StartupInitialization itself.
TEST(LoadingLaunchTable, EveryStaticStepBringsItsServiceAndFormat) {
    testsupport::EngineHarness harness;
    Loading::ResetFlags();
    Loading::StartupInitialization();
    EXPECT_NE(Settings::GetInstance(), nullptr);
    EXPECT_TRUE(Loading::sbGlobalAtlasesLoaded);
    // Checks the files one by one from the table the loader exposes, so an atlas added there is
    // covered without a change here.
    for (const char* atlas : Loading::kGlobalAtlases)
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(atlas)) << atlas;
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), engine::Texture2D::PixelFormat::RGBA8888);
    EXPECT_TRUE(Loading::sbStaticConfigInitialized);
    EXPECT_NE(LocalisationManager::GetInstance(), nullptr);
    EXPECT_NE(Config::GetInstance(), nullptr);
    EXPECT_NE(VRNEventManager::Manager(), nullptr) << "the event bus";
    EXPECT_NE(SystemNotificationsManager::GetInstance(), nullptr);
    EXPECT_NE(TermsManager::GetInstance(), nullptr);
    EXPECT_NE(Fuseboxx::GetInstance(), nullptr);
    EXPECT_NE(FuseboxxHelper::GetInstance(), nullptr);
    // Dynamics go before statics. The order also matters for the event bus: cleaning up the
    // dynamics leaves a new bus behind, and only the cleanup of the statics removes it for good.
    Loading::CleanupAllDynamics();
    Loading::CleanupAllStatics();
    EXPECT_FALSE(Loading::sbStaticConfigInitialized);
    EXPECT_EQ(VRNEventManager::Manager(), nullptr);
    EXPECT_EQ(Config::GetInstance(), nullptr);
    testsupport::TearDownLaunch();
}
