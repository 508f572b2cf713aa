#pragma once
// Looks into a save archive without loading it into the game: a few values of the profile,
// caravan-challenge, village-definition and village-scene documents, and the ranking of
// competing save containers for the platform's cloud-save conflict resolution.

#include <cstdint>
#include <string>
#include <vector>

class SaveHelper {
public:
    struct ProfileSave {
        double mfInappsValueSum = 0.0;
        uint64_t miExpTotal = 0;
        int32_t miConstructionsInAllVillagesCount = 0;
        int32_t miConstructionsInAllLandsCount = 0;
        int32_t miObstacleIndex = 0;
    };
    struct CaravanChallengesSave {
        int32_t miCaravanProgress = 0;
    };
    struct VillageDefinitionSave {
        std::vector<int32_t> mvBuildingsHistory;
    };
    struct VillageSceneSave {
        bool mbVillageLocked = false;
    };

    // `data` is a whole save archive of `length` bytes; null means the save store's own save
    // archive, whatever `length` says. Whatever cannot be read stays zero (empty, false).
    static ProfileSave loadProfileFromSaveFile(const uint8_t* data, int32_t length);
    static CaravanChallengesSave loadCaravanChallengesSaveFile(const uint8_t* data, int32_t length);
    static VillageDefinitionSave loadVillageDefinitionSaveFile(int32_t villageId, const uint8_t* data, int32_t length);
    static VillageSceneSave loadVillageSceneSaveFile(int32_t villageId, const uint8_t* data, int32_t length);

    /// The index of the save container to keep; -1 for an empty list. A container that cannot be
    /// read ranks as an empty save and never ends the program.
    static int getBestSaveIndex(const std::vector<std::string>& paths);
};
