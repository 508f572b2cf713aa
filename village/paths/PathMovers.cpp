/*
 * Turns path edges into timed curve moves and offers small helpers for random values, an
 * appearance bounce and starting an action part of the way through.
 */
#include "village/paths/PathMovers.h"

#include <cstdlib>

#include "core/actions/QuadraticBezierBy.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "village/paths/MapPath.h"

namespace movers {

// lrand48 yields 0 to 2147483647; the largest values round to 1 as a float, so the result can be
// exactly 1.
float RandomFraction() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }

long RandomValue() { return lrand48(); }

std::vector<engine::FiniteTimeAction*> EdgeMoves(const MapPath& path, int firstEdge, float speed) {
    std::vector<engine::FiniteTimeAction*> moves;
    // A negative first edge starts at 0, and one past the end gives an empty list.
    for (size_t i = static_cast<size_t>(firstEdge < 0 ? 0 : firstEdge); i < path.mvEdges.size(); ++i)
        moves.push_back(EdgeMove(path.mvEdges[i], speed));
    return moves;
}

engine::FiniteTimeAction* EdgeMove(const MapPathEdge& edge, float speed) {
    engine::BezierConfig config;
    config.endPosition = edge.mEndPoint;
    config.controlPoint_1 = edge.mControlPoint;
    config.controlPoint_2 = edge.mControlPoint;
    // 300 units at speed 60 take 5 seconds; speed must not be zero.
    return QuadraticBezierTo::create(edge.getLength() / speed, config);
}

void RunAppearanceBounce(engine::Node* node, float s) {
    if (!node) return;
    // Starts wide and flat, then settles in five steps of 0.1 seconds to exactly s.
    node->setScale(1.35f * s, 0.8f * s);
    const float steps[5][2] = {{0.9f, 1.2f}, {1.1f, 0.9f}, {0.95f, 1.05f}, {1.02f, 0.98f}, {1.f, 1.f}};
    std::vector<engine::FiniteTimeAction*> bounce;
    for (const auto& step : steps)
        bounce.push_back(engine::EaseSineInOut::create(engine::ScaleTo::create(0.1f, step[0] * s, step[1] * s)));
    node->runAction(engine::Sequence::create(bounce));
}

void Advance(engine::Action* action, float seconds) {
    if (!action) return;
    // The zero step lets an action that only starts its clock on the first step still receive the
    // full seconds from the second.
    action->step(0.f);
    action->step(seconds);
}

}  // namespace movers
