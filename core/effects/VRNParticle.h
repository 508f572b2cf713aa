#pragma once
// The game's particle system: a quad system that can copy itself from a template and that
// stops and restarts with its displayed opacity.

#include <string>

#include "engine/scene/ParticleSystem.h"

class VRNParticle : public engine::ParticleSystemQuad {
public:
    /// A new autoreleased system read from the description file at `fullPath`, or null when the
    /// engine cannot initialise from it.
    static VRNParticle* particleWithFile(const std::string& fullPath);
    /// A new autoreleased system initialised by initWithCopy (empty when that fails).
    static VRNParticle* particleWithTemplate(VRNParticle* particleTemplate);

    /// Takes the template's emitter settings and texture; everything else keeps the defaults of
    /// a new system. False, leaving the system empty, when it cannot make room for the particles.
    bool initWithCopy(VRNParticle* particleTemplate);

    /// Displayed opacity reaching 0 stops emission; rising from 0 resets the system.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

protected:
    VRNParticle() = default;

private:
    uint8_t miLastDisplayedOpacity = 255;
};
