#pragma once
// The particle template cache: each description file is read once into a template that is never
// shown, and every request gets a fresh copy of it.

#include <cstdint>
#include <map>
#include <string>

class VRNParticle;

class VRNParticleGenerator {
public:
    /// The cache, created empty on first use.
    static VRNParticleGenerator* GetInstance();
    /// Releases every template and destroys the cache.
    static void Cleanup();

    /// A new autoreleased copy of the template for `fileName` (relative to the search paths, as
    /// "Particles/coin_particle.plist"), or null when the file cannot be read as a description.
    VRNParticle* GetParticleWithFile(const std::string& fileName);
    /// A new copy of `particleTemplate`.
    VRNParticle* GenerateParticleFromTemplate(VRNParticle* particleTemplate);

    /// The cache key of a file name as the caller spelled it (32-bit FNV-1a over its bytes,
    /// each taken as a signed char).
    static int32_t getHashForFilename(const std::string& fileName);

    size_t GetTemplateCount() const { return mmTemplates.size(); }
    /// The cached template under the key of `fileName`, or null.
    VRNParticle* GetTemplate(const std::string& fileName) const;

private:
    VRNParticleGenerator() = default;
    ~VRNParticleGenerator();
    VRNParticleGenerator(const VRNParticleGenerator&) = delete;
    VRNParticleGenerator& operator=(const VRNParticleGenerator&) = delete;

    static VRNParticleGenerator* spInstance;
    std::map<int32_t, VRNParticle*> mmTemplates;
};
