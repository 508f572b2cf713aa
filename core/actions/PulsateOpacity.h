#pragma once
// Endless pulsing of a node's opacity: a lead-in fades to the second opacity in 0.3 s, then the
// node pulses between the first and the second, a full pulse every 0.8 s, until the action goes.

#include <cstdint>

#include "engine/actions/ActionInterval.h"

class PulsateOpacity : public engine::ActionInterval {
public:
    static constexpr float kLeadInDuration = 0.3f;
    static constexpr float kHalfPulseDuration = 0.4f;

    static PulsateOpacity* create(uint8_t firstOpacity, uint8_t secondOpacity);
    bool init(uint8_t firstOpacity, uint8_t secondOpacity);
    /// Releases the lead-in and stops the pulse on the node that runs it: stopping this action
    /// stops the pulsing, and the opacity stays where it was.
    ~PulsateOpacity() override;

    PulsateOpacity* clone() const override { return create(miFirstOpacity, miSecondOpacity); }
    PulsateOpacity* reverse() const override { return create(miSecondOpacity, miFirstOpacity); }
    void startWithTarget(engine::Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }

protected:
    PulsateOpacity() = default;

    uint8_t miFirstOpacity = 255;
    uint8_t miSecondOpacity = 255;
    engine::FiniteTimeAction* mpLeadIn = nullptr;
    engine::ActionInterval* mpPulse = nullptr;
    bool mbLeadInDone = false;
};
