// The land layout over arbitrary text: the land layer reads what it can into its map objects,
// logs the rest, and never crashes; every recorded object sits in the map node.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/effects/VRNParticleGenerator.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"

namespace {

// Start-up builds a temporary directory, puts it first in the search path and fills it with an
// atlas for the fuzzed land. Each input then overwrites the single layout file named by this path,
// and a new LandLayer is created and checked. Pooled objects and the particle generator are
// cleared before the next input.
std::string gLayoutPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char base[] = "/tmp/sr2-fuzz-land-XXXXXX";
    const char* made = ::mkdtemp(base);
    if (!made) std::abort();
    // Static storage lets the exit handler use the path: atexit takes a plain function, so its
    // lambda cannot capture.
    static std::string dir = std::string(made) + "/";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    std::filesystem::create_directories(dir + "Land");
    gLayoutPath = dir + "Land/fuzz.json";
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({dir, std::string(SR2_SOURCE_DIR) + "/assets/"});
    files->setWritablePath(dir);
    // Setting SR2_FUZZ_LOG to exactly 1 keeps the log, which helps when replaying a single input.
    const char* keepLog = std::getenv("SR2_FUZZ_LOG");
    if (!keepLog || std::string(keepLog) != "1")
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    LocalisationManager::Create();
    // The fuzzed land draws the sample land's frames.
    std::filesystem::create_directories(dir + "Atlases");
    std::filesystem::copy_file(std::string(SR2_SOURCE_DIR) + "/assets/Atlases/land_01.plist",
                               dir + "Atlases/fuzz.plist");
    for (const char* atlas : {"Atlases/gui.plist", "Atlases/Animations_Village.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    FILE* file = std::fopen(gLayoutPath.c_str(), "wb");
    if (!file) std::abort();
    // An empty input skips the write but still leaves an empty file, since opening with wb has cut
    // off the previous layout.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    {
        static LandDefinition land(9, "fuzz", {}, {});
        engine::RefPtr<LandLayer> layer = LandLayer::create(nullptr, &land);
        for (const auto& [id, spot] : layer->mSpots)
            if (spot->getParent() != layer->mpMapNode) std::abort();
    }
    // The inner block has already dropped its reference to the layer; clearing the pool now keeps
    // objects from piling up from one input to the next.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    VRNParticleGenerator::Cleanup();
    return 0;
}
