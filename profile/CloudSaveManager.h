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
#include <vector>

#include "profile/ICloudSave.h"

class CloudSaveEntryList;

class CloudSaveManager {
public:
    using FileCallback = ICloudSave::FileCallback;

    /// Every archive buffer starts at this size and grows as its archive does, up to kMaxArchiveSize;
    /// the container readers accept archives up to the same size.
    static constexpr int32_t kArchiveCapacity = 1024 * 1024;
    /// A bound against runaway documents and crafted containers, far above any save of the game.
    static constexpr int32_t kMaxArchiveSize = 16 * 1024 * 1024;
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

    /// With the platform's cloud-save service: the host layer's while the engine holds a Java VM, else none.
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
    /// Forgets the archives read into memory, files untouched: the next read loads them again.
    void forgetArchivesInMemory() { clearArchivesInMemory(false); }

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
    /// Closes one; the last one runs the write step. True when the write step succeeded or the write
    /// is still put off (a transaction is open, or container writes are not enabled yet, so the change
    /// waits in memory), false when it failed.
    bool finishTransaction();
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
    /// The named entry's data, or "" when absent. An archive that cannot be read ends the program
    /// (the store's own archives passed the validity test when they were loaded).
    static std::string readMemoryArchive(const uint8_t* buffer, int32_t length, const std::string& name);
    /// As readMemoryArchive, for archives from outside the store: a damaged archive gives false.
    static bool tryReadMemoryArchive(const uint8_t* buffer, int32_t length, const std::string& name, std::string& data);
    static int32_t writeMemoryArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination,
                                      int32_t destinationCapacity, const std::string& name, const char* text,
                                      int64_t length);
    static int32_t removeMemoryArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination,
                                       int32_t destinationCapacity, const std::string& name);
    static bool doesMemoryArchiveExist(const uint8_t* buffer, int32_t length, const std::string& name);
    /// Whether the bytes form an archive whose every entry is a document (a regular file) that reads
    /// to its end without a warning, and, for a ZIP, whose local headers agree with its central
    /// directory on every entry's name, method, checksum and sizes.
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
    /// As readVRNFileToMemory into a buffer that grows to the archive's size (up to kMaxArchiveSize);
    /// -1 also for a file that exists but is no regular readable file.
    static int32_t readVRNFileToBuffer(const std::string& path, std::vector<uint8_t>& buffer, int32_t& version);
    static int32_t getVRNFileVersion(const std::string& path);
    static bool writeMemoryToVRNFile(const std::string& path, const uint8_t* data, int32_t length, int32_t version);
    static int32_t readFileToMemory(const std::string& path, uint8_t* buffer, int32_t capacity);
    static bool writeMemoryToFile(const std::string& path, const uint8_t* data, int32_t length);
    /// Copies `path` to a temporary name beside backup 0 and syncs it; only then rotates backup 0 to
    /// backup 1 and moves the copy in as backup 0. A failed copy changes no backup. The directory is
    /// synced here only when it is not the one of `path`, whose writer syncs it after its own rename.
    static bool backupFile(const std::string& path, const std::string& base);
    /// Copies a file and syncs the copy to the disk.
    static bool copyFile(const std::string& from, const std::string& to);
    static int renameFile(const std::string& from, const std::string& to);
    static int removeFile(const std::string& path);
    static FILE* openFile(const std::string& path, const char* mode);
    /// What openFile opens with: the C library's fopen, unless a test puts a faulting file layer in
    /// its place (an empty opener puts fopen back).
    using FileOpener = std::function<FILE*(const std::string& path, const char* mode)>;
    static void SetFileOpener(FileOpener opener);
    static bool doesFileExist(const std::string& path);
    /// Makes the renames in the directory holding `path` durable; false when the sync failed.
    static bool syncDirectoryOf(const std::string& path);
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
    const uint8_t* getSaveMemoryArchive() const { return mvSaveMemoryArchive.data(); }
    int32_t getSaveMemoryArchiveUsed() const { return miSaveMemoryArchiveUsed; }
    bool isSaveArchiveChanged() const { return mbSaveArchiveChanged; }
    /// A load of the save container found copies of the save but none that reads (they were set
    /// aside, or left in place when they could not be opened, and the archive started without
    /// documents), and no load has found a save since.
    bool isSaveUnreadable() const { return mbSaveUnreadable; }
    bool isCacheArchiveChanged() const { return mbCacheArchiveChanged; }

private:
    enum class Family { Save, Cache };

    // Documents (CloudSaveManager.cpp).
    bool storeDocument(Family family, const std::string& name, const char* text, int64_t length, bool defer);
    int32_t rebuild(Family family, const std::string& name, const char* text, int64_t length, bool remove);
    bool removeDocument(Family family, const std::string& name, bool defer);
    bool finishChange(Family family, int32_t rebuiltUsed, bool defer);
    void clearScratch();

    // Container files (CloudSaveContainers.cpp).
    void loadSaveContainer();
    void loadCacheContainer();
    bool writeSaveContainer();
    bool writeCacheContainer();
    /// Moves a damaged container out of the way under a name that says so. When it cannot be moved,
    /// `stillThere` (if given) is set, so that no write replaces it or copies it over a backup.
    static void setAsideDamaged(const std::string& path, const std::string& why, bool* stillThere);
    /// Before a container is replaced: a file there that is no regular file, or that the load found
    /// damaged, is set aside first. False when it could not be, and when the container cannot be opened
    /// now or could not be when it was loaded (`unopenable`): such a file is never written over.
    static bool clearWayForContainer(const std::string& path, bool& knownDamaged, bool unopenable, bool& fitForBackup);
    /// The log line of a copy that could not be opened and is left where it is.
    static void leaveUnopenable(const std::string& path, const std::string& why);
    /// A save that the device would not take: logged with the file and the error, and the player told
    /// once per session, with the message popup, that progress is not being kept.
    void tellPlayerSaveNotWritten(const std::string& file, int error);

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

    static bool isArchiveEmpty(const std::vector<uint8_t>& buffer) { return buffer[0] == 0; }

    std::unique_ptr<ICloudSave> mpCloudSave;
    bool mbCloudEnabledOnDevice = false;
    bool mbCloudAuthenticated = false;
    bool mbSceneTransitionTransaction = false;
    int32_t miTransactionCount = 0;
    int32_t miSaveCallsInTransaction = 0;
    bool mbSaveDumpingEnabled = false;
    bool mbSaveArchiveChanged = false;
    bool mbCacheArchiveChanged = false;
    // The save, cache and scratch buffers. A rebuild writes into the scratch buffer and then swaps
    // it with its archive's; each grows (never shrinks) when an archive outgrows it.
    std::vector<uint8_t> mvSaveMemoryArchive;
    std::vector<uint8_t> mvCacheMemoryArchive;
    std::vector<uint8_t> mvTempMemoryArchive;
    int32_t miSaveMemoryArchiveUsed = 0;
    int32_t miCacheMemoryArchiveUsed = 0;
    // A container the load found damaged but could not set aside: no write may replace it.
    bool mbSaveContainerDamaged = false;
    bool mbCacheContainerDamaged = false;
    // A load could not open the container (or, with nothing read, one of its backups): what is on the
    // disk may hold more than memory does, so neither a reload nor a write touches it until the
    // archives are cleared (a storage switch, a deleted save) or the game starts again.
    bool mbSaveContainerUnopenable = false;
    bool mbCacheContainerUnopenable = false;
    bool mbSaveUnreadable = false;
    // The entries of each archive as its last rebuild wrote them, so that the next rebuild need not
    // read the archive back; emptied whenever the archive changes any other way.
    std::unique_ptr<CloudSaveEntryList> mpSaveEntries;
    std::unique_ptr<CloudSaveEntryList> mpCacheEntries;
    bool mbPlayerToldSaveNotWritten = false;
};
