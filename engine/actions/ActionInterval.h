#pragma once
// Actions over a duration: moves, jumps, curves, scale, rotation, fades, tints, delays, and the
// composites that run other actions in order, together, repeated or at another speed.
//
// Position actions are additive: each update first takes in whatever else moved the target since
// its own last update, so two moves running together add up.

#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    bool initWithDuration(float duration, const Vec2& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    Vec2 mPositionDelta;
    Vec2 mStartPosition;
    Vec2 mPreviousPosition;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);

    MoveTo* clone() const override;
    /// Not reversible: logs and returns null.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    Vec2 mEndPosition;
    Vec2 mInitialStart;
};

/// Parabolic hops: `jumps` arcs of `height` while moving by `deltaPosition`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& deltaPosition, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& deltaPosition, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    Vec2 mDelta;
    float mHeight = 0.f;
    int mJumps = 0;
    Vec2 mStartPosition;
    Vec2 mPreviousPosition;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    /// Not reversible: logs and returns null.
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;
    Vec2 mEndPosition;
    Vec2 mInitialStart;
};

/// A cubic Bezier curve: from the start through two control points to the end point.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

/// Moves along a cubic Bezier whose points are relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    /// The same curve run backwards.
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;
    BezierConfig mConfig;
    Vec2 mStartPosition;
    Vec2 mPreviousPosition;
};

/// Moves along a cubic Bezier whose points are in the parent's coordinates.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    /// Not reversible: logs and returns null.
    BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierTo() = default;
    BezierConfig mToConfig;
    Vec2 mInitialStart;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    /// Not reversible: logs and returns null.
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    float mStartScaleX = 1.f, mStartScaleY = 1.f;
    float mEndScaleX = 1.f, mEndScaleY = 1.f;        ///< as given: the scale, or for ScaleBy the factors
    float mTargetScaleX = 1.f, mTargetScaleY = 1.f;  ///< the scale reached at the end of this run
};

/// Multiplies the start scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
};

/// Rotates to an angle (clockwise degrees) the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);
    bool initWithDuration(float duration, float angleX, float angleY);

    RotateTo* clone() const override;
    /// Not reversible: logs and returns null.
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    float mDstAngleX = 0.f, mDstAngleY = 0.f;
    float mStartAngleX = 0.f, mStartAngleY = 0.f;
    float mDiffAngleX = 0.f, mDiffAngleY = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    float mDeltaAngleX = 0.f, mDeltaAngleY = 0.f;
    float mStartAngleX = 0.f, mStartAngleY = 0.f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    /// Not reversible: logs and returns null.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    uint8_t mToOpacity = 255;
    uint8_t mFromOpacity = 255;
};

/// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    /// A fade out of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

/// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    /// A fade in of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);

    TintTo* clone() const override;
    /// Not reversible: logs and returns null.
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    Color3B mTo;
    Color3B mFrom;
};

/// Adds signed amounts to the colour components (clamped to 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintBy() = default;
    int16_t mDeltaR = 0, mDeltaG = 0, mDeltaB = 0;
    int16_t mFromR = 0, mFromG = 0, mFromB = 0;
};

/// Waits. A zero delay ends at the next frame, never at once.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;

protected:
    DelayTime() = default;
};

/// Runs actions one after another. update(t) may be called directly with any t: time is split between
/// the parts by their durations; a part is started when it is reached and finished (update(1), stop)
/// exactly once when it is passed, zero-length parts when their instant is reached. Progress beyond
/// 1 (an overshooting ease) goes on to a last part that has a length, which is stopped with the
/// sequence. Progress that goes back moves within the current part only; finished parts stay finished.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    /// Any number of actions; null entries are skipped (a trailing nullptr is allowed).
    template <typename... A>
    requires(std::is_convertible_v<A, FiniteTimeAction*>&&...) static Sequence* create(A... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;

    bool init(const std::vector<FiniteTimeAction*>& actions);
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    size_t getActionCount() const { return mParts.size(); }
    FiniteTimeAction* getActionAt(size_t index) const { return mParts[index].action; }

    Sequence* clone() const override;
    /// The reversed parts in reverse order; null when a part is not reversible.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence() = default;

    /// A part and where it lies within the sequence, as fractions of its duration (kept together:
    /// a frame of many running sequences is bound by memory loads).
    struct Part {
        FiniteTimeAction* action;
        double start;
        double end;
        bool timed;  ///< has a length; zero-length parts happen at an instant
    };

    /// Marks the current part started or not and keeps the running part's span at hand.
    void setCurrentStarted(bool started);
    /// update() for progress outside the running part: starts, finishes and skips parts. Apart,
    /// so that the common update stays small.
    [[gnu::noinline]] void updateAcrossParts(float t);

    /// The started current part and the progress it runs strictly inside (its span shrunk by the
    /// tolerance), beside the clock, so that an update within it reads nothing else; null when
    /// no part runs.
    FiniteTimeAction* mRunning = nullptr;
    double mRunningFrom = 0.;   ///< updates above this stay in the running part
    double mRunningUntil = 0.;  ///< and below this
    double mRunningStart = 0.;  ///< the part's start
    double mRunningScale = 0.;  ///< 1 / the part's length
    size_t mCurrent = 0;        ///< first part not finished yet
    bool mCurrentStarted = false;
    std::vector<Part, PoolAllocator<Part>> mParts;
};

/// Runs actions together; the sequence lasts as long as its longest part.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    /// Any number of actions; null entries are skipped (a trailing nullptr is allowed).
    template <typename... A>
    requires(std::is_convertible_v<A, FiniteTimeAction*>&&...) static Spawn* create(A... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;

    bool init(const std::vector<FiniteTimeAction*>& actions);
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Spawn* clone() const override;
    /// The reversed parts; null when a part is not reversible.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    /// Parts shorter than the longest are padded with a delay, so each finishes exactly once.
    std::vector<FiniteTimeAction*> mActions;
};

/// Runs an action `times` times; the repetitions of an instant action all happen at once.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* getInnerAction() const { return mInner; }
    unsigned int getTimes() const { return mTimes; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Repeat() = default;
    FiniteTimeAction* mInner = nullptr;
    unsigned int mTimes = 0;
    unsigned int mTotal = 0;  ///< repetitions finished
    bool mInnerRunning = false;
};

/// Runs an action again and again until stopped; never done. Time left over at the end of a round
/// goes into the next one.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool initWithAction(ActionInterval* action);

    ActionInterval* getInnerAction() const { return mInner; }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

protected:
    RepeatForever() = default;
    /// Restarts the inner action after its round; apart, so that the common step stays small.
    [[gnu::noinline]] void startNextRound();
    ActionInterval* mInner = nullptr;
};

/// Runs an action with its time scaled by `speed` (0 holds it).
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;
    bool initWithAction(ActionInterval* action, float speed);

    float getSpeed() const { return mSpeed; }
    void setSpeed(float speed) { mSpeed = speed; }
    ActionInterval* getInnerAction() const { return mInner; }

    Speed* clone() const override;
    Speed* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    Speed() = default;
    ActionInterval* mInner = nullptr;
    float mSpeed = 1.f;
};

}  // namespace engine
