#pragma once
// The platform's cloud-save service as the save store uses it. The virtual operations keep
// the order in which the store's platform implementations declare them.

#include <functional>
#include <string>

class ICloudSave {
public:
    /// Called with the file's path and whether the file may be used; always before the
    /// coordinated operation returns.
    using FileCallback = std::function<void(const std::string& path, bool usable)>;

    virtual ~ICloudSave() = default;

    virtual void appDidEnterBackground() = 0;
    virtual void appWillEnterForeground() = 0;
    virtual bool isCloudTurnedOnForDevice() const = 0;
    virtual bool isCloudTurnedOnForApp() const = 0;
    virtual std::string getCloudDirectory() const = 0;
    virtual bool isFileAlreadyInCloud(const std::string& fileName) const = 0;
    virtual bool isCloudFileInConflict(const std::string& fileName) const = 0;
    virtual bool isCloudFileSynchronized(const std::string& fileName) const = 0;
    /// Signs in and calls the callback once with the outcome.
    virtual void authenticate(std::function<void(bool)> callback) = 0;
    virtual void moveFileToCloud(const std::string& path, bool flag) = 0;
    virtual void moveFileFromCloud(const std::string& path, bool flag) = 0;
    /// True when the device's copy was replaced by a better version.
    virtual bool resolveCloudSaveConflicts() = 0;
    /// Brings the cloud directory's copy up to date, then calls the callback once.
    virtual void syncCloudSave(std::function<void()> callback) = 0;
    virtual void coordinatedCloudFileRead(const std::string& path, FileCallback callback) const = 0;
    virtual void coordinatedCloudFileWrite(const std::string& path, FileCallback callback) const = 0;
    /// Like a coordinated write; afterwards sends the written file to the cloud.
    virtual void coordinatedCloudFileWriteWithLocalWorkingCopy(const std::string& path,
                                                               FileCallback callback) const = 0;
    virtual void deleteCloud() = 0;
    virtual void printDebugInfo() const = 0;
    virtual std::string getDebugInfoString() const = 0;
};
