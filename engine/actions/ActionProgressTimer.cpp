/*
 * Moves a progress timer's percentage in a straight line, either from wherever it stands at the
 * start or between two given values. The actions hold only their end points, and update works the
 * value out afresh from t, so no error builds up from step to step.
 */
#include "engine/actions/ActionProgressTimer.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration, percent);
    action->autorelease();
    return action;
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    mTo = percent;
    return true;
}

// The start value is read here and not in create, so a clone or a repeated run begins from the
// percentage at that moment. On another kind of node this warns, and update then does nothing.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (!timer) ENGINE_WARN("ProgressTo", "the target is not a progress timer");
    mFrom = timer ? timer->getPercentage() : 0.f;
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.5 sets 20 + 60 * 0.5 = 50.
    if (auto* timer = dynamic_cast<ProgressTimer*>(mTarget)) timer->setPercentage(mFrom + (mTo - mFrom) * t);
}

ProgressTo* ProgressTo::clone() const { return create(mDuration, mTo); }

ProgressTo* ProgressTo::reverse() const {
    ENGINE_WARN("ProgressTo", "reverse is not defined for ProgressTo");
    return nullptr;
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration, fromPercent, toPercent);
    action->autorelease();
    return action;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercent, float toPercent) {
    ActionInterval::initWithDuration(duration);
    mFrom = fromPercent;
    mTo = toPercent;
    return true;
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(mTarget)) timer->setPercentage(mFrom + (mTo - mFrom) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(mDuration, mFrom, mTo); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(mDuration, mTo, mFrom); }

}  // namespace engine
