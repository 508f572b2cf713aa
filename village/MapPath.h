#pragma once
// A route on a map: a chain of quadratic Bezier edges in walking order, read from a layout's JSON
// edge list (an array of edges, each an array of three points {"x", "y"}: start, control, end).
// Plain data: it draws nothing; its owner (a scene or the land layer) deletes it.

#include <rapidjson/document.h>

#include <vector>

#include "engine/base/Types.h"

struct MapPathEdge {
    bool mbSegmentEnd = false;
    engine::Vec2 mStartPoint;
    engine::Vec2 mControlPoint;
    engine::Vec2 mEndPoint;

    float getLength() const;
};

class MapPath {
public:
    MapPath(int index, bool opposite) : miIndex(index), mbOpposite(opposite) {}
    /// A value that is not an array gives a path without edges.
    MapPath(const rapidjson::Value* edges, int index, bool opposite);

    /// Appends every edge of the array, in order.
    void addEdges(const rapidjson::Value* edges);
    /// addEdges when the value is an array, else nothing.
    void loadFromJson(const rapidjson::Value* edges);

    int miIndex;
    bool mbOpposite;
    std::vector<MapPathEdge> mvEdges;
};
