// The profile's life: creation and first load, the three results of init, cleanup, and saving
// together with the achievements.

#include <gtest/gtest.h>

#include <filesystem>

#include "ProfileSupport.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/startup/Loading.h"
#include "harness/LogCapture.h"
#include "profile/DailyRewardsManager.h"
#include "profile/SetAside.h"

using profiletest::ProfileTest;
using testsupport::LogCapture;

namespace {

// Adds nothing to ProfileTest. The tests here call createProfile or Profile::Create themselves,
// because what the store holds at that moment decides how the load ends.
class ProfileLifecycleTest : public ProfileTest {};

// A missing document is not a failure: the load reports FileNotFound and still ends with a loaded
// profile that carries the initial values and the fresh-start mark. The log capture has to exist
// before createProfile, since the status line is written during the load.
TEST_F(ProfileLifecycleTest, AFirstStartIsLoadedWithTheInitialValues) {
    LogCapture log;
    Profile* p = createProfile();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsLoaded);
    EXPECT_TRUE(Profile::GetLoaded());
    EXPECT_TRUE(log.contains("Profile::init SaveLoadOperationStatus::FileNotFound")) << log.all();
    EXPECT_TRUE(p->IsFreshStart);
    EXPECT_EQ(p->Level, 1);
    EXPECT_EQ(p->KingdomLevel, 1);
    // For these IDs and indexes -1 means that nothing is chosen. 0 would not do as that mark,
    // because it could be read as a real index.
    EXPECT_EQ(p->CurrentVillage, -1);
    EXPECT_EQ(p->CurrentLand, -1);
    EXPECT_EQ(p->LastActiveVillageID, -1);
    EXPECT_EQ(p->ActiveCaravan, -1);
    EXPECT_EQ(p->ObstacleIndex, -1);
    EXPECT_EQ(p->CurrentBoard, -1);
    EXPECT_EQ(p->CoatIconName, "coat_srlogo.png");
    EXPECT_FLOAT_EQ(p->CurrentVillagePosition.x, 158.f);
    EXPECT_FLOAT_EQ(p->CurrentVillagePosition.y, 497.f);
    EXPECT_EQ(p->LastAlmanacMode, kAlmanacModeChallenges);
    ASSERT_EQ(p->UnlockedAlmanacTabs.size(), 10u);
    // Each entry maps an almanac mode to its flags. Only the challenges and options tabs start
    // open. The inner loop begins at 1 and so relies on kAlmanacFlagUnlocked being index 0; every
    // other flag starts cleared, even on the two open tabs.
    for (const auto& tab : p->UnlockedAlmanacTabs) {
        const bool open = tab.first == kAlmanacModeChallenges || tab.first == kAlmanacModeOptions;
        EXPECT_EQ(tab.second[kAlmanacFlagUnlocked], open) << "tab " << tab.first;
        for (int flag = 1; flag < kAlmanacFlagCount; ++flag) EXPECT_FALSE(tab.second[flag]) << "tab " << tab.first;
    }
    ASSERT_NE(p->DailyRewards, nullptr);
    EXPECT_TRUE(p->DailyRewards->IsLoaded()) << "a new profile starts the daily rewards without a save";
    EXPECT_NE(p->ResearchListener, nullptr);
}

TEST_F(ProfileLifecycleTest, CreateTwiceKeepsTheFirstInstanceAndDoesNotLoadAgain) {
    Profile::Create();
    Profile* first = Profile::GetInstance();
    first->Gold = 77;
    // The value 77 lives in memory only, while the store now offers 5. A second Create that loaded
    // again would replace 77 with 5, so the last check tells the two behaviours apart.
    storeProfile("{\"ProfileInfo\": {\"Gold\": 5}}");
    Profile::Create();
    EXPECT_EQ(Profile::GetInstance(), first);
    EXPECT_EQ(first->Gold, 77);
}

TEST_F(ProfileLifecycleTest, CleanupForgetsTheInstanceAndIsHarmlessWithoutOne) {
    // Cleanup runs here before this test has created a profile, and again at the end after the
    // instance has gone. Neither call may touch a missing instance.
    Profile::Cleanup();
    EXPECT_EQ(Profile::GetInstance(), nullptr);
    createProfile();
    Profile::Cleanup();
    EXPECT_EQ(Profile::GetInstance(), nullptr);
    EXPECT_FALSE(Profile::GetLoaded());
    Profile::Cleanup();
}

TEST_F(ProfileLifecycleTest, AnUnreadableDocumentLeavesTheProfileUnloadedAndIsSetAside) {
    // The text breaks off after a comma, yet a complete Gold value comes before the break. Gold
    // must still be 0 afterwards, which shows that values read ahead of the error are not kept.
    const std::string broken = "{\"ProfileInfo\": {\"Gold\": 12,";
    storeProfile(broken);
    LogCapture log;
    // The set-aside name carries the time in seconds: take it on both sides of the load.
    const std::string asideBefore = SetAside::SetAsideName(Profile::kDocumentName);
    Profile* p = createProfile();
    const std::string asideAfter = SetAside::SetAsideName(Profile::kDocumentName);
    EXPECT_FALSE(p->IsLoaded);
    EXPECT_FALSE(Profile::GetLoaded());
    EXPECT_EQ(p->Gold, 0) << "nothing of an unreadable document is taken";
    EXPECT_TRUE(log.contains("Profile::init SaveLoadOperationStatus::Failure")) << log.all();
    EXPECT_TRUE(log.contains("profile.vrn line 1")) << log.all();

    // The unreadable text survives under its own name, so later saves cannot rotate it away.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    EXPECT_FALSE(store->doesSaveExist(Profile::kDocumentName));
    // The load's own clock reading lies between the two names. If the second changes during the
    // load, the document may carry either name; if not, both names are equal. The first one found
    // is used.
    const std::string moved = store->doesSaveExist(asideBefore) ? asideBefore : asideAfter;
    ASSERT_TRUE(store->doesSaveExist(moved)) << log.all();
    EXPECT_EQ(text(store->readSave(moved)), broken);
}

TEST_F(ProfileLifecycleTest, SaveProfileWritesTheAchievementsInTheSameTransaction) {
    // The achievement is in place before the save, so the achievements document has something to
    // carry.
    AchievementManager::Create()->AddAchievement(
        new AchievementDefinition(4, "n", "t", 1, 1, 10, false, 3, -1, 7, -1, "", false));
    Profile* p = createProfile();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Emptying the store first means that both documents found below can only come from the
    // SaveProfile call under test.
    store->deleteWholeSave();
    // Without dumping enabled the changes would stay in memory, and the container comparison at
    // the end would find no difference.
    store->enableSaveDumping();
    const savetest::Bytes before = savetest::readFile(savePath());
    // SaveProfile runs inside this transaction and must not close it. Both documents can be seen
    // through the store at once, but the file changes only when finishTransaction ends the
    // outermost level.
    store->startTransaction();
    p->SaveProfile();
    EXPECT_TRUE(store->doesSaveExist(Profile::kDocumentName));
    EXPECT_TRUE(store->doesSaveExist(AchievementManager::kDocumentName));
    EXPECT_TRUE(store->isAnyTransactionInProgress()) << "the outer transaction stays open";
    EXPECT_EQ(savetest::readFile(savePath()), before) << "nothing reaches the container inside it";
    store->finishTransaction();
    EXPECT_FALSE(store->isAnyTransactionInProgress());
    EXPECT_NE(savetest::readFile(savePath()), before) << "the outer transaction's end writes both";
    // Reading through a second store checks what was written out, not what the first store still
    // remembers.
    auto fresh = newStore();
    EXPECT_FALSE(fresh->readSave(Profile::kDocumentName).empty());
    EXPECT_FALSE(fresh->readSave(AchievementManager::kDocumentName).empty());
}

TEST_F(ProfileLifecycleTest, SaveProfileAnswersWhatTheStoreDid) {
    Profile* p = createProfile();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Before play starts (in a process where it has not yet) the change waits in memory: no failure.
    EXPECT_EQ(p->SaveProfile(), Profile::kSaveLoadSuccess);
    store->enableSaveDumping();
    p->Gold = 5;
    EXPECT_EQ(p->SaveProfile(), Profile::kSaveLoadSuccess);
    EXPECT_FALSE(store->isSaveArchiveChanged()) << "written";

    // A container write that fails (a full disk) is a failed save, and the container keeps its profile.
    const savetest::Bytes container = savetest::readFile(savePath());
    // On Linux each write to /dev/full fails with no space left. The store writes its temporary
    // file first, so the link makes that step fail while the real container stays untouched. The
    // link must be removed before the next steps, or they would fail as well.
    std::filesystem::create_symlink("/dev/full", CloudSaveManager::getTempPath());
    p->Gold = 6;
    EXPECT_EQ(p->SaveProfile(), Profile::kSaveLoadFailure);
    EXPECT_EQ(savetest::readFile(savePath()), container);
    std::filesystem::remove(CloudSaveManager::getTempPath());

    // Inside an open transaction the write is put off, which is no failure.
    store->startTransaction();
    EXPECT_EQ(p->SaveProfile(), Profile::kSaveLoadSuccess);
    EXPECT_EQ(savetest::readFile(savePath()), container);
    EXPECT_TRUE(store->finishTransaction());
    // The value 6 was refused by the full disk, then put off by the open transaction, and was
    // written when that transaction finished. A new load therefore finds 6, not the 5 saved
    // earlier.
    EXPECT_EQ(createProfile()->Gold, 6);

    // Without the save step nothing can be stored.
    Loading::sbSaveInitialized = false;
    EXPECT_EQ(Profile::GetInstance()->SaveProfile(), Profile::kSaveLoadFailure);
    // The flag is static and outlives the test, so it is set back to true; otherwise saves in
    // later tests of the same process would fail too.
    Loading::sbSaveInitialized = true;
}

TEST_F(ProfileLifecycleTest, GoingToTheBackgroundWritesNothingWhileASaveTransactionIsOpen) {
    Profile* p = createProfile();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->enableSaveDumping();
    ASSERT_EQ(p->SaveProfile(), Profile::kSaveLoadSuccess);
    const savetest::Bytes container = savetest::readFile(savePath());

    // Save changes the stored document in memory, but the open transaction holds back the file.
    // The background call has to respect that, leave the archive marked as changed, and let
    // finishTransaction do the writing.
    store->startTransaction();
    p->Gold = 99;
    p->Save();
    testsupport::LogCapture log(testsupport::LogTag::Prefix);
    store->appDidEnterBackground();
    EXPECT_TRUE(log.contains("not dumping. currently in transaction.")) << log.all();
    EXPECT_EQ(savetest::readFile(savePath()), container) << "half a transaction never reaches the container";
    EXPECT_TRUE(store->isSaveArchiveChanged());
    store->finishTransaction();
    EXPECT_NE(savetest::readFile(savePath()), container);

    // Outside a transaction the background write goes through.
    p->Gold = 100;
    store->startTransaction();
    p->Save();
    store->finishTransaction();
    // A scene transition has its own pair of calls but blocks the background write in the same
    // way. The archive stays changed until finishSceneTransitionTransaction writes it and clears
    // the mark.
    store->startSceneTransitionTransaction();
    p->Gold = 101;
    p->Save();
    store->appDidEnterBackground();
    EXPECT_TRUE(store->isSaveArchiveChanged()) << "a scene change is a transaction too";
    store->finishSceneTransitionTransaction();
    EXPECT_FALSE(store->isSaveArchiveChanged());
    p->Gold = 102;
    store->startTransaction();
    p->Save();
    store->finishTransaction();
    // Loading again gives 102, the last value saved, so none of the held-back writes replaced a
    // newer one.
    EXPECT_EQ(createProfile()->Gold, 102);
}

}  // namespace
