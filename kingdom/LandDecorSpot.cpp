/*
 * Reads a castle spot from its layout entry and derives the touch area from the spot's point.
 */
#include "kingdom/LandDecorSpot.h"

#include "kingdom/LandMapEntry.h"

const engine::Size LandDecorSpot::SIZE{100.f, 60.f};

LandDecorSpot* LandDecorSpot::createWithJsonObject(const rapidjson::Value& entry) {
    auto* spot = new LandDecorSpot();
    spot->id = landentry::Int(entry, "decorSpotId");
    spot->type = landentry::Int(entry, "decorSpotType");
    // Stands in for an absent transformation, so the reads below fall back to their defaults
    // instead of following a null pointer.
    static const rapidjson::Value kEmpty(rapidjson::kObjectType);
    const rapidjson::Value* transformation = landentry::Object(entry, "transformation");
    const rapidjson::Value& place = transformation ? *transformation : kEmpty;
    spot->depth = landentry::Int(place, "depth", 0);
    spot->position = {landentry::Number(place, "x"), landentry::Number(place, "y")};
    return spot;
}

engine::Rect LandDecorSpot::getTouchRect() const {
    // A point at (300, 200) gives x from 250 to 350 and y from 200 to 260.
    return {position.x - SIZE.width * 0.5f, position.y, SIZE.width, SIZE.height};
}
