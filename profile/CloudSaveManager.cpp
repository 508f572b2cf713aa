// The save store's documents, transactions and container-write decisions. The archive layer is in
// CloudSaveArchive.cpp, the container files and their backups in CloudSaveContainers.cpp.

#include "profile/CloudSaveManager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/cloud/CloudSaveImplementationAndroid.h"
#include "platform/cloud/CloudSaveImplementationLocal.h"
#include "profile/CloudSaveArchive.h"
#include "profile/Settings.h"

using namespace cloudsave;

namespace {

constexpr const char* kTag = "CloudSaveManager";
// Room a rebuild is given beyond the archive and the new data, so that an archive that grows
// rarely needs a second attempt.
constexpr size_t kRebuildSlack = 64 * 1024;

// Every rebuild takes about half a megabyte from the heap and gives it back: libarchive's writer
// buffers and, for each entry, zlib's deflate state. By default glibc returns free memory at the top
// of the heap to the system as soon as it passes 128 KiB, so whether a save pays for fresh pages (a
// few hundred page faults on the main thread) depends only on what happens to lie above it. The heap
// keeps a few megabytes free instead; blocks of a megabyte and more, such as the archive buffers,
// are still mapped on their own.
void keepHeapForRebuilds() {
#if defined(__GLIBC__)
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
        return true;
    }();
    (void)kept;
#endif
}

}  // namespace

// ---- Construction --------------------------------------------------------------------------------

CloudSaveManager* CloudSaveManager::GetInstance() {
    static CloudSaveManager instance;
    return &instance;
}

// The host hands in its VM before the store is first used: with one the cloud is the host layer's,
// without one there is none.
CloudSaveManager::CloudSaveManager()
    : CloudSaveManager(engine::JniEnvironment::HasJavaVM()
                           ? static_cast<ICloudSave*>(new CloudSaveImplementationAndroid())
                           : new CloudSaveImplementationLocal()) {}

CloudSaveManager::CloudSaveManager(ICloudSave* cloudSave) {
    keepHeapForRebuilds();
    auto* files = engine::FileUtils::getInstance();
    files->createDirectory(files->getWritablePath() + "./");
    mvSaveMemoryArchive.assign(static_cast<size_t>(kArchiveCapacity), 0);
    mvCacheMemoryArchive.assign(static_cast<size_t>(kArchiveCapacity), 0);
    mvTempMemoryArchive.assign(static_cast<size_t>(kArchiveCapacity), 0);
    mpCloudSave.reset(cloudSave);
    mpSaveEntries = std::make_unique<CloudSaveEntryList>();
    mpCacheEntries = std::make_unique<CloudSaveEntryList>();
}

CloudSaveManager::~CloudSaveManager() = default;

bool CloudSaveManager::IsSaveInitialized() { return Loading::sbSaveInitialized; }
// ---- Save and cache documents ---------------------------------------------------------------------

bool CloudSaveManager::writeSave(const std::string& name, const char* text, int64_t length, bool defer) {
    if (!IsSaveInitialized()) return false;
    return storeDocument(Family::Save, name, text, length, defer);
}

bool CloudSaveManager::writeCache(const std::string& name, const char* text, int64_t length, bool defer) {
    return storeDocument(Family::Cache, name, text, length, defer);
}

bool CloudSaveManager::removeSave(const std::string& name, bool defer) {
    if (!IsSaveInitialized()) return false;
    return removeDocument(Family::Save, name, defer);
}

bool CloudSaveManager::removeCache(const std::string& name, bool defer) {
    return removeDocument(Family::Cache, name, defer);
}

std::string CloudSaveManager::readSave(const std::string& name) {
    if (!IsSaveInitialized()) return "";
    if (isArchiveEmpty(mvSaveMemoryArchive) && !mbSaveContainerUnopenable) loadSaveContainer();
    return readMemoryArchive(mvSaveMemoryArchive.data(), miSaveMemoryArchiveUsed, name);
}

std::string CloudSaveManager::readCache(const std::string& name) {
    if (isArchiveEmpty(mvCacheMemoryArchive) && !mbCacheContainerUnopenable) loadCacheContainer();
    return readMemoryArchive(mvCacheMemoryArchive.data(), miCacheMemoryArchiveUsed, name);
}

bool CloudSaveManager::doesSaveExist(const std::string& name) const {
    if (!IsSaveInitialized()) return false;
    return miSaveMemoryArchiveUsed > 0 &&
           doesMemoryArchiveExist(mvSaveMemoryArchive.data(), miSaveMemoryArchiveUsed, name);
}

bool CloudSaveManager::doesCacheExist(const std::string& name) const {
    return miCacheMemoryArchiveUsed > 0 &&
           doesMemoryArchiveExist(mvCacheMemoryArchive.data(), miCacheMemoryArchiveUsed, name);
}

bool CloudSaveManager::storeDocument(Family family, const std::string& name, const char* text, int64_t length,
                                     bool defer) {
    if (normalizeEntryName(name).empty()) {
        ENGINE_ERROR(kTag, "CloudSaveManager: a document needs a name (\"%s\")", name.c_str());
        return false;
    }
    int32_t result = rebuild(family, name, text, length, false);
    if (result == -1) {
        // The archive stays as it was and the game plays on; only this document is not stored. An
        // archive can only get here beyond kMaxArchiveSize, which no save of the game comes near.
        clearScratch();
        if (family == Family::Save)
            SR_SAVE_TRACK("CloudSaveManager::writeSave failed (miSaveMemoryArchiveUsed == -1)");
        else
            SR_SAVE_TRACK("CloudSaveManager::writeCache failed (miCacheMemoryArchiveUsed == -1)");
        return false;
    }
    return finishChange(family, result, defer);
}

bool CloudSaveManager::removeDocument(Family family, const std::string& name, bool defer) {
    int32_t result = rebuild(family, name, nullptr, 0, true);
    if (result == -1) {
        // The archive stays as it was; only the scratch space needs clearing.
        clearScratch();
        SR_SAVE_TRACK("CloudSaveManager::removeSave failed, archive kept");
        return false;
    }
    return finishChange(family, result, defer);
}

int32_t CloudSaveManager::rebuild(Family family, const std::string& name, const char* text, int64_t length,
                                  bool remove) {
    const bool save = family == Family::Save;
    // A change before the first read would otherwise build on nothing and replace every stored document.
    // After a load that could not open the container, what is on the disk stays unread until the next
    // start (or storage switch): a late read would meet a game that already began without it.
    if (isArchiveEmpty(save ? mvSaveMemoryArchive : mvCacheMemoryArchive) &&
        !(save ? mbSaveContainerUnopenable : mbCacheContainerUnopenable)) {
        if (save)
            loadSaveContainer();
        else
            loadCacheContainer();
    }
    const std::vector<uint8_t>& archive = save ? mvSaveMemoryArchive : mvCacheMemoryArchive;
    int32_t used = std::max<int32_t>(save ? miSaveMemoryArchiveUsed : miCacheMemoryArchiveUsed, 0);
    CloudSaveEntryList& list = save ? *mpSaveEntries : *mpCacheEntries;
    std::string entry = normalizeEntryName(name);
    Rebuild change{&entry, remove ? nullptr : (text ? text : ""), remove ? 0 : dataLength(text, length), !remove};
    constexpr auto kBound = static_cast<size_t>(kMaxArchiveSize);
    if (change.size > kBound) return -1;
    // Room for the archive as it is and the new data as it comes; when the archive still outgrows
    // that, the scratch buffer doubles up to the bound.
    size_t room = std::min(kBound, static_cast<size_t>(used) + change.size + kRebuildSlack);
    if (mvTempMemoryArchive.size() < room) mvTempMemoryArchive.assign(room, 0);
    for (;;) {
        const auto capacity = static_cast<int32_t>(mvTempMemoryArchive.size());
        CloudSaveEntryList written;
        RebuildResult result = list.valid ? rebuildFromList(list, mvTempMemoryArchive.data(), capacity, change)
                                          : rebuildFromArchive(archive.data(), used, mvTempMemoryArchive.data(),
                                                               capacity, change, &written);
        if (result.written >= 0) {
            if (!list.valid) list.takeFrom(written);
            // The readers refuse an archive past these bounds, and would fall back to an older copy:
            // such a change is not stored. The list already follows it, so it is read back next time.
            size_t total = 0;
            for (const auto& stored : list.entries) total += stored.data.size();
            if (total > kMaxTotalData || list.entries.size() > kMaxEntries) {
                ENGINE_ERROR(kTag,
                             "CloudSaveManager: %s would make the %s archive hold %zu bytes in %zu entries, more "
                             "than it may; not stored",
                             entry.c_str(), save ? "save" : "cache", total, list.entries.size());
                list.clear();
                return -1;
            }
            return result.written;
        }
        if (!result.outgrew || mvTempMemoryArchive.size() >= kBound) return -1;
        ENGINE_LOG(kTag, "CloudSaveManager: the %s archive outgrew %zu bytes; growing its buffer",
                   save ? "save" : "cache", mvTempMemoryArchive.size());
        mvTempMemoryArchive.assign(std::min(kBound, mvTempMemoryArchive.size() * 2), 0);
    }
}

void CloudSaveManager::clearScratch() { std::fill(mvTempMemoryArchive.begin(), mvTempMemoryArchive.end(), 0); }

bool CloudSaveManager::finishChange(Family family, int32_t rebuiltUsed, bool defer) {
    if (family == Family::Save) {
        mvSaveMemoryArchive.swap(mvTempMemoryArchive);
        miSaveMemoryArchiveUsed = rebuiltUsed;
        mbSaveArchiveChanged = true;
    } else {
        mvCacheMemoryArchive.swap(mvTempMemoryArchive);
        miCacheMemoryArchiveUsed = rebuiltUsed;
        mbCacheArchiveChanged = true;
    }
    clearScratch();
    if (defer || mbSceneTransitionTransaction || miTransactionCount > 0) {
        ++miSaveCallsInTransaction;
        return true;
    }
    // The change is held in memory until writing to disk is switched on, as a transaction's is.
    return dumpSaveContentsToFile() || !mbSaveDumpingEnabled;
}

void CloudSaveManager::deleteWholeSave() {
    std::fill(mvSaveMemoryArchive.begin(), mvSaveMemoryArchive.end(), 0);
    miSaveMemoryArchiveUsed = 0;
    mbSaveContainerUnopenable = false;
    mpSaveEntries->clear();
    // What was pending belonged to the save just deleted.
    mbSaveArchiveChanged = false;
    mbSaveUnreadable = false;
    // The backups go with the save, the oldest first: a start after a kill at any point finds the
    // newest copy left, or none, never an older game behind a newer one that is gone.
    removeFile(getBackupPath(getLocalSavePath(), 1));
    removeFile(getBackupPath(getLocalSavePath(), 0));
    Settings* settings = Settings::GetInstance();
    if (mbCloudEnabledOnDevice && settings && settings->meSelectedSaveStorage == 2) {
        mpCloudSave->deleteCloud();
        return;
    }
    removeFile(getLocalSavePath());
    createEmptyArchiveIfPossible(getLocalSavePath());
    removeFile(getCachePath());
    createEmptyArchiveIfPossible(getCachePath());
}

void CloudSaveManager::clearArchivesInMemory(bool keepChangedCache) {
    std::fill(mvSaveMemoryArchive.begin(), mvSaveMemoryArchive.end(), 0);
    clearScratch();
    miSaveMemoryArchiveUsed = 0;
    mpSaveEntries->clear();
    mbSaveArchiveChanged = false;
    mbSaveUnreadable = false;
    mbSaveContainerUnopenable = false;
    if (keepChangedCache && mbCacheArchiveChanged) return;
    mbCacheContainerUnopenable = false;
    std::fill(mvCacheMemoryArchive.begin(), mvCacheMemoryArchive.end(), 0);
    miCacheMemoryArchiveUsed = 0;
    mpCacheEntries->clear();
    mbCacheArchiveChanged = false;
}

void CloudSaveManager::replaceSaveArchive(const uint8_t* data, int32_t length) {
    const size_t size = static_cast<size_t>(std::max<int32_t>(length, 0));
    if (mvSaveMemoryArchive.size() < size) mvSaveMemoryArchive.resize(size);
    std::fill(mvSaveMemoryArchive.begin(), mvSaveMemoryArchive.end(), 0);
    if (size > 0) std::memcpy(mvSaveMemoryArchive.data(), data, size);
    miSaveMemoryArchiveUsed = static_cast<int32_t>(size);
    mpSaveEntries->clear();
    mbSaveArchiveChanged = false;
    mbSaveUnreadable = false;
    mbSaveContainerUnopenable = false;
}

// ---- Settings document ------------------------------------------------------------------------------

bool CloudSaveManager::writeSettings(const std::string& name, const char* text, int64_t length) {
    return writeArchive(getSettingsPath(), name, text, length);
}

std::string CloudSaveManager::readSettings(const std::string& name) { return readArchive(getSettingsPath(), name); }

bool CloudSaveManager::removeSettings(const std::string& name) { return removeArchive(getSettingsPath(), name); }

bool CloudSaveManager::doesSettingExist(const std::string& name) { return doesArchiveExist(getSettingsPath(), name); }

// ---- Transactions -------------------------------------------------------------------------------------

void CloudSaveManager::startTransaction() { ++miTransactionCount; }

bool CloudSaveManager::finishTransaction() {
    if (miTransactionCount <= 0) {
        // An unmatched finish would leave the count below zero and let the next transaction write early.
        ENGINE_ERROR(kTag, "CloudSaveManger::finishSaveTransaction without an open transaction");
        miTransactionCount = 0;
    } else {
        --miTransactionCount;
    }
    if (mbSceneTransitionTransaction || miTransactionCount > 0) return true;
    engine::log(kTag, engine::LogLevel::Debug,
                "CloudSaveManger::finishSaveTransaction received %d save calls inside transaction",
                miSaveCallsInTransaction);
    miSaveCallsInTransaction = 0;
    return dumpSaveContentsToFile() || !mbSaveDumpingEnabled;
}

void CloudSaveManager::startSceneTransitionTransaction() {
    if (mbSceneTransitionTransaction)
        ENGINE_LOG(
            kTag, "CloudSaveManger::startSceneTransitionTransaction. Just so you know - someone already started that.");
    mbSceneTransitionTransaction = true;
}

void CloudSaveManager::finishSceneTransitionTransaction() {
    mbSceneTransitionTransaction = false;
    if (miTransactionCount > 0) return;
    engine::log(kTag, engine::LogLevel::Debug,
                "CloudSaveManger::finishSceneTransitionTransaction received %d save calls inside transaction",
                miSaveCallsInTransaction);
    miSaveCallsInTransaction = 0;
    dumpSaveContentsToFile();
}

void CloudSaveManager::enableSaveDumping() {
    ENGINE_LOG(kTag, "CloudSaveManager::enableSaveDumping");
    mbSaveDumpingEnabled = true;
}

void CloudSaveManager::appDidEnterBackground() {
    ENGINE_LOG(kTag, "CloudSaveManager::appDidEnterBackground");
    if (!Loading::sbSaveInitialized) return;
    if (isAnyTransactionInProgress()) {
        ENGINE_LOG(kTag, "  not dumping. currently in transaction.");
    } else {
        bool success = dumpSaveContentsToFile();
        ENGINE_LOG(kTag, "  dumping save from memory to disk. success=%d", success ? 1 : 0);
    }
    if (mpCloudSave) mpCloudSave->appDidEnterBackground();
}

void CloudSaveManager::appWillEnterForeground() {
    ENGINE_LOG(kTag, "CloudSaveManager::appWillEnterForeground");
    if (!Loading::sbStaticConfigInitialized || !Loading::sbSaveInitialized) return;
    if (mpCloudSave) mpCloudSave->appWillEnterForeground();
    synchronizeAfterForeground();
}

bool CloudSaveManager::dumpSaveContentsToFile() {
    if (!mbSaveDumpingEnabled) {
        ENGINE_LOG(kTag, "CloudSaveManager::dumpSaveContentsToFile DUMPING DISABLED");
        return false;
    }
    // A failed write keeps its archive marked, so the next write step tries again instead of the
    // change waiting for another change (and being lost if the game is killed meanwhile).
    bool saveOk = true;
    if (mbSaveArchiveChanged) {
        saveOk = writeSaveContainer();
        if (saveOk) mbSaveArchiveChanged = false;
    }
    bool cacheOk = true;
    if (mbCacheArchiveChanged) {
        cacheOk = writeCacheContainer();
        if (cacheOk) mbCacheArchiveChanged = false;
    }
    return saveOk && cacheOk;
}

// ---- Cloud service --------------------------------------------------------------------------------------

bool CloudSaveManager::IsCloudSupported() { return true; }

bool CloudSaveManager::isCloudTurnedOnForDevice() const { return mpCloudSave->isCloudTurnedOnForDevice(); }

bool CloudSaveManager::isCloudTurnedOnForApp() const { return mpCloudSave->isCloudTurnedOnForApp(); }

void CloudSaveManager::authenticateCloud(std::function<void(bool)> callback) {
    mbCloudEnabledOnDevice = mpCloudSave->isCloudTurnedOnForDevice();
    ENGINE_LOG(kTag, "Cloud enabled on device: %s", mbCloudEnabledOnDevice ? "TRUE" : "FALSE");
    mpCloudSave->authenticate([this, callback = std::move(callback)](bool succeeded) {
        mbCloudAuthenticated = succeeded;
        if (callback) callback(succeeded);
    });
}

bool CloudSaveManager::isCloudStorageInUse() const {
    Settings* settings = Settings::GetInstance();
    return mbCloudAuthenticated && settings && settings->meSelectedSaveStorage == 2;
}
