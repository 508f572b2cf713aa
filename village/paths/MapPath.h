#pragma once
// A route on a map as a chain of quadratic Bezier edges, in walking order: the village's walking
// paths, water streams and trade-port trails, and the kingdom's caravan roads. Plain data: it
// draws nothing and owns no engine objects. Map coordinates are those of the map node that holds
// the movers; a mover runs one quadratic-Bezier move per edge, the edge's length over its speed.
//
// JSON form: an array of edges, each an array whose first three point objects {"x", "y"} are the
// start, control and end point. XML form: below the element, the first child named "edge" and
// every following sibling are edges; inside one, the first child named "point" and its next two
// siblings are the points, with "x" and "y" attributes (a missing one reads as 0). An edge that
// does not hold three such points is skipped with a log line naming the path.

#include <rapidjson/document.h>

#include <vector>

#include "engine/base/Types.h"

namespace tinyxml2 {
class XMLElement;
}

struct MapPathEdge {
    /// The arc length of the curve.
    float getLength() const;

    /// Closes one edge list of a stream or trail lane; set by the lane reader, false otherwise.
    bool mbSegmentEnd = false;
    engine::Vec2 mStartPoint;
    engine::Vec2 mControlPoint;
    engine::Vec2 mEndPoint;
};

class MapPath {
public:
    MapPath(int index, bool opposite);
    /// Edges from a JSON array; any other value gives a path without edges.
    MapPath(const rapidjson::Value* edges, int index, bool opposite);
    MapPath(tinyxml2::XMLElement* element, int index, bool opposite);

    /// Appends every edge of the array, in order.
    void addEdges(const rapidjson::Value* edges);
    /// addEdges when the value is an array, else nothing.
    void loadFromJson(const rapidjson::Value* edges);
    /// Appends the XML edges below the element, in document order.
    void loadFromXml(tinyxml2::XMLElement* element);

    /// The path's id ("id" of its layout entry; -1 for the kingdom's roads).
    int miIndex;
    /// The reverse of a village path ("oppositePath").
    bool mbOpposite;
    std::vector<MapPathEdge> mvEdges;
};
