/*
 * Builds particle systems from a description file or by copying the settings of an existing
 * system, and ties emission to visibility. Both factories return autoreleased objects, so a caller
 * that keeps one must retain it or add it to a parent.
 */
#include "core/effects/VRNParticle.h"

VRNParticle* VRNParticle::particleWithFile(const std::string& fullPath) {
    auto* particle = new VRNParticle();
    if (particle->initWithFile(fullPath)) {
        particle->autorelease();
        return particle;
    }
    // Gives up the only reference, the one from construction, which destroys the system.
    particle->release();
    return nullptr;
}

VRNParticle* VRNParticle::particleWithTemplate(VRNParticle* particleTemplate) {
    auto* particle = new VRNParticle();
    particle->initWithCopy(particleTemplate);
    particle->autorelease();
    return particle;
}

bool VRNParticle::initWithCopy(VRNParticle* t) {
    // Room for the particles comes first, sized by the template's count; a null template also ends
    // here.
    if (!t || !initWithTotalParticles(t->getTotalParticles())) return false;

    setAngle(t->getAngle());
    setAngleVar(t->getAngleVar());
    setDuration(t->getDuration());
    setBlendFunc(t->getBlendFunc());
    setStartColor(t->getStartColor());
    setStartColorVar(t->getStartColorVar());
    setEndColor(t->getEndColor());
    setEndColorVar(t->getEndColorVar());
    setStartSize(t->getStartSize());
    setStartSizeVar(t->getStartSizeVar());
    setEndSize(t->getEndSize());
    setEndSizeVar(t->getEndSizeVar());
    setPosition(t->getPosition());
    setPosVar(t->getPosVar());
    setStartSpin(t->getStartSpin());
    setStartSpinVar(t->getStartSpinVar());
    setEndSpin(t->getEndSpin());
    setEndSpinVar(t->getEndSpinVar());

    setEmitterMode(t->getEmitterMode());
    // The two groups of settings belong to different emitter modes, so only the group of the
    // template's mode is copied, after the mode itself is set.
    if (t->getEmitterMode() == Mode::GRAVITY) {
        setGravity(t->getGravity());
        setSpeed(t->getSpeed());
        setSpeedVar(t->getSpeedVar());
        setTangentialAccel(t->getTangentialAccel());
        setTangentialAccelVar(t->getTangentialAccelVar());
        setRadialAccel(t->getRadialAccel());
        setRadialAccelVar(t->getRadialAccelVar());
        setRotationIsDir(t->getRotationIsDir());
    } else {
        setStartRadius(t->getStartRadius());
        setStartRadiusVar(t->getStartRadiusVar());
        setEndRadius(t->getEndRadius());
        setEndRadiusVar(t->getEndRadiusVar());
        setRotatePerSecond(t->getRotatePerSecond());
        setRotatePerSecondVar(t->getRotatePerSecondVar());
    }

    setLife(t->getLife());
    setLifeVar(t->getLifeVar());
    setPositionType(t->getPositionType());
    setEmissionRate(t->getEmissionRate());
    // A template without a texture or texture file leaves the new system's own value in place.
    if (t->getTexture()) setTexture(t->getTexture());
    if (!t->getTextureFile().empty()) setTextureFile(t->getTextureFile());
    return true;
}

void VRNParticle::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call must come first, because it updates the displayed opacity read next.
    ParticleSystemQuad::updateDisplayedOpacity(parentOpacity);
    const uint8_t now = getDisplayedOpacity();
    // Only crossings of zero act: for 255, 120, 0, 0, 80 the system stops at the first 0, ignores
    // the second and resets at 80.
    if (now == 0 && miLastDisplayedOpacity != 0)
        stopSystem();
    else if (now != 0 && miLastDisplayedOpacity == 0)
        resetSystem();
    miLastDisplayedOpacity = now;
}
