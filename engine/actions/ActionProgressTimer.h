#pragma once
// Actions that move a ProgressTimer's percentage linearly over their duration.

#include "engine/actions/Action.h"

namespace engine {

/// From the timer's percentage when the action starts to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;
    /// Not reversible without knowing the start: null, as for the other "to" actions.
    ProgressTo* reverse() const override;

protected:
    ProgressTo() = default;
    float mTo = 0.f;
    float mFrom = 0.f;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool initWithDuration(float duration, float fromPercent, float toPercent);

    void update(float t) override;
    ProgressFromTo* clone() const override;
    /// From the end value back to the start value.
    ProgressFromTo* reverse() const override;

protected:
    ProgressFromTo() = default;
    float mFrom = 0.f;
    float mTo = 0.f;
};

}  // namespace engine
