/*
 * Cuts the visible part of a sprite's quad into triangles. buildShape has the sprite fill a
 * QuadCommand, takes three of its corners as a frame, and interpolates position and texture
 * coordinates for points worked out in the unit square; draw submits the result with the sprite's
 * texture and blend. The setters clamp their input, so the geometry can rely on percentage,
 * midpoint and change rate being in range. The sprite is retained but not added as a child: it
 * only supplies the quad, which is placed by the timer's transform.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float clamp01(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }  // NaN -> 0

/// Where the ray from `c` in direction `d` leaves the unit square.
Vec2 exitPoint(const Vec2& c, const Vec2& d) {
    // Each edge the direction faces is reached at t = (edge - c) / d, and the smallest t is the
    // first one hit. From (0.5, 0.5) towards (1, 0) only x = 1 counts: t = 0.5, exit (1, 0.5).
    // Components within 1e-7 of zero are skipped to avoid dividing by them.
    float t = 1e9f;
    if (d.x > 1e-7f) t = std::min(t, (1.f - c.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1.f - c.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -c.y / d.y);
    return Vec2(clamp01(c.x + d.x * t), clamp01(c.y + d.y * t));
}

/// Clockwise angle from straight up, in [0, 2 pi).
float clockwiseAngle(const Vec2& d) {
    // Passing x first measures from straight up and clockwise: right (1, 0) gives pi / 2, left
    // (-1, 0) gives -pi / 2, which wraps to 3 pi / 2.
    float a = std::atan2(d.x, d.y);
    return a < 0.f ? a + kTwoPi : a;
}

/// The outline, in the unit square, of a clockwise sweep of `fraction` of a turn around `c`,
/// starting straight up: the centre, then boundary points in sweep order.
std::vector<Vec2> radialOutline(const Vec2& c, float fraction) {
    std::vector<Vec2> outline;
    const float sweep = fraction * kTwoPi;
    outline.push_back(c);
    outline.push_back(exitPoint(c, Vec2(0.f, 1.f)));
    struct Corner {
        Vec2 p;
        float angle;
    };
    Corner corners[4] = {{{1.f, 1.f}, 0.f}, {{1.f, 0.f}, 0.f}, {{0.f, 0.f}, 0.f}, {{0.f, 1.f}, 0.f}};
    for (Corner& k : corners) {
        const Vec2 d = k.p - c;
        // A centre lying on a corner has no direction to it; -1 makes the filter below drop that
        // corner.
        k.angle = d.lengthSquared() > 0.f ? clockwiseAngle(d) : -1.f;
    }
    std::sort(std::begin(corners), std::end(corners),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    // A corner at angle 0 is already the start point, hence the strict comparison. For a centred
    // midpoint at 50 percent the corners at pi / 4 and 3 pi / 4 pass, so the outline is centre,
    // (0.5, 1), (1, 1), (1, 0), (0.5, 0).
    for (const Corner& k : corners)
        if (k.angle > 0.f && k.angle < sweep) outline.push_back(k.p);
    outline.push_back(exitPoint(c, Vec2(std::sin(sweep), std::cos(sweep))));
    return outline;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

ProgressTimer::~ProgressTimer() { safeRelease(mSprite); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setPercentage(float percentage) { mPercentage = clamp01(percentage / 100.f) * 100.f; }

void ProgressTimer::setMidpoint(const Vec2& midpoint) { mMidpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { mBarChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y)); }

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == mSprite) return;
    safeRetain(sprite);
    safeRelease(mSprite);
    mSprite = sprite;
    setContentSize(mSprite ? mSprite->getContentSize() : Size::ZERO);
}

std::vector<Vertex> ProgressTimer::buildShape(const AffineTransform& transform) const {
    std::vector<Vertex> out;
    const float fraction = mPercentage / 100.f;
    if (!mSprite || fraction <= 0.f) return out;
    QuadCommand quad;
    mSprite->fillQuad(transform, &quad);
    // An affine transform keeps the quad a parallelogram, so these three corners determine the
    // fourth. The indices follow the corner order of Sprite::fillQuad.
    const Vertex& bl = quad.corners[0];
    const Vertex& tl = quad.corners[1];
    const Vertex& br = quad.corners[3];

    // The timer's colour and opacity over the sprite's (already premultiplied when the sprite is).
    Color4B color = bl.color;
    const Color3B& tint = getDisplayedColor();
    const uint32_t opacity = getDisplayedOpacity();
    const bool premultiplied = mSprite->isOpacityModifyRGB();
    // Premultiplied colour must shrink along with alpha, or a fading timer would stay bright.
    // Channel 200 with tint 128 gives 100, and opacity 128 then gives 50.
    auto mix = [&](uint8_t channel, uint8_t t) {
        uint32_t v = static_cast<uint32_t>(channel) * t / 255;
        return static_cast<uint8_t>(premultiplied ? v * opacity / 255 : v);
    };
    color = Color4B(mix(color.r, tint.r), mix(color.g, tint.g), mix(color.b, tint.b),
                    static_cast<uint8_t>(color.a * opacity / 255));

    // Taking u and v from the corners carries the sprite's flips and rotated atlas regions along.
    auto at = [&](const Vec2& st) {
        Vertex v;
        v.position = bl.position + (br.position - bl.position) * st.x + (tl.position - bl.position) * st.y;
        v.u = bl.u + (br.u - bl.u) * st.x + (tl.u - bl.u) * st.y;
        v.v = bl.v + (br.v - bl.v) * st.x + (tl.v - bl.v) * st.y;
        v.color = color;
        return v;
    };

    if (mType == Type::BAR) {
        Vec2 m = mMidpoint;
        if (mReverseDirection) {
            if (mBarChangeRate.x > 0.f) m.x = 1.f - m.x;
            if (mBarChangeRate.y > 0.f) m.y = 1.f - m.y;
        }
        // An axis with rate 0 has extent 1 and spans 0..1 whatever the midpoint. Midpoint (0,
        // 0.5), rate (1, 0) at 25 percent gives extents 0.25 and 1, so the bar runs from (0, 0) to
        // (0.25, 1).
        const float ex = (1.f - mBarChangeRate.x) + mBarChangeRate.x * fraction;
        const float ey = (1.f - mBarChangeRate.y) + mBarChangeRate.y * fraction;
        const Vec2 lo(m.x - ex * m.x, m.y - ey * m.y);
        const Vec2 hi(m.x + ex * (1.f - m.x), m.y + ey * (1.f - m.y));
        const Vertex a = at(lo), b = at(Vec2(lo.x, hi.y)), c = at(hi), d = at(Vec2(hi.x, lo.y));
        out = {a, b, c, a, c, d};
        return out;
    }

    // Radial: counter-clockwise is the clockwise sweep of the mirrored square.
    Vec2 centre = mMidpoint;
    if (mReverseDirection) centre.x = 1.f - centre.x;
    std::vector<Vec2> outline = radialOutline(centre, fraction);
    if (mReverseDirection)
        for (Vec2& p : outline) p.x = 1.f - p.x;
    const Vertex hub = at(outline[0]);
    // A fan around the hub: five outline points, as at 50 percent from the middle, make three
    // triangles.
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        out.push_back(hub);
        out.push_back(at(outline[i]));
        out.push_back(at(outline[i + 1]));
    }
    return out;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform) {
    if (idleWithoutRenderer(renderer) || !mSprite) return;
    // The command carries only a pointer to the vertices; keeping them in a member leaves it valid
    // after draw returns, until the next draw rebuilds them.
    mShape = buildShape(transform);
    if (mShape.empty()) return;
    TrianglesCommand command;
    command.texture = mSprite->getTexture();
    command.vertices = mShape.data();
    command.vertexCount = mShape.size();
    command.blend = mSprite->getBlendFunc();
    command.globalZOrder = mGlobalZOrder;
    command.programState = mGLProgramState ? mGLProgramState : mSprite->getGLProgramState();
    renderer->drawTriangles(command);
}

}  // namespace engine
