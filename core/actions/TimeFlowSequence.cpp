/*
 * Folds a list of actions into nested pairs and drives the outermost pair with a clock scaled by
 * its factor. Each step turns the scaled elapsed time into a progress from 0 to 1 and hands it to
 * the inherited update.
 */
#include "core/actions/TimeFlowSequence.h"

#include <algorithm>
#include <cfloat>

#include "core/actions/ExtraAction.h"

TimeFlowSequence* TimeFlowSequence::create(const std::vector<engine::FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    if (actions.size() == 1) return createWithTwoActions(actions.front(), ExtraAction::create());
    TimeFlowSequence* chain = createWithTwoActions(actions[0], actions[1]);
    for (size_t i = 2; i < actions.size() && chain; ++i) chain = createWithTwoActions(chain, actions[i]);
    return chain;
}

TimeFlowSequence* TimeFlowSequence::createWithTwoActions(engine::FiniteTimeAction* first,
                                                         engine::FiniteTimeAction* second) {
    auto* sequence = new TimeFlowSequence();
    if (!sequence->initWithTwoActions(first, second)) {
        delete sequence;
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

void TimeFlowSequence::step(float dt) {
    if (mFirstTick) {
        mFirstTick = false;
        mElapsed = 0.;
    } else {
        // The factor scales only the time added from now on: at 0.5, a dt of 0.1 adds 0.05, and
        // what has already elapsed stays.
        mElapsed += static_cast<double>(mfTimeFactor) * dt;
    }
    // The floor keeps the division below defined for a chain of zero duration.
    const double duration = std::max(static_cast<double>(mDuration), static_cast<double>(FLT_EPSILON));
    // Done is decided before the update, which may stop this sequence (a callback inside it).
    mDone = hasReached(mElapsed, mDuration);
    double t = mDone ? 1. : std::clamp(mElapsed / duration, 0., 1.);
    update(static_cast<float>(t));
}
