// The container reader over arbitrary file contents: as the save container with no backups, as the
// settings container, as the cache container, and as a competing save in the ranking. None of these
// may read out of bounds or end the program: a container that does not load is a fresh start, and
// one that loads can be written again.

#include "FuzzSaveSupport.h"
#include "profile/SaveHelper.h"
#include "profile/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsave::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsave::removeAll();
    const std::string savePath = CloudSaveManager::getLocalSavePath();
    fuzzsave::writeFile(savePath, data, size);
    {
        CloudSaveManager store;
        store.getSaveVRNFileVersion();
        store.readSave("profile.vrn");
        store.readSave("./Board/currBoard.vrn");
        store.doesSaveExist("achievements.vrn");
        store.enableSaveDumping();
        // Rebuilding from what loaded: a loaded archive must always take a new document.
        if (!store.writeSave("timeManager.vrn", "{\"Events\": []}", -1, false)) std::abort();
        if (!store.removeSave("profile.vrn", false)) std::abort();
        if (store.readSave("timeManager.vrn") != std::string("{\"Events\": []}", 15)) std::abort();
    }
    SaveHelper::getBestSaveIndex({savePath, savePath + ".missing"});

    fuzzsave::removeAll();
    fuzzsave::writeFile(CloudSaveManager::getSettingsPath(), data, size);
    {
        CloudSaveManager store;
        store.readSettings("settings.vrn");
        store.doesSettingExist("settings.vrn");
        Settings::Create();
        Settings::GetInstance()->Load();
        Settings::GetInstance()->Save();
        if (store.readSettings("settings.vrn").empty()) std::abort();  // the write replaced what was there
        Settings::Cleanup();
        store.removeSettings("other.vrn");
    }

    // Any cache container loads, or is set aside for an empty cache; either way it takes a new document.
    fuzzsave::removeAll();
    fuzzsave::writeFile(CloudSaveManager::getCachePath(), data, size);
    {
        CloudSaveManager store;
        store.readCache("giftManager.vrn");
        store.enableSaveDumping();
        if (!store.writeCache("royalQuests.vrn", "{}", -1, false)) std::abort();
        if (store.readCache("royalQuests.vrn") != std::string("{}", 3)) std::abort();
    }
    return 0;
}
