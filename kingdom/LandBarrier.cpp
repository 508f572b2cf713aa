/*
 * Turns one layout entry into a barrier node. The factory allocates it, the initialiser prepares
 * the base node, and the loader then reads the entry and adds the children, the picture first
 * because its size decides where the particles go and how large the node is.
 */
#include "kingdom/LandBarrier.h"

#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "kingdom/LandMapEntry.h"

LandBarrier* LandBarrier::createWithJsonObject(const rapidjson::Value& entry) {
    auto* barrier = new LandBarrier();
    return engine::autoreleasedOrNull(barrier, barrier->initWithJsonObject(entry));
}

bool LandBarrier::initWithJsonObject(const rapidjson::Value& entry) {
    if (!Node::init()) return false;
    loadFromJson(entry);
    return true;
}

void LandBarrier::loadFromJson(const rapidjson::Value& entry) {
    id = landentry::Int(entry, "id");
    msImageName = landentry::Text(entry, "imageName");
    landentry::ApplyTransformation(this, entry);
    setAnchorPoint(0.5f, 0.5f);
    setCascadeOpacityEnabled(true);
    mpImage = landentry::CreateImage(msImageName);
    // Without a picture this keeps its default value, which then sets both the particles' place
    // and the node's content size.
    engine::Size size;
    if (mpImage) {
        mpImage->setAnchorPoint(0.f, 0.f);
        mpImage->setPosition(0.f, 0.f);
        addChild(mpImage);
        size = mpImage->getContentSize();
    }
    mpParticle = VRNParticleGenerator::GetInstance()->GetParticleWithFile(kParticleFile);
    if (mpParticle) {
        mpParticle->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(mpParticle, 1);
    }
    setContentSize(size);
}
