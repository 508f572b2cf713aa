/*
 * Writes, reads and lists files for the save-store tests, builds archives in memory and prepares
 * the engine for each test. The bytes from `buildArchive` or `outsideZip` go through `withHeader`
 * to become a container, which `writeFile` then puts on disk. `RenameCounter` collects rename
 * events from the kernel and hands them out by file name, so it has to exist before the renames it
 * should count. `StoreTest` sets process-wide state in `SetUp` and takes it down again in
 * `TearDown`.
 */
#include "SaveStoreSupport.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "profile/Settings.h"

namespace savetest {

// A file that cannot be opened gives an empty vector, just as an empty file does; use `fileExists`
// to tell the two apart.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

Bytes toBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::vector<std::string> setAsideFiles(const std::string& directory, const std::string& fileName) {
    std::vector<std::string> found;
    const std::string prefix = fileName + ".unreadable-";
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty range instead of an
    // exception, so the result is an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

Bytes outsideZip(size_t capacity, const char* options, size_t count,
                 const std::function<std::pair<std::string, std::string>(size_t)>& entry) {
    Bytes out(capacity, 0);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_add_filter_none(writer);
    archive_write_set_options(writer, options);
    // Zero turns off libarchive's output blocking, so the bytes reach `out` without being gathered
    // into fixed-size blocks.
    archive_write_set_bytes_per_block(writer, 0);
    archive_write_open_memory(writer, out.data(), out.size(), &used);
    for (size_t i = 0; i < count; ++i) {
        const auto [name, data] = entry(i);
        archive_entry* header = archive_entry_new();
        archive_entry_set_pathname(header, name.c_str());
        archive_entry_set_filetype(header, AE_IFREG);
        archive_entry_set_perm(header, 0444);
        archive_entry_set_size(header, static_cast<la_int64_t>(data.size()));
        archive_write_header(writer, header);
        if (!data.empty()) archive_write_data(writer, data.data(), data.size());
        archive_entry_free(header);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    out.resize(used);
    return out;
}

Bytes buildArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Each pass reads the archive so far from `source` and writes the longer one to `target`; the
    // swap then makes the result the next input. For two entries, the first pass starts from 0
    // used bytes and the second from the length the first returned.
    Bytes source(CloudSaveManager::kArchiveCapacity, 0), target(CloudSaveManager::kArchiveCapacity, 0);
    int32_t used = 0;
    for (const auto& [name, data] : entries) {
        used =
            CloudSaveManager::writeMemoryArchive(source.data(), used, target.data(), CloudSaveManager::kArchiveCapacity,
                                                 name, data.data(), static_cast<int64_t>(data.size()));
        EXPECT_GT(used, 0);
        std::swap(source, target);
    }
    if (entries.empty()) {
        used = CloudSaveManager::removeMemoryArchive(source.data(), 0, target.data(),
                                                     CloudSaveManager::kArchiveCapacity, "none");
        std::swap(source, target);
    }
    // A negative result is clamped to 0, because converting it to `size_t` would ask for a huge
    // buffer.
    source.resize(static_cast<size_t>(std::max(used, 0)));
    return source;
}

Bytes withHeader(const Bytes& archive, int32_t version) {
    if (version < 0) return archive;
    auto v = static_cast<uint32_t>(version);
    // The version is stored low byte first: 258 (0x0102) becomes 2, 1, 0, 0.
    Bytes out = {'v',
                 'r',
                 'n',
                 static_cast<uint8_t>(v),
                 static_cast<uint8_t>(v >> 8),
                 static_cast<uint8_t>(v >> 16),
                 static_cast<uint8_t>(v >> 24),
                 '$'};
    out.insert(out.end(), archive.begin(), archive.end());
    return out;
}

RenameCounter::RenameCounter(const std::string& directory) {
    // Non-blocking mode is what lets `drain` finish: once the queue is empty, `read` returns -1
    // instead of waiting.
    mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mFd >= 0) inotify_add_watch(mFd, directory.c_str(), IN_MOVED_TO);
}

RenameCounter::~RenameCounter() {
    if (mFd >= 0) ::close(mFd);
}

void RenameCounter::drain() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = ::read(mFd, buffer, sizeof buffer);
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            auto* event = reinterpret_cast<inotify_event*>(buffer + at);
            if (event->len > 0) mNames.emplace_back(event->name);
            // Records vary in length: `len` counts the name with its padding, so header plus `len`
            // leads to the next one.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

int RenameCounter::take(const std::string& fileName) {
    drain();
    int n = 0;
    for (auto it = mNames.begin(); it != mNames.end();) {
        // Only matching names are removed; others stay in `mNames` for a later call that asks for
        // them.
        if (*it == fileName) {
            ++n;
            it = mNames.erase(it);
        } else {
            ++it;
        }
    }
    return n;
}

void StoreTest::SetUp() {
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({testsupport::assetsDir()});
    files->setWritablePath(mDir.path());
    Loading::sbSaveInitialized = true;
}

void StoreTest::TearDown() {
    Loading::sbSaveInitialized = false;
    Settings::Cleanup();
    engine::FileUtils::destroyInstance();
}

std::unique_ptr<CloudSaveManager> StoreTest::newStore(ICloudSave* cloud) {
    return cloud ? std::make_unique<CloudSaveManager>(cloud) : std::make_unique<CloudSaveManager>();
}

}  // namespace savetest
