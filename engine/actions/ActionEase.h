/*
 * Declares the easing curves as free functions and a family of actions built on them. ActionEase
 * holds the wrapped action and supplies start, stop and update; two intermediate bases add a rate
 * or a period, and the concrete classes add a curve, a factory and their ways to copy and reverse.
 * Eases are made through the static create functions, as the constructors are protected. An ease
 * is itself an ActionInterval, so it can stand where an interval action is expected, even inside
 * another ease.
 */
#pragma once
// Eases: wrappers that run an interval action with its progress reshaped by an easing curve.
// The curves are the usual textbook ones; every one maps 0 to 0 and 1 to 1 exactly, and several
// leave [0, 1] on the way (back, elastic), which the wrapped action receives as it is.

#include "engine/actions/Action.h"

namespace engine {

/// The easing curves, for code that eases values of its own.
namespace easing {
// Expects t in [0, 1]: a negative t with a fractional rate makes pow return NaN.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float expoIn(float t);
float expoOut(float t);
float backIn(float t);
float backOut(float t);
float bounceIn(float t);
float bounceOut(float t);
// The period is in the units of t and must not be 0.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
// t is stretched to twice its range inside, so a period of 0.3 spans 0.15 of the run, half as much
// as in the other two elastic curves.
float elasticInOut(float t, float period);
}  // namespace easing

/// Base of the eases: drives the inner action with easeTime(t) for t.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    // Takes a reference to the action and lets go of an earlier one. Returns false for null,
    // leaving the ease as it was.
    bool initWithAction(ActionInterval* action);
    // Adds no reference for the caller; null until an initWithAction has succeeded.
    ActionInterval* getInnerAction() const { return mInner; }

    ActionEase* clone() const override = 0;
    /// The reversed inner action under the mirrored curve; null when the inner action has no reverse.
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Called from update with linear progress. A new ease supplies this, clone, reverse and a
    // create function.
    virtual float easeTime(float t) const = 0;

protected:
    ActionEase() = default;
    // Holds the reference taken in initWithAction until the destructor or another initWithAction
    // releases it.
    ActionInterval* mInner = nullptr;
};

/// An ease with a rate (the exponent of the curve).
class EaseRateAction : public ActionEase {
public:
    // Hides the one-argument version instead of overriding it, and calls it after storing the
    // rate.
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return mRate; }
    // Read afresh at each update, so a change in mid-run makes the progress jump.
    void setRate(float rate) { mRate = rate; }

protected:
    EaseRateAction() = default;
    float mRate = 2.f;
};

/// t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseIn() = default;
};

/// t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseOut() = default;
};

/// t^rate on the first half, mirrored on the second.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseInOut() = default;
};

// Starts slowly and is fastest at the end: t = 0.5 gives about 0.293.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseSineIn() = default;
};

// Fastest at the start: t = 0.5 gives about 0.707.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseSineOut() = default;
};

// Slow at both ends and fastest in the middle.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseSineInOut() = default;
};

// Half of the time covers a quarter of the way.
class EaseQuadraticActionIn : public ActionEase {
public:
    static EaseQuadraticActionIn* create(ActionInterval* action);
    EaseQuadraticActionIn* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseQuadraticActionIn() = default;
};

// Half of the time covers three quarters of the way.
class EaseQuadraticActionOut : public ActionEase {
public:
    static EaseQuadraticActionOut* create(ActionInterval* action);
    EaseQuadraticActionOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseQuadraticActionOut() = default;
};

// Two parabolas that meet at the midpoint with the same slope, so the speed does not jump there.
class EaseQuadraticActionInOut : public ActionEase {
public:
    static EaseQuadraticActionInOut* create(ActionInterval* action);
    EaseQuadraticActionInOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseQuadraticActionInOut() = default;
};

// Half of the time covers an eighth of the way.
class EaseCubicActionIn : public ActionEase {
public:
    static EaseCubicActionIn* create(ActionInterval* action);
    EaseCubicActionIn* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseCubicActionIn() = default;
};

// Half of the time covers seven eighths of the way.
class EaseCubicActionOut : public ActionEase {
public:
    static EaseCubicActionOut* create(ActionInterval* action);
    EaseCubicActionOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseCubicActionOut() = default;
};

// Holds back more at the ends than the quadratic form: t = 0.25 gives 0.0625 against 0.125.
class EaseCubicActionInOut : public ActionEase {
public:
    static EaseCubicActionInOut* create(ActionInterval* action);
    EaseCubicActionInOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseCubicActionInOut() = default;
};

// Stays near the start for long: t = 0.5 gives 2^-5, about 0.031.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseExponentialIn() = default;
};

// Nearly there at half time: t = 0.5 gives about 0.969.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseExponentialOut() = default;
};

// Draws back before moving forward, so the inner action must cope with negative progress.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseBackIn() = default;
};

// Overshoots before settling, so the inner action must cope with progress above 1.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseBackOut() = default;
};

// Drops back to 0 between hops that grow, yet stays within [0, 1].
class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseBounceIn() = default;
};

// First touches 1 after about 36 % of the time, then falls back in three shrinking bounces.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseBounceOut() = default;
};

/// An elastic ease; the period (default 0.3) is the length of one swing in units of the duration.
class EaseElastic : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;
    bool initWithAction(ActionInterval* action, float period = kDefaultPeriod);
    float getPeriod() const { return mPeriod; }
    // Pass a value above 0, as the curves divide by it.
    void setPeriod(float period) { mPeriod = period; }

protected:
    EaseElastic() = default;
    float mPeriod = kDefaultPeriod;
};

// Swings around 0 with growing size, then leaps to 1.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseElasticIn() = default;
};

// Shoots past 1 early and swings around it with fading size.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseElasticOut() = default;
};

// Swings around 0 in the first half and around 1 in the second, crossing 0.5 at the midpoint.
class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float easeTime(float t) const override;

protected:
    EaseElasticInOut() = default;
};

}  // namespace engine
