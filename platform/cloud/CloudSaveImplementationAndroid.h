#pragma once
// The cloud-save bridge: the games service's saved games, reached through the host layer's
// CloudSaveLifecycleListener, signed in through the games-service bridge. The save store builds it
// and owns it; the host's natives act on the one instance there is (none before the store).
//
// The host keeps a working copy of the cloud file in its cloud directory, which the store reads and
// writes as a plain file. Synchronisations asked before the host's download ends wait together;
// its answer reaches the main thread and runs them in order. One asked while they run waits for the
// next download. Destroying the instance drops whatever still waits, uncalled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "profile/ICloudSave.h"

class CloudSaveImplementationAndroid final : public ICloudSave {
public:
    static constexpr const char* kListenerClass = "CloudSaveLifecycleListener";
    /// The save container the host keeps in the cloud.
    static constexpr const char* kSaveFilename = "sr2.vrnsave";

    CloudSaveImplementationAndroid();
    ~CloudSaveImplementationAndroid() override;
    CloudSaveImplementationAndroid(const CloudSaveImplementationAndroid&) = delete;
    CloudSaveImplementationAndroid& operator=(const CloudSaveImplementationAndroid&) = delete;

    /// Null while no save store holds a bridge.
    static CloudSaveImplementationAndroid* getInstance() { return spInstance; }
    /// The host's natives bound to the listener class; false when the class cannot be reached.
    static bool BindNatives();

    void appDidEnterBackground() override {}
    void appWillEnterForeground() override {}
    /// Always on a device; a process without a VM has no host to keep the cloud.
    bool isCloudTurnedOnForDevice() const override;
    /// The games service's player is signed in.
    bool isCloudTurnedOnForApp() const override;
    std::string getCloudDirectory() const override;
    bool isFileAlreadyInCloud(const std::string& fileName) const override;
    bool isCloudFileInConflict(const std::string& fileName) const override;
    bool isCloudFileSynchronized(const std::string&) const override { return true; }
    /// Signed in: a synchronisation, then true; otherwise a silent sign-in first. An empty callback
    /// asks nothing.
    void authenticate(std::function<void(bool)> callback) override;
    void moveFileToCloud(const std::string& path, bool flag) override;
    void moveFileFromCloud(const std::string& path, bool flag) override;
    bool resolveCloudSaveConflicts() override;
    /// The host downloads the cloud file into the working copy; at once when it cannot be asked.
    void syncCloudSave(std::function<void()> callback) override;
    void coordinatedCloudFileRead(const std::string& path, FileCallback callback) const override;
    void coordinatedCloudFileWrite(const std::string& path, FileCallback callback) const override;
    /// The callback writes the working copy, then the host uploads it.
    void coordinatedCloudFileWriteWithLocalWorkingCopy(const std::string& path, FileCallback callback) const override;
    void deleteCloud() override;
    void printDebugInfo() const override {}
    std::string getDebugInfoString() const override { return ""; }

    /// On the main thread: the host's download ended.
    void onSyncCloudCallback();
    /// The index of the best of the competing containers; only files under `cloudDirectory` are
    /// read, others are refused. -1 when none can be ranked. Safe on any thread.
    static int rankConflictingSaves(const std::vector<std::string>& paths, const std::string& cloudDirectory);

private:
    /// "getInstance()L<class path>;"
    std::string getter() const;
    std::string listenerPath() const;
    void syncSignedIn(std::function<void()> callback);
    /// The bridge that asked for a sign-in, if it is still the current one.
    static CloudSaveImplementationAndroid* instanceWithSerial(uint64_t serial);

    static CloudSaveImplementationAndroid* spInstance;
    static uint64_t siLastSerial;

    std::string msClassPath = kListenerClass;
    std::vector<std::function<void()>> mvPendingSyncs;
    // Tells a sign-in's answer for this bridge from one for a later bridge at the same address.
    uint64_t miSerial = ++siLastSerial;
};
