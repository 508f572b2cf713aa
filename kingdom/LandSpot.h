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

class LandSpot : public engine::Node {
public:
    static LandSpot* createWithJsonObject(const rapidjson::Value& entry);
    bool initWithJsonObject(const rapidjson::Value& entry);
    void loadFromJson(const rapidjson::Value& entry);

    int id = -1;
    std::string msImageName;
    engine::Sprite* mpImage = nullptr;

protected:
    LandSpot() = default;
};

class LandRoad : public engine::Node {
public:
    static LandRoad* createWithJsonObject(const rapidjson::Value& entry);
    bool initWithJsonObject(const rapidjson::Value& entry);
    void loadFromJson(const rapidjson::Value& entry);

    int id = -1;
    std::string msImageName;
    engine::Sprite* mpImage = nullptr;

protected:
    LandRoad() = default;
};
