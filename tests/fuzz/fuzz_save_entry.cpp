// The entry reader over arbitrary archive bytes in memory: lookups, reads and the save inspection
// never read out of bounds; a valid archive reads without the fatal path and rebuilds.

#include <vector>

#include "FuzzSaveSupport.h"
#include "profile/SaveHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsave::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(CloudSaveManager::kArchiveCapacity)) return 0;
    // An exact-size copy, so the sanitizer sees any read past the archive's end.
    std::vector<uint8_t> archive(data, data + size);
    const auto length = static_cast<int32_t>(size);
    const uint8_t* bytes = archive.empty() ? nullptr : archive.data();
    const char* names[] = {"profile.vrn", "./CaravanChallenges.vrn", "/Board/currBoard.vrn", "../x", ""};
    std::string text;
    for (const char* name : names) {
        CloudSaveManager::tryReadMemoryArchive(bytes, length, name, text);
        CloudSaveManager::doesMemoryArchiveExist(bytes, length, name);
    }
    SaveHelper::loadProfileFromSaveFile(bytes ? bytes : data, length);
    SaveHelper::loadCaravanChallengesSaveFile(bytes ? bytes : data, length);
    SaveHelper::loadVillageDefinitionSaveFile(1, bytes ? bytes : data, length);
    SaveHelper::loadVillageSceneSaveFile(1, bytes ? bytes : data, length);

    if (bytes && CloudSaveManager::isValidArchive(bytes, length)) {
        for (const char* name : names) CloudSaveManager::readMemoryArchive(bytes, length, name);
        std::vector<uint8_t> rebuilt(CloudSaveManager::kArchiveCapacity);
        int32_t used = CloudSaveManager::writeMemoryArchive(
            bytes, length, rebuilt.data(), CloudSaveManager::kArchiveCapacity, "profile.vrn", "{}", -1);
        if (used <= 0) std::abort();
        if (!CloudSaveManager::isValidArchive(rebuilt.data(), used)) std::abort();
        if (CloudSaveManager::readMemoryArchive(rebuilt.data(), used, "profile.vrn") != std::string("{}", 3))
            std::abort();
        if (CloudSaveManager::removeMemoryArchive(bytes, length, rebuilt.data(), CloudSaveManager::kArchiveCapacity,
                                                  "profile.vrn") <= 0)
            std::abort();
    }
    return 0;
}
