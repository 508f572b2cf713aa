#pragma once
// Movement along a quadratic Bezier curve: from the start, pulled towards the first control point,
// to the end point. The configuration is the engine's Bezier record; its second control point is
// not used. Like the engine's moves, the movement adds to whatever else moves the node meanwhile.

#include "engine/actions/ActionInterval.h"

class QuadraticBezierBy : public engine::ActionInterval {
public:
    /// `config` relative to the node's position when the action starts.
    static QuadraticBezierBy* create(float duration, const engine::BezierConfig& config);
    bool initWithDuration(float duration, const engine::BezierConfig& config);

    QuadraticBezierBy* clone() const override;
    /// The same curve run backwards.
    QuadraticBezierBy* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

protected:
    QuadraticBezierBy() = default;

    engine::BezierConfig mConfig;
    engine::Vec2 mStartPosition;
    engine::Vec2 mPreviousPosition;
};

class QuadraticBezierTo : public QuadraticBezierBy {
public:
    /// `config` in the coordinates of the node's parent.
    static QuadraticBezierTo* create(float duration, const engine::BezierConfig& config);
    bool initWithDuration(float duration, const engine::BezierConfig& config);

    QuadraticBezierTo* clone() const override;
    /// Not reversible: logs and returns null.
    QuadraticBezierTo* reverse() const override;
    void startWithTarget(engine::Node* target) override;

protected:
    QuadraticBezierTo() = default;

    engine::BezierConfig mToConfig;
};
