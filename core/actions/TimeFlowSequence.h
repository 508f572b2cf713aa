#pragma once
// A two-action sequence whose time can be slowed, stopped or fast-forwarded through its time factor.
// Only the outermost sequence of a nested chain is stepped by time; inner levels follow its progress,
// so its factor governs the whole chain.

#include <vector>

#include "engine/actions/ActionInterval.h"

class TimeFlowSequence : public engine::Sequence {
public:
    /// The outermost sequence of the actions nested from the left, every level a TimeFlowSequence;
    /// a single action is paired with an ExtraAction. Null for no actions.
    static TimeFlowSequence* create(const std::vector<engine::FiniteTimeAction*>& actions);
    static TimeFlowSequence* createWithTwoActions(engine::FiniteTimeAction* first, engine::FiniteTimeAction* second);

    /// As for every interval action, the first step after a start only starts the clock; later ones
    /// add factor x dt. So a fresh sequence is fast-forwarded by a step of 0 followed by a step of
    /// the time to skip.
    void step(float dt) override;

    /// 1 is normal speed, 0 freezes the chain where it is (it is then never done).
    float mfTimeFactor = 1.f;

protected:
    TimeFlowSequence() = default;
};
