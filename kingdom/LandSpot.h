#pragma once
// Two plain map objects of a land layout: a village spot and a road that opens between spots. Each
// is a node anchored at its centre, with its picture (a sprite frame) at its bottom-left corner,
// opacity cascading to it. A spot is known by its spot id, a road by its caravan obstacle id; an id
// that is not an integer in the layout leaves -1.

#include <rapidjson/document.h>

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

/// What a spot and a road share; only the member naming the id differs.
class LandMapPicture : public engine::Node {
public:
    int id = -1;
    std::string msImageName;
    engine::Sprite* mpImage = nullptr;

protected:
    LandMapPicture() = default;
    bool initWithJsonObject(const rapidjson::Value& entry, const char* idKey);
    void loadFromJson(const rapidjson::Value& entry, const char* idKey);
};

class LandSpot : public LandMapPicture {
public:
    static LandSpot* createWithJsonObject(const rapidjson::Value& entry);
    bool initWithJsonObject(const rapidjson::Value& entry) { return LandMapPicture::initWithJsonObject(entry, "id"); }

protected:
    LandSpot() = default;
};

class LandRoad : public LandMapPicture {
public:
    static LandRoad* createWithJsonObject(const rapidjson::Value& entry);
    bool initWithJsonObject(const rapidjson::Value& entry) {
        return LandMapPicture::initWithJsonObject(entry, "obstacleId");
    }

protected:
    LandRoad() = default;
};
