// The time manager on the game's save store: its document lives in the save container, the periodic
// save leaves the container alone, and a restart with a fresh store reads the container back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/TimeTestSupport.h"
#include "core/startup/Loading.h"
#include "core/time/TimeManager.h"
#include "harness/EngineHarness.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"

namespace {

// Puts a real CloudSaveManager behind the time manager through three functions: read, write and
// set aside. A restart is played by destroying the manager, calling useNewStore() and creating the
// manager again, so whatever survives has come through the container file.
class TimeManagerOnTheSaveStore : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;  // the loading chain's save step has run
        mClock.install();
    }
    void TearDown() override {
        // The manager goes first, while its clock and store are still in place. The store
        // functions are cleared afterwards because they hold a raw pointer into mStore, which dies
        // with the fixture.
        TimeManager::Cleanup();
        TimeManager::SetWallClock(nullptr);
        TimeManager::SetDocumentStore({});
        Loading::sbSaveInitialized = false;
    }

    /// A store as after a fresh start of the game, which the manager uses from now on.
    void useNewStore() {
        // This destroys the previous store, to which the old functions still point, so a test must
        // clean up the manager before it calls this a second time.
        mStore = std::make_unique<CloudSaveManager>();
        mStore->enableSaveDumping();  // as the loading chain's save step does
        CloudSaveManager* store = mStore.get();
        TimeManager::SetDocumentStore({[store](const std::string& name) { return store->readSave(name); },
                                       [store](const std::string& name, const char* text, int64_t length, bool defer) {
                                           // Passes the defer flag on: it decides whether a save
                                           // reaches the container file or stays in memory.
                                           return store->writeSave(name, text, length, defer);
                                       },
                                       [store](const std::string& name, const std::string& reason) {
                                           SetAside::SetAsideDocument(*store, name, false, reason);
                                       }});
    }
    std::string containerPath() const { return CloudSaveManager::getLocalSavePath(); }

    testsupport::EngineHarness mHarness;
    timetest::FakeClock mClock;
    std::unique_ptr<CloudSaveManager> mStore;
};

TEST_F(TimeManagerOnTheSaveStore, DocumentSurvivesARestartThroughTheContainer) {
    useNewStore();
    TimeManager* manager = TimeManager::Create();
    manager->scheduleDeltaTimeEvent(100, 21, false);
    // An end at timestamp 0 has already passed, so after the restart the event is expected among
    // the finished ones.
    manager->scheduleTimeEvent(0, makeTimeEventTag(kTimeEventAdReward, 3));
    ASSERT_EQ(manager->Save(false), 0);
    ASSERT_TRUE(std::filesystem::exists(containerPath()));
    // Nothing is left waiting in memory after a save that was not deferred.
    EXPECT_FALSE(mStore->isSaveArchiveChanged());

    TimeManager::Cleanup();
    useNewStore();
    // 30 of the 100 seconds pass between the two managers, which leaves 70.
    mClock.now += 30;
    manager = TimeManager::Create();
    EXPECT_FLOAT_EQ(manager->getSecondsLeft(21), 70.f);
    EXPECT_TRUE(manager->isEventFinished(makeTimeEventTag(kTimeEventAdReward, 3)));
}

TEST_F(TimeManagerOnTheSaveStore, PeriodicSaveStaysInMemoryUntilTheContainerIsWritten) {
    useNewStore();
    TimeManager* manager = TimeManager::Create();
    // Creates the container, so that there is a file time and size to compare with later.
    manager->Save(false);
    const auto written = std::filesystem::last_write_time(containerPath());
    const auto size = std::filesystem::file_size(containerPath());

    manager->scheduleDeltaTimeEvent(100, 22, false);
    // Just long enough for one periodic save, which comes every five seconds.
    mHarness.runFor(5.1f);
    EXPECT_TRUE(mStore->isSaveArchiveChanged());
    EXPECT_EQ(std::filesystem::last_write_time(containerPath()), written);
    EXPECT_EQ(std::filesystem::file_size(containerPath()), size);
    // Reading goes to the store's memory, so the event is visible there before the file has it.
    EXPECT_NE(mStore->readSave(TimeManager::kDocumentName).find("\"tag\": 22,"), std::string::npos);

    // The next write of the container takes it along.
    ASSERT_TRUE(mStore->dumpSaveContentsToFile());
    TimeManager::Cleanup();
    useNewStore();
    manager = TimeManager::Create();
    EXPECT_TRUE(manager->isEventRunning(22));
}

TEST_F(TimeManagerOnTheSaveStore, ADocumentNestedTooDeeplyIsSetAsideInTheContainerAndTheRestStays) {
    useNewStore();
    // 200000 opening brackets that are never closed: a reader that called itself for each level
    // could run out of stack.
    const std::string deep = "{\"RunningEvents\": " + std::string(200000, '[');
    const std::string other = "{\"ProfileInfo\": {}}";
    // A second document is written beside the damaged one to show that setting one aside leaves
    // its neighbour alone.
    ASSERT_TRUE(mStore->writeSave(TimeManager::kDocumentName, deep.data(), static_cast<int64_t>(deep.size()), false));
    ASSERT_TRUE(mStore->writeSave("profile.vrn", other.data(), static_cast<int64_t>(other.size()), false));

    // The set-aside name carries the time of the load, to the second.
    const std::string before = SetAside::SetAsideName(TimeManager::kDocumentName);
    TimeManager* manager = TimeManager::Create();
    // Names are taken on both sides of the load, because the clock may pass to the next second in
    // between; the check below uses whichever of the two exists.
    const std::string after = SetAside::SetAsideName(TimeManager::kDocumentName);
    EXPECT_TRUE(manager->getRunningEvents().empty());
    EXPECT_FALSE(mStore->doesSaveExist(TimeManager::kDocumentName));
    EXPECT_EQ(mStore->readSave("profile.vrn"), other);
    EXPECT_EQ(mStore->readSave(mStore->doesSaveExist(before) ? before : after), deep);

    // The next start reads what the manager saved since.
    manager->scheduleDeltaTimeEvent(100, 24, false);
    // The damaged text no longer holds the document's name, so this save starts a new document
    // under it.
    ASSERT_EQ(manager->Save(false), 0);
    TimeManager::Cleanup();
    useNewStore();
    EXPECT_TRUE(TimeManager::Create()->isEventRunning(24));
}

TEST_F(TimeManagerOnTheSaveStore, WithoutATestStoreTheGameSaveStoreIsUsed) {
    // Empty functions make the manager fall back to the shared CloudSaveManager instance, which is
    // why saving is enabled on that instance here.
    TimeManager::SetDocumentStore({});
    CloudSaveManager::GetInstance()->enableSaveDumping();
    TimeManager* manager = TimeManager::Create();
    manager->scheduleDeltaTimeEvent(100, 23, false);
    ASSERT_EQ(manager->Save(false), 0);
    EXPECT_NE(CloudSaveManager::GetInstance()->readSave(TimeManager::kDocumentName).find("\"tag\": 23,"),
              std::string::npos);
}

}  // namespace
