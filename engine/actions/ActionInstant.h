#pragma once
// Actions that happen at one instant: callbacks, visibility, removal, placement, flipping.
// Run on their own they fire at the next frame; inside a sequence, when their instant is reached.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

/// What FlipX needs of its target. Sprite (and anything else that mirrors its picture) implements
/// it; FlipX on a node without it does nothing.
class Flippable {
public:
    virtual ~Flippable() = default;
    virtual void setFlippedX(bool flippedX) = 0;
};

/// Calls a function. The function may stop the sequence it is in, or remove and release its own
/// target: the action manager keeps both alive until the step is over.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool initWithFunction(const std::function<void()>& function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;
    /// Calls the function now.
    virtual void execute();

protected:
    CallFunc() = default;
    std::function<void()> mFunction;
};

/// Calls a function with the target node.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    bool initWithFunction(const std::function<void(Node*)>& function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void execute() override;

protected:
    CallFuncN() = default;
    std::function<void(Node*)> mFunctionN;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

/// Removes the target from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);
    RemoveSelf* clone() const override;
    /// Not reversible: logs and returns null.
    RemoveSelf* reverse() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;
    bool mIsNeedCleanUp = true;
};

/// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool initWithPosition(const Vec2& position);
    Place* clone() const override;
    /// Not reversible: logs and returns null.
    Place* reverse() const override;
    void update(float t) override;

protected:
    Place() = default;
    Vec2 mPosition;
};

/// Mirrors a Flippable target horizontally.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flippedX);
    bool initWithFlipX(bool flippedX);
    FlipX* clone() const override;
    FlipX* reverse() const override;
    void update(float t) override;

protected:
    FlipX() = default;
    bool mFlippedX = false;
};

}  // namespace engine
