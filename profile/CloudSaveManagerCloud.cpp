// CloudSaveManager: the operations of the save step on the platform's cloud service.

#include "profile/CloudSaveManager.h"

// The move happens only while a local save file exists; otherwise the call does nothing.
void CloudSaveManager::switchToCloudSave(bool flag) {
    const std::string local = getLocalSavePath();
    if (doesFileExist(local)) mpCloudSave->moveFileToCloud(local, flag);
}

bool CloudSaveManager::isAnySaveAlreadyInCloud() const { return mpCloudSave->isFileAlreadyInCloud(kSaveFileName); }

bool CloudSaveManager::isCloudSaveInConflict() const { return mpCloudSave->isCloudFileInConflict(kSaveFileName); }

bool CloudSaveManager::resolveCloudSaveConflicts() { return mpCloudSave->resolveCloudSaveConflicts(); }

// A null service is ignored and the current one stays. Otherwise the holder takes ownership and
// drops the previous service, and both cloud flags fall to false because they described that one.
void CloudSaveManager::setCloudSave(ICloudSave* cloudSave) {
    if (!cloudSave) return;
    mpCloudSave.reset(cloudSave);
    mbCloudAuthenticated = false;
    mbCloudEnabledOnDevice = false;
}
