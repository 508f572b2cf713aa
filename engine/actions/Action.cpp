/*
 * Keeps time for actions and hands them their progress: startWithTarget stores the target and
 * rewinds the clock, step moves the clock and passes progress to update, and stop drops the
 * target. Interval actions spread the progress over a duration, while instant actions jump to 1 in
 * a single step. The reverse methods here are fallbacks that warn and return null, so callers must
 * check the result.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Action* Action::reverse() const {
    ENGINE_WARN("Action", "reverse not implemented for this action");
    return nullptr;
}

void Action::startWithTarget(Node* target) { mOriginalTarget = mTarget = target; }

// Clears only mTarget; the original target stays readable.
void Action::stop() { mTarget = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    ENGINE_WARN("Action", "reverse not implemented for this action");
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    mDuration = std::max(duration, 0.f);
    mElapsed = 0.;
    mFirstTick = true;
    mDone = false;
    return true;
}

// Subclasses that drive time in their own step() leave mDone alone; the elapsed time then decides.
bool ActionInterval::isDone() const { return mDone || hasReached(mElapsed, mDuration); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    mElapsed = 0.;
    mFirstTick = true;
    mDone = false;
}

void ActionInterval::step(float dt) {
    if (mFirstTick) {
        mFirstTick = false;
        mElapsed = 0.;
    } else {
        mElapsed += dt;
    }
    // Done is decided before update: the update may stop the action (a callback inside it).
    mDone = hasReached(mElapsed, mDuration);
    // A zero duration is already done at this point, so 0 / 0 is never computed; 0.5 s into a 2 s
    // action gives 0.25.
    double t = mDone ? 1. : std::clamp(mElapsed / mDuration, 0., 1.);
    update(static_cast<float>(t));
}

ActionInterval* ActionInterval::reverse() const {
    ENGINE_WARN("Action", "reverse not implemented for this action");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    mDone = false;
}

void ActionInstant::step(float) {
    mDone = true;
    update(1.f);
}

ActionInstant* ActionInstant::reverse() const {
    ENGINE_WARN("Action", "reverse not implemented for this action");
    return nullptr;
}

}  // namespace engine
