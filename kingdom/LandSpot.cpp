#include "kingdom/LandSpot.h"

#include "engine/scene/Sprite.h"
#include "kingdom/LandMapEntry.h"

namespace {

// What a spot and a road share: the id, the picture at the bottom-left corner, the placement.
void ReadPictureEntry(engine::Node* node, const rapidjson::Value& entry, const char* idKey, int& id,
                      std::string& imageName, engine::Sprite*& image) {
    id = landentry::Int(entry, idKey);
    imageName = landentry::Text(entry, "imageName");
    landentry::ApplyTransformation(node, entry);
    node->setAnchorPoint(0.5f, 0.5f);
    node->setCascadeOpacityEnabled(true);
    image = engine::Sprite::createWithSpriteFrameName(imageName);
    if (!image) return;
    image->setAnchorPoint(0.f, 0.f);
    image->setPosition(0.f, 0.f);
    node->addChild(image);
}

}  // namespace

LandSpot* LandSpot::createWithJsonObject(const rapidjson::Value& entry) {
    auto* spot = new LandSpot();
    return engine::autoreleasedOrNull(spot, spot->initWithJsonObject(entry));
}

bool LandSpot::initWithJsonObject(const rapidjson::Value& entry) {
    if (!Node::init()) return false;
    loadFromJson(entry);
    return true;
}

void LandSpot::loadFromJson(const rapidjson::Value& entry) {
    ReadPictureEntry(this, entry, "id", id, msImageName, mpImage);
}

LandRoad* LandRoad::createWithJsonObject(const rapidjson::Value& entry) {
    auto* road = new LandRoad();
    return engine::autoreleasedOrNull(road, road->initWithJsonObject(entry));
}

bool LandRoad::initWithJsonObject(const rapidjson::Value& entry) {
    if (!Node::init()) return false;
    loadFromJson(entry);
    return true;
}

void LandRoad::loadFromJson(const rapidjson::Value& entry) {
    ReadPictureEntry(this, entry, "obstacleId", id, msImageName, mpImage);
}
