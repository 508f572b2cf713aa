#pragma once
// Stateless geometry and number helpers: points, rectangles and nodes, quadratic and cubic Bezier
// curves for the map paths, rounding and the case-blind name hash.

#include <cstdint>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}

/// Real roots of a cubic: `count` of them (0 to 3) in `roots`; slots beyond the count hold 0.
struct CubicRoots {
    int count = 0;
    float roots[3] = {0.f, 0.f, 0.f};
};

class MathHelper {
public:
    static engine::Vec2 multiply(const engine::Vec2& v, const engine::Vec2& w);
    /// -1 for negative numbers and negative zero, else 1.
    static float sign(float x);
    /// The signed area term (p1.x - p3.x)(p2.y - p3.y) - (p2.x - p3.x)(p1.y - p3.y).
    static float sign(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3);
    /// A point on an edge counts as inside when the other two terms are not negative.
    static bool PointInTriangle(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b,
                                const engine::Vec2& c);
    static float Lerp(float a, float b, float t);
    /// floor(x + 0.5): halves go up, so -2.5 gives -2.
    static float round(float x);
    /// Halves away from zero: -2.5 with 0 digits gives -3.
    static float roundToPrecision(float x, int digits);
    static float GetSumOfArythmeticSequence(float first, float step, float n);

    /// One coordinate of a quadratic Bezier.
    static float quadraticbezierat(float a, float b, float c, float t);
    /// The point at t of the quadratic Bezier from p0 to p2 with control point p1.
    static engine::Vec2 GetBezierPoint(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2, float t);
    /// Arc length of the quadratic Bezier, in closed form.
    static float BezierLength(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2);
    /// The parameter (0 to 1) of the curve point nearest to `point`.
    static float ClosestPointOnBezier(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2,
                                      const engine::Vec2& point);
    /// Real roots of a t^3 + b t^2 + c t + d = 0; degenerate leading terms fall back to the
    /// quadratic and linear cases.
    static CubicRoots SolveCubic(float a, float b, float c, float d);

    /// One coordinate of the smooth-curve method's tridiagonal system: n values solved from rhs.
    static std::vector<double> GetFirstControlPoints(const std::vector<double>& rhs, int n);
    /// For `count` knots, the first and second control points of the count - 1 cubic segments of
    /// a smooth curve through them. Fewer than two knots make no curve: both lists are left empty
    /// and false is returned.
    static bool GetCurveControlPoints(const engine::Vec2* knots, int count, std::vector<engine::Vec2>& first,
                                      std::vector<engine::Vec2>& second);

    /// Two cubic Bezier moves, run one after the other, for a smooth path from start through
    /// middle to end: the first ends at middle, the second at end.
    static void GetBezierConfigsForMoveThroughPoint(const engine::Vec2& start, const engine::Vec2& middle,
                                                    const engine::Vec2& end, engine::BezierConfig& config1,
                                                    engine::BezierConfig& config2);

    /// A 32-bit hash of a C string that ignores the case of ASCII letters; 0 for empty or null.
    static int32_t getHashCodeByString(const char* text);

    /// Changes the anchor and moves the position so that an unscaled, unrotated node stays put.
    static void reanchorWithoutRepositioning(engine::Node* node, const engine::Vec2& anchor);
    /// In place: the origin, given in the node's parent's space, becomes world coordinates; the size
    /// is multiplied by the parent's own scale (not the accumulated one).
    static void ConvertRectToGlobalCoordinates(engine::Node* node, engine::Rect& rect);
    /// The offset that moves `inner` back inside `outer`; the start side wins when inner is larger.
    static engine::Vec2 GetCorrectionVectorForRect(const engine::Rect& inner, const engine::Rect& outer);
    /// The node's position in world coordinates, through its parent.
    static engine::Vec2 GetGlobalNodePosition(engine::Node* node);
};
