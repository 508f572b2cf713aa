/*
 * Answers each request on the spot, before the call returns, so no callback is ever kept.
 * Coordinated file access hands the caller's own path back with permission granted.
 */
#include "platform/cloud/CloudSaveImplementationLocal.h"

#include "engine/base/Log.h"

void CloudSaveImplementationLocal::authenticate(std::function<void(bool)> callback) {
    if (callback) callback(false);
}

// Reports completion although nothing was fetched, so a caller waiting for the synchronisation can
// go on; an empty callback is skipped, since calling it would throw.
void CloudSaveImplementationLocal::syncCloudSave(std::function<void()> callback) {
    if (callback) callback();
}

void CloudSaveImplementationLocal::coordinatedCloudFileRead(const std::string& path, FileCallback callback) const {
    if (callback) callback(path, true);
}

void CloudSaveImplementationLocal::coordinatedCloudFileWrite(const std::string& path, FileCallback callback) const {
    if (callback) callback(path, true);
}

void CloudSaveImplementationLocal::coordinatedCloudFileWriteWithLocalWorkingCopy(const std::string& path,
                                                                                 FileCallback callback) const {
    if (callback) callback(path, true);
}

void CloudSaveImplementationLocal::printDebugInfo() const {
    ENGINE_LOG("CloudSaveImplementationLocal", "no cloud saving on this device; saves stay local");
}
