// Easing curves at sample points, their reverses, and eases driving actions.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"

using namespace engine;

namespace {

// Fifteen of these steps are a quarter of a one-second action; the frame counts below rest on
// that.
constexpr float kFrame = 1.f / 60.f;

// Ties a plain easing function to the factory of the action meant to follow it. f and make of one
// row have to describe the same curve, with the same rate or period.
struct Curve {
    const char* name;
    std::function<float(float)> f;
    std::function<ActionEase*(ActionInterval*)> make;
};

// The elastic rows pass the period 0.3 to the function but none to create(), so the two agree only
// while the action's default period is 0.3. The end-point and driving tests pick up a new row by
// themselves; the samples and the mirrored list have to be extended by hand.
std::vector<Curve> curves() {
    return {
        {"EaseIn3", [](float t) { return easing::easeIn(t, 3.f); },
         [](ActionInterval* a) { return EaseIn::create(a, 3.f); }},
        {"EaseOut3", [](float t) { return easing::easeOut(t, 3.f); },
         [](ActionInterval* a) { return EaseOut::create(a, 3.f); }},
        {"EaseInOut2", [](float t) { return easing::easeInOut(t, 2.f); },
         [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }},
        {"SineIn", easing::sineIn, [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"SineOut", easing::sineOut, [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"SineInOut", easing::sineInOut, [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"QuadIn", easing::quadIn, [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); }},
        {"QuadOut", easing::quadOut, [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); }},
        {"QuadInOut", easing::quadInOut, [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); }},
        {"CubicIn", easing::cubicIn, [](ActionInterval* a) { return EaseCubicActionIn::create(a); }},
        {"CubicOut", easing::cubicOut, [](ActionInterval* a) { return EaseCubicActionOut::create(a); }},
        {"CubicInOut", easing::cubicInOut, [](ActionInterval* a) { return EaseCubicActionInOut::create(a); }},
        {"ExpoIn", easing::expoIn, [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"ExpoOut", easing::expoOut, [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"BackIn", easing::backIn, [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"BackOut", easing::backOut, [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"BounceIn", easing::bounceIn, [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"BounceOut", easing::bounceOut, [](ActionInterval* a) { return EaseBounceOut::create(a); }},
        {"ElasticIn", [](float t) { return easing::elasticIn(t, 0.3f); },
         [](ActionInterval* a) { return EaseElasticIn::create(a); }},
        {"ElasticOut", [](float t) { return easing::elasticOut(t, 0.3f); },
         [](ActionInterval* a) { return EaseElasticOut::create(a); }},
        {"ElasticInOut", [](float t) { return easing::elasticInOut(t, 0.3f); },
         [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
    };
}

const Curve& curve(const std::string& name) {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Curve> all = curves();
    for (const Curve& c : all)
        if (name == c.name) return c;
    throw std::runtime_error("no curve " + name);
}

struct Sample {
    const char* curve;
    float t;
    float expected;
};

// Values worked out by hand from the curve definitions.
const Sample kSamples[] = {
    {"EaseIn3", 0.5f, 0.125f},
    {"EaseOut3", 0.125f, 0.5f},
    {"EaseInOut2", 0.25f, 0.125f},
    {"EaseInOut2", 0.75f, 0.875f},
    {"SineIn", 0.5f, 0.29289322f},  // 1 - cos(pi/4)
    {"SineOut", 0.5f, 0.70710678f},
    {"SineInOut", 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
    {"SineInOut", 0.5f, 0.5f},
    {"QuadIn", 0.5f, 0.25f},
    {"QuadOut", 0.5f, 0.75f},
    {"QuadInOut", 0.25f, 0.125f},
    {"QuadInOut", 0.75f, 0.875f},
    {"CubicIn", 0.5f, 0.125f},
    {"CubicOut", 0.5f, 0.875f},
    {"CubicInOut", 0.25f, 0.0625f},
    {"CubicInOut", 0.75f, 0.9375f},
    {"ExpoIn", 0.5f, 0.03125f},  // 2^-5
    {"ExpoOut", 0.5f, 0.96875f},
    {"BackIn", 0.5f, -0.0876975f},  // 0.25 * (2.70158 * 0.5 - 1.70158)
    {"BackOut", 0.5f, 1.0876975f},
    {"BounceOut", 0.2f, 0.3025f},    // first drop: 7.5625 t^2
    {"BounceOut", 0.5f, 0.765625f},  // second bounce, 1/44 before its top at 0.75
    {"BounceOut", 0.8f, 0.94f},      // third bounce
    {"BounceOut", 0.95f, 0.98453125f},
    {"BounceIn", 0.5f, 0.234375f},    // 1 - BounceOut(0.5)
    {"ElasticOut", 0.5f, 1.015625f},  // 2^-5 * sin(150 degrees) + 1
    {"ElasticIn", 0.5f, -0.015625f},
    {"ElasticInOut", 0.25f, -0.0078125f},
    {"ElasticInOut", 0.75f, 1.0078125f},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Sample's namespace;
// without it a failing parameter is shown as raw bytes.
void PrintTo(const Sample& s, std::ostream* os) { *os << s.curve << "(" << s.t << ")"; }

class EaseSamples : public ::testing::TestWithParam<Sample> {};

TEST_P(EaseSamples, MatchTheCurve) {
    const Sample& s = GetParam();
    EXPECT_NEAR(curve(s.curve).f(s.t), s.expected, 2e-6f) << s.curve << " at " << s.t;
}

INSTANTIATE_TEST_SUITE_P(Table, EaseSamples, ::testing::ValuesIn(kSamples));

// Compared exactly, so that an action can begin on its start and land on its end. A bare 2^(10(t -
// 1)) would be about 0.001 at 0, so an exponential curve needs its ends handled apart.
TEST(EaseCurves, EveryCurveMapsZeroToZeroAndOneToOneExactly) {
    for (const Curve& c : curves()) {
        EXPECT_EQ(c.f(0.f), 0.f) << c.name;
        EXPECT_EQ(c.f(1.f), 1.f) << c.name;
    }
}

TEST(EaseCurves, ElasticPeriodSetsTheSwing) {
    // With period 0.4 the out curve crosses 1 at t = 0.1 + k * 0.2.
    EXPECT_NEAR(easing::elasticOut(0.3f, 0.4f), 1.f, 1e-6f);
    // The swing is 2^(-10t) * sin(2 pi (t - 0.1) / 0.4): at 0.2 the sine is 1 and the curve stands
    // at 1.25, at 0.4 it is -1 and the curve stands at 0.9375.
    EXPECT_GT(easing::elasticOut(0.2f, 0.4f), 1.f);
    EXPECT_LT(easing::elasticOut(0.4f, 0.4f), 1.f);
}

// Puts one node into a running scene. The scene keeps the node alive; the pointers here hold no
// reference.
class EaseActions : public ::testing::Test {
protected:
    EaseActions() {
        scene = Scene::create();
        harness.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) harness.step(kFrame);
    }
    testsupport::EngineHarness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Each ease drives its action with the curve: at a quarter, half and three quarters of the time the
// node is where the curve says, and it ends on the end.
TEST_F(EaseActions, EasesDriveTheirActionAlongTheCurve) {
    for (const Curve& c : curves()) {
        // MoveBy is relative and the node is shared by all the curves, so the 100 left by the
        // previous one has to be undone.
        node->setPosition(0.f, 0.f);
        node->runAction(c.make(MoveBy::create(1.f, Vec2(100.f, 0.f))));
        frames(1);  // the start frame: the first step advances by 0
        for (float quarter : {0.25f, 0.5f, 0.75f}) {
            frames(15);
            // The tolerance leaves room for time summed from float steps. Overshoot counts too:
            // BackIn at 0.5 expects x near -8.77.
            EXPECT_NEAR(node->getPositionX(), 100.f * c.f(quarter), 1e-3f) << c.name << " at " << quarter;
        }
        frames(15);
        EXPECT_NEAR(node->getPositionX(), 100.f, 1e-4f) << c.name;
        // The start frame plus 4 * 15 makes 61, and by then the ease has to be gone, or it would
        // meddle with the next curve.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

// A curve's reverse runs the reversed action backwards in time: g(t) = 1 - f(1 - t).
TEST_F(EaseActions, ReversesMirrorTheCurve) {
    // Curves with a rate are left out: t^3 reversed to the rate 1/3 is t^(1/3), not the mirror 1 -
    // (1 - t)^3. For the rest, QuadIn's reverse at 0.3 is 1 - 0.7^2 = 0.51, the value of QuadOut
    // there.
    const char* mirrored[] = {"SineIn",  "SineOut",  "SineInOut",  "QuadIn",    "QuadOut",    "QuadInOut",
                              "CubicIn", "CubicOut", "CubicInOut", "ExpoIn",    "ExpoOut",    "BackIn",
                              "BackOut", "BounceIn", "BounceOut",  "ElasticIn", "ElasticOut", "ElasticInOut"};
    for (const char* name : mirrored) {
        ActionEase* ease = curve(name).make(MoveBy::create(1.f, Vec2(1.f, 0.f)));
        ActionEase* back = ease->reverse();
        ASSERT_NE(back, nullptr) << name;
        for (float t : {0.1f, 0.3f, 0.55f, 0.8f}) {
            EXPECT_NEAR(back->easeTime(t), 1.f - ease->easeTime(1.f - t), 1e-5f) << name << " at " << t;
        }
    }
    // Rate eases reverse to the reciprocal rate.
    auto* in = EaseIn::create(MoveBy::create(1.f, Vec2()), 4.f);
    // The cast checks the kind as well: the reverse of an EaseIn stays an EaseIn and does not
    // become an EaseOut.
    auto* reversedIn = dynamic_cast<EaseIn*>(in->reverse());
    ASSERT_NE(reversedIn, nullptr);
    EXPECT_FLOAT_EQ(reversedIn->getRate(), 0.25f);
    // A MoveTo knows its end but not where it came from, so there is nothing to reverse, and the
    // ease around it has to answer null.
    EXPECT_EQ(EaseIn::create(MoveTo::create(1.f, Vec2()), 2.f)->reverse(), nullptr);
}

TEST_F(EaseActions, OvershootReachesTheActionAsItIs) {
    node->runAction(EaseBackIn::create(MoveBy::create(1.f, Vec2(100.f, 0.f))));
    // The start frame and 20 steps give t = 1/3, where x is about -8.9; a curve clamped to 0..1
    // would hold the node at 0.
    frames(21);
    EXPECT_LT(node->getPositionX(), 0.f);
    auto* other = Node::create();
    scene->addChild(other);
    other->runAction(EaseElasticOut::create(ScaleTo::create(1.f, 2.f)));
    frames(13);  // the start frame, then t = 0.2, just past the first peak
    // With period 0.3 the curve is 1.125 here, so a scale going from 1 to 2 stands near 2.125.
    EXPECT_GT(other->getScale(), 2.f);
    frames(48);
    EXPECT_EQ(other->getScale(), 2.f);
}

// Under an overshooting ease a sequence's trailing callback fires once, and its moves are not run twice.
TEST_F(EaseActions, EasedSequencesFinishEachPartOnce) {
    // With period 0.3 the curve passes 1 at t = 0.075, falls to 0.875 at 0.3 and climbs past 1
    // again, so the sequence meets its end more than once while the ease still runs. Both
    // callbacks share this counter.
    int calls = 0;
    node->runAction(EaseElasticOut::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(50.f, 0.f)), CallFunc::create([&] { ++calls; }),
                         MoveBy::create(0.5f, Vec2(0.f, 50.f)), CallFunc::create([&] { ++calls; }))));
    // Sixty frames reach t = 59/60, where the curve is about 1.0002; a second move stretched by
    // that would stand near 50.02, outside the tolerance.
    frames(60);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3f);
}

TEST_F(EaseActions, ClonesKeepRateAndPeriod) {
    auto* rate = EaseInOut::create(MoveBy::create(1.f, Vec2()), 3.5f);
    EXPECT_EQ(rate->clone()->getRate(), 3.5f);
    // The period differs from the 0.3 used in curves(), so a clone made with that one would show.
    // The duration is that of the move inside.
    auto* elastic = EaseElasticInOut::create(MoveBy::create(2.f, Vec2()), 0.45f);
    auto* copy = elastic->clone();
    EXPECT_EQ(copy->getPeriod(), 0.45f);
    EXPECT_EQ(copy->getDuration(), 2.f);
}

}  // namespace
