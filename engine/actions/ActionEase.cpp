/*
 * Reshapes the progress of a wrapped interval action. The ease runs on its own clock: step,
 * inherited from ActionInterval, calls update, which bends t through easeTime and passes the
 * result to the inner action's update, so the inner action is never stepped and its own clock
 * plays no part. The curves are free functions on plain floats, and each concrete class picks one
 * of them in easeTime. An ease must be initialised with a non-null action before it is started,
 * since start and update forward to it directly. clone and reverse build new eases around a cloned
 * or reversed inner action.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace engine {

namespace easing {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.f;
// The customary overshoot of the back curves: about 10 % past the ends.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

// With rate 2, t = 0.25 gives 0.0625, a slow start. The rate must be positive, or t = 0 would not
// map to 0.
float easeIn(float t, float rate) { return std::pow(t, rate); }

// The inverse function of easeIn for the same rate: with rate 2, t = 0.25 gives 0.5, a fast start.
float easeOut(float t, float rate) { return std::pow(t, 1.f / rate); }

float easeInOut(float t, float rate) {
    // Doubling t lets each half run the power curve over a full unit. With rate 2, t = 0.75
    // becomes 1.5 and gives 1 - 0.5 * 0.25 = 0.875; both branches meet at 0.5.
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

float sineIn(float t) {
    // kHalfPi is a rounded pi / 2, so the end value is returned directly instead of resting on the
    // cosine being exactly 0.
    if (t == 1.f) return 1.f;
    return 1.f - std::cos(t * kHalfPi);
}

float sineOut(float t) {
    if (t == 1.f) return 1.f;
    return std::sin(t * kHalfPi);
}

float sineInOut(float t) {
    if (t == 1.f) return 1.f;
    // Half a cosine wave, flipped and scaled from 1..-1 to 0..1; t = 0.5 gives 0.5, up to
    // rounding.
    return -0.5f * (std::cos(kPi * t) - 1.f);
}

float quadIn(float t) { return t * t; }

// Equals 1 - (1 - t)^2, so t = 0.5 gives 0.75.
float quadOut(float t) { return -t * (t - 2.f); }

float quadInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t;
    // The second half is measured from its own start: t = 0.75 has become 1.5, turns into 0.5 here
    // and yields 0.875, the counterpart of 0.125 at t = 0.25.
    t -= 1.f;
    return -0.5f * (t * (t - 2.f) - 1.f);
}

float cubicIn(float t) { return t * t * t; }

float cubicOut(float t) {
    // Shifted to -1..0, the cube is negative and shrinks towards 0, so the curve climbs to 1 from
    // below: t = 0.5 gives 1 - 0.125 = 0.875.
    t -= 1.f;
    return t * t * t + 1.f;
}

float cubicInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t * t;
    // The odd power needs t in -1..0 here, hence 2 and not the 1 that quadInOut subtracts: t =
    // 0.75 becomes -0.5 and gives 0.5 * (2 - 0.125) = 0.9375.
    t -= 2.f;
    return 0.5f * (t * t * t + 2.f);
}

// At t = 0 the power is 2^-10, about 0.001, so that end is handled apart; at t = 1 the exponent is
// 0 and the result is 1 without help.
float expoIn(float t) { return t == 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }

float expoOut(float t) { return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }

float backIn(float t) {
    if (t == 0.f || t == 1.f) return t;
    // The bracket is negative until t passes about 0.63, so the curve first runs backwards: t =
    // 0.5 gives about -0.088.
    return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
}

// Equals 1 - backIn(1 - t): t = 0.5 gives about 1.088, beyond the end, before the curve settles at
// 1.
float backOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    t -= 1.f;
    return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}

float bounceOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    // Four parabolas, each bounce a quarter of the height of the one before.
    constexpr float k = 7.5625f;
    // k is 2.75 squared, so this parabola reaches 1 at t = 1 / 2.75, just where the next branch
    // takes over.
    if (t < 1.f / 2.75f) return k * t * t;
    if (t < 2.f / 2.75f) {
        // Centring t on the middle of the branch puts the low point there: t = 0.5 becomes about
        // -0.045 and gives 0.765625, just above the 0.75 floor.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    // The last arc dips to 1 - 1/64 and would rise back to 1 at t = 1, the value returned at the
    // top.
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float bounceIn(float t) {
    if (t == 0.f || t == 1.f) return t;
    // bounceOut played backwards and upside down, so the small hops come first: t = 0.5 gives 1 -
    // 0.765625 = 0.234375.
    return 1.f - bounceOut(1.f - t);
}

float elasticIn(float t, float period) {
    // At t = 0 the decay factor is still 2^-10 and not 0, so the formula alone would not start
    // exactly at 0.
    if (t == 0.f || t == 1.f) return t;
    // A quarter period of phase makes the curve land on its end: at t = 1 the shifted t is 0, the
    // sine is sin(-pi / 2) = -1 and the result is 1. The period divides below, so it must not be
    // 0.
    float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / period);
}

float elasticOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    float s = period / 4.f;
    // Swings around 1 that fade as t grows. With a period of 0.3, t = 0.15 gives 2^-1.5 * sin(pi /
    // 2) + 1, about 1.354.
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / period) + 1.f;
}

float elasticInOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    float s = period / 4.f;
    // Maps the run to -1..1 with the midpoint at 0, where both branches give 0.5; the swings grow
    // before it and fade after it.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / period);
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1.f;
}

}  // namespace easing

// --- ActionEase ------------------------------------------------------------------------------------

ActionEase::~ActionEase() { safeRelease(mInner); }

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        ENGINE_ERROR("Action", "ease: no action");
        return false;
    }
    // Retained before the old inner action is released: if both are the same object and this ease
    // holds its last reference, the reverse order would destroy it.
    action->retain();
    safeRelease(mInner);
    mInner = action;
    // The duration is copied once, so changing the inner action's duration afterwards does not
    // alter the ease's clock.
    return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action needs the same target, since its update is what changes the node.
    mInner->startWithTarget(target);
}

void ActionEase::stop() {
    // mTarget serves as the started flag. The base stop clears it and so must come last; a second
    // stop in a row then no longer reaches the inner action.
    if (mTarget) mInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { mInner->update(easeTime(t)); }

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    mRate = rate;
    return ActionEase::initWithAction(action);
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    // The elastic curves divide by the period, so 0 or a negative value falls back to the default;
    // a NaN fails the comparison and falls back too.
    mPeriod = period > 0.f ? period : kDefaultPeriod;
    return ActionEase::initWithAction(action);
}

// --- rate eases ------------------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    // The result of init decides what autoreleasedOrNull hands back, and init fails for a null
    // action. The other create functions follow the same path.
    auto* ease = new EaseIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action, rate));
}
// The inner action is cloned as well, because each ease starts, updates and stops its own; a
// shared one would be pulled between two targets.
EaseIn* EaseIn::clone() const { return create(mInner->clone(), mRate); }
// Time-reversed, t^rate becomes t^(1/rate).
ActionEase* EaseIn::reverse() const {
    // The class stays and the rate is inverted: rate 2 becomes 0.5, which traces the same curve as
    // EaseOut with rate 2. An inner action without a reverse ends the attempt with null.
    ActionInterval* r = mInner->reverse();
    return r ? create(r, 1.f / mRate) : nullptr;
}
float EaseIn::easeTime(float t) const { return easing::easeIn(t, mRate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action, rate));
}
EaseOut* EaseOut::clone() const { return create(mInner->clone(), mRate); }
ActionEase* EaseOut::reverse() const {
    // Inverts the rate as EaseIn does: rate 2 becomes 0.5, and EaseOut with 0.5 is t^2.
    ActionInterval* r = mInner->reverse();
    return r ? create(r, 1.f / mRate) : nullptr;
}
float EaseOut::easeTime(float t) const { return easing::easeOut(t, mRate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action, rate));
}
EaseInOut* EaseInOut::clone() const { return create(mInner->clone(), mRate); }
ActionEase* EaseInOut::reverse() const {
    // The rate is kept because the curve is symmetric about its midpoint, f(1 - t) = 1 - f(t):
    // with rate 2, 0.125 at t = 0.25 pairs with 0.875 at t = 0.75.
    ActionInterval* r = mInner->reverse();
    return r ? create(r, mRate) : nullptr;
}
float EaseInOut::easeTime(float t) const { return easing::easeInOut(t, mRate); }

// --- curve eases -----------------------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* ease = new EaseSineIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseSineIn* EaseSineIn::clone() const { return create(mInner->clone()); }
ActionEase* EaseSineIn::reverse() const {
    // Playing the motion backwards needs the curve 1 - f(1 - t). For the sine-in curve that is the
    // sine-out curve, so the reverse changes class; the other In and Out pairs without a rate swap
    // for the same reason.
    ActionInterval* r = mInner->reverse();
    return r ? EaseSineOut::create(r) : nullptr;
}
float EaseSineIn::easeTime(float t) const { return easing::sineIn(t); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* ease = new EaseSineOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseSineOut* EaseSineOut::clone() const { return create(mInner->clone()); }
ActionEase* EaseSineOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseSineIn::create(r) : nullptr;
}
float EaseSineOut::easeTime(float t) const { return easing::sineOut(t); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* ease = new EaseSineInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseSineInOut* EaseSineInOut::clone() const { return create(mInner->clone()); }
ActionEase* EaseSineInOut::reverse() const {
    // Symmetric about the midpoint, so the reversed inner action runs under the same curve.
    ActionInterval* r = mInner->reverse();
    return r ? EaseSineInOut::create(r) : nullptr;
}
float EaseSineInOut::easeTime(float t) const { return easing::sineInOut(t); }

EaseQuadraticActionIn* EaseQuadraticActionIn::create(ActionInterval* action) {
    auto* ease = new EaseQuadraticActionIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseQuadraticActionIn* EaseQuadraticActionIn::clone() const { return create(mInner->clone()); }
ActionEase* EaseQuadraticActionIn::reverse() const {
    // Checked with numbers: quadIn(0.75) is 0.5625, and quadOut(0.25) is 0.4375, which is 1 -
    // 0.5625.
    ActionInterval* r = mInner->reverse();
    return r ? EaseQuadraticActionOut::create(r) : nullptr;
}
float EaseQuadraticActionIn::easeTime(float t) const { return easing::quadIn(t); }

EaseQuadraticActionOut* EaseQuadraticActionOut::create(ActionInterval* action) {
    auto* ease = new EaseQuadraticActionOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseQuadraticActionOut* EaseQuadraticActionOut::clone() const { return create(mInner->clone()); }
ActionEase* EaseQuadraticActionOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseQuadraticActionIn::create(r) : nullptr;
}
float EaseQuadraticActionOut::easeTime(float t) const { return easing::quadOut(t); }

EaseQuadraticActionInOut* EaseQuadraticActionInOut::create(ActionInterval* action) {
    auto* ease = new EaseQuadraticActionInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseQuadraticActionInOut* EaseQuadraticActionInOut::clone() const { return create(mInner->clone()); }
ActionEase* EaseQuadraticActionInOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseQuadraticActionInOut::create(r) : nullptr;
}
float EaseQuadraticActionInOut::easeTime(float t) const { return easing::quadInOut(t); }

EaseCubicActionIn* EaseCubicActionIn::create(ActionInterval* action) {
    auto* ease = new EaseCubicActionIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseCubicActionIn* EaseCubicActionIn::clone() const { return create(mInner->clone()); }
ActionEase* EaseCubicActionIn::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseCubicActionOut::create(r) : nullptr;
}
float EaseCubicActionIn::easeTime(float t) const { return easing::cubicIn(t); }

EaseCubicActionOut* EaseCubicActionOut::create(ActionInterval* action) {
    auto* ease = new EaseCubicActionOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseCubicActionOut* EaseCubicActionOut::clone() const { return create(mInner->clone()); }
ActionEase* EaseCubicActionOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseCubicActionIn::create(r) : nullptr;
}
float EaseCubicActionOut::easeTime(float t) const { return easing::cubicOut(t); }

EaseCubicActionInOut* EaseCubicActionInOut::create(ActionInterval* action) {
    auto* ease = new EaseCubicActionInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseCubicActionInOut* EaseCubicActionInOut::clone() const { return create(mInner->clone()); }
ActionEase* EaseCubicActionInOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseCubicActionInOut::create(r) : nullptr;
}
float EaseCubicActionInOut::easeTime(float t) const { return easing::cubicInOut(t); }

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    auto* ease = new EaseExponentialIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseExponentialIn* EaseExponentialIn::clone() const { return create(mInner->clone()); }
ActionEase* EaseExponentialIn::reverse() const {
    // The special cases swap along with the curves: expoIn handles t = 0 apart, expoOut t = 1.
    ActionInterval* r = mInner->reverse();
    return r ? EaseExponentialOut::create(r) : nullptr;
}
float EaseExponentialIn::easeTime(float t) const { return easing::expoIn(t); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    auto* ease = new EaseExponentialOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseExponentialOut* EaseExponentialOut::clone() const { return create(mInner->clone()); }
ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseExponentialIn::create(r) : nullptr;
}
float EaseExponentialOut::easeTime(float t) const { return easing::expoOut(t); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* ease = new EaseBackIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseBackIn* EaseBackIn::clone() const { return create(mInner->clone()); }
ActionEase* EaseBackIn::reverse() const {
    // The pull-back below 0 at the start turns into an overshoot past 1 at the end.
    ActionInterval* r = mInner->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}
float EaseBackIn::easeTime(float t) const { return easing::backIn(t); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new EaseBackOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseBackOut* EaseBackOut::clone() const { return create(mInner->clone()); }
ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}
float EaseBackOut::easeTime(float t) const { return easing::backOut(t); }

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    auto* ease = new EaseBounceIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseBounceIn* EaseBounceIn::clone() const { return create(mInner->clone()); }
ActionEase* EaseBounceIn::reverse() const {
    // The growing hops at the start become shrinking bounces at the end.
    ActionInterval* r = mInner->reverse();
    return r ? EaseBounceOut::create(r) : nullptr;
}
float EaseBounceIn::easeTime(float t) const { return easing::bounceIn(t); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* ease = new EaseBounceOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}
EaseBounceOut* EaseBounceOut::clone() const { return create(mInner->clone()); }
ActionEase* EaseBounceOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseBounceIn::create(r) : nullptr;
}
float EaseBounceOut::easeTime(float t) const { return easing::bounceOut(t); }

// --- elastic eases ---------------------------------------------------------------------------------

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action, period));
}
EaseElasticIn* EaseElasticIn::clone() const { return create(mInner->clone(), mPeriod); }
ActionEase* EaseElasticIn::reverse() const {
    // The period goes along unchanged, so the mirrored swings keep their length.
    ActionInterval* r = mInner->reverse();
    return r ? EaseElasticOut::create(r, mPeriod) : nullptr;
}
float EaseElasticIn::easeTime(float t) const { return easing::elasticIn(t, mPeriod); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action, period));
}
EaseElasticOut* EaseElasticOut::clone() const { return create(mInner->clone(), mPeriod); }
ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseElasticIn::create(r, mPeriod) : nullptr;
}
float EaseElasticOut::easeTime(float t) const { return easing::elasticOut(t, mPeriod); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action, period));
}
EaseElasticInOut* EaseElasticInOut::clone() const { return create(mInner->clone(), mPeriod); }
ActionEase* EaseElasticInOut::reverse() const {
    // Growing swings in the first half mirror the fading ones in the second, so class and period
    // both stay.
    ActionInterval* r = mInner->reverse();
    return r ? EaseElasticInOut::create(r, mPeriod) : nullptr;
}
float EaseElasticInOut::easeTime(float t) const { return easing::elasticInOut(t, mPeriod); }

}  // namespace engine
