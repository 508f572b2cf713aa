/*
 * Runs the save store against a cloud that is a plain directory, and checks returns to the
 * foreground, switches of storage and sign-in. The fixture signs in, turns writing on and runs an
 * empty scene, so its tests start with nothing pending. A test then writes documents through the
 * store, changes the cloud container behind its back, triggers the store and looks at the memory
 * archive, the files, the log and the running scene. Store, director, settings and loading flags
 * outlive a single test, which is why setup and teardown reset them. The last test drives the
 * directory cloud alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ProfileSupport.h"
#include "core/startup/Loading.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "menus/MainMenuScene.h"
#include "platform/cloud/CloudSaveImplementationDirectory.h"
#include "platform/cloud/CloudSaveImplementationLocal.h"
#include "profile/Settings.h"

namespace {

using savetest::Bytes;

// The game's store on a cloud that is a directory, signed in with the cloud chosen, saves written.
class CloudStorageTest : public profiletest::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The scene an earlier test left opened a scene-transition transaction as it went.
        if (store().isSceneTransitionTransactionInProgress()) store().finishSceneTransitionTransaction();
        store().deleteWholeSave();
        Loading::sbStaticConfigInitialized = true;
        // The tests steer the cloud through this pointer. The fixture never deletes it and does
        // not use it after TearDown has installed another implementation.
        mpCloud = new CloudSaveImplementationDirectory(dir() + "cloud");
        store().setCloudSave(mpCloud);
        Settings::Create()->meSelectedSaveStorage = 2;
        bool signedIn = false;
        // The callback writes to a local variable, so the answer has to come before this call
        // returns. It does, because no answer delay has been set yet.
        store().authenticateCloud([&signedIn](bool succeeded) { signedIn = succeeded; });
        ASSERT_TRUE(signedIn);
        ASSERT_TRUE(store().isCloudStorageInUse());
        store().enableSaveDumping();
        ASSERT_FALSE(store().isAnyTransactionInProgress());
        // A leftover change would send appWillEnterForeground down the path for unwritten saves,
        // where the cloud copy is not taken over, and the takeover tests would fail for the wrong
        // reason.
        ASSERT_FALSE(store().isSaveArchiveChanged());
        mHarness.runScene(engine::Scene::create());
    }
    void TearDown() override {
        // A restart asked for and not yet run belongs to this test alone.
        engine::Director::getInstance()->getScheduler()->removeAllFunctionsToBePerformedInMainThread();
        // A foreground entry pauses the director until the cloud answers. A test that ends early
        // could leave it paused for the next one.
        engine::Director::getInstance()->resume();
        store().setCloudSave(new CloudSaveImplementationLocal());
        Loading::sbStaticConfigInitialized = false;
        ProfileTest::TearDown();
    }
    static CloudSaveManager& store() { return *CloudSaveManager::GetInstance(); }
    // Copies the used part of the archive, so a snapshot taken before a takeover can still be
    // compared after the store has changed its own buffer.
    Bytes memoryArchive() const {
        const uint8_t* data = store().getSaveMemoryArchive();
        return Bytes(data, data + store().getSaveMemoryArchiveUsed());
    }
    // Another device's progress in the cloud.
    void replaceCloudCopy(const std::string& profile) {
        // The document gets a closing zero byte. The file is written directly and not through the
        // store, so the store can notice it only when it next looks at the cloud.
        const Bytes archive = savetest::buildArchive({{Profile::kDocumentName, profile + std::string(1, '\0')}});
        savetest::writeFile(mpCloud->GetCloudSavePath(), savetest::withHeader(archive, 4));
    }
    // Counts by file name prefix, as find must return 0. The iterator does not descend, so files
    // inside the cloud directory are not counted.
    size_t setAsideCount() const {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir()))
            if (entry.path().filename().string().find("sr2.vrnsave.unreadable-") == 0) ++count;
        return count;
    }

    // Steps frames until the clouds have built the next scene (at most 10 s); that scene, or null.
    engine::Scene* stepUntilTheCloudsBuildTheNextScene() {
        for (int frame = 0; frame < 600; ++frame) {
            // The cast gives null while any other kind of scene runs, including the fixture's
            // empty one. Checking before stepping ends the loop as soon as the next scene exists,
            // and a transition that never comes ends in null, not in a hang.
            auto* clouds = dynamic_cast<TransitionDeferredLoad*>(engine::Director::getInstance()->getRunningScene());
            if (clouds && clouds->GetNewScene()) return clouds->GetNewScene();
            mHarness.step();
        }
        return nullptr;
    }

    // The player state was dropped, then the new menu's loading chain ran the save and
    // dynamic-configuration steps again on the save now in force.
    void expectTeardownThenChain(const testsupport::LogCapture& log) {
        // A second of frames lets the new menu work through its loading chain. The caller must
        // have started the log capture before the restart, or the chain's lines are missed.
        mHarness.runFor(1.f);
        EXPECT_GE(log.indexOf("Loading::InitializeSave"), 0) << log.all();
        EXPECT_GE(log.indexOf("Loading::InitializeDynamicConfig  time:"), 0) << log.all();
        EXPECT_TRUE(Loading::sbSaveInitialized);
        ASSERT_NE(Profile::GetInstance(), nullptr);
        // Callers put 4242 into the old profile without saving it. Any other value shows that the
        // profile was built anew from the save and not carried over.
        EXPECT_NE(Profile::GetInstance()->Gold, 4242);
    }

    testsupport::EngineHarness mHarness;
    CloudSaveImplementationDirectory* mpCloud = nullptr;
};

TEST_F(CloudStorageTest, SavesGoToTheCloudDirectory) {
    // The optional last argument of put defers the write. Without it the container is expected on
    // disk as soon as put returns.
    ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}"));
    EXPECT_TRUE(savetest::fileExists(mpCloud->GetCloudSavePath()));
    EXPECT_TRUE(store().isAnySaveAlreadyInCloud());
}

TEST_F(CloudStorageTest, AnUnchangedCloudCopyLeavesTheGameRunning) {
    ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}"));
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    testsupport::LogCapture log;
    store().appWillEnterForeground();
    EXPECT_TRUE(log.contains("CloudSaveManager::appWillEnterForeground isCurrentSaveDumped=1")) << log.all();
    EXPECT_TRUE(log.contains("Save did not change. Carry on.")) << log.all();
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    // A restart would change the running scene only while frames run, so one frame passes before
    // the scenes are compared.
    mHarness.step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), running);
}

TEST_F(CloudStorageTest, AChangedCloudCopyIsTakenOverAfterTheLocalOneIsSetAside) {
    ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}"));
    const Bytes before = memoryArchive();
    Profile::Create();
    Profile* profile = Profile::GetInstance();
    replaceCloudCopy("{\"ProfileInfo\":{\"Gold\":500}}");
    testsupport::LogCapture log;
    store().appWillEnterForeground();
    EXPECT_TRUE(log.contains("Save did change. Reloading.")) << log.all();
    // The memory archive is exchanged inside appWillEnterForeground itself: no frame has been
    // stepped yet. Only the restart of the game waits for the clouds.
    EXPECT_NE(memoryArchive(), before);
    EXPECT_EQ(text(store().readSave(Profile::kDocumentName)), "{\"ProfileInfo\":{\"Gold\":500}}");
    EXPECT_FALSE(store().isSaveArchiveChanged());  // the container already holds it
    // The progress that was in memory is kept beside the local container.
    ASSERT_EQ(setAsideCount(), 1u);
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        if (entry.path().filename().string().find("sr2.vrnsave.unreadable-") == 0) {
            // The file set aside is a whole container, the header followed by exactly the bytes
            // that were in memory before the takeover.
            EXPECT_EQ(savetest::readFile(entry.path().string()), savetest::withHeader(before, 4));
        }
    }

    // Nothing is torn down until the clouds need the next scene; then the player state goes and
    // the main menu that runs the loading chain comes.
    EXPECT_NE(Profile::GetInstance(), nullptr);
    // The pointer is still the live profile here, as the lines above show. It must not be used
    // once the frames below have run, because the restart replaces the profile.
    profile->Gold = 4242;  // never saved: only the old player state holds it
    auto* menu = dynamic_cast<MainMenuScene*>(stepUntilTheCloudsBuildTheNextScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetLaunchFlag());
    expectTeardownThenChain(log);
    EXPECT_EQ(Profile::GetInstance()->Gold, 500);  // the restarted game plays the cloud copy
}

TEST_F(CloudStorageTest, UnwrittenLocalChangesStandWhateverTheCloudHolds) {
    ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}"));
    ASSERT_TRUE(put(store(), "b.vrn", "{\"B\":2}", true));  // deferred: not in the container yet
    replaceCloudCopy("{\"Profile\":{}}");
    // Taken after the deferred write, so the comparison covers both a.vrn and b.vrn.
    const Bytes before = memoryArchive();
    testsupport::LogCapture log;
    store().appWillEnterForeground();
    EXPECT_TRUE(log.contains("CloudSaveManager::appWillEnterForeground isCurrentSaveDumped=0")) << log.all();
    EXPECT_FALSE(log.contains("Reloading")) << log.all();
    EXPECT_EQ(memoryArchive(), before);
    EXPECT_TRUE(store().isSaveArchiveChanged());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(CloudStorageTest, ATakeoverKeepsCacheChangesThatAreInNoContainerYet) {
    ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}"));
    const std::string gifts = "{\"Gifts\":[1,2]}";
    // Deferred, so the gifts exist only in the cache archive in memory. Unlike a pending save
    // change, a pending cache change does not stop the takeover, and so the takeover has to carry
    // it across.
    ASSERT_TRUE(store().writeCache("giftManager.vrn", gifts.c_str(), -1, true));
    replaceCloudCopy("{\"Profile\":{}}");
    store().appWillEnterForeground();
    EXPECT_EQ(text(store().readSave(Profile::kDocumentName)), "{\"Profile\":{}}");
    EXPECT_EQ(text(store().readCache("giftManager.vrn")), gifts);
    // The flag has to survive as well, or no later write step would know that the gifts still need
    // storing.
    EXPECT_TRUE(store().isCacheArchiveChanged());
}

TEST_F(CloudStorageTest, AnUnreadableCloudCopyIsSetAsideAndTheGameKeepsItsState) {
    ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}"));
    const Bytes before = memoryArchive();
    // An archive whose profile document is cut short.
    replaceCloudCopy("{\"Profile\":{\"Gold\":");
    testsupport::LogCapture log;
    store().appWillEnterForeground();
    EXPECT_FALSE(log.contains("Reloading")) << log.all();
    EXPECT_EQ(memoryArchive(), before);
    // The bad copy is moved off the cloud path, which leaves the cloud without a save. The memory
    // archive therefore counts as changed again although it had been written before.
    EXPECT_FALSE(savetest::fileExists(mpCloud->GetCloudSavePath())) << log.all();
    EXPECT_TRUE(store().isSaveArchiveChanged());  // written back at the next write step
    EXPECT_TRUE(store().dumpSaveContentsToFile());
    EXPECT_TRUE(savetest::fileExists(mpCloud->GetCloudSavePath()));
}

TEST_F(CloudStorageTest, TheDirectorWaitsForALateSynchronisation) {
    ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}"));
    mpCloud->SetAnswerDelay(3.f);
    store().appWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    // The answer is due after 3 s of the cloud's clock. Advancing by 2 leaves 1 s to go and the
    // director stays paused; the next 1 s delivers the answer and resumes it.
    mpCloud->Advance(2.f);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    mpCloud->Advance(1.f);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(mpCloud->GetPendingAnswerCount(), 0u);
}

TEST_F(CloudStorageTest, AConflictIsResolvedBeforeTheComparison) {
    ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}"));
    const std::string better = dir() + "better.vrnsave";
    // The length 3 is passed because a string built from the literal alone would stop at the zero
    // byte.
    savetest::writeFile(better,
                        savetest::withHeader(savetest::buildArchive({{"profile.vrn", std::string("{}\0", 3)}}), 4));
    // The container at the cloud path still equals the memory archive. Comparing before the better
    // version is put in its place would find no change and skip the reload.
    mpCloud->SetConflict(true, better);
    testsupport::LogCapture log;
    store().appWillEnterForeground();
    EXPECT_TRUE(log.contains("Save was in conflict and WAS replaced with better version.")) << log.all();
    EXPECT_TRUE(log.contains("Save did change. Reloading.")) << log.all();
    EXPECT_FALSE(store().isCloudSaveInConflict());
}

TEST_F(CloudStorageTest, LocalStorageOnlyTellsTheService) {
    Settings::GetInstance()->meSelectedSaveStorage = 1;
    store().appWillEnterForeground();
    const auto& calls = mpCloud->GetCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "appWillEnterForeground"), calls.end());
    // The service hears of the foreground entry, but no synchronisation is asked for while the
    // save is kept locally.
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "syncCloudSave"), calls.end());
}

// The storage switch.
TEST_F(CloudStorageTest, TheSwitchFlipsTheChoiceAndLeavesNoEmptySaveToWrite) {
    struct Case {
        int32_t from;
        int32_t to;
    };
    // From 2 the choice goes to 1; from 1 it goes to 2, and so it does from 0.
    for (const Case c : {Case{2, 1}, Case{1, 2}, Case{0, 2}}) {
        ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}", true));
        const std::string container = store().getSavePathForWriting();
        Settings::GetInstance()->meSelectedSaveStorage = c.from;
        Profile::Create();
        Loading::sbSaveInitialized = true;
        // With false the switch is complete when the call returns. With true, as in the next test,
        // it waits for the clouds.
        store().toggleSaveSource(false);
        EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, c.to);
        // Dropping the settings object makes Create load it again, so the next check sees the
        // stored choice and not the value left in memory.
        Settings::Cleanup();
        EXPECT_EQ(Settings::Create()->meSelectedSaveStorage, c.to);  // saved
        EXPECT_EQ(store().getSaveMemoryArchiveUsed(), 0);
        EXPECT_FALSE(store().isSaveArchiveChanged());
        EXPECT_FALSE(store().isCacheArchiveChanged());
        EXPECT_FALSE(store().isCloudAuthenticated());
        EXPECT_EQ(Profile::GetInstance(), nullptr);
        EXPECT_FALSE(Loading::sbSaveInitialized);
        // The deferred change reached its container before the reset, and nothing empty follows it.
        const Bytes written = savetest::readFile(container);
        EXPECT_FALSE(written.empty()) << c.from;
        // The archive is empty now but not marked as changed, so the write step succeeds without
        // touching the container. Writing it would replace the stored save with an empty one.
        EXPECT_TRUE(store().dumpSaveContentsToFile());
        EXPECT_EQ(savetest::readFile(container), written);
        // The switch cleared this flag and the sign-in, so both are restored for the next round.
        Loading::sbSaveInitialized = true;
        bool signedIn = false;
        store().authenticateCloud([&signedIn](bool succeeded) { signedIn = succeeded; });
    }
}

TEST_F(CloudStorageTest, TheSwitchThroughTheCloudsWaitsForTheNextSceneAndRestartsTheMenu) {
    ASSERT_TRUE(put(store(), "a.vrn", "{\"A\":1}"));
    Profile::Create();
    Profile::GetInstance()->Gold = 4242;
    ASSERT_TRUE(put(store(), "b.vrn", "{\"B\":2}", true));  // deferred, not yet in the container
    // Read after the deferred put, so it lacks b.vrn. A different file after the toggle shows that
    // the pending document was written.
    const Bytes before = savetest::readFile(mpCloud->GetCloudSavePath());
    testsupport::LogCapture log;
    store().toggleSaveSource(true);
    // What was pending is written to the storage it was made on before the clouds begin.
    EXPECT_FALSE(store().isSaveArchiveChanged());
    EXPECT_NE(savetest::readFile(mpCloud->GetCloudSavePath()), before);
    // Until the clouds need the next scene the choice, the profile and the memory archive all stay
    // as they were, so the old scene can keep using them.
    EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, 2);
    EXPECT_NE(Profile::GetInstance(), nullptr);
    EXPECT_GT(store().getSaveMemoryArchiveUsed(), 0);
    auto* menu = dynamic_cast<MainMenuScene*>(stepUntilTheCloudsBuildTheNextScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetLaunchFlag());
    EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, 1);
    expectTeardownThenChain(log);
    // The save is now read at the local path, where nothing was written: the cloud copy stays.
    EXPECT_EQ(store().getSavePathForReading(), savePath());
    EXPECT_TRUE(savetest::fileExists(mpCloud->GetCloudSavePath()));
}

TEST_F(CloudStorageTest, SwitchingToTheCloudHandsOverOnlyAnExistingLocalContainer) {
    std::filesystem::remove(savePath());
    store().switchToCloudSave(false);
    // A reference to the live call list, so the search after the second switch also sees the calls
    // made since.
    const auto& calls = mpCloud->GetCalls();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "moveFileToCloud"), calls.end());
    savetest::writeFile(savePath(), savetest::withHeader(savetest::buildArchive({{"a.vrn", "x"}}), 4));
    store().switchToCloudSave(false);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "moveFileToCloud"), calls.end());
    // The container is moved and not copied: it leaves the local path and appears at the cloud
    // path.
    EXPECT_FALSE(savetest::fileExists(savePath()));
    EXPECT_TRUE(savetest::fileExists(mpCloud->GetCloudSavePath()));
}

TEST(CloudSaveDirectory, SignInAnswersAsToldAndWhenTold) {
    testsupport::TempDir dir;
    CloudSaveImplementationDirectory cloud(dir.path() + "cloud");
    std::vector<bool> answers;
    cloud.SetSignInAnswer(CloudSaveImplementationDirectory::SignIn::Fail);
    cloud.authenticate([&answers](bool ok) { answers.push_back(ok); });
    cloud.SetSignInAnswer(CloudSaveImplementationDirectory::SignIn::NoAnswer);
    cloud.authenticate([&answers](bool ok) { answers.push_back(ok); });
    cloud.SetSignInAnswer(CloudSaveImplementationDirectory::SignIn::Succeed);
    cloud.SetAnswerDelay(1.f);
    cloud.authenticate([&answers](bool ok) { answers.push_back(ok); });
    // Only the failure has been answered. The second request got NoAnswer and the third is waiting
    // for its 1 s delay.
    EXPECT_EQ(answers, std::vector<bool>({false}));
    EXPECT_FALSE(cloud.isCloudTurnedOnForApp());
    cloud.Advance(1.f);
    // The second request stays silent although the setting has since become Succeed, so each
    // request keeps the answer that was set when it was made.
    EXPECT_EQ(answers, std::vector<bool>({false, true}));
    EXPECT_TRUE(cloud.isCloudTurnedOnForApp());
}

}  // namespace
