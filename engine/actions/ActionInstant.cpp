/*
 * Applies one-off effects to a target node: a function call, a visibility change, removal from the
 * parent, a position or a mirror flag. An argument given to create() is stored by an init method,
 * and the new object goes through autoreleasedOrNull. update() does the whole job at once and
 * ignores the progress it is given, so an action acts again on each update() it receives; firing
 * once is up to whoever drives it. clone() and reverse() work from the stored argument and do not
 * look at the target.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// --- CallFunc / CallFuncN ----------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    return autoreleasedOrNull(action, action->initWithFunction(function));
}

bool CallFunc::initWithFunction(const std::function<void()>& function) {
    mFunction = function;
    return true;
}

// The std::function is copied: captured values are duplicated, while captured pointers and
// references still reach the same objects.
CallFunc* CallFunc::clone() const { return CallFunc::create(mFunction); }

// A function has no known inverse, so a reversed sequence still calls it, at its mirrored place.
CallFunc* CallFunc::reverse() const { return clone(); }

// execute() is virtual, so CallFuncN inherits this method and replaces only the call.
void CallFunc::update(float) { execute(); }

void CallFunc::execute() {
    if (!mFunction) return;
    // Keep ourselves, and so the function object, alive even if the call drops the last other
    // reference to us (run directly, outside an action manager).
    retain();
    mFunction();
    release();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* action = new CallFuncN();
    return autoreleasedOrNull(action, action->initWithFunction(function));
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& function) {
    mFunctionN = function;
    return true;
}

CallFuncN* CallFuncN::clone() const { return CallFuncN::create(mFunctionN); }

CallFuncN* CallFuncN::reverse() const { return clone(); }

void CallFuncN::execute() {
    if (!mFunctionN) return;
    retain();
    mFunctionN(mTarget);
    release();
}

// --- visibility ------------------------------------------------------------------------------------

Show* Show::create() { return autoreleasedOrNull(new Show(), true); }
Show* Show::clone() const { return create(); }
// The opposite is a sibling class, hence the common base as return type.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (mTarget) mTarget->setVisible(true);
}

Hide* Hide::create() { return autoreleasedOrNull(new Hide(), true); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (mTarget) mTarget->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleasedOrNull(new ToggleVisibility(), true); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the state, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    if (mTarget) mTarget->setVisible(!mTarget->isVisible());
}

// --- RemoveSelf ------------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    auto* action = new RemoveSelf();
    return autoreleasedOrNull(action, action->init(isNeedCleanUp));
}

bool RemoveSelf::init(bool isNeedCleanUp) {
    mIsNeedCleanUp = isNeedCleanUp;
    return true;
}

RemoveSelf* RemoveSelf::clone() const { return create(mIsNeedCleanUp); }

// The null travels upwards: Sequence, Spawn and Repeat also return null when a part has no
// reverse.
RemoveSelf* RemoveSelf::reverse() const {
    ENGINE_WARN("Action", "RemoveSelf is not reversible");
    return nullptr;
}

void RemoveSelf::update(float) {
    // The action manager holds the target until this step is over, so removal cannot free it here.
    if (mTarget) mTarget->removeFromParentAndCleanup(mIsNeedCleanUp);
}

// --- Place -----------------------------------------------------------------------------------------

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    return autoreleasedOrNull(action, action->initWithPosition(position));
}

bool Place::initWithPosition(const Vec2& position) {
    mPosition = position;
    return true;
}

Place* Place::clone() const { return create(mPosition); }

// The earlier position is not recorded, so there is nothing to go back to.
Place* Place::reverse() const {
    ENGINE_WARN("Action", "Place is not reversible");
    return nullptr;
}

void Place::update(float) {
    if (mTarget) mTarget->setPosition(mPosition);
}

// --- FlipX -----------------------------------------------------------------------------------------

FlipX* FlipX::create(bool flippedX) {
    auto* action = new FlipX();
    return autoreleasedOrNull(action, action->initWithFlipX(flippedX));
}

bool FlipX::initWithFlipX(bool flippedX) {
    mFlippedX = flippedX;
    return true;
}

FlipX* FlipX::clone() const { return create(mFlippedX); }

// Sets the opposite flag rather than restoring the old one: after FlipX(true) on a picture already
// flipped, the reverse leaves it unflipped.
FlipX* FlipX::reverse() const { return create(!mFlippedX); }

void FlipX::update(float) {
    // The cast yields null for a null target as well, so one test covers both cases.
    if (auto* flippable = dynamic_cast<Flippable*>(mTarget)) flippable->setFlippedX(mFlippedX);
}

}  // namespace engine
