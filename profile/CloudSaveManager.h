#pragma once
// The save store. Every persistent part of the game hands its JSON document to this class under
// a ".vrn" name; the documents live as entries of encrypted ZIP archives held in memory and are
// written to container files: the save container (with a version header and two backups), the
// cache container, and the settings container, which is read and rewritten in the file itself.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "profile/ICloudSave.h"

struct archive;
class CloudSaveEntryList;

class CloudSaveManager {
public:
    using FileCallback = ICloudSave::FileCallback;

    static constexpr int32_t kArchiveCapacity = 1024 * 1024;
    static constexpr size_t kPassphraseLength = 20;
    static constexpr size_t kPassphraseTextLength = 31;
    /// The asset file that, with the passphrase text, yields the archive passphrase.
    static constexpr const char* kPassphraseAssetFile = "Save/vrnseed.bin";

    static constexpr const char* kSaveFileName = "sr2.vrnsave";
    static constexpr const char* kCacheFileName = "cache.vrnsave";
    static constexpr const char* kSettingsFileName = "stgs.vrnsave";
    static constexpr const char* kTempFileName = "__vrntmp";
    /// libarchive options of every archive the store writes: traditional PKWARE encryption, and
    /// deflate at its fastest level. A save runs on the main thread after every change; level 1
    /// halves its time for archives about a sixth larger, and any level reads the same.
    static constexpr const char* kArchiveWriterOptions = "zip:encryption=zipcrypt,zip:compression-level=1";

    static CloudSaveManager* GetInstance();

    /// With the platform's cloud-save service.
    CloudSaveManager();
    /// With a given cloud-save service, which the store owns from now on.
    explicit CloudSaveManager(ICloudSave* cloudSave);
    ~CloudSaveManager();
    CloudSaveManager(const CloudSaveManager&) = delete;
    CloudSaveManager& operator=(const CloudSaveManager&) = delete;

    /// Whether the loading chain's save step has run (`Loading::sbSaveInitialized`); the
    /// save-document operations are inert until then.
    static bool IsSaveInitialized();
    /// The 31-character text of the archive passphrase, a setting of the host or the build
    /// configuration; it must be set before the first archive is opened. False when refused.
    static bool SetArchivePassphraseText(const std::string& text);

    // Save documents: inert until the save is initialised.
    bool writeSave(const std::string& name, const char* text, int64_t length, bool defer);
    std::string readSave(const std::string& name);
    bool removeSave(const std::string& name, bool defer);
    bool doesSaveExist(const std::string& name) const;
    void deleteWholeSave();

    // Cache documents: usable at any time.
    bool writeCache(const std::string& name, const char* text, int64_t length, bool defer);
    std::string readCache(const std::string& name);
    bool removeCache(const std::string& name, bool defer);
    bool doesCacheExist(const std::string& name) const;

    // The settings document: every call works on the settings container file.
    bool writeSettings(const std::string& name, const char* text, int64_t length);
    std::string readSettings(const std::string& name);
    bool removeSettings(const std::string& name);
    bool doesSettingExist(const std::string& name);

    // Transactions and container writes.
    void startTransaction();
    void finishTransaction();
    void startSceneTransitionTransaction();
    void finishSceneTransitionTransaction();
    bool isSceneTransitionTransactionInProgress() const { return mbSceneTransitionTransaction; }
    bool isAnyTransactionInProgress() const { return mbSceneTransitionTransaction || miTransactionCount > 0; }
    void enableSaveDumping();
    /// The application went to the background: once the save step has run, the save is written
    /// unless a transaction is open, and the cloud service is told.
    void appDidEnterBackground();
    /// The application came back: the cloud service is told once the save step has run.
    void appWillEnterForeground();
    bool dumpSaveContentsToFile();

    // Switching between local and cloud storage, and the foreground synchronisation
    // (CloudSaveManagerStorage.cpp).
    /// Asks the platform to bring the cloud copy back to the local save path.
    void switchToLocalSave(bool flag);
    void syncCloudSave(std::function<void()> callback);
    /// Flips the storage between the device and the cloud and rebuilds the player state: with
    /// true behind the clouds on the next scene change, which restarts the main menu's loading
    /// chain; with false at once, leaving the restart to the caller.
    void toggleSaveSource(bool throughTransition);
    /// Cloud storage chosen on a device that offers it: the foreground synchronisation runs.
    bool isCloudChosenOnCloudDevice() const;
    void printDebugInfo() const;
    std::string getDebugInfoString() const;

    // Versions.
    static int32_t GetCurrentVRNFileVersion() { return 4; }
    int32_t getSaveVRNFileVersion();

    // Archives in memory. These touch no state of the store, so the ranking of competing saves
    // may call them from the thread the host calls it on.
    /// The named entry's data, or "" when absent. An archive that cannot be read ends the program.
    static std::string readMemoryArchive(const uint8_t* buffer, int32_t length, const std::string& name);
    /// As readMemoryArchive, for archives from outside the store: a damaged archive gives false.
    static bool tryReadMemoryArchive(const uint8_t* buffer, int32_t length, const std::string& name, std::string& data);
    static int32_t writeMemoryArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination,
                                      int32_t destinationCapacity, const std::string& name, const char* text,
                                      int64_t length);
    static int32_t removeMemoryArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination,
                                       int32_t destinationCapacity, const std::string& name);
    static bool doesMemoryArchiveExist(const uint8_t* buffer, int32_t length, const std::string& name);
    /// Whether the bytes form an archive whose every entry reads to its end.
    static bool isValidArchive(const uint8_t* buffer, int32_t length);

    /// The leading "/" and "./" removed.
    static std::string normalizeEntryName(const std::string& name);

    // Container files.
    std::string getSavePathForReading() const;
    std::string getSavePathForWriting() const;
    /// The local save container, which also names the backups.
    static std::string getLocalSavePath();
    static std::string getCachePath();
    static std::string getSettingsPath();
    static std::string getTempPath();
    static std::string getBackupPath(const std::string& base, int index);

    void coordinatedRead(const std::string& path, const FileCallback& callback) const;
    void coordinatedWrite(const std::string& path, const FileCallback& callback) const;
    void coordinatedCacheRead(const FileCallback& callback) const;
    void coordinatedCacheWrite(const FileCallback& callback) const;

    static int32_t readVRNFileToMemory(const std::string& path, uint8_t* buffer, int32_t capacity, int32_t& version);
    static int32_t getVRNFileVersion(const std::string& path);
    static bool writeMemoryToVRNFile(const std::string& path, const uint8_t* data, int32_t length, int32_t version);
    static int32_t readFileToMemory(const std::string& path, uint8_t* buffer, int32_t capacity);
    static bool writeMemoryToFile(const std::string& path, const uint8_t* data, int32_t length);
    static bool backupFile(const std::string& path, const std::string& base);
    static bool copyFile(const std::string& from, const std::string& to);
    static int renameFile(const std::string& from, const std::string& to);
    static int removeFile(const std::string& path);
    static FILE* openFile(const std::string& path, const char* mode);
    static bool doesFileExist(const std::string& path);
    static void createEmptyArchiveIfPossible(const std::string& path);

    static bool writeArchive(const std::string& path, const std::string& name, const char* text, int64_t length);
    static std::string readArchive(const std::string& path, const std::string& name);
    static bool removeArchive(const std::string& path, const std::string& name);
    static bool doesArchiveExist(const std::string& path, const std::string& name);

    // Cloud service.
    static bool IsCloudSupported();
    bool isCloudTurnedOnForDevice() const;
    bool isCloudTurnedOnForApp() const;
    /// Records whether the device offers cloud saving, then signs in; the callback gets the outcome.
    void authenticateCloud(std::function<void(bool)> callback);
    /// The cloud is in use when the sign-in succeeded and the settings chose cloud storage.
    bool isCloudStorageInUse() const;
    /// Whether the last sign-in succeeded.
    bool isCloudAuthenticated() const { return mbCloudAuthenticated; }
    /// When a local save container exists, asks the platform to move it into the cloud.
    void switchToCloudSave(bool flag);
    bool isAnySaveAlreadyInCloud() const;
    bool isCloudSaveInConflict() const;
    /// Asks the platform to keep the best of conflicting saves; true when the local state was replaced.
    bool resolveCloudSaveConflicts();
    /// Replaces the platform's cloud-save service (owned from now on) and forgets the last sign-in;
    /// hosts pick the service before the save step runs.
    void setCloudSave(ICloudSave* cloudSave);

    // The save archive in memory, read by the save inspection.
    const uint8_t* getSaveMemoryArchive() const { return mpSaveMemoryArchive; }
    int32_t getSaveMemoryArchiveUsed() const { return miSaveMemoryArchiveUsed; }
    bool isSaveArchiveChanged() const { return mbSaveArchiveChanged; }
    bool isCacheArchiveChanged() const { return mbCacheArchiveChanged; }

private:
    enum class Family { Save, Cache };

    bool storeDocument(Family family, const std::string& name, const char* text, int64_t length, bool defer);
    int32_t rebuild(Family family, const std::string& name, const char* text, int64_t length, bool remove);
    bool removeDocument(Family family, const std::string& name, bool defer);
    bool finishChange(Family family, int32_t rebuiltUsed, bool defer);
    void loadSaveContainer();
    void loadCacheContainer();
    bool writeSaveContainer();
    bool writeCacheContainer();

    // Storage switch and foreground synchronisation (CloudSaveManagerStorage.cpp).
    void resetForStorageSwitch();
    void synchronizeAfterForeground();
    void onForegroundCloudSynchronized();
    /// Empties the save archive and the scratch buffer, and the cache archive unless it is to be
    /// kept while it holds unwritten changes; what is emptied is no longer marked changed.
    void clearArchivesInMemory(bool keepChangedCache);
    /// The save archive becomes a copy of the given archive, as read from its container.
    void replaceSaveArchive(const uint8_t* data, int32_t length);
    /// Keeps the memory's save as a container file beside the local one before it is replaced.
    void setAsideSaveInMemory(const char* why);

    static bool isArchiveEmpty(const uint8_t* buffer) { return buffer[0] == 0; }

    std::unique_ptr<ICloudSave> mpCloudSave;
    bool mbCloudEnabledOnDevice = false;
    bool mbCloudAuthenticated = false;
    bool mbSceneTransitionTransaction = false;
    int32_t miTransactionCount = 0;
    int32_t miSaveCallsInTransaction = 0;
    bool mbSaveDumpingEnabled = false;
    bool mbSaveArchiveChanged = false;
    bool mbCacheArchiveChanged = false;
    uint8_t* mpSaveMemoryArchive = nullptr;
    uint8_t* mpCacheMemoryArchive = nullptr;
    uint8_t* mpTempMemoryArchive = nullptr;
    int32_t miSaveMemoryArchiveUsed = 0;
    int32_t miCacheMemoryArchiveUsed = 0;
    // The entries of each archive as its last rebuild wrote them, so that the next rebuild need not
    // read the archive back; emptied whenever the archive changes any other way.
    std::unique_ptr<CloudSaveEntryList> mpSaveEntries;
    std::unique_ptr<CloudSaveEntryList> mpCacheEntries;
};
