// CloudSaveManager: switching the save between the device and the cloud, and the synchronisation
// with the cloud when the game comes back to the foreground. Both rebuild the player state and
// restart the main menu's loading chain on the save that is now in force.
//
// What may never happen here: an empty archive written over a container (the switch forgets the
// changed flags with the archives), unwritten caches dropped by a takeover, and local progress
// replaced without a copy kept (it is set aside beside the local container first).

#include <rapidjson/document.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/helpers/JSONHelper.h"
#include "core/startup/Loading.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "menus/MainMenuScene.h"
#include "platform/analytics/TrackingManager.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"
#include "profile/Settings.h"

namespace {

constexpr const char* kTag = "CloudSaveManager";
constexpr const char* kSourceFile = "CloudSaveManagerStorage.cpp";
constexpr const char* kProfileDocument = "profile.vrn";

// The restart on the player state now in force, behind the clouds: the transition's scene builder
// runs once, after the running scene has been left, so nothing changes before then.
void RestartAtMainMenu(std::function<void()> beforeMenu) {
    engine::Director::getInstance()->replaceScene(
        TransitionClouds::create([beforeMenu = std::move(beforeMenu)]() -> engine::Node* {
            if (beforeMenu) beforeMenu();
            return MainMenuScene::create(true);
        }));
}

}  // namespace

void CloudSaveManager::switchToLocalSave(bool flag) { mpCloudSave->moveFileFromCloud(getLocalSavePath(), flag); }

void CloudSaveManager::syncCloudSave(std::function<void()> callback) {
    mpCloudSave->syncCloudSave(std::move(callback));
}

bool CloudSaveManager::isCloudChosenOnCloudDevice() const {
    Settings* settings = Settings::GetInstance();
    return mbCloudEnabledOnDevice && settings && settings->meSelectedSaveStorage == 2;
}

void CloudSaveManager::printDebugInfo() const { mpCloudSave->printDebugInfo(); }

std::string CloudSaveManager::getDebugInfoString() const { return mpCloudSave->getDebugInfoString(); }

void CloudSaveManager::toggleSaveSource(bool throughTransition) {
    ENGINE_LOG(kTag, "CloudSaveManager::toggleSaveSource");
    // Changes not yet in their container go there first, to the storage they were made on; once the
    // clouds have begun, the scene change holds its transaction open until the reset.
    if (mbSaveDumpingEnabled && !isAnyTransactionInProgress() && (mbSaveArchiveChanged || mbCacheArchiveChanged))
        dumpSaveContentsToFile();
    if (!throughTransition) {
        resetForStorageSwitch();
        return;
    }
    RestartAtMainMenu([this]() { resetForStorageSwitch(); });
}

void CloudSaveManager::resetForStorageSwitch() {
    mbCloudEnabledOnDevice = false;
    mbCloudAuthenticated = false;
    // The emptied archives are no change to write: the restarted game loads them from the storage
    // it chooses now.
    clearArchivesInMemory(false);
    if (Settings* settings = Settings::GetInstance()) {
        settings->meSelectedSaveStorage = settings->meSelectedSaveStorage == 2 ? 1 : 2;
        settings->Save();
    }
    if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
        notifications->cancelAllLocalNotifications();
    Loading::CleanupAllDynamics();
}

void CloudSaveManager::synchronizeAfterForeground() {
    if (!isCloudChosenOnCloudDevice()) return;
    engine::Director::getInstance()->pause();
    mpCloudSave->syncCloudSave([this]() { onForegroundCloudSynchronized(); });
}

void CloudSaveManager::setAsideSaveInMemory(const char* why) {
    if (miSaveMemoryArchiveUsed <= 0) return;
    const std::string path = SetAside::SetAsideName(getLocalSavePath());
    if (writeMemoryToVRNFile(path, getSaveMemoryArchive(), miSaveMemoryArchiveUsed, GetCurrentVRNFileVersion()))
        ENGINE_LOG(kTag, "CloudSaveManager::appWillEnterForeground - the save in memory was kept as %s (%s)",
                   path.c_str(), why);
    else
        ENGINE_ERROR(kTag, "CloudSaveManager::appWillEnterForeground - the save in memory could not be kept as %s",
                     path.c_str());
}

void CloudSaveManager::onForegroundCloudSynchronized() {
    engine::Director* director = engine::Director::getInstance();
    if (mpCloudSave->isCloudFileInConflict(kSaveFileName)) {
        if (resolveCloudSaveConflicts())
            ENGINE_LOG(kTag, "Save was in conflict and WAS replaced with better version.");
        else
            ENGINE_LOG(kTag, "Save was in conflict but WAS NOT replaced with other version.");
    }

    if (mbSaveArchiveChanged) {
        // The memory holds progress no container has yet: it stands, whatever the cloud holds.
        ENGINE_LOG(kTag, "CloudSaveManager::appWillEnterForeground isCurrentSaveDumped=%d", 0);
        director->resume();
        return;
    }
    ENGINE_LOG(kTag, "CloudSaveManager::appWillEnterForeground isCurrentSaveDumped=%d", mbSaveDumpingEnabled ? 1 : 0);
    if (!mbSaveDumpingEnabled) {
        director->resume();
        return;
    }

    // Read as far as the store's archives may grow, not just their first size.
    std::vector<uint8_t> stored;
    int32_t storedUsed = -1;
    int32_t storedVersion = 0;
    coordinatedRead(getSavePathForReading(), [&](const std::string& path, bool usable) {
        if (usable) storedUsed = readVRNFileToBuffer(path, stored, storedVersion);
    });
    if (storedUsed == -1) {
        TrackingManager::GetInstance()->log("[%s line %d] readVRNFileToMemory returned -1", kSourceFile, __LINE__);
        std::exit(1);
    }

    const bool unchanged =
        storedUsed == miSaveMemoryArchiveUsed && storedVersion == GetCurrentVRNFileVersion() &&
        (storedUsed == 0 || std::memcmp(stored.data(), getSaveMemoryArchive(), static_cast<size_t>(storedUsed)) == 0);
    if (unchanged) {
        ENGINE_LOG(kTag, "CloudSaveManager::appWillEnterForeground - Save did not change. Carry on.");
        director->resume();
        return;
    }

    // A copy that is no readable save is not taken over: the game keeps running on its own state,
    // which is written back over the bad copy at the next write step.
    if (storedUsed > 0) {
        std::string profile;
        rapidjson::Document document;
        const bool readable =
            isValidArchive(stored.data(), storedUsed) &&
            (!doesMemoryArchiveExist(stored.data(), storedUsed, kProfileDocument) ||
             (tryReadMemoryArchive(stored.data(), storedUsed, kProfileDocument, profile) &&
              JSONHelper::ParseDocument(document, profile, getSavePathForReading() + "/" + kProfileDocument)));
        if (!readable) {
            ENGINE_ERROR(kTag,
                         "CloudSaveManager::appWillEnterForeground - the stored save %s is unreadable; kept aside",
                         getSavePathForReading().c_str());
            SetAside::SetAsideFile(getSavePathForReading(), "unreadable cloud copy");
            mbSaveArchiveChanged = true;
            director->resume();
            return;
        }
    }

    ENGINE_LOG(kTag, "CloudSaveManager::appWillEnterForeground - Save did change. Reloading.");
    setAsideSaveInMemory("replaced by the cloud copy");
    // The cache is read again from its container, unless it holds changes that are in no container yet.
    clearArchivesInMemory(true);
    replaceSaveArchive(stored.data(), storedUsed);
    director->resume();
    RestartAtMainMenu([]() { Loading::CleanupAllDynamics(); });
}
