/*
 * Turns a progress value t, normally running from 0 to 1, into changes of a node's position,
 * scale, rotation, opacity and colour, and combines such actions in order, side by side or in
 * rounds. startWithTarget() reads the node's current state, update(t) computes from that start and
 * writes the node, and stop() ends the run. The settings given at init are left alone by a run, so
 * clone(), reverse() and restarts can work from them. Containers retain their parts and drive them
 * through the same calls or through step(). A callback may stop its container in mid-update, which
 * is why Sequence, Spawn and the repeats look at mTarget again between parts.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Logs the name and gives a null of the caller's own return type, so that a reverse() can be a
// single return statement. Containers pass such a null on instead of building a partial reverse.
template <typename T>
T* notReversible(const char* name) {
    ENGINE_WARN("Action", "%s is not reversible", name);
    return nullptr;
}

// Whatever else moved the target since our last update shifts our start, then we place the target
// at start + offset: concurrent position actions add up.
void placeAdditive(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
    // Example in one axis: start is 0, we last placed the target at 30 and something else moved it
    // to 35. The start becomes 5, and with an offset of 40 the target goes to 45, which keeps the
    // foreign 5.
    start += target->getPosition() - previous;
    previous = start + offset;
    target->setPosition(previous);
}

// Nobody else moved the target while a "to" action ran: it ends exactly on its end point rather
// than on start + (end - start), which float rounding may put a hair away.
bool ranAlone(const Node* target, const Vec2& start, const Vec2& initialStart, const Vec2& previous) {
    // Both tests are needed. Shifts seen by earlier updates have been folded into start, while a
    // move made since our last update shows only in the target's position.
    return start == initialStart && target->getPosition() == previous;
}

// Exact at both ends, unlike a + (b - a) * t.
float lerp(float a, float b, float t) { return a * (1.f - t) + b * t; }

// The clamp comes first because converting an out-of-range float to uint8_t is undefined in C++,
// and an ease may push t outside 0 to 1. The cast then cuts the fraction: 127.9 gives 127, and 280
// gives 255.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f)); }

// Cubic Bezier curve for one axis; the four weights add up to 1. At t = 0 only a counts and at t =
// 1 only d, while t = 0.5 weighs the points 1/8, 3/8, 3/8 and 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

}  // namespace

// --- MoveBy / MoveTo -------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    auto* action = new MoveBy();
    return autoreleasedOrNull(action, action->initWithDuration(duration, deltaPosition));
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    mPositionDelta = deltaPosition;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return MoveBy::create(mDuration, mPositionDelta); }

MoveBy* MoveBy::reverse() const { return MoveBy::create(mDuration, -mPositionDelta); }

// Start and previous begin equal, so the first placeAdditive() sees no foreign movement. Reading
// the position here and not at init lets each round of a Repeat go on from where the last one
// ended.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mPreviousPosition = mStartPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (mTarget) placeAdditive(mTarget, mStartPosition, mPreviousPosition, mPositionDelta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    return autoreleasedOrNull(action, action->initWithDuration(duration, position));
}

// Only the end point is known at this time; the delta has to wait for startWithTarget().
bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    mEndPosition = position;
    return ActionInterval::initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return MoveTo::create(mDuration, mEndPosition); }

MoveTo* MoveTo::reverse() const { return notReversible<MoveTo>("MoveTo"); }

// The base call comes first because it fills mStartPosition. mInitialStart keeps a copy that
// placeAdditive() does not shift, for ranAlone() to compare with. Starting at (10, 0) with the end
// at (110, 0) gives a delta of (100, 0).
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    mInitialStart = mStartPosition;
    mPositionDelta = mEndPosition - mStartPosition;
}

void MoveTo::update(float t) {
    if (!mTarget) return;
    // If something else moved the target, jumping to the end point would wipe out that movement,
    // so the additive path below runs instead. Progress beyond 1 also goes that way, since the
    // test is for exactly 1.
    if (t == 1.f && ranAlone(mTarget, mStartPosition, mInitialStart, mPreviousPosition)) {
        // Kept in step with the node, so that a later update does not take this placement for
        // somebody else's move.
        mPreviousPosition = mEndPosition;
        mTarget->setPosition(mEndPosition);
        return;
    }
    MoveBy::update(t);
}

// --- JumpBy / JumpTo -------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& deltaPosition, float height, int jumps) {
    auto* action = new JumpBy();
    return autoreleasedOrNull(action, action->initWithDuration(duration, deltaPosition, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& deltaPosition, float height, int jumps) {
    // Zero jumps are accepted and give a straight move, because the arc term in update() is then
    // 0.
    if (jumps < 0) {
        ENGINE_ERROR("Action", "JumpBy: negative number of jumps %d", jumps);
        return false;
    }
    mDelta = deltaPosition;
    mHeight = height;
    mJumps = jumps;
    return ActionInterval::initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return JumpBy::create(mDuration, mDelta, mHeight, mJumps); }

// Only the displacement is negated; the arcs of the way back rise by the same height.
JumpBy* JumpBy::reverse() const { return JumpBy::create(mDuration, -mDelta, mHeight, mJumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mPreviousPosition = mStartPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!mTarget) return;
    // frac is the progress within the current jump, and 4 * frac * (1 - frac) is a parabola that
    // is 0 at both ends and 1 in the middle. With 2 jumps of height 50, t = 0.25 gives frac = 0.5
    // and an arc of 50. At t = 1 frac wraps to 0, so the target ends on the plain delta.
    float frac = std::fmod(t * static_cast<float>(mJumps), 1.f);
    float y = mHeight * 4.f * frac * (1.f - frac) + mDelta.y * t;
    placeAdditive(mTarget, mStartPosition, mPreviousPosition, Vec2(mDelta.x * t, y));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    return autoreleasedOrNull(action, action->initWithDuration(duration, position, height, jumps));
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    mEndPosition = position;
    // The delta is zero until startWithTarget() computes it, so nothing may rely on mDelta before
    // the start.
    return JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps);
}

JumpTo* JumpTo::clone() const { return JumpTo::create(mDuration, mEndPosition, mHeight, mJumps); }

JumpTo* JumpTo::reverse() const { return notReversible<JumpTo>("JumpTo"); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    mInitialStart = mStartPosition;
    // Recomputed at each start while mEndPosition stays as given, so a restart from another place
    // still heads for the same point.
    mDelta = mEndPosition - mStartPosition;
}

void JumpTo::update(float t) {
    if (!mTarget) return;
    if (t == 1.f && ranAlone(mTarget, mStartPosition, mInitialStart, mPreviousPosition)) {
        mPreviousPosition = mEndPosition;
        mTarget->setPosition(mEndPosition);
        return;
    }
    JumpBy::update(t);
}

// --- BezierBy / BezierTo -----------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    return autoreleasedOrNull(action, action->initWithDuration(duration, config));
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    mConfig = config;
    return ActionInterval::initWithDuration(duration);
}

BezierBy* BezierBy::clone() const { return BezierBy::create(mDuration, mConfig); }

// Runs the same curve from its end to its start. The control points swap places and are measured
// from the old end point, which is the new origin. An end of (100, 0) with controls (20, 50) and
// (80, 50) becomes an end of (-100, 0) with controls (-20, 50) and (-80, 50).
BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -mConfig.endPosition;
    r.controlPoint_1 = mConfig.controlPoint_2 - mConfig.endPosition;
    r.controlPoint_2 = mConfig.controlPoint_1 - mConfig.endPosition;
    return BezierBy::create(mDuration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mPreviousPosition = mStartPosition = target->getPosition();
}

void BezierBy::update(float t) {
    if (!mTarget) return;
    const BezierConfig& c = mConfig;
    // The curve begins at 0 because the config is relative to the start position, which
    // placeAdditive() adds back.
    float x = bezierAt(0.f, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    float y = bezierAt(0.f, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
    placeAdditive(mTarget, mStartPosition, mPreviousPosition, Vec2(x, y));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    return autoreleasedOrNull(action, action->initWithDuration(duration, config));
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    // The absolute points stay in mToConfig. startWithTarget() derives the relative ones in
    // mConfig, which BezierBy::update() reads; subtracting in place would shift the points once
    // more at each restart.
    mToConfig = config;
    return ActionInterval::initWithDuration(duration);
}

BezierTo* BezierTo::clone() const { return BezierTo::create(mDuration, mToConfig); }

BezierTo* BezierTo::reverse() const { return notReversible<BezierTo>("BezierTo"); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    mInitialStart = mStartPosition;
    mConfig.endPosition = mToConfig.endPosition - mStartPosition;
    mConfig.controlPoint_1 = mToConfig.controlPoint_1 - mStartPosition;
    mConfig.controlPoint_2 = mToConfig.controlPoint_2 - mStartPosition;
}

void BezierTo::update(float t) {
    if (!mTarget) return;
    if (t == 1.f && ranAlone(mTarget, mStartPosition, mInitialStart, mPreviousPosition)) {
        mPreviousPosition = mToConfig.endPosition;
        mTarget->setPosition(mToConfig.endPosition);
        return;
    }
    BezierBy::update(t);
}

// --- ScaleTo / ScaleBy -------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    return autoreleasedOrNull(action, action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    mEndScaleX = scaleX;
    mEndScaleY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(mDuration, mEndScaleX, mEndScaleY); }

ScaleTo* ScaleTo::reverse() const { return notReversible<ScaleTo>("ScaleTo"); }

// The goal is copied into mTargetScaleX and mTargetScaleY so that ScaleBy can put a product there
// while the values given at init survive.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartScaleX = target->getScaleX();
    mStartScaleY = target->getScaleY();
    mTargetScaleX = mEndScaleX;
    mTargetScaleY = mEndScaleY;
}

void ScaleTo::update(float t) {
    if (mTarget) mTarget->setScale(lerp(mStartScaleX, mTargetScaleX, t), lerp(mStartScaleY, mTargetScaleY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    return autoreleasedOrNull(action, action->initWithDuration(duration, scaleX, scaleY));
}

ScaleBy* ScaleBy::clone() const { return ScaleBy::create(mDuration, mEndScaleX, mEndScaleY); }

// Scaling by 2 is undone by scaling by 0.5. A factor of 0 on either axis has no inverse, so the
// whole action is refused before the division.
ScaleBy* ScaleBy::reverse() const {
    if (mEndScaleX == 0.f || mEndScaleY == 0.f) return notReversible<ScaleBy>("ScaleBy to zero");
    return ScaleBy::create(mDuration, 1.f / mEndScaleX, 1.f / mEndScaleY);
}

// The base call comes first because it reads the start scales and sets goals that are replaced
// here. A start of 0.5 and a factor of 3 give a goal of 1.5. Storing the product in the mEndScale
// fields would make each restart multiply the factor again, and would spoil clone() and reverse().
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // For a "by" scale the stored end values are the factors.
    mTargetScaleX = mStartScaleX * mEndScaleX;
    mTargetScaleY = mStartScaleY * mEndScaleY;
}

// --- RotateTo / RotateBy -----------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) { return create(duration, angle, angle); }

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    auto* action = new RotateTo();
    return autoreleasedOrNull(action, action->initWithDuration(duration, angleX, angleY));
}

bool RotateTo::initWithDuration(float duration, float angleX, float angleY) {
    mDstAngleX = angleX;
    mDstAngleY = angleY;
    return ActionInterval::initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return RotateTo::create(mDuration, mDstAngleX, mDstAngleY); }

RotateTo* RotateTo::reverse() const { return notReversible<RotateTo>("RotateTo"); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The short way round: the difference is brought into [-180, 180].
    mStartAngleX = std::fmod(target->getRotationSkewX(), 360.f);
    mStartAngleY = std::fmod(target->getRotationSkewY(), 360.f);
    // From 350 to 10 the raw difference is -340, which remainder() turns into +20. The turn runs
    // from 350 towards 370, and the last update writes 10.
    mDiffAngleX = std::remainder(mDstAngleX - mStartAngleX, 360.f);
    mDiffAngleY = std::remainder(mDstAngleY - mStartAngleY, 360.f);
}

void RotateTo::update(float t) {
    if (!mTarget) return;
    // The last update lands on the angle asked for, which the short way may reach as angle - 360.
    float x = t == 1.f ? mDstAngleX : mStartAngleX + mDiffAngleX * t;
    float y = t == 1.f ? mDstAngleY : mStartAngleY + mDiffAngleY * t;
    if (x == y) {
        mTarget->setRotation(x);
    } else {
        mTarget->setRotationSkewX(x);
        mTarget->setRotationSkewY(y);
    }
}

RotateBy* RotateBy::create(float duration, float deltaAngle) { return create(duration, deltaAngle, deltaAngle); }

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY) {
    auto* action = new RotateBy();
    return autoreleasedOrNull(action, action->initWithDuration(duration, deltaAngleX, deltaAngleY));
}

bool RotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
    mDeltaAngleX = deltaAngleX;
    mDeltaAngleY = deltaAngleY;
    return ActionInterval::initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return RotateBy::create(mDuration, mDeltaAngleX, mDeltaAngleY); }

RotateBy* RotateBy::reverse() const { return RotateBy::create(mDuration, -mDeltaAngleX, -mDeltaAngleY); }

// The start angle is not reduced as in RotateTo, and a delta of 720 makes two full turns. update()
// writes start + delta * t whatever the node holds by then, so two rotations running at once do
// not add up as moves do.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartAngleX = target->getRotationSkewX();
    mStartAngleY = target->getRotationSkewY();
}

void RotateBy::update(float t) {
    if (!mTarget) return;
    float x = mStartAngleX + mDeltaAngleX * t;
    float y = mStartAngleY + mDeltaAngleY * t;
    if (x == y) {
        mTarget->setRotation(x);
    } else {
        mTarget->setRotationSkewX(x);
        mTarget->setRotationSkewY(y);
    }
}

// --- fades ------------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    return autoreleasedOrNull(action, action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    mToOpacity = opacity;
    return ActionInterval::initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return FadeTo::create(mDuration, mToOpacity); }

FadeTo* FadeTo::reverse() const { return notReversible<FadeTo>("FadeTo"); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    // The bytes are promoted to int before the subtraction, so fading down gives a negative
    // difference: from 200 to 100 at t = 0.5 the result is 200 - 50 = 150.
    if (mTarget) mTarget->setOpacity(toByte(mFromOpacity + (mToOpacity - mFromOpacity) * t));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    // Only the goal is fixed. The fade begins at whatever opacity the node has when started, so a
    // node at 100 goes from 100 to 255; a full fade needs the node at 0 beforehand.
    return autoreleasedOrNull(action, action->initWithDuration(duration, 255));
}

FadeIn* FadeIn::clone() const { return FadeIn::create(mDuration); }

// FadeOut is a sibling and not a FadeIn, so the return type is their common base.
FadeTo* FadeIn::reverse() const { return FadeOut::create(mDuration); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    return autoreleasedOrNull(action, action->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const { return FadeOut::create(mDuration); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(mDuration); }

// --- tints ------------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    return autoreleasedOrNull(action, action->initWithDuration(duration, color));
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    mTo = color;
    return ActionInterval::initWithDuration(duration);
}

TintTo* TintTo::clone() const { return TintTo::create(mDuration, mTo); }

TintTo* TintTo::reverse() const { return notReversible<TintTo>("TintTo"); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getColor();
}

void TintTo::update(float t) {
    if (!mTarget) return;
    mTarget->setColor(Color3B(toByte(mFrom.r + (mTo.r - mFrom.r) * t), toByte(mFrom.g + (mTo.g - mFrom.g) * t),
                              toByte(mFrom.b + (mTo.b - mFrom.b) * t)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    return autoreleasedOrNull(action, action->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue));
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    mDeltaR = deltaRed;
    mDeltaG = deltaGreen;
    mDeltaB = deltaBlue;
    return ActionInterval::initWithDuration(duration);
}

TintBy* TintBy::clone() const { return TintBy::create(mDuration, mDeltaR, mDeltaG, mDeltaB); }

// Negating an int16_t yields an int, hence the casts. The reverse may not restore the old colour
// once a channel has been clamped: red 200 plus 100 stops at 255, and taking 100 off again gives
// 155.
TintBy* TintBy::reverse() const {
    return TintBy::create(mDuration, static_cast<int16_t>(-mDeltaR), static_cast<int16_t>(-mDeltaG),
                          static_cast<int16_t>(-mDeltaB));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Color3B& c = target->getColor();
    // The channels are copied out because update() overwrites the node's colour and still needs
    // the original values on later calls.
    mFromR = c.r;
    mFromG = c.g;
    mFromB = c.b;
}

void TintBy::update(float t) {
    if (!mTarget) return;
    mTarget->setColor(
        Color3B(toByte(mFromR + mDeltaR * t), toByte(mFromG + mDeltaG * t), toByte(mFromB + mDeltaB * t)));
}

// --- DelayTime -------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    return autoreleasedOrNull(action, action->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const { return DelayTime::create(mDuration); }

// Waiting is the same in both directions, but the length must be kept so that a reversed sequence
// has the same timing.
DelayTime* DelayTime::reverse() const { return DelayTime::create(mDuration); }

// Nothing to change on the node: inside a Sequence the delay merely takes up its share of the
// progress.
void DelayTime::update(float) {}

// --- Sequence ---------------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Sequence();
    return autoreleasedOrNull(action, action->init(actions));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    auto* action = new Sequence();
    return autoreleasedOrNull(action, action->initWithTwoActions(first, second));
}

Sequence::~Sequence() {
    for (const Part& part : mParts) part.action->release();
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) { return init({first, second}); }

// Lays the parts out on one line from 0 to 1, where each takes a share equal to its duration over
// the total. Null entries are skipped, and a list with nothing else in it fails. An action listed
// twice is retained twice, and the destructor or another init() releases it as often.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    for (const Part& part : mParts) part.action->release();
    mParts.clear();
    mParts.reserve(actions.size());  // one block, made beside the sequence
    mCurrent = 0;
    setCurrentStarted(false);
    double total = 0.;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        mParts.push_back({action, 0., 0., action->getDuration() > 0.f});
        total += action->getDuration();
    }
    if (mParts.empty()) {
        ENGINE_ERROR("Action", "Sequence: no actions");
        return false;
    }
    double sum = 0.;
    for (Part& part : mParts) {
        // Durations of 1, 0 and 3 seconds give the ranges 0 to 0.25, 0.25 to 0.25, and 0.25 to 1.
        // When no part has a length, the fixed values 0 and 1 avoid a division by zero, and the
        // parts all fire on the first update.
        part.start = total > 0. ? sum / total : 0.;
        sum += part.action->getDuration();
        part.end = total > 0. ? sum / total : 1.;
    }
    mParts.back().end = 1.;
    return ActionInterval::initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(mParts.size());
    for (const Part& part : mParts) copies.push_back(part.action->clone());
    return Sequence::create(copies);
}

// Each part is reversed and the order is turned round: A then B becomes the reverse of B, then the
// reverse of A.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(mParts.size());
    for (auto it = mParts.rbegin(); it != mParts.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

// No part is started here. updateAcrossParts() starts each one when its turn comes, so that it
// reads the state the earlier parts left. A MoveTo started now would compute its delta from a
// position that is out of date by the time it runs.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mCurrent = 0;
    setCurrentStarted(false);
}

void Sequence::stop() {
    if (mCurrentStarted && mCurrent < mParts.size()) {
        // Cleared before the part's own stop(), so that a nested stop() finds nothing to stop a
        // second time. Finished parts had their stop() in updateAcrossParts(), and later ones have
        // not been started.
        setCurrentStarted(false);
        mParts[mCurrent].action->stop();
    }
    ActionInterval::stop();
}

// Besides the flag, this refreshes the values that the short way in update() reads. It looks up
// the part by mCurrent, so mCurrent must be set first. A null mRunning sends update() the long
// way.
void Sequence::setCurrentStarted(bool started) {
    mCurrentStarted = started;
    if (!started || mCurrent >= mParts.size()) {
        mRunning = nullptr;
        return;
    }
    const Part& part = mParts[mCurrent];
    mRunning = part.action;
    // The window is drawn in by the tolerance at both ends, so that the instants where a part
    // begins or finishes go through updateAcrossParts().
    mRunningFrom = part.start + kTimeTolerance;
    mRunningUntil = part.end - kTimeTolerance;
    mRunningStart = part.start;
    // The division needs a part with a length, and updateAcrossParts() marks only such parts as
    // started. For a part from 0.25 to 1, t = 0.625 becomes 0.375 / 0.75 = 0.5.
    mRunningScale = 1. / (part.end - part.start);
}

void Sequence::update(float t) {
    // Most updates fall inside the part that is already running; they take this short way.
    if (mRunning && mTarget && t > mRunningFrom && t < mRunningUntil) {
        mRunning->update(static_cast<float>((t - mRunningStart) * mRunningScale));
        return;
    }
    updateAcrossParts(t);
}

// Finishes the parts that t has passed since the last update, then runs the one it falls in, so a
// long frame skips no part. With ranges 0 to 0.25, an instant at 0.25, and 0.25 to 1, a jump from
// 0.1 to 0.5 ends the first part at 1, fires the instant one, and starts the third at 0.25 / 0.75,
// about 0.33.
void Sequence::updateAcrossParts(float t) {
    const size_t n = mParts.size();
    if (n == 0 || !mTarget) return;
    const double tol = kTimeTolerance;

    // The part that t falls in: the first one with a length whose end is still ahead. Zero-length
    // parts are never "in progress": they fire once their instant is reached.
    size_t target = n;
    for (size_t k = 0; k < n; ++k) {
        // With the tolerance, a part counts as over when rounding leaves t a hair short of its
        // end.
        if (mParts[k].timed && t < mParts[k].end - tol) {
            target = k;
            break;
        }
    }
    // At the end a last part with a length stays current, so that overshoot still reaches it; it
    // is stopped with the sequence.
    bool atEnd = false;
    // If the last part is an instant one, target stays n: the loop below finishes the whole list
    // and no part remains current.
    if (target == n && mParts[n - 1].timed) {
        target = n - 1;
        atEnd = true;
    }

    // Time that goes back (an ease swinging back) never reopens a finished part: running a "by"
    // part again would move twice and a callback would fire twice. The current part holds at its start.
    bool heldAtStart = false;
    if (target < mCurrent) {
        target = mCurrent;
        heldAtStart = true;
    }

    while (mCurrent < target) {
        FiniteTimeAction* part = mParts[mCurrent].action;
        // An instant part, or one passed over within a single frame, has not been started yet. It
        // still gets the full course of start, update at 1 and stop, so its end state is applied.
        if (!mCurrentStarted) part->startWithTarget(mTarget);
        // Move on before the part runs: a callback in it may stop this sequence.
        ++mCurrent;
        setCurrentStarted(false);
        part->update(1.f);
        part->stop();
        // A null target means that the part's callback stopped the sequence, so the parts after it
        // must not run.
        if (!mTarget) return;
    }

    if (target == n) return;
    FiniteTimeAction* part = mParts[target].action;
    if (!mCurrentStarted) {
        // Marked before the part starts, so that a stop() coming from inside that start reaches
        // the part too.
        setCurrentStarted(true);
        part->startWithTarget(mTarget);
    }
    double start = mParts[target].start;
    double local = (t - start) / (mParts[target].end - start);
    // A part begins exactly at 0 when t is within the tolerance of its start. Before the first part
    // with a length, negative progress (an ease that backs up first) goes through as it is.
    if (target > 0 && (heldAtStart || std::fabs(t - start) <= tol)) local = 0.;
    // Makes the last part reach its end value when rounding left it just short; overshoot above 1
    // goes through unchanged.
    if (atEnd && local < 1.) local = 1.;
    part->update(static_cast<float>(local));
}

// --- Spawn ------------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Spawn();
    return autoreleasedOrNull(action, action->init(actions));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    auto* action = new Spawn();
    return autoreleasedOrNull(action, action->initWithTwoActions(first, second));
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : mActions) action->release();
}

bool Spawn::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) { return init({first, second}); }

// Takes two passes because the longest duration must be known before the shorter parts can be
// padded to it. As in Sequence, null entries are skipped and a list without any action fails.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : mActions) action->release();
    mActions.clear();
    float longest = 0.f;
    bool any = false;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        longest = std::max(longest, action->getDuration());
        any = true;
    }
    if (!any) {
        ENGINE_ERROR("Action", "Spawn: no actions");
        return false;
    }
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        FiniteTimeAction* part = action;
        // update() gives the same t to all parts, so a 1 second action beside a 3 second one would
        // be stretched to 3 seconds. Followed by a 2 second delay it keeps its own pace. The
        // padding also puts a callback inside a Sequence, which fires it once instead of on each
        // update.
        if (action->getDuration() < longest) {
            part = Sequence::createWithTwoActions(action, DelayTime::create(longest - action->getDuration()));
        }
        part->retain();
        mActions.push_back(part);
    }
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(mActions.size());
    for (FiniteTimeAction* action : mActions) copies.push_back(action->clone());
    return Spawn::create(copies);
}

// A padded part is a Sequence, so its reverse has the delay in front. A 1 second move beside a 3
// second fade then waits 2 seconds and moves during the last one, as an exact mirror of the
// forward run.
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(mActions.size());
    for (FiniteTimeAction* action : mActions) {
        FiniteTimeAction* r = action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Spawn::create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (FiniteTimeAction* action : mActions) action->startWithTarget(target);
}

void Spawn::stop() {
    // The parts are started together with the spawn, so without a target there is nothing to stop.
    if (mTarget) {
        for (FiniteTimeAction* action : mActions) action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    for (FiniteTimeAction* action : mActions) {
        // Tested before each part, because a callback in an earlier one may have stopped the spawn
        // and with it the other parts.
        if (!mTarget) return;
        action->update(t);
    }
}

// --- Repeat -----------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat();
    return autoreleasedOrNull(repeat, repeat->initWithAction(action, times));
}

Repeat::~Repeat() { safeRelease(mInner); }

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        ENGINE_ERROR("Action", "Repeat: no action");
        return false;
    }
    // Retained before the old action is released, so that passing in the action already held does
    // not free it.
    action->retain();
    safeRelease(mInner);
    mInner = action;
    mTimes = times;
    // Zero rounds give a duration of 0, and neither startWithTarget() nor update() then touches
    // the inner action.
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return Repeat::create(mInner->clone(), mTimes); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = mInner->reverse();
    return r ? Repeat::create(r, mTimes) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mTotal = 0;
    mInnerRunning = false;
    if (mTimes > 0) {
        mInner->startWithTarget(target);
        mInnerRunning = true;
    }
}

void Repeat::stop() {
    if (mInnerRunning) {
        mInnerRunning = false;
        mInner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (mTimes == 0 || !mTarget) return;
    const double times = mTimes;
    const double rounds = t * times;
    // The tolerance is meant for progress from 0 to 1; multiplying by times expresses it in
    // rounds.
    const double tol = kTimeTolerance * times;
    // With 3 rounds, t = 0.5 gives rounds = 1.5: one round is finished and the second gets a local
    // progress of 0.5. Adding the tolerance before rounding down lets a value a hair below 1 count
    // as a finished round.
    unsigned int finished = 0;
    if (rounds >= times - tol)
        finished = mTimes;
    else if (rounds > 0.)
        finished = static_cast<unsigned int>(std::floor(rounds + tol));

    // As in a sequence, time that goes back never reopens a finished round.
    finished = std::max(finished, mTotal);
    while (mTotal < finished) {
        if (!mInnerRunning) mInner->startWithTarget(mTarget);
        // Cleared before the closing update: if a callback there stops the repeat, Repeat::stop()
        // leaves the inner action to the stop() just below, instead of stopping it twice.
        mInnerRunning = false;
        ++mTotal;
        mInner->update(1.f);
        mInner->stop();
        if (!mTarget) return;
        // The next round starts within the same frame and reads the state this one left, so a
        // MoveBy goes on from there. After the last round nothing is started again.
        if (mTotal < mTimes) {
            mInner->startWithTarget(mTarget);
            mInnerRunning = true;
        }
    }
    if (mTotal >= mTimes) return;
    double local = rounds - mTotal;
    // Rounding up to a finished round, or time going back, can make this negative; the new round
    // is then held at its start. In the first round a negative value passes through, so an ease
    // can still back up first.
    if (local < 0. && mTotal > 0) local = 0.;
    mInner->update(static_cast<float>(local));
}

// --- RepeatForever ----------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    return autoreleasedOrNull(repeat, repeat->initWithAction(action));
}

RepeatForever::~RepeatForever() { safeRelease(mInner); }

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        ENGINE_ERROR("Action", "RepeatForever: no action");
        return false;
    }
    action->retain();
    safeRelease(mInner);
    mInner = action;
    // The duration recorded is that of a single round.
    return ActionInterval::initWithDuration(action->getDuration());
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(mInner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (mTarget) mInner->stop();
    ActionInterval::stop();
}

// Works on step() and not update() because the inner action keeps its own clock, which is
// restarted whenever a round is done.
void RepeatForever::step(float dt) {
    if (!mTarget) return;
    mInner->step(dt);
    // A callback in the round may have stopped us.
    if (!mTarget || !mInner->isDone()) return;
    startNextRound();
}

void RepeatForever::startNextRound() {
    // Worked out before the restart, while the inner action still carries the time of the finished
    // round.
    double over = static_cast<double>(mInner->getElapsed()) - mInner->getDuration();
    mInner->stop();
    mInner->startWithTarget(mTarget);
    // The new round continues the running clock: only the repeat's own start waits a frame.
    startClock(mInner);
    // A large frame carries its remainder into the next round; float dust does not, so that every
    // round of a steady frame rate lasts the same number of frames.
    const double duration = mInner->getDuration();
    // With rounds of 0.5 seconds and an elapsed time of 1.7, over is 1.2 and the new round is
    // stepped by 0.2; the two whole rounds in between are dropped, not played. The test for a
    // positive duration keeps fmod() from dividing by zero.
    if (duration > 0. && over > duration * kTimeTolerance) mInner->step(static_cast<float>(std::fmod(over, duration)));
}

// --- Speed ------------------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* s = new Speed();
    return autoreleasedOrNull(s, s->initWithAction(action, speed));
}

Speed::~Speed() { safeRelease(mInner); }

// Sets no duration of its own, since the inner action keeps the time and isDone() asks it.
bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) {
        ENGINE_ERROR("Action", "Speed: no action");
        return false;
    }
    action->retain();
    safeRelease(mInner);
    mInner = action;
    mSpeed = speed;
    return true;
}

Speed* Speed::clone() const { return Speed::create(mInner->clone(), mSpeed); }

// The speed factor is kept as it is; only the inner action is turned round.
Speed* Speed::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? Speed::create(r, mSpeed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mInner->startWithTarget(target);
}

void Speed::stop() {
    if (mTarget) mInner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // Scales the time step and not the progress: a speed of 2 turns a step of 0.016 into 0.032 and
    // halves the running time, while a speed of 0 holds the inner action where it is.
    if (mTarget) mInner->step(dt * mSpeed);
}

// Needs a successful initWithAction() beforehand, because mInner is used without a test.
bool Speed::isDone() const { return mInner->isDone(); }

}  // namespace engine
