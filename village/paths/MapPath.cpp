/*
 * Builds a path's edge list from JSON or XML layout data. Both readers append to mvEdges in source
 * order and skip an incomplete edge with a log line instead of failing, so the edges that remain
 * need not join up. Loading twice adds to the list; it does not replace it.
 */
#include "village/paths/MapPath.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cfloat>

#include "core/helpers/MathHelper.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "MapPath";

// Far-away layout numbers stay in the float range.
float Narrow(double v) {
    // Converting a double beyond the float range is undefined in C++, so 1e300 becomes FLT_MAX
    // before the cast.
    return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

bool ReadJsonPoint(const rapidjson::Value& point, engine::Vec2& out) {
    if (!point.IsObject()) return false;
    auto x = point.FindMember("x");
    auto y = point.FindMember("y");
    if (x == point.MemberEnd() || y == point.MemberEnd() || !x->value.IsNumber() || !y->value.IsNumber()) return false;
    // Written only once both coordinates have proved numeric, so a refused point leaves out
    // unchanged.
    out = engine::Vec2(Narrow(x->value.GetDouble()), Narrow(y->value.GetDouble()));
    return true;
}

engine::Vec2 ReadXmlPoint(const tinyxml2::XMLElement* point) {
    return engine::Vec2(Narrow(point->DoubleAttribute("x", 0.0)), Narrow(point->DoubleAttribute("y", 0.0)));
}

}  // namespace

float MapPathEdge::getLength() const { return MathHelper::BezierLength(mStartPoint, mControlPoint, mEndPoint); }

MapPath::MapPath(int index, bool opposite) : miIndex(index), mbOpposite(opposite) {}

// The delegated constructor runs first, so miIndex is already set when the loader logs it.
MapPath::MapPath(const rapidjson::Value* edges, int index, bool opposite) : MapPath(index, opposite) {
    loadFromJson(edges);
}

MapPath::MapPath(tinyxml2::XMLElement* element, int index, bool opposite) : MapPath(index, opposite) {
    loadFromXml(element);
}

void MapPath::addEdges(const rapidjson::Value* edges) {
    if (!edges || !edges->IsArray()) return;
    for (rapidjson::SizeType i = 0; i < edges->Size(); ++i) {
        const rapidjson::Value& points = (*edges)[i];
        MapPathEdge edge;
        // The size test comes before the indexing and stops the chain when it fails. Points after
        // the third are ignored, and a half-read edge is dropped with the local variable.
        const bool complete = points.IsArray() && points.Size() >= 3 && ReadJsonPoint(points[0], edge.mStartPoint) &&
                              ReadJsonPoint(points[1], edge.mControlPoint) && ReadJsonPoint(points[2], edge.mEndPoint);
        if (!complete) {
            ENGINE_ERROR(kTag,
                         "path %d: edge %u does not hold three points with numeric \"x\" and \"y\"; it is skipped",
                         miIndex, static_cast<unsigned>(i));
            continue;
        }
        mvEdges.push_back(edge);
    }
}

void MapPath::loadFromJson(const rapidjson::Value* edges) {
    if (edges && edges->IsArray()) addEdges(edges);
}

void MapPath::loadFromXml(tinyxml2::XMLElement* element) {
    if (!element) return;
    unsigned count = 0;
    // The counter also advances past skipped edges, so the logged number is the position in the
    // document, not in mvEdges.
    for (const tinyxml2::XMLElement* edgeElement = element->FirstChildElement("edge"); edgeElement;
         edgeElement = edgeElement->NextSiblingElement(), ++count) {
        const tinyxml2::XMLElement* start = edgeElement->FirstChildElement("point");
        const tinyxml2::XMLElement* control = start ? start->NextSiblingElement() : nullptr;
        const tinyxml2::XMLElement* end = control ? control->NextSiblingElement() : nullptr;
        // A missing start or control point leaves end null too, so this one test covers all three.
        if (!end) {
            ENGINE_ERROR(kTag, "path %d: XML edge %u does not hold three points; it is skipped", miIndex, count);
            continue;
        }
        MapPathEdge edge;
        edge.mStartPoint = ReadXmlPoint(start);
        edge.mControlPoint = ReadXmlPoint(control);
        edge.mEndPoint = ReadXmlPoint(end);
        mvEdges.push_back(edge);
    }
}
