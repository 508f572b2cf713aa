/*
 * Serves particle systems by file name from a map of templates keyed by hash. The first request
 * for a name resolves the path, reads the file and stores the template; later ones go straight to
 * the copy.
 */
#include "core/effects/VRNParticleGenerator.h"

#include "core/effects/VRNParticle.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

VRNParticleGenerator* VRNParticleGenerator::spInstance = nullptr;

VRNParticleGenerator* VRNParticleGenerator::GetInstance() {
    if (!spInstance) spInstance = new VRNParticleGenerator();
    return spInstance;
}

void VRNParticleGenerator::Cleanup() {
    // Does nothing harmful without an instance, and a later GetInstance starts again with an empty
    // cache.
    delete spInstance;
    spInstance = nullptr;
}

VRNParticleGenerator::~VRNParticleGenerator() {
    // Gives back the reference taken when the template was stored.
    for (auto& [key, particleTemplate] : mmTemplates) particleTemplate->release();
}

int32_t VRNParticleGenerator::getHashForFilename(const std::string& fileName) {
    uint32_t key = 2166136261u;
    for (char c : fileName) {
        // Sign extension makes bytes from 0x80 up flip the upper 24 bits too: 0xE9 enters as
        // 0xFFFFFFE9. ASCII names are unaffected.
        key ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
        key *= 16777619u;
    }
    return static_cast<int32_t>(key);
}

VRNParticle* VRNParticleGenerator::GetTemplate(const std::string& fileName) const {
    // Only looks up; it never loads a file.
    auto it = mmTemplates.find(getHashForFilename(fileName));
    return it == mmTemplates.end() ? nullptr : it->second;
}

VRNParticle* VRNParticleGenerator::GetParticleWithFile(const std::string& fileName) {
    const int32_t key = getHashForFilename(fileName);
    auto it = mmTemplates.find(key);
    if (it != mmTemplates.end()) return VRNParticle::particleWithTemplate(it->second);

    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    if (fullPath.empty()) {
        engine::log("VRNParticleGenerator", engine::LogLevel::Error, "particle file \"%s\" not found",
                    fileName.c_str());
        return nullptr;
    }
    // Nothing is cached on failure, so a later request reads the file again.
    VRNParticle* particleTemplate = VRNParticle::particleWithFile(fullPath);
    if (!particleTemplate) return nullptr;
    // The factory's reference is autoreleased, so the map needs its own to keep the template
    // alive.
    particleTemplate->retain();
    mmTemplates[key] = particleTemplate;
    return VRNParticle::particleWithTemplate(particleTemplate);
}

VRNParticle* VRNParticleGenerator::GenerateParticleFromTemplate(VRNParticle* particleTemplate) {
    return VRNParticle::particleWithTemplate(particleTemplate);
}
