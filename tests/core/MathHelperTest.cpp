/*
 * Pins down the numeric, geometric, Bezier and node-space results of MathHelper with worked
 * values, so a change in rounding, edge handling or root order shows up as a failed test. Several
 * tests run a local table of inputs and expected results through one loop and print the input on
 * failure. The plain math tests need no engine state, while the node tests share a fixture that
 * tears down the Director after each one. Expected values use exact comparison where the
 * arithmetic allows it and a tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/helpers/MathHelper.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"

using engine::Rect;
using engine::Vec2;

namespace {

TEST(MathHelperNumbers, SignAndRounding) {
    // Negative zero must count as negative, so a plain x < 0 comparison would not be enough: -0.0f
    // < 0 is false.
    EXPECT_EQ(MathHelper::sign(-0.0f), -1.f);
    EXPECT_EQ(MathHelper::sign(0.0f), 1.f);
    EXPECT_EQ(MathHelper::sign(-3.f), -1.f);
    EXPECT_EQ(MathHelper::sign(2.f), 1.f);

    struct Case {
        float x;
        // Decimal places to keep; a negative count rounds left of the point, so -2 turns 1234.5
        // into 1200.
        int digits;
        float rounded;
    };
    // round() sends halves up; roundToPrecision sends them away from zero.
    EXPECT_EQ(MathHelper::round(-2.5f), -2.f);
    EXPECT_EQ(MathHelper::round(2.5f), 3.f);
    EXPECT_EQ(MathHelper::round(-2.6f), -3.f);
    const Case cases[] = {
        {-2.5f, 0, -3.f},      {2.5f, 0, 3.f}, {2.345f, 2, 2.35f}, {-2.345f, 2, -2.35f},
        {1234.5f, -2, 1200.f}, {0.f, 3, 0.f},  {3e9f, 0, 3e9f},  // beyond the int range
    };
    // The tolerance grows with the expected value because float spacing does; the added 1e-6f
    // keeps it above zero when the expected value is 0.
    for (const Case& c : cases)
        EXPECT_NEAR(MathHelper::roundToPrecision(c.x, c.digits), c.rounded, std::fabs(c.rounded) * 1e-6f + 1e-6f)
            << c.x << " to " << c.digits;
}

TEST(MathHelperNumbers, SmallFormulas) {
    EXPECT_EQ(MathHelper::multiply(Vec2(2, 3), Vec2(4, -5)), Vec2(8, -15));
    EXPECT_FLOAT_EQ(MathHelper::Lerp(10.f, 20.f, 0.25f), 12.5f);
    // 1 + 3 + 5 + 7
    EXPECT_FLOAT_EQ(MathHelper::GetSumOfArythmeticSequence(1.f, 2.f, 4.f), 16.f);
    // Arguments are start, control, end and t: 2 * 0.5 * 0.5 * 1 = 0.5, as both ends are 0.
    EXPECT_FLOAT_EQ(MathHelper::quadraticbezierat(0.f, 1.f, 0.f, 0.5f), 0.5f);
}

TEST(MathHelperNumbers, HashIgnoresAsciiCase) {
    EXPECT_EQ(MathHelper::getHashCodeByString("abc"), MathHelper::getHashCodeByString("ABC"));
    EXPECT_NE(MathHelper::getHashCodeByString("abc"), MathHelper::getHashCodeByString("abd"));
    EXPECT_EQ(MathHelper::getHashCodeByString(""), 0);
    EXPECT_EQ(MathHelper::getHashCodeByString(nullptr), 0);
    // 65 is the code of upper-case 'A', so folding goes to upper case; folding down would give 97.
    EXPECT_EQ(MathHelper::getHashCodeByString("A"), 65);
    EXPECT_EQ(MathHelper::getHashCodeByString("sfx/click_01.aac"), -1283038815);
    // Bytes of 128 and above are not folded.
    EXPECT_NE(MathHelper::getHashCodeByString("\xc3\xa9"), MathHelper::getHashCodeByString("\xc3\x89"));
}

TEST(MathHelperGeometry, PointInTriangleCountsEdgesWithTheInside) {
    Vec2 a(0, 0), b(10, 0), c(0, 10);
    struct Case {
        Vec2 p;
        bool inside;
    };
    // The long edge is x + y = 10: (5, 5) lies on it and counts as inside, (6, 6) sums to 12 and
    // is outside.
    const Case cases[] = {
        {{2, 2}, true}, {{5, 0}, true}, {{0, 0}, true}, {{6, 6}, false}, {{-1, 1}, false}, {{5, 5}, true},
    };
    for (const Case& k : cases) EXPECT_EQ(MathHelper::PointInTriangle(k.p, a, b, c), k.inside) << k.p.x << "," << k.p.y;
    // The other winding works as well.
    EXPECT_TRUE(MathHelper::PointInTriangle(Vec2(2, 2), a, c, b));
}

TEST(MathHelperGeometry, CorrectionVectorForRect) {
    Rect outer(0, 0, 100, 100);
    struct Case {
        Rect inner;
        Vec2 correction;
    };
    // Each axis is handled alone. In the last case the start, 50, is inside, so the end decides:
    // 50 + 200 - 100 gives -150, even though the start then lands at -100.
    const Case cases[] = {
        {{-5, 10, 20, 20}, {5, 0}},     {{90, 95, 20, 20}, {-10, -15}},
        {{10, 10, 20, 20}, {0, 0}},     {{-10, -20, 200, 50}, {10, 20}},  // larger than outer: the start side wins
        {{50, 0, 200, 100}, {-150, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(MathHelper::GetCorrectionVectorForRect(c.inner, outer), c.correction);
}

TEST(MathHelperBezier, Length) {
    // Evenly spaced points on a line make the quadratic term p0 - 2 * p1 + p2 zero, a case where a
    // closed formula dividing by it would break down.
    EXPECT_FLOAT_EQ(MathHelper::BezierLength(Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)), 2.f);
    // The exact length is sqrt(2) + asinh(1), about 1.4142 + 0.8814.
    EXPECT_NEAR(MathHelper::BezierLength(Vec2(0, 0), Vec2(1, 1), Vec2(2, 0)), 2.2956f, 1e-4f);
    // Checked against a fine polyline.
    Vec2 p0(10, 20), p1(200, -50), p2(60, 300);
    float polyline = 0.f;
    Vec2 previous = p0;
    // The float divisor matters: integer division would give t = 0 until the last step.
    for (int i = 1; i <= 20000; ++i) {
        Vec2 point = MathHelper::GetBezierPoint(p0, p1, p2, i / 20000.f);
        polyline += point.distance(previous);
        previous = point;
    }
    EXPECT_NEAR(MathHelper::BezierLength(p0, p1, p2), polyline, 0.01f);
    // A curve that folds back on itself (control point beyond the end on the line).
    EXPECT_NEAR(MathHelper::BezierLength(Vec2(0, 0), Vec2(4, 0), Vec2(2, 0)), 8.f / 3.f + 4.f / 3.f, 1e-3f);
}

TEST(MathHelperBezier, ClosestPoint) {
    Vec2 p0(0, 0), p1(1, 1), p2(2, 0);
    struct Case {
        Vec2 point;
        float t;
    };
    // The curve is (2t, 2t(1 - t)). The first two points lie past an end, so t stops at 1 or 0.
    // For the last, t = 0.25 gives (0.5, 0.375) with tangent (2, 1); the offset (-0.1, 0.2) is
    // perpendicular to it.
    const Case cases[] = {{{3, -1}, 1.f}, {{-0.5f, 0}, 0.f}, {{1, 2}, 0.5f}, {{0.4f, 0.575f}, 0.25f}};
    for (const Case& c : cases)
        EXPECT_NEAR(MathHelper::ClosestPointOnBezier(p0, p1, p2, c.point), c.t, 1e-3f) << c.point.x << "," << c.point.y;
}

TEST(MathHelperBezier, SolveCubic) {
    struct Case {
        float a, b, c, d;
        int count;
        float roots[3];
    };
    // Zero leading coefficients lower the degree. Root order is part of the expectation: three
    // roots come as 3, 1, 2, not sorted.
    const Case cases[] = {
        {0, 0, 0, 5, 0, {0, 0, 0}},     // constant
        {1, 0, 0, 0, 2, {0, 0, 0}},     // triple root reported twice
        {0, 0, 2, -4, 1, {2, 0, 0}},    // linear
        {0, 1, 0, -4, 2, {-2, 2, 0}},   // quadratic
        {0, 1, -2, 1, 1, {1, 0, 0}},    // double root
        {0, 1, 0, 4, 0, {0, 0, 0}},     // no real root
        {1, -6, 11, -6, 3, {3, 1, 2}},  // (t-1)(t-2)(t-3)
        {2, 0, 0, -16, 1, {2, 0, 0}},   // one real root
        {1, -3, 3, -1, 2, {1, 1, 0}},   // (t-1)^3
    };
    for (const Case& c : cases) {
        CubicRoots roots = MathHelper::SolveCubic(c.a, c.b, c.c, c.d);
        ASSERT_EQ(roots.count, c.count) << c.a << " " << c.b << " " << c.c << " " << c.d;
        // Checks all three slots, not just the first count ones, so unused slots must be 0.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(roots.roots[i], c.roots[i], 1e-3f) << i;
    }
}

TEST(MathHelperBezier, CurveControlPoints) {
    std::vector<Vec2> first, second;
    Vec2 two[] = {{0, 0}, {3, 3}};
    ASSERT_TRUE(MathHelper::GetCurveControlPoints(two, 2, first, second));
    // One entry per segment, so n knots give n - 1; two knots give a straight line with control
    // points at its thirds.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], Vec2(1, 1));
    EXPECT_EQ(second[0], Vec2(2, 2));

    Vec2 three[] = {{0, 0}, {1, 1}, {2, 0}};
    // The vectors still hold the previous result; a size of 2 shows that it is replaced, not
    // appended to.
    ASSERT_TRUE(MathHelper::GetCurveControlPoints(three, 3, first, second));
    ASSERT_EQ(first.size(), 2u);
    const Vec2 expectedFirst[] = {{1.f / 3.f, 0.5f}, {4.f / 3.f, 1.f}};
    const Vec2 expectedSecond[] = {{2.f / 3.f, 1.f}, {5.f / 3.f, 0.5f}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(first[i].fuzzyEquals(expectedFirst[i], 1e-5f)) << i;
        EXPECT_TRUE(second[i].fuzzyEquals(expectedSecond[i], 1e-5f)) << i;
    }
    // Smooth at the inner knot: its two control points lie on one line through it, at equal distance.
    Vec2 in = three[1] - second[0], out = first[1] - three[1];
    // Here both offsets are (1/3, 0).
    EXPECT_NEAR(in.cross(out), 0.f, 1e-5f);
    EXPECT_NEAR(in.length(), out.length(), 1e-5f);

    // Fewer than two knots make no curve and leave nothing behind.
    EXPECT_FALSE(MathHelper::GetCurveControlPoints(two, 1, first, second));
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(MathHelper::GetCurveControlPoints(nullptr, 3, first, second));
    // A count larger than the list gives an empty result.
    EXPECT_TRUE(MathHelper::GetFirstControlPoints({1.0, 2.0}, 5).empty());
}

TEST(MathHelperBezier, MoveThroughPoint) {
    engine::BezierConfig toMiddle, toEnd;
    MathHelper::GetBezierConfigsForMoveThroughPoint(Vec2(0, 0), Vec2(1, 1), Vec2(2, 0), toMiddle, toEnd);
    EXPECT_EQ(toMiddle.endPosition, Vec2(1, 1));
    // End positions are absolute; an offset from the middle point would be (1, -1).
    EXPECT_EQ(toEnd.endPosition, Vec2(2, 0));
    EXPECT_TRUE(toMiddle.controlPoint_1.fuzzyEquals(Vec2(1.f / 3.f, 0.5f), 1e-5f));
    EXPECT_TRUE(toMiddle.controlPoint_2.fuzzyEquals(Vec2(2.f / 3.f, 1.f), 1e-5f));
    EXPECT_TRUE(toEnd.controlPoint_1.fuzzyEquals(Vec2(4.f / 3.f, 1.f), 1e-5f));
    EXPECT_TRUE(toEnd.controlPoint_2.fuzzyEquals(Vec2(5.f / 3.f, 0.5f), 1e-5f));
}

class MathHelperNodes : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::destroyInstance(); }
};

TEST_F(MathHelperNodes, ReanchorKeepsTheNodeInPlace) {
    auto* node = engine::Node::create();
    node->setContentSize(engine::Size(100, 50));
    node->setPosition(10, 10);
    Rect before = node->getBoundingBox();
    MathHelper::reanchorWithoutRepositioning(node, Vec2(0.5f, 0.5f));
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The anchor moves by half of 100 x 50, so the position shifts by (50, 25) to make up for it.
    EXPECT_EQ(node->getPosition(), Vec2(60, 35));
    EXPECT_EQ(node->getBoundingBox(), before);
}

TEST_F(MathHelperNodes, RectAndPositionToWorld) {
    auto* grandparent = engine::Node::create();
    auto* parent = engine::Node::create();
    auto* child = engine::Node::create();
    grandparent->addChild(parent);
    parent->addChild(child);
    grandparent->setPosition(1000, 0);
    grandparent->setScale(3.f);
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    child->setPosition(10, 10);

    // The rectangle is in the parent's space, so the child's own position is not added to it.
    Rect rect(10, 10, 5, 5);
    MathHelper::ConvertRectToGlobalCoordinates(child, rect);
    // The origin goes through every ancestor; the size only takes the parent's own scale.
    EXPECT_EQ(rect.origin, Vec2(1000 + 3 * (100 + 2 * 10), 3 * (50 + 2 * 10)));
    // 5 * 2 = 10; the grandparent's scale of 3 would make it 30.
    EXPECT_EQ(rect.size, engine::Size(10, 10));
    EXPECT_EQ(MathHelper::GetGlobalNodePosition(child), Vec2(1360, 210));

    // Without a parent the rectangle stays as it is.
    Rect alone(1, 2, 3, 4);
    // The node's own position and scale play no part here, although it sits at (1000, 0) with
    // scale 3.
    MathHelper::ConvertRectToGlobalCoordinates(grandparent, alone);
    EXPECT_EQ(alone, Rect(1, 2, 3, 4));
    EXPECT_EQ(MathHelper::GetGlobalNodePosition(grandparent), Vec2(1000, 0));
}

}  // namespace
