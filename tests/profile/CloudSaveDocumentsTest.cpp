// Save and cache documents in the store: the save step's gate, transactions and deferral (container
// writes counted as renames seen by the file system), failed writes, and deleting the whole save.

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>

#include "SaveStoreSupport.h"
#include "core/startup/Loading.h"

using namespace savetest;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

// The bare file names of the two containers, under which the rename counter keeps its counts. The
// save container and the cache container are counted separately.
constexpr const char* kSave = "sr2.vrnsave";
constexpr const char* kCache = "cache.vrnsave";

class DocumentsTest : public StoreTest {
protected:
    // The base setup has to run first, because the counter is built for the directory that dir()
    // returns.
    void SetUp() override {
        StoreTest::SetUp();
        mRenames = std::make_unique<RenameCounter>(dir());
    }
    // Taking a count also clears it, so each call gives the renames since the previous call. A
    // test can therefore expect 1 after each of several writes, and calls this without using the
    // result to drop the counts of its preparation.
    int saveWrites() { return mRenames->take(kSave); }
    int cacheWrites() { return mRenames->take(kCache); }

    std::unique_ptr<RenameCounter> mRenames;
};

}  // namespace

// With the save flag off, save calls must fail or return empty values and create no file, while
// the same store still writes and reads its cache. Turning the flag on is enough to make that
// store accept saves; it is not built again.
TEST_F(DocumentsTest, BeforeTheSaveStepSaveDocumentsAreInertWhileTheCacheWorks) {
    // The flag is static and so outlives this store. The checks below are EXPECTs, which carry on
    // after a failure, so the line that sets it back to true is still reached.
    Loading::sbSaveInitialized = false;
    auto store = newStore();
    store->enableSaveDumping();
    EXPECT_FALSE(put(*store, "profile.vrn", "{}"));
    EXPECT_EQ(store->readSave("profile.vrn"), "");
    EXPECT_FALSE(store->removeSave("profile.vrn", false));
    EXPECT_FALSE(store->doesSaveExist("profile.vrn"));
    EXPECT_EQ(store->getSaveVRNFileVersion(), 0);
    EXPECT_FALSE(store->isSaveArchiveChanged());
    EXPECT_FALSE(fileExists(savePath()));

    EXPECT_TRUE(store->writeCache("giftManager.vrn", "gifts", -1, false));
    EXPECT_EQ(text(store->readCache("giftManager.vrn")), "gifts");
    EXPECT_TRUE(store->doesCacheExist("giftManager.vrn"));
    EXPECT_EQ(cacheWrites(), 1);
    EXPECT_EQ(saveWrites(), 0);

    Loading::sbSaveInitialized = true;
    EXPECT_TRUE(put(*store, "profile.vrn", "{}"));
    EXPECT_TRUE(store->doesSaveExist("profile.vrn"));
    EXPECT_EQ(saveWrites(), 1);
}

// Runs a table of step sequences and checks after each single step how many container writes it
// caused. This pins down both that a write happens and which call triggers it.
TEST_F(DocumentsTest, ContainerWritesHappenWhenTheLastOpenTransactionCloses) {
    struct Step {
        // Write and Defer both store the document; Defer passes true as the last argument of put.
        // The other four open or close one of the two transaction types.
        enum Kind { Write, Defer, Start, Finish, SceneStart, SceneFinish } kind;
        int expectedSaveWrites;  // container writes caused by this step
    };
    struct Case {
        const char* label;
        std::vector<Step> steps;
    };
    using S = Step;
    // In the nested case the expected counts are 0, 0, 0, 0, 0, 1: the first finish closes only
    // the inner transaction, so the write after it still waits. In the last case, a finish that
    // drove a depth counter to -1 would let the following start bring it back to 0, and the write
    // would reach the disk at once instead of at the finish.
    const Case cases[] = {
        {"outside transactions every write writes", {{S::Write, 1}, {S::Write, 1}}},
        {"defer stores without writing", {{S::Defer, 0}, {S::Defer, 0}, {S::Write, 1}}},
        {"one transaction", {{S::Start, 0}, {S::Write, 0}, {S::Write, 0}, {S::Finish, 1}}},
        {"nested transactions",
         {{S::Start, 0}, {S::Start, 0}, {S::Write, 0}, {S::Finish, 0}, {S::Write, 0}, {S::Finish, 1}}},
        {"scene transition alone", {{S::SceneStart, 0}, {S::Write, 0}, {S::SceneFinish, 1}}},
        {"transaction closed inside a scene transition",
         {{S::SceneStart, 0}, {S::Start, 0}, {S::Write, 0}, {S::Finish, 0}, {S::SceneFinish, 1}}},
        {"scene transition closed inside a transaction",
         {{S::Start, 0}, {S::SceneStart, 0}, {S::Write, 0}, {S::SceneFinish, 0}, {S::Finish, 1}}},
        {"a second scene start is not counted",
         {{S::SceneStart, 0}, {S::SceneStart, 0}, {S::Write, 0}, {S::SceneFinish, 1}}},
        {"closing with nothing changed writes nothing", {{S::Start, 0}, {S::Finish, 0}}},
        {"an unmatched finish does not make the next transaction leaky",
         {{S::Finish, 0}, {S::Start, 0}, {S::Write, 0}, {S::Finish, 1}}},
    };
    for (const auto& c : cases) {
        // Each case gets its own store, so open transactions cannot carry over, but the directory
        // is shared and holds the container of the earlier cases.
        auto store = newStore();
        store->enableSaveDumping();
        int counter = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // The counter goes up at each step, so no two writes in a case store the same text:
            // {"n": 1}, then {"n": 2}. The expected writes do not depend on how a store treats
            // unchanged content.
            std::string doc = "{\"n\": " + std::to_string(++counter) + "}";
            switch (step.kind) {
                case S::Write:
                    EXPECT_TRUE(put(*store, "profile.vrn", doc));
                    break;
                case S::Defer:
                    EXPECT_TRUE(put(*store, "profile.vrn", doc, true));
                    break;
                case S::Start:
                    store->startTransaction();
                    break;
                case S::Finish:
                    store->finishTransaction();
                    break;
                case S::SceneStart:
                    store->startSceneTransitionTransaction();
                    break;
                case S::SceneFinish:
                    store->finishSceneTransitionTransaction();
                    break;
            }
            // The count is taken at each step, zero or not, so a write that comes too early is
            // reported at its own step and not added to a later one.
            EXPECT_EQ(saveWrites(), step.expectedSaveWrites) << c.label << ", step " << i;
        }
        // Each sequence must end balanced, including the one with two scene starts and a single
        // scene finish, and the one with an unmatched finish.
        EXPECT_FALSE(store->isAnyTransactionInProgress()) << c.label;
    }
}

// Ten different documents are stored inside one transaction. The finish must log the number of
// calls, make one container write, and leave all ten readable for a new store that has only the
// disk to go by.
TEST_F(DocumentsTest, TenWritesInATransactionAreCountedAndWrittenOnce) {
    auto store = newStore();
    store->enableSaveDumping();
    LogCapture log(LogTag::Prefix);
    store->startTransaction();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(put(*store, "doc" + std::to_string(i) + ".vrn", "{}"));
    EXPECT_EQ(saveWrites(), 0);
    EXPECT_TRUE(store->isAnyTransactionInProgress());
    store->finishTransaction();
    EXPECT_EQ(saveWrites(), 1);
    EXPECT_TRUE(log.contains("CloudSaveManger::finishSaveTransaction received 10 save calls inside transaction"));
    auto fresh = newStore();
    // Three bytes are expected for a two-character document, because put also stores the
    // terminating zero. Comparing with a plain "{}" would fail here; the other tests pass the
    // result through text() for that reason.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fresh->readSave("doc" + std::to_string(i) + ".vrn"), std::string("{}", 3));
}

TEST_F(DocumentsTest, NothingIsWrittenBeforeDumpingIsEnabledAndEverythingAfter) {
    auto store = newStore();
    LogCapture log(LogTag::Prefix);
    // Taken, as inside a transaction: the change waits in memory for writing to be switched on.
    EXPECT_TRUE(put(*store, "profile.vrn", "{\"a\": 1}"));
    EXPECT_TRUE(log.contains("CloudSaveManager::dumpSaveContentsToFile DUMPING DISABLED"));
    EXPECT_TRUE(store->writeCache("serverDataCache.vrn", "cache", -1, false));
    // Neither count can be negative, so a sum of zero proves that both containers stayed
    // unwritten.
    EXPECT_EQ(saveWrites() + cacheWrites(), 0);
    EXPECT_TRUE(store->isSaveArchiveChanged());
    EXPECT_EQ(text(store->readSave("profile.vrn")), "{\"a\": 1}") << "the change lives in memory";

    store->enableSaveDumping();
    EXPECT_TRUE(log.contains("CloudSaveManager::enableSaveDumping"));
    // An empty transaction serves as a write step. It adds no change of its own, so the single
    // write of each container comes from the changes made before dumping was enabled. Finishing a
    // transaction thus covers the cache as well as the save.
    store->startTransaction();
    store->finishTransaction();
    EXPECT_EQ(saveWrites(), 1);
    EXPECT_EQ(cacheWrites(), 1);
    EXPECT_FALSE(store->isSaveArchiveChanged());
    EXPECT_FALSE(store->isCacheArchiveChanged());
}

// A cache write must not touch the save container, nor a save write the cache container. Both
// counts are taken after each write, so a stray rename shows up beside the call that caused it.
TEST_F(DocumentsTest, EachFamilyWritesOnlyItsOwnContainer) {
    auto store = newStore();
    store->enableSaveDumping();
    EXPECT_TRUE(store->writeCache("royalQuests.vrn", "q", -1, false));
    EXPECT_EQ(cacheWrites(), 1);
    EXPECT_EQ(saveWrites(), 0);
    EXPECT_TRUE(put(*store, "profile.vrn", "p"));
    EXPECT_EQ(saveWrites(), 1);
    EXPECT_EQ(cacheWrites(), 0);
    EXPECT_FALSE(fileExists(CloudSaveManager::getBackupPath(cachePath(), 0))) << "the cache keeps no backups";
    Bytes cache = readFile(cachePath());
    // This has to be an ASSERT: with an empty file the next check would read past the end of the
    // buffer.
    ASSERT_GE(cache.size(), 4u);
    // A zip archive begins with the letters PK, so a P as first byte means the archive starts
    // right at the beginning of the file.
    EXPECT_EQ(cache[0], 'P') << "the cache container has no header";
}

// Removing a name that is not stored succeeds and rewrites the save container, just as removing a
// stored one does, and leaves the other documents alone.
TEST_F(DocumentsTest, RemovingAnAbsentEntryStillCountsAsAChange) {
    auto store = newStore();
    store->enableSaveDumping();
    ASSERT_TRUE(put(*store, "a.vrn", "a"));
    EXPECT_EQ(saveWrites(), 1);
    EXPECT_TRUE(store->removeSave("missing.vrn", false));
    EXPECT_EQ(saveWrites(), 1);
    EXPECT_EQ(text(store->readSave("a.vrn")), "a");
    EXPECT_TRUE(store->removeSave("a.vrn", false));
    EXPECT_EQ(saveWrites(), 1);
    EXPECT_FALSE(store->doesSaveExist("a.vrn"));
    // The true asks for deferral, so the removal succeeds without a write to the cache container.
    EXPECT_TRUE(store->removeCache("missing.vrn", true));
    EXPECT_EQ(cacheWrites(), 0);
}

// Guards against losing data when a new store writes before it has read anything. Such a write
// must first bring in the container on disk; otherwise the new file would hold only the new
// document.
TEST_F(DocumentsTest, AWriteBeforeTheFirstReadKeepsTheStoredDocuments) {
    {
        auto store = newStore();
        store->enableSaveDumping();
        ASSERT_TRUE(put(*store, "profile.vrn", "profile"));
        ASSERT_TRUE(put(*store, "achievements.vrn", "achievements"));
        ASSERT_TRUE(store->writeCache("giftManager.vrn", "gifts", -1, false));
    }
    // The first store is gone by now, so whatever this one knows of the older documents must come
    // from the files.
    auto store = newStore();
    store->enableSaveDumping();
    EXPECT_FALSE(store->doesSaveExist("profile.vrn")) << "a query never loads the container";
    ASSERT_TRUE(put(*store, "timeManager.vrn", "time"));
    ASSERT_TRUE(store->writeCache("royalQuests.vrn", "quests", -1, false));
    // A third store does the checking, so the results show what reached the disk and not what the
    // writing store holds in memory.
    auto fresh = newStore();
    EXPECT_EQ(text(fresh->readSave("profile.vrn")), "profile");
    EXPECT_EQ(text(fresh->readSave("achievements.vrn")), "achievements");
    EXPECT_EQ(text(fresh->readSave("timeManager.vrn")), "time");
    EXPECT_EQ(text(fresh->readCache("giftManager.vrn")), "gifts");
    EXPECT_EQ(text(fresh->readCache("royalQuests.vrn")), "quests");
}

// A write that fails halfway must leave the container and its backups byte for byte as they were,
// and keep the change in memory so that a later write step can store it.
TEST_F(DocumentsTest, AFailedContainerWriteKeepsEverythingOnDiskAndIsRetriedAtTheNextWriteStep) {
    auto store = newStore();
    store->enableSaveDumping();
    // Two writes are needed to have a backup at all: after them the container holds "two" and
    // backup 0 holds "one". Backup 1 does not exist yet, so its appearance later would reveal a
    // rotation.
    ASSERT_TRUE(put(*store, "profile.vrn", "one"));
    ASSERT_TRUE(put(*store, "profile.vrn", "two"));
    const Bytes container = readFile(savePath());
    const Bytes backup0 = readFile(backupPath(0));
    // Drops the two renames of the preparation, so that the zero expected below belongs to the
    // failed write alone.
    saveWrites();

    // A full disk: the temporary file's data goes nowhere.
    std::filesystem::create_symlink("/dev/full", CloudSaveManager::getTempPath());
    LogCapture log(LogTag::Prefix);
    EXPECT_FALSE(put(*store, "profile.vrn", "three"));
    EXPECT_TRUE(log.contains("Error with writeMemoryArchiveToFile"));
    EXPECT_EQ(readFile(savePath()), container);
    EXPECT_EQ(readFile(backupPath(0)), backup0);
    EXPECT_FALSE(fileExists(backupPath(1))) << "a failed write rotates no backups";
    EXPECT_TRUE(store->isSaveArchiveChanged()) << "the change must stay marked for the next write step";
    EXPECT_EQ(saveWrites(), 0);

    // This removes the link and not the device it points to, so the next write creates an ordinary
    // temporary file.
    std::filesystem::remove(CloudSaveManager::getTempPath());
    store->startTransaction();
    store->finishTransaction();  // a write step with no new change
    EXPECT_EQ(saveWrites(), 1);
    EXPECT_FALSE(store->isSaveArchiveChanged());
    EXPECT_EQ(text(newStore()->readSave("profile.vrn")), "three");
}

// Puts a directory in the place of backup 0 in the first round and of backup 1 in the second. The
// save must still succeed, and the directory must be kept under another name, not deleted.
TEST_F(DocumentsTest, SomethingOtherThanAFileWhereABackupGoesIsSetAsideAndTheRotationGoesOn) {
    for (int blocked = 0; blocked < 2; ++blocked) {
        // Each round needs an empty directory, since the checks count the files set aside and rely
        // on exactly three earlier writes.
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        auto store = newStore();
        store->enableSaveDumping();
        // After the three writes the container holds "three", backup 0 "two" and backup 1 "one".
        // Writing "four" normally moves "three" to backup 0 and "two" to backup 1; that is still
        // the result when backup 1 is blocked.
        for (const char* doc : {"one", "two", "three"}) ASSERT_TRUE(put(*store, "profile.vrn", doc));
        const Bytes container = readFile(savePath());
        const Bytes backup0 = readFile(backupPath(0));
        const Bytes backup1 = readFile(backupPath(1));
        // A non-empty directory: a rename can neither replace it nor move it over a file.
        std::filesystem::remove(backupPath(blocked));
        // The inner directory makes the outer one non-empty and also serves as a mark, by which
        // the set-aside copy is recognised below.
        std::filesystem::create_directories(backupPath(blocked) + "/blocked");
        LogCapture log(LogTag::Prefix);
        EXPECT_TRUE(put(*store, "profile.vrn", "four")) << "backup " << blocked << "\n" << log.all();
        EXPECT_EQ(text(newStore()->readSave("profile.vrn")), "four");
        EXPECT_EQ(readFile(backupPath(0)), container) << "backup " << blocked;
        // Backup 0 in the way: nothing moves on, so backup 1 keeps the oldest state.
        EXPECT_EQ(readFile(backupPath(1)), blocked == 0 ? backup1 : backup0) << "backup " << blocked;
        const auto setAside = setAsideFiles(dir(), "sr2.vrnsave.bk" + std::to_string(blocked));
        ASSERT_EQ(setAside.size(), 1u) << "backup " << blocked;
        EXPECT_TRUE(std::filesystem::exists(setAside[0] + "/blocked"));
        // No temporary file may be left beside backup 0, and the rotation must stop at two
        // backups.
        EXPECT_FALSE(fileExists(backupPath(0) + ".tmp"));
        EXPECT_FALSE(fileExists(backupPath(2)));
    }
}

// Deleting replaces both containers on disk with empty archives, but in memory only the save is
// cleared. The cache document therefore still exists for the old store, while a new store no
// longer finds it.
TEST_F(DocumentsTest, DeletingTheWholeSaveLeavesEmptyContainersAndNewWritesStartAfresh) {
    {
        auto store = newStore();
        store->enableSaveDumping();
        ASSERT_TRUE(put(*store, "profile.vrn", "p"));
        ASSERT_TRUE(put(*store, "achievements.vrn", "a"));
        ASSERT_TRUE(store->writeCache("giftManager.vrn", "g", -1, false));
        store->deleteWholeSave();
        EXPECT_TRUE(store->doesCacheExist("giftManager.vrn")) << "the cache in memory keeps its contents";
        EXPECT_EQ(store->readSave("profile.vrn"), "");
        EXPECT_FALSE(store->doesSaveExist("achievements.vrn"));
    }
    // The files are read after the first store has gone out of scope, which also shows that its
    // end does not write the surviving cache contents back.
    for (const std::string& path : {savePath(), cachePath()}) {
        Bytes bytes = readFile(path);
        ASSERT_FALSE(bytes.empty()) << path;
        EXPECT_EQ(bytes[0], 'P') << path << " is an empty archive without header";
        EXPECT_TRUE(CloudSaveManager::isValidArchive(bytes.data(), static_cast<int32_t>(bytes.size())));
    }
    auto store = newStore();
    store->enableSaveDumping();
    ASSERT_TRUE(put(*store, "tutorialManager.vrn", "t"));
    auto fresh = newStore();
    EXPECT_EQ(text(fresh->readSave("tutorialManager.vrn")), "t");
    EXPECT_EQ(fresh->readSave("profile.vrn"), "");
    EXPECT_EQ(fresh->readCache("giftManager.vrn"), "");
}

// Makes 120 random changes and keeps a map beside the store with what it should contain. After
// each change all eight names are compared, so damage to a document that was not touched is
// noticed at once.
TEST_F(DocumentsTest, EveryChangeKeepsEveryOtherDocumentByteExactInMemoryAndOnDisk) {
    // A model of what the store must hold, checked after each of a long run of changes.
    std::mt19937 rng(11);
    const std::vector<std::string> names = {"profile.vrn",
                                            "achievements.vrn",
                                            "./timeManager.vrn",
                                            "/tutorialManager.vrn",
                                            "Board/currBoard.vrn",
                                            "Land/land1.vrn",
                                            "VillageDefs/villageDefSave3.vrn",
                                            "VillageScenes/villageSceneSave3.vrn"};
    std::map<std::string, std::string> model;
    auto store = newStore();
    store->enableSaveDumping();
    // The read must come before the existence check: a query does not load the container, so on a
    // fresh store it would report every document as absent. The second check is needed too,
    // because an empty document and a missing one both read as "".
    auto expectAll = [&](CloudSaveManager& s, int step) {
        for (const auto& name : names) {
            // The map uses normalized names as keys, since some of the names begin with "./" or
            // "/" and the store has to find them under the same entry.
            auto it = model.find(CloudSaveManager::normalizeEntryName(name));
            EXPECT_EQ(s.readSave(name), it == model.end() ? "" : it->second) << name << " at step " << step;
            EXPECT_EQ(s.doesSaveExist(name), it != model.end()) << name << " at step " << step;
        }
    };
    for (int step = 0; step < 120; ++step) {
        const std::string& name = names[rng() % names.size()];
        // About one step in four is a removal, often of a name that is not stored; that must
        // succeed as well.
        if (rng() % 4 == 0) {
            EXPECT_TRUE(store->removeSave(name, false));
            model.erase(CloudSaveManager::normalizeEntryName(name));
        } else {
            std::string data(rng() % 20000, '\0');
            // About one byte in seven is zero, so code that took the data for a C string would cut
            // it short. The size is passed explicitly for the same reason.
            for (auto& c : data) c = static_cast<char>(rng() % 7 == 0 ? 0 : 'a' + rng() % 26);
            EXPECT_TRUE(store->writeSave(name, data.data(), static_cast<int64_t>(data.size()), false));
            model[CloudSaveManager::normalizeEntryName(name)] = data;
        }
        expectAll(*store, step);
        // At steps 9, 19, 29 and so on a new store reads everything back from disk. At 29, 59, 89
        // and 119 it also takes over as the working store, so later changes build on a loaded
        // archive. Writing has to be enabled again then, as it is off in a new store.
        if (step % 10 == 9) {
            auto fresh = newStore();
            expectAll(*fresh, step);
            if (step % 30 == 29) store = std::move(fresh), store->enableSaveDumping();
        }
        // The deletion falls in the middle of the run, so the second half shows that the store
        // goes on correctly from an empty save.
        if (step == 60) {
            store->deleteWholeSave();
            model.clear();
            expectAll(*store, step);
        }
    }
}

// Names that consist only of a leading "./" or "/", or of nothing, leave no entry name. They must
// be refused without marking the save as changed or writing a container.
TEST_F(DocumentsTest, ADocumentWithoutANameIsRefusedWithoutEndingTheProgram) {
    auto store = newStore();
    store->enableSaveDumping();
    LogCapture log(LogTag::Prefix);
    EXPECT_FALSE(put(*store, "./", "{}"));
    EXPECT_FALSE(store->writeCache("", "{}", -1, false));
    EXPECT_FALSE(store->writeSettings("/", "{}", -1));
    // Three calls are refused, but this message is expected exactly twice.
    EXPECT_EQ(log.count("a document needs a name"), 2u);
    EXPECT_FALSE(store->isSaveArchiveChanged());
    EXPECT_EQ(saveWrites() + cacheWrites(), 0);
}

TEST_F(DocumentsTest, AnArchiveOutgrowingItsBufferGrowsAndLoadsAtTheNextStart) {
    // Incompressible documents, so the archives pass their first 1 MiB buffer for certain.
    auto noise = [](size_t size, uint32_t x) {
        std::string data(size, '\0');
        for (auto& c : data) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
        return data;
    };
    // One document alone is already 1000 bytes larger than the first buffer. The second adds 700 *
    // 1024 = 716800 bytes, so the archive has to hold well over 1.7 million bytes.
    const std::string big = noise(CloudSaveManager::kArchiveCapacity + 1000, 12345);
    const std::string more = noise(700 * 1024, 777);
    {
        auto store = newStore();
        store->enableSaveDumping();
        ASSERT_TRUE(put(*store, "profile.vrn", "small"));
        EXPECT_TRUE(store->writeSave("Land/land1.vrn", big.data(), static_cast<int64_t>(big.size()), false));
        EXPECT_TRUE(store->writeSave("Land/land2.vrn", more.data(), static_cast<int64_t>(more.size()), false));
        EXPECT_GT(store->getSaveMemoryArchiveUsed(), CloudSaveManager::kArchiveCapacity + 1000);
        EXPECT_TRUE(store->writeCache("serverDataCache.vrn", big.data(), static_cast<int64_t>(big.size()), false));
        // Replacing a small entry after the growth shows that the enlarged archive can still be
        // changed. This further save also turns the previous large container into the backup that
        // is loaded at the end.
        ASSERT_TRUE(put(*store, "profile.vrn", "after growing"));
    }
    auto fresh = newStore();
    EXPECT_EQ(fresh->readSave("Land/land1.vrn"), big);
    EXPECT_EQ(fresh->readSave("Land/land2.vrn"), more);
    EXPECT_EQ(text(fresh->readSave("profile.vrn")), "after growing");
    EXPECT_EQ(fresh->readCache("serverDataCache.vrn"), big);
    // The backup made before the last save is as big, and loads just as well.
    std::filesystem::remove(savePath());
    EXPECT_EQ(newStore()->readSave("Land/land2.vrn"), more);
}

TEST_F(DocumentsTest, AContainerPackedTighterThanOursGrowsItsBufferWhenRewritten) {
    // An archive deflated at the best level, as another build may have written it: rewritten at our
    // faster level it comes out larger than the room the rebuild first takes, so the buffer grows.
    uint32_t x = 7;
    // Dropping the low eight bits leaves 24 better mixed ones, enough for the remainders taken
    // below.
    auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 8; };
    std::vector<std::string> words;
    // A vocabulary of 2000 words of 3 to 9 letters makes the text repetitive enough to pack
    // tightly, yet varied enough for the compression level to make a difference.
    for (int i = 0; i < 2000; ++i) {
        std::string word;
        for (uint32_t n = 3 + next() % 7; n > 0; --n) word += static_cast<char>('a' + next() % 26);
        words.push_back(word);
    }
    std::vector<std::pair<std::string, std::string>> docs;
    for (int d = 0; d < 5; ++d) {
        std::string doc;
        // Records are added until the document reaches 850 * 1024 = 870400 bytes, so the five
        // documents together come to more than 4.3 million bytes before packing.
        while (doc.size() < 850 * 1024)
            doc += "{\"Name\": \"" + words[next() % words.size()] + "\", \"Id\": " + std::to_string(next() % 100000) +
                   ", \"Count\": " + std::to_string(next() % 1000) + "},\n";
        docs.push_back({"Land/land" + std::to_string(d) + ".vrn", doc});
    }
    const Bytes packed = outsideZip(4 * CloudSaveManager::kArchiveCapacity, "zip:compression-level=9", docs.size(),
                                    [&docs](size_t i) { return docs[i]; });
    // The test depends on this: the packed archive must fit the normal capacity, so that the
    // growth checked below comes from the rewrite and not from loading a large file.
    ASSERT_LT(packed.size(), static_cast<size_t>(CloudSaveManager::kArchiveCapacity));
    writeFile(savePath(), withHeader(packed, 4));

    LogCapture log(LogTag::Prefix);
    {
        auto store = newStore();
        store->enableSaveDumping();
        // The small document is there to make the store load the foreign archive and rewrite it.
        // It adds next to nothing to the size.
        ASSERT_TRUE(put(*store, "profile.vrn", "p"));
        EXPECT_GT(store->getSaveMemoryArchiveUsed(), CloudSaveManager::kArchiveCapacity);
    }
    EXPECT_TRUE(log.contains("the save archive outgrew")) << log.all();
    auto fresh = newStore();
    for (const auto& [name, doc] : docs) EXPECT_EQ(fresh->readSave(name), doc) << name;
    EXPECT_EQ(text(fresh->readSave("profile.vrn")), "p");
}

// A document one byte over the limit must be refused by both families, leaving no entry and no
// container write behind, and the next ordinary save must work as before.
TEST_F(DocumentsTest, ADocumentBeyondTheSizeBoundIsRefusedAndTheGamePlaysOn) {
    // A run of one letter would compress to a tiny fraction of this size, so the refusal has to go
    // by the size of the document itself and not by that of the packed archive.
    const std::string huge(static_cast<size_t>(CloudSaveManager::kMaxArchiveSize) + 1, 'h');
    auto store = newStore();
    store->enableSaveDumping();
    ASSERT_TRUE(put(*store, "profile.vrn", "kept"));
    ASSERT_TRUE(store->writeCache("giftManager.vrn", "gifts", -1, false));
    saveWrites();
    cacheWrites();
    LogCapture log(LogTag::Prefix);
    EXPECT_FALSE(store->writeSave("Land/land1.vrn", huge.data(), static_cast<int64_t>(huge.size()), false));
    EXPECT_FALSE(store->writeCache("serverDataCache.vrn", huge.data(), static_cast<int64_t>(huge.size()), false));
    EXPECT_TRUE(log.contains("CloudSaveManager::writeSave failed (miSaveMemoryArchiveUsed == -1)")) << log.all();
    EXPECT_TRUE(log.contains("CloudSaveManager::writeCache failed (miCacheMemoryArchiveUsed == -1)")) << log.all();
    EXPECT_FALSE(store->doesSaveExist("Land/land1.vrn"));
    EXPECT_EQ(saveWrites() + cacheWrites(), 0);
    // The refused write logged a used size of -1. This save shows that the failure does not stay
    // with the store and that the earlier documents are still there.
    ASSERT_TRUE(put(*store, "profile.vrn", "still saving"));
    auto fresh = newStore();
    EXPECT_EQ(text(fresh->readSave("profile.vrn")), "still saving");
    EXPECT_EQ(text(fresh->readCache("giftManager.vrn")), "gifts");
}

// Covers two kinds of bad file: one over the size limit, and one that starts like a zip archive
// but is none. Both must be kept under another name while the cache goes on empty.
TEST_F(DocumentsTest, AnUnreadableCacheContainerIsSetAsideAndTheCacheStartsEmpty) {
    const Bytes tooBig(CloudSaveManager::kMaxArchiveSize + 1, 'x');
    // The space after \x04 matters: a hex escape takes in all hex digits that follow, so with the
    // "d" of "damaged" directly behind it the byte would be a different one.
    const Bytes damaged = toBytes("PK\x03\x04 damaged cache container...............................");
    for (const Bytes* bytes : {&tooBig, &damaged}) {
        writeFile(cachePath(), *bytes);
        LogCapture log(LogTag::Prefix);
        auto store = newStore();
        store->enableSaveDumping();
        // This first read makes the store load the container, so the damage is found here and the
        // file is set aside.
        EXPECT_EQ(store->readCache("giftManager.vrn"), "");
        EXPECT_FALSE(log.contains("Exiting")) << log.all();
        auto setAside = setAsideFiles(dir(), "cache.vrnsave");
        ASSERT_EQ(setAside.size(), 1u);
        EXPECT_EQ(readFile(setAside[0]), *bytes);
        EXPECT_TRUE(log.contains(std::filesystem::path(setAside[0]).filename().string())) << log.all();
        ASSERT_TRUE(store->writeCache("giftManager.vrn", "new gifts", -1, false));
        EXPECT_EQ(text(newStore()->readCache("giftManager.vrn")), "new gifts");
        // Both files are removed so that the second round again finds exactly one set-aside file
        // and starts without a cache container.
        std::filesystem::remove(setAside[0]);
        std::filesystem::remove(cachePath());
    }
}
