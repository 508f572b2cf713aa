// The save store against files it did not write itself or cannot open: containers an outside ZIP
// tool made, copies that cannot be opened, sizes damaged to 0, archives past the readers' bounds, and
// something other than a file at the temporary name.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "SaveStoreSupport.h"
#include "profile/Settings.h"

using namespace savetest;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

// Reads four bytes, lowest first: 50 4b 01 02 gives 0x02014b50. Each byte is widened to uint32_t
// before the shift, since a byte of 0x80 or more shifted by 24 as an int would run into the sign
// bit. Nothing checks the range, so at + 3 must lie within the bytes.
uint32_t le32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// The two-byte form with the same precondition: 2c 01 gives 0x012c, or 300.
uint32_t le16(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}

// The central-directory header of the named entry.
size_t centralHeader(const Bytes& bytes, const std::string& name) {
    // The fixed part of a central header is 46 bytes long, with the name right behind it and the
    // name's length at offset 28. Signature, length and name must all match, as the signature
    // could also occur by chance in packed data. The bound is written as a sum because subtracting
    // from the size of a short input would wrap around.
    for (size_t at = 0; at + 46 + name.size() <= bytes.size(); ++at)
        if (le32(bytes, at) == 0x02014b50 && le16(bytes, at + 28) == name.size() &&
            std::memcmp(bytes.data() + at + 46, name.data(), name.size()) == 0)
            return at;
    // This marks the test as failed but does not stop it, so the caller goes on with offset 0.
    ADD_FAILURE() << "no central header for " << name;
    return 0;
}

// Every file descriptor of the process taken: each open fails with "too many open files" until the
// guard goes.
class NoFreeDescriptors {
public:
    // The present limit is saved first, since release() needs it to undo the change.
    NoFreeDescriptors() {
        getrlimit(RLIMIT_NOFILE, &mSaved);
        rlimit low = mSaved;
        // The soft limit is lowered to at most 1024 so that the loop below ends soon even where
        // the system allows a great many descriptors. The hard limit stays as it was, which lets
        // release() raise the soft one again without special rights.
        low.rlim_cur = std::min<rlim_t>(mSaved.rlim_cur, 1024);
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
        // Copies of standard error are taken until dup fails, which leaves no number below the
        // limit free. Files that were open before keep working.
        for (int fd; (fd = ::dup(2)) >= 0;) mFds.push_back(fd);
    }
    ~NoFreeDescriptors() { release(); }
    // Emptying the list makes a second call harmless: after an early release() the destructor
    // would otherwise close numbers that may by then belong to other files.
    void release() {
        for (int fd : mFds) ::close(fd);
        mFds.clear();
        setrlimit(RLIMIT_NOFILE, &mSaved);
    }

private:
    rlimit mSaved{};
    std::vector<int> mFds;
};

// An archive of `count` entries of `size` zero bytes each, unencrypted, as another program would
// write it.
Bytes zerosArchive(size_t count, size_t size) {
    // One buffer serves all entries. The lambda holds it by reference, so it has to outlive the
    // outsideZip call, as it does here.
    const std::string data(size, '\0');
    return outsideZip(8 * 1024 * 1024, "zip:compression-level=1", count,
                      [&data](size_t i) { return std::make_pair("Board/board" + std::to_string(i) + ".vrn", data); });
}

// A new store over the same directory plays the part of the next start of the game: what it reads
// comes from the files and not from the memory of an earlier store.
class SaveStoreFaultsTest : public StoreTest {
protected:
    // Three saves: the container holds "C", backup 0 "B" and backup 1 "A".
    void writeThreeStates() {
        auto store = newStore();
        store->enableSaveDumping();
        for (const char* state : {"A", "B", "C"}) {
            // Both documents of a state go into one transaction, so each state makes one save and
            // moves the backups on by one. Saved singly, the two documents would leave containers
            // that mix two states.
            store->startTransaction();
            ASSERT_TRUE(put(*store, "profile.vrn", state));
            ASSERT_TRUE(put(*store, "achievements.vrn", std::string("achievements ") + state));
            store->finishTransaction();
        }
    }
};

}  // namespace

TEST_F(SaveStoreFaultsTest, ACopyThatCannotBeOpenedIsLeftInPlaceAndNotOverwrittenByTheNextSave) {
    writeThreeStates();
    // The bytes are taken before the fault, so that the end of the test can show all three copies
    // unchanged.
    const Bytes container = readFile(savePath()), backup0 = readFile(backupPath(0)), backup1 = readFile(backupPath(1));
    {
        auto store = newStore();
        store->enableSaveDumping();
        LogCapture log(LogTag::Prefix);
        {
            // The capture is set up before the descriptors run out, and the guard has a scope of
            // its own: the first read, which loads the container, meets the shortage, while the
            // checks that list the directory come after it.
            NoFreeDescriptors exhausted;
            EXPECT_EQ(store->readSave("profile.vrn"), "") << "nothing could be read";
        }
        EXPECT_TRUE(log.contains("sr2.vrnsave cannot be opened: Too many open files; left in place")) << log.all();
        EXPECT_TRUE(log.contains("sr2.vrnsave.bk1 cannot be opened")) << log.all();
        EXPECT_TRUE(setAsideFiles(dir(), "sr2.vrnsave").empty()) << "an open failure is no damage";
        EXPECT_TRUE(setAsideFiles(dir(), "sr2.vrnsave.bk0").empty());
        EXPECT_TRUE(store->isSaveUnreadable()) << "the missing save is no first start";
        EXPECT_FALSE(log.contains("Exiting")) << log.all();

        // The files open again, but the memory does not hold what they hold: no save replaces them.
        LogCapture saving(LogTag::Prefix);
        // The load failed, so the store knows nothing of the saved game. Writing its memory out
        // would replace state C with a single fresh document.
        EXPECT_FALSE(put(*store, "profile.vrn", "fresh game"));
        EXPECT_TRUE(saving.contains("not written over")) << saving.all();
        EXPECT_TRUE(store->isSaveArchiveChanged()) << "the change stays marked";
        // An explicit dump is refused just like the one that follows a put.
        EXPECT_FALSE(store->dumpSaveContentsToFile());
    }
    EXPECT_EQ(readFile(savePath()), container);
    EXPECT_EQ(readFile(backupPath(0)), backup0);
    EXPECT_EQ(readFile(backupPath(1)), backup1);
    EXPECT_FALSE(fileExists(CloudSaveManager::getTempPath()));

    // The next start opens the container and plays on from the newest save.
    auto fresh = newStore();
    fresh->enableSaveDumping();
    // The new store has descriptors again and reads the newest state, C, not one of the backups.
    // Its own save then goes through, which shows that the refusal belonged to the failed load and
    // left no lasting block.
    EXPECT_EQ(text(fresh->readSave("profile.vrn")), "C");
    EXPECT_EQ(text(fresh->readSave("achievements.vrn")), "achievements C");
    EXPECT_TRUE(put(*fresh, "profile.vrn", "D"));
    EXPECT_EQ(text(newStore()->readSave("profile.vrn")), "D");
}

TEST_F(SaveStoreFaultsTest, ACacheAndSettingsContainerThatCannotBeOpenedAreNotWrittenOver) {
    auto* store = CloudSaveManager::GetInstance();
    // The value 2 differs from the default 0, so the two checks of the selection below can tell
    // stored settings from defaults.
    ASSERT_TRUE(store->writeSettings("settings.vrn", "{\"meSelectedSaveStorage\": 2}", -1));
    {
        auto cacheStore = newStore();
        cacheStore->enableSaveDumping();
        ASSERT_TRUE(cacheStore->writeCache("giftManager.vrn", "gifts", -1, false));
    }
    const Bytes settings = readFile(settingsPath()), cache = readFile(cachePath());

    // Made once beforehand: a sanitizer's first check of an object's type needs a descriptor of its own.
    Settings::Create();
    // The instance has to go, so that the Create() under the guard loads from the file again.
    Settings::Cleanup();
    auto cacheStore = newStore();
    cacheStore->enableSaveDumping();
    LogCapture log(LogTag::Prefix);
    {
        // Cache and settings are both loaded for the first time within this scope, so each of them
        // meets the failed open.
        NoFreeDescriptors exhausted;
        EXPECT_EQ(cacheStore->readCache("giftManager.vrn"), "");
        Settings::Create();
    }
    EXPECT_TRUE(log.contains("stgs.vrnsave cannot be opened (Too many open files)")) << log.all();
    EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, 0) << "defaults meanwhile";
    // Save() answers with 3 and leaves the file alone, even though descriptors are free again by
    // now.
    EXPECT_EQ(Settings::GetInstance()->Save(), 3) << "the defaults do not replace the stored choice";
    EXPECT_FALSE(cacheStore->writeCache("giftManager.vrn", "other gifts", -1, false));
    EXPECT_EQ(readFile(settingsPath()), settings);
    EXPECT_EQ(readFile(cachePath()), cache);
    EXPECT_TRUE(setAsideFiles(dir(), "stgs.vrnsave").empty());
    EXPECT_TRUE(setAsideFiles(dir(), "cache.vrnsave").empty());

    // A second load in the same process finds the stored 2, so the defaults lasted no longer than
    // the failed load.
    Settings::Cleanup();
    EXPECT_EQ(Settings::Create()->meSelectedSaveStorage, 2);
}

TEST_F(SaveStoreFaultsTest, TheSettingsWriterRefusesWhatTheReaderRefuses) {
    auto* store = CloudSaveManager::GetInstance();
    ASSERT_TRUE(store->writeSettings("settings.vrn", "{\"meSelectedSaveStorage\": 2}", -1));
    // The small valid container is the state that the refused write must leave behind byte for
    // byte.
    const Bytes good = readFile(settingsPath());

    // One document past the bound of one entry.
    const std::string huge(70u * 1024u * 1024u, ' ');
    {
        LogCapture log(LogTag::Prefix);
        EXPECT_FALSE(store->writeSettings("settings.vrn", huge.data(), static_cast<int64_t>(huge.size())));
        EXPECT_TRUE(log.contains("more than a container may hold")) << log.all();
    }
    EXPECT_EQ(readFile(settingsPath()), good);

    // Two documents each within it, but past the bound of all entries together.
    const std::string large(40u * 1024u * 1024u, ' ');
    // One document of 40 MB is accepted, so the refusal of the next one comes from the total: 40 +
    // 40 = 80 MB, with neither document too large by itself.
    ASSERT_TRUE(store->writeSettings("first.vrn", large.data(), static_cast<int64_t>(large.size())));
    const Bytes withFirst = readFile(settingsPath());
    {
        LogCapture log(LogTag::Prefix);
        EXPECT_FALSE(store->writeSettings("second.vrn", large.data(), static_cast<int64_t>(large.size())));
        EXPECT_TRUE(log.contains("would not read back")) << log.all();
    }
    // The first large document is still there: a refused addition costs nothing that was stored
    // before. The temporary file must be gone as well.
    EXPECT_EQ(readFile(settingsPath()), withFirst);
    EXPECT_FALSE(fileExists(CloudSaveManager::getTempPath()));

    // What is there reads, and the settings load from it.
    EXPECT_EQ(store->readSettings("first.vrn").size(), large.size());
    EXPECT_EQ(Settings::Create()->meSelectedSaveStorage, 2);
    EXPECT_TRUE(setAsideFiles(dir(), "stgs.vrnsave").empty());
}

TEST_F(SaveStoreFaultsTest, TheSaveStoreDoesNotStoreAnArchiveThatTheReadersWouldRefuse) {
    auto store = newStore();
    store->enableSaveDumping();
    ASSERT_TRUE(put(*store, "profile.vrn", "kept"));
    const std::string part(15u * 1024u * 1024u, 'x');
    // The transaction holds the saving back until all documents are in, so a refusal in between is
    // the answer of writeSave itself and not of a failed dump.
    store->startTransaction();
    // Four parts of 15 MB come to 60 MB and are taken; the fifth would make 75 MB and is turned
    // down.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(store->writeSave("Land/land" + std::to_string(i) + ".vrn", part.data(),
                                     static_cast<int64_t>(part.size()), false));
    LogCapture log(LogTag::Prefix);
    EXPECT_FALSE(store->writeSave("Land/land4.vrn", part.data(), static_cast<int64_t>(part.size()), false));
    EXPECT_TRUE(log.contains("more than it may; not stored")) << log.all();
    // The refused document does not block the transaction: later changes are still accepted and
    // saved together with the four parts.
    ASSERT_TRUE(put(*store, "profile.vrn", "after", true));
    store->finishTransaction();

    // A new store reads what reached the disk: the late change and the fourth part are there, the
    // fifth is not.
    auto fresh = newStore();
    EXPECT_EQ(text(fresh->readSave("profile.vrn")), "after");
    EXPECT_EQ(fresh->readSave("Land/land3.vrn").size(), part.size());
    EXPECT_EQ(fresh->readSave("Land/land4.vrn"), "");
}

TEST_F(SaveStoreFaultsTest, AnEntryWhoseSizeWasDamagedToZeroIsRefusedAndABackupStandsIn) {
    writeThreeStates();
    Bytes bytes = readFile(savePath());
    // The container puts 8 bytes in front of the archive. The search runs on the archive alone, so
    // the 8 is added back to get an offset into the whole file.
    const size_t at = 8 + centralHeader(Bytes(bytes.begin() + 8, bytes.end()), "achievements.vrn");
    for (size_t i = 20; i < 24; ++i) bytes[at + i] = 0;  // the compressed size
    // This copy is made after the change, so the validity check sees the damaged directory.
    const Bytes archive(bytes.begin() + 8, bytes.end());
    EXPECT_FALSE(CloudSaveManager::isValidArchive(archive.data(), static_cast<int32_t>(archive.size())));
    // Removing the file first puts a new one under the name instead of changing the content of the
    // old one, so the damage cannot reach a backup even if both names shared one file.
    std::filesystem::remove(savePath());
    writeFile(savePath(), bytes);

    LogCapture log(LogTag::Prefix);
    auto store = newStore();
    store->enableSaveDumping();
    // A size of 0 could pass for an entry without content, and the player's achievements would be
    // lost without a word. The whole container is refused instead, and backup 0 holds state B.
    EXPECT_EQ(text(store->readSave("achievements.vrn")), "achievements B") << "not an empty document";
    EXPECT_TRUE(log.contains("  using backup index 0.")) << log.all();
    ASSERT_EQ(setAsideFiles(dir(), "sr2.vrnsave").size(), 1u);
    // The copy set aside is the damaged file itself, byte for byte, so it remains available for a
    // later look.
    EXPECT_EQ(readFile(setAsideFiles(dir(), "sr2.vrnsave")[0]), bytes);
}

TEST_F(SaveStoreFaultsTest, ContainersOfOutsideToolsWithFolderEntriesAndZip64RecordsAreRead) {
    struct Case {
        const char* fixture;
        const char* profile;
    } cases[] = {
        {"folders.vrnsave", "{\"ProfileInfo\": {\"Gold\": 77}}"},       // folder entries, as "zip -r" writes
        {"zip64-forced.vrnsave", "{\"ProfileInfo\": {\"Gold\": 77}}"},  // zip64 records and extra fields
        {"zip64-local.vrnsave", "{\"ProfileInfo\": {\"Gold\": 78}}"},   // zip64 sizes in the local headers
    };
    for (const auto& c : cases) {
        // Each row starts with an empty directory, because the checks below count backups and
        // files set aside.
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        const Bytes outside = readFile(std::string(SR2_FIXTURES_DIR) + "/profile/" + c.fixture);
        ASSERT_FALSE(outside.empty()) << c.fixture;
        EXPECT_TRUE(CloudSaveManager::isValidArchive(outside.data(), static_cast<int32_t>(outside.size())))
            << c.fixture;
        writeFile(savePath(), outside);
        LogCapture log(LogTag::Prefix);
        {
            auto store = newStore();
            store->enableSaveDumping();
            EXPECT_EQ(store->readSave("profile.vrn"), c.profile) << c.fixture << "\n" << log.all();
            EXPECT_EQ(store->readSave("Board/currBoard.vrn"), "board") << c.fixture;
            EXPECT_FALSE(store->isSaveUnreadable()) << c.fixture;
            // This put makes the store write the container anew, and in doing so the outside file
            // becomes backup 0.
            ASSERT_TRUE(put(*store, "achievements.vrn", "achievements")) << c.fixture << "\n" << log.all();
        }
        EXPECT_TRUE(setAsideFiles(dir(), "sr2.vrnsave").empty()) << c.fixture << "\n" << log.all();
        EXPECT_FALSE(log.contains("trying to use backup")) << c.fixture << "\n" << log.all();
        EXPECT_EQ(readFile(backupPath(0)), outside) << c.fixture << ": the outside container is the first backup";
        auto fresh = newStore();
        EXPECT_EQ(fresh->readSave("profile.vrn"), c.profile) << c.fixture;
        EXPECT_EQ(fresh->readSave("Board/currBoard.vrn"), "board") << c.fixture;
        // The name with the trailing slash is that of a folder entry. The documents inside the
        // folder survive the rewriting, the entry for the folder does not.
        EXPECT_FALSE(fresh->doesSaveExist("Board/")) << c.fixture << ": the rewritten container holds documents only";
    }
}

TEST_F(SaveStoreFaultsTest, AnArchivePastTheBoundOfAllEntriesOrOfTheirNumberIsSetAside) {
    // The rows stand on both sides of each bound: 2 x 60 = 120 MB is refused and 3 x 20 = 60 MB
    // accepted, while 10001 empty entries are refused for their number alone and 10000 are
    // accepted.
    struct Case {
        const char* label;
        size_t count;
        size_t size;
        bool valid;
    } cases[] = {
        {"entries of 60 MB each", 2, 60u * 1024u * 1024u, false},
        {"entries within the bound together", 3, 20u * 1024u * 1024u, true},
        {"more entries than the bound", 10001, 0, false},
        {"as many entries as the bound", 10000, 0, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        const Bytes archive = zerosArchive(c.count, c.size);
        EXPECT_EQ(CloudSaveManager::isValidArchive(archive.data(), static_cast<int32_t>(archive.size())), c.valid)
            << c.label;
        // The accepted rows end here; the rest is about what the store does with a container it
        // refuses.
        if (c.valid) continue;
        {
            auto store = newStore();
            store->enableSaveDumping();
            ASSERT_TRUE(put(*store, "profile.vrn", "good"));
        }
        // A single save leaves no backup yet, so the good container is copied into that place by
        // hand before the refused one takes its name.
        std::filesystem::copy_file(savePath(), backupPath(0));
        writeFile(savePath(), withHeader(archive, 4));
        LogCapture log(LogTag::Prefix);
        auto store = newStore();
        EXPECT_EQ(text(store->readSave("profile.vrn")), "good") << c.label;
        // The container is moved aside on reading alone; this store has not enabled dumping.
        EXPECT_EQ(setAsideFiles(dir(), "sr2.vrnsave").size(), 1u) << c.label << "\n" << log.all();
    }
}

TEST_F(SaveStoreFaultsTest, AFolderAtTheTemporaryNameIsMovedAsideAndTheSaveGoesThrough) {
    auto store = newStore();
    store->enableSaveDumping();
    ASSERT_TRUE(put(*store, "profile.vrn", "one"));
    // The folder has content, so neither a plain remove nor renaming a file over it would clear
    // the name.
    std::filesystem::create_directories(CloudSaveManager::getTempPath() + "/left/behind");
    LogCapture log(LogTag::Prefix);
    EXPECT_TRUE(put(*store, "profile.vrn", "two")) << log.all();
    EXPECT_TRUE(CloudSaveManager::GetInstance()->writeSettings("settings.vrn", "{}", -1));
    EXPECT_EQ(text(newStore()->readSave("profile.vrn")), "two");
    // One entry for three writes: the first of them moved the folder, and the later ones found the
    // name free.
    const auto aside = setAsideFiles(dir(), CloudSaveManager::kTempFileName);
    ASSERT_EQ(aside.size(), 1u) << log.all();
    EXPECT_TRUE(std::filesystem::is_directory(aside[0] + "/left/behind")) << "kept whole";
    EXPECT_FALSE(std::filesystem::exists(CloudSaveManager::getTempPath()));
}

// A read the device fails is no damage: the copy is left as it is, as one that cannot be opened.
// When the same copy fails again at the next start it is set aside and the game saves anew; when
// the fault has passed, the next start plays on from it.
TEST_F(SaveStoreFaultsTest, AReadErrorIsNoDamageAndTheSameCopyFailingAtTwoStartsIsSetAside) {
    // onRead chooses whether the file opens and then fails to read, or fails to open at all;
    // failsAgain keeps the fault in place for the second start.
    struct Case {
        const char* label;
        bool onRead;
        bool failsAgain;
    };
    const Case cases[] = {{"read error, passing", true, false},
                          {"read error at two starts", true, true},
                          {"open error at two starts", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        writeThreeStates();
        const Bytes container = readFile(savePath());
        // The faults apply to the container's path alone, so the backups stay readable and state B
        // can stand in for C.
        FaultyFiles faults;
        if (c.onRead)
            faults.failReads(savePath(), EIO);
        else
            faults.failOpens(savePath(), EIO);
        {
            LogCapture log(LogTag::Prefix);
            auto store = newStore();
            store->enableSaveDumping();
            EXPECT_EQ(text(store->readSave("profile.vrn")), "B") << "the backup plays meanwhile";
            EXPECT_TRUE(log.contains(c.onRead ? "sr2.vrnsave cannot be read: Input/output error; left in place"
                                              : "sr2.vrnsave cannot be opened: Input/output error; left in place"))
                << log.all();
            // The game runs on B while the newer C still lies in the container. Saving now would
            // lose C, which the next start may be able to read.
            EXPECT_FALSE(put(*store, "profile.vrn", "B2")) << "the copy left in place is not written over";
        }
        EXPECT_TRUE(setAsideFiles(dir(), "sr2.vrnsave").empty()) << "no damage";
        EXPECT_EQ(readFile(savePath()), container);
        // In the passing case the fault ends between the two starts; otherwise the second start
        // runs into it as well.
        if (!c.failsAgain) faults.clear();

        LogCapture log(LogTag::Prefix);
        auto store = newStore();
        store->enableSaveDumping();
        if (!c.failsAgain) {
            EXPECT_EQ(text(store->readSave("profile.vrn")), "C");
            EXPECT_TRUE(setAsideFiles(dir(), "sr2.vrnsave").empty());
            // No note with this suffix may remain after a good load, or a single later fault could
            // be taken for the second in a row.
            EXPECT_FALSE(fileExists(savePath() + ".unopened"));
            continue;
        }
        EXPECT_EQ(text(store->readSave("profile.vrn")), "B");
        // The message shows that the failure was recognised as a repeated one, which is what
        // allows the copy to be set aside this time.
        EXPECT_TRUE(log.contains("as at the last start")) << log.all();
        const auto aside = setAsideFiles(dir(), "sr2.vrnsave");
        ASSERT_EQ(aside.size(), 1u) << log.all();
        EXPECT_EQ(readFile(aside[0]), container) << "kept whole";
        faults.clear();
        // The copy has left its place, so nothing newer can be overwritten and saving works again.
        // The same put was refused at the first start.
        EXPECT_TRUE(put(*store, "profile.vrn", "D")) << log.all();
        EXPECT_EQ(text(newStore()->readSave("profile.vrn")), "D");
        EXPECT_FALSE(fileExists(savePath() + ".unopened"));
    }
}

// No access to the file itself while its folder may be written: it would fail at every start, so
// it is set aside at once and the game saves anew from the newest copy that reads.
TEST_F(SaveStoreFaultsTest, ACopyRefusedForItsPermissionsIsSetAsideAndTheGameSavesAnew) {
    // All three errors must lead to the same outcome, each from a fresh directory.
    for (int error : {EACCES, EPERM, EROFS}) {
        SCOPED_TRACE(std::strerror(error));
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        writeThreeStates();
        const Bytes container = readFile(savePath());
        {
            FaultyFiles faults;
            faults.failOpens(savePath(), error);
            LogCapture log(LogTag::Prefix);
            auto store = newStore();
            store->enableSaveDumping();
            EXPECT_EQ(text(store->readSave("profile.vrn")), "B");
            // One failed open means that the load did not try the refused container a second time.
            EXPECT_EQ(faults.takeFailures(), 1);
            const auto aside = setAsideFiles(dir(), "sr2.vrnsave");
            ASSERT_EQ(aside.size(), 1u) << log.all();
            EXPECT_EQ(readFile(aside[0]), container);
            EXPECT_TRUE(log.contains(std::string("cannot be opened: ") + std::strerror(error))) << log.all();
            faults.clear();
            // Unlike after an input/output error, the first start can already save, because the
            // refused copy no longer occupies the container's path.
            EXPECT_TRUE(put(*store, "profile.vrn", "D")) << log.all();
            EXPECT_FALSE(store->isSaveUnreadable());
        }
        EXPECT_EQ(text(newStore()->readSave("profile.vrn")), "D");

        // Refused at a save, after a load that read it: kept aside, and the save goes through.
        auto store = newStore();
        store->enableSaveDumping();
        ASSERT_EQ(text(store->readSave("profile.vrn")), "D");
        // The fault begins after the load has succeeded, so the store holds the current state D in
        // memory and the open that fails is one made while saving.
        FaultyFiles faults;
        faults.failOpens(savePath(), error);
        LogCapture log(LogTag::Prefix);
        EXPECT_TRUE(put(*store, "profile.vrn", "E")) << log.all();
        faults.clear();
        // One copy was set aside at the load above and one at this save. The second must not
        // replace the first.
        EXPECT_EQ(setAsideFiles(dir(), "sr2.vrnsave").size(), 2u);
        EXPECT_EQ(text(newStore()->readSave("profile.vrn")), "E");
    }
}

TEST_F(SaveStoreFaultsTest, AFolderAtTheBackupsTemporaryNameIsMovedAsideAndTheSaveGoesThrough) {
    writeThreeStates();
    // Backups are written under a temporary name of their own, separate from that of the
    // container.
    const std::string copy = backupPath(0) + ".tmp";
    std::filesystem::create_directories(copy + "/left/behind");
    auto store = newStore();
    store->enableSaveDumping();
    ASSERT_EQ(text(store->readSave("profile.vrn")), "C");
    LogCapture log(LogTag::Prefix);
    EXPECT_TRUE(put(*store, "profile.vrn", "D")) << log.all();
    // The save could succeed even if making the backup had failed, so the log is checked for that
    // separately.
    EXPECT_FALSE(log.contains("Problem with creating backups")) << log.all();
    EXPECT_EQ(text(newStore()->readSave("profile.vrn")), "D");
    const auto aside = setAsideFiles(dir(), "sr2.vrnsave.bk0.tmp");
    ASSERT_EQ(aside.size(), 1u) << log.all();
    EXPECT_TRUE(std::filesystem::is_directory(aside[0] + "/left/behind")) << "kept whole";
    EXPECT_FALSE(std::filesystem::exists(copy));
}

// The wipe takes the backups with the save: a first start that then finds the new container
// damaged starts afresh instead of bringing the old game back.
TEST_F(SaveStoreFaultsTest, AWipedSaveTakesItsBackupsWithIt) {
    writeThreeStates();
    {
        auto store = newStore();
        store->enableSaveDumping();
        ASSERT_EQ(text(store->readSave("profile.vrn")), "C");
        // Two backups of the old game exist at this point, and the load above has read state C, so
        // there is something to wipe on disk and in memory.
        store->deleteWholeSave();
    }
    EXPECT_FALSE(fileExists(backupPath(0)));
    EXPECT_FALSE(fileExists(backupPath(1)));
    ASSERT_TRUE(fileExists(savePath())) << "an empty container in its place";
    // With the container unreadable, the store looks for a backup. One left over from before the
    // wipe would be picked up here.
    writeFile(savePath(), toBytes("no container at all"));
    auto store = newStore();
    // Both documents come back empty, so neither B nor A of the old game has returned.
    EXPECT_EQ(store->readSave("profile.vrn"), "");
    EXPECT_EQ(store->readSave("achievements.vrn"), "");
}
