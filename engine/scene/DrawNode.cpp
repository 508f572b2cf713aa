/*
 * Shapes become coloured triangles in the node's own space, gathered in one list that goes to the
 * renderer as a single command per draw. Discs and segments are built as convex outlines and split
 * into fans, while polygon fills go through ear clipping because they may be concave. Colours are
 * premultiplied and rounded to bytes when a shape is added. The displayed opacity is applied
 * later, to a copy, so the stored list keeps its full strength.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Alpha is clamped before it scales the colour, and each product is clamped again before rounding:
// (1, 0.5, 0, 0.5) becomes the bytes 128, 64, 0, 128.
Color4B premultiplied(const Color4F& c) {
    const float a = clampf(c.a, 0.f, 1.f);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clampf(v, 0.f, 1.f) * 255.f)); };
    return {byte(c.r * a), byte(c.g * a), byte(c.b * a), byte(a)};
}

/// Points on a circle: enough that the chord never strays more than about a quarter pixel.
int circleSegments(float radius) {
    // With n points the chord's middle lies radius * (1 - cos(pi / n)) inside the circle; solving
    // that for 0.25 gives n. A radius of 100 gives 44.4, so 45 points. The inner max avoids a
    // division by zero and keeps the acos argument at 0 or above.
    const int n = static_cast<int>(std::ceil(kPi / std::acos(std::max(0.f, 1.f - 0.25f / std::max(radius, 0.25f)))));
    // Tiny dots still get 8 points, and from a radius of about 830 the cap of 128 decides instead
    // of the formula.
    return std::clamp(n, 8, 128);
}

// Shoelace sum, positive for a counter-clockwise outline: the unit square from the origin sums 0 +
// 1 + 1 + 0 and gives 1.
float signedArea(const std::vector<Vec2>& poly) {
    float area = 0.f;
    for (size_t i = 0; i < poly.size(); ++i) area += poly[i].cross(poly[(i + 1) % poly.size()]);
    return area * 0.5f;
}

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that touches a
// candidate ear blocks it.
bool pointInTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    const float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
    return d1 >= 0.f && d2 >= 0.f && d3 >= 0.f;
}

/// Ear clipping of a simple polygon given counter-clockwise: index triples.
std::vector<int> triangulate(const std::vector<Vec2>& poly) {
    // Indices of the corners not clipped yet, in outline order; the results always index the full
    // polygon.
    std::vector<int> left(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<int>(i);
    std::vector<int> out;
    size_t guard = 0;
    // Each pass clips one corner or leaves the loop. For a unit square the first pass emits (3, 0,
    // 1) and leaves 1, 2, 3 for the fan below.
    while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const int ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            const Vec2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
            if ((b - a).cross(c - b) <= 0.f) continue;  // reflex or flat corner
            bool empty = true;
            for (int j : left) {
                if (j == ia || j == ib || j == ic) continue;
                if (pointInTriangle(poly[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: what is left is filled as a fan
    }
    for (size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool DrawNode::init() { return Node::init(); }

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    for (const Vec2* p : {&a, &b, &c}) {
        Vertex v;
        v.position = *p;
        v.color = color;
        mTriangles.push_back(v);
    }
}

// An outline of n points gives n - 2 triangles, so a four-point band becomes (0, 1, 2) and (0, 2,
// 3); fewer than three points add nothing.
void DrawNode::addConvex(const std::vector<Vec2>& outline, const Color4B& color) {
    for (size_t i = 1; i + 1 < outline.size(); ++i) addTriangle(outline[0], outline[i], outline[i + 1], color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    // Written as a negation so that a NaN radius is rejected along with zero and negative ones.
    if (!(radius > 0.f)) return;
    const int n = circleSegments(radius);
    std::vector<Vec2> outline;
    outline.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float angle = 2.f * kPi * static_cast<float>(i) / static_cast<float>(n);
        outline.emplace_back(position.x + radius * std::cos(angle), position.y + radius * std::sin(angle));
    }
    addConvex(outline, premultiplied(color));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!(radius > 0.f)) return;
    const Vec2 along = to - from;
    // Coinciding ends have no direction to build the caps from, so the shape is a plain disc.
    if (along.lengthSquared() == 0.f) {
        drawDot(from, radius, color);
        return;
    }
    // A capsule is convex: one outline, so a translucent colour is blended once everywhere.
    const float direction = along.getAngle();
    const int half = std::max(4, circleSegments(radius) / 2);
    std::vector<Vec2> outline;
    outline.reserve(static_cast<size_t>(2 * (half + 1)));
    // Half circle around `to`, from 90 degrees right of the direction to 90 degrees left; the
    // second loop carries on around `from`, which closes the outline counter-clockwise. Radius 10
    // gives 7 steps, so 8 points per cap.
    for (int i = 0; i <= half; ++i) {
        const float angle = direction - kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(half);
        outline.emplace_back(to.x + radius * std::cos(angle), to.y + radius * std::sin(angle));
    }
    for (int i = 0; i <= half; ++i) {
        const float angle = direction + kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(half);
        outline.emplace_back(from.x + radius * std::cos(angle), from.y + radius * std::sin(angle));
    }
    addConvex(outline, premultiplied(color));
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) return;
    std::vector<Vec2> poly(vertices, vertices + count);
    // The ear test takes a right turn for a reflex corner, so a clockwise outline has to be turned
    // round first.
    if (signedArea(poly) < 0.f) std::reverse(poly.begin(), poly.end());
    const Color4B fill = premultiplied(fillColor);
    // A fill whose four bytes are all 0 adds no triangles, which leaves just the border.
    if (fill.a > 0 || fill.r > 0 || fill.g > 0 || fill.b > 0) {
        const std::vector<int> tris = triangulate(poly);
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            addTriangle(poly[static_cast<size_t>(tris[i])], poly[static_cast<size_t>(tris[i + 1])],
                        poly[static_cast<size_t>(tris[i + 2])], fill);
    }
    if (borderWidth > 0.f) {
        // Each edge as a band `borderWidth` to either side of it.
        const Color4B border = premultiplied(borderColor);
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            // The edge turned by 90 degrees and scaled to the border width: from (0, 0) to (10, 0)
            // with width 2 it is (0, 2), so the band spans y from -2 to 2.
            const Vec2 n = Vec2(-(b - a).y, (b - a).x).getNormalized() * borderWidth;
            if (n.lengthSquared() == 0.f) continue;
            addConvex({a - n, b - n, b + n, a + n}, border);
        }
    }
}

void DrawNode::drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) {
    drawPolygon(vertices, count, color, 0.f, color);
}

// The corners may be given in any order, since drawPolygon corrects the winding.
void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPolygon(corners, 4, color, 0.f, color);
}

void DrawNode::clear() { mTriangles.clear(); }

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform) {
    if (idleWithoutRenderer(renderer) || mTriangles.empty() || mDisplayedOpacity == 0) return;
    TrianglesCommand command;
    command.vertices = mTriangles.data();
    command.vertexCount = mTriangles.size();
    if (mDisplayedOpacity != 255) {
        // Scaling a copy keeps repeated draws from fading the stored colours further. The copy is
        // a member because the command merely points at the vertices.
        mScratch = mTriangles;
        const uint32_t o = mDisplayedOpacity;
        // Premultiplied colours need all four channels scaled: 200 at opacity 128 becomes 100.
        for (Vertex& v : mScratch) {
            v.color = Color4B(static_cast<uint8_t>(v.color.r * o / 255), static_cast<uint8_t>(v.color.g * o / 255),
                              static_cast<uint8_t>(v.color.b * o / 255), static_cast<uint8_t>(v.color.a * o / 255));
        }
        command.vertices = mScratch.data();
    }
    command.blend = mBlendFunc;
    command.globalZOrder = mGlobalZOrder;
    command.programState = mGLProgramState;
    command.transform = transform;
    renderer->drawTriangles(command);
}

}  // namespace engine
