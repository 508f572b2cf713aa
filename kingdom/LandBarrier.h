#pragma once
// The barrier that closes a spot of the kingdom map until it is passed: a picture (a sprite frame,
// or an animation when its name contains ".sam") at its bottom-left corner with the barrier's
// particles over its centre. Anchored at its centre, its size the picture's, opacity cascading.

#include <rapidjson/document.h>

#include <string>

#include "engine/scene/Node.h"

class VRNParticle;

class LandBarrier : public engine::Node {
public:
    static constexpr const char* kParticleFile = "Particles/land_barrier_01.plist";

    static LandBarrier* createWithJsonObject(const rapidjson::Value& entry);
    bool initWithJsonObject(const rapidjson::Value& entry);
    void loadFromJson(const rapidjson::Value& entry);

    int id = -1;
    std::string msImageName;
    engine::Node* mpImage = nullptr;
    VRNParticle* mpParticle = nullptr;

protected:
    LandBarrier() = default;
};
