#pragma once
// A finite-time action that does nothing and lasts no time: the second part of a sequence that has
// only one real action.

#include "engine/actions/Action.h"

class ExtraAction : public engine::FiniteTimeAction {
public:
    static ExtraAction* create();

    ExtraAction* clone() const override { return create(); }
    ExtraAction* reverse() const override { return create(); }
    void step(float) override {}
    void update(float) override {}

protected:
    ExtraAction() = default;
};
