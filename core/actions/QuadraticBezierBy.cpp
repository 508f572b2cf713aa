/*
 * Moves a node along a quadratic Bezier curve whose points are offsets from where the node stood
 * at the start. The second class takes its points in parent coordinates, turns them into offsets
 * when it starts, and leaves the moving to the inherited update. A start must therefore precede
 * the first update.
 */
#include "core/actions/QuadraticBezierBy.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

QuadraticBezierBy* QuadraticBezierBy::create(float duration, const engine::BezierConfig& config) {
    auto* action = new QuadraticBezierBy();
    action->initWithDuration(duration, config);
    action->autorelease();
    return action;
}

bool QuadraticBezierBy::initWithDuration(float duration, const engine::BezierConfig& config) {
    mConfig = config;
    return engine::ActionInterval::initWithDuration(duration);
}

QuadraticBezierBy* QuadraticBezierBy::clone() const { return create(mDuration, mConfig); }

QuadraticBezierBy* QuadraticBezierBy::reverse() const {
    engine::BezierConfig backwards;
    // The old end becomes the new start, so the points are measured from it: end (100, 0) with
    // control (50, 80) turns into end (-100, 0) with control (-50, 80).
    backwards.endPosition = -mConfig.endPosition;
    backwards.controlPoint_1 = mConfig.controlPoint_1 - mConfig.endPosition;
    backwards.controlPoint_2 = engine::Vec2::ZERO;
    return create(mDuration, backwards);
}

void QuadraticBezierBy::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    mStartPosition = mPreviousPosition = target->getPosition();
}

void QuadraticBezierBy::update(float t) {
    if (!mTarget) return;
    // Whatever else moved the node since our last update moves the whole curve with it.
    mStartPosition += mTarget->getPosition() - mPreviousPosition;
    const float u = 1.f - t;
    // The start carries no weight of its own because the points are offsets: t = 0.5 gives start +
    // half the control offset + a quarter of the end offset.
    engine::Vec2 position = mStartPosition + mConfig.controlPoint_1 * (2.f * u * t) + mConfig.endPosition * (t * t);
    mTarget->setPosition(position);
    mPreviousPosition = position;
}

QuadraticBezierTo* QuadraticBezierTo::create(float duration, const engine::BezierConfig& config) {
    auto* action = new QuadraticBezierTo();
    action->initWithDuration(duration, config);
    action->autorelease();
    return action;
}

bool QuadraticBezierTo::initWithDuration(float duration, const engine::BezierConfig& config) {
    mToConfig = config;
    return QuadraticBezierBy::initWithDuration(duration, config);
}

QuadraticBezierTo* QuadraticBezierTo::clone() const { return create(mDuration, mToConfig); }

QuadraticBezierTo* QuadraticBezierTo::reverse() const {
    engine::log("QuadraticBezierTo", engine::LogLevel::Warning, "QuadraticBezierTo is not reversible");
    return nullptr;
}

void QuadraticBezierTo::startWithTarget(engine::Node* target) {
    QuadraticBezierBy::startWithTarget(target);
    // Needs mStartPosition from the base call above. mToConfig stays absolute, so a restart from
    // another place still ends at the same point.
    mConfig.endPosition = mToConfig.endPosition - mStartPosition;
    mConfig.controlPoint_1 = mToConfig.controlPoint_1 - mStartPosition;
    mConfig.controlPoint_2 = mToConfig.controlPoint_2 - mStartPosition;
}
