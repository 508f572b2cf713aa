// Damage as a player's phone produces it, done to a real container written by the store: what the
// next start loads, and what the next two saves leave in the container and both backups. The last
// good copy must survive every case, and none may end the program.

#include <archive.h>
#include <archive_entry.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

#include "SaveStoreSupport.h"

using namespace savetest;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

constexpr const char* kLater = "VillageScenes/villageSceneSave3.vrn";
const std::string kMissing = "<missing>";

std::string profileDoc(const std::string& state) { return "{\"ProfileInfo\": {\"State\": \"" + state + "\"}}"; }

uint32_t le32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t le16(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}

// Where the header of the named entry starts: a local header (name at 30) or a central one (at 46).
size_t findHeader(const Bytes& bytes, const std::string& name, bool central) {
    const uint32_t signature = central ? 0x02014b50 : 0x04034b50;
    const size_t nameAt = central ? 46 : 30;
    const size_t nameLengthAt = central ? 28 : 26;
    for (size_t at = 0; at + nameAt + name.size() <= bytes.size(); ++at) {
        if (le32(bytes, at) == signature && le16(bytes, at + nameLengthAt) == name.size() &&
            std::memcmp(bytes.data() + at + nameAt, name.data(), name.size()) == 0)
            return at;
    }
    ADD_FAILURE() << "no " << (central ? "central" : "local") << " header for " << name;
    return 0;
}

// The same documents under another passphrase, as another build or another game would write them.
Bytes archiveWithAnotherKey() {
    Bytes out(CloudSaveManager::kArchiveCapacity, 0);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_add_filter_none(writer);
    archive_write_set_options(writer, CloudSaveManager::kArchiveWriterOptions);
    archive_write_set_passphrase(writer, "not the game's key!!");
    archive_write_set_bytes_per_block(writer, 0);
    archive_write_open_memory(writer, out.data(), out.size(), &used);
    const std::string doc = profileDoc("C") + std::string(1, '\0');
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, "profile.vrn");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0444);
    archive_entry_set_size(entry, static_cast<la_int64_t>(doc.size()));
    archive_write_header(writer, entry);
    archive_write_data(writer, doc.data(), doc.size());
    archive_entry_free(entry);
    archive_write_close(writer);
    archive_write_free(writer);
    out.resize(used);
    return out;
}

class SaveDamageTest : public StoreTest {
protected:
    // Three saves: afterwards the container holds state C, backup 0 state B and backup 1 state A,
    // each with the same achievements and a later village-scene document.
    void writeThreeStates() {
        auto store = newStore();
        store->enableSaveDumping();
        store->startTransaction();
        ASSERT_TRUE(put(*store, "profile.vrn", profileDoc("A")));
        ASSERT_TRUE(put(*store, "achievements.vrn", "{\"Achievements\": [1, 2, 3]}"));
        ASSERT_TRUE(put(*store, kLater, "{\"VillageInfo\": {\"VillageLocked\": false}}"));
        store->finishTransaction();
        ASSERT_TRUE(put(*store, "profile.vrn", profileDoc("B")));
        ASSERT_TRUE(put(*store, "profile.vrn", profileDoc("C")));
    }

    // The profile state a file holds, read by itself; "<missing>" when there is no file, "" when it
    // holds no readable profile.
    static std::string stateIn(const std::string& path) {
        if (!fileExists(path)) return kMissing;
        std::vector<uint8_t> buffer;
        int32_t version = 0;
        int32_t length = CloudSaveManager::readVRNFileToBuffer(path, buffer, version);
        std::string data;
        if (length <= 0 || !CloudSaveManager::isValidArchive(buffer.data(), length) ||
            !CloudSaveManager::tryReadMemoryArchive(buffer.data(), length, "profile.vrn", data))
            return "";
        const std::string doc = text(data);
        const std::string key = "\"State\": \"";
        size_t at = doc.find(key);
        return at == std::string::npos ? "" : doc.substr(at + key.size(), 1);
    }
};

using Damage = std::function<void(const std::string& path)>;

void editFile(const std::string& path, const std::function<void(Bytes&)>& edit) {
    Bytes bytes = readFile(path);
    edit(bytes);
    std::filesystem::remove(path);
    writeFile(path, bytes);
}

Damage flip(const std::string& name, bool central, size_t offset, uint8_t bits) {
    return [=](const std::string& path) {
        editFile(path, [&](Bytes& bytes) { bytes[findHeader(bytes, name, central) + offset] ^= bits; });
    };
}

}  // namespace

TEST_F(SaveDamageTest, EveryDamagedContainerFallsBackAndTheNextTwoSavesKeepTheLastGoodCopy) {
    const bool root = ::geteuid() == 0;
    const Damage garbage = [](const std::string& path) {
        editFile(path, [](Bytes& bytes) { bytes.assign(200, 'z'); });
    };
    struct Case {
        const char* label;
        Damage container;
        Damage backup0;       // also damage backup 0 (null: leave it)
        bool allDamaged;      // every copy damaged
        std::string loaded;   // the state the next start loads ("" for none)
        std::string backup1;  // what backup 1 holds after the two saves
    } cases[] = {
        {"the container is a directory",
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directories(p + "/inside");
         },
         nullptr, false, "B", "B"},
        {"the container cannot be opened", [](const std::string& p) { ::chmod(p.c_str(), 0); }, nullptr, false, "B",
         "B"},
        {"a bit flipped in a later entry's local name", flip("achievements.vrn", false, 30 + 2, 0x01), nullptr, false,
         "B", "B"},
        {"a bit flipped in a later entry's central name", flip("achievements.vrn", true, 46 + 2, 0x01), nullptr, false,
         "B", "B"},
        {"the local size differs from the central one", flip("achievements.vrn", false, 22, 0x01), nullptr, false, "B",
         "B"},
        {"the central size differs from the local one", flip("achievements.vrn", true, 24, 0x01), nullptr, false, "B",
         "B"},
        {"a type field made a socket", flip("achievements.vrn", true, 41, 0x40), nullptr, false, "B", "B"},
        {"a type field made a directory", flip("achievements.vrn", true, 41, 0xc0), nullptr, false, "B", "B"},
        {"damaged data in the last document",
         [](const std::string& p) {
             editFile(p, [](Bytes& b) {
                 size_t at = findHeader(b, kLater, false);
                 b[at + 30 + le16(b, at + 26) + le16(b, at + 28) + 14] ^= 0x10;  // past the encryption header
             });
         },
         nullptr, false, "B", "B"},
        {"a negative version in the header",
         [](const std::string& p) { editFile(p, [](Bytes& b) { b[3] = b[4] = b[5] = b[6] = 0xff; }); }, nullptr, false,
         "B", "B"},
        {"the container cut short", [](const std::string& p) { editFile(p, [](Bytes& b) { b.resize(b.size() / 2); }); },
         nullptr, false, "B", "B"},
        {"an empty container file", [](const std::string& p) { editFile(p, [](Bytes& b) { b.clear(); }); }, nullptr,
         false, "B", "B"},
        {"written with another key",
         [](const std::string& p) { editFile(p, [](Bytes& b) { b = withHeader(archiveWithAnotherKey(), 4); }); },
         nullptr, false, "B", "B"},
        {"beyond the size bound",
         [](const std::string& p) { std::filesystem::resize_file(p, CloudSaveManager::kMaxArchiveSize + 100); },
         nullptr, false, "B", "B"},
        {"the container and backup 0 damaged", flip("achievements.vrn", false, 30 + 2, 0x01), garbage, false, "A", "A"},
        {"every copy damaged", garbage, garbage, true, "", kMissing},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        if (root && std::string(c.label) == "the container cannot be opened") continue;  // root opens anything
        writeThreeStates();
        ASSERT_EQ(stateIn(savePath()), "C") << c.label;
        c.container(savePath());
        if (c.backup0) c.backup0(backupPath(0));
        if (c.allDamaged) garbage(backupPath(1));

        // The next start loads the newest copy that reads, sets the rest aside, and goes on.
        LogCapture log(LogTag::Prefix);
        {
            auto store = newStore();
            store->enableSaveDumping();
            std::string profile = text(store->readSave("profile.vrn"));
            EXPECT_EQ(profile, c.loaded.empty() ? "" : profileDoc(c.loaded)) << c.label << "\n" << log.all();
            EXPECT_EQ(store->readSave("achievements.vrn").empty(), c.allDamaged) << c.label;
            EXPECT_EQ(store->readSave(kLater).empty(), c.allDamaged) << c.label;
            EXPECT_TRUE(log.contains("sr2.vrnsave is no readable container")) << c.label << "\n" << log.all();
            EXPECT_EQ(setAsideFiles(dir(), "sr2.vrnsave").size(), 1u) << c.label;
            EXPECT_FALSE(log.contains("Exiting")) << c.label << "\n" << log.all();
            EXPECT_EQ(store->isSaveUnreadable(), c.allDamaged) << c.label;

            ASSERT_TRUE(put(*store, "profile.vrn", profileDoc("D"))) << c.label << "\n" << log.all();
            ASSERT_TRUE(put(*store, "profile.vrn", profileDoc("E"))) << c.label << "\n" << log.all();
        }
        EXPECT_EQ(stateIn(savePath()), "E") << c.label;
        EXPECT_EQ(stateIn(backupPath(0)), "D") << c.label;
        EXPECT_EQ(stateIn(backupPath(1)), c.backup1) << c.label;
        for (const std::string& temp : {CloudSaveManager::getTempPath(), backupPath(0) + ".tmp"})
            EXPECT_FALSE(std::filesystem::exists(temp)) << c.label << ": " << temp;

        // And the start after that reads the container itself, with every document.
        LogCapture again(LogTag::Prefix);
        auto fresh = newStore();
        EXPECT_EQ(text(fresh->readSave("profile.vrn")), profileDoc("E")) << c.label;
        EXPECT_EQ(fresh->readSave("achievements.vrn").empty(), c.allDamaged) << c.label;
        EXPECT_FALSE(again.contains("trying to use backup")) << c.label << "\n" << again.all();
    }
}

TEST_F(SaveDamageTest, ADamagedContainerIsKeptByteForByteUnderItsSetAsideName) {
    writeThreeStates();
    flip("achievements.vrn", true, 41, 0x40)(savePath());
    const Bytes damaged = readFile(savePath());
    LogCapture log(LogTag::Prefix);
    EXPECT_EQ(text(newStore()->readSave("profile.vrn")), profileDoc("B"));
    const auto setAside = setAsideFiles(dir(), "sr2.vrnsave");
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(readFile(setAside[0]), damaged);
    // One line names both files.
    const std::string moved = std::filesystem::path(setAside[0]).filename().string();
    EXPECT_EQ(log.count(moved), 1u) << log.all();
    EXPECT_TRUE(log.contains("  using backup index 0.")) << log.all();
}

namespace {

// Every file written by this process may grow to `bytes` and no further: a disk that is full, as
// far as the store can tell. Restored when the guard goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        mHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mSaved;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mHandler);
    }

private:
    rlimit mSaved{};
    void (*mHandler)(int) = nullptr;
};

std::string noise(size_t size, uint32_t x) {
    std::string data(size, '\0');
    for (auto& c : data) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    return data;
}

}  // namespace

TEST_F(SaveDamageTest, AFullDiskKeepsEveryBackupGenerationAndLeavesNoEmptyBackup) {
    struct Case {
        const char* label;
        bool bigLastState;  // state C holds a large document that state D drops
    } cases[] = {
        {"the new container does not fit", false},
        {"the new container fits, the backup copy of the old one does not", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        auto store = newStore();
        store->enableSaveDumping();
        const std::string big = noise(200 * 1024, 99);
        ASSERT_TRUE(put(*store, "profile.vrn", profileDoc("A")));
        ASSERT_TRUE(put(*store, "profile.vrn", profileDoc("B")));
        if (c.bigLastState) store->startTransaction();
        ASSERT_TRUE(put(*store, "profile.vrn", profileDoc("C")));
        if (c.bigLastState) {
            ASSERT_TRUE(store->writeSave("Land/land1.vrn", big.data(), static_cast<int64_t>(big.size()), false));
            store->finishTransaction();
        }
        const Bytes container = readFile(savePath()), backup0 = readFile(backupPath(0)),
                    backup1 = readFile(backupPath(1));
        ASSERT_FALSE(backup1.empty()) << c.label;

        if (c.bigLastState) store->removeSave("Land/land1.vrn", true);
        {
            // Room for the small new container, never for the big old one.
            FileSizeLimit full(c.bigLastState ? 64 * 1024 : 64);
            EXPECT_FALSE(put(*store, "profile.vrn", profileDoc("D"))) << c.label;
        }
        EXPECT_EQ(readFile(savePath()), container) << c.label;
        EXPECT_EQ(readFile(backupPath(0)), backup0) << c.label;
        EXPECT_EQ(readFile(backupPath(1)), backup1) << c.label;
        for (const std::string& temp : {CloudSaveManager::getTempPath(), backupPath(0) + ".tmp"})
            EXPECT_FALSE(std::filesystem::exists(temp)) << c.label << ": " << temp;
        EXPECT_TRUE(store->isSaveArchiveChanged()) << c.label;

        // Once there is room again, the next write step saves and rotates as ever.
        EXPECT_TRUE(store->dumpSaveContentsToFile()) << c.label;
        EXPECT_EQ(stateIn(savePath()), "D") << c.label;
        EXPECT_EQ(stateIn(backupPath(0)), "C") << c.label;
        EXPECT_EQ(stateIn(backupPath(1)), "B") << c.label;
    }
}
