// The village layout over arbitrary text: the village scene reads what it can into its slots and
// map layers, logs the rest, and never crashes; every building it placed stands on its map.

#include <filesystem>
#include <string>

#include "FuzzVillageSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"

namespace {

std::string gLayoutPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzvillage::setUp();
    // The fuzzed layout is found first; the rest of the village comes from the sample world.
    const std::string dir = fuzzsave::writableDir() + "layout/";
    std::filesystem::create_directories(dir + "Villages");
    gLayoutPath = dir + "Villages/fuzz.json";
    engine::FileUtils::getInstance()->addSearchPath(dir, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    fuzzsave::writeFile(gLayoutPath, data, size);
    CloudSaveManager::GetInstance()->deleteWholeSave();
    fuzzvillage::buildScene(
        [](VillageDefinition& village) { village.msDescriptionFile = "fuzz.json"; },
        [](VillageScene& scene) {
            for (const auto& [id, slot] : scene.GetSlotsByID())
                if (slot->HasBuilding() && slot->mpBuilding && slot->mpBuilding->getParent() != scene.GetMapSprite())
                    std::abort();
        });
    return 0;
}
