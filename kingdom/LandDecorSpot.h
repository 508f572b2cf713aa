#pragma once
// A place of the castle on the kingdom map where a castle entity can be built: its id, its type
// (1 is the main castle building's place), the z-order a decoration built there takes, and its
// point, the middle of the bottom edge of the area that answers touches.

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class LandDecorSpot : public engine::Ref {
public:
    static const engine::Size SIZE;

    /// From a "decors" entry: "decorSpotId", "decorSpotType" and the "transformation"'s "x", "y"
    /// and "depth"; wrongly typed ids read -1.
    static LandDecorSpot* createWithJsonObject(const rapidjson::Value& entry);

    /// SIZE with the point at the middle of its bottom edge.
    engine::Rect getTouchRect() const;

    int id = -1;
    int type = -1;
    int depth = 0;
    engine::Vec2 position;
};
