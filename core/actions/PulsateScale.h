#pragma once
// Endless pulsing of a node's scale between two scales, a full pulse every period, starting at once
// and lasting until the action goes.

#include "engine/actions/ActionInterval.h"

class PulsateScale : public engine::ActionInterval {
public:
    static PulsateScale* create(float firstScale, float secondScale, float period);
    bool init(float firstScale, float secondScale, float period);
    /// Releases the lead-in and stops the pulse on the node that runs it: stopping this action
    /// stops the pulsing, and the scale stays where it was.
    ~PulsateScale() override;

    PulsateScale* clone() const override { return create(mfFirstScale, mfSecondScale, mfPeriod); }
    PulsateScale* reverse() const override { return create(mfSecondScale, mfFirstScale, mfPeriod); }
    void startWithTarget(engine::Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }

protected:
    PulsateScale() = default;

    float mfFirstScale = 1.f;
    float mfSecondScale = 1.f;
    float mfPeriod = 0.f;
    engine::FiniteTimeAction* mpLeadIn = nullptr;
    engine::ActionInterval* mpPulse = nullptr;
    bool mbLeadInDone = false;
};
