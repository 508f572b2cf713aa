/*
 * Turns layout entries into the picture nodes of spots and roads: each factory allocates an
 * object, runs the shared loader through its own init, and passes the object with init's result to
 * the engine's autorelease helper.
 */
#include "kingdom/LandSpot.h"

#include "engine/scene/Sprite.h"
#include "kingdom/LandMapEntry.h"

bool LandMapPicture::initWithJsonObject(const rapidjson::Value& entry, const char* idKey) {
    if (!Node::init()) return false;
    loadFromJson(entry, idKey);
    return true;
}

void LandMapPicture::loadFromJson(const rapidjson::Value& entry, const char* idKey) {
    id = landentry::Int(entry, idKey);
    msImageName = landentry::Text(entry, "imageName");
    landentry::ApplyTransformation(this, entry);
    setAnchorPoint(0.5f, 0.5f);
    setCascadeOpacityEnabled(true);
    mpImage = engine::Sprite::createWithSpriteFrameName(msImageName);
    // Without a sprite the node is kept: init still succeeds, so id and transformation are usable
    // while mpImage stays null.
    if (!mpImage) return;
    mpImage->setAnchorPoint(0.f, 0.f);
    mpImage->setPosition(0.f, 0.f);
    addChild(mpImage);
}

LandSpot* LandSpot::createWithJsonObject(const rapidjson::Value& entry) {
    auto* spot = new LandSpot();
    return engine::autoreleasedOrNull(spot, spot->initWithJsonObject(entry));
}

LandRoad* LandRoad::createWithJsonObject(const rapidjson::Value& entry) {
    auto* road = new LandRoad();
    return engine::autoreleasedOrNull(road, road->initWithJsonObject(entry));
}
