#pragma once
// Set-up shared by the save-store fuzz targets: the bundled assets (for the passphrase), a
// temporary writable directory, the save step taken, and the log silenced.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"

namespace fuzzsave {

inline std::string& writableDir() {
    static std::string dir;
    return dir;
}

inline void setUp() {
    char base[] = "/tmp/sr2-fuzz-XXXXXX";
    const char* made = ::mkdtemp(base);
    if (!made) std::abort();
    writableDir() = std::string(made) + "/";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(writableDir(), ec);
    });
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({std::string(SR2_SOURCE_DIR) + "/assets/"});
    files->setWritablePath(writableDir());
    Loading::sbSaveInitialized = true;
    // SR2_FUZZ_LOG=1 keeps the log, to see why an input failed.
    const char* keepLog = std::getenv("SR2_FUZZ_LOG");
    if (!keepLog || std::string(keepLog) != "1")
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

inline void removeAll() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(writableDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

/// The cache archive's document as stored, without the terminating NULs the store keeps.
inline std::string storedCache(const std::string& name) {
    std::string text = CloudSaveManager::GetInstance()->readCache(name);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

}  // namespace fuzzsave
