/*
 * Reads JSON edge lists into Bezier edges, appending in list order. An edge is added only once all
 * its three points have been read, so a malformed one leaves no partial entry in mvEdges.
 */
#include "village/MapPath.h"

#include <algorithm>
#include <cfloat>

#include "core/helpers/MathHelper.h"

namespace {

bool ReadPoint(const rapidjson::Value& point, engine::Vec2& out) {
    if (!point.IsObject()) return false;
    auto x = point.FindMember("x");
    auto y = point.FindMember("y");
    if (x == point.MemberEnd() || y == point.MemberEnd() || !x->value.IsNumber() || !y->value.IsNumber()) return false;
    // Converting a double beyond float's range is undefined, so values are clamped first: 1e300
    // becomes FLT_MAX.
    auto narrow = [](double v) {
        return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    };
    // Written only after both coordinates pass, so a failed read leaves the output untouched.
    out = {narrow(x->value.GetDouble()), narrow(y->value.GetDouble())};
    return true;
}

}  // namespace

float MapPathEdge::getLength() const { return MathHelper::BezierLength(mStartPoint, mControlPoint, mEndPoint); }

MapPath::MapPath(const rapidjson::Value* edges, int index, bool opposite) : miIndex(index), mbOpposite(opposite) {
    loadFromJson(edges);
}

void MapPath::addEdges(const rapidjson::Value* edges) {
    if (!edges || !edges->IsArray()) return;
    for (const rapidjson::Value& edge : edges->GetArray()) {
        // Movers index edges directly: an edge without three readable points is left out.
        if (!edge.IsArray() || edge.Size() < 3) continue;
        MapPathEdge read;
        if (!ReadPoint(edge[0], read.mStartPoint) || !ReadPoint(edge[1], read.mControlPoint) ||
            !ReadPoint(edge[2], read.mEndPoint))
            continue;
        mvEdges.push_back(read);
    }
}

void MapPath::loadFromJson(const rapidjson::Value* edges) {
    if (edges && edges->IsArray()) addEdges(edges);
}
