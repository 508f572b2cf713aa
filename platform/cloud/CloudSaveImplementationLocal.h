#pragma once
// The cloud-save service of a device without cloud saving: the store keeps every save on the
// device. Sign-in fails, nothing is in the cloud, and coordinated file access is always allowed.

#include "profile/ICloudSave.h"

class CloudSaveImplementationLocal final : public ICloudSave {
public:
    void appDidEnterBackground() override {}
    void appWillEnterForeground() override {}
    bool isCloudTurnedOnForDevice() const override { return false; }
    bool isCloudTurnedOnForApp() const override { return false; }
    std::string getCloudDirectory() const override { return ""; }
    bool isFileAlreadyInCloud(const std::string&) const override { return false; }
    bool isCloudFileInConflict(const std::string&) const override { return false; }
    bool isCloudFileSynchronized(const std::string&) const override { return true; }
    void authenticate(std::function<void(bool)> callback) override;
    void moveFileToCloud(const std::string&, bool) override {}
    void moveFileFromCloud(const std::string&, bool) override {}
    bool resolveCloudSaveConflicts() override { return false; }
    void syncCloudSave(std::function<void()> callback) override;
    void coordinatedCloudFileRead(const std::string& path, FileCallback callback) const override;
    void coordinatedCloudFileWrite(const std::string& path, FileCallback callback) const override;
    void coordinatedCloudFileWriteWithLocalWorkingCopy(const std::string& path, FileCallback callback) const override;
    void deleteCloud() override {}
    void printDebugInfo() const override;
    std::string getDebugInfoString() const override { return ""; }
};
