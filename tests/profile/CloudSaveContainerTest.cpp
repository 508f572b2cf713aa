// Container files: the version header, the backups, loading with fallback to the backups, the
// stored version, the cloud path, the settings container and the passphrase.

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "SaveStoreSupport.h"
#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "profile/Settings.h"

using namespace savetest;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

// Adds to StoreTest a ready-made archive with two documents and a way to see what a newly started
// game would load.
class ContainerTest : public StoreTest {
protected:
    // A container holding one profile document with the given text.
    static Bytes profileArchive(const std::string& profile) {
        // The NUL is added by hand because a document written with length -1 is stored with one;
        // text() gives back the plain text for comparison.
        return buildArchive({{"profile.vrn", profile + std::string(1, '\0')}, {"achievements.vrn", "{}"}});
    }
    // Builds a new store for each call, so the answer comes from the files on disk and not from
    // the memory of the store that wrote them.
    std::string loadedProfile() { return text(newStore()->readSave("profile.vrn")); }
};

// A cloud service whose directory and answers the test chooses.
class FakeCloud : public ICloudSave {
public:
    // The store's cloud path is built from this directory. The fake calls its callbacks before it
    // returns, so a test can look at the result right after the call without waiting.
    std::string directory;
    // The two flags are passed on as the second argument of the file callbacks, which is how the
    // service grants or refuses access. They are read at each call, so a test can change them
    // midway.
    bool allowRead = true;
    bool allowWrite = true;
    int writesHandedOver = 0;

    void appDidEnterBackground() override {}
    void appWillEnterForeground() override {}
    bool isCloudTurnedOnForDevice() const override { return true; }
    bool isCloudTurnedOnForApp() const override { return true; }
    std::string getCloudDirectory() const override { return directory; }
    bool isFileAlreadyInCloud(const std::string&) const override { return false; }
    bool isCloudFileInConflict(const std::string&) const override { return false; }
    bool isCloudFileSynchronized(const std::string&) const override { return true; }
    void authenticate(std::function<void(bool)> callback) override { callback(true); }
    void moveFileToCloud(const std::string&, bool) override {}
    void moveFileFromCloud(const std::string&, bool) override {}
    bool resolveCloudSaveConflicts() override { return false; }
    void syncCloudSave(std::function<void()> callback) override { callback(); }
    // Hands back the path it was given, so the store works directly on the file in the chosen
    // directory.
    void coordinatedCloudFileRead(const std::string& path, FileCallback callback) const override {
        callback(path, allowRead);
    }
    void coordinatedCloudFileWrite(const std::string& path, FileCallback callback) const override {
        callback(path, allowWrite);
    }
    void coordinatedCloudFileWriteWithLocalWorkingCopy(const std::string& path, FileCallback callback) const override {
        callback(path, allowWrite);
        // The interface declares this method const, yet the count has to change. The cast is
        // allowed because the object itself is created non-const. Refused writes are counted too.
        const_cast<FakeCloud*>(this)->writesHandedOver++;
    }
    void deleteCloud() override {}
    void printDebugInfo() const override {}
    std::string getDebugInfoString() const override { return ""; }
};

}  // namespace

TEST_F(ContainerTest, TheSaveContainerIsTheHeaderFollowedByTheArchiveInMemory) {
    auto store = newStore();
    // Without dumping switched on a put is not expected to reach the file, so the tests that look
    // at save containers on disk call this first.
    store->enableSaveDumping();
    ASSERT_TRUE(put(*store, "profile.vrn", "{}"));
    Bytes file = readFile(savePath());
    ASSERT_GT(file.size(), 8u);
    // The header is 8 bytes: "vrn", the version as four bytes with the lowest first, here 4, 0, 0,
    // 0, and a closing '$'.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{'v', 'r', 'n', 4, 0, 0, 0, '$'}));
    // The archive in memory has no header, so it must equal the file from its ninth byte on.
    Bytes archive(store->getSaveMemoryArchive(), store->getSaveMemoryArchive() + store->getSaveMemoryArchiveUsed());
    EXPECT_EQ(Bytes(file.begin() + 8, file.end()), archive);
    EXPECT_FALSE(fileExists(backupPath(0))) << "the first save on a device has no backup";
    EXPECT_FALSE(fileExists(CloudSaveManager::getTempPath()));
    EXPECT_EQ(CloudSaveManager::GetCurrentVRNFileVersion(), 4);
}

TEST_F(ContainerTest, HeadedBareShortAndNewerContainersAreReadAsTheirHeaderSays) {
    // A header is recognised only in a file of at least 8 bytes. Without one all bytes count as
    // archive and the version is 0, so the 5 byte file that starts with "vrn" gives length 5 and
    // version 0. Version 5 is above the current 4 and loads all the same.
    const Bytes archive = profileArchive("{\"v\": 1}");
    struct Case {
        const char* label;
        Bytes file;
        int32_t expectedLength;
        int32_t expectedVersion;
        bool loads;
    } cases[] = {
        {"headed version 4", withHeader(archive, 4), static_cast<int32_t>(archive.size()), 4, true},
        {"headed version 5", withHeader(archive, 5), static_cast<int32_t>(archive.size()), 5, true},
        {"bare archive", archive, static_cast<int32_t>(archive.size()), 0, true},
        {"shorter than 8 bytes, starting with vrn", Bytes{'v', 'r', 'n', 4, 0}, 5, 0, false},
        {"shorter than 8 bytes", Bytes{'P', 'K'}, 2, 0, false},
        {"empty file", Bytes{}, 0, 0, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(savePath());
        writeFile(savePath(), c.file);
        Bytes buffer(CloudSaveManager::kArchiveCapacity, 0);
        // None of the cases expects -7, so the check below shows that the call really set the
        // version.
        int32_t version = -7;
        EXPECT_EQ(CloudSaveManager::readVRNFileToMemory(savePath(), buffer.data(), CloudSaveManager::kArchiveCapacity,
                                                        version),
                  c.expectedLength)
            << c.label;
        EXPECT_EQ(version, c.expectedVersion) << c.label;
        EXPECT_EQ(CloudSaveManager::getVRNFileVersion(savePath()), c.expectedVersion) << c.label;
        EXPECT_EQ(newStore()->getSaveVRNFileVersion(), c.expectedVersion) << c.label;
        // The load comes last, because a load that finds the container damaged moves it aside, and
        // the checks above still need the file.
        EXPECT_EQ(loadedProfile(), c.loads ? "{\"v\": 1}" : "") << c.label;
    }
    Bytes buffer(16, 0);
    int32_t version = 99;
    // A missing file and an empty one both give length 0. They differ in the version:
    // getVRNFileVersion answers -1 for the missing file and 0 for the empty one.
    EXPECT_EQ(CloudSaveManager::readVRNFileToMemory(dir() + "missing", buffer.data(), 16, version), 0);
    EXPECT_EQ(version, 99) << "a missing file leaves the version alone";
    EXPECT_EQ(CloudSaveManager::getVRNFileVersion(dir() + "missing"), -1);
    writeFile(savePath(), withHeader(archive, 4));
    // The file is longer than the 16 bytes offered, and the answer is -1 rather than a shortened
    // archive.
    EXPECT_EQ(CloudSaveManager::readVRNFileToMemory(savePath(), buffer.data(), 16, version), -1) << "too big";
}

TEST_F(ContainerTest, EachWriteRotatesTheBackupsSoThreeStatesAreKept) {
    auto store = newStore();
    store->enableSaveDumping();
    std::vector<Bytes> states;
    // The first write finds no container and makes no backup. The second moves "first" to backup
    // 0; the third moves it on to backup 1 and puts "second" in backup 0. Three writes therefore
    // give a container and two backups.
    for (const char* doc : {"first", "second", "third"}) {
        ASSERT_TRUE(put(*store, "profile.vrn", doc));
        states.push_back(readFile(savePath()));
    }
    EXPECT_EQ(readFile(backupPath(0)), states[1]);
    EXPECT_EQ(readFile(backupPath(1)), states[0]);
    EXPECT_FALSE(fileExists(backupPath(2)));
    // Reads one given file without going through a store, whose fallback to the backups could hide
    // that a file holds the wrong state.
    auto fromFile = [](const std::string& path) {
        Bytes buffer(CloudSaveManager::kArchiveCapacity, 0);
        int32_t version = 0;
        int32_t n =
            CloudSaveManager::readVRNFileToMemory(path, buffer.data(), CloudSaveManager::kArchiveCapacity, version);
        std::string data;
        CloudSaveManager::tryReadMemoryArchive(buffer.data(), n, "profile.vrn", data);
        return text(data);
    };
    EXPECT_EQ(fromFile(savePath()), "third");
    EXPECT_EQ(fromFile(backupPath(0)), "second");
    EXPECT_EQ(fromFile(backupPath(1)), "first");
}

TEST_F(ContainerTest, ALoadFallsBackToTheFirstGoodBackup) {
    const Bytes good0 = withHeader(profileArchive("backup zero"), 4);
    const Bytes good1 = withHeader(profileArchive("backup one"), 4);
    Bytes flipped = withHeader(profileArchive(std::string(3000, 'z')), 4);
    // One bit changes in the middle of the file, so the 8 byte header stays as it was and the
    // damage has to be found in the archive itself.
    flipped[flipped.size() / 2] ^= 0x01;
    const Bytes garbage = toBytes("PK\x03\x04 not really an archive...................................");
    // The 9 extra bytes are the 8 of a header plus one, so the file is beyond the bound whether or
    // not a header is counted.
    const Bytes tooBig(CloudSaveManager::kMaxArchiveSize + 9, 'v');
    // An empty optional means that the file is not written at all, which is a different case from
    // a file with no bytes.
    const std::optional<Bytes> none;
    struct Case {
        const char* label;
        std::optional<Bytes> container, backup0, backup1;
        std::string expectedProfile;
        std::string expectedLog;
    } cases[] = {
        {"damaged container, good backup 0", garbage, good0, good1, "backup zero", "  using backup index 0."},
        {"bit-flipped container, good backup 0", flipped, good0, none, "backup zero", "  using backup index 0."},
        {"container beyond the size bound, good backup 0", tooBig, good0, none, "backup zero",
         "file to big to read into memory"},
        {"backup 0 missing, good backup 1", garbage, none, good1, "backup one", "  using backup index 1."},
        {"container missing, good backup 0", none, good0, none, "backup zero",
         "trying to use backup. miSaveMemoryArchiveUsed=0"},
        {"nothing at all", none, none, none, "", "CloudSaveManager::readSave isValid=0 vrnversion=0"},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 2; ++i) std::filesystem::remove(backupPath(i));
        std::filesystem::remove(savePath());
        if (c.container) writeFile(savePath(), *c.container);
        if (c.backup0) writeFile(backupPath(0), *c.backup0);
        if (c.backup1) writeFile(backupPath(1), *c.backup1);
        // Captures anew for each case, so a message left by an earlier case cannot satisfy this
        // one. The load that produces the messages runs in the next statement, before the log and
        // the files are looked at.
        LogCapture log(LogTag::Prefix);
        EXPECT_EQ(loadedProfile(), c.expectedProfile) << c.label;
        EXPECT_TRUE(log.contains(c.expectedLog)) << c.label << "\n" << log.all();
        // A damaged container is kept, byte for byte, under a name that says so; a missing one leaves nothing.
        const auto setAside = setAsideFiles(dir(), "sr2.vrnsave");
        if (c.container) {
            EXPECT_FALSE(fileExists(savePath())) << c.label;
            ASSERT_EQ(setAside.size(), 1u) << c.label;
            EXPECT_EQ(readFile(setAside[0]), *c.container) << c.label;
            EXPECT_TRUE(log.contains(std::filesystem::path(setAside[0]).filename().string())) << c.label;
        } else {
            EXPECT_TRUE(setAside.empty()) << c.label;
        }
        // The next case expects exactly one file set aside, or none, so those of this case have to
        // go.
        for (const auto& path : setAside) std::filesystem::remove(path);
    }
}

TEST_F(ContainerTest, AFreshStartWritesANewContainerWithOnlyTheNewDocuments) {
    auto store = newStore();
    store->enableSaveDumping();
    // With no file on disk the read answers with an empty string, and the store can be written to
    // afterwards.
    EXPECT_EQ(store->readSave("profile.vrn"), "");
    ASSERT_TRUE(put(*store, "profile.vrn", "new"));
    EXPECT_EQ(loadedProfile(), "new");
    EXPECT_FALSE(newStore()->doesSaveExist("achievements.vrn"));
}

TEST_F(ContainerTest, AnUnreadableLastBackupAfterAFailedContainerIsSetAsideAndTheGameStartsAfresh) {
    // Backup 0 is missing, so the load goes from the garbage container to backup 1, which is over
    // the size bound. With nothing left to load the store starts empty instead of ending the
    // program.
    writeFile(savePath(), toBytes("garbage container"));
    writeFile(backupPath(1), Bytes(CloudSaveManager::kMaxArchiveSize + 100, 'x'));
    LogCapture log(LogTag::Prefix);
    auto store = newStore();
    store->enableSaveDumping();
    EXPECT_EQ(store->readSave("profile.vrn"), "");
    EXPECT_TRUE(log.contains("CloudSaveManager::readSave isValid=0")) << log.all();
    EXPECT_FALSE(log.contains("Exiting app.")) << log.all();
    EXPECT_EQ(setAsideFiles(dir(), "sr2.vrnsave").size(), 1u);
    EXPECT_EQ(setAsideFiles(dir(), "sr2.vrnsave.bk1").size(), 1u);
    EXPECT_FALSE(fileExists(backupPath(1)));
    // The fresh start saves and loads like any other.
    ASSERT_TRUE(put(*store, "profile.vrn", "fresh"));
    // The garbage container was moved aside during the read, so the first new save found no old
    // container to turn into backup 0.
    EXPECT_EQ(loadedProfile(), "fresh");
    EXPECT_FALSE(fileExists(backupPath(0))) << "nothing damaged was copied over a backup";
}

TEST_F(ContainerTest, TheStoredVersionFallsBackToTheBackups) {
    auto store = newStore();
    EXPECT_EQ(store->getSaveVRNFileVersion(), -1) << "no container, no backups";
    // Backup 0 does not exist yet, so the search goes on to backup 1 and finds its 3.
    writeFile(backupPath(1), withHeader(profileArchive("x"), 3));
    EXPECT_EQ(store->getSaveVRNFileVersion(), 3);
    // An archive without a header has version 0, and that is a full answer: backup 0 now decides
    // and the 3 in backup 1 is no longer reached.
    writeFile(backupPath(0), profileArchive("x"));
    EXPECT_EQ(store->getSaveVRNFileVersion(), 0);
    writeFile(savePath(), withHeader(profileArchive("x"), -2));
    EXPECT_EQ(store->getSaveVRNFileVersion(), 0) << "a negative version is damage; the backups answer";
    std::filesystem::remove(savePath());
    std::filesystem::create_directory(savePath());
    EXPECT_EQ(store->getSaveVRNFileVersion(), 0) << "so does a directory in the container's place";
    std::filesystem::remove(savePath());
    writeFile(savePath(), withHeader(profileArchive("x"), 7));
    EXPECT_EQ(store->getSaveVRNFileVersion(), 7);
    // Until the save step has run the answer is 0, even though the container on disk says 7.
    Loading::sbSaveInitialized = false;
    EXPECT_EQ(store->getSaveVRNFileVersion(), 0);
}

TEST_F(ContainerTest, WithCloudStorageTheContainerLivesInTheCloudDirectoryAndTheBackupsStayLocal) {
    testsupport::TempDir cloudDir;
    auto* cloud = new FakeCloud();
    // The temporary path ends with a separator. It is dropped because the store puts its own "/"
    // between the directory and the file name.
    cloud->directory = cloudDir.path().substr(0, cloudDir.path().size() - 1);
    // The value 2 selects the cloud and has to be combined with a successful sign-in; either one
    // alone leaves the container at the local path. The end of the test switches to 1 and gets the
    // local path back while still signed in.
    Settings::Create()->meSelectedSaveStorage = 2;
    auto store = newStore(cloud);
    store->enableSaveDumping();
    EXPECT_EQ(store->getSavePathForWriting(), savePath()) << "local until the sign-in succeeded";
    LogCapture log(LogTag::Prefix);
    bool signedIn = false;
    store->authenticateCloud([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(log.contains("Cloud enabled on device: TRUE"));
    const std::string cloudSave = cloud->directory + "/sr2.vrnsave";
    EXPECT_EQ(store->getSavePathForReading(), cloudSave);
    ASSERT_TRUE(put(*store, "profile.vrn", "one"));
    // The second put is what creates a backup, and it has to appear in the local directory and not
    // beside the cloud file.
    ASSERT_TRUE(put(*store, "profile.vrn", "two"));
    EXPECT_TRUE(fileExists(cloudSave));
    EXPECT_FALSE(fileExists(savePath()));
    EXPECT_TRUE(fileExists(backupPath(0)));
    EXPECT_FALSE(fileExists(cloudSave + ".bk0"));
    EXPECT_EQ(cloud->writesHandedOver, 2);

    // The fake now refuses. The put reports failure and the archive stays marked as changed, so
    // the unsaved text is not taken for written.
    cloud->allowWrite = false;
    EXPECT_FALSE(put(*store, "profile.vrn", "three")) << "a write the service refuses has failed";
    EXPECT_TRUE(store->isSaveArchiveChanged());

    Settings::GetInstance()->meSelectedSaveStorage = 1;
    EXPECT_EQ(store->getSavePathForReading(), savePath()) << "the cloud is in use only while chosen";
}

TEST_F(ContainerTest, ARefusedCoordinatedReadEndsTheProgram) {
    // The cloud, the setting and the store are all made inside the statement, so they exist only
    // in the child process. A refused read ends the program with code 1 instead of falling back to
    // the backups. The empty callback shows that a sign-in may be started without anyone waiting
    // for its result.
    EXPECT_EXIT(
        {
            auto* cloud = new FakeCloud();
            cloud->directory = dir();
            cloud->allowRead = false;
            Settings::Create()->meSelectedSaveStorage = 2;
            auto store = newStore(cloud);
            store->authenticateCloud(nullptr);
            store->readSave("profile.vrn");
        },
        ::testing::ExitedWithCode(1), "Reading save failed. Exiting app.");
}

TEST_F(ContainerTest, TheSettingsContainerIsRewrittenAtEveryChange) {
    // The settings go through the shared instance and have a container of their own, apart from
    // the save container.
    auto* store = CloudSaveManager::GetInstance();
    EXPECT_EQ(store->readSettings("settings.vrn"), "");
    EXPECT_FALSE(store->doesSettingExist("settings.vrn"));
    EXPECT_FALSE(store->removeSettings("settings.vrn"));
    EXPECT_FALSE(fileExists(settingsPath())) << "a removal from nothing creates nothing";

    Loading::sbSaveInitialized = false;  // the settings need neither the save step nor dumping
    EXPECT_TRUE(store->writeSettings("settings.vrn", "first", -1));
    EXPECT_TRUE(fileExists(settingsPath()));
    EXPECT_EQ(readFile(settingsPath())[0], 'P') << "no header";
    EXPECT_TRUE(store->writeSettings("./other.vrn", "other", -1));
    // The length of 6 takes in the literal's closing NUL, which a write with length -1 stores as
    // well.
    EXPECT_EQ(store->readSettings("settings.vrn"), std::string("first", 6));
    EXPECT_TRUE(store->writeSettings("settings.vrn", "second", -1));
    // Names are normalised here too, so "/settings.vrn" finds the entry written as "settings.vrn",
    // and the second write replaced the first.
    EXPECT_EQ(store->readSettings("/settings.vrn"), std::string("second", 7));
    EXPECT_EQ(store->readSettings("other.vrn"), std::string("other", 6));
    EXPECT_TRUE(store->removeSettings("other.vrn"));
    EXPECT_FALSE(store->doesSettingExist("other.vrn"));
    EXPECT_TRUE(store->doesSettingExist("settings.vrn"));
    EXPECT_FALSE(fileExists(CloudSaveManager::getTempPath()));
}

TEST_F(ContainerTest, ADamagedSettingsContainerReadsEmptyAndIsSetAsideByTheNextWrite) {
    auto* store = CloudSaveManager::GetInstance();
    const Bytes damaged = toBytes("PK\x03\x04 damaged settings...........................................");
    writeFile(settingsPath(), damaged);
    // Damaged settings read as empty and the program goes on, whereas an unreadable archive passed
    // to readMemoryArchive ends it.
    EXPECT_EQ(store->readSettings("settings.vrn"), "");
    EXPECT_FALSE(store->doesSettingExist("settings.vrn"));
    EXPECT_FALSE(store->removeSettings("other.vrn")) << "a removal from a damaged container";
    EXPECT_EQ(readFile(settingsPath()), damaged) << "leaves it as it was";
    // The false does not mean that the new text was lost: the next read returns it. It tells the
    // caller that the other settings in the old container could not be carried over.
    EXPECT_FALSE(store->writeSettings("settings.vrn", "fresh", -1)) << "the old container could not be read";
    EXPECT_EQ(store->readSettings("settings.vrn"), std::string("fresh", 6));
    const auto setAside = setAsideFiles(dir(), "stgs.vrnsave");
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(readFile(setAside[0]), damaged);
    // A write that cannot complete (a full disk) never replaces a good container.
    const Bytes good = readFile(settingsPath());
    // Every write to /dev/full fails as on a full disk. The new container is first written under
    // the temporary path and takes the real place only when complete, so linking that path to the
    // device makes the write fail while the good container stays untouched.
    std::filesystem::create_symlink("/dev/full", CloudSaveManager::getTempPath());
    EXPECT_FALSE(store->writeSettings("settings.vrn", "lost", -1));
    EXPECT_EQ(readFile(settingsPath()), good);
    // The link is removed so that later writes do not end up in the device again.
    std::filesystem::remove(CloudSaveManager::getTempPath());
}

TEST_F(ContainerTest, AnEmptyArchiveIsCreatedOnlyWhereNoFileIs) {
    const std::string path = dir() + "empty.vrnsave";
    CloudSaveManager::createEmptyArchiveIfPossible(path);
    Bytes empty = readFile(path);
    ASSERT_FALSE(empty.empty());
    EXPECT_TRUE(CloudSaveManager::isValidArchive(empty.data(), static_cast<int32_t>(empty.size())));
    // The existing file is no archive at all and is still kept: only the presence of a file
    // counts, not its content.
    writeFile(path, toBytes("keep me"));
    CloudSaveManager::createEmptyArchiveIfPossible(path);
    EXPECT_EQ(readFile(path), toBytes("keep me"));
}

TEST_F(ContainerTest, AContainerWrittenByAnEarlierBuildStillReads) {
    // The passphrase must stay the same for the life of the stored data.
    const std::string fixture = testsupport::fixturesDir() + "profile/earlier-build.vrnsave";
    ASSERT_TRUE(fileExists(fixture));
    // copy_file throws if the target exists, so this relies on the test starting without a
    // container.
    std::filesystem::copy_file(fixture, savePath());
    auto store = newStore();
    EXPECT_EQ(store->getSaveVRNFileVersion(), 4);
    EXPECT_EQ(text(store->readSave("profile.vrn")), "{\"ProfileInfo\": {\"ExpTotal\": 1234}}");
    EXPECT_EQ(text(store->readSave("Board/currBoard.vrn")), "{\"board\": true}");
}

TEST_F(ContainerTest, AnotherPassphraseTextCannotReadOurContainers) {
    // In this style the child starts the test program anew and runs only this test, instead of
    // inheriting a process in which another test may already have used the passphrase.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs from a fresh start, before any archive has fixed the passphrase.
    EXPECT_EXIT(
        {
            bool set = CloudSaveManager::SetArchivePassphraseText("0123456789abcdefghijklmnopqrstu");
            Bytes bytes = readFile(testsupport::fixturesDir() + "profile/earlier-build.vrnsave");
            bool readable = CloudSaveManager::isValidArchive(bytes.data() + 8, static_cast<int32_t>(bytes.size() - 8));
            std::exit(set && !readable ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ContainerTest, ThePassphraseTextIsFixedOnceInUseAndNeverLogged) {
    Bytes archive = buildArchive({{"a", "b"}});  // the passphrase is in use from here on
    LogCapture log(LogTag::Prefix);
    const std::string text = "a secret text of the wrong size";
    EXPECT_FALSE(CloudSaveManager::SetArchivePassphraseText(text + "!"));
    // This is the text that a fresh process accepts in the test above, so here it can only be
    // refused because a passphrase is already in use.
    EXPECT_FALSE(CloudSaveManager::SetArchivePassphraseText("0123456789abcdefghijklmnopqrstu"));
    EXPECT_EQ(log.count("SetArchivePassphraseText refused"), 2u);
    // Looks for pieces of the two texts rather than the whole, so that a shortened copy in the log
    // would be noticed as well.
    EXPECT_FALSE(log.contains("secret")) << log.all();
    EXPECT_FALSE(log.contains("0123456789")) << log.all();
}

TEST_F(ContainerTest, AMissingPassphraseAssetEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The only search path is the test's own directory, where the asset does not exist. The path
    // is changed in the child, so the other tests keep theirs.
    EXPECT_EXIT(
        {
            engine::FileUtils::getInstance()->setSearchPaths({dir()});
            buildArchive({{"a", "b"}});
        },
        ::testing::ExitedWithCode(1), "buildArchivePassphrase Save/vrnseed.bin missing or not 20 bytes");
    std::filesystem::create_directories(dir() + "Save");
    // One byte short of the 20 required: the file is found this time, but its length alone ends
    // the program with the same message. The child runs the test body again up to its statement,
    // so the directory and this file are made there too.
    writeFile(dir() + "Save/vrnseed.bin", Bytes(19, 1));
    EXPECT_EXIT(
        {
            engine::FileUtils::getInstance()->setSearchPaths({dir()});
            buildArchive({{"a", "b"}});
        },
        ::testing::ExitedWithCode(1), "missing or not 20 bytes");
}
