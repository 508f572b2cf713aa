#pragma once
// Shared pieces of the save-store tests: a temporary writable directory with the bundled assets on
// the search path, a switch for the loading chain's save step, archives built in memory, and a count
// of container replacements seen by the file system.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "harness/EngineHarness.h"
#include "harness/FaultyFiles.h"
#include "harness/LogCapture.h"
#include "profile/CloudSaveManager.h"

namespace savetest {

using testsupport::FaultyFiles;

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::string& path);
void writeFile(const std::string& path, const Bytes& bytes);
bool fileExists(const std::string& path);
Bytes toBytes(const std::string& text);

/// The files in `directory` that a file named `fileName` was set aside as, oldest name first.
std::vector<std::string> setAsideFiles(const std::string& directory, const std::string& fileName);

/// An archive written by the store's own rebuild, one entry after the other.
Bytes buildArchive(const std::vector<std::pair<std::string, std::string>>& entries);
/// An unencrypted ZIP as another program would write it, with the given libarchive options; `entry(i)`
/// gives the name and data of entry i of `count` (so that large data need not be held all at once).
Bytes outsideZip(size_t capacity, const char* options, size_t count,
                 const std::function<std::pair<std::string, std::string>(size_t)>& entry);
/// A container file: the 8-byte header with `version` (none when negative), then the archive.
Bytes withHeader(const Bytes& archive, int32_t version);

/// Counts files renamed into a directory (each container write ends with one), through inotify.
class RenameCounter {
public:
    explicit RenameCounter(const std::string& directory);
    ~RenameCounter();
    /// Renames onto `fileName` since the last call.
    int take(const std::string& fileName);

private:
    void drain();
    int mFd = -1;
    std::vector<std::string> mNames;
};

/// A writable directory, the assets, and the save step's flag (set by default).
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& dir() const { return mDir.path(); }
    std::string savePath() const { return CloudSaveManager::getLocalSavePath(); }
    std::string backupPath(int index) const { return CloudSaveManager::getBackupPath(savePath(), index); }
    std::string cachePath() const { return CloudSaveManager::getCachePath(); }
    std::string settingsPath() const { return CloudSaveManager::getSettingsPath(); }

    /// A store as it is after a fresh start.
    std::unique_ptr<CloudSaveManager> newStore(ICloudSave* cloud = nullptr);
    /// Writes `doc` (a text with its NUL) through `store`.
    static bool put(CloudSaveManager& store, const std::string& name, const std::string& doc, bool defer = false) {
        return store.writeSave(name, doc.c_str(), -1, defer);
    }
    /// The document as the game reads it: without the stored NUL.
    static std::string text(const std::string& data) {
        return !data.empty() && data.back() == '\0' ? data.substr(0, data.size() - 1) : data;
    }

private:
    testsupport::TempDir mDir;
};

}  // namespace savetest
