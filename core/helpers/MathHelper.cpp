/*
 * Plain arithmetic on points, curves and rectangles, plus a few operations that read or move scene
 * nodes; no state is kept between calls. The curve code works in layers: the nearest-point search
 * turns its question into a cubic, solves it, and measures each candidate with the point
 * evaluator. Smooth paths run the other way, from knots through a tridiagonal solve, done
 * separately for x and y, to control points and then to two move configs. Longer formulas run in
 * double and narrow to float at the end.
 */
#include "core/helpers/MathHelper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

using engine::Vec2;

namespace {

// An absolute tolerance, not scaled to the input: SolveCubic uses it both for leading coefficients
// and for discriminants, so a coefficient of 0.00005 counts as zero.
constexpr double kEpsilon = 0.0001;

// The cube root with the sign kept.
double signedCbrt(double x) { return x < 0.0 ? -std::cbrt(-x) : std::cbrt(x); }

}  // namespace

Vec2 MathHelper::multiply(const Vec2& v, const Vec2& w) { return Vec2(v.x * w.x, v.y * w.y); }

float MathHelper::sign(float x) { return std::signbit(x) ? -1.f : 1.f; }

float MathHelper::sign(const Vec2& p1, const Vec2& p2, const Vec2& p3) {
    return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
}

// Each term tells on which side of one edge p lies, so equal signs mean inside for either winding.
// With a (0,0), b (4,0), c (0,4) and p (1,1) the terms are 8, 4 and 4.
bool MathHelper::PointInTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    bool b1 = sign(p, b, c) < 0.f;
    bool b2 = sign(p, a, b) < 0.f;
    bool b3 = sign(p, c, a) < 0.f;
    return b1 == b2 && b2 == b3;
}

// t is not clamped: Lerp(10, 20, 1.5) gives 25.
float MathHelper::Lerp(float a, float b, float t) { return (b - a) * t + a; }

// The sum is made in double because in float the largest value below 0.5 plus 0.5 would round up
// to 1.
float MathHelper::round(float x) { return static_cast<float>(std::floor(static_cast<double>(x) + 0.5)); }

// 1.25 with 1 digit becomes 12.5, then 13, then 1.3. Negative digits round to tens or hundreds:
// 1234 with -2 gives 1200.
float MathHelper::roundToPrecision(float x, int digits) {
    double scale = std::pow(10.0, digits);
    double scaled = x * scale;
    scaled += scaled >= 0.0 ? 0.5 : -0.5;
    // Truncated in double rather than through an int, so that large values do not overflow.
    return static_cast<float>(std::trunc(scaled) * std::pow(10.0, -digits));
}

// first 2, step 3, n 4: 8 + 3 * 4 * 3 / 2 = 26, which is 2 + 5 + 8 + 11.
float MathHelper::GetSumOfArythmeticSequence(float first, float step, float n) {
    return first * n + (n - 1.f) * n * step / 2.f;
}

float MathHelper::quadraticbezierat(float a, float b, float c, float t) {
    float u = 1.f - t;
    return u * u * a + 2.f * u * t * b + t * t * c;
}

Vec2 MathHelper::GetBezierPoint(const Vec2& p0, const Vec2& p1, const Vec2& p2, float t) {
    return Vec2(quadraticbezierat(p0.x, p1.x, p2.x, t), quadraticbezierat(p0.y, p1.y, p2.y, t));
}

float MathHelper::BezierLength(const Vec2& p0, const Vec2& p1, const Vec2& p2) {
    Vec2 a = p0 - p1 * 2.f + p2;
    Vec2 b = p1 * 2.f - p0 * 2.f;
    float straight = 2.f * (p2 - p1).length();
    // With a zero the control point is the midpoint of the ends, so twice its distance to p2 is
    // the whole length. The closed form would divide by zero here.
    if (a.x == 0.f && a.y == 0.f) return straight;

    // The curve's derivative is 2at + b, so its squared speed is At² + Bt + C. S and C2 are twice
    // the speed at t = 1 and t = 0.
    double A = 4.0 * a.dot(a);
    double B = 4.0 * a.dot(b);
    double C = b.dot(b);
    double S = 2.0 * std::sqrt(A + B + C);
    double A2 = std::sqrt(A);
    double A32 = 2.0 * A * A2;
    double C2 = 2.0 * std::sqrt(C);
    // A tiny but nonzero a can underflow to 0 when squared, so the divisor is tested again.
    if (A2 == 0.0) return straight;
    double BA = B / A2;
    if (BA + C2 == 0.0) return straight;
    double length =
        (A32 * S + A2 * B * (S - C2) + (4.0 * C * A - B * B) * std::log((2.0 * A2 + BA + S) / (BA + C2))) / (4.0 * A32);
    return static_cast<float>(length);
}

float MathHelper::ClosestPointOnBezier(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& point) {
    Vec2 a = p1 - p0;
    Vec2 b = p2 - p1 * 2.f + p0;
    Vec2 d = p0 - point;
    // The curve minus the point is d + 2at + bt². Its dot product with a + bt, half the
    // derivative, is zero where the distance is stationary, which gives this cubic.
    CubicRoots roots = SolveCubic(b.dot(b), 3.f * a.dot(b), 2.f * a.dot(a) + b.dot(d), a.dot(d));

    bool found = false;
    float bestT = 0.f;
    float bestDistance = 0.f;
    for (int i = 0; i < roots.count; ++i) {
        float t = roots.roots[i];
        // The solver knows nothing of the curve's range, and roots outside 0 to 1 lie on its
        // extension.
        if (t < 0.f || t > 1.f) continue;
        float distance = GetBezierPoint(p0, p1, p2, t).distance(point);
        if (!found || distance < bestDistance) {
            found = true;
            bestT = t;
            bestDistance = distance;
        }
    }
    // The nearest point can be an end where the derivative is not zero, so both ends compete with
    // the best root. When the ends tie and no root is nearer, the result is 1.
    float toStart = p0.distance(point);
    float toEnd = p2.distance(point);
    if (found && bestDistance < toStart && bestDistance < toEnd) return bestT;
    return toStart < toEnd ? 0.f : 1.f;
}

CubicRoots MathHelper::SolveCubic(float a, float b, float c, float d) {
    CubicRoots result;
    // There is no bounds check: a branch may add at most three roots, the size of the array.
    auto add = [&result](double root) { result.roots[result.count++] = static_cast<float>(root); };

    if (std::fabs(a) > kEpsilon) {
        double bb = static_cast<double>(b) / a;
        double cc = static_cast<double>(c) / a;
        double dd = static_cast<double>(d) / a;
        // Substituting t = s - bb/3 removes the squared term and leaves s³ + ps + q = 0; shift
        // turns each s back into t. The sign of D then tells how many real roots there are.
        double p = cc - bb * bb / 3.0;
        double q = dd + bb * (2.0 * bb * bb - 9.0 * cc) / 27.0;
        double D = 4.0 * p * p * p / 27.0 + q * q;
        double shift = -bb / 3.0;
        if (D > kEpsilon) {
            double root = std::sqrt(D);
            add(shift + signedCbrt((root - q) / 2.0) + signedCbrt((-q - root) / 2.0));
        } else if (D < -kEpsilon) {
            // D below zero forces p below zero, so both square roots are real. For t³ - 6t² + 11t
            // - 6, p is -1, q is 0 and shift is 2, giving 3, 1, 2: the roots come unsorted.
            double r = std::sqrt(-p / 3.0);
            // Rounding can push the cosine a hair past 1; clamped, the three roots stay real.
            double cosine = std::clamp(-q / 2.0 * std::sqrt(-27.0 / (p * p * p)), -1.0, 1.0);
            double phi = std::acos(cosine) / 3.0;
            add(shift + 2.0 * r * std::cos(phi));
            add(shift + 2.0 * r * std::cos(phi + 2.0 * std::numbers::pi / 3.0));
            add(shift + 2.0 * r * std::cos(phi + 4.0 * std::numbers::pi / 3.0));
        } else {
            // A repeated root is listed once: t³ - 3t + 2 has u = -1 and gives -2 and 1. A triple
            // root has u = 0 and appears twice.
            double u = signedCbrt(-q / 2.0);
            add(shift + 2.0 * u);
            add(shift - u);
        }
    } else if (std::fabs(b) <= kEpsilon) {
        // With c negligible too the equation is constant and no root is reported, even if d is 0.
        if (std::fabs(c) > kEpsilon) add(-static_cast<double>(d) / c);
    } else {
        double E = static_cast<double>(c) * c - 4.0 * static_cast<double>(b) * d;
        if (E > kEpsilon) {
            double root = std::sqrt(E);
            add((-c - root) / (2.0 * b));
            add((root - c) / (2.0 * b));
        } else if (E > -kEpsilon) {
            add(-static_cast<double>(c) / (2.0 * b));
        }
    }
    return result;
}

// Forward elimination, then back substitution, for a matrix with 1 beside the diagonal and 2, 4,
// ..., 4, 3.5 on it. For rhs {2, 5} the forward pass gives 1 and 4/3, and the backward pass turns
// the 1 into 1/3. A bad n gives an empty list.
std::vector<double> MathHelper::GetFirstControlPoints(const std::vector<double>& rhs, int n) {
    if (n <= 0 || static_cast<size_t>(n) > rhs.size()) return {};
    std::vector<double> x(n);
    std::vector<double> tmp(n);
    double divisor = 2.0;
    x[0] = rhs[0] / divisor;
    for (int i = 1; i < n; ++i) {
        tmp[i] = 1.0 / divisor;
        divisor = (i < n - 1 ? 4.0 : 3.5) - tmp[i];
        x[i] = (rhs[i] - x[i - 1]) / divisor;
    }
    for (int i = n - 1; i >= 1; --i) x[i - 1] -= tmp[i] * x[i];
    return x;
}

bool MathHelper::GetCurveControlPoints(const Vec2* knots, int count, std::vector<Vec2>& first,
                                       std::vector<Vec2>& second) {
    first.clear();
    second.clear();
    if (!knots || count < 2) {
        engine::log("MathHelper", engine::LogLevel::Warning,
                    "MathHelper::GetCurveControlPoints needs two knots or more, got %d", knots ? count : 0);
        return false;
    }
    int n = count - 1;
    first.resize(n);
    second.resize(n);
    // One segment is a straight line with its controls at one and two thirds. It must leave here,
    // since the first and last rows below would share rhs[0].
    if (n == 1) {
        first[0] = (knots[0] * 2.f + knots[1]) / 3.f;
        second[0] = first[0] * 2.f - knots[0];
        return true;
    }

    std::vector<double> rhs(n);
    auto solve = [&](auto coordinate) {
        rhs[0] = coordinate(knots[0]) + 2.0 * coordinate(knots[1]);
        for (int i = 1; i < n - 1; ++i) rhs[i] = 4.0 * coordinate(knots[i]) + 2.0 * coordinate(knots[i + 1]);
        rhs[n - 1] = (8.0 * coordinate(knots[n - 1]) + coordinate(knots[n])) / 2.0;
        return GetFirstControlPoints(rhs, n);
    };
    // Both passes overwrite the same rhs, which works because each returns its own solution
    // vector.
    std::vector<double> xs = solve([](const Vec2& p) { return static_cast<double>(p.x); });
    std::vector<double> ys = solve([](const Vec2& p) { return static_cast<double>(p.y); });
    for (int i = 0; i < n; ++i) first[i] = Vec2(static_cast<float>(xs[i]), static_cast<float>(ys[i]));
    // Mirroring the next segment's first control about the shared knot keeps the direction and
    // speed continuous there. Knots 0, 1, 2 have firsts 1/3 and 4/3, so this second is 2/3.
    for (int i = 0; i < n - 1; ++i) second[i] = knots[i + 1] * 2.f - first[i + 1];
    second[n - 1] = (knots[n] + first[n - 1]) / 2.f;
    return true;
}

void MathHelper::GetBezierConfigsForMoveThroughPoint(const Vec2& start, const Vec2& middle, const Vec2& end,
                                                     engine::BezierConfig& config1, engine::BezierConfig& config2) {
    const Vec2 knots[] = {start, middle, end};
    std::vector<Vec2> first, second;
    // Three knots make exactly two segments, so indices 0 and 1 below exist.
    GetCurveControlPoints(knots, 3, first, second);
    config1.endPosition = middle;
    config1.controlPoint_1 = first[0];
    config1.controlPoint_2 = second[0];
    config2.endPosition = end;
    config2.controlPoint_1 = first[1];
    config2.controlPoint_2 = second[1];
}

int32_t MathHelper::getHashCodeByString(const char* text) {
    uint32_t hash = 0;
    if (!text) return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // Unsigned arithmetic wraps by definition; the signed type appears only in the result. "a"
        // and "A" both give 65.
        hash *= 16777619u;
        unsigned char byte = *p;
        if (byte >= 'a' && byte <= 'z') byte = static_cast<unsigned char>(byte - 'a' + 'A');
        hash ^= byte;
    }
    return static_cast<int32_t>(hash);
}

void MathHelper::reanchorWithoutRepositioning(engine::Node* node, const Vec2& anchor) {
    if (!node) return;
    // Must be computed before the anchor changes. For a 100 by 50 node going from (0,0) to
    // (0.5,0.5) the shift is (50,25).
    Vec2 shift = multiply(anchor - node->getAnchorPoint(), Vec2(node->getContentSize()));
    node->setAnchorPoint(anchor);
    node->setPosition(node->getPosition() + shift);
}

void MathHelper::ConvertRectToGlobalCoordinates(engine::Node* node, engine::Rect& rect) {
    engine::Node* parent = node ? node->getParent() : nullptr;
    if (!parent) return;
    rect.origin = parent->convertToWorldSpace(rect.origin);
    rect.size.width *= parent->getScaleX();
    rect.size.height *= parent->getScaleY();
}

Vec2 MathHelper::GetCorrectionVectorForRect(const engine::Rect& inner, const engine::Rect& outer) {
    // Inner 0 to 10 in outer 2 to 20 gives 2; inner 15 to 25 gives -5; a contained span gives 0.
    auto axis = [](float innerStart, float innerEnd, float outerStart, float outerEnd) {
        if (outerStart - innerStart > 0.f) return outerStart - innerStart;
        float overshoot = outerEnd - innerEnd;
        return overshoot < 0.f ? overshoot : 0.f;
    };
    return Vec2(axis(inner.getMinX(), inner.getMaxX(), outer.getMinX(), outer.getMaxX()),
                axis(inner.getMinY(), inner.getMaxY(), outer.getMinY(), outer.getMaxY()));
}

Vec2 MathHelper::GetGlobalNodePosition(engine::Node* node) {
    if (!node) return Vec2::ZERO;
    engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}
