// A writer killed at random moments: the container on disk always loads by itself and holds the
// last acknowledged save or the one being written when the kill came.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "SaveStoreSupport.h"
#include "engine/base/Log.h"

using namespace savetest;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

std::string counterDoc(int counter) {
    // A document of realistic size, so a write spends real time on the disk.
    std::string doc = "{\"ProfileInfo\": {\"Counter\": " + std::to_string(counter) + ", \"Padding\": \"";
    for (int i = 0; i < 20000; ++i) doc += static_cast<char>('a' + (i * 7 + counter) % 26);
    return doc + "\"}}";
}

int counterOf(const std::string& doc) {
    const std::string key = "\"Counter\": ";
    size_t at = doc.find(key);
    return at == std::string::npos ? -1 : std::atoi(doc.c_str() + at + key.size());
}

// The child: loads the save, then writes ever higher counters and reports each acknowledged one.
[[noreturn]] void writeForever(int reportFd) {
    engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    CloudSaveManager store;
    store.enableSaveDumping();
    int counter = counterOf(store.readSave("profile.vrn"));
    if (counter < 0) _exit(3);
    // The loaded counter first: the parent times its kill from here, among the writes.
    if (::write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(5);
    for (;;) {
        ++counter;
        std::string doc = counterDoc(counter);
        if (!store.writeSave("profile.vrn", doc.c_str(), -1, false)) _exit(4);
        if (::write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(5);
    }
}

class CrashConsistencyTest : public StoreTest {};

}  // namespace

TEST_F(CrashConsistencyTest, AKilledWriterNeverLeavesAContainerThatNeedsABackup) {
    // Kill moments spread over about three writes: after zero to two acknowledged writes, at a random
    // moment of the next one. Counting acknowledgements keeps the spread when the machine is loaded
    // and the child writes slower than the measurement below.
    std::chrono::microseconds writeTime{};
    {
        auto store = newStore();
        store->enableSaveDumping();
        ASSERT_TRUE(put(*store, "achievements.vrn", "{\"Achievements\": []}"));
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(put(*store, "profile.vrn", counterDoc(0)));
        writeTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 5;
    }
    std::mt19937 rng(6);
    std::uniform_int_distribution<long> delayMicros(0, std::max<long>(writeTime.count(), 100));
    std::uniform_int_distribution<int> writesBeforeKill(0, 2);
    int stored = 0;
    int roundsThatAdvanced = 0;
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeForever(fds[1]);
        }
        ::close(fds[1]);
        int acknowledged = stored;
        int value = 0;
        ASSERT_EQ(::read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value)) << "round " << round;
        ASSERT_EQ(value, stored) << "round " << round << ": the writer loaded another save";
        for (int wait = writesBeforeKill(rng); wait > 0; --wait) {
            ASSERT_EQ(::read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value)) << "round " << round;
            acknowledged = value;
        }
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself, status " << status;

        while (::read(fds[0], &value, sizeof value) == sizeof value) acknowledged = value;
        ::close(fds[0]);

        // The container by itself, without the store's fallback.
        Bytes buffer(CloudSaveManager::kArchiveCapacity, 0);
        int32_t version = 0;
        int32_t length = CloudSaveManager::readVRNFileToMemory(savePath(), buffer.data(),
                                                               CloudSaveManager::kArchiveCapacity, version);
        ASSERT_GT(length, 0) << "round " << round;
        ASSERT_EQ(version, 4) << "round " << round;
        ASSERT_TRUE(CloudSaveManager::isValidArchive(buffer.data(), length)) << "round " << round;

        LogCapture log(LogTag::Prefix);
        auto fresh = newStore();
        const int loaded = counterOf(fresh->readSave("profile.vrn"));
        ASSERT_FALSE(log.contains("trying to use backup")) << "round " << round;
        ASSERT_TRUE(loaded == acknowledged || loaded == acknowledged + 1)
            << "round " << round << ": loaded " << loaded << ", last acknowledged " << acknowledged;
        ASSERT_FALSE(fresh->readSave("achievements.vrn").empty()) << "round " << round;
        if (loaded > stored) ++roundsThatAdvanced;
        stored = loaded;
    }
    RecordProperty("WriteMicros", static_cast<int>(writeTime.count()));
    RecordProperty("RoundsThatAdvanced", roundsThatAdvanced);
    RecordProperty("LastCounter", stored);
    // The kills must have landed among the writes, not only before the first one.
    EXPECT_GT(roundsThatAdvanced, 50);
}
